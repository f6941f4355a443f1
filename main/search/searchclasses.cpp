#include "main/search/searchclasses.h"

#include "main/search/dlgfilterauswahl.h"

namespace search {

void registerSearchClasses() {
    registerAddressFilterDialogs();
}

}  // namespace search
