// The statutory pension line page: husband's and wife's estimated and projected pensions.
#include "main/lines/dlgrenteg.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Row labels at the left, then the husband's two columns and the wife's two.
constexpr int kDlgrentegL = 5, kM = 64, kDlgrentegW = 232, kC = 84, kNW = 50;
// Gives the top of a grid row, 14 units apart: row 0 lies at 30 and row 7 at 30 + 7 * 14 = 128.
// Row 0 holds the dates and years of life, rows 1 to 7 the kinds of pension. It is constexpr
// because the constant table below is built from it.
constexpr int rentegRowY(int row) {
    return 30 + row * 14;
}

// Four columns of edits come from two left edges and one offset: the husband's at 64 and 64 + 84 =
// 148, the wife's at 232 and 232 + 84 = 316. The last one ends at 316 + 50 = 366, inside the
// form's width of 406. In the names M or F tells the person, and the final 1 or 2 tells the
// estimate from the projection. The year edits are 18 wide, so "Lebensjahr" starts 20 units after
// their left edge.
constexpr gui::ControlRow kDlgrentegRows[] = {
    label(100, nullptr, "Rentenart", kDlgrentegL, 16, 56),
    label(101, nullptr, "Ehemann", kM, 4, 164),
    label(102, nullptr, "Ehefrau", kDlgrentegW, 4, 164),
    date(103, "SLEMANSPRDAT", kM, rentegRowY(0)),
    label(104, nullptr, "zum:", kDlgrentegL, rentegRowY(0), 56),
    label(105, nullptr, "Alters-", kDlgrentegL, rentegRowY(1), 56),
    label(106, nullptr, "BU-", kDlgrentegL, rentegRowY(2), 56),
    label(107, nullptr, "EU-", kDlgrentegL, rentegRowY(3), 56),
    label(108, nullptr, "gr.Witwen/r-", kDlgrentegL, rentegRowY(4), 56),
    label(109, nullptr, "kl.Witwen/r-", kDlgrentegL, rentegRowY(5), 56),
    label(110, nullptr, "gr.Waisen-", kDlgrentegL, rentegRowY(6), 56),
    label(111, nullptr, "kl.Waisen-", kDlgrentegL, rentegRowY(7), 56),
    number(112, "SLEMALTERS1", kM, rentegRowY(1), kNW),
    number(113, "SLEMBU1", kM, rentegRowY(2), kNW),
    number(114, "SLEMEU1", kM, rentegRowY(3), kNW),
    number(115, "SLEMGRWITWEN1", kM, rentegRowY(4), kNW),
    number(116, "SLEMKLWITWEN1", kM, rentegRowY(5), kNW),
    number(117, "SLEMGRWAISEN1", kM, rentegRowY(6), kNW),
    number(118, "SLEMKLWAISEN1", kM, rentegRowY(7), kNW),
    label(119, nullptr, "geschätzte Ansprüche", kM, 16, kC - 4),
    label(120, nullptr, "Hochrechnung", kM + kC, 16, kC - 4),
    plainText(121, "SLEMLJ", kM + kC, rentegRowY(0), 18, "99X"),
    number(122, "SLEMALTERS2", kM + kC, rentegRowY(1), kNW),
    number(123, "SLEMBU2", kM + kC, rentegRowY(2), kNW),
    number(124, "SLEMEU2", kM + kC, rentegRowY(3), kNW),
    number(125, "SLEMGRWITWEN2", kM + kC, rentegRowY(4), kNW),
    number(126, "SLEMKLWITWEN2", kM + kC, rentegRowY(5), kNW),
    number(127, "SLEMGRWAISEN2", kM + kC, rentegRowY(6), kNW),
    number(128, "SLEMKLWAISEN2", kM + kC, rentegRowY(7), kNW),
    label(129, nullptr, "geschätzte Ansprüche", kDlgrentegW, 16, kC - 4),
    label(130, nullptr, "Hochrechnung", kDlgrentegW + kC, 16, kC - 4),
    date(131, "SLEFANSPRDAT", kDlgrentegW, rentegRowY(0)),
    number(132, "SLEFALTERS1", kDlgrentegW, rentegRowY(1), kNW),
    number(133, "SLEFBU1", kDlgrentegW, rentegRowY(2), kNW),
    number(134, "SLEFEU1", kDlgrentegW, rentegRowY(3), kNW),
    number(135, "SLEFGRWITWEN1", kDlgrentegW, rentegRowY(4), kNW),
    number(136, "SLEFKLWITWEN1", kDlgrentegW, rentegRowY(5), kNW),
    number(137, "SLEFGRWAISEN1", kDlgrentegW, rentegRowY(6), kNW),
    number(138, "SLEFKLWAISEN1", kDlgrentegW, rentegRowY(7), kNW),
    label(139, nullptr, "Lebensjahr", kM + kC + 20, rentegRowY(0), 40),
    label(140, nullptr, "Lebensjahr", kDlgrentegW + kC + 20, rentegRowY(0), 40),
    plainText(141, "SLEFLJ", kDlgrentegW + kC, rentegRowY(0), 18, "99X"),
    number(142, "SLEFALTERS2", kDlgrentegW + kC, rentegRowY(1), kNW),
    number(143, "SLEFBU2", kDlgrentegW + kC, rentegRowY(2), kNW),
    number(144, "SLEFEU2", kDlgrentegW + kC, rentegRowY(3), kNW),
    number(145, "SLEFGRWITWEN2", kDlgrentegW + kC, rentegRowY(4), kNW),
    number(146, "SLEFKLWITWEN2", kDlgrentegW + kC, rentegRowY(5), kNW),
    number(147, "SLEFGRWAISEN2", kDlgrentegW + kC, rentegRowY(6), kNW),
    number(148, "SLEFKLWAISEN2", kDlgrentegW + kC, rentegRowY(7), kNW),
};

