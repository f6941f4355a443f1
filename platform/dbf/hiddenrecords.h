#pragma once
// Whole records that a table's file holds beyond the count in its header (FORMAT.md, "Record
// count and appends"): another program's interrupted append, or a header put back from
// elsewhere. They are no part of the table, but no append writes over them: the table server
// names them at every open (DbSettings::hiddenRecordsNotice) and refuses appends while they are
// there, and the reorganisation offers to take them in.

#include "platform/runtime/error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

class FileSystem;

// SUBCODE of the error a refused append raises (GENCODE: write). Its DESCRIPTION is the
// sentence of hiddenRecordsText, meant for the person at the screen.
inline constexpr int kSubCodeHiddenRecords = 2;

// "Die Datei „Adressen.dbf“ enthält 1 vollständigen Datensatz hinter den Datensätzen, die ihr
// Dateikopf zählt. …": how many, that the program neither shows them nor appends over them, and
// that the reorganisation can take them in.
std::string hiddenRecordsText(std::string_view tablePath, std::uint32_t count);

// Whether the error's description is the table engine's own German sentence for the person at
// the screen (a character a table cannot hold, hidden records, another program version on the
// folder), which a program shows as it is.
bool isClerkNotice(const rt::ErrorObject& e);

// The hidden records of the table at path, looked at without a table server (read-only, no
// lock kept); 0 when there are none or the table cannot be read. fs: nullptr for the real one.
std::uint32_t hiddenRecordsOf(const std::string& path, FileSystem* fs = nullptr);

}  // namespace dbf
