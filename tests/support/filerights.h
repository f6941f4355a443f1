#pragma once
// Permission bits that count for a test run as root: a read-only folder is as read-only to the
// program as it is to a clerk.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Tests may run as root, for whom the permission bits of files and folders do not count. While
// alive, this takes from the test's thread the rights that override them (its effective
// capabilities CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER; they stay permitted and
// come back at the end), so that a read-only folder is as read-only to the program as it is to
// a clerk. For anyone but root it does nothing: the bits count already.
class WithoutRootFileRights {
public:
    WithoutRootFileRights() {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutRootFileRights() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutRootFileRights(const WithoutRootFileRights&) = delete;
    WithoutRootFileRights& operator=(const WithoutRootFileRights&) = delete;
    // Permission bits count for the program now.
    bool effective() const { return active_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace testsupport
