// Skarn, module String.

#include <cstring>

#include "support/skarn/skarn.h"

extern "C" {

SKARN_API char* Psz2Psz(char* destination, const char* source) {
    // strcpy is undefined for null, hence the check; the two buffers must not overlap either.
    if (destination != nullptr && source != nullptr) std::strcpy(destination, source);
    return destination;
}

}  // extern "C"
