#include "main/search/searchclasses.h"

#include "main/search/dlgauswertungen.h"

namespace search {

void registerSearchClasses() {
    registerEvaluationClasses();
}

}  // namespace search
