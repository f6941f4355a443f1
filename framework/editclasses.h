#pragma once
// Makes the framework's edit classes available to forms: a form row that names one of them
// (className "PEDATESLE", "SLENUMERIC", "SLESELECTION0", "SLESTANDARD", "SLEDATUM",
// "MLEFIELDKEYS") gets a control of that class. Call once at start-up, before the first form
// is built; calling it again does no harm.

#include <memory>

#include "platform/gui/form.h"

namespace fw {

void registerEditClasses();

// Makes control class C (made from owner, id and name) available to forms under className.
template <class C>
void registerFormClass(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<C>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

}  // namespace fw
