// The broker window's letter choice: a letter to the shown broker or a serial letter to all.
#include "main/reports/dlgdruckvermittlermail.h"

#include "framework/aatarvik.h"
#include "main/reports/choiceforms.h"
#include "main/shell/serviceregistry.h"

namespace reports {

namespace {

using namespace choiceform;

// The button captioned "&Brief erstellen" is the row PSHPREVIEW. The two radio buttons form one
// set, started by the Group style on RDBAKTUELL. The names also matter outside this table: the
// commands are bound by them, and the template part is given TXTRECCOUNT by name.
constexpr gui::ControlRow kDlgdruckvermittlermailRows[] = {
    radio(100, "RDBAKTUELL", "aktuellen Datensatz", 21, 20, 84, 11, gui::style::Group),
    radio(101, "RDBALLE", "alle Datensätze", 21, 33, 68),
    // Right of the radio button's caption and wide enough for a count of four digits.
    fixed(102, "TXTRECCOUNT", "(00)", 91, 33, 30),
    group(103, "GRP1", "Brief / Serienbrief an:", 8, 6, 376, 57),
    push(104, "PSHPREVIEW", "&Brief erstellen", 264, 217, 53),
    push(105, "PSHABBRUCH", "&Abbruch", 330, 217, 53),
    check(106, "CHKVORLAGE", "mit Textvorlage", 21, 49, 80),
    {.id = 107,
     .kind = gui::ControlKind::ListView,
     .name = "LVTEXTVORLAGEN",
     .x = 15,
     .y = 75,
     .width = 362,
     .height = 125},
    group(108, "GRPVORLAGEN", "verfügbare Textvorlagen", 8, 66, 376, 139),
    push(109, "PSHVORBEARBEITEN", "...Änd&ern", 16, 217, 53),
    push(110, "PSHVORLOESCHEN", "...&Löschen", 138, 217, 53),
    group(111, "GRPVORLAGEBUTTON", "Vorlage", 10, 208, 188, 26),
    push(112, "PSHUMBENENNEN", "...&Umbenennen", 74, 217, 60),
};

constexpr gui::FormSpec kDlgdruckvermittlermailForm{.name = "dlgDruckVermittlerMail",
                                                    .caption = "Vermittler",
                                                    .width = 396,
                                                    .height = 236,
                                                    .font = {"MS Sans Serif", 8},
                                                    .controls = kDlgdruckvermittlermailRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLERMAIL_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKVERMITTLERMAIL_VO::form() {
    return kDlgdruckvermittlermailForm;
}

DLGDRUCKVERMITTLERMAIL_VO::DLGDRUCKVERMITTLERMAIL_VO(gui::Window* owner, const rt::Value&)
    : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckvermittlermailForm);
    fw::AATARVIK().applyTo(*this);
}

// REFRESH and PSHDRUCKEN have no button row in the form; they are reached as commands by name, and
// PSHDRUCKEN also through PSHPREVIEW.
TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLERMAIL, DLGDRUCKVERMITTLERMAIL_VO,
                     {"PSHPREVIEW", &DLGDRUCKVERMITTLERMAIL::PSHPREVIEW},
                     {"PSHDRUCKEN", &DLGDRUCKVERMITTLERMAIL::PSHDRUCKEN},
                     {"PSHABBRUCH", &DLGDRUCKVERMITTLERMAIL::PSHABBRUCH},
                     {"PSHVORBEARBEITEN", &DLGDRUCKVERMITTLERMAIL::PSHVORBEARBEITEN},
                     {"PSHUMBENENNEN", &DLGDRUCKVERMITTLERMAIL::PSHUMBENENNEN},
                     {"PSHVORLOESCHEN", &DLGDRUCKVERMITTLERMAIL::PSHVORLOESCHEN},
                     {"REFRESH", &DLGDRUCKVERMITTLERMAIL::REFRESH})

