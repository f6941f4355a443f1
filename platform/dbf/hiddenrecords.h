#pragma once
// Whole records that a table's file holds beyond the count in its header (FORMAT.md, "Record
// count and appends"): another program's interrupted append, or a header put back from
// elsewhere. They are no part of the table, but no append writes over them: the table server
// names them at every open (DbSettings::hiddenRecordsNotice) and refuses appends while they are
// there, and the reorganisation offers to take them in.

#include "platform/dbf/dbffile.h"
#include "platform/runtime/error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// folder, a dead writer's change that cannot be taken back now), which a program shows as it is.
bool isClerkNotice(const rt::ErrorObject& e);

// The hidden records of the table at path, looked at without a table server (read-only, no
// lock kept); 0 when there are none or the table cannot be read. fs: nullptr for the real one.
std::uint32_t hiddenRecordsOf(const std::string& path, FileSystem* fs = nullptr);

namespace detail {

// Whether recordLength bytes beyond a table's count are a whole record of its fields: a
// deletion flag (blank or '*') and in every field what the field's type can hold, as the
// tables' writers put it. Blanks and zero bytes are an empty value of any type; C holds
// anything; N a number ("  -12.50") or the asterisks of one too wide; D a valid date of eight
// digits or eight zeros; L one of "TtFfYyNn?"; M the number of a memo block. Bytes that begin
// with a blank by chance (a torn write, another file's data) are no record the program could
// show or take in.
bool wholeRecord(const std::vector<Field>& fields, const std::uint8_t* record);

}  // namespace detail

}  // namespace dbf
