// The common base of the address page's four panels, each a data window on the address server.
#include "main/customers/addresspanels.h"

#include "main/customers/pagerules.h"
#include "platform/dbf/dbserver.h"

namespace customers {

TARVIK_COMMAND_TABLE(AddressPanel, fw::SUBWINDOW, {"SPEICHERN", &AddressPanel::SPEICHERN},
                     {"REFRESH", &AddressPanel::REFRESH})

AddressPanel::AddressPanel(gui::Window* owner, const char* formName) : fw::SUBWINDOW(owner) {
    setCaption(formName);
}

void AddressPanel::SPEICHERN() {
    dbf::DbServer* db = server();
    if (db == nullptr || !db->used() || db->eof()) return;
    writeControls();
    db->commit();
}

gui::Window* AddressPanel::customerWindow() const {
    gui::Window* page = owner();
    return page != nullptr ? page->owner() : nullptr;
}

dbf::DbServer* AddressPanel::addressServer() const {
    return ownerDb(customerWindow());
}

void AddressPanel::REFRESH() {
    if (server() != nullptr && server()->used()) refreshControls();
}

}  // namespace customers
