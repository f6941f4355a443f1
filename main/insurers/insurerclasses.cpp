#include "main/insurers/insurerclasses.h"

#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/tabgesell1.h"
#include "main/shell/serviceregistry.h"

namespace insurers {

void registerInsurerClasses() {
    shell::registerWindowClass("DTAGESELL", [](gui::Window& owner, const shell::Arguments& args) {
        auto* window = new DTAGESELL(&owner, args.empty() ? rt::Value() : args.front());
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
    fw::registerTabBrowser();
    fw::registerPageClass<TABGESELL1>("TABGESELL1");
    fw::registerPageClass<TABBETREUER>("TABBETREUER");
    fw::registerPageClass<TABHV>("TABHV");
    fw::registerPageClass<TABNOTIZEN>("TABNOTIZEN");
}

}  // namespace insurers
