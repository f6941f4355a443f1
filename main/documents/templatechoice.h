#pragma once
// The letter choice of the customer and broker windows, shared by both dialogs: whether a letter
// goes to the record in front or serial-letter data are made for the selection, and for the
// single letter whether it is written from one of the window's text templates of TextVor.dbf
// (the rows of one template type, "K" customer, "B" broker). Around that it manages those
// templates: lists them, sorts the list by a column, opens a template in the word processor,
// retitles it and removes it from the register. Opening first registers the program's own
// templates of the type that were never offered (shippedtemplates.h), so that a new
// installation lists them.
//
// The choice goes to the owner as the three-element array ADRUCKAUSWAHLMAIL
// {letter to the record in front, serial letter, template path (ABLAGE padded to 60)}: an owner
// that is a fw::MailChoiceOwner receives it, and choice() keeps it. Confirming ends with 1 after
// a passed template check; cancelling, the close box, Escape and the edit command end with 0 and
// hand {false, false, ""}.
//
// The template part has three states:
//   single letter, no template  (start, "aktuellen Datensatz", box unticked)
//       box enabled, unticked; list disabled and empty; "Vorlage" buttons hidden
//   single letter with template (box ticked while "aktuellen Datensatz" is pressed)
//       box ticked; list enabled and filled from the table; buttons shown
//   serial letter               (the radio button RDBALLE)
//       box disabled and unticked; list disabled and empty; buttons hidden
// The list is read afresh from the table after every button event, so templates that other
// workstations add, retitle or delete show at once.
//
// Deleting takes the register row's lock first: a template that another window or workstation
// is retitling or deleting at that moment is refused with a message and nothing is changed.

#include <string>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"

namespace gui {
class DialogWindow;
class ListView;
struct ListViewEvent;
}  // namespace gui

namespace documents {

class TemplateChoice {
public:
    // templateType: the VORTYP the list shows; countControl: the text that shows the count.
    TemplateChoice(gui::DialogWindow& dialog, std::string templateType, std::string countControl);
    ~TemplateChoice();
    TemplateChoice(const TemplateChoice&) = delete;
    TemplateChoice& operator=(const TemplateChoice&) = delete;

    // The opening state: "aktuellen Datensatz", the count in brackets, the template part in its
    // first state, the list's columns and menu.
    void open(int count);

    void REFRESH();
    void DELETELISTVIEWITEMS();
    void BUILDLISTVIEWITEMS();
    // The template check of the confirmation: passes without the box ticked, or with a
    // selected template whose file is there (its path then chosen).
    bool VORLAGEAUSWAHL();
    // Confirmation (check, hand over, end with 1), cancellation (hand over, end with 0).
    void confirm();
    void cancel();
    // The close box and Escape cancel; a dialog ended by a button has handed its choice.
    void closing();
    // The enabling rules after a click of the radio buttons or the box.
    void buttonClick(const std::string& name);
    void columnClick(const gui::ListViewEvent& event);
    void edit();
    void rename();
    void remove();

    const rt::Value& choice() const { return choice_; }
    const std::string& sortKey() const { return sortKey_; }

private:
    gui::ListView& list() const;
    void handOver(const rt::Value& choice);
    // The selected item's text in the named column; false (after the message) without one.
    bool selectedText(const char* column, std::string& text, const char* message);
    void showTemplatePart(bool shown);

    gui::DialogWindow& dialog_;
    std::string templateType_;
    std::string countControl_;
    dbf::DbServer templates_;
    std::string chosenPath_;
    std::string sortKey_ = "DATUM";
    rt::Value choice_;
};

}  // namespace documents
