#pragma once
// TABGESELL1: the page " verwaltende Stelle " of the insurer window — the administrative office
// that handles the firm's business with the insurer in the shown category: address, letter
// salutation, telephone, fax, e-mail, extranet address and password, kept in the agency record
// of the insurer and category; the department contacts below (SUBVSANSP); the category filter
// of the list; and the window's record commands (new, delete, search), letters and printing.
//
// The extranet password is kept as other programs read it (plain text in VSURLPW) but never
// shown: the field is masked and takes a new password only after "ändern".

#include <string>

#include "main/insurers/insurerpage.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace insurers {

class SUBVSANSP;

class TABGESELL1_VO : public InsurerPage {
    TARVIK_COMMANDS
public:
    TABGESELL1_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABGESELL1 : public TABGESELL1_VO {
    TARVIK_COMMANDS
public:
    TABGESELL1(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    // Links the list; the placeholder row (empty name) is stepped over.
    void LINKSERVER() override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void REFRESH();

    void PSHOK();
    void PSHSOFTWARE();
    // Clears and unlocks the masked password field for a new password.
    void PSHPASSWORT();
    void DATENSATZNEU();
    void DATENSATZLOESCHEN();
    void DATENSATZSUCHEN();
    // The letter run of the office (choice array of the print-choice dialog, department text).
    void DATEITEXTVERARBEITUNG(const rt::Value& choice, const std::string& department);
    // The record sheets of the choice (elements 1 to 3; element 7 the mode).
    void DATENSATZDRUCKEN(const rt::Value& choice);

    SUBVSANSP* contacts() const { return contacts_; }

private:
    SUBVSANSP* contacts_ = nullptr;
    bool rowChanged_ = false;
};

}  // namespace insurers
