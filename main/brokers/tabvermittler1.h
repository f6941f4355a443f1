#pragma once
// TABVERMITTLER1: the broker page " Vermittler " of the broker window. It shows and edits the
// broker the window's server stands on (numbers read-only, names, address, birth date, marital
// status, bank and tax data) and hosts three panels: the details (SUBVERMITTLER) and the
// communication (SUBKOMMUNIKATIONV), which share one place and are shown one at a time, and the
// portfolio info (SUBINFOV), switched by the broker info switch.
//
// It carries the window's record commands (new, delete, search, next, calendar), the contact
// actions the panels' icons call, the number changes (brokernumbers.h), the letter, the
// serial-letter files and the printing of the window.
//
// On every arrival at a record it tells the calendar and the document functions which broker
// is in front (TERMINADRESSE, DOKAUFRUF, DOKNAMENEU). A row the user changed gets today's date
// in GEAENDERT when it is left; the page's own writes do not count as changes.

#include <string>

#include "framework/tabtab.h"
#include "platform/gui/form.h"

class SUBVERMITTLER;
class SUBKOMMUNIKATIONV;
class SUBINFOV;

class TABVERMITTLER1_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABVERMITTLER1_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();

    SUBVERMITTLER* subVermittler() const { return subVermittler_; }
    SUBKOMMUNIKATIONV* subKommunikation() const { return subKommunikation_; }
    SUBINFOV* subInfo() const { return subInfo_; }

private:
    SUBVERMITTLER* subVermittler_ = nullptr;
    SUBKOMMUNIKATIONV* subKommunikation_ = nullptr;
    SUBINFOV* subInfo_ = nullptr;
};

class TABVERMITTLER1 : public TABVERMITTLER1_VO {
    TARVIK_COMMANDS
public:
    TABVERMITTLER1(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    // The number dialog hands its number over here; the operation that opened it takes it.
    void VERMITTNR(const std::string& number) { pendingBroker_ = number; }
    void BETREUNR(const std::string& number) { pendingManager_ = number; }

    using fw::TABTAB::LINKSERVER;
    void LINKSERVER() override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    void SKIPNEXT();
    void DATEITERMIN();
    void DATENSATZNEU();
    void DATENSATZLOESCHEN();
    void DATENSATZSUCHEN();
    void PSHOK();
    void PSHTELEFONA();
    void PSHTELEFONB();
    void PSHTELEFONC();
    void PSHTELEFOND();
    void PSHVERMEMAIL();
    void PSHINTERNETVERMITTLER();
    void PSHSUBKOMMUNIKATIONVAN();
    void PSHSUBVERMITTLERAN();
    void INFOAKTIV();
    void INFOPASSIV();
    void TITELREFRESH();
    void PSHTITEL();

    // Numbers.
    void PSHVERMITTNRAENDERN();
    void PSHBETREUNRAENDERN();
    void PSHBETREUNRERSTELLEN();

    // The letter to the broker in front from the letter dialog's choice; the serial-letter
    // files of all brokers.
    void DATEITEXTVERARBEITUNG(const rt::Value& choice);
    void DATEITEXTVERARBEITUNGMAIL();
    // Prints the print dialog's choice in the mode (1 print, 2 preview, 0 nothing).
    void DATENSATZDRUCKEN(const rt::Value& choice, int mode);

    int pageYear() const { return pageYear_; }

private:
    dbf::DbServer* db() const;
    void showCurrent();
    void layoutBySalutation(bool firm);
    void putProgramValue(const char* field, const rt::Value& value);
    void refreshPanels();
    void dial(const char* field);
    std::string numberDialog(int mode);

    std::string pendingBroker_;
    std::string pendingManager_;
    bool modified_ = false;
    bool programWrite_ = false;
    int pageYear_ = 0;
    gui::Point lastMouse_{};
};
