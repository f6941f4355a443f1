// The guard of the clerk's own folders, in every test program.
//
// The programs keep the clerk's settings (win.ini, the confirmed places) in the folder
// os::windowsFolder() names: the one a test sets (os::setWindowsFolder), else
// $XDG_CONFIG_HOME/tarvik; and the filled letters in the user's cache folder ($XDG_CACHE_HOME).
// A test whose fixture sets none would read and write the real ones of whoever runs the tests.
// So each test program points both, for itself and every program it starts, at scratch folders
// of its own before the first test. After each test it looks into the settings folder: a test
// that made it fails, naming what it left, and what it left goes with it, so that the next test
// starts without it. The cache is the program's own to fill (a letter goes there on every
// print); it is only emptied, so that no test sees another's letters.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class SettingsFolderGuard : public ::testing::EmptyTestEventListener {
public:
    SettingsFolderGuard() : owner_(::getpid()) {
        fs::path base = testsupport::ramDiskIfRoomy();
        if (base.empty()) base = fs::temp_directory_path();
        std::string pattern = (base / "tarvik-user-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        scratch_ = pattern;
        config_ = scratch_ / "config";
        cache_ = scratch_ / "cache";
        std::error_code error;
        fs::create_directory(config_, error);
        fs::create_directory(cache_, error);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    }
    // Removed only by the test program that made it, not by a child it forked that ends.
    ~SettingsFolderGuard() override {
        std::error_code ignored;
        if (!scratch_.empty() && ::getpid() == owner_) fs::remove_all(scratch_, ignored);
    }
    SettingsFolderGuard(const SettingsFolderGuard&) = delete;
    SettingsFolderGuard& operator=(const SettingsFolderGuard&) = delete;

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (scratch_.empty()) return;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(cache_, error))
            fs::remove_all(entry.path(), error);
        const fs::path settings = config_ / "tarvik";
        if (!fs::exists(settings, error)) return;
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(settings, error))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        std::string names;
        for (const std::string& name : left) names += " " + name;
        ADD_FAILURE() << "The test reached the clerk's own settings folder " << settings.string()
                      << " (its fixture sets none of its own: os::setWindowsFolder); it left:"
                      << (names.empty() ? " the empty folder" : names);
        fs::remove_all(settings, error);
    }

private:
    pid_t owner_;
    fs::path scratch_;
    fs::path config_;
    fs::path cache_;
};

// Appended before the first test; gtest owns it from then on.
const bool kSettingsFolderGuarded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsFolderGuard);
    return true;
}();

}  // namespace
