#include "framework/commission/fwctlregistration.h"

#include <memory>

#include "framework/commission/fwctlslestandard.h"
#include "platform/gui/form.h"

namespace fwc {

namespace {

template <class C>
void registerEdit(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<C>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

}  // namespace

void registerCtlClasses() {
    registerEdit<SLESTANDARD>("SLESTANDARD");
}

}  // namespace fwc
