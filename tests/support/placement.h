#pragma once
// Checks that a window opened inside the area it lives in (the main window's area for a child
// window): not partly outside it, and its controls within its own client area.

#include <string_view>

#include <gtest/gtest.h>

#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace testsupport {

inline void expectInsideItsArea(const gui::Window& w, std::string_view lastControl = {}) {
    const gui::Size area = w.areaSize();
    const gui::Point at = w.origin();
    const gui::Size size = w.size();
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.x + size.width, area.width);
    EXPECT_LE(at.y + size.height, area.height);
    if (lastControl.empty()) return;
    // The window's re-layout follows a smaller size: the control stays inside.
    const gui::Control* control = w.control(lastControl);
    ASSERT_NE(control, nullptr) << lastControl;
    const gui::Rect r = control->geometry();
    EXPECT_LE(r.x + r.width, w.clientSize().width) << lastControl;
    EXPECT_LE(r.y + r.height, w.clientSize().height) << lastControl;
}

}  // namespace testsupport
