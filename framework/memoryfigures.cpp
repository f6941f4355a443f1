// Reading the free memory and showing it, in the about boxes' words, in both programs.
#include "framework/memoryfigures.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/folder/folder.h"
#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace fw {

namespace {

// The system's memory figures are a few lines.
constexpr std::size_t kMeminfoLimit = 64 * 1024;

}  // namespace

MemoryFigures systemMemoryFigures() {
    const std::optional<os::Folder> proc = os::Folder::openFollowing("/proc");
    // When /proc cannot be opened the stream is empty, the loop never runs and both figures stay
    // 0.
    std::istringstream meminfo(proc ? proc->readAll("meminfo", kMeminfoLimit).bytes
                                    : std::string());
    std::string line;
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t value = 0;
        // The key keeps its colon, as in "MemTotal: 16000000 kB", so the comparisons include it;
        // the unit is left unread.
        fields >> key >> value;
        if (key == "MemTotal:") total = value;
        if (key == "MemAvailable:") available = value;
    }
    MemoryFigures figures;
    figures.freeKilobytes = available;
    // Multiplying before dividing keeps the share: 4000000 of 16000000 gives 25, rounded down. The
    // test avoids a division by zero.
    figures.freePercent = total > 0 ? static_cast<int>(available * 100 / total) : 0;
    return figures;
}

std::string freeMemoryText(std::uint64_t kilobytes) {
    const std::string digits = std::to_string(kilobytes);
    std::string text;
    text.reserve(digits.size() * 2 + 8);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes in when the digits still to come are a multiple of three: for 1234567
        // before the 2 (six left) and the 5 (three left). The test on i keeps 123456 from starting
        // with a point.
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('.');
        text.push_back(digits[i]);
    }
    text.append(" KB frei");
    return text;
}

std::string freeResourcesText(int percent) {
    char text[32];
    // The longest int needs 11 characters, so with the text and the final null 32 are enough.
    std::snprintf(text, sizeof text, "%3d %% frei", percent);
    return text;
}

void showMemoryFigures(gui::Window& aboutBox) {
    const MemoryFigures figures = systemMemoryFigures();
    setAboutText(aboutBox, "TXTFREEMEMORY", freeMemoryText(figures.freeKilobytes));
    setAboutText(aboutBox, "TXTFREERESSOURCES", freeResourcesText(figures.freePercent));
}

void setAboutText(gui::Window& aboutBox, std::string_view control, std::string_view text) {
    if (auto* field = aboutBox.control(control)) field->setText(text);
}

}  // namespace fw
