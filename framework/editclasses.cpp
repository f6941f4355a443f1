// Registering the framework's edit classes, so forms that name them get those controls.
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

void registerEditClasses() {
    registerFormClass<SLESTANDARD>("SLESTANDARD");
    registerFormClass<SLESELECTION0>("SLESELECTION0");
    registerFormClass<MLEFIELDKEYS>("MLEFIELDKEYS");
    registerFormClass<PEDATESLE>("PEDATESLE");
    registerFormClass<SLEDATUM>("SLEDATUM");
    registerFormClass<SLENUMERIC>("SLENUMERIC");
}

}  // namespace fw
