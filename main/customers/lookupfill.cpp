// Fills a data page's list from a one-field lookup table, ending with one blank entry.
#include "main/customers/lookupfill.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace customers {

// Collects the trimmed entries in a vector first and rebuilds the list only afterwards, so the
// rebuilding runs the same way whether the table was read, is missing or did not open.
void fillLookupList(gui::ComboBox& list, std::string_view table, std::string_view index) {
    std::vector<std::string> entries;
    const std::string path = os::joinPath(PROGRAMMPFAD, table);
    if (os::fileExists(path)) {
        dbf::DbServer lookup;
        if (lookup.open(path)) {
            lookup.setIndex(os::joinPath(PROGRAMMPFAD, index));
            for (lookup.goTop(); !lookup.eof(); lookup.skip())
                entries.push_back(rt::trim(lookup.fieldGet("TABINHALT").asString()));
            lookup.close();
        }
    }
    entries.emplace_back(" ");
    // Read before clear() and put back last, so that what emptying and refilling do to the text
    // does not matter.
    const std::string shown = list.text();
    list.clear();
    for (const std::string& e : entries) list.addItem(e);
    list.setText(shown);
}

}  // namespace customers
