#include "main/search/searchclasses.h"

#include "main/search/dlgschnellsuche.h"

namespace search {

void registerSearchClasses() {
    registerQuickSearch();
}

}  // namespace search
