#include "commission/settlement/settlementreports.h"

namespace prov {

void RPTABRECHNUNGANSCHREIBEN(gui::Window*, int, const std::vector<std::string>&) {}

}  // namespace prov
