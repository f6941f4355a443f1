#pragma once
// DLGDRUCKVERMITTLERMAIL: the broker window's letter choice. It asks whether a letter goes to
// the shown broker ("aktuellen Datensatz") or a serial letter to all brokers ("alle
// Datensätze"), and for the single letter whether it is written from one of the broker text
// templates of TextVor.dbf (category "B"). Around that it manages those templates: lists them,
// sorts the list by a column, opens a template in the word processor, retitles it and removes
// it from the register.
//
// The choice goes to the owner as the three-element array ADRUCKAUSWAHLMAIL
// {letter to the shown broker, serial letter, template path (ABLAGE padded to 60)}: an owner
// that is a fw::MailChoiceOwner receives it, and CHOICE() keeps it. "&Brief erstellen" ends
// with 1 after a passed template check; "&Abbruch", the close box, Escape and the edit command
// end with 0 and hand {false, false, ""}.
//
// The template part has three states:
//   single letter, no template  (start, "aktuellen Datensatz", box unticked)
//       box enabled, unticked; list disabled and empty; "Vorlage" buttons hidden
//   single letter with template (box ticked while "aktuellen Datensatz" is pressed)
//       box ticked; list enabled and filled from the table; buttons shown
//   serial letter               ("alle Datensätze")
//       box disabled and unticked; list disabled and empty; buttons hidden
// The list is read afresh from the table after every button event, so templates that other
// workstations add, retitle or delete show at once.

#include <string>

#include "platform/dbf/dbserver.h"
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
    const rt::Value& CHOICE() const { return choice_; }
    // The column the list is sorted by when a header is clicked: "DATUM", "VORTYP" or
    // "TXTVLTITEL".
    const std::string& sortKey() const { return sortKey_; }

private:
    gui::ListView& list() const;
    void handOver(const rt::Value& choice);
    void cancel();
    // The selected item's text in the named column; false (after the message) without one.
    bool selectedText(const char* column, std::string& text, const char* message);
    void showTemplatePart(bool shown);

    dbf::DbServer templates_;
    std::string chosenPath_;
    int checkPassed_ = 1;
    std::string sortKey_ = "DATUM";
    rt::Value choice_;
};

// Registers DLGDRUCKVERMITTLERMAIL {count, extra} under its class name; the runner answers the
// dialog's RESULT.
void registerBrokerLetterDialog();

}  // namespace reports
