#pragma once
// CommunicationPanel: the common base of the communication panels of the address page
// (SUBKOMMUNIKATION) and the broker page (SUBKOMMUNIKATIONV). Each channel is an edit bound to
// its field with two icons on one spot: the plain one while the field counts as empty, the lit
// one while it holds a value. The icons follow the record on REFRESH only, never while the user
// types. The panel-switch picture BMPSUBWECHSEL and the icons of the channels that have a
// command are hover links whose left clicks run that command on the page, when the page has it.
//
// What differs between the panels is data (CommunicationPanelSpec): the form, the channels, the
// page's command behind the switch picture and the rule for when a field holds a value.

#include <span>
#include <vector>

#include "main/customers/addresspanels.h"
#include "main/customers/hoverlinks.h"
#include "platform/gui/form.h"

namespace customers {

// One channel: its field, its plain and its lit icon, and the page's command of its link.
struct CommunicationChannel {
    const char* field;
    const char* plain;
    const char* lit;
    const char* command;  // nullptr: no link (the fax)
};

// One panel; a constant that outlives every panel made from it.
struct CommunicationPanelSpec {
    const gui::FormSpec& form;  // its name is also the panel's caption
    std::span<const CommunicationChannel> channels;
    const char* switchCommand;  // the page's command behind BMPSUBWECHSEL
    // Whether the field of the server's current record lights its icon.
    bool (*holdsValue)(dbf::DbServer& db, const char* field);
};

class CommunicationPanel : public AddressPanel {
    TARVIK_COMMANDS
public:
    // Binds the edits to the window's address server when they are not yet, shows the record
    // and lights the icons of the channels that hold a value.
    void REFRESH() override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // The links, each the rectangle of the picture(s) it covers, in pixels of the panel: the
    // switch picture first, then the channels with a command in their order.
    std::vector<HoverLink> hoverLinks() const;

protected:
    // Builds the form; the channels' edits write in black.
    CommunicationPanel(gui::Window* owner, const CommunicationPanelSpec& spec);

private:
    const CommunicationPanelSpec& spec_;
    gui::Point lastMouse_{};
};

}  // namespace customers
