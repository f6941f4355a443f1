// The private health line page: tariffs and premiums per area of cover, daily sickness allowances.
#include "main/lines/dlgkranken.h"

#include "main/contracts/dlgtabvertraege.h"

#include "main/lines/dlgkrankenzusatz.h"
#include "main/lines/formrows.h"
#include "main/shell/globalstore.h"
#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

using namespace formrows;

// Columns: label, tariff, premium, benefits; rows 14 units apart.
constexpr int kDlgkrankenL = 5, kDlgkrankenT = 56, kDlgkrankenB = 110, kS = 154;
// The column headings sit at 4, so the first tariff line starts at 18. The step of 14 is shared by
// the cover lines and the three allowance lines, which add multiples of kRow to kTG.
constexpr int kY = 18, kRow = 14;
// Maps a line's index, counted from 0, to its top edge: row 0 gives 18, row 1 gives 32, row 6
// gives 18 + 6 * 14 = 102.
constexpr int krankenRowY(int row) {
    return kY + row * kRow;
}
// Row 6 holds only the headings "Karenz:", "Wert:" and "PKV:" at 102, so the first allowance line
// starts 12 below them at 114 and the other two follow at 128 and 142. A cover line added above
// must move both the headings and this constant.
constexpr int kTG = krankenRowY(6) + 12;  // first allowance line, below its column headings

