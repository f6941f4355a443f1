// The one table of program names, which the launchers and the main program share.

#include <gtest/gtest.h>

#include "platform/os/programnames.h"

namespace {

TEST(ProgramNames, ProgramFilesMapToOurExecutables) {
    struct Case {
        const char* programFile;
        const char* executable;
    } cases[] = {
        {"Tarvik.exe", "tarvik"}, {"Brimsel.exe", "brimsel"}, {"Moravel.Exe", "moravel"},
        {"Dornet.exe", "dornet"}, {"BRIMSEL.EXE", "brimsel"}, {"Other.exe", "other"},
        {"Tool.EXE", "tool"},     {"tool", "tool"},           {".exe", ".exe"},
        {"Brimsel", "brimsel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::executableFor(c.programFile), c.executable) << c.programFile;
}

}  // namespace
