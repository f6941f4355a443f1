#include "framework/commission/fwwinregister.h"

#include <memory>

#include "framework/commission/fwwincontrols.h"
#include "framework/commission/fwwinmle.h"
#include "framework/commission/fwwinprinter.h"
#include "framework/serviceregistry.h"
#include "platform/gui/form.h"

namespace fwc {

namespace {

template <class C>
void registerClass(const char* className) {
    gui::registerControlClass(className, [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<C>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

}  // namespace

void registerWinClasses() {
    gui::registerControlClass("CMBSTANDARD", [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<CMBSTANDARD>(window, row.id, row.name != nullptr ? row.name : "",
                                             (row.style & gui::style::Editable) != 0);
    });
    registerClass<CHKSTANDARD>("CHKSTANDARD");
    registerClass<MLESTANDARD>("MLESTANDARD");
    registerClass<RDBSTANDARD>("RDBSTANDARD");
    fw::registerDialog("DLGPRINTER", [](gui::Window* owner, const fw::Arguments&) {
        DLGPRINTER dialog(owner);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace fwc
