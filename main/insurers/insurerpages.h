#pragma once
// The further data pages of the insurer window, each on the agency record (GesellA.dbf) of the
// insurer and category in front:
//   TABBETREUER  " Betreuer "        the insurer's account manager of the firm
//   TABHV        " Hauptverwaltung " the head office (from the working list), agency numbers,
//                                     salutation, two contact persons, the statistics panel
//                                     SUBINFOG and the own insurers
//   TABNOTIZEN   " Historie "        the notes about the insurer, with a date stamp

#include <string>

#include "main/insurers/insurerpage.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace insurers {

class SUBINFOG;

class TABBETREUER_VO : public InsurerPage {
    TARVIK_COMMANDS
public:
    TABBETREUER_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABBETREUER : public TABBETREUER_VO {
    TARVIK_COMMANDS
public:
    TABBETREUER(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void REFRESH();
    // The titles of TabTitel.DBF and a blank; the shown title stays.
    void TITELREFRESH();
    void PSHTITEL();
    void DATEITEXTVERARBEITUNG(const rt::Value& choice);
};

class TABHV_VO : public InsurerPage {
    TARVIK_COMMANDS
public:
    TABHV_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
    SUBINFOG* info() const { return info_; }

protected:
    SUBINFOG* info_ = nullptr;
};

class TABHV : public TABHV_VO {
    TARVIK_COMMANDS
public:
    TABHV(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    // Links the list and applies the contract-info switch.
    void LINKSERVER() override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void REFRESH();
    void INFOAKTIV();
    void INFOPASSIV();
    // The own insurers dialog; afterwards the category filter again and the shared lists.
    void PSHEIGENE();
    void DATEITEXTVERARBEITUNG(const rt::Value& choice);
    void DATENSATZDRUCKEN() {}

private:
    void refreshInfo();
};

class TABNOTIZEN_VO : public InsurerPage {
    TARVIK_COMMANDS
public:
    TABNOTIZEN_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABNOTIZEN : public TABNOTIZEN_VO {
    TARVIK_COMMANDS
public:
    TABNOTIZEN(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    // "dd.mm.yyyy um hh:mm:ss -> " and a line break on top of the notes, stored at once.
    void PSHDATUM();
};

// The contract-info switch of the head office page: off at program start, kept for the run.
bool& contractInfoSwitch();

}  // namespace insurers
