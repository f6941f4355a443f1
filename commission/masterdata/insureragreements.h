#pragma once
// The insurer agreements table ProvSG.dbf brought up to date with the main program's insurer
// lists, before the agreements window shows it.
//
// The names of the shipped list Gesell.DBF (one row per insurer and line of insurance) and of
// the firm's own insurers GesellEi.DBF are read into memory and taken in the order of the
// upper-cased name; no work file is written into the shared data folder. Names count as one insurer
// when they are equal after trimming and upper-casing; the first written form in that order is
// taken. Every insurer not yet in ProvSG.dbf gets a row, unmarked. Rows are never removed, so an
// insurer that left the main program's lists keeps its row and mark. Finally each row's link flag
// Verknuepf is set from TabGRel.dbf: true when a link row has exactly this stored name as its
// Gesell.
//
// Without Gesell.DBF a working copy GTemp.DBF that an older version left in the data folder is
// read instead; without either only the firm's own insurers are taken.

#include <string>

namespace prov {

// programFolder: where Gesell.DBF and GesellEi.DBF lie; dataFolder: its "Prov/". Missing
// ProvSG.dbf and TabGRel.dbf are created. False when ProvSG.dbf or TabGRel.dbf cannot be
// opened, or when a row could not be written (held by another workstation, a failed write:
// what is missing is added at the next run); `refusal` then gets the message that says so.
bool GESELLEINLESEN(const std::string& programFolder, const std::string& dataFolder,
                    std::string* refusal = nullptr);

}  // namespace prov
