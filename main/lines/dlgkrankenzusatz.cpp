// The modal dialog of a private health contract's supplementary covers, written into its row.
#include "main/lines/dlgkrankenzusatz.h"

#include "main/lines/linepage.h"
#include "main/lines/formrows.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using namespace formrows;

constexpr int kL = 5, kT = 62, kB = 114, kK = 158, kW = 188, kG = 236;
constexpr int y(int row) {
    return 18 + row * 14;
}

constexpr gui::ControlRow kRows[] = {
    label(100, nullptr, "Art", kL, 4, 40),
    label(101, nullptr, "Tarif", kT, 4, 40),
    label(102, nullptr, "Beitrag", kB, 4, 40),
    label(103, nullptr, "Karenz:", kK, 4, 28),
    label(104, nullptr, "Wert:", kW, 4, 30),
    label(105, nullptr, "Gesellschaft:", kG, 4, 60),
    label(106, nullptr, "TG1 Zusatz", kL, y(0), 56),
    text(107, "SLETGZTARIF1", kT, y(0), 50, kX10),
    number(108, "SLETGZBEITR1", kB, y(0), 40),
    number(109, "SLETGZKARR1", kK, y(0), 22),
    number(110, "SLETGZK1BETR", kW, y(0), 44),
    choice(111, "CMBTGZ1GESELL", kG, y(0), 84),
    label(112, nullptr, "TG2 Zusatz", kL, y(1), 56),
    text(113, "SLETGZTARIF2", kT, y(1), 50, kX10),
    number(114, "SLETGZBEITR2", kB, y(1), 40),
    number(115, "SLETGZKARR2", kK, y(1), 22),
    number(116, "SLETGZK2BETR", kW, y(1), 44),
    choice(117, "CMBTGZ2GESELL", kG, y(1), 84),
    label(118, nullptr, "Pflegepflicht", kL, y(2), 56),
    text(119, "SLEPFPFTARIF", kT, y(2), 50, kX10),
    number(120, "SLEPFPFBEITR", kB, y(2), 40),
    label(121, nullptr, "Pflegezusatz", kL, y(3), 56),
    text(122, "SLEPFZTARIF", kT, y(3), 50, kX10),
    number(123, "SLEPFZBEITRAG", kB, y(3), 40),
    label(124, nullptr, "AMB Zusatz", kL, y(4), 56),
    text(125, "SLEAMBZTARIF", kT, y(4), 50, kX10),
    number(126, "SLEAMBZBEITR", kB, y(4), 40),
    label(127, nullptr, "StatZusatz", kL, y(5), 56),
    text(128, "SLESTAZTARIF", kT, y(5), 50, kX10),
    number(129, "SLESTAZBEITR", kB, y(5), 40),
    choice(130, "CMBSTAZBETT", kK, y(5), 52),
    label(131, nullptr, "KHT Zusatz", kL, y(6), 56),
    text(132, "SLEKHTTARIF", kT, y(6), 50, kX10),
    number(133, "SLEKHTBEITRAG", kB, y(6), 40),
    number(134, "SLEKHTBETRAG", kW, y(6), 44),
    label(135, nullptr, "Zahnzusatz", kL, y(7), 56),
    text(136, "SLEZAHZTARIF", kT, y(7), 50, kX10),
    number(137, "SLEZAHZBEITR", kB, y(7), 40),
    label(138, nullptr, "Prozentsätze", kL, y(8), 56),
    number(139, "SLEZAHZKONS", kT, y(8), 18),
    label(140, nullptr, "% Erhalt", kT + 20, y(8), 32),
    number(141, "SLEZAHZPROTH", kT + 54, y(8), 18),
    label(142, nullptr, "% Ersatz", kT + 74, y(8), 32),
    number(143, "SLEZAHZKFO", kT + 108, y(8), 18),
    label(144, nullptr, "% KFO   bis", kT + 128, y(8), 40),
    number(145, "SLEZAHZSUMBEG", kT + 170, y(8), 44),
    label(146, nullptr, "Zahnstaffel", kL, y(9), 56),
    label(147, nullptr, "1.-5.Jahr", kL, y(10), 56),
    number(148, "SLEZAHZ1JAHR", kT, y(10), 44),
    number(149, "SLEZAHZ2JAHR", kT + 48, y(10), 44),
    number(150, "SLEZAHZ3JAHR", kT + 96, y(10), 44),
    number(151, "SLEZAHZ4JAHR", kT + 144, y(10), 44),
    number(152, "SLEZAHZ5JAHR", kT + 192, y(10), 44),
    label(153, nullptr, "GRG Zusatz", kL, y(11), 56),
    text(154, "SLEGRGTARIF", kT, y(11), 50, kX10),
    number(155, "SLEGRGBEITRAG", kB, y(11), 40),
    button(156, "PSHOK", "Schliessen", 262, y(12) + 4, 60),
};

