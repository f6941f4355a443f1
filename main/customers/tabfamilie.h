#pragma once
// TABFAMILIE: the page " Familie " — the household of the record in front: the customer's own
// basic data (read-only here), memberships and income data of customer and partner, the
// partner's title, name, birth date and profession status with its derived code, the children
// (SUBKINDER), property and service flags, and a pictogram of the household (firm, man,
// woman, boys and girls). A firm customer sees the page and the children disabled.

#include <memory>

#include "framework/tabtab.h"
#include "main/customers/professioncodes.h"
#include "platform/gui/form.h"

namespace customers {

class SUBKINDER;

// Form "tabFamilie_vo": customer at the left, partner in the middle, children at the right,
// one row label for all three; the children panel in the place of control 109.
class TABFAMILIE_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABFAMILIE_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABFAMILIE_VO() override;
    static const gui::FormSpec& form();
    SUBKINDER& children() const { return *children_; }

private:
    std::unique_ptr<SUBKINDER> children_;
};

class TABFAMILIE : public TABFAMILIE_VO {
    TARVIK_COMMANDS
public:
    TABFAMILIE(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    // Uses the owner's server and sends "record changed", which sets the firm state, the
    // partner's status-B list, the check boxes and the pictogram.
    void LINKSERVER() override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    // The seven unbound-by-rule check boxes write their fields at once; every click then has
    // every view of the server show the record again.
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    // The partner's first name sets the partner's salutation EHEG.
    void EDITCHANGE(const gui::ControlEvent& event) override;
    // The partner's status A or B chosen: the text and the derived code BBERUFNR.
    void LISTBOXSELECT(const gui::ControlEvent& event) override;

    void LISTBOXXFUELLEN();
    void NOTIFYBITMAPS();
    // Opens the maintenance of the title table; TITELREFRESH reloads the list afterwards.
    void PSHTITEL();
    void TITELREFRESH();

    const ProfessionTable& codes() const { return codes_; }

private:
    void setFirmState();
    ProfessionTable codes_;
};

}  // namespace customers
