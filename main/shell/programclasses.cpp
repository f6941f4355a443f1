// Registers the pictures, control, page and window classes that the program's forms name.
#include "main/shell/programclasses.h"

#include "framework/editclasses.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/shell/shellservices.h"
#include "main/shell/startpictures.h"

namespace shell {

void registerProgramClasses() {
    // Pictures and control classes the forms of the framework and the shell name.
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTitleBarClasses();
    registerStartPictures();
    // Page classes of the tab lists.
    fw::registerTabBrowser();
    // Windows and dialogs of the shell and the table schema.
    registerShellServices();
}

}  // namespace shell
