#pragma once
// The clerk's box for a table the table engine refused to open (dbf::DbSettings::openRefusal: a
// reorganisation at another workstation holds its folder): told once for everything one command
// tries, so that a window or a start whose tables are all refused says it in one box, not in one a
// table. The next command that meets a refusal tells it again.

#include <string>

namespace fw {

// Shows the words in a box "Hinweis", unless a refusal was told already since the program's loop
// last came round.
void tellRefusedTable(const std::string& words);
// Whether a refusal was told since the program's loop last came round: a window whose tables were
// refused says nothing more of its own about them.
bool refusalTold();

}  // namespace fw
