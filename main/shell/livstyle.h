#pragma once
// The extended styles the program adds to its list views: full-row selection (0x20) and grid
// lines (0x01), given as the bits of the desktop's list-view extended style.
//
// The style word a list view reports is read from the list view itself: bit 0x20 while it
// highlights whole rows, bit 0x01 while it draws grid lines, and every other bit as last
// written. Writing it switches the two look bits on the list view and keeps the rest.

#include <cstdint>

namespace gui {
class ListView;
}  // namespace gui

inline constexpr std::uint32_t LVS_EX_GRIDLINES = 0x01;
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x20;

// The list view's extended style combined with `bits` by OR, written back in place of the
// whole style. Returns the list view.
gui::ListView& ADDEXSTYLE(gui::ListView& listView, std::uint32_t bits);
// The list view's extended style combined with `bits` by AND: the caller passes the bits to
// keep. Returns the list view.
gui::ListView& REMOVEEXSTYLE(gui::ListView& listView, std::uint32_t bits);

namespace shell::detail {
std::uint32_t extendedStyle(const gui::ListView& listView);
void setExtendedStyle(gui::ListView& listView, std::uint32_t style);
}  // namespace shell::detail
