// Registers the commission list view, tree view and tab control as form classes.

#include "framework/commission/fwdataregistration.h"

#include <memory>

#include "framework/commission/livstandard.h"
#include "framework/commission/tabstandard.h"
#include "framework/commission/trvstandard.h"
#include "platform/gui/form.h"

namespace fwc {

namespace {

template <class Control>
void registerClass(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<Control>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

}  // namespace

void registerDataControlClasses() {
    registerClass<LIVSTANDARD>("LIVSTANDARD");
    registerClass<TRVSTANDARD>("TRVSTANDARD");
    registerClass<TABSTANDARD>("TABSTANDARD");
}

}  // namespace fwc
