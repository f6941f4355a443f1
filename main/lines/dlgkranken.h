#pragma once
// DLGKRANKEN: the line page "  Krankendaten  " of private health contracts over the
// contract's row of VKranken.dbf: per area of cover (compact, outpatient, inpatient, dental,
// "PStudentKV") tariff and premium with the benefit details, and three daily sickness
// allowances with their own insurers from the private health insurer list (GESELLPKV of the
// value store, read at every read-in). The button "Zusatzversicherungen" opens the supplement
// dialog over the same row; the page converts the supplement's amounts with its own.

#include <string>
#include <vector>

#include "main/lines/linepage.h"

namespace lines {

// Form "dlgKranken_vo", 406 x 282 dialog units.
class DLGKRANKEN_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGKRANKEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKRANKEN : public DLGKRANKEN_VO {
    TARVIK_COMMANDS
public:
    explicit DLGKRANKEN(const contracts::LinePageContext& context);

    // "Zusatzversicherungen": the supplement dialog on the page's row, modal. Nothing is read
    // back: the dialog writes into the same row.
    void PSHKRANKENZUSATZ();

    // The private health insurers as last read from the value store.
    const std::vector<std::string>& insurers() const { return insurers_; }

protected:
    void fillLists() override;

private:
    std::vector<std::string> insurers_;
};

// The private health insurer list of the value store (GESELLPKV), names trimmed, blanks
// skipped.
std::vector<std::string> privateHealthInsurers();

// The amounts of a VKranken.dbf row that switch between DM and euro: the page's and the
// supplement's (percentages and waiting periods stay).
std::span<const char* const> healthAmounts();

}  // namespace lines
