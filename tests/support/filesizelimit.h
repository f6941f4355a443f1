#pragma once
// A disk that fills: while a FileSizeLimit lives, no file of the test process grows beyond the
// given size; a write past it fails with EFBIG as a full disk makes it fail (the signal the
// system sends for it is ignored meanwhile). Everything the programs write goes through the
// folder level, which has no fault switch of its own: this is how the tests make a write fail.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        held_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        if (!held_) return;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved_;
        limited.rlim_cur =
            saved_.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, saved_.rlim_max);
        held_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (held_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool held() const { return held_; }

private:
    struct rlimit saved_ {};
    void (*previous_)(int) = SIG_DFL;
    bool held_ = false;
};

}  // namespace testsupport
