// The values settings page: the building page's new-value factor, the broker mandate's liability.
#include "main/shell/tabwerte.h"

#include <cmath>
#include <cstdio>

#include "framework/inifile.h"
#include "framework/slenumeric.h"
#include "main/shell/settingsfiles.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"

namespace {

// Shows the three [Werte] entries and stores them again, changing the numbers between the file's
// decimal point and the page's comma. The constructor passes them through showNumber and PSHOK
// fetches them through storedNumber, while the liability text goes both ways unconverted. For each
// field the two helpers must be given the same decimals, 2 for the factor and 0 for the liability,
// or a value would change just by passing through the page.
constexpr gui::FontSpec kTabwerteBold{"MS Sans Serif", 8, true};

constexpr gui::ControlRow kTabwerteRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTNEUWERTFAKTOR",
     .text = "gleitender Neuwertfaktor 1997:",
     .x = 8,
     .y = 16,
     .width = 102,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEFAKTOR",
     .x = 121,
     .y = 16,
     .width = 56,
     .height = 12,
     .className = "SLENUMERIC"},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Haftung:",
     .x = 8,
     .y = 48,
     .width = 43,
     .height = 12},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEHAFTUNG",
     .x = 58,
     .y = 47,
     .width = 53,
     .height = 12,
     .className = "SLENUMERIC"},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .text = "Haftung Text:",
     .x = 131,
     .y = 48,
     .width = 58,
     .height = 12,
     .style = gui::style::AlignRight},
    {.id = 105,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEHAFTUNGTEXT",
     .x = 194,
     .y = 47,
     .width = 92,
     .height = 12},
    {.id = 106,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPHAUSRAT",
     .text = "Hausrat/Wohngebäudeversicherung",
     .x = 4,
     .y = 4,
     .width = 286,
     .height = 30,
     .font = &kTabwerteBold},
    {.id = 107,
     .kind = gui::ControlKind::GroupBox,
     .text = "Betreuungs-/Maklerauftrag",
     .x = 4,
     .y = 35,
     .width = 286,
     .height = 30,
     .font = &kTabwerteBold},
};

constexpr gui::FormSpec kTabwerteForm{.name = "tabWerte_vo",
                                      .width = 296,
                                      .height = 193,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kTabwerteRows};

// The numeric edit of a row; a plain edit stands in when the class was not registered, so that
// the page still shows and stores its values. An amount of whole euros shows thousands points
// as every amount does.
void showNumber(gui::Control* edit, double value, unsigned length, unsigned decimals,
                bool amount = false) {
    // The cast picks the branch by the control's real class. A null edit fails both tests, and
    // nothing is shown.
    if (auto* numeric = dynamic_cast<fw::SLENUMERIC*>(edit)) {
        // Length, decimals and grouping are set before the value, so that it is put into an edit
        // already in its final format.
        numeric->SETLEN(length, decimals);
        if (amount) numeric->GROUPED(true);
        numeric->VALUE(value);
    } else if (edit != nullptr) {
        edit->setText(rt::germanNumber(value, int(decimals)));
    }
}

// The number a row shows, as the settings file stores it ("1.50").
std::string storedNumber(const gui::Control* edit, int decimals) {
    const auto* numeric = dynamic_cast<const fw::SLENUMERIC*>(edit);
    // A plain edit holds German text and is read with germanVal, the counterpart of germanNumber
    // in showNumber. Without an edit the value is 0.0, which would be stored as zero.
    const double value = numeric != nullptr ? numeric->VALUE()
                         : edit != nullptr  ? rt::germanVal(edit->text())
                                            : 0.0;
    // The text is made from the number, not copied from the edit, so the thousands points of a
    // grouped amount do not get into the file: 1.000.000 on the page is stored as 1000000.
    return rt::ntrim(value, decimals);
}

}  // namespace

TARVIK_COMMAND_TABLE(TABWERTE_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABWERTE, TABWERTE_VO)

const gui::FormSpec& TABWERTE_VO::form() {
    return kTabwerteForm;
}

TABWERTE_VO::TABWERTE_VO(gui::Window& owner) : shell::SettingsPage(owner, kTabwerteForm) {}

TABWERTE::TABWERTE(gui::Window& owner) : TABWERTE_VO(owner) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", rt::today().year());
    // The year 1997 in the row's text is replaced by the current one each time the page is made.
    // Only the label follows the year; the factor has a single entry, whatever the year.
    control("TXTNEUWERTFAKTOR")->setText(std::string("gleitender Neuwertfaktor ") + year + ":");
    const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    showNumber(control("SLEFAKTOR"), rt::val(ini.GETSTRING("Werte", "Neuwertfaktor")), 5, 2);
    // The fraction is cut before formatting, so an entry of 999.90 appears as 999 and is not
    // rounded up to 1.000. The next PSHOK stores the cut amount.
    showNumber(control("SLEHAFTUNG"), std::trunc(rt::val(ini.GETSTRING("Werte", "Haftung"))), 12, 0,
               /*amount=*/true);
    control("SLEHAFTUNGTEXT")->setText(ini.GETSTRING("Werte", "HaftungText"));
}

bool TABWERTE::PSHOK() {
    fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    // The file keeps the point it always had; the page shows a decimal comma.
    ini.WRITESTRING("Werte", "Neuwertfaktor", storedNumber(control("SLEFAKTOR"), 2));
    // All three entries are written at each storing, without comparing them with what was shown.
    ini.WRITESTRING("Werte", "Haftung", storedNumber(control("SLEHAFTUNG"), 0));
    ini.WRITESTRING("Werte", "HaftungText", control("SLEHAFTUNGTEXT")->text());
    return true;
}
