// The commission program's start over hand-written journals and undo lists of a restore of the
// main program: it follows none that names paths out of the data folders, through symbolic
// links, of another folder, with control characters, an index the declarations do not give or a
// live table; it leaves every file outside and every live table as it was, sets the file aside,
// says once which file it ignored and why, and goes on to read its settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commission/shell/app.h"
#include "commission/shell/shellvariables.h"
#include "shelltest.h"
#include "tests/support/plantedrestore.h"
#include "tests/support/scratchfolder.h"

namespace {

class PlantedRestoreTest : public shelltest::CommissionShellTest {
protected:
    // A commission installation beside the main program, its tolerance 1.25.
    void prepare() const {
        std::ofstream(programPath("Brimsel.Exe")) << "";
        shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
        std::ofstream(dataPath("ProvUser.dbf")) << "";
        std::ofstream(dataPath("Selvane.ini"), std::ios::binary)
            << "[Buchungen]\r\nDifferenz=1.25\r\n";
    }
};

TEST_F(PlantedRestoreTest, TheStartFollowsNoPlantedFileAndSaysWhichItIgnored) {
    testsupport::ScratchFolder outside("planted-outside");
    const plantedrestore::Office office(folder(), outside.path());
    // A data folder that is a link to a folder outside is not worked in: the start says so
    // and ends before it reads its settings there.
    const auto dataFolderLinked = [this] {
        return std::filesystem::is_symlink(std::filesystem::symlink_status(folder() / "Prov"));
    };
    plantedrestore::startOverEveryCase(
        office, [this] { prepare(); },
        [&] {
            {
                prov::APP app(folder().string());
                app.startUp();
                if (!dataFolderLinked()) {
                    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 1.25) << "the start stopped half-way";
                }
                app.shutDown();
            }
            processEvents();
        },
        [&] { return dataFolderLinked() ? std::string("Provisionsordner") : std::string(); });
}

}  // namespace
