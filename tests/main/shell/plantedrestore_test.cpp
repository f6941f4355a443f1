// The main program's start over hand-written journals and undo lists of a restore: it follows
// none that names paths out of the data folders, through symbolic links, of another folder, with
// control characters, an index its declarations do not give or a live table; it leaves every
// file outside and every live table as it was, sets the file aside, says once which file it
// ignored and why, and goes on.

#include <gtest/gtest.h>

#include "main/shell/app.h"
#include "shelltest.h"
#include "tests/support/plantedrestore.h"
#include "tests/support/scratchfolder.h"

namespace {

class PlantedRestore : public shelltest::ShellTest {};

TEST_F(PlantedRestore, TheStartFollowsNoPlantedFileAndSaysWhichItIgnored) {
    testsupport::ScratchFolder outside("planted-outside");
    const plantedrestore::Office office(folder(), outside.path());
    plantedrestore::startOverEveryCase(
        office, [] {},
        [this] {
            {
                APP app(folder().string());
                ASSERT_TRUE(app.startUp());
                EXPECT_NE(app.copyCounter(), nullptr) << "the start stopped half-way";
                app.shutDown();
            }
            processEvents();
        });
}

}  // namespace
