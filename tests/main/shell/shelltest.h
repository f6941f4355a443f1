#pragma once
// Support for the tests of start-up, the main window, its commands and the start window: a fresh
// program folder per test with the program-wide state put back before and after, stand-in
// windows of the later subsystems, and small table helpers.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/commandtable.h"
#include "platform/gui/window.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace shelltest {

namespace fs = std::filesystem;

// A test with a program folder of its own: program variables, both value stores, the service
// registry, the executables folder, the Windows folder (win.ini) and the current folder are put
// back afterwards, and the desktop records instead of opening anything.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const fs::path& folder() const { return folder_; }
    std::string file(std::string_view name) const { return (folder_ / name).string(); }
    // Writes an INI file of the program folder (lines joined with CR LF).
    void writeIni(std::string_view name, const std::vector<std::string>& lines) const;
    // Runs the window layer's pending events (deferred deletes, paints), and then ends the
    // batch of reads as the program's loop does when it goes idle.
    static void processEvents();
    // Where the program folder is made: $TMPDIR, unless a test says otherwise.
    virtual fs::path scratchUnder() const { return {}; }

    os::RecordingDesktop desktop_;

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    fs::path previousFolder_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
};

// A window of a later subsystem, of the class `name`, made through the service registry: it
// registers with its owner (when that is the main window) as the data windows do, and keeps
// what it was created with.
class StandInWindow : public gui::Window {
public:
    StandInWindow(gui::Window& owner, std::string_view name, std::vector<rt::Value> arguments);
    ~StandInWindow() override;
    const gui::CommandTable& commands() const override { return table_; }
    void destroy() override;

    const std::vector<rt::Value>& arguments() const { return arguments_; }
    int refreshCount() const { return refreshCount_; }

private:
    void unregister();

    gui::CommandTable table_;
    std::vector<rt::Value> arguments_;
    int refreshCount_ = 0;
    bool registered_ = false;
};

// Registers a stand-in window class under the name; the windows made are counted in `made`.
void registerStandIn(std::string_view name, std::vector<StandInWindow*>* made = nullptr);

// Field access to the first record of a table of the program folder.
rt::Value firstRecordField(const std::string& table, std::string_view field);
void setFirstRecordField(const std::string& table, std::string_view field, const rt::Value& value);
// The texts of an array value.
std::vector<std::string> texts(const rt::Value& array);

}  // namespace shelltest
