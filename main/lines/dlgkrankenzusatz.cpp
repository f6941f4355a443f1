// The modal dialog of a private health contract's supplementary covers, written into its row.
#include "main/lines/dlgkrankenzusatz.h"

#include "main/lines/linepage.h"
#include "main/lines/formrows.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using namespace formrows;

// Six columns, with waiting period, value and insurer each in their own. The insurer boxes are 84
// wide and end at 236 + 84 = 320, just inside the form's 326.
constexpr int kDlgkrankenzusatzL = 5, kDlgkrankenzusatzT = 62, kDlgkrankenzusatzB = 114, kK = 158,
              kDlgkrankenzusatzW = 188, kG = 236;
// Same grid as the health page: row 0 is at 18, row 11 at 18 + 11 * 14 = 172. Row 12, at 186,
// positions the closing button and gives the form its height, so a further line means raising that
// index in both places.
constexpr int zusatzRowY(int row) {
    return 18 + row * 14;
}

// The dental supplement takes four rows: tariff and premium in row 7, percentages and limit in row
// 8, a caption alone in row 9 and the five yearly limits in row 10. Rows 8 and 10 ignore the
// column constants right of the tariff and count their offsets from it. Named controls must match
// kDlgkrankenzusatzFields, the list fills in the constructor and the command table.
constexpr gui::ControlRow kDlgkrankenzusatzRows[] = {
    label(100, nullptr, "Art", kDlgkrankenzusatzL, 4, 40),
    label(101, nullptr, "Tarif", kDlgkrankenzusatzT, 4, 40),
    label(102, nullptr, "Beitrag", kDlgkrankenzusatzB, 4, 40),
    label(103, nullptr, "Karenz:", kK, 4, 28),
    label(104, nullptr, "Wert:", kDlgkrankenzusatzW, 4, 30),
    label(105, nullptr, "Gesellschaft:", kG, 4, 60),
    label(106, nullptr, "TG1 Zusatz", kDlgkrankenzusatzL, zusatzRowY(0), 56),
    text(107, "SLETGZTARIF1", kDlgkrankenzusatzT, zusatzRowY(0), 50, kX10),
    number(108, "SLETGZBEITR1", kDlgkrankenzusatzB, zusatzRowY(0), 40),
    number(109, "SLETGZKARR1", kK, zusatzRowY(0), 22),
    number(110, "SLETGZK1BETR", kDlgkrankenzusatzW, zusatzRowY(0), 44),
    choice(111, "CMBTGZ1GESELL", kG, zusatzRowY(0), 84),
    label(112, nullptr, "TG2 Zusatz", kDlgkrankenzusatzL, zusatzRowY(1), 56),
    text(113, "SLETGZTARIF2", kDlgkrankenzusatzT, zusatzRowY(1), 50, kX10),
    number(114, "SLETGZBEITR2", kDlgkrankenzusatzB, zusatzRowY(1), 40),
    number(115, "SLETGZKARR2", kK, zusatzRowY(1), 22),
    number(116, "SLETGZK2BETR", kDlgkrankenzusatzW, zusatzRowY(1), 44),
    choice(117, "CMBTGZ2GESELL", kG, zusatzRowY(1), 84),
    label(118, nullptr, "Pflegepflicht", kDlgkrankenzusatzL, zusatzRowY(2), 56),
    text(119, "SLEPFPFTARIF", kDlgkrankenzusatzT, zusatzRowY(2), 50, kX10),
    number(120, "SLEPFPFBEITR", kDlgkrankenzusatzB, zusatzRowY(2), 40),
    label(121, nullptr, "Pflegezusatz", kDlgkrankenzusatzL, zusatzRowY(3), 56),
    text(122, "SLEPFZTARIF", kDlgkrankenzusatzT, zusatzRowY(3), 50, kX10),
    number(123, "SLEPFZBEITRAG", kDlgkrankenzusatzB, zusatzRowY(3), 40),
    label(124, nullptr, "AMB Zusatz", kDlgkrankenzusatzL, zusatzRowY(4), 56),
    text(125, "SLEAMBZTARIF", kDlgkrankenzusatzT, zusatzRowY(4), 50, kX10),
    number(126, "SLEAMBZBEITR", kDlgkrankenzusatzB, zusatzRowY(4), 40),
    label(127, nullptr, "StatZusatz", kDlgkrankenzusatzL, zusatzRowY(5), 56),
    text(128, "SLESTAZTARIF", kDlgkrankenzusatzT, zusatzRowY(5), 50, kX10),
    number(129, "SLESTAZBEITR", kDlgkrankenzusatzB, zusatzRowY(5), 40),
    choice(130, "CMBSTAZBETT", kK, zusatzRowY(5), 52),
    label(131, nullptr, "KHT Zusatz", kDlgkrankenzusatzL, zusatzRowY(6), 56),
    text(132, "SLEKHTTARIF", kDlgkrankenzusatzT, zusatzRowY(6), 50, kX10),
    number(133, "SLEKHTBEITRAG", kDlgkrankenzusatzB, zusatzRowY(6), 40),
    number(134, "SLEKHTBETRAG", kDlgkrankenzusatzW, zusatzRowY(6), 44),
    label(135, nullptr, "Zahnzusatz", kDlgkrankenzusatzL, zusatzRowY(7), 56),
    text(136, "SLEZAHZTARIF", kDlgkrankenzusatzT, zusatzRowY(7), 50, kX10),
    number(137, "SLEZAHZBEITR", kDlgkrankenzusatzB, zusatzRowY(7), 40),
    label(138, nullptr, "Prozentsätze", kDlgkrankenzusatzL, zusatzRowY(8), 56),
    number(139, "SLEZAHZKONS", kDlgkrankenzusatzT, zusatzRowY(8), 18),
    label(140, nullptr, "% Erhalt", kDlgkrankenzusatzT + 20, zusatzRowY(8), 32),
    number(141, "SLEZAHZPROTH", kDlgkrankenzusatzT + 54, zusatzRowY(8), 18),
    label(142, nullptr, "% Ersatz", kDlgkrankenzusatzT + 74, zusatzRowY(8), 32),
    number(143, "SLEZAHZKFO", kDlgkrankenzusatzT + 108, zusatzRowY(8), 18),
    label(144, nullptr, "% KFO   bis", kDlgkrankenzusatzT + 128, zusatzRowY(8), 40),
    number(145, "SLEZAHZSUMBEG", kDlgkrankenzusatzT + 170, zusatzRowY(8), 44),
    label(146, nullptr, "Zahnstaffel", kDlgkrankenzusatzL, zusatzRowY(9), 56),
    label(147, nullptr, "1.-5.Jahr", kDlgkrankenzusatzL, zusatzRowY(10), 56),
    number(148, "SLEZAHZ1JAHR", kDlgkrankenzusatzT, zusatzRowY(10), 44),
    number(149, "SLEZAHZ2JAHR", kDlgkrankenzusatzT + 48, zusatzRowY(10), 44),
    number(150, "SLEZAHZ3JAHR", kDlgkrankenzusatzT + 96, zusatzRowY(10), 44),
    number(151, "SLEZAHZ4JAHR", kDlgkrankenzusatzT + 144, zusatzRowY(10), 44),
    number(152, "SLEZAHZ5JAHR", kDlgkrankenzusatzT + 192, zusatzRowY(10), 44),
    label(153, nullptr, "GRG Zusatz", kDlgkrankenzusatzL, zusatzRowY(11), 56),
    text(154, "SLEGRGTARIF", kDlgkrankenzusatzT, zusatzRowY(11), 50, kX10),
    number(155, "SLEGRGBEITRAG", kDlgkrankenzusatzB, zusatzRowY(11), 40),
    button(156, "PSHOK", "Schliessen", 262, zusatzRowY(12) + 4, 60),
};

