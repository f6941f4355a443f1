// Form rows naming the list view, tree view and tab control get the commission build's controls.

#include "framework/commission/fwdataregistration.h"

#include <gtest/gtest.h>

#include "framework/commission/livstandard.h"
#include "framework/commission/tabstandard.h"
#include "framework/commission/trvstandard.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace {

// Builds a form from rows that name commission control classes and checks by cast which class each
// built control has. A row carries both a general control kind and a class name, and the casts
// pass only if the control is of the commission type, not merely of the right kind. Registration
// runs before the form is built, and the controls are then looked up by the names given in their
// rows, so rows and lookups have to agree.
constexpr gui::ControlRow kFwdataregistrationRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::ListView,
     .name = "LVLISTE",
     .x = 5,
     .y = 5,
     .width = 100,
     .height = 60,
     .className = "LIVSTANDARD"},
    {.id = 101,
     .kind = gui::ControlKind::TreeView,
     .name = "TRVSCHEMA",
     .x = 110,
     .y = 5,
     .width = 80,
     .height = 60,
     .className = "TRVSTANDARD"},
    {.id = 102,
     .kind = gui::ControlKind::TabControl,
     .name = "TABSEITEN",
     .x = 5,
     .y = 70,
     .width = 185,
     .height = 60,
     .className = "TABSTANDARD"},
};
constexpr gui::FormSpec kFwdataregistrationForm{.name = "FWDATAFORM",
                                                .caption = "Listen",
                                                .width = 200,
                                                .height = 140,
                                                .controls = kFwdataregistrationRows};

TEST(FwcDataControlClassesTest, FormRowsNamingTheClassesMakeTheCommissionBuildsControls) {
    fwc::registerDataControlClasses();
    // Registering a second time must not upset the first: the form built afterwards still has to
    // get all three classes.
    fwc::registerDataControlClasses();
    gui::Window window(nullptr, gui::Placement::TopLevel);
    gui::buildForm(window, kFwdataregistrationForm);
    // A dynamic_cast gives null for a control of another class and for a null pointer alike, so
    // one check covers both.
    EXPECT_NE(dynamic_cast<fwc::LIVSTANDARD*>(window.control("LVLISTE")), nullptr);
    EXPECT_NE(dynamic_cast<fwc::TRVSTANDARD*>(window.control("TRVSCHEMA")), nullptr);
    EXPECT_NE(dynamic_cast<fwc::TABSTANDARD*>(window.control("TABSEITEN")), nullptr);
}

}  // namespace
