// Makes the evaluation window known by name, so the main window's command can open it.

#include "commission/evaluation/evaluationregister.h"

#include "commission/evaluation/dtaprovgesellaus.h"
#include "commission/shell/shellvariables.h"
#include "framework/serviceregistry.h"

namespace prov {

void registerEvaluationServices() {
    fw::registerWindowClass("DTAPROVGESELLAUS",
                            [](gui::Window& owner, const fw::Arguments&) -> gui::Window* {
                                return DTAPROVGESELLAUS::create(&owner, dataFolder());
                            });
}

}  // namespace prov
