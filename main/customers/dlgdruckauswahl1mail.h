#pragma once
// DLGDRUCKAUSWAHL1MAIL: the customer window's letter choice "Interessenten und Kunden". It asks
// whether a letter goes to the customer in front ("aktuellen Datensatz") or serial-letter data
// are made for the addresses of the current selection ("alle momentan selektierten
// Datensätze"), and for the single letter whether it is written from one of the customer text
// templates of TextVor.dbf (type "K"), which it lists and lets the user edit, retitle and delete.
// The template part is the shared documents::TemplateChoice.
//
// "&Brief erstellen" ends with 1 after a passed template check and hands {letter, serial
// letter, template path}; "&Abbruch", the close box, Escape and the edit command end with 0 and
// hand {false, false, ""}. The hidden button "Serien E-Mail" (shown when the file qjw.exe lies in
// the program folder) starts the owner's serial e-mail list and leaves the dialog open.

#include "main/documents/templatechoice.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

class DLGDRUCKAUSWAHL1MAIL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKAUSWAHL1MAIL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKAUSWAHL1MAIL : public DLGDRUCKAUSWAHL1MAIL_VO {
    TARVIK_COMMANDS
public:
    // count: the number of addresses in the current selection; the third argument of the
    // window's call is accepted and not used.
    DLGDRUCKAUSWAHL1MAIL(gui::Window* owner, int count, const rt::Value& unused = {});
    ~DLGDRUCKAUSWAHL1MAIL() override;

    void PSHPREVIEW();
    void PSHDRUCKEN();
    void PSHABBRUCH();
    void PSHSERIENEMAIL();
    void PSHVORBEARBEITEN();
    void PSHUMBENENNEN();
    void PSHVORLOESCHEN();
    void REFRESH();
    void DELETELISTVIEWITEMS();
    void BUILDLISTVIEWITEMS();
    bool VORLAGEAUSWAHL();

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    bool QUERYCLOSE(const gui::Event& event) override;

    // The three-element choice handed over (nil before the dialog ended).
    const rt::Value& CHOICE() const { return templates_.choice(); }

private:
    documents::TemplateChoice templates_;
};

namespace customers {
// Registers DLGDRUCKAUSWAHL1MAIL {count, unused}: the choice goes into the owning customer
// window's ADRUCKAUSWAHLMAIL; the runner answers the dialog's RESULT.
void registerLetterChoiceDialog();
}  // namespace customers
