#pragma once
// The foot of the commission program's list printouts: the firm that prints it, as its sender
// line from the main program's firm settings, on the left and the page number on the right.

#include <string_view>

#include "framework/rpprinter.h"

namespace prov {

// Draws the foot half a line of the `face` at 8 points below the print area (a little lower by
// `drop` centimetres), the firm's line in the room the page number leaves.
void drawListPageFoot(fw::RPPRINTER& device, std::string_view face, double drop);

}  // namespace prov
