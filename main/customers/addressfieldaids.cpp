// What the address page's combo choices do to the data: salutation rules, contact person, filter.
#include "main/customers/addressfieldaids.h"

#include "main/customers/addressdeletion.h"
#include "main/customers/managingdirectors.h"
#include "main/customers/pagerules.h"
#include "main/shell/fundiv.h"
#include "main/shell/globalstore.h"
#include "framework/mendata.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/window.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// Turns the choices made on the address page into checks, table writes and filters. filterEntries
// pairs the stored filter names with their expressions, setAddressFilter applies one of them and
// returns the entry to show, and shownFilterEntry leads from an expression back to its name. The
// salutation check only reads the current address, while choosing a contact person writes marks to
// the contact table. The helpers share the position of the address server: they read its current
// record, and setting a filter moves it.
bool filled(dbf::DbServer& s, std::string_view field) {
    return !rt::trim(s.fieldText(field)).empty();
}

// Builds the text by which a contact is recognised, such as "Herr Dr. Max Muster"; without a title
// the extra blank goes too. chooseManagingDirector compares it for equality with the chosen text,
// so a change of the format here stops the marks from matching.
std::string contactEntry(dbf::DbServer& contacts) {
    std::string entry = rt::trim(contacts.fieldText("ANREDE")) + " ";
    const std::string title = rt::trim(contacts.fieldText("TITEL"));
    if (!title.empty()) entry += title + " ";
    return entry + rt::trim(contacts.fieldText("VNAME")) + " " +
           rt::trim(contacts.fieldText("NNAME"));
}

}  // namespace

// For a firm the first filled field ends the check, so an address with both a marital status and a
// spouse is told of the status only. "Eheleute" gets a hint, but the same two flags as an ordinary
// salutation.
SalutationChoice chooseSalutation(dbf::DbServer& addresses, std::string_view chosen) {
    if (isFirmSalutation(chosen)) {
        if (filled(addresses, "FMST")) return {"Achtung! Der Familienstand ist gefüllt!"};
        if (filled(addresses, "EHEGATTE")) return {"Achtung! Ein Ehegatte ist vorhanden!"};
        if (filled(addresses, "KIND1")) return {"Achtung! Ein Kind ist vorhanden!"};
        return {{}, true, true};
    }
    if (rt::trim(chosen) == "Eheleute")
        return {"Achtung! Erfassen Sie den Mann auf dieser Seite und die Ehefrau unter Familie.",
                false, true};
    return {{}, false, true};
}

rt::Value chooseManagingDirector(const fw::TableFolders& folders, std::string_view firmNumber,
                                 std::string_view chosen) {
    dbf::DbServer contacts;
    // The number is filled with blanks to six characters, "4711" to "4711" and two blanks, because
    // the loop below compares it for equality with the field text.
    const std::string key = rt::padR(firmNumber, 6);
    if (!contacts.open(folders.inProgram("AdressG.dbf")) ||
        !contacts.setIndex(folders.inProgram("AdressG.ntx")))
        return managingDirectorsList(contacts, key);
    const std::string wanted = rt::alltrim(chosen);
    if (contacts.seek(rt::Value(key))) {
        // The index keeps the rows of one number together, so the walk can end at the first row of
        // another number.
        while (!contacts.eof() && contacts.fieldText("ADRESSNR") == key) {
            // WAHL is written on every row of the firm, true or false, which clears the earlier
            // choice in the same pass. A text that fits no contact leaves none marked, and two
            // contacts with the same text are both marked.
            contacts.fieldPut("WAHL", rt::Value(contactEntry(contacts) == wanted));
            contacts.commit();
            contacts.skip(1);
        }
    }
    return managingDirectorsList(contacts, key);
}

std::vector<FilterEntry> filterEntries(const fw::TableFolders& folders) {
    std::vector<FilterEntry> entries;
    dbf::DbServer filters;
    const std::string file = folders.inProgram("Filter.dbf");
    if (os::fileExists(file) && filters.open(file)) {
        // The list offers the first 1000 of them, as the other lists of stored filters do.
        for (filters.goTop(); !filters.eof() && entries.size() < 1000; filters.skip(1)) {
            const rt::Value offered = filters.fieldGet("SELECT");
            const std::string expression = filters.fieldTrimmed("FILTER1");
            // An entry needs a true logical SELECT and an expression; a row with an empty one
            // would act like the entry for all records.
            if (offered.isLogic() && offered.asLogic() && !expression.empty())
                entries.push_back({rt::trim(filters.fieldText("BEZ")), expression});
        }
    }
    // Added last and even when the table is missing, so the list is never empty.
    entries.push_back({kAllRecords, {}});
    return entries;
}

