// The three exports of Pellow.

#include "support/pellow/pellow.h"
#include "support/pellow/startpicture.h"

extern "C" {

// The picture is drawn on the first call; later calls return the same pointer into static storage.
PELLOW_API const PellowPicture* pellowStartBitmapInit(void) {
    return &pellow::detail::startPicture();
}

const PellowClass pellowStartBitmapClass = {"BMPSTARTBS", "BITMAP", 0, &pellowStartBitmapInit};

PELLOW_API const char* DoNothing(void) {
    return " ";
}

}  // extern "C"
