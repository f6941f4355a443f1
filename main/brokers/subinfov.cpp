// The broker page's info panel: the broker's portfolio figures, or "---" while switched off.
#include "main/brokers/subinfov.h"

#include "main/customers/subinfo.h"
#include "main/shell/programvariables.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"

namespace brokers {

namespace {
// Kept outside the panel, so the setting outlasts any single SUBINFOV and is shared by all of
// them.
bool infoSwitch = false;
}  // namespace

bool brokerInfoSwitch() {
    return infoSwitch;
}

// Only stores the setting. A panel already open shows the change at its next REFRESHINFOANZEIGE.
void setBrokerInfoSwitch(bool on) {
    infoSwitch = on;
}

}  // namespace brokers

namespace {

constexpr gui::FontSpec kSubinfovBold{"MS Sans Serif", 8, true};

constexpr gui::ControlRow text(int id, const char* name, const char* caption, int x, int y,
                               int width, bool bold) {
    return {.id = id,
            .kind = gui::ControlKind::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = 8,
            .font = bold ? &kSubinfovBold : nullptr};
}

// A caption has its value 9 units below it, for example 2 and 11, or 62 and 71. The two contract
// counts stand to the left of their words instead. The code finds the controls by these names, so
// a renamed value must be renamed in kValues and in REFRESHINFOANZEIGE too.
constexpr gui::ControlRow kSubinfovRows[] = {
    text(100, "TXTJNETTO", "J-nettobeitrag", 2, 2, 68, true),
    text(101, "TXTJBRUTTO", "J-bruttobeitrag", 2, 22, 68, true),
    text(102, "TXTRUECK", "Rückstand", 2, 42, 68, true),
    text(103, "TXTSCHADENOFFEN", "unerl. Schäden", 2, 92, 68, true),
    text(104, "TXTJNETTODM", "DM 0,00", 2, 11, 68, false),
    text(105, "TXTJBRUTTODM", "DM 0,00", 2, 31, 68, false),
    text(106, "TXTRUECKDM", "DM 0,00", 2, 51, 68, false),
    text(107, "TXTSCHADENOFFENANZAHL", "0", 2, 101, 68, false),
    text(108, "TXTVERTRAEGE", "Verträge:", 2, 114, 68, true),
    text(109, "TXTVEIGEN", "Eigen", 15, 124, 56, false),
    text(110, "TXTSTORNOG", "Stornogefährdet", 15, 134, 56, false),
    text(111, "TXTANZAHLVEIGEN", "0", 0, 124, 13, false),
    text(112, "TXTANZAHLVSTORNOG", "0", 0, 134, 13, false),
    text(113, "TXTSTORNOVOR", "Stornovorgänge", 2, 62, 68, true),
    text(114, "TXTANZAHLSTORNOVOR", "0", 2, 71, 68, false),
    text(115, "TXTSTORNOVORDM", "DM 0,00", 2, 80, 68, false),
};

constexpr gui::FormSpec kSubinfovForm{.name = "SubInfoV_vo",
                                      .width = 72,
                                      .height = 160,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kSubinfovRows};

// The eight controls that hold figures, as against captions. A value missing from this list would
// not turn red and would keep its old figure when the switch goes off.
constexpr const char* kValues[] = {"TXTJNETTODM",     "TXTJBRUTTODM",       "TXTRUECKDM",
                                   "TXTSTORNOVORDM",  "TXTANZAHLSTORNOVOR", "TXTSCHADENOFFENANZAHL",
                                   "TXTANZAHLVEIGEN", "TXTANZAHLVSTORNOG"};
constexpr gui::Color kRed{200, 0, 0};

}  // namespace

TARVIK_COMMAND_TABLE(SUBINFOV_VO, customers::AddressPanel)

const gui::FormSpec& SUBINFOV_VO::form() {
    return kSubinfovForm;
}

SUBINFOV_VO::SUBINFOV_VO(gui::Window* owner) : customers::AddressPanel(owner, "SubInfoV_vo") {
    gui::buildForm(*this, kSubinfovForm);
    // The controls can be looked up by name only once buildForm has made them, hence the order.
    for (const char* name : kValues) control(name)->setTextColor(kRed);
}

TARVIK_COMMAND_TABLE(SUBINFOV, SUBINFOV_VO)

SUBINFOV::SUBINFOV(gui::Window* owner) : SUBINFOV_VO(owner) {}

// While the switch is off it returns before anything is calculated, so totals() still gives the
// figures of the last calculation, which may belong to another broker. The panel itself is
// returned so that calls can be chained.
SUBINFOV& SUBINFOV::REFRESHINFOANZEIGE(const std::string& brokerNumber) {
    if (!brokers::brokerInfoSwitch()) {
        for (const char* name : kValues) control(name)->setText("---");
        return *this;
    }
    const customers::DisplayCurrency currency = SUBINFO::displayCurrency();
    // Kept in the member so that totals() hands out the same figures the panel shows.
    totals_ = BERECHNUNG(brokerNumber, currency);
    const customers::PortfolioTotals& p = totals_.portfolio;
    const std::string label = currency.label() + " ";
    // Each of the three portfolio sums has its own unreadable flag, so one bad sum leaves the
    // others standing. An unreadable sum shows the marker without the currency; otherwise 950.5 in
    // EUR reads "EUR 950,50".
    const auto amount = [&label](double sum, bool unreadable) {
        return unreadable ? std::string(gui::kUnreadableText) : label + rt::germanAmount(sum);
    };
    control("TXTJNETTODM")->setText(amount(p.yearlyNet, p.yearlyNetUnreadable));
    control("TXTJBRUTTODM")->setText(amount(p.yearlyGross, p.yearlyGrossUnreadable));
    control("TXTRUECKDM")->setText(amount(p.arrears, p.arrearsUnreadable));
    // The cancelled contracts and their premium come from BrokerTotals itself, not from the
    // portfolio inside it.
    control("TXTSTORNOVORDM")->setText(label + rt::germanAmount(totals_.cancelledNet));
    control("TXTANZAHLSTORNOVOR")->setText(rt::ntrim(totals_.cancelled, 0));
    control("TXTSCHADENOFFENANZAHL")->setText(rt::ntrim(p.openClaims, 0));
    control("TXTANZAHLVEIGEN")->setText(rt::ntrim(p.own, 0));
    control("TXTANZAHLVSTORNOG")->setText(rt::ntrim(p.endangered, 0));
    return *this;
}

// Leaves totals_ and the controls alone, so it can be called for another broker or currency
// without changing what the panel shows.
brokers::BrokerTotals SUBINFOV::BERECHNUNG(const std::string& brokerNumber,
                                           const customers::DisplayCurrency& currency) {
    return brokers::brokerTotals(PROGRAMMPFAD, brokerNumber, currency);
}
