#pragma once
// What the program's sortable template and document lists share: the text a table value shows
// in a list cell, and the program-wide sort direction (value-store key SORT, flipped by every
// column-header click of a sortable list).

#include <string>

namespace rt {
class Value;
}

namespace documents {

// A date as dd.mm.yyyy (empty for the empty date), a number without decimals, a text trimmed;
// anything else empty.
std::string listCellText(const rt::Value& value);

// True when SORT holds the logical true: the lists then sort descending.
bool listSortDescending();

}  // namespace documents
