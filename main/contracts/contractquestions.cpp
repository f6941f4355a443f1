// The question box of the contract windows that answers No on Return.
#include "main/contracts/contractquestions.h"

#include <string>

namespace contracts {

gui::BoxAnswer askDefaultNo(gui::Window* owner, std::string_view title, std::string_view text) {
    return gui::questionBoxNo(owner, title, text);
}

}  // namespace contracts