// When two entries have the same expression, the first one's name is shown. An empty or unknown
// expression shows the entry for all records.
std::string shownFilterEntry(const std::vector<FilterEntry>& entries, std::string_view filter) {
    const std::string wanted = rt::alltrim(filter);
    if (!wanted.empty()) {
        for (const FilterEntry& e : entries)
            if (!e.expression.empty() && e.expression == wanted) return e.name;
    }
    return kAllRecords;
}

std::string invalidFilterText(std::string_view title, const rt::CompileError& error) {
    std::string text =
        "Filter:  " + std::string(title) + "  ist fehlerhaft und kann nicht gesetzt werden";
    // A position of 0 or less adds nothing; a position of 7 adds " (Fehler bei Zeichen 7)".
    if (error.position > 0) text += " (Fehler bei Zeichen " + std::to_string(error.position) + ")";
    return text + " !";
}

FilterResult setAddressFilter(gui::Window* owner, dbf::DbServer& addresses, std::string_view name,
                              std::string_view expression) {
    FilterResult result;
    // The common way back to all records, used for that entry itself, for a faulty expression and
    // for a filter without hits. The filter is cleared before the count, so the count covers the
    // unfiltered table.
    const auto none = [&] {
        addresses.clearFilter();
        addresses.goTop();
        result.set = false;
        result.count = addresses.countVisible();
        result.shownEntry = kAllRecords;
    };
    if (name == kAllRecords) {
        none();
        return result;
    }
    const std::string title = rt::trim(name);
    const std::string text = rt::alltrim(expression);
    // The expression comes from a shared table: it is read with the restricted set of
    // functions, and one that does not compile is reported here instead of by the handler.
    if (const auto error = addresses.checkExpression(text, dbf::ExprScope::Stored)) {
        gui::infoBox(owner, "Filter setzen", invalidFilterText(title, *error));
        // The moves made while falling back stay quiet; the pages get one RecordChange once the
        // server stands on its final record.
        addresses.suspendNotification();
        none();
        addresses.resetNotification();
        addresses.notify(dbf::Notification::RecordChange);
        return result;
    }
    addresses.suspendNotification();
    // Uses the same scope as the check above, so an expression is not accepted under one set of
    // functions and set under another.
    addresses.setFilter(text, dbf::ExprScope::Stored);
    addresses.goTop();
    result.set = true;
    result.shownEntry = std::string(name);
    if (addresses.eof()) {
        addresses.goTop();
        if (addresses.eof()) {
            gui::infoBox(owner, "Filter setzen",
                         "Filter:  " + title + "  keine Einträge vorhanden !");
            none();
        }
    } else {
        result.count = addresses.countVisible();
        if (result.count != 0) {
            // Brings the first hit to the front again, wherever the count left the server.
            addresses.goTop();
            gui::infoBox(owner, "Filter setzen",
                         "Filter:  " + title + "  " + std::to_string(result.count) +
                             "  Einträge vorhanden !");
        } else {
            gui::infoBox(owner, "Filter setzen",
                         "0 Filter:  " + title + "  keine Einträge vorhanden !");
            none();
        }
    }
    addresses.resetNotification();
    // The pages show the record the filter left in front.
    addresses.notify(dbf::Notification::RecordChange);
    return result;
}

void showFilterSet(gui::Window* window, bool set) {
    gui::Menu* menu = window != nullptr ? window->menu() : nullptr;
    // A null window and a window without a menu are both passed over; the toolbar below is
    // optional as well.
    if (menu == nullptr) return;
    menu->setItemChecked(fw::mendata::DATEIFILTER, set);
    if (gui::ToolBar* bar = menu->toolBar()) bar->setItemPressed(fw::mendata::DATEIFILTER, set);
}

void dialField(dbf::DbServer& addresses, std::string_view field) {
    TELEFONIEREN(addresses.fieldText(field), addresses.fieldText("NNAME"));
}

void openCustomerWeb(dbf::DbServer& addresses) {
    OPENWWW(rt::trim(addresses.fieldText("INTERNET")));
}

bool showBroker(gui::Window& window, dbf::DbServer& addresses) {
    const std::string broker = rt::trim(addresses.fieldText("VERMITTNR"));
    if (broker.empty()) return false;
    // The command is run by its name alone, so the number travels through the global store and has
    // to be there before runCommand starts.
    GETSETGLOBAL("VERMITTLERADRESSE", rt::Value(broker));
    return window.runCommand("DATEIVERMITTLER");
}

}  // namespace customers
