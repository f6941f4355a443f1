#pragma once
// TABSTEUERBERATER: the page " Steuer/Sonstiges " — the customer's tax adviser (name, address,
// two telephones, fax, e-mail), the wage-tax card and the identity papers of husband and wife,
// under the caption "Steuerberater von ...". Grey or coloured communication icons; the two
// telephone icons and the mail icon are hover links. The page stays enabled for firm
// customers, whose caption names the firm's name line.

#include "framework/tabtab.h"
#include "main/customers/pagerules.h"
#include "platform/gui/form.h"

namespace customers {

// Form "tabSteuerberater_vo", 492 x 254 dialog units, "MS Shell Dlg" 8.
class TABSTEUERBERATER_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABSTEUERBERATER_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABSTEUERBERATER : public TABSTEUERBERATER_VO {
    TARVIK_COMMANDS
public:
    TABSTEUERBERATER(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    void LINKSERVER() override;
    // The base's handling; on a record change (3, 4, 5, 7) or a field change the caption and
    // the icons.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void REFRESHBITMAPS();

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // Dial STTEL1 or STTEL2 (called party STNNAME); mail to the address in the edit STEMAIL.
    void PSHSTTEL1();
    void PSHSTTEL2();
    void PSHSTMAIL();
    // The tax-adviser page writes no letter.
    void DATEITEXTVERARBEITUNG() {}

protected:
    // The adviser's postcode is written only when it fits the adviser's country.
    std::string entryRefusal(const gui::Control& control, const rt::Value& value) override;

private:
    HoverLinks links_;
};

}  // namespace customers
