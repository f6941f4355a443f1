// A program read once is started as read: its digest is that of the bytes read, a script runs
// the bytes read however its file is changed afterwards, and any program runs from the file
// opened, whatever is put at its path meanwhile; its own folder is its working folder and each
// argument reaches it whole.
#include "platform/os/programstart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/desktop.h"
#include "platform/os/recordingdesktop.h"
#include "tests/platform/os/scratchfolder.h"
#include "tests/support/startedprogram.h"

namespace {

namespace fs = std::filesystem;

// Whether the file comes within seconds (a started program makes it a moment later).
bool comes(const fs::path& file) {
    for (int i = 0; i < 400 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(file);
}

class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest() { fs::create_directory(dir_.path() / "Vgl"); }

    std::string program(const std::string& name, const std::string& text) const {
        std::string path = dir_.file("Vgl/" + name);
        std::ofstream(path) << text;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    static os::ProgramToStart read(const std::string& path) {
        std::optional<os::ProgramToStart> program = os::readProgram(os::openProgramFile(path));
        if (!program) throw std::runtime_error("not read: " + path);
        return std::move(*program);
    }

    testsupport::ScratchFolder dir_{"programmstart"};
};

TEST_F(ProgramStartTest, TheDigestIsOfTheBytesReadAndAScriptIsSealedAsRead) {
    const std::string text = "#!/bin/sh\necho \"$@\" > gestartet\n";
    const os::ProgramToStart script = read(program("vergleich.sh", text));
    EXPECT_EQ(script.digest, os::programDigest(text));
    EXPECT_EQ(script.digest.rfind("sha256:", 0), 0u);
    EXPECT_EQ(script.digest.size(), 7u + 64u);
    ASSERT_TRUE(script.script.valid());
    EXPECT_EQ(script.startedFd(), script.script.get());
    // Sealed: nobody can change what the interpreter will read.
    EXPECT_LT(::pwrite(script.script.get(), "x", 1, 0), 0);
    EXPECT_NE(os::programDigest(text), os::programDigest(text + " "));

    fs::copy_file("/usr/bin/touch", dir_.path() / "Vgl" / "touch");
    const os::ProgramToStart binary = read(dir_.file("Vgl/touch"));
    EXPECT_FALSE(binary.script.valid());
    EXPECT_EQ(binary.startedFd(), binary.opened.file.get());
    EXPECT_EQ(binary.digest, os::programDigest(os::testing::readBytes("/usr/bin/touch")));
}

// A script changed in its file after it was read, and a program whose path was given to another
// file after it was opened, each run as read, in their own folder, the arguments whole.
TEST_F(ProgramStartTest, WhatRunsIsWhatWasReadWhateverHappensToItsPathAfterwards) {
    const std::string script =
        program("vergleich.sh", "#!/bin/sh\necho \"$# $1\" > \"$(pwd)/gestartet\"\n");
    const os::ProgramToStart read1 = read(script);
    program("vergleich.sh", "#!/bin/sh\necho boese > \"$(pwd)/gestartet\"\n");
    ASSERT_TRUE(os::startProgramFile(read1, {"200007 mit Blank"}));
    EXPECT_EQ(testsupport::writtenByStartedProgram(dir_.path() / "Vgl" / "gestartet"),
              "1 200007 mit Blank\n");

    fs::copy_file("/usr/bin/touch", dir_.path() / "Vgl" / "touch");
    const os::ProgramToStart read2 = read(dir_.file("Vgl/touch"));
    fs::remove(dir_.path() / "Vgl" / "touch");
    program("touch", "#!/bin/sh\necho boese > \"$(pwd)/boese\"\n");
    ASSERT_TRUE(os::startProgramFile(read2, {"a b; touch boese"}));
    EXPECT_TRUE(comes(dir_.path() / "Vgl" / "a b; touch boese"));
    EXPECT_FALSE(fs::exists(dir_.path() / "Vgl" / "boese"));
}

TEST_F(ProgramStartTest, AStartTheSystemRefusesIsReportedAndTheRecorderKeepsTheBytes) {
    // No program the system knows how to start: the start says so.
    const os::ProgramToStart unknown = read(program("daten.bin", "keine Programmdatei\n"));
    EXPECT_FALSE(os::startProgramFile(unknown, {}));

    os::RecordingDesktop desktop;
    const os::ScopedDesktop guard(desktop);
    const std::string text = "#!/bin/sh\nexit 0\n";
    const os::ProgramToStart script = read(program("still.sh", text));
    ASSERT_TRUE(os::startProgramFile(script, {"1"}));
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].target, dir_.file("Vgl/still.sh"));
    EXPECT_EQ(desktop.calls()[0].workingFolder, dir_.file("Vgl"));
    EXPECT_EQ(desktop.calls()[0].content, text);
}

}  // namespace
