// The question box of the contract windows that answers No on Return.
#include "main/contracts/contractquestions.h"

#include <string>

namespace contracts {

gui::BoxAnswer askDefaultNo(gui::Window* owner, std::string_view title, std::string_view text) {
    gui::MessageBoxRequest request;
    request.kind = gui::BoxKind::Question;
    request.title = std::string(title);
    request.text = std::string(text);
    request.buttons = gui::BoxButtons::YesNo;
    request.defaultButton = gui::BoxAnswer::No;
    return gui::modalDriver().messageBox(owner, request);
}

}  // namespace contracts
