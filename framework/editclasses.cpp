#include "framework/editclasses.h"

#include <memory>

#include "framework/mlefieldkeys.h"
#include "framework/pedatesle.h"
#include "framework/sledatum.h"
#include "framework/sleselection0.h"
#include "framework/slenumeric.h"
#include "framework/slestandard.h"
#include "platform/gui/form.h"

namespace fw {

namespace {

template <class C>
void registerClass(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<C>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

}  // namespace

void registerEditClasses() {
    registerClass<SLESTANDARD>("SLESTANDARD");
    registerClass<SLESELECTION0>("SLESELECTION0");
    registerClass<MLEFIELDKEYS>("MLEFIELDKEYS");
    registerClass<PEDATESLE>("PEDATESLE");
    registerClass<SLEDATUM>("SLEDATUM");
    registerClass<SLENUMERIC>("SLENUMERIC");
}

}  // namespace fw
