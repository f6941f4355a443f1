#include "main/search/searchclasses.h"

namespace search {

void registerSearchClasses() {
}

}  // namespace search