DLGDRUCKVERMITTLERMAIL::DLGDRUCKVERMITTLERMAIL(gui::Window* owner, int count,
                                               const rt::Value& extra)
    : DLGDRUCKVERMITTLERMAIL_VO(owner, extra), templates_(*this, "B", "TXTRECCOUNT") {
    // The base class is constructed before the member templates_, so the controls exist by the
    // time the template part receives the dialog and opens with the count.
    templates_.open(count);
}

DLGDRUCKVERMITTLERMAIL::~DLGDRUCKVERMITTLERMAIL() = default;

// This and the following list methods only pass on to templates_, which holds the list's state;
// the dialog keeps no copy that could drift from it.
void DLGDRUCKVERMITTLERMAIL::DELETELISTVIEWITEMS() {
    templates_.DELETELISTVIEWITEMS();
}

void DLGDRUCKVERMITTLERMAIL::BUILDLISTVIEWITEMS() {
    templates_.BUILDLISTVIEWITEMS();
}

void DLGDRUCKVERMITTLERMAIL::REFRESH() {
    templates_.REFRESH();
}

// The base class handles the click first, then the template part gets the same event to sort by
// the clicked column.
void DLGDRUCKVERMITTLERMAIL::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    DLGDRUCKVERMITTLERMAIL_VO::LISTVIEWCOLUMNCLICK(event);
    templates_.columnClick(event);
}

// A double click on a template does the same as the button "...Änd&ern". The edit command runs
// before the base class sees the event.
void DLGDRUCKVERMITTLERMAIL::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHVORBEARBEITEN();
    DLGDRUCKVERMITTLERMAIL_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

void DLGDRUCKVERMITTLERMAIL::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKVERMITTLERMAIL_VO::BUTTONCLICK(event);
    // The base call may already have run a command that ended the dialog, such as "&Abbruch". The
    // template part must then no longer react to the button, since the choice is settled.
    if (isEnded()) return;
    templates_.buttonClick(event.name());
}

bool DLGDRUCKVERMITTLERMAIL::VORLAGEAUSWAHL() {
    return templates_.VORLAGEAUSWAHL();
}

// Both command names lead to the same confirmation, so this dialog has no separate result for a
// preview as the print choices have.
void DLGDRUCKVERMITTLERMAIL::PSHPREVIEW() {
    PSHDRUCKEN();
}

void DLGDRUCKVERMITTLERMAIL::PSHDRUCKEN() {
    templates_.confirm();
}

void DLGDRUCKVERMITTLERMAIL::PSHABBRUCH() {
    // Cancelling goes through the template part instead of a plain endDialog, because the owner is
    // also handed an array in this case.
    templates_.cancel();
}

bool DLGDRUCKVERMITTLERMAIL::QUERYCLOSE(const gui::Event& event) {
    // The base class may refuse the close. Only when it agrees is the template part told, so a
    // refused close leaves the choice of the still open dialog untouched.
    if (!DLGDRUCKVERMITTLERMAIL_VO::QUERYCLOSE(event)) return false;
    templates_.closing();
    return true;
}

void DLGDRUCKVERMITTLERMAIL::PSHVORBEARBEITEN() {
    templates_.edit();
}

void DLGDRUCKVERMITTLERMAIL::PSHUMBENENNEN() {
    templates_.rename();
}

void DLGDRUCKVERMITTLERMAIL::PSHVORLOESCHEN() {
    templates_.remove();
}

void registerBrokerLetterDialog() {
    // Callers elsewhere can open the dialog by its name without including this class. The dialog
    // lives on the stack of the runner, so its result is read after show() and before it is
    // destroyed; the array choice is not part of the return value.
    shell::registerDialog(
        "DLGDRUCKVERMITTLERMAIL", [](gui::Window* owner, const shell::Arguments& a) {
            // A missing or non-numeric first argument counts as 0 instead of failing; a numeric
            // 12.0 becomes 12.
            const int count = !a.empty() && a[0].isNumber() ? int(a[0].asNumber()) : 0;
            // A call with a single argument passes a nil value as extra.
            DLGDRUCKVERMITTLERMAIL dialog(owner, count, a.size() > 1 ? a[1] : rt::Value());
            dialog.show();
            return dialog.result();
        });
}

}  // namespace reports
