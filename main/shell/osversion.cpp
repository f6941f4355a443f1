// The running system and its version as one line of text for the error report.
#include "main/shell/osversion.h"

#include "main/shell/errorruntime.h"

namespace {

// Turns the numbers of the system's version query into one line of text. The constructor runs
// REFRESH, which replaces all fields together and gets the first words from platformWord; an
// unknown id appears as a number.
std::string platformWord(std::uint32_t id) {
    switch (id) {
        case OSVERSION::kPlatformWin32s:
            return "Win32S Ver. ";
        case OSVERSION::kPlatformWindows95:
            return "Windows 95 Ver. ";
        case OSVERSION::kPlatformWindowsNt:
            return "Windows NT Ver. ";
        case OSVERSION::kPlatformLinux:
            return "Linux Ver. ";
        default:
            return "OS ?? Id is " + std::to_string(id) + " Ver. ";
    }
}

}  // namespace

OSVERSION::OSVERSION() : name_("Do refresh now !") {
    REFRESH();
}

void OSVERSION::REFRESH() {
    const std::optional<shell::OsVersionInfo> info = shell::errorRuntime().osVersion();
    if (!info) {
        // Platform 0 is also kPlatformWin32s, so after a failed query only the name reveals the
        // failure.
        major_ = minor_ = build_ = platformId_ = 0;
        name_ = "Error in GetVersionEx !";
        return;
    }
    major_ = info->major;
    minor_ = info->minor;
    build_ = info->build;
    platformId_ = info->platformId;
    // Platform 100, version 6.1, build 0 gives "Linux Ver. 6.1 Build 0".
    name_ = platformWord(platformId_) + std::to_string(major_) + "." + std::to_string(minor_) +
            " Build " + std::to_string(build_);
}
