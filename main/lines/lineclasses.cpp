#include "main/lines/lineclasses.h"

namespace lines {

void registerLineClasses() {
}

}  // namespace lines
