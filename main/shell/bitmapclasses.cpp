#include "main/shell/bitmapclasses.h"

#include "main/shell/shellpictures.h"

namespace shell {

PicturesRegistered::PicturesRegistered() {
    registerShellPictures();
}

}  // namespace shell
