#pragma once
// OSVERSION: the running system and its version in one line of text, for the error report.
//
// The numbers come from the system's version query (shell::errorRuntime().osVersion()). The
// platform words name the platforms of the old program by their numbers (0, 1, 2); Linux, which
// the program runs on now, has a number and a word of its own.

#include <cstdint>
#include <string>

class OSVERSION {
public:
    static constexpr std::uint32_t kPlatformWin32s = 0;
    static constexpr std::uint32_t kPlatformWindows95 = 1;
    static constexpr std::uint32_t kPlatformWindowsNt = 2;
    static constexpr std::uint32_t kPlatformLinux = 100;

    // INIT: the numbers 0 and "Do refresh now !", then REFRESH.
    OSVERSION();

    // Fills every field anew: the platform word, major "." minor " Build " build; when the
    // query fails, the numbers 0 and "Error in GetVersionEx !".
    void REFRESH();

    std::uint32_t DWMAJORVERSION() const { return major_; }
    std::uint32_t DWMINORVERSION() const { return minor_; }
    std::uint32_t DWBUILDNUMBER() const { return build_; }
    std::uint32_t DWPLATFORMID() const { return platformId_; }
    const std::string& SOSNAME() const { return name_; }

private:
    std::uint32_t major_ = 0;
    std::uint32_t minor_ = 0;
    std::uint32_t build_ = 0;
    std::uint32_t platformId_ = 0;
    std::string name_;
};
