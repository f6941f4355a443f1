// Registers the commission control classes and the printer choice dialog by name.

#include "framework/commission/fwwinregister.h"

#include <memory>

#include "framework/commission/dlgprinter.h"
#include "framework/commission/fwwincontrols.h"
#include "framework/commission/fwwinmle.h"
#include "framework/editclasses.h"
#include "framework/serviceregistry.h"
#include "platform/gui/form.h"

namespace fwc {

void registerWinControls() {
    gui::registerControlClass("CMBSTANDARD", [](gui::Window& window, const gui::ControlRow& row) {
        // A row may leave its name null; the control then gets an empty one. The factory is
        // written out because the Editable bit of the row's style has to reach the constructor.
        return std::make_unique<CMBSTANDARD>(window, row.id, row.name != nullptr ? row.name : "",
                                             (row.style & gui::style::Editable) != 0);
    });
    fw::registerFormClass<CHKSTANDARD>("CHKSTANDARD");
    fw::registerFormClass<MLESTANDARD>("MLESTANDARD");
    fw::registerFormClass<RDBSTANDARD>("RDBSTANDARD");
}

void registerWinClasses() {
    registerWinControls();
    fw::registerDialog("DLGPRINTER", [](gui::Window* owner, const fw::Arguments&) {
        // The dialog lives on the stack, so its result is read after show and before it goes. The
        // arguments are not used.
        DLGPRINTER dialog(owner);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace fwc
