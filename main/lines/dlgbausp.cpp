// The building savings line page: contract sum, savings and repayment rates, fees and interest.
#include "main/lines/dlgbausp.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

constexpr int kL = 5, kLW = 166, kF = 175;
constexpr int y(int row) {
    return 20 + row * 14;
}

constexpr gui::ControlRow kRows[] = {
    label(100, nullptr, "Bausparsumme:", kL, y(0), kLW),
    number(101, "SLEBAUSPSUMME", kF, y(0), 60),
    leftCheck(102, "CHKOPTION", "Optionstarif", kL, 4, 60),
    label(103, nullptr, "Regelsparbeitrag:", kL, y(1), kLW),
    number(104, "SLEREGELSPAR", kF, y(1), 50),
    label(105, nullptr, "Tilgungsbeitrag Promille der Bausparsumme:", kL, y(2), kLW),
    number(106, "SLETILGUNG", kF, y(2), 30),
    label(107, nullptr, "Mindestsparguthaben %:", kL, y(3), kLW),
    number(108, "SLEMINDEST", kF, y(3), 30),
    label(109, nullptr, "Zielbewertungszahl:", kL, y(4), kLW),
    number(110, "SLEZIELZAHL", kF, y(4), 50),
    label(111, nullptr, "Abschlußgebühr:", kL, y(5), kLW),
    number(112, "SLEABSCHLGEB", kF, y(5), 50),
    label(113, nullptr, "Kontoführungsgebühr:", kL, y(6), kLW),
    number(114, "SLEKONTOGEB", kF, y(6), 50),
    label(115, nullptr, "Guthabenzins:", kL, y(7), kLW),
    number(116, "SLEGZINS", kF, y(7), 30),
    label(117, nullptr, "Darlehenszins:", kL, y(8), kLW),
    number(118, "SLEDZINS", kF, y(8), 30),
    label(119, nullptr, "voraussichtlicher Zuteilungstermin:", kL, y(9), kLW),
    date(120, "SLEZUTEILUNG", kF, y(9)),
};

constexpr gui::FormSpec kForm{.name = "dlgBausp_vo",
                              .caption = nullptr,
                              .width = 406,
                              .height = 282,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

constexpr FieldBinding kFields[] = {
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

constexpr const char* kAmounts[] = {"BAUSPSUMME", "REGELSPAR", "ABSCHLGEB", "KONTOGEB"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGBAUSP_VO, LinePage)

const gui::FormSpec& DLGBAUSP_VO::form() {
    return kForm;
}

DLGBAUSP_VO::DLGBAUSP_VO(gui::Window* owner) : LinePage(owner, kForm) {}

TARVIK_COMMAND_TABLE(DLGBAUSP, DLGBAUSP_VO)

DLGBAUSP::DLGBAUSP(const contracts::LinePageContext& context) : DLGBAUSP_VO(&context.dialog) {
    start(context, {.table = "VBausp.dbf",
                    .indexes = {"VBausp.ntx"},
                    .line = "Bausparen",
                    .fields = kFields,
                    .amounts = kAmounts});
}

}  // namespace lines
