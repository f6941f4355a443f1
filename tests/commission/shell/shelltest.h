#pragma once
// Support for the tests of the commission program's shell: a scratch program folder per test
// (with its data folder Prov/) and the program-wide state put back before and after; stand-in
// windows, dialogs and routines of the parts built elsewhere, which record how they were used.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/window.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace shelltest {

namespace fs = std::filesystem;

class CommissionShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const fs::path& folder() const { return folder_; }
    std::string programPath(std::string_view name) const { return (folder_ / name).string(); }
    std::string dataPath(std::string_view name) const { return (folder_ / "Prov" / name).string(); }
    // Writes a file (lines joined with CR LF).
    void writeFile(const std::string& path, const std::vector<std::string>& lines) const;
    static void processEvents();
    // Where the program folder is made: $TMPDIR, unless a test says otherwise.
    virtual fs::path scratchUnder() const { return {}; }

    // How often each stand-in routine ran.
    std::map<std::string, int> routineRuns_;
    // Registers routines that only count their runs.
    void registerCountingRoutines(const std::vector<std::string>& names);

    os::RecordingDesktop desktop_;

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::unique_ptr<testsupport::ScratchFolder> settings_;
    std::string previousWindows_;
    fs::path folder_;
    fs::path previousFolder_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
};

// A window of another part, made through the service registry: a data window of the commission
// build that registers with the main window as they all do, and keeps its arguments.
void registerStandInWindow(std::string_view className, std::vector<gui::Window*>* made = nullptr,
                           std::vector<std::vector<rt::Value>>* arguments = nullptr);

// A table with one row, the given fields ({name, type, length, decimals}) and values.
void makeTable(const std::string& path, const std::vector<std::pair<std::string, rt::Value>>& row,
               const std::vector<std::tuple<std::string, char, int, int>>& fields);
rt::Value fieldOf(const std::string& path, std::string_view field, std::uint32_t recno = 1);

}  // namespace shelltest
