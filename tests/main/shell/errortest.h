#pragma once
// Support for the tests of the error handler, its dialogs and the file classes: a scratch
// folder that is the current folder while the test runs, a fixed clock, fixed facts about the
// system, and reading files back.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/shell/errorreport.h"
#include "main/shell/errorruntime.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace errortest {

namespace fs = std::filesystem;

// A scratch folder made the current folder for the object's lifetime (the previous one is back
// before the folder goes).
class ScratchFolder : public testsupport::ScratchFolder {
public:
    ScratchFolder() : testsupport::ScratchFolder("shell"), previous_(fs::current_path()) {
        fs::current_path(path());
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::current_path(previous_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a trailing separator, as ERRORLOGFOLDER holds it.
    std::string folder() const { return withSlash(); }

private:
    fs::path previous_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
}

inline std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Fixed facts and recorded actions instead of the system's.
class FakeRuntime : public shell::ErrorRuntime {
public:
    bool beepOn() const override { return beep; }
    bool errorLogOn() const override { return errorLog; }
    void tone(int hertz, int duration) override { tones.push_back(hertz * 100 + duration); }
    void quit(int exitCode) override { quitCodes.push_back(exitCode); }
    std::string moduleFileName() const override { return module; }
    std::string commandLine() const override { return "brimsel /x"; }
    std::string windowsDirectory() const override { return "/win"; }
    std::string systemDirectory() const override { return "/win/system"; }
    std::optional<shell::OsVersionInfo> osVersion() const override { return version; }

    bool beep = true;
    bool errorLog = true;
    std::string module = "/opt/tarvik/brimsel";
    std::optional<shell::OsVersionInfo> version = shell::OsVersionInfo{6, 1, 0, 100};
    std::vector<int> tones;  // hertz * 100 + duration
    std::vector<int> quitCodes;
};

// Everything an error test changes of the program's state, put back at its end: the error
// numbers, the log folder, the network flag, the handler, the clock and the system facts.
class ErrorTestBase : public ::testing::Test {
protected:
    ErrorTestBase()
        : clock_(rt::Date::fromYmd(2024, 3, 3), rt::TimeOfDay{9, 5, 7, 0}),
          clockGuard_(clock_),
          runtimeGuard_(runtime_),
          previousFolder_(ERRORLOGFOLDER()),
          previousHandler_(rt::setErrorHandler({})) {
        shell::resetErrorState();
        rt::setNetErr(false);
        ERRORLOGFOLDER(scratch_.folder());
    }
    ~ErrorTestBase() override {
        rt::setErrorHandler(previousHandler_);
        ERRORLOGFOLDER(previousFolder_);
        shell::resetErrorState();
        rt::setNetErr(false);
    }

    ScratchFolder scratch_;
    rt::FixedClock clock_;
    rt::ScopedClock clockGuard_;
    FakeRuntime runtime_;
    shell::ScopedErrorRuntime runtimeGuard_;
    std::string previousFolder_;
    rt::ErrorHandler previousHandler_;
};

}  // namespace errortest
