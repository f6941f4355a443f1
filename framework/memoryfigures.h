#pragma once
// The free working memory as both programs' about boxes show it.

#include <cstdint>
#include <string>
#include <string_view>

namespace gui {
class Window;
}

namespace fw {

// The free working memory and the free share of it, as the about box shows them. Read from
// the system when it opens; a test may give its own.
struct MemoryFigures {
    std::uint64_t freeKilobytes = 0;
    int freePercent = 0;
};
MemoryFigures systemMemoryFigures();

// "65.432 KB frei": the kilobytes with a point between groups of three digits; numbers beyond
// the six digits of the form keep growing by further groups ("1.234.567 KB frei").
std::string freeMemoryText(std::uint64_t kilobytes);
// "  85 % frei": the percentage right-aligned in three places.
std::string freeResourcesText(int percent);

// The about boxes' fields: TXTFREEMEMORY and TXTFREERESSOURCES filled from the system's
// figures, and one named text field set (nothing when the form has no such control).
void showMemoryFigures(gui::Window& aboutBox);
void setAboutText(gui::Window& aboutBox, std::string_view control, std::string_view text);

}  // namespace fw
