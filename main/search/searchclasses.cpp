#include "main/search/searchclasses.h"

#include "main/search/dlgschnellsuche.h"
#include "main/search/seekregistration.h"
#include "main/search/dlgfilterauswahl.h"

namespace search {

void registerSearchClasses() {
    registerQuickSearch();
    registerSeekDialogs();
    registerAddressFilterDialogs();
}

}  // namespace search
