#pragma once
// SUBKOMMUNIKATION: the communication panel of the address page — three telephone numbers, fax,
// e-mail and web address of the customer in front, each beside its icon. An icon is drawn lit
// while its channel holds a value; the icons of the telephones, the e-mail and the web address
// and the panel-switch picture are hover links, whose clicks go to the address page as commands
// (PSHTELEFONA ... PSHINTERNETKUNDE, PSHEMAIL, PSHSUBADRESSE2AN). The fax icon is no link.
//
// The panel binds its edits to the customer window's address server on every REFRESH; the
// icons follow the record only then, never while the user types.

#include <vector>

#include "main/customers/addresspanels.h"
#include "main/customers/hoverlinks.h"
#include "platform/gui/form.h"

class SUBKOMMUNIKATION_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATION_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBKOMMUNIKATION : public SUBKOMMUNIKATION_VO {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATION(gui::Window* owner);

    void REFRESH() override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // The links, each the rectangle of the picture(s) it covers, in pixels of the panel; the
    // action is the address page's command.
    std::vector<customers::HoverLink> hoverLinks() const;

private:
    gui::Point lastMouse_{};
};
