#pragma once
// SUBVERMITTLER: the details panel of the broker page — the row of seven contact icons with the
// line that shows the number or address under the icon the pointer rests on, the kind of broker
// contract with its start and end, "documents complete", the resubmission date and reason, and
// the broker's program password.
//
// The password is never shown: the masked field shows a fixed mask while a password is stored
// and stays read-only; "ändern" empties and opens it, and what is typed then is stored in its
// scrambled form (the form the login and other programs read). Filling the panel from the record
// writes nothing back: only what the user types or picks reaches the record.

#include <string>
#include <vector>

#include "main/customers/addresspanels.h"
#include "main/customers/hoverlinks.h"
#include "platform/gui/form.h"

class SUBVERMITTLER_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBVERMITTLER_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBVERMITTLER : public SUBVERMITTLER_VO {
    TARVIK_COMMANDS
public:
    explicit SUBVERMITTLER(gui::Window* owner);

    void REFRESH() override;
    void VARTREFRESH();
    void PSHVART();
    // Opens the password field for a new password.
    void PSHPWAENDERN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    std::vector<customers::HoverLink> hoverLinks() const;
    // The kind of broker contract as typed, stored; one the table cannot take is refused in
    // words, the clerk kept in its box, and false.
    bool acceptKind();

protected:
    void controlFocusLost(gui::Control& control) override;

private:
    void showArrow(int channel);
    bool filling_ = false;
    gui::Point lastMouse_{};
};

namespace brokers {
// What the masked password field shows for a stored password.
inline constexpr const char* kPasswordMask = "********";
}  // namespace brokers