constexpr gui::FormSpec kForm{.name = "dlgKrankenZusatz_vo",
                              .caption = "Zusatzversicherungen",
                              .width = 326,
                              .height = y(12) + 24,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

constexpr FieldBinding kFields[] = {
    {"SLETGZTARIF1", "TGZTARIF1"},
    {"SLETGZBEITR1", "TGZBEITR1", Bind::Number, 7, 2},
    {"SLETGZKARR1", "TGZKARR1", Bind::Number, 3, 0},
    {"SLETGZK1BETR", "TGZK1BETR", Bind::Number, 6, 2},
    {"CMBTGZ1GESELL", "TGZ1GESELL", Bind::Choice},
    {"SLETGZTARIF2", "TGZTARIF2"},
    {"SLETGZBEITR2", "TGZBEITR2", Bind::Number, 7, 2},
    {"SLETGZKARR2", "TGZKARR2", Bind::Number, 3, 0},
    {"SLETGZK2BETR", "TGZK2BETR", Bind::Number, 6, 2},
    {"CMBTGZ2GESELL", "TGZ2GESELL", Bind::Choice},
    {"SLEPFPFTARIF", "PFPFTARIF"},
    {"SLEPFPFBEITR", "PFPFBEITR", Bind::Number, 7, 2},
    {"SLEPFZTARIF", "PFZTARIF"},
    {"SLEPFZBEITRAG", "PFZBEITRAG", Bind::Number, 7, 2},
    {"SLEAMBZTARIF", "AMBZTARIF"},
    {"SLEAMBZBEITR", "AMBZBEITR", Bind::Number, 7, 2},
    {"SLESTAZTARIF", "STAZTARIF"},
    {"SLESTAZBEITR", "STAZBEITR", Bind::Number, 7, 2},
    {"CMBSTAZBETT", "STAZBETT", Bind::Choice},
    {"SLEKHTTARIF", "KHTTARIF"},
    {"SLEKHTBEITRAG", "KHTBEITRAG", Bind::Number, 7, 2},
    {"SLEKHTBETRAG", "KHTBETRAG", Bind::Number, 6, 2},
    {"SLEZAHZTARIF", "ZAHZTARIF"},
    {"SLEZAHZBEITR", "ZAHZBEITR", Bind::Number, 7, 2},
    {"SLEZAHZKONS", "ZAHZKONS", Bind::Number, 3, 0},
    {"SLEZAHZPROTH", "ZAHZPROTH", Bind::Number, 3, 0},
    {"SLEZAHZKFO", "ZAHZKFO", Bind::Number, 3, 0},
    {"SLEZAHZSUMBEG", "ZAHZSUMBEG", Bind::Number, 8, 2},
    {"SLEZAHZ1JAHR", "ZAHZ1JAHR", Bind::Number, 8, 2},
    {"SLEZAHZ2JAHR", "ZAHZ2JAHR", Bind::Number, 8, 2},
    {"SLEZAHZ3JAHR", "ZAHZ3JAHR", Bind::Number, 8, 2},
    {"SLEZAHZ4JAHR", "ZAHZ4JAHR", Bind::Number, 8, 2},
    {"SLEZAHZ5JAHR", "ZAHZ5JAHR", Bind::Number, 8, 2},
    {"SLEGRGTARIF", "GRGTARIF"},
    {"SLEGRGBEITRAG", "GRGBEITRAG", Bind::Number, 7, 2},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGKRANKENZUSATZ_VO, gui::DialogWindow)

const gui::FormSpec& DLGKRANKENZUSATZ_VO::form() {
    return kForm;
}

DLGKRANKENZUSATZ_VO::DLGKRANKENZUSATZ_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    gui::buildForm(*this, kForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGKRANKENZUSATZ, DLGKRANKENZUSATZ_VO, {"PSHOK", &DLGKRANKENZUSATZ::PSHOK})

DLGKRANKENZUSATZ::DLGKRANKENZUSATZ(gui::Window* owner, dbf::DbServer& table,
                                   const std::vector<std::string>& insurers, bool readOnly)
    : DLGKRANKENZUSATZ_VO(owner), table_(&table), readOnly_(readOnly) {
    for (const char* name : {"CMBTGZ1GESELL", "CMBTGZ2GESELL"}) {
        auto* box = control<gui::ComboBox>(name);
        for (const std::string& insurer : insurers) box->addItem(insurer);
    }
    auto* beds = control<gui::ComboBox>("CMBSTAZBETT");
    for (const char* bed : {"1-Bett", "2-Bett", "Mehrbett"}) beds->addItem(bed);
    read();
}

void DLGKRANKENZUSATZ::read() {
    showRow(*this, kFields, table_);
}

void DLGKRANKENZUSATZ::PSHOK() {
    if (!readOnly_ && table_->used() && !table_->eof()) putRow(*this, kFields, *table_);
    endDialog(1);
}

}  // namespace lines