// The second argument is the name under which other code finds a control: kDlgkrankenFields,
// fillLists() and the command table use the same spelling, so a rename has to be made in each of
// them. Plain captions that nobody looks up carry nullptr. The x positions are offsets from the
// column constants, so moving kS shifts the whole benefits column, texts between the inputs
// included.
constexpr gui::ControlRow kDlgkrankenRows[] = {
    label(100, nullptr, "Art", kDlgkrankenL, 4, 40),
    label(101, nullptr, "Tarif", kDlgkrankenT, 4, 40),
    label(102, nullptr, "Beitrag", kDlgkrankenB, 4, 40),
    label(103, nullptr, "Leistungen", kS, 4, 60),
    label(104, "TXTKOMPAKT", "&Kompakt", kDlgkrankenL, krankenRowY(0), 50),
    text(105, "SLEKOMTARIF", kDlgkrankenT, krankenRowY(0), 50, kX10),
    number(106, "SLEKOMBEITRAG", kDlgkrankenB, krankenRowY(0), 40),
    label(107, "TXTAMB", "Ambulant", kDlgkrankenL, krankenRowY(1), 50),
    text(108, "SLEAMBTARIF", kDlgkrankenT, krankenRowY(1), 50, kX10),
    number(109, "SLEAMBBEITRAG", kDlgkrankenB, krankenRowY(1), 40),
    number(110, "SLEAMBPROZENT", kS, krankenRowY(1), 18),
    label(111, nullptr, "%         (", kS + 20, krankenRowY(1), 30),
    check(112, "CHKAMBBIS", "bis zu einer)", kS + 52, krankenRowY(1), 59),
    label(113, nullptr, "SB von", kS + 112, krankenRowY(1), 26),
    number(114, "SLEAMBSB", kS + 140, krankenRowY(1), 44),
    label(115, "TXTSTAT", "Stationär", kDlgkrankenL, krankenRowY(2), 50),
    text(116, "SLESTATARIF", kDlgkrankenT, krankenRowY(2), 50, kX10),
    number(117, "SLESTABEITRAG", kDlgkrankenB, krankenRowY(2), 40),
    choice(118, "CMBSTABETT", kS, krankenRowY(2), 52),
    label(119, nullptr, "Chefarzterstattung:", kS + 56, krankenRowY(2), 70),
    choice(120, "CMBSTAGOAE", kS + 128, krankenRowY(2), 66),
    label(121, "TXTZAHN", "Za&hn", kDlgkrankenL, krankenRowY(3), 50),
    text(122, "SLEZAHTARIF", kDlgkrankenT, krankenRowY(3), 50, kX10),
    number(123, "SLEZAHBEITRAG", kDlgkrankenB, krankenRowY(3), 40),
    number(124, "SLEZAHKONS", kS, krankenRowY(3), 18),
    label(125, nullptr, "% Erhalt", kS + 20, krankenRowY(3), 32),
    number(126, "SLEZAHPROTH", kS + 54, krankenRowY(3), 18),
    label(127, nullptr, "% Ersatz", kS + 74, krankenRowY(3), 32),
    number(128, "SLEZAHKFO", kS + 108, krankenRowY(3), 18),
    label(129, nullptr, "% KFO", kS + 128, krankenRowY(3), 24),
    label(130, nullptr, "bis", kS + 154, krankenRowY(3), 12),
    number(131, "SLEZAHSUMBEGR", kS + 168, krankenRowY(3), 44),
    label(132, nullptr, "&1.-5.Jahr", kDlgkrankenL, krankenRowY(4), 50),
    number(133, "SLEZAH1JAHR", kDlgkrankenT, krankenRowY(4), 44),
    number(134, "SLEZAH2JAHR", kDlgkrankenT + 48, krankenRowY(4), 44),
    number(135, "SLEZAH3JAHR", kDlgkrankenT + 96, krankenRowY(4), 44),
    number(136, "SLEZAH4JAHR", kDlgkrankenT + 144, krankenRowY(4), 44),
    number(137, "SLEZAH5JAHR", kDlgkrankenT + 192, krankenRowY(4), 44),
    label(138, nullptr, "Summenbegr.", kDlgkrankenT + 240, krankenRowY(4), 50),
    label(139, nullptr, "PStudentKV", kDlgkrankenL, krankenRowY(5), 50),
    text(140, "SLEPSKVTARIF", kDlgkrankenT, krankenRowY(5), 50, kX10),
    number(141, "SLEPSKVBEITR", kDlgkrankenB, krankenRowY(5), 40),
    label(142, nullptr, "Karenz:", kS, krankenRowY(6), 28),
    label(143, "FIXEDTEXT27", "Wert:", kS + 30, krankenRowY(6), 30),
    label(144, nullptr, "PKV:", kS + 78, krankenRowY(6), 30),
    label(145, nullptr, "Tagegeld 1", kDlgkrankenL, kTG, 50),
    text(146, "SLETGTARIF1", kDlgkrankenT, kTG, 50, kX10),
    number(147, "SLETGBEITRAG1", kDlgkrankenB, kTG, 40),
    number(148, "SLETGKARR1", kS, kTG, 22),
    number(149, "SLETGK1BETRAG", kS + 30, kTG, 44),
    choice(150, "CMBTG1GESELL", kS + 78, kTG, 84),
    label(151, nullptr, "Tagegeld 2", kDlgkrankenL, kTG + kRow, 50),
    text(152, "SLETGTARIF2", kDlgkrankenT, kTG + kRow, 50, kX10),
    number(153, "SLETGBEITRAG2", kDlgkrankenB, kTG + kRow, 40),
    number(154, "SLETGKARR2", kS, kTG + kRow, 22),
    number(155, "SLETGK2BETRAG", kS + 30, kTG + kRow, 44),
    choice(156, "CMBTG2GESELL", kS + 78, kTG + kRow, 84),
    label(157, nullptr, "Tagegeld 3", kDlgkrankenL, kTG + 2 * kRow, 50),
    text(158, "SLETGTARIF3", kDlgkrankenT, kTG + 2 * kRow, 50, kX10),
    number(159, "SLETGBEITRAG3", kDlgkrankenB, kTG + 2 * kRow, 40),
    number(160, "SLETGKARR3", kS, kTG + 2 * kRow, 22),
    number(161, "SLETGK3BETRAG", kS + 30, kTG + 2 * kRow, 44),
    choice(162, "CMBTG3GESELL", kS + 78, kTG + 2 * kRow, 84),
    button(163, "PSHKRANKENZUSATZ", "Zusatzversicherungen", 300, 262, 100),
};

// Returned by reference from form() and also handed to LinePage, so it has to stay a namespace
// constant with static storage. The width is set by the supplement button, which ends at 300 + 100
// = 400 of 406 units.
constexpr gui::FormSpec kDlgkrankenForm{.name = "dlgKranken_vo",
                                        .caption = nullptr,
                                        .width = 406,
                                        .height = 282,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kDlgkrankenRows};

