#pragma once
// The insurer window and its pages, registered by class name at program start: the main
// window's "Gesellschaften" opens DTAGESELL, the tab rows name the pages.

namespace insurers {
void registerInsurerClasses();
}
