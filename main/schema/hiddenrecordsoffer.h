#pragma once
// Before a reorganisation run: a table of the run whose file holds whole records beyond the
// count in its header (platform/dbf/hiddenrecords.h) is named, and the clerk is asked whether to
// take them in. Taken in, they count as the table's records and their keys go into the table's
// indexes at once (the run builds the table and its indexes with them); declined, the run goes
// on with the records the header counts (a table it packs or copies leaves the others behind;
// one it does not keeps them hidden, and appends to it stay refused).

#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"

namespace gui {
class Window;
}

namespace schema {

struct RunGates;

inline constexpr std::string_view kHiddenRecordsQuestion =
    "Sollen diese Datensätze jetzt in die Tabelle aufgenommen werden? Andernfalls können sie bei "
    "der Reorganisation verloren gehen.";

// Asks for every table of a run with these gates that hides records; owner: the box's owner.
// Returns the tables whose records were taken in.
std::vector<std::string> offerToTakeInHiddenRecords(const BuildContext& ctx, gui::Window* owner,
                                                    const RunGates& gates);

}  // namespace schema
