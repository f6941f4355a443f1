// The journal of a restore beside another process: while one workstation restores, the start of
// the program on another finds its journal locked and touches nothing of it; once that restore
// has died, the next start clears what it left.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/restorejournal.h"
#include "framework/restoreundo.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

TEST(RestoreJournal, AStartLeavesARunningRestoreAloneAndClearsADeadOne) {
    const testsupport::ScratchFolder folder("journal");
    const fs::path staging = folder.path() / fw::kRestoreStagingFolder;
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t restoring = ::fork();
    ASSERT_GE(restoring, 0);
    if (restoring == 0) {
        // A restore at work: its journal names the folder, whose staging folder it has made.
        const auto journal = fw::RestoreJournal::take(dbf::realFileSystem(), folder.string(), true);
        if (!journal) ::_exit(2);
        journal->begin();
        journal->area(folder.string());
        fs::create_directory(staging);
        char go = 'r';
        if (::write(ready[1], &go, 1) != 1 || ::read(release[0], &go, 1) != 1) ::_exit(3);
        ::_exit(9);  // killed: the journal stays
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);

    gui::test::ModalScript quiet;
    EXPECT_TRUE(fw::finishInterruptedRestoreAtStart({folder.string()}));
    EXPECT_TRUE(fs::exists(staging)) << "the running restore's work went";
    bool busy = false;
    EXPECT_EQ(fw::RestoreJournal::take(dbf::realFileSystem(), folder.string(), false, &busy),
              nullptr);
    EXPECT_TRUE(busy);

    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(restoring, &status, 0), restoring);
    EXPECT_EQ(WEXITSTATUS(status), 9);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    EXPECT_TRUE(fw::finishInterruptedRestoreAtStart({folder.string()}));
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
