#include "commission/evaluation/evaluationregister.h"

namespace prov {

void registerEvaluationServices() {}

}  // namespace prov
