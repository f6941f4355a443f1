// Registers the quick search, seek, filter, selection and evaluation classes by name.
#include "main/search/searchclasses.h"

#include "main/search/dlgschnellsuche.h"
#include "main/search/seekregistration.h"
#include "main/search/dlgfilterauswahl.h"
#include "main/search/dlgselektion.h"
#include "main/search/dlgauswertungen.h"

namespace search {

void registerSearchClasses() {
    registerQuickSearch();
    registerSeekDialogs();
    registerAddressFilterDialogs();
    registerSelectionClasses();
    registerEvaluationClasses();
}

}  // namespace search
