#pragma once
// The one place where the data pages fill a list from a one-field lookup table (TABINHALT of
// TabTitel.dbf and its kind) of the program folder: every entry in index order, trailing blanks
// removed, then one entry of a single blank; the text the list showed stays. The lookup lists
// of the address page will take this over with their maintenance button.

#include <string_view>

namespace gui {
class ComboBox;
}  // namespace gui

namespace customers {

// table: "TabTitel.dbf"; index: "TabTitel.ntx". A missing table leaves the list with the blank
// entry only.
void fillLookupList(gui::ComboBox& list, std::string_view table, std::string_view index);

}  // namespace customers
