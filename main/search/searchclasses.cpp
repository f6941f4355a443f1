#include "main/search/searchclasses.h"

#include "main/search/dlgschnellsuche.h"
#include "main/search/seekregistration.h"

namespace search {

void registerSearchClasses() {
    registerQuickSearch();
    registerSeekDialogs();
}

}  // namespace search
