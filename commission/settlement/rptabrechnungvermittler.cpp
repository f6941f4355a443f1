#include "commission/settlement/settlementreports.h"

namespace prov {

void RPTABRECHNUNGVERMITTLER(gui::Window*, int, dbf::DbServer&, grid::ArrayServer&,
                             const std::string&, const std::string&) {}

}  // namespace prov
