#pragma once
// The text of a character field of the current record as the table holds it (trailing blanks
// included); "" for a field that is not text or not there.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace customers {

std::string fieldText(dbf::DbServer& server, std::string_view field);

}  // namespace customers
