// Field aids of the customer pages: lookup lists with their upkeep dialog, the birth-date check.
#include "main/customers/lookuplists.h"

#include "framework/dlgdatentabelle.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace customers {

// Reads lookup tables into entry lists, puts them into combo boxes, opens the dialog that
// maintains such a table, and checks birth dates. A refill takes its entries from lookupEntries(),
// while checkBirthDate() leaves the decision to DATUMPRUEFEN() and adds only the message. No state
// is kept between calls; the caller passes the table folders in.
std::vector<std::string> lookupEntries(const fw::TableFolders& folders, std::string_view table) {
    std::vector<std::string> entries;
    dbf::DbServer server;
    const std::string name(table);
    // Each step needs the one before it; if one fails, the loop is skipped and only the blank
    // entry is returned.
    if (os::fileExists(folders.inProgram(name + ".DBF")) &&
        server.open(folders.inProgram(name + ".DBF")) &&
        server.setIndex(folders.inProgram(name + ".NTX"))) {
        for (server.goTop(); !server.eof(); server.skip(1)) {
            const rt::Value v = server.fieldGet("TABINHALT");
            // A value that is no string still gives an entry, an empty one.
            entries.push_back(v.isString() ? rt::trim(v.asString()) : std::string());
        }
    }
    entries.emplace_back(" ");
    return entries;
}

void refillLookup(gui::ComboBox& box, const fw::TableFolders& folders, std::string_view table) {
    const std::string shown = box.text();
    box.clear();
    for (const std::string& entry : lookupEntries(folders, table)) box.addItem(entry);
    box.setText(shown);
}

void limitInput(gui::ComboBox& box, int width) {
    box.setMaxLength(width);
}

void openLookupMaintenance(gui::Window& owner, std::string_view kind,
                           const fw::TableFolders& folders) {
    // No pointer is kept here, as the dialog sees to its own deletion.
    auto* dialog = new fw::DLGDATENTABELLE(&owner, kind, folders);
    dialog->deleteWhenDestroyed();
    dialog->show();
}

bool DATUMPRUEFEN(rt::Date date) {
    // Both ends count as plausible: 01.01.1890 and today pass, 31.12.1889 and tomorrow do not.
    return date.isEmpty() || (date >= rt::Date::fromYmd(1890, 1, 1) && date <= rt::today());
}

bool checkBirthDate(gui::Window* owner, rt::Date date) {
    if (DATUMPRUEFEN(date)) return true;
    gui::infoBox(owner, "Hinweis", "Bitte überprüfen Sie das eingegebene Geburtsdatum!");
    return false;
}

}  // namespace customers
