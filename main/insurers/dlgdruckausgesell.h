#pragma once
// DLGDRUCKAUSGESELL "Druckauswahl Gesellschaften": which insurers a printout or letter takes —
// the current one, the marked ones (AUSW of the listed table) or all — and, for letters from
// the office page, the department the letter goes to. Marks are set in the list and stay in the
// table. The choice goes to the owner as ADRUCKAUSWAHL (seven elements; "&Abbruch" six false
// values) and CDRUCKAUSWAHLABTEILUNG.
//
// Each list line remembers the record number of its row (32 bits), so a toggle changes exactly
// the row of that line, also when several rows carry the same name.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace insurers {

// What the dialog hands back.
class PrintChoiceOwner {
public:
    virtual ~PrintChoiceOwner() = default;
    virtual void ADRUCKAUSWAHL(const rt::Value& choice) = 0;
    virtual void CDRUCKAUSWAHLABTEILUNG(const std::string& department) = 0;
};

class DLGDRUCKAUSGESELL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKAUSGESELL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKAUSGESELL : public DLGDRUCKAUSGESELL_VO {
    TARVIK_COMMANDS
public:
    // mode "Mail": letters (rows of the category with a name); otherwise printing.
    DLGDRUCKAUSGESELL(gui::Window* owner, PrintChoiceOwner* choiceOwner, const std::string& insurer,
                      dbf::DbServer& table, const std::string& category, const std::string& mode,
                      bool departments);

    void REFRESHLST();
    void PSHALLE();
    void PSHALLENICHT();
    void PSHALLEGES(int how);
    void PSHAENDERN();
    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHRUECKGABE(int mode);
    void PSHABBRUCH();
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

    // The record numbers of the list lines, in list order.
    const std::vector<std::uint32_t>& rows() const { return rows_; }

private:
    bool listed();
    std::string lineOf();
    void selectionChosen();

    PrintChoiceOwner* choiceOwner_;
    dbf::DbServer& table_;
    std::uint32_t remembered_;
    std::string category_;
    bool mail_;
    bool departments_;
    std::vector<std::uint32_t> rows_;
};

}  // namespace insurers
