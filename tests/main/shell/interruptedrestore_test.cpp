// The main program's start after a restore was killed at any step of it, the index run
// included: the start finds the office of before the restore or the restored one, whole, in the
// program folder and in Prov/, every index fitting its table, and nothing of the restore left
// behind; a restore killed after it had put its files in place is finished by the start, which
// says so in its progress dialog.

#include <gtest/gtest.h>

#include "main/shell/app.h"
#include "shelltest.h"
#include "tests/support/restoreoffice.h"
#include "tests/support/scratchfolder.h"

namespace {

class InterruptedRestore : public shelltest::ShellTest {
protected:
    // A restore killed at every step, each a process that syncs what it writes.
    std::filesystem::path scratchUnder() const override { return testsupport::ramDiskIfRoomy(); }

    testsupport::ScratchFolder backup_{"restore-backup", testsupport::ramDiskIfRoomy()};

    void startAndEnd() {
        {
            APP app(folder().string());
            ASSERT_TRUE(app.startUp());
            app.shutDown();
        }
        processEvents();
    }
};

TEST_F(InterruptedRestore, TheStartAfterAKillAtAnyStepFindsOneSideWholeWithFittingIndexes) {
    restoreoffice::Office office(folder(), backup_.path());
    office.write();
    restoreoffice::killAtEveryStep(office, [this] { startAndEnd(); });
}

}  // namespace
