// Every caption of the shell's forms fits its control.

#include "commission/shell/dlgauswahl.h"
#include "commission/shell/dtastart.h"
#include "commission/shell/tabeinstell.h"
#include "commission/shell/winshell.h"
#include "shelltest.h"
#include "tests/support/formcheck.h"

namespace {

// Builds the shell's forms under one main window and reports the captions that do not fit their
// controls.
class ShellFormsTest : public shelltest::CommissionShellTest {};

void expectFits(const gui::Window& window) {
    // ADD_FAILURE does not stop the test, so one run lists the misfits of all the forms.
    for (const gui::test::Misfit& m : gui::test::misfits(window))
        ADD_FAILURE() << gui::test::describe(gui::test::formName(window), m);
}

TEST_F(ShellFormsTest, CaptionsFit) {
    // Declared first and so destroyed last, because the forms below take it as their owner.
    prov::WINSHELL main;
    prov::DTASTART start(&main);
    expectFits(start);
    prov::TABEINSTELL settings(&main);
    expectFits(settings);
    expectFits(*settings.extrasPage());
    expectFits(*settings.amountsPage());
    prov::DLGAUSWAHL chooser(&main, "STAMM");
    expectFits(chooser);
}

}  // namespace
