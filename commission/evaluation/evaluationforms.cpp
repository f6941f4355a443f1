#include "commission/evaluation/evaluationforms.h"

namespace prov {

void addEvaluationForms(gui::FormCatalog& /*forms*/) {}

}  // namespace prov
