// Keeps a stored text that its pick list lacks as an entry, so saving does not lose it.
#include "main/contracts/storedchoice.h"

#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"

namespace contracts {

void showChoice(gui::ComboBox& box, const std::string& text) {
    const std::string trimmed = rt::trim(text);
    if (!box.isEditable() && !trimmed.empty() && box.findItem(trimmed) < 0) box.addItem(trimmed);
    box.setText(trimmed);
}

}  // namespace contracts
