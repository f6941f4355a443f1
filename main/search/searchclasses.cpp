#include "main/search/searchclasses.h"

#include "main/search/dlgselektion.h"

namespace search {

void registerSearchClasses() {
    registerSelectionClasses();
}

}  // namespace search
