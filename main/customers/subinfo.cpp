// The address page's info column: a customer's premiums, arrears, open claims, contract counts.
#include "main/customers/subinfo.h"

#include "framework/inifile.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"

namespace {

// Marks the heading texts of the column. The rows hold its address, so it has to stay an object at
// namespace scope that lives as long as the table.
constexpr gui::FontSpec kSubinfoBold{"MS Sans Serif", 8, true};

// Code reaches these controls by name, not by position in the table, so rows may be listed out of
// screen order: the pair for the foreign gross premium (113 and 114) sits at y 42 and 51, between
// the gross premium and the arrears. A value stands 9 units below its heading, for example 2 and
// 11. The contract counts instead stand to the left of their label, number at x 0 and label at x
// 15, one line every 9 units from 110 to 137.
constexpr gui::ControlRow kSubinfoRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJNETTO",
     .text = "J-nettobeitrag",
     .x = 2,
     .y = 2,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 101,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJBRUTTO",
     .text = "J-bruttobeitrag",
     .x = 2,
     .y = 22,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTRUECK",
     .text = "Rückstand",
     .x = 2,
     .y = 62,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSCHADENOFFEN",
     .text = "unerl. Schäden",
     .x = 2,
     .y = 82,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJNETTODM",
     .text = "DM 0,00",
     .x = 2,
     .y = 11,
     .width = 68,
     .height = 8},
    {.id = 105,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJBRUTTODM",
     .text = "DM 0,00",
     .x = 2,
     .y = 31,
     .width = 68,
     .height = 8},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTRUECKDM",
     .text = "DM 0,00",
     .x = 2,
     .y = 71,
     .width = 68,
     .height = 8},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSCHADENOFFENANZAHL",
     .text = "0",
     .x = 2,
     .y = 91,
     .width = 68,
     .height = 8},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVERTRAEGE",
     .text = "Verträge:",
     .x = 2,
     .y = 101,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 109,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVEIGEN",
     .text = "Eigen",
     .x = 15,
     .y = 110,
     .width = 56,
     .height = 8},
    {.id = 110,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSTORNOG",
     .text = "Stornogefährdet",
     .x = 15,
     .y = 128,
     .width = 56,
     .height = 8},
    {.id = 111,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANZAHLVEIGEN",
     .text = "0",
     .x = 0,
     .y = 110,
     .width = 13,
     .height = 8},
    {.id = 112,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANZAHLVSTORNOG",
     .text = "0",
     .x = 0,
     .y = 128,
     .width = 13,
     .height = 8},
    {.id = 113,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJBRUTTO1",
     .text = "J-brutto Fremd",
     .x = 2,
     .y = 42,
     .width = 68,
     .height = 8,
     .font = &kSubinfoBold},
    {.id = 114,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTJBRUTTOFREMDDM",
     .text = "DM 0,00",
     .x = 2,
     .y = 51,
     .width = 68,
     .height = 8},
    {.id = 115,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANZAHLVFREMD",
     .text = "0",
     .x = 0,
     .y = 119,
     .width = 13,
     .height = 8},
    {.id = 116,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVFREMD",
     .text = "Fremd",
     .x = 15,
     .y = 119,
     .width = 56,
     .height = 8},
    // Contracts saved without a state, which no other count takes.
    {.id = 117,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANZAHLVOHNE",
     .text = "0",
     .x = 0,
     .y = 137,
     .width = 13,
     .height = 8},
    {.id = 118,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVOHNE",
     .text = "ohne Status",
     .x = 15,
     .y = 137,
     .width = 56,
     .height = 8},
};

// The widest rows end at x 71 (15 + 56) and the lowest at y 145 (137 + 8), so a further count line
// at 146 would still fit.
constexpr gui::FormSpec kSubinfoForm{.name = "SubInfo_vo",
                                     .width = 72,
                                     .height = 160,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kSubinfoRows};

// The texts that show money. The constructor and SHOWTOTALS use the control found for a name
// without a null check, so each name here must also be a row of the form.
constexpr const char* kAmounts[] = {"TXTJNETTODM", "TXTJBRUTTODM", "TXTJBRUTTOFREMDDM",
                                    "TXTRUECKDM"};
// The texts that show plain numbers. A new count needs a row in the form, its name here for the
// colour and the "---" state, and its own line at the end of SHOWTOTALS.
constexpr const char* kCounts[] = {"TXTSCHADENOFFENANZAHL", "TXTANZAHLVEIGEN", "TXTANZAHLVFREMD",
                                   "TXTANZAHLVSTORNOG", "TXTANZAHLVOHNE"};
constexpr gui::Color kValueColor{0, 0, 160};

}  // namespace

TARVIK_COMMAND_TABLE(SUBINFO_VO, customers::AddressPanel)

const gui::FormSpec& SUBINFO_VO::form() {
    return kSubinfoForm;
}

