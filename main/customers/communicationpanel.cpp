// The communication panels' common part: channel icons lit by the record, hover links to the page.
#include "main/customers/communicationpanel.h"

#include "platform/dbf/dbserver.h"

namespace customers {

TARVIK_COMMAND_TABLE(CommunicationPanel, AddressPanel)

CommunicationPanel::CommunicationPanel(gui::Window* owner, const CommunicationPanelSpec& spec)
    : AddressPanel(owner, spec.form.name), spec_(spec) {
    gui::buildForm(*this, spec_.form);
    for (const CommunicationChannel& c : spec_.channels)
        control(c.field)->setTextColor(gui::colors::black);
}

void CommunicationPanel::REFRESH() {
    dbf::DbServer* db = addressServer();
    if (db == nullptr || !db->used()) return;
    if (server() != db) use(db);
    refreshControls();
    for (const CommunicationChannel& c : spec_.channels) {
        const bool filled = spec_.holdsValue(*db, c.field);
        control(c.plain)->setVisible(!filled);
        control(c.lit)->setVisible(filled);
    }
}

std::vector<HoverLink> CommunicationPanel::hoverLinks() const {
    std::vector<HoverLink> links{{control("BMPSUBWECHSEL")->geometry(), spec_.switchCommand}};
    for (const CommunicationChannel& c : spec_.channels)
        if (c.command != nullptr) links.push_back({around(*this, c.plain, c.lit), c.command});
    return links;
}

void CommunicationPanel::MOUSEMOVE(const gui::MouseEvent& event) {
    AddressPanel::MOUSEMOVE(event);
    lastMouse_ = event.position;
    showPointer(*this, hoverLinks(), lastMouse_);
}

void CommunicationPanel::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    AddressPanel::MOUSEBUTTONDOWN(event);
    if (event.button != gui::MouseButton::Left) return;
    const auto action = linkAt(hoverLinks(), lastMouse_);
    // The page's commands of the channels come with the field aids; a page without them is
    // left alone.
    gui::Window* page = owner();
    if (action && page != nullptr && page->hasCommand(*action)) page->runCommand(*action);
}

}  // namespace customers
