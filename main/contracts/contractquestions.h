#pragma once
// The questions of the contract windows: Yes and No, with No on Return, so that a hasty Return
// never deletes or discards anything.

#include <string_view>

#include "platform/gui/modaldriver.h"

namespace contracts {

// A question box (Yes, No; No the default) shown through the modal driver.
gui::BoxAnswer askDefaultNo(gui::Window* owner, std::string_view title, std::string_view text);

}  // namespace contracts