// The one table behind reading, checking and writing: showRow, acceptRow and putRow all walk it,
// and the text ties are derived from it. A control missing here would show nothing from the row
// and lose what was typed. A new money field also needs an entry in healthAmounts(), since the
// page converts it.
constexpr FieldBinding kDlgkrankenzusatzFields[] = {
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

// The texts the dialog stores, tied to their fields (FormSpec::fields).
constexpr auto kDlgkrankenzusatzTies =
    textTies<textBindingCount(kDlgkrankenzusatzFields)>(kDlgkrankenzusatzFields, "VKranken.dbf");

// The height follows the rows: 186 + 24 = 210, with the button's top at 190. The ties are given
// here because this dialog is no LinePage and so does not hand its field table to that base.
constexpr gui::FormSpec kDlgkrankenzusatzForm{.name = "dlgKrankenZusatz_vo",
                                              .caption = "Zusatzversicherungen",
                                              .width = 326,
                                              .height = zusatzRowY(12) + 24,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDlgkrankenzusatzRows,
                                              .fields = kDlgkrankenzusatzTies};

}  // namespace

// Derives from the plain dialog window, so the reading and saving of a line page are not available
// here. DLGKRANKENZUSATZ does both itself.
TARVIK_COMMAND_TABLE(DLGKRANKENZUSATZ_VO, gui::DialogWindow)

