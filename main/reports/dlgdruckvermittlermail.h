#pragma once
// DLGDRUCKVERMITTLERMAIL: the broker window's letter choice. It asks whether a letter goes to
// the shown broker ("aktuellen Datensatz") or a serial letter to all brokers ("alle
// Datensätze"), and for the single letter whether it is written from one of the broker text
// templates of TextVor.dbf (category "B"). The template part is the shared TemplateChoice.
//
// "&Brief erstellen" ends with 1 after a passed template check; "&Abbruch", the close box,
// Escape and the edit command end with 0 and hand {false, false, ""} to the owner.

#include <string>

#include "main/documents/templatechoice.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace gui {
class ListView;
}

namespace reports {

class DLGDRUCKVERMITTLERMAIL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    DLGDRUCKVERMITTLERMAIL_VO(gui::Window* owner, const rt::Value& extra = {});
    static const gui::FormSpec& form();
};

class DLGDRUCKVERMITTLERMAIL : public DLGDRUCKVERMITTLERMAIL_VO {
    TARVIK_COMMANDS
public:
    DLGDRUCKVERMITTLERMAIL(gui::Window* owner, int count, const rt::Value& extra = {});
    ~DLGDRUCKVERMITTLERMAIL() override;

    void PSHPREVIEW();
    void PSHDRUCKEN();
    void PSHABBRUCH();
    void PSHVORBEARBEITEN();
    void PSHUMBENENNEN();
    void PSHVORLOESCHEN();
    void REFRESH();
    void DELETELISTVIEWITEMS();
    void BUILDLISTVIEWITEMS();
    // The template check of "&Brief erstellen": passes without the box ticked, or with a
    // selected template whose file is there (its path then chosen).
    bool VORLAGEAUSWAHL();

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    bool QUERYCLOSE(const gui::Event& event) override;

    // The array last handed to the owner (nil before any).
    const rt::Value& CHOICE() const { return templates_.choice(); }
    // The column the list is sorted by when a header is clicked: "DATUM", "VORTYP" or
    // "TXTVLTITEL".
    const std::string& sortKey() const { return templates_.sortKey(); }

private:
    documents::TemplateChoice templates_;
};

// Registers DLGDRUCKVERMITTLERMAIL {count, extra} under its class name; the runner answers the
// dialog's RESULT.
void registerBrokerLetterDialog();

}  // namespace reports
