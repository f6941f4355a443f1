// The common base of the bitmap classes: it draws the program's pictures before the first is used.
#include "main/shell/bitmapclasses.h"

#include "main/shell/shellpictures.h"

namespace shell {

PicturesRegistered::PicturesRegistered() {
    registerShellPictures();
}

}  // namespace shell
