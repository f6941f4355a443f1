#pragma once
// Names compared ignoring case, by one folding for every place that needs it: file names found
// in a folder, names in a backup or a register, names of a table's fields.
//
// The office's data were written on a system whose file names ignore case, with names typed in
// its code pages (850/858 for the tables, Windows-1252 for the desktop). That system folds the
// letters of those code pages one for one, and nothing more: "Ä" and "ä" are one name, "ß" and
// "ss" two. So here: A–Z, the Latin-1 letters À–Þ (not ×) and the pairs Ÿ/ÿ, Œ/œ, Š/š, Ž/ž,
// and the dotless ı with i; every other character only equals itself. Names are UTF-8; a byte
// that is no part of a UTF-8 character stands for itself.

#include <string>
#include <string_view>

namespace os {

// The code points of the name with the case folded (to small letters).
std::u32string foldedName(std::string_view name);
// Whether the two names are one ignoring case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace os
