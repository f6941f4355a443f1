// FILEOBJECT: error numbers after every operation, line reading, counts, and the runtime's
// last DOS error and problem file.

#include "main/shell/fileobject.h"

#include "tests/main/shell/errortest.h"
#include "tests/support/scratchfolder.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <utility>

namespace {

using errortest::ErrorTestBase;

class FileObjectTest : public ErrorTestBase {};

TEST_F(FileObjectTest, OpenFailuresNameTheCauseAndTheProblemFile) {
    FILEOBJECT missing("nothere.txt");
    EXPECT_FALSE(missing.EXISTS());
    EXPECT_EQ(missing.FILEHANDLE(), 0);
    EXPECT_EQ(missing.OPEN(), -1);
    EXPECT_EQ(missing.FILEHANDLE(), -1);
    EXPECT_TRUE(missing.ERROR());
    EXPECT_EQ(missing.ERRORCODE(), 2);
    EXPECT_EQ(missing.ERRSTRING(), "Datei nicht gefunden");
    EXPECT_EQ(shell::dosError(), 2);
    EXPECT_EQ(shell::fPathName(), scratch_.file("nothere.txt"));

    FILEOBJECT noFolder("nofolder/x.txt");
    noFolder.OPEN();
    EXPECT_EQ(noFolder.ERRORCODE(), 3);
    EXPECT_EQ(noFolder.ERRSTRING(), "Pfad nicht gefunden");

    // A later success clears the file error but not the last DOS error.
    errortest::writeFile(scratch_.file("there.txt"), "x");
    FILEOBJECT there("THERE.TXT");  // found without regard to case
    EXPECT_GT(there.OPEN(), 2);
    EXPECT_FALSE(there.ERROR());
    EXPECT_EQ(shell::fError(), 0);
    EXPECT_EQ(shell::dosError(), 3);
}

// A log's name planted with a link to a file elsewhere, a second name of it or a FIFO: the file
// elsewhere is neither written nor cut, and nothing waits.
TEST_F(FileObjectTest, ALinkOrFifoAtTheNameIsNeitherFollowedNorWaitedOn) {
    const testsupport::ScratchFolder outside("outside");
    const std::string elsewhere = outside.file("fremd.log");
    errortest::writeFile(elsewhere, "fremd");
    std::filesystem::create_symlink(elsewhere, scratch_.file("link.log"));
    std::filesystem::create_hard_link(elsewhere, scratch_.file("second.log"));
    ASSERT_EQ(::mkfifo(scratch_.file("fifo.log").c_str(), 0600), 0);
    const std::pair<const char*, int> cases[] = {
        {"link.log", rt::kOsSymbolicLink},
        {"second.log", rt::kOsSeveralNames},
        {"fifo.log", rt::kOsNoPlainFile},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        FILEOBJECT created(name);
        EXPECT_EQ(created.CREATE(), -1);
        EXPECT_EQ(created.ERRORCODE(), code);
        FILEOBJECT opened(name);
        EXPECT_EQ(opened.OPEN(FILEOBJECT::kReadWrite), -1);
        EXPECT_EQ(opened.ERRORCODE(), code);
    }
    EXPECT_EQ(errortest::readFile(elsewhere), "fremd");
}

TEST_F(FileObjectTest, WritesAndReadsLinesWithEveryLineBreak) {
    FILEOBJECT file("lines.txt");
    ASSERT_GT(file.CREATE(), 2);
    EXPECT_EQ(file.PUTS("eins"), 6);
    EXPECT_EQ(file.WRITELINE("zweiXXX", 4), 6);
    EXPECT_EQ(file.WRITE("drei\rvier\nfuenf"), 15);
    EXPECT_EQ(file.CLOSE(), 0);
    EXPECT_EQ(errortest::readFile(scratch_.file("lines.txt")), "eins\r\nzwei\r\ndrei\rvier\nfuenf");

    ASSERT_GT(file.OPEN(FILEOBJECT::kRead), 2);
    EXPECT_EQ(file.LINECOUNT(), 5);
    EXPECT_TRUE(file.ISEOF());
    file.GOTOP();
    std::vector<std::string> lines;
    while (!file.ISEOF()) lines.push_back(file.GETS());
    EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "drei", "vier", "fuenf"}));
    // A line longer than asked for goes on in the next call.
    file.GOTOP();
    EXPECT_EQ(file.GETS(2), "ei");
    EXPECT_EQ(file.GETS(2), "ns");
    EXPECT_EQ(file.GETS(), "zwei");
    // Reading at the end is the runtime's error 257.
    file.GOBOTTOM();
    std::string buffer(4, ' ');
    EXPECT_EQ(file.READ(buffer), 0);
    EXPECT_EQ(file.ERRORCODE(), FILEOBJECT::kReadAtEof);
    EXPECT_EQ(file.ERRSTRING(), "EOF was already reached when a read was tried");
}

TEST_F(FileObjectTest, ReadStrStopsAtNulAndReadTextConvertsTheCodePage) {
    errortest::writeFile(scratch_.file("bytes.bin"), std::string("ab\0cd", 5));
    FILEOBJECT bytes("bytes.bin");
    bytes.OPEN();
    EXPECT_EQ(bytes.READSTR(1000), "ab");
    EXPECT_EQ(bytes.TELL(), 5);

    errortest::writeFile(scratch_.file("ansi.txt"), "Gr\xFC\xDF");
    FILEOBJECT ansi("ansi.txt");
    ansi.OPEN();
    std::string text;
    EXPECT_EQ(ansi.READTEXT(text, 10), 4);
    EXPECT_EQ(text, "Grüß");
}

TEST_F(FileObjectTest, LineCountOfAFileNeverOpenedIsZero) {
    errortest::writeFile(scratch_.file("x.txt"), "a\r\nb\r\n");
    FILEOBJECT file("x.txt");
    EXPECT_EQ(file.LINECOUNT(), 0);
    EXPECT_FALSE(file.ERROR());
}

TEST_F(FileObjectTest, DiskFullIsError256) {
    // A file that may not grow any more fails its writes as a full disk does (EFBIG).
    FILEOBJECT full("full.txt");
    ASSERT_GT(full.CREATE(), 2);
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = before;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    const int written = full.WRITE("abc");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(full.ERRORCODE(), FILEOBJECT::kDiskFull);
    EXPECT_EQ(full.ERRSTRING(), "Disk Full");
    EXPECT_EQ(shell::dosError(), 112);
}

TEST_F(FileObjectTest, OperationsOnAClosedFileFailWithoutTouchingOtherFiles) {
    FILEOBJECT file("closed.txt");
    file.CREATE();
    file.CLOSE();
    EXPECT_EQ(file.FILEHANDLE(), 0);
    EXPECT_EQ(file.WRITE("x"), 0);
    EXPECT_EQ(file.ERRORCODE(), 6);
    EXPECT_EQ(file.SEEK(0), -1);
    EXPECT_NE(file.CLOSE(), 0);
    EXPECT_EQ(errortest::readFile(scratch_.file("closed.txt")), "");
}

}  // namespace