// The same size as the life, liability and legal protection forms, although this grid needs much
// less height: its last row starts at 128 of 282.
constexpr gui::FormSpec kDlgrentegForm{.name = "dlgRenteg_vo",
                                       .caption = nullptr,
                                       .width = 406,
                                       .height = 282,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kDlgrentegRows};

// Column by column: the husband's block, then the wife's.
constexpr FieldBinding kDlgrentegFields[] = {
    {"SLEMANSPRDAT", "MANSPRDAT", Bind::Date},
    {"SLEMALTERS1", "MALTERS1", Bind::Number, 9, 2},
    {"SLEMBU1", "MBU1", Bind::Number, 9, 2},
    {"SLEMEU1", "MEU1", Bind::Number, 9, 2},
    {"SLEMGRWITWEN1", "MGRWITWEN1", Bind::Number, 9, 2},
    {"SLEMKLWITWEN1", "MKLWITWEN1", Bind::Number, 9, 2},
    {"SLEMGRWAISEN1", "MGRWAISEN1", Bind::Number, 9, 2},
    {"SLEMKLWAISEN1", "MKLWAISEN1", Bind::Number, 9, 2},
    {"SLEMLJ", "MLJ"},
    {"SLEMALTERS2", "MALTERS2", Bind::Number, 9, 2},
    {"SLEMBU2", "MBU2", Bind::Number, 9, 2},
    {"SLEMEU2", "MEU2", Bind::Number, 9, 2},
    {"SLEMGRWITWEN2", "MGRWITWEN2", Bind::Number, 9, 2},
    {"SLEMKLWITWEN2", "MKLWITWEN2", Bind::Number, 9, 2},
    {"SLEMGRWAISEN2", "MGRWAISEN2", Bind::Number, 9, 2},
    {"SLEMKLWAISEN2", "MKLWAISEN2", Bind::Number, 9, 2},
    {"SLEFANSPRDAT", "FANSPRDAT", Bind::Date},
    {"SLEFALTERS1", "FALTERS1", Bind::Number, 9, 2},
    {"SLEFBU1", "FBU1", Bind::Number, 9, 2},
    {"SLEFEU1", "FEU1", Bind::Number, 9, 2},
    {"SLEFGRWITWEN1", "FGRWITWEN1", Bind::Number, 9, 2},
    {"SLEFKLWITWEN1", "FKLWITWEN1", Bind::Number, 9, 2},
    {"SLEFGRWAISEN1", "FGRWAISEN1", Bind::Number, 9, 2},
    {"SLEFKLWAISEN1", "FKLWAISEN1", Bind::Number, 9, 2},
    {"SLEFLJ", "FLJ"},
    {"SLEFALTERS2", "FALTERS2", Bind::Number, 9, 2},
    {"SLEFBU2", "FBU2", Bind::Number, 9, 2},
    {"SLEFEU2", "FEU2", Bind::Number, 9, 2},
    {"SLEFGRWITWEN2", "FGRWITWEN2", Bind::Number, 9, 2},
    {"SLEFKLWITWEN2", "FKLWITWEN2", Bind::Number, 9, 2},
    {"SLEFGRWAISEN2", "FGRWAISEN2", Bind::Number, 9, 2},
    {"SLEFKLWAISEN2", "FKLWAISEN2", Bind::Number, 9, 2},
};

// Fields to convert when the currency changes: seven kinds of pension in four columns, 28 in all.
// They are the same fields that the bindings above treat as numbers with two decimals. The dates
// MANSPRDAT and FANSPRDAT and the years MLJ and FLJ are left out, as they are not money. A new
// amount needs an entry in both tables; with a binding alone it would keep its old figure after a
// switch.
constexpr const char* kDlgrentegAmounts[] = {
    "MALTERS1", "MBU1", "MEU1", "MGRWITWEN1", "MKLWITWEN1", "MGRWAISEN1", "MKLWAISEN1",
    "MALTERS2", "MBU2", "MEU2", "MGRWITWEN2", "MKLWITWEN2", "MGRWAISEN2", "MKLWAISEN2",
    "FALTERS1", "FBU1", "FEU1", "FGRWITWEN1", "FKLWITWEN1", "FGRWAISEN1", "FKLWAISEN1",
    "FALTERS2", "FBU2", "FEU2", "FGRWITWEN2", "FKLWITWEN2", "FGRWAISEN2", "FKLWAISEN2"};

}  // namespace

// Neither this class nor DLGRENTEG adds a command of its own; both tables only name their base.
TARVIK_COMMAND_TABLE(DLGRENTEG_VO, LinePage)

const gui::FormSpec& DLGRENTEG_VO::form() {
    // The same spec that the constructor below passes to LinePage directly.
    return kDlgrentegForm;
}

// Joins the three things the base needs: the form, the table file and the bindings between
// controls and fields. The bindings are found by control name, so each first entry must match a
// name in the control table.
DLGRENTEG_VO::DLGRENTEG_VO(gui::Window* owner)
    : LinePage(owner, kDlgrentegForm, {"VRenteg.dbf", kDlgrentegFields}) {}

TARVIK_COMMAND_TABLE(DLGRENTEG, DLGRENTEG_VO)

DLGRENTEG::DLGRENTEG(const contracts::LinePageContext& context) : DLGRENTEG_VO(&context.dialog) {
    // Called in the body, after the base constructors have received form and bindings. The line
    // text is fixed here because the page serves one line only, unlike the life page, which serves
    // two. The amounts are given by field name, not by control name.
    start(context,
          {.indexes = {"VRenteg.ntx"}, .line = "Rente-gesetzlich", .amounts = kDlgrentegAmounts});
}

}  // namespace lines