// Pairs each input with its field in VKranken.dbf. Entries without a Bind kind are the tariff
// texts. Numbers add their size: money has two decimals, while percentages and waiting periods are
// 3, 0. Every two-decimal field here also appears in the page's half of kDlgkrankenAmounts, and a
// new money field needs an entry in both tables.
constexpr FieldBinding kDlgkrankenFields[] = {
    {"SLEKOMTARIF", "KOMTARIF"},
    {"SLEKOMBEITRAG", "KOMBEITRAG", Bind::Number, 7, 2},
    {"SLEAMBTARIF", "AMBTARIF"},
    {"SLEAMBBEITRAG", "AMBBEITRAG", Bind::Number, 7, 2},
    {"SLEAMBPROZENT", "AMBPROZENT", Bind::Number, 3, 0},
    {"CHKAMBBIS", "AMBBIS", Bind::Check},
    {"SLEAMBSB", "AMBSB", Bind::Number, 8, 2},
    {"SLESTATARIF", "STATARIF"},
    {"SLESTABEITRAG", "STABEITRAG", Bind::Number, 7, 2},
    {"CMBSTABETT", "STABETT", Bind::Choice},
    {"CMBSTAGOAE", "STAGOAE", Bind::Choice},
    {"SLEZAHTARIF", "ZAHTARIF"},
    {"SLEZAHBEITRAG", "ZAHBEITRAG", Bind::Number, 7, 2},
    {"SLEZAHKONS", "ZAHKONS", Bind::Number, 3, 0},
    {"SLEZAHPROTH", "ZAHPROTH", Bind::Number, 3, 0},
    {"SLEZAHKFO", "ZAHKFO", Bind::Number, 3, 0},
    {"SLEZAHSUMBEGR", "ZAHSUMBEGR", Bind::Number, 8, 2},
    {"SLEZAH1JAHR", "ZAH1JAHR", Bind::Number, 8, 2},
    {"SLEZAH2JAHR", "ZAH2JAHR", Bind::Number, 8, 2},
    {"SLEZAH3JAHR", "ZAH3JAHR", Bind::Number, 8, 2},
    {"SLEZAH4JAHR", "ZAH4JAHR", Bind::Number, 8, 2},
    {"SLEZAH5JAHR", "ZAH5JAHR", Bind::Number, 8, 2},
    {"SLEPSKVTARIF", "PSKVTARIF"},
    {"SLEPSKVBEITR", "PSKVBEITR", Bind::Number, 7, 2},
    {"SLETGTARIF1", "TGTARIF1"},
    {"SLETGBEITRAG1", "TGBEITRAG1", Bind::Number, 7, 2},
    {"SLETGKARR1", "TGKARR1", Bind::Number, 3, 0},
    {"SLETGK1BETRAG", "TGK1BETRAG", Bind::Number, 6, 2},
    {"CMBTG1GESELL", "TG1GESELL", Bind::Choice},
    {"SLETGTARIF2", "TGTARIF2"},
    {"SLETGBEITRAG2", "TGBEITRAG2", Bind::Number, 7, 2},
    {"SLETGKARR2", "TGKARR2", Bind::Number, 3, 0},
    {"SLETGK2BETRAG", "TGK2BETRAG", Bind::Number, 6, 2},
    {"CMBTG2GESELL", "TG2GESELL", Bind::Choice},
    {"SLETGTARIF3", "TGTARIF3"},
    {"SLETGBEITRAG3", "TGBEITRAG3", Bind::Number, 7, 2},
    {"SLETGKARR3", "TGKARR3", Bind::Number, 3, 0},
    {"SLETGK3BETRAG", "TGK3BETRAG", Bind::Number, 6, 2},
    {"CMBTG3GESELL", "TG3GESELL", Bind::Choice},
};

// Covers the whole row, not just the page's controls, because the supplement dialog does not
// convert anything itself. Its half matches the two-decimal entries of kDlgkrankenzusatzFields. An
// amount left out here would keep its old figure when the rest of the row changes currency.
constexpr const char* kDlgkrankenAmounts[] = {
    // the page's
    "KOMBEITRAG", "AMBBEITRAG", "AMBSB", "STABEITRAG", "ZAHBEITRAG", "ZAHSUMBEGR", "ZAH1JAHR",
    "ZAH2JAHR", "ZAH3JAHR", "ZAH4JAHR", "ZAH5JAHR", "PSKVBEITR", "TGBEITRAG1", "TGK1BETRAG",
    "TGBEITRAG2", "TGK2BETRAG", "TGBEITRAG3", "TGK3BETRAG",
    // the supplement's
    "TGZBEITR1", "TGZK1BETR", "TGZBEITR2", "TGZK2BETR", "PFPFBEITR", "PFZBEITRAG", "AMBZBEITR",
    "STAZBEITR", "KHTBEITRAG", "KHTBETRAG", "ZAHZBEITR", "ZAHZSUMBEG", "ZAHZ1JAHR", "ZAHZ2JAHR",
    "ZAHZ3JAHR", "ZAHZ4JAHR", "ZAHZ5JAHR", "GRGBEITRAG"};

}  // namespace

