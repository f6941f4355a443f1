#include "framework/commission/fwdataregistration.h"

#include <memory>

#include "framework/commission/fwdatalivstandard.h"
#include "framework/commission/fwdatatabstandard.h"
#include "framework/commission/fwdatatrvstandard.h"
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
