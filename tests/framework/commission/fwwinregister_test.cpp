// Forms that name the commission build's control classes get them once they are registered.

#include "framework/commission/fwwinregister.h"

#include <gtest/gtest.h>

#include "framework/commission/fwwincontrols.h"
#include "framework/commission/fwwinmle.h"
#include "framework/serviceregistry.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace {

using gui::ControlKind;

// Builds a dialog from rows that give a general control kind together with a class name, and
// checks through typed lookups that the commission classes were made. registerWinClasses has to
// run before buildForm, because the names are resolved while the form is being built. The names in
// the rows are also the keys of the lookups. The same registration enters a dialog in the service
// registry, which is shared state and is cleared at the end.
constexpr gui::ControlRow kFwwinregisterRows[] = {
    {.id = 100,
     .kind = ControlKind::ComboBox,
     .name = "CMBORT",
     .x = 5,
     .y = 5,
     .width = 80,
     .height = 60,
     .style = gui::style::Editable,
     .className = "CMBSTANDARD"},
    {.id = 101,
     .kind = ControlKind::CheckBox,
     .name = "CHKAKTIV",
     .text = "Aktiv",
     .x = 5,
     .y = 25,
     .width = 60,
     .height = 10,
     .className = "CHKSTANDARD"},
    {.id = 102,
     .kind = ControlKind::RadioButton,
     .name = "RDBJA",
     .text = "Ja",
     .x = 5,
     .y = 40,
     .width = 60,
     .height = 10,
     .className = "RDBSTANDARD"},
    {.id = 107,
     .kind = ControlKind::MultiLineEdit,
     .name = "TEXT",
     .x = 5,
     .y = 55,
     .width = 120,
     .height = 40,
     .className = "MLESTANDARD"},
};
constexpr gui::FormSpec kFwwinregisterForm{.name = "dlgTest",
                                           .caption = "Test",
                                           .width = 140,
                                           .height = 100,
                                           .controls = kFwwinregisterRows};

TEST(fwwinRegister, FormsMakeTheRegisteredClasses) {
    // Comes before the form is built; a class name registered later would be of no use to controls
    // already made.
    fwc::registerWinClasses();
    gui::DialogWindow dialog(nullptr, false);
    gui::buildForm(dialog, kFwwinregisterForm);
    auto* combo = dialog.control<fwc::CMBSTANDARD>("CMBORT");
    // An assertion and not an expectation, because the next line uses the pointer.
    ASSERT_NE(combo, nullptr);
    // The editable style of the row has to reach the control even though a named class is made in
    // place of the general combo box.
    EXPECT_TRUE(combo->isEditable());
    EXPECT_NE(dialog.control<fwc::CHKSTANDARD>("CHKAKTIV"), nullptr);
    EXPECT_NE(dialog.control<fwc::RDBSTANDARD>("RDBJA"), nullptr);
    EXPECT_NE(dialog.control<fwc::MLESTANDARD>("TEXT"), nullptr);
    EXPECT_TRUE(fw::hasDialog("DLGPRINTER"));
    // Empties the registry so that a later test in the same process does not find what was entered
    // here.
    fw::clearServiceRegistry();
}

}  // namespace