// Order and duplicates of the stored list are kept. A stored array of " A ", "  ", 7, "B" and "B"
// yields "A", "B", "B": the blank text and the number drop out. If the store holds no array the
// result is empty, and the insurer boxes then offer no names.
std::vector<std::string> privateHealthInsurers() {
    std::vector<std::string> names;
    const rt::Value list = GETSETGLOBAL("GESELLPKV");
    // The second test covers an array value without an array behind it, since the loop below
    // dereferences the pointer.
    if (!list.isArray() || !list.asArray()) return names;
    for (const rt::Value& v : *list.asArray()) {
        // Elements of another type are passed over, so one odd entry does not cost the rest of the
        // list.
        if (!v.isString()) continue;
        // Trimmed before the emptiness test, so that an entry of blanks alone is dropped too.
        std::string name = rt::trim(v.asString());
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// The span views a constant table and stays valid for the whole run, so callers may keep it. It is
// the same table the page passes to start().
std::span<const char* const> healthAmounts() {
    return kDlgkrankenAmounts;
}

// No command is bound at this level: the supplement button's handler is a member of DLGKRANKEN,
// which adds it in its own table.
TARVIK_COMMAND_TABLE(DLGKRANKEN_VO, LinePage)

const gui::FormSpec& DLGKRANKEN_VO::form() {
    return kDlgkrankenForm;
}

DLGKRANKEN_VO::DLGKRANKEN_VO(gui::Window* owner)
    : LinePage(owner, kDlgkrankenForm, {"VKranken.dbf", kDlgkrankenFields}) {}

// The text must equal the button's control name in kDlgkrankenRows, as it is what ties the click
// to the method.
TARVIK_COMMAND_TABLE(DLGKRANKEN, DLGKRANKEN_VO, {"PSHKRANKENZUSATZ", &DLGKRANKEN::PSHKRANKENZUSATZ})

DLGKRANKEN::DLGKRANKEN(const contracts::LinePageContext& context) : DLGKRANKEN_VO(&context.dialog) {
    // Called from this constructor's body and not from a base: by then insurers_ exists and
    // virtual calls reach this class's fillLists(). During the base constructors they would still
    // end in the base version.
    start(context,
          {.indexes = {"VKranken.ntx"}, .line = "Kranken-PKV", .amounts = kDlgkrankenAmounts});
}

void DLGKRANKEN::fillLists() {
    // The supplement dialog fills its own bed list with the same three texts, so a change of
    // wording belongs in both places.
    fillList("CMBSTABETT", {"1-Bett", "2-Bett", "Mehrbett"});
    fillList("CMBSTAGOAE", {"über GOÄ", "innerhalb GOÄ", "ohne"});
    // Read once per fill and kept, so the three allowance boxes and the supplement dialog opened
    // later offer the same names even if the store changes in between.
    insurers_ = privateHealthInsurers();
    for (const char* name : {"CMBTG1GESELL", "CMBTG2GESELL", "CMBTG3GESELL"}) {
        auto* box = control<gui::ComboBox>(name);
        // The lists are filled again at each read-in. Without clearing, four insurers would stand
        // there as eight after the second fill.
        box->clear();
        for (const std::string& insurer : insurers_) box->addItem(insurer);
    }
}

void DLGKRANKEN::PSHKRANKENZUSATZ() {
    // Without a table there is no row to edit, and the button then does nothing.
    dbf::DbServer* table = detail();
    if (table == nullptr) return;
    // The supplement works on the page's own server, so it must not outlive it. As a local object
    // it is gone when this method returns. The read-only state is taken at opening and stays fixed
    // for that dialog.
    DLGKRANKENZUSATZ supplement(this, *table, insurers_, readOnly());
    supplement.show();
}

}  // namespace lines