const gui::FormSpec& DLGKRANKENZUSATZ_VO::form() {
    return kDlgkrankenzusatzForm;
}

// The second argument makes the dialog modal, which lets the page open it as a local object.
DLGKRANKENZUSATZ_VO::DLGKRANKENZUSATZ_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // Creates the controls. The derived constructor looks them up by name in its body, which runs
    // only after this one has finished.
    gui::buildForm(*this, kDlgkrankenzusatzForm);
    ATARVIK().applyTo(*this);
}

// "Schliessen" is the only command. Closing by the close box does not pass through PSHOK, which is
// why nothing is written then.
TARVIK_COMMAND_TABLE(DLGKRANKENZUSATZ, DLGKRANKENZUSATZ_VO, {"PSHOK", &DLGKRANKENZUSATZ::PSHOK})

DLGKRANKENZUSATZ::DLGKRANKENZUSATZ(gui::Window* owner, dbf::DbServer& table,
                                   const std::vector<std::string>& insurers, bool readOnly)
    : DLGKRANKENZUSATZ_VO(owner), table_(&table), readOnly_(readOnly) {
    // The lists are filled before read(), so that the choices already exist when the row's stored
    // insurer and bed texts are shown. They need no clearing, since this runs once per dialog
    // object.
    for (const char* name : {"CMBTGZ1GESELL", "CMBTGZ2GESELL"}) {
        auto* box = control<gui::ComboBox>(name);
        // The names are copied into the boxes here and the reference is not kept, so the page may
        // refill its own list later without touching this dialog.
        for (const std::string& insurer : insurers) box->addItem(insurer);
    }
    auto* beds = control<gui::ComboBox>("CMBSTAZBETT");
    // The same texts as the page's CMBSTABETT list; keep the two alike.
    for (const char* bed : {"1-Bett", "2-Bett", "Mehrbett"}) beds->addItem(bed);
    // Ties the controls to their fields only if the table is open, the same condition PSHOK sets
    // before it writes.
    if (table_->used()) gui::tieToFields(*this, *table_);
    // Comes last, when controls, lists and ties are all in place.
    read();
}

// Fills the controls from the row the server stands on and does not move it. The position is the
// page's, and PSHOK writes to that same row.
void DLGKRANKENZUSATZ::read() {
    // Returns the fields whose content could not be read, so that the clerk hears of them and does
    // not take the control's content for the stored value.
    const auto unreadable = showRow(*this, kDlgkrankenzusatzFields, table_);
    unreadableTold_.tell(*this, *table_, unreadable);
}

// Checks first, writes second, closes last. For a read-only contract, a closed table or a server
// past its last row, the first two steps are skipped and the dialog just ends.
void DLGKRANKENZUSATZ::PSHOK() {
    // The order of the tests matters: eof() is asked only once the table is known to be open.
    if (!readOnly_ && table_->used() && !table_->eof()) {
        // What was typed is stored as shown or refused in words, the dialog kept open on it.
        if (!acceptRow(*this, kDlgkrankenzusatzFields, *table_)) return;
        // Reached only when acceptRow has passed the whole row, so a refused entry leaves the row
        // without the dialog's other changes as well. The return above also skips endDialog, which
        // keeps the typed values on screen for correction.
        putRow(*this, kDlgkrankenzusatzFields, *table_);
    }
    // The result is 1 whether or not anything was written; the page does not look at it.
    endDialog(1);
}

}  // namespace lines