// The form has to be built before the loops, because they look up controls that buildForm creates.
// Colouring by the two name lists keeps the labels in their normal colour.
SUBINFO_VO::SUBINFO_VO(gui::Window* owner) : customers::AddressPanel(owner, "SubInfo_vo") {
    gui::buildForm(*this, kSubinfoForm);
    for (const char* name : kAmounts) control(name)->setTextColor(kValueColor);
    for (const char* name : kCounts) control(name)->setTextColor(kValueColor);
}

TARVIK_COMMAND_TABLE(SUBINFO, SUBINFO_VO)

SUBINFO::SUBINFO(gui::Window* owner) : SUBINFO_VO(owner) {}

// Builds the currency from the program setting on each call instead of keeping it, so a changed
// setting takes effect with the next refresh.
customers::DisplayCurrency SUBINFO::displayCurrency() {
    customers::DisplayCurrency currency;
    // Without a setting the display falls back to euro, so the code handed on is never empty.
    currency.code = WAEHRUNGSANZEIGE.empty() ? "EURO" : WAEHRUNGSANZEIGE;
    // Schilling is the one code that needs a rate from the ini file; with another code the file is
    // not consulted and atsPerEuro stays as DisplayCurrency sets it.
    if (currency.code == "ATS") {
        const double rate = rt::val(
            fw::INIFILE(shell::settingsFile(shell::kWaehrungIni)).GETSTRING("Kurs", "EuroATS"));
        // A rate of zero or below is not taken over, and the rate DisplayCurrency starts with
        // stays in force. An entry of 13.7603 is stored as it stands.
        if (rate > 0) currency.atsPerEuro = rate;
    }
    return currency;
}

// Remembers the number before looking at the switch, so shownNumber() names the customer in front
// even while the figures are off.
void SUBINFO::REFRESHINFOANZEIGE(const std::string& addressNumber) {
    shown_ = addressNumber;
    // With the switch off the method ends before BERECHNUNG, so nothing is calculated; totals_
    // keeps its earlier content, but the panel does not show it.
    if (!INFOANZEIGE) {
        SHOWTOTALS(*this, nullptr, {});
        return;
    }
    // The same currency object goes into the calculation and supplies the label, so the figures
    // and the currency named before them cannot differ.
    const customers::DisplayCurrency currency = displayCurrency();
    totals_ = BERECHNUNG(addressNumber, currency);
    SHOWTOTALS(*this, &totals_, currency.label());
}

// Static and free of members: it writes into whatever window is passed, which must hold the
// controls named in kAmounts and kCounts.
void SUBINFO::SHOWTOTALS(gui::Window& panel, const customers::PortfolioTotals* totals,
                         const std::string& label) {
    // No totals means "not calculated", which differs from a customer without contracts, whose
    // totals are there and show as zeros. The label is not used here.
    if (totals == nullptr) {
        for (const char* name : kAmounts) panel.control(name)->setText("---");
        for (const char* name : kCounts) panel.control(name)->setText("---");
        return;
    }
    const customers::PortfolioTotals& t = *totals;
    // One unreadable sum replaces just its own text with the marker, without a currency label,
    // while the other amounts still show. The explicit std::string gives both branches of the
    // conditional the same type.
    const auto amount = [&label](double sum, bool unreadable) {
        return unreadable ? std::string(gui::kUnreadableText) : label + " " + rt::germanAmount(sum);
    };
    panel.control("TXTJNETTODM")->setText(amount(t.yearlyNet, t.yearlyNetUnreadable));
    panel.control("TXTJBRUTTODM")->setText(amount(t.yearlyGross, t.yearlyGrossUnreadable));
    panel.control("TXTJBRUTTOFREMDDM")->setText(amount(t.foreignGross, t.foreignGrossUnreadable));
    panel.control("TXTRUECKDM")->setText(amount(t.arrears, t.arrearsUnreadable));
    // The counts carry no currency label and, unlike the amounts, have no unreadable state.
    panel.control("TXTSCHADENOFFENANZAHL")->setText(rt::ntrim(t.openClaims, 0));
    panel.control("TXTANZAHLVEIGEN")->setText(rt::ntrim(t.own, 0));
    panel.control("TXTANZAHLVFREMD")->setText(rt::ntrim(t.foreign, 0));
    panel.control("TXTANZAHLVSTORNOG")->setText(rt::ntrim(t.endangered, 0));
    panel.control("TXTANZAHLVOHNE")->setText(rt::ntrim(t.withoutState, 0));
}

// Changes neither shown_ nor totals_ and does not look at INFOANZEIGE, so it can calculate for an
// address other than the one shown. Respecting the switch is up to the caller, as
// REFRESHINFOANZEIGE does.
customers::PortfolioTotals SUBINFO::BERECHNUNG(const std::string& addressNumber,
                                               const customers::DisplayCurrency& currency) {
    return customers::portfolioTotals(PROGRAMMPFAD, addressNumber, currency);
}
