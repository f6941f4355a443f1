// The main program's start over hand-written journals and undo lists of a restore: it follows
// none that names paths out of the data folders, through symbolic links, of another folder, with
// control characters, an index its declarations do not give or a live table; it leaves every
// file outside and every live table as it was, sets the file aside, says once which file it
// ignored and why, and goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/restore/names.h"
#include "main/shell/app.h"
#include "shelltest.h"
#include "tests/support/plantedrestore.h"
#include "tests/support/restoreoffice.h"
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

// A journal of 128 MB, within the size a restore may write beside the 20,000 files its folders
// hold, read by a start limited to a gigabyte of memory: the start goes on, names the list and
// sets it aside, reading no more of it than a restore writes.
TEST_F(PlantedRestore, ALargeListBesideManyFilesIsNamedWithinAGigabyte) {
    namespace fs = std::filesystem;
    testsupport::ScratchFolder outside("planted-outside");
    const plantedrestore::Office office(folder(), outside.path());
    office.write();
    for (const fs::path& where : {folder(), folder() / fw::kRestoreStagingFolder}) {
        fs::create_directories(where);
        for (int i = 0; i < 10000; ++i) std::ofstream(where / ("leer" + std::to_string(i)));
    }
    {
        std::ofstream journal(office.journal(), std::ios::binary);
        journal << office.journalHeader();
        const std::string line = "W\tAdressen.dbf.1.tmp\n";
        std::string block;
        while (block.size() < (1u << 20)) block += line;
        for (int mb = 0; mb < 128; ++mb) journal << block;
    }
    std::string shown;
    EXPECT_EQ(restoreoffice::startWithinMemory(folder(), 1000000, &shown), 0) << shown;
    EXPECT_THAT(shown, testing::HasSubstr(office.journal().string()));
    EXPECT_THAT(shown, testing::HasSubstr("mehr Zeilen"));
    EXPECT_TRUE(fs::exists(folder() / fw::kIgnoredJournalName));
}

}  // namespace
