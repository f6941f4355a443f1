#pragma once
// SUBVSANSP: the department contacts of the office page — for seven departments of the
// insurer's office ("Angebot" … "Vertrieb") a salutation, a name, telephone, fax and e-mail,
// bound by name to the agency record (GesellA.dbf) the insurer window stands on. Telephone and
// e-mail icons dial or mail.
//
// Saving: a salutation chosen from a list is written and committed at once; names and numbers
// go into the record as the binding writes them (before the agency server leaves the record)
// and by SPEICHERN, which the insurer window runs on every way it is closed.

#include "framework/subwindow.h"
#include "main/customers/pagerules.h"
#include "platform/gui/form.h"

namespace insurers {

class SUBVSANSP_VO : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    SUBVSANSP_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class SUBVSANSP : public SUBVSANSP_VO {
    TARVIK_COMMANDS
public:
    // owner: the office page; the agency server is the insurer window's (its owner's DBA).
    SUBVSANSP(gui::Window* owner, dbf::DbServer* agencies);

    // Binds to the agency server, then shows the sub-window.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    // Grey icon for an empty (blank) telephone, fax or e-mail field, the coloured one otherwise.
    void REFRESH();
    // Writes the names and numbers shown into the agency record and commits it.
    void SPEICHERN();

    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

protected:
    // Names the department's boxes ("Angebot Telefon"), the record as the insurer's.
    void tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts) override;

private:
    dbf::DbServer* agencies_;
    customers::HoverLinks links_;
};

}  // namespace insurers
