#include "main/customers/addresspanels.h"

#include "platform/dbf/dbserver.h"

namespace customers {

TARVIK_COMMAND_TABLE(AddressPanel, fw::SUBWINDOW, {"SPEICHERN", &AddressPanel::SPEICHERN},
                     {"REFRESH", &AddressPanel::REFRESH})

AddressPanel::AddressPanel(gui::Window* owner, const char* formName) : fw::SUBWINDOW(owner) {
    setCaption(formName);
}

void AddressPanel::SPEICHERN() {
    if (server() != nullptr && server()->used()) writeControls();
}

void AddressPanel::REFRESH() {
    if (server() != nullptr && server()->used()) refreshControls();
}

}  // namespace customers


