#include "main/search/searchclasses.h"

#include "main/search/seekregistration.h"

namespace search {

void registerSearchClasses() {
    registerSeekDialogs();
}

}  // namespace search
