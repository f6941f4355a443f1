#pragma once
// Before a reorganisation run, in either program: a table of the run whose file holds whole
// records beyond the count in its header (platform/dbf/hiddenrecords.h) is named, and the clerk
// is asked whether to take them in.
//
//   taken in ──▶ they count as the table's records, their keys go into the table's indexes at
//                once, and the run builds the table and its indexes with them
//   declined ──▶ the run leaves the table's records as they are (BuildContext::recordsKept:
//   (or the      only its indexes are built again, over the records the header counts); the
//   take-in      hidden ones stay in the file, appends to the table stay refused, and the next
//   failed)      run asks again. After the run the clerk is told which tables kept them
//                (keptRecordsNotice).

#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/tableschema.h"

namespace gui {
class Window;
}

namespace schema {

inline constexpr std::string_view kHiddenRecordsQuestion =
    "Sollen diese Datensätze jetzt in die Tabelle aufgenommen werden? Andernfalls bleiben sie "
    "verborgen erhalten: Die Reorganisation lässt die Datensätze dieser Tabelle dann unverändert "
    "und fragt beim nächsten Mal wieder.";

struct HiddenRecordsChoice {
    std::vector<std::string> taken;  // table files whose hidden records now count
    std::vector<std::string> kept;   // table files whose records the run leaves as they are
};

// Asks, one box each, for every table of the list (its file as ctx.tablePath gives it) whose
// file hides records; owner: the boxes' owner. A table answered "Ja" is opened alone with its
// declared indexes and takes them in; one answered "Nein", or whose take-in failed (another
// window or workstation holds it), is kept. Put kept into the run's BuildContext::recordsKept.
HiddenRecordsChoice offerToTakeInHiddenRecords(const BuildContext& ctx, gui::Window* owner,
                                               const std::vector<const TableDecl*>& tables);

// After the run: the German words that the run left the records of these tables as they are
// and that their hidden records are still there, naming each table that still hides records
// with how many; empty when none does.
std::string keptRecordsNotice(const BuildContext& ctx, const std::vector<std::string>& kept);

}  // namespace schema
