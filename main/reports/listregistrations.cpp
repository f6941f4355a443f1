// The print choices, lists and record sheets by class name, handing a choice back to its owner.
#include "main/reports/listregistrations.h"

#include <string>

#include "framework/printchoiceowner.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/reports/dlgdruckauswahl1.h"
#include "main/reports/dlgdruckprotokoll.h"
#include "main/reports/dlgdrucktermin.h"
#include "main/reports/dlgdruckvermittler.h"
#include "main/reports/dlgdruckvertraege.h"
#include "main/reports/registrationargs.h"
#include "main/reports/rptadress1.h"
#include "main/reports/rptlisteadress.h"
#include "main/reports/rptlistevertrag.h"
#include "main/reports/rptrisiko.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"

namespace reports {

namespace {

// The owner's property ADRUCKAUSWAHL, where the owner has one.
void storeChoice(gui::Window* owner, const rt::Value& choice) {
    // A nil choice means that no button built one; returning here keeps it from overwriting the
    // choice the owner already holds.
    if (choice.isNil()) return;
    // Each cast answers null for an owner of another class, and for a null owner too, so a window
    // without ADRUCKAUSWAHL is passed over without a message.
    if (auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(owner)) page->ADRUCKAUSWAHL(choice);
    if (auto* window = dynamic_cast<DTAADRESS*>(owner)) window->ADRUCKAUSWAHL(choice);
    if (auto* window = dynamic_cast<fw::PrintChoiceOwner*>(owner)) window->ADRUCKAUSWAHL(choice);
}

using gui::serverOf;

}  // namespace

// Two kinds of entries are registered. The print choices show a dialog and answer its result; the
// RPT entries build a report, whose constructor does the whole run, and answer the mode they were
// given, which says nothing about whether anything was printed.
void registerListReports() {
    shell::registerDialog("DLGDRUCKAUSWAHL1", [](gui::Window* owner, const shell::Arguments& a) {
        DLGDRUCKAUSWAHL1 dialog(owner, number(a, 0));
        dialog.show();
        // CHOICE is read after show() has returned, while the dialog still exists, and is stored
        // before the result is answered, so the caller finds the new choice in the owner as soon
        // as it has the result.
        storeChoice(owner, dialog.CHOICE());
        return dialog.result();
    });
    shell::registerDialog("DLGDRUCKVERTRAEGE", [](gui::Window* owner, const shell::Arguments& a) {
        DLGDRUCKVERTRAEGE dialog(owner, number(a, 0), text(a, 1));
        dialog.show();
        storeChoice(owner, dialog.CHOICE());
        return dialog.result();
    });
    shell::registerDialog("DLGDRUCKVERMITTLER", [](gui::Window* owner, const shell::Arguments& a) {
        DLGDRUCKVERMITTLER dialog(owner, number(a, 0));
        dialog.show();
        storeChoice(owner, dialog.CHOICE());
        return dialog.result();
    });
    shell::registerDialog("DLGDRUCKPROTOKOLL", [](gui::Window* owner, const shell::Arguments&) {
        DLGDRUCKPROTOKOLL dialog(owner);
        dialog.show();
        storeChoice(owner, dialog.CHOICE());
        return dialog.result();
    });
    // The calendar range hands nothing to the owner through storeChoice; the caller gets the
    // dialog's result alone.
    shell::registerDialog("DLGDRUCKTERMIN", [](gui::Window* owner, const shell::Arguments&) {
        DLGDRUCKTERMIN dialog(owner);
        dialog.show();
        return dialog.result();
    });
    shell::registerDialog("RPTRISIKO", [](gui::Window* owner, const shell::Arguments& a) {
        RPTRISIKO report(owner, number(a, 0));
        return number(a, 0);
    });
    shell::registerDialog("RPTLISTEADRESS", [](gui::Window* owner, const shell::Arguments& a) {
        RPTLISTEADRESS report(owner, number(a, 0), number(a, 1), text(a, 2));
        return number(a, 0);
    });
    shell::registerDialog("RPTADRESS1", [](gui::Window* owner, const shell::Arguments& a) {
        // The choice is passed on as the value it came as, unlike the mode, which is converted to
        // a number.
        RPTADRESS1 report(owner, number(a, 0), serverOf(owner), argument(a, 1));
        return number(a, 0);
    });
    shell::registerDialog("RPTLISTEVERTRAG", [](gui::Window* owner, const shell::Arguments& a) {
        // The caller's copy of the rows to print; the list reads it and closes it again.
        dbf::DbServer rows;
        // When the table cannot be opened, no report is built and the answer is 0, whatever mode
        // was asked for.
        if (!rows.open(text(a, 1))) return 0;
        RPTLISTEVERTRAG report(owner, number(a, 0), &rows, text(a, 2), number(a, 3), text(a, 4),
                               logic(a, 5), text(a, 6), text(a, 7));
        // The report has finished reading once its constructor returns, so the table can be closed
        // here. The report object itself lives until the return, so its destructor meets a server
        // that is already closed.
        rows.close();
        return number(a, 0);
    });
}

}  // namespace reports
