// The building savings line page: contract sum, savings and repayment rates, fees and interest.
#include "main/lines/dlgbausp.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Labels start at 5 and end at 171, which leaves a gap of 4 before the fields at 175. A wider
// label needs the field column moved too.
constexpr int kDlgbauspL = 5, kDlgbauspLW = 166, kDlgbauspF = 175;
// Row 0 lies at 20 and row 9 at 146. The space above row 0 is taken by the check box, which is
// placed at 4 without this function.
constexpr int bauspRowY(int row) {
    return 20 + row * 14;
}

// The control names are the link to kDlgbauspFields, which finds its controls by the same strings.
// Renaming one here means renaming it there, and the compiler does not notice a mismatch.
constexpr gui::ControlRow kDlgbauspRows[] = {
    label(100, nullptr, "Bausparsumme:", kDlgbauspL, bauspRowY(0), kDlgbauspLW),
    number(101, "SLEBAUSPSUMME", kDlgbauspF, bauspRowY(0), 60),
    leftCheck(102, "CHKOPTION", "Optionstarif", kDlgbauspL, 4, 60),
    label(103, nullptr, "Regelsparbeitrag:", kDlgbauspL, bauspRowY(1), kDlgbauspLW),
    number(104, "SLEREGELSPAR", kDlgbauspF, bauspRowY(1), 50),
    label(105, nullptr, "Tilgungsbeitrag Promille der Bausparsumme:", kDlgbauspL, bauspRowY(2),
          kDlgbauspLW),
    number(106, "SLETILGUNG", kDlgbauspF, bauspRowY(2), 30),
    label(107, nullptr, "Mindestsparguthaben %:", kDlgbauspL, bauspRowY(3), kDlgbauspLW),
    number(108, "SLEMINDEST", kDlgbauspF, bauspRowY(3), 30),
    label(109, nullptr, "Zielbewertungszahl:", kDlgbauspL, bauspRowY(4), kDlgbauspLW),
    number(110, "SLEZIELZAHL", kDlgbauspF, bauspRowY(4), 50),
    label(111, nullptr, "Abschlußgebühr:", kDlgbauspL, bauspRowY(5), kDlgbauspLW),
    number(112, "SLEABSCHLGEB", kDlgbauspF, bauspRowY(5), 50),
    label(113, nullptr, "Kontoführungsgebühr:", kDlgbauspL, bauspRowY(6), kDlgbauspLW),
    number(114, "SLEKONTOGEB", kDlgbauspF, bauspRowY(6), 50),
    label(115, nullptr, "Guthabenzins:", kDlgbauspL, bauspRowY(7), kDlgbauspLW),
    number(116, "SLEGZINS", kDlgbauspF, bauspRowY(7), 30),
    label(117, nullptr, "Darlehenszins:", kDlgbauspL, bauspRowY(8), kDlgbauspLW),
    number(118, "SLEDZINS", kDlgbauspF, bauspRowY(8), 30),
    label(119, nullptr, "voraussichtlicher Zuteilungstermin:", kDlgbauspL, bauspRowY(9),
          kDlgbauspLW),
    date(120, "SLEZUTEILUNG", kDlgbauspF, bauspRowY(9)),
};

// Width and height are the same as those of the disability and fund pages.
constexpr gui::FormSpec kDlgbauspForm{.name = "dlgBausp_vo",
                                      .caption = nullptr,
                                      .width = 406,
                                      .height = 282,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kDlgbauspRows};

// Each row ties a control to a column of VBausp.dbf. The numbers give the field's length and
// decimals, the point included in the length: 11 and 2 leave eight integer digits, 5 and 2 leave
// two, so a rate goes up to 99.99.
constexpr FieldBinding kDlgbauspFields[] = {
    {"CHKOPTION", "OPTION", Bind::Check},
    {"SLEBAUSPSUMME", "BAUSPSUMME", Bind::Number, 11, 2},
    {"SLEREGELSPAR", "REGELSPAR", Bind::Number, 9, 2},
    {"SLETILGUNG", "TILGUNG", Bind::Number, 5, 2},
    {"SLEMINDEST", "MINDEST", Bind::Number, 5, 2},
    {"SLEZIELZAHL", "ZIELZAHL", Bind::Number, 9, 2},
    {"SLEABSCHLGEB", "ABSCHLGEB", Bind::Number, 9, 2},
    {"SLEKONTOGEB", "KONTOGEB", Bind::Number, 9, 2},
    {"SLEGZINS", "GZINS", Bind::Number, 5, 2},
    {"SLEDZINS", "DZINS", Bind::Number, 5, 2},
    {"SLEZUTEILUNG", "ZUTEILUNG", Bind::Date},
};

// These are column names, not control names. The per mille, percent and interest values are ratios
// and the rating number is no amount, so they must stay out of this list or a currency switch
// would convert them.
constexpr const char* kDlgbauspAmounts[] = {"BAUSPSUMME", "REGELSPAR", "ABSCHLGEB", "KONTOGEB"};

}  // namespace

// The second argument names the direct base class and has to change together with the class
// declaration.
TARVIK_COMMAND_TABLE(DLGBAUSP_VO, LinePage)

const gui::FormSpec& DLGBAUSP_VO::form() {
    return kDlgbauspForm;
}

// This layer only hands the form and bindings to LinePage; the page is started by the constructor
// of DLGBAUSP.
DLGBAUSP_VO::DLGBAUSP_VO(gui::Window* owner)
    : LinePage(owner, kDlgbauspForm, {"VBausp.dbf", kDlgbauspFields}) {}

TARVIK_COMMAND_TABLE(DLGBAUSP, DLGBAUSP_VO)

DLGBAUSP::DLGBAUSP(const contracts::LinePageContext& context) : DLGBAUSP_VO(&context.dialog) {
    // The call comes after the base constructors have finished, so the form and the bindings are
    // already in place. The page has no pick lists and therefore needs no fillLists of its own.
    start(context, {.indexes = {"VBausp.ntx"}, .line = "Bausparen", .amounts = kDlgbauspAmounts});
}

}  // namespace lines
