// Registers the commission edit, the owner-drawn buttons and the program's pictures by name.

#include "framework/commission/fwctlregistration.h"

#include <memory>

#include "framework/commission/fwctlpushbutton.h"
#include "framework/commission/fwctlresources.h"
#include "framework/commission/fwctlstockbuttons.h"
#include "framework/commission/slestandard.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/form.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

template <class C>
void registerClass(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<C>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

// Names the shared framework gives a picture of its own: its data windows' toolbar strip is
// "bmpToolbar", which the commission program's resource "BMPTOOLBAR" would replace for every
// window. The resource class still finds the program's own strip.
bool frameworkOwns(const std::string& name) {
    return rt::upper(name) == "BMPTOOLBAR";
}

}  // namespace

void registerCtlClasses() {
    registerClass<SLESTANDARD>("SLESTANDARD");
    registerClass<MLPUSHBUTTONBMP>("MLPUSHBUTTONBMP");
    registerClass<MLPUSHBUTTONICON>("MLPUSHBUTTONICON");
    registerClass<OKPUSHBUTTON>("OKPUSHBUTTON");
    registerClass<NOPUSHBUTTON>("NOPUSHBUTTON");
    registerClass<CANCELPUSHBUTTON>("CANCELPUSHBUTTON");
    registerClass<HELPPUSHBUTTON>("HELPPUSHBUTTON");
    registerClass<NEWPUSHBUTTON>("NEWPUSHBUTTON");
    registerClass<EDITPUSHBUTTON>("EDITPUSHBUTTON");
    registerClass<DELETEPUSHBUTTON>("DELETEPUSHBUTTON");
    for (const std::string& name : programPictureNames())
        if (!frameworkOwns(name)) gui::registerBitmap(name, programPicture(name));
}

}  // namespace fwc
