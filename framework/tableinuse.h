#pragma once
// A table that another window, workstation or program holds open, as both programs'
// reorganisations look for it before they replace anything and name it to the clerk in German.
// The table engine's own words for it ("the file is in use by another program or window", "pack
// needs the table to itself") go to the error log; what the clerk reads is said here.

#include <string>
#include <string_view>

namespace dbf {
class FileSystem;
}

namespace schema {

// The words after a table's name: "wird gerade von einem anderen Fenster oder Arbeitsplatz
// benutzt".
inline constexpr std::string_view kTableInUseWords =
    "wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt";

// "Die Tabelle „Adressen.dbf“ wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt."
// for the table at that path (its file name only).
std::string tableInUseText(std::string_view tablePath);

// Whether someone holds the table open (a window of this program, another workstation, or
// another xBase program with its lock on the file): an exclusive open is refused. False when the
// file is missing. An open that fails for another reason (a damaged table) reports its error as
// every open does and counts as held.
bool tableHeldOpen(dbf::FileSystem& fs, const std::string& path);

}  // namespace schema
