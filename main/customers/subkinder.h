#pragma once
// SUBKINDER: the children panel in the frame "Kinder" of the family page — five columns, one
// per child: gender (two radio buttons, not bound), first and last name, birth date, status 1
// and 2 with the profession code derived from them (KIn_BNR), club, association, hobby and a
// family employment contract with its value. The panel is a sub-form of its own that stays on
// the customer window's server while the family page is hidden.

#include <string>

#include "framework/subwindow.h"
#include "main/customers/professioncodes.h"
#include "platform/gui/form.h"

namespace customers {

// Form "SubKinder_vo": child n uses the ids 100 + 13 * (n - 1) + position.
class SUBKINDER_VO : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    SUBKINDER_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class SUBKINDER : public SUBKINDER_VO {
    TARVIK_COMMANDS
public:
    // The layout on the server, the status lists, the gender buttons of the current record.
    SUBKINDER(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    // Gender: "m" or "w" into KINDnGESCH at once, a single blank while the child has no first
    // name.
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    // Status 1 or 2 chosen: the trimmed text into its field and the code into KIn_BNR; a new
    // status 1 refills the child's status-2 list.
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    // The base's handling; on a record change the gender buttons and the status lists follow
    // the new record, so that no child's gender of the previous record is shown. A child's first
    // name written into a record whose gender is blank stores the gender the buttons show.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    // Fills child n's status-2 list (1 .. 5) and selects the stored status 2.
    void fillStatus2(int child);
    void FIRMA();
    void FAMILIE();

    const ProfessionTable& codes() const { return codes_; }

private:
    void showRecord();
    // "m" or "w" as the child's buttons show it, empty when neither is pressed.
    std::string chosenGender(int child);
    void nameWritten(int child);
    ProfessionTable codes_;
};

}  // namespace customers
