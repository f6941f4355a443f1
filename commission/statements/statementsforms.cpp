#include "commission/statements/statementsforms.h"

namespace prov {

void addStatementForms(gui::FormCatalog& /*forms*/) {}

}  // namespace prov
