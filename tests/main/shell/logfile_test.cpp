// LOGFILE: where it writes without a path, appending, the date and time prefix, and what it
// keeps when a write fails.

#include "main/shell/logfile.h"

#include <sys/resource.h>

#include <csignal>

#include "platform/os/paths.h"
#include "tests/main/shell/errortest.h"

namespace {

using errortest::ErrorTestBase;
using errortest::readFile;

// Sets or removes an environment variable for the object's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is changed, because the pointer from getenv
        // may become invalid with the next setenv. If the variable was not set, previous_ stays
        // empty and the destructor removes it again.
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Just the pointer is kept and the destructor uses it again, so the name must outlive the
    // object, as the string literals here do.
    const char* name_;
    std::optional<std::string> previous_;
};

class LogFileTest : public ErrorTestBase {};

TEST_F(LogFileTest, WithoutPathWritesToTempThenTmpThenTheProgramFolder) {
    // Drive C is mapped to the scratch folder, so the Windows path C:\TEMP lands in its TEMP
    // folder. The call returns the root it replaces, which is put back at the end.
    const std::string previousRoot = os::setDriveRoot('c', scratch_.path().string());
    errortest::fs::create_directories(scratch_.path() / "TEMP");
    errortest::fs::create_directories(scratch_.path() / "tmp2");
    errortest::fs::create_directories(scratch_.path() / "prog");
    // With neither variable set, the log goes to the folder of this module path, here prog.
    runtime_.module = scratch_.file("prog/brimsel");
    {
        ScopedEnv temp("TEMP", "C:\\TEMP");
        LOGFILE log;
        EXPECT_TRUE(log.ISOPEN());
        EXPECT_EQ(log.path(), scratch_.file("TEMP/LOGFILE.LOG"));
        EXPECT_TRUE(log.WRITE("a"));
    }
    {
        ScopedEnv temp("TEMP", nullptr);
        // The temporary string ends with this statement, which does no harm because setenv copies
        // the value.
        ScopedEnv tmp("TMP", scratch_.file("tmp2").c_str());
        LOGFILE log;
        EXPECT_EQ(log.path(), scratch_.file("tmp2/LOGFILE.LOG"));
    }
    {
        ScopedEnv temp("TEMP", nullptr);
        ScopedEnv tmp("TMP", nullptr);
        LOGFILE log;
        EXPECT_EQ(log.path(), scratch_.file("prog/LOGFILE.LOG"));
        EXPECT_TRUE(log.WRITE("b"));
    }
    os::setDriveRoot('c', previousRoot);
    EXPECT_EQ(readFile(scratch_.file("TEMP/LOGFILE.LOG")), "a\r\n");
    EXPECT_EQ(readFile(scratch_.file("prog/LOGFILE.LOG")), "b\r\n");
}

TEST_F(LogFileTest, AppendsToAnExistingFileAndPrefixesDateAndTime) {
    errortest::writeFile(scratch_.file("x.log"), "alt\r\n");
    {
        // The second argument adds the line break after an entry, as the next block without it
        // shows; the last two switch on the date and time prefix.
        LOGFILE log(scratch_.file("x.log"), true, true, true);
        EXPECT_TRUE(log.WRITE("neu"));
        EXPECT_EQ(log.BUFFER(), "");
    }
    {
        LOGFILE log(scratch_.file("x.log"), false);
        log.WRITE("ohne Umbruch");
        EXPECT_TRUE(log.CLOSE());
        EXPECT_FALSE(log.ISOPEN());
    }
    EXPECT_EQ(readFile(scratch_.file("x.log")), "alt\r\n20240303 09:05:07 neu\r\nohne Umbruch");
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedKeepsEveryEntryPending) {
    LOGFILE log(scratch_.file("missing/x.log"));
    EXPECT_FALSE(log.ISOPEN());
    EXPECT_EQ(log.LASTERROR(), 3);
    EXPECT_FALSE(log.WRITE("eins"));
    EXPECT_FALSE(log.WRITE("zwei"));
    // Entries that could not be written are kept in order, each with its line break.
    EXPECT_EQ(log.BUFFER(), "eins\r\nzwei\r\n");
    EXPECT_EQ(log.LASTERROR(), 6);
    // Closing succeeds although no file was ever open, and it does not create the missing folder
    // either.
    EXPECT_TRUE(log.CLOSE());
    EXPECT_FALSE(errortest::fs::exists(scratch_.file("missing")));
}

// A write cut short by the file-size limit (as a full disk cuts it): the part that reached the
// file is not sent again, the rest follows with the next entry.
TEST_F(LogFileTest, AShortWriteKeepsOnlyWhatDidNotReachTheFile) {
    const std::string path = scratch_.file("short.log");
    LOGFILE log(path);
    ASSERT_TRUE(log.ISOPEN());
    ASSERT_TRUE(log.WRITE("0123456789"));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 4096) GTEST_SKIP();
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return short or fail instead.
    void (*previousSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The first entry takes 12 bytes with its line break, so 8 more fit below 20: "abcdefgh"
    // reaches the file and "ijklmnop" with its line break stays pending. Lowering just the soft
    // limit allows it to be raised again without privileges.
    limited.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked after the limit is back, since the limit holds for the whole
    // process and could cut off output of the test itself.
    const bool written = log.WRITE("abcdefghijklmnop");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.BUFFER(), "ijklmnop\r\n");
    // The pending rest goes out ahead of the new entry, so the file ends up complete and in order.
    EXPECT_TRUE(log.WRITE("next"));
    EXPECT_EQ(log.BUFFER(), "");
    log.CLOSE();
    EXPECT_EQ(readFile(path), "0123456789\r\nabcdefghijklmnop\r\nnext\r\n");
}

}  // namespace
