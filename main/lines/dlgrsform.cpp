// The form of the legal protection page: its controls, their places and texts.

#include "main/lines/dlgrs.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Top: the cover sum with "Deckung unbegrenzt" under it and the deductible, the previous
// insurance beside them; below: the features, one line each, and the discount.
constexpr gui::ControlRow kDlgrsformRows[] = {
    label(100, nullptr, "Deckungssumme:", 8, 10, 70),
    number(101, "SLEDECKSUMME", 80, 10, 60),
    label(102, nullptr, "Selbstbehalt:", 8, 42, 70),
    number(103, "SLESB", 80, 42, 44),
    leftCheck(104, "CHKANWALT", "Prüfung der Erfolgsaussichten durch eigenen Anwalt ?", 8, 80, 392),
    leftCheck(105, "CHKWELTWEIT", "Auf Urlaubsreisen weltweiter Versicherungsschutz ?", 8, 94, 392),
    leftCheck(106, "CHKPAUSCHAL", "VerkehrsRS - Pauschalsystem für alle zugelassenen Kfz ?", 8, 108,
              392),
    label(107, "TXT3", "VerkehrsRS - Prämiennachlaß von % da Haftpflicht-SFR- Klasse (oder besser)",
          8, 120, 330),
    number(108, "SLENACHLASS", 342, 120, 30),
    leftCheck(109, "CHKMITVERS",
              "VerkehrsRS - Lebenspartner + Kinder als Fußgänger + Radfahrer mitversichert ?", 8,
              138, 392),
    leftCheck(110, "CHKPARKVERBOT", "VerkehrsRS - Schutz auch bei Park- u. Halteverstößen ?", 8,
              152, 392),
    leftCheck(111, "CHKMIETERRS", "MieterRS im PrivatRS automatisch enthalten ?", 8, 166, 392),
    group(112, "GRP1", "Vorversicherung", 180, 4, 220, 66),
    label(113, "TXT17", "Gesellschaft:", 188, 16, 84),
    text(114, "SLEVORGES", 274, 16, 80, kX15),
    label(115, "TXT18", "Vers. #:", 188, 32, 84),
    text(116, "SLEVORVERSNR", 274, 32, 120, kX25),
    label(117, "TXT19", "Schäden Zahl/Art/Höhe:", 188, 48, 84),
    text(118, "SLEVORSCHAD", 274, 48, 120, kX30),
    leftCheck(119, "CHKUNBEGRENZT", "Deckung unbegrenzt", 80, 26, 90),
};

// The feature rows run from 8 to 8 + 392 = 400 and the group box from 180 to 180 + 220 = 400, so
// both keep 6 units free of the width of 406. The lowest row starts at 166, which leaves room
// below for further features without moving anything. The size equals that of the other line forms
// and should change only together with them.
constexpr gui::FormSpec kDlgrsformForm{.name = "dlgRS_vo",
                                       .caption = nullptr,
                                       .width = 406,
                                       .height = 282,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kDlgrsformRows};

}  // namespace

// Called from the initializer list of DLGRS_VO before the page object exists, which works because
// it is static and touches no member.
const gui::FormSpec& DLGRS_VO::form() {
    // A constant at namespace scope, so the reference outlives each page made from it. The page
    // looks up CHKUNBEGRENZT and SLEDECKSUMME by the names in this form, and its bindings use the
    // other edits and check boxes the same way.
    return kDlgrsformForm;
}

}  // namespace lines
