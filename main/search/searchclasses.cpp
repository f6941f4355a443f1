#include "main/search/searchclasses.h"

#include "main/search/dlgschnellsuche.h"
#include "main/search/seekregistration.h"
#include "main/search/dlgfilterauswahl.h"
#include "main/search/dlgselektion.h"

namespace search {

void registerSearchClasses() {
    registerQuickSearch();
    registerSeekDialogs();
    registerAddressFilterDialogs();
    registerSelectionClasses();
}

}  // namespace search
