// The head office page's statistics panel: the firm's portfolio with the insurer in front.
#include "main/insurers/subinfog.h"

#include "main/customers/subinfo.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/insurerstatistics.h"
#include "main/shell/programvariables.h"

namespace insurers {

namespace {

// Shows an insurer's totals in a panel that borrows the customer panel's form and display routine.
// The constructor builds the controls and colours the value fields listed here; REFRESHINFOANZEIGE
// then fills them, computing through BERECHNUNG only while the shared switch is on.
constexpr const char* kAmounts[] = {"TXTJNETTODM", "TXTJBRUTTODM", "TXTJBRUTTOFREMDDM",
                                    "TXTRUECKDM"};
constexpr const char* kCounts[] = {"TXTSCHADENOFFENANZAHL", "TXTANZAHLVEIGEN", "TXTANZAHLVFREMD",
                                   "TXTANZAHLVSTORNOG", "TXTANZAHLVOHNE"};
constexpr gui::Color kRed{192, 0, 0};

}  // namespace

TARVIK_COMMAND_TABLE(SUBINFOG_VO, fw::SUBWINDOW)

const gui::FormSpec& SUBINFOG_VO::form() {
    static const gui::FormSpec spec = [] {
        // Works on a copy, so renaming it leaves the customer panel's own form as it is.
        gui::FormSpec s = SUBINFO_VO::form();
        s.name = "SubInfoG_vo";
        return s;
    }();
    return spec;
}

SUBINFOG_VO::SUBINFOG_VO(gui::Window* owner) : fw::SUBWINDOW(owner) {
    gui::buildForm(*this, form());
    // The controls exist only after buildForm, and the result of control() is used unchecked, so
    // each listed name must stay in the customer panel's form.
    for (const char* name : kAmounts) control(name)->setTextColor(kRed);
    for (const char* name : kCounts) control(name)->setTextColor(kRed);
}

TARVIK_COMMAND_TABLE(SUBINFOG, SUBINFOG_VO)

SUBINFOG::SUBINFOG(gui::Window* owner) : SUBINFOG_VO(owner) {}

void SUBINFOG::REFRESHINFOANZEIGE(const std::string& insurer, const std::string& category) {
    // With the switch off, totals_ is left alone: totals() still returns the figures last
    // computed.
    if (!contractInfoSwitch()) {
        SUBINFO::SHOWTOTALS(*this, nullptr, {});
        return;
    }
    totals_ = BERECHNUNG(insurer, category);
    SUBINFO::SHOWTOTALS(*this, &totals_, SUBINFO::displayCurrency().label());
}

// Neither checks the switch nor stores the result; a direct call starts a table read even while
// the panel is switched off.
customers::PortfolioTotals SUBINFOG::BERECHNUNG(const std::string& insurer,
                                                const std::string& category) {
    return insurerTotals(PROGRAMMPFAD, insurer, category, SUBINFO::displayCurrency());
}

}  // namespace insurers
