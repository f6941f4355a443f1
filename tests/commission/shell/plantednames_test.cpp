// Every name the commission program owns in its office (its help pages and the settlement's
// cover letter), planted with a link to an outside file or folder, a second name of an outside
// file, a FIFO, a socket or a folder, and driven through the program's start and the settlement
// print: nothing outside the office changes, nothing waits on the planted entry, and the clerk
// is told which name was set aside.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "commission/settlement/rptabrechnunganschreiben.h"
#include "commission/shell/app.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "framework/rpprinter.h"
#include "platform/gui/modalscript.h"
#include "platform/report/pagetarget.h"
#include "shelltest.h"
#include "tests/support/plantednames.h"

namespace {

using plantednames::Act;

class PlantedNames : public shelltest::CommissionShellTest {};

TEST_F(PlantedNames, EveryNameTheCommissionProgramOwnsIsSetAsideAndNamedNeverWrittenThrough) {
    std::ofstream(programPath("Brimsel.Exe")) << "";
    registerCountingRoutines({"DATEIEN:ANLEGEN", "FUNKTIONENEINLESEN"});
    {
        // The first start names the administrator.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Usernamen  Admin  an");
        prov::APP app(folder().string());
        app.startUp();
        app.shutDown();
    }
    processEvents();

    std::map<Act, plantednames::ActDriver> drivers;
    drivers[Act::CommissionStart] = {{}, [&] {
                                         prov::APP app(folder().string());
                                         EXPECT_TRUE(app.startUp().isVisible());
                                         app.shutDown();
                                         processEvents();
                                     }};
    drivers[Act::SettlementPrint] = {
        {}, [&] {
            prov::setProgramFolder(folder().string());
            prov::CoverLetter letter(prov::CoverLetter::brokerOf(
                {"Herr", "Hans", "Müller", "Lindenweg 4", "12345", "Musterstadt"}));
            report::Recorder recorder;
            fw::RPPRINTER device(nullptr, letter);
            prov::CoverLetter::setUpDevice(device);
            EXPECT_TRUE(
                device.run(recorder, report::OutputKind::Preview, "rptAbrechnungAnschreiben"));
            ASSERT_EQ(recorder.pageCount(), 1);
            EXPECT_NE(recorder.page(1).findTextContaining("anbei erhalten Sie Ihre"), nullptr);
        }};
    plantednames::driveEveryName(plantednames::Program::Commission, folder(), drivers);
}

}  // namespace
