#pragma once
// Records a table lacks that its backup copy still holds: what a full rebuild of an earlier
// program version left when it was ended half-way (a clerk ending a run that seemed to hang, a
// power cut). That version created the table anew under its own name and took the records back
// from the copy; ended in between, it left the table short (or empty, or missing) beside the
// complete copy, and its next full run copied the short table over the copy. Today's rebuild
// writes the new table under a work name and puts it in place whole (tablebuilder.h), so it
// never leaves a table short; a data folder may still hold such a copy. Each program's start
// and each reorganisation look for one before anything could write over it, and a rebuild never
// copies a table over a copy that holds records the table lacks.
//
// Which records the table lacks: the visible records of the copy that have no equal among the
// table's records (deleted ones included; each of the table's records stands for one record of
// the copy), compared by the values of the fields both have, memo fields left out. This is
// looked at only when the copy shows more records than the table holds at all, which no
// completed rebuild leaves (a rebuild takes the copy's visible records; between runs a table
// only grows): a copy kept on purpose (Adress1.dbf) whose records the clerk has since changed
// is never taken for one that holds lost records.
//
// Putting them back, with the table held alone: its declared indexes are built over the table as
// it is first, so that they fit it, then the lacking records are appended to it with those
// indexes open, memo texts included. Ended at any moment, the table holds at least the records
// it had, with indexes that fit it (or that the next open mends), and the copy is untouched: the
// next look puts back whatever is still missing. A missing table is created in its declared
// structure first. The copy stays; it now holds nothing the table lacks.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/tableschema.h"

namespace gui {
class Window;
}

namespace schema {

struct LostRecords {
    std::string table;          // the table's file
    std::string copy;           // its backup copy
    std::uint32_t lacking = 0;  // visible records of the copy that the table lacked
    std::uint32_t putBack = 0;  // of these, now in the table
    bool inUse = false;         // another window, workstation or program held the table
    bool complete() const { return putBack == lacking; }
};

// Looks at the table's backup copy and puts back what the table lacks; lacking is 0 when it
// lacks nothing (or has no copy). Errors of the table layer on the way are answered quietly and
// leave the records not put back; nothing is shown.
LostRecords putBackLostRecords(const BuildContext& ctx, const TableDecl& table);

// The same for each table of the list; the tables where records lacked, in the list's order.
std::vector<LostRecords> putBackLostRecords(const BuildContext& ctx,
                                            const std::vector<const TableDecl*>& tables);

// For the clerk: each table named with its copy, how many records were put back or why they
// could not be, and that the copy stays; "" for an empty list.
std::string lostRecordsNotice(const std::vector<LostRecords>& found);

// Whether every table of the list got back all it lacked.
bool allPutBack(const std::vector<LostRecords>& found);

inline constexpr const char* kLostRecordsTitle = "Abgebrochene Reorganisation";

// Tells the clerk in one box with that title what was put back (an information) or could not be
// (a warning), owned by owner; nothing for an empty list. True when every table got back all it
// lacked (a reorganisation may go on), false when one did not.
bool tellLostRecords(gui::Window* owner, const std::vector<LostRecords>& found);

}  // namespace schema
