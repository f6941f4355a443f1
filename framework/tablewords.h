#pragma once
// What the clerk knows the data of a table by: the words the windows name it with
// ("Provisionsbelege", "Verträge", "Termine"), never the file ("ProvGB.dbf") the clerk has not
// seen. One list for the tables of both programs, so that a notice names a table alike wherever
// it speaks of it.

#include <string>
#include <string_view>

namespace fw {

// The words for the table of that file name or path (its last part, any case): those of every
// table either program declares; the file name in quotes („Kunden.dbf“) for any other.
std::string tableWords(std::string_view fileNameOrPath);

}  // namespace fw
