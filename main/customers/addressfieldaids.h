#pragma once
// What the address page's choices in its combo boxes do to the data, apart from the widgets:
// the salutation rules, the choice of a firm's contact person, and an address filter set on
// the window's server. The page shows the boxes (through the modal driver), switches its
// controls and its menu item by the results.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class Window;
}  // namespace gui

namespace customers {

// The salutation chosen for the current record.
struct SalutationChoice {
    // The information box to show (title "QUENDOR"); empty for none.
    std::string message;
    // The firm layout applies: disable the person's controls (title, birth date, marital
    // status, profession status).
    bool firmLayout = false;
    // Send the record-change notification afterwards.
    bool notify = false;
};
// A firm salutation ("Firma", "An") is refused while the marital status, a spouse or a first
// child is recorded; "Eheleute" reminds where the wife goes.
SalutationChoice chooseSalutation(dbf::DbServer& addresses, std::string_view chosen);

// The contact person chosen in the firm's list (an entry "Anrede Titel Vorname Nachname"):
// WAHL becomes true on that row of AdressG.dbf and false on the firm's other rows; returns the
// new managing directors list for the key GF.
rt::Value chooseManagingDirector(const fw::TableFolders& folders, std::string_view firmNumber,
                                 std::string_view chosen);

// The entry of the filter list that sets no filter.
inline constexpr const char* kAllRecords = " alle Datensätze";

// One entry of the address page's filter list.
struct FilterEntry {
    std::string name;        // BEZ, shown
    std::string expression;  // FILTER1
};
// The stored filters of Filter.dbf (program folder) flagged SELECT with an expression that is
// not blank, in table order (the first 1000), then kAllRecords with no expression.
std::vector<FilterEntry> filterEntries(const fw::TableFolders& folders);
// The entry the list shows while the filter text is set on the server: the first stored filter
// with that expression (blanks around it not counting), kAllRecords for none.
std::string shownFilterEntry(const std::vector<FilterEntry>& entries, std::string_view filter);

struct FilterResult {
    // A filter is set now (the menu item "&Filter setzen" is checked and its button pressed).
    bool set = false;
    // Records under the filter (all records without one).
    std::uint64_t count = 0;
    // The entry the filter list shows now.
    std::string shownEntry;
};
// The message for a filter that does not compile as a stored condition: "Filter:  ", the
// title, "  ist fehlerhaft und kann nicht gesetzt werden" with the place where it goes wrong.
std::string invalidFilterText(std::string_view title, const rt::CompileError& error);
// Sets the stored filter of that name and expression on the window's address server, or
// clears it for kAllRecords, and tells the user how many records it shows ("Filter setzen").
// The expression is compiled as a stored condition (restricted functions); one that does not
// compile is reported and, like a filter that shows no record, leaves the server unfiltered.
FilterResult setAddressFilter(gui::Window* owner, dbf::DbServer& addresses, std::string_view name,
                              std::string_view expression);
// The data window's menu item "&Filter setzen" (26998) checked and its toolbar button pressed
// while a filter is set; released and unchecked otherwise.
void showFilterSet(gui::Window* window, bool set);

// --- the panels' actions on the current record ----------------------------------------------

// Dials TELEFONA, TELEFONB or TELEFONC (field) with NNAME as the called party.
void dialField(dbf::DbServer& addresses, std::string_view field);
// Opens the record's INTERNET address in the browser.
void openCustomerWeb(dbf::DbServer& addresses);
// Shows the customer's broker: VERMITTNR under the key VERMITTLERADRESSE, then the main
// window's DATEIVERMITTLER through the window's command chain. An empty broker number does
// nothing; answers whether the broker window was asked for.
bool showBroker(gui::Window& window, dbf::DbServer& addresses);

}  // namespace customers
