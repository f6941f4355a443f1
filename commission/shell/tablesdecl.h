#pragma once
// The commission program's tables as declarations. They are plain data of the class library
// (framework/commissiontables.h), since the main program's restore needs them too; the
// commission program names them here as its own.

#include <string_view>

#include "framework/commissiontables.h"

namespace prov {

using schema::commissionTable;
using schema::commissionTables;
using schema::findCommissionTable;

// The user number of the first administrator, written into a fresh ProvUser.dbf.
inline constexpr std::string_view kAdminUserNr = schema::kCommissionAdminUserNr;

}  // namespace prov
