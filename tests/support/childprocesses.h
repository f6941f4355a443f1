#pragma once
// Child processes for tests of two workstations on one folder: jobs run side by side, and one
// other workstation that the test steers a byte at a time.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// Runs each job in a child process of its own, all at once, and checks that every child ended
// normally with exit code 0.
inline void runSideBySide(const std::vector<std::function<int()>>& jobs) {
    std::vector<pid_t> children;
    for (const auto& job : jobs) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(job());
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "child " << pid;
    }
}

// Another workstation in a child process, talking to the test through two pipes, one byte each
// way: job(in, out) reads what the test tells and writes what it has to say; its result is the
// child's exit code. The destructor closes the pipes and waits for the child.
class PipedChild {
public:
    explicit PipedChild(const std::function<int(int in, int out)>& job) {
        int toChild[2];
        int toParent[2];
        EXPECT_EQ(::pipe(toChild), 0);
        EXPECT_EQ(::pipe(toParent), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            ::_exit(job(toChild[0], toParent[1]));
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        tell_ = toChild[1];
        hear_ = toParent[0];
    }
    ~PipedChild() {
        ::close(tell_);
        ::close(hear_);
        if (pid_ > 0) finish();
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool tell(char c) { return ::write(tell_, &c, 1) == 1; }
    // The next byte the child says; '\0' when it said nothing more.
    char hear() {
        char c = 0;
        return ::read(hear_, &c, 1) == 1 ? c : '\0';
    }
    // Waits for the child: its exit code, 99 when it did not exit normally.
    int finish() {
        int status = 0;
        const bool waited = ::waitpid(std::exchange(pid_, 0), &status, 0) > 0;
        return waited && WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }

private:
    pid_t pid_ = 0;
    int tell_ = -1;
    int hear_ = -1;
};

// The system lets go of the files of a process with several threads a moment after the
// process is reaped: until then its locks stand, and the next step of a test would take its
// tables for ones still in use. Waits (ten seconds at most) until no lock of the process is
// left. A lock of an open file description carries no process in /proc/locks, and in a pid
// namespace a whole-file lock of a process already gone carries 0; with `folder`, it also waits
// until no lock on a file in that folder (or below it) is left but those this test process holds
// by its own number, which holds only while the test itself keeps no description lock there.
inline void waitForLocksOf(pid_t pid, const std::string& folder = {}) {
    const std::string dead = std::to_string(pid);
    const std::string self = std::to_string(::getpid());
    // A file as /proc/locks names it: major and minor number of its device in hex, its inode.
    std::vector<std::string> files;
    std::error_code error;
    if (!folder.empty()) {
        for (std::filesystem::recursive_directory_iterator it(folder, error), end;
             !error && it != end; it.increment(error)) {
            struct stat info {};
            if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            char key[64];
            std::snprintf(key, sizeof key, "%02x:%02x:%llu", ::major(info.st_dev),
                          ::minor(info.st_dev), static_cast<unsigned long long>(info.st_ino));
            files.emplace_back(key);
        }
    }
    // "1: FLOCK  ADVISORY  WRITE 4698 00:1c:8299346 0 EOF"; a waiter's line has "->" after
    // the number.
    const auto held = [&](const std::string& line) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, file;
        fields >> number >> kind;
        if (kind == "->") fields >> kind;
        fields >> mode >> access >> owner >> file;
        if (owner == dead) return true;
        if (owner == self) return false;
        return std::find(files.begin(), files.end(), file) != files.end();
    };
    // A description lock of a process with several threads and a mapped file, ended from a
    // thread other than its first, outlives its reaping by about a tenth of a second (measured
    // here every time): the look at /proc/locks starts after twice that.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int tries = 0; tries < 2000; ++tries) {
        std::ifstream locks("/proc/locks");
        bool any = false;
        for (std::string line; !any && std::getline(locks, line);) any = held(line);
        if (!any) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testsupport
