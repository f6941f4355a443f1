// The base of the settings window's pages: the form behind a tab, the firm table some keep open.
#include "main/shell/settingspage.h"

#include "main/shell/settingsfiles.h"
#include "platform/dbf/dbserver.h"

namespace shell {

TARVIK_COMMAND_TABLE(SettingsPage, gui::Window)

SettingsPage::SettingsPage(gui::Window& owner, const gui::FormSpec& form)
    : gui::Window(&owner, gui::Placement::Embedded) {
    gui::buildForm(*this, form);
}

SettingsPage::~SettingsPage() {
    closeTable();
}

void SettingsPage::closeTable() {
    if (!osteuer_) return;
    osteuer_->close();
    osteuer_.reset();
}

bool SettingsPage::openTableAt(const std::string& path) {
    closeTable();
    auto server = std::make_unique<dbf::DbServer>();
    if (!server->open(path)) return false;
    osteuer_ = std::move(server);
    return true;
}

std::string programSettingsFile(std::string_view name) {
    return settingsFile(name);
}

}  // namespace shell
