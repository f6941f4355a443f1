// The program's log file: notes of the program's log go into Tarvik.log in the program folder,
// one dated line each; other messages of Qt stay out of it.

#include "main/shell/programlog.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <fstream>
#include <iterator>
#include <string>

#include "main/shell/programvariables.h"
#include "platform/os/programlog.h"
#include "platform/runtime/clock.h"
#include "tests/main/shell/errortest.h"

namespace {

TEST(ProgramLog, NotesGoIntoTheLogFileOfTheProgramFolderWithDateAndTime) {
    errortest::ScratchFolder scratch;
    const std::string previousFolder = PROGRAMMPFAD;
    PROGRAMMPFAD = scratch.folder();
    rt::FixedClock clock(rt::Date::fromYmd(2024, 3, 3), rt::TimeOfDay{9, 5, 7, 0});
    rt::ScopedClock clockGuard(clock);
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    shell::installProgramLog();

    os::logNote("Bild nicht lesbar: /daten/logo.bmp (Unsupported image format)");
    qWarning("eine Warnung von Qt selbst");
    os::logNote("RTF-Datei nicht lesbar: /daten/brief.rtf");

    qInstallMessageHandler(previous);
    PROGRAMMPFAD = previousFolder;
    EXPECT_EQ(errortest::filesIn(scratch.path()), std::vector<std::string>{"Tarvik.log"});
    EXPECT_EQ(errortest::readFile(scratch.file("Tarvik.log")),
              "20240303 09:05:07 Bild nicht lesbar: /daten/logo.bmp (Unsupported image "
              "format)\r\n"
              "20240303 09:05:07 RTF-Datei nicht lesbar: /daten/brief.rtf\r\n");
}

}  // namespace
