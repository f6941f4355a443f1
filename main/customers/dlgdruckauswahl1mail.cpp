// The customer window's letter choice: a letter to the customer in front, or serial-letter data.
#include "main/customers/dlgdruckauswahl1mail.h"

#include "framework/aatarvik.h"
#include "main/customers/dtaadress.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace {

// Lays out the letter choice dialog from a constant table of controls and passes its events on to
// templates_, which carries out the work on the text templates, the confirming and the cancelling.
// The base class builds the controls in its constructor, so they exist when the derived
// constructor opens templates_ and looks up a button. registerLetterChoiceDialog makes the dialog
// available by name, shows it and hands its choice to the customer window.
constexpr gui::ControlRow radio(int id, const char* name, const char* text, int x, int y, int w,
                                std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::RadioButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 11,
            .style = style};
}
constexpr gui::ControlRow push(int id, const char* name, const char* text, int x, int y, int w) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 12};
}
// Takes a height as well, because the frames differ in height, while radio fixes 11 and push 12
// for their rows.
constexpr gui::ControlRow group(int id, const char* name, const char* text, int x, int y, int w,
                                int h) {
    return {.id = id,
            .kind = gui::ControlKind::GroupBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = h};
}

// The names tie the rows to the code: control() looks up PSHSERIENEMAIL, templates_ is given
// TXTFILTERS, and each push button has an entry of the same name in the command table below. A
// renamed row must be renamed there too. Positions depend on each other as well: the frame
// GRPVORLAGEBUTTON spans 10 to 198, and its three buttons end at 69, 134 and 191, so a wider one
// soon touches its neighbour.
constexpr gui::ControlRow kDlgdruckauswahl1mailRows[] = {
    radio(100, "RDBAKTUELL", "aktuellen Datensatz", 21, 20, 84, gui::style::Group),
    radio(101, "RDBALLE", "alle momentan selektierten Datensätze", 21, 33, 160),
    // Right of the radio button's caption and wide enough for a count of five digits.
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTFILTERS",
     .text = "(00)",
     .x = 183,
     .y = 33,
     .width = 44,
     .height = 12},
    group(103, "GRP1", "Brief / Serienbrief an:", 8, 6, 376, 57),
    push(104, "PSHPREVIEW", "&Brief erstellen", 264, 217, 53),
    push(105, "PSHABBRUCH", "&Abbruch", 330, 217, 53),
    group(106, "GRPVORLAGEN", "verfügbare Textvorlagen", 8, 66, 376, 139),
    {.id = 107,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKVORLAGE",
     .text = "mit Textvorlage",
     .x = 21,
     .y = 49,
     .width = 80,
     .height = 11},
    {.id = 108,
     .kind = gui::ControlKind::ListView,
     .name = "LVTEXTVORLAGEN",
     .x = 15,
     .y = 75,
     .width = 362,
     .height = 125},
    push(109, "PSHVORBEARBEITEN", "...Änd&ern", 16, 217, 53),
    push(110, "PSHVORLOESCHEN", "...&Löschen", 138, 217, 53),
    group(111, "GRPVORLAGEBUTTON", "Vorlage", 10, 208, 188, 26),
    push(112, "PSHUMBENENNEN", "...&Umbenennen", 74, 217, 60),
    push(113, "PSHSERIENEMAIL", "Serien E-Mail", 300, 20, 70),
};

// The height has to clear the lowest frame, which ends at 208 + 26 = 234, and the width the outer
// frames, which end at 8 + 376 = 384.
constexpr gui::FormSpec kDlgdruckauswahl1mailForm{.name = "DLGDRUCKAUSWAHL1MAIL_VO",
                                                  .caption = "Interessenten und Kunden",
                                                  .width = 396,
                                                  .height = 236,
                                                  .font = {"MS Sans Serif", 8},
                                                  .controls = kDlgdruckauswahl1mailRows};

}  // namespace

// Adds no commands; the buttons get theirs from the derived class's table.
TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1MAIL_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKAUSWAHL1MAIL_VO::form() {
    return kDlgdruckauswahl1mailForm;
}

DLGDRUCKAUSWAHL1MAIL_VO::DLGDRUCKAUSWAHL1MAIL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckauswahl1mailForm);
    fw::AATARVIK().applyTo(*this);
}

// PSHDRUCKEN and REFRESH have no button on the form; their entries let them be run by name like
// the others.
TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1MAIL, DLGDRUCKAUSWAHL1MAIL_VO,
                     {"PSHPREVIEW", &DLGDRUCKAUSWAHL1MAIL::PSHPREVIEW},
                     {"PSHDRUCKEN", &DLGDRUCKAUSWAHL1MAIL::PSHDRUCKEN},
                     {"PSHABBRUCH", &DLGDRUCKAUSWAHL1MAIL::PSHABBRUCH},
                     {"PSHSERIENEMAIL", &DLGDRUCKAUSWAHL1MAIL::PSHSERIENEMAIL},
                     {"PSHVORBEARBEITEN", &DLGDRUCKAUSWAHL1MAIL::PSHVORBEARBEITEN},
                     {"PSHUMBENENNEN", &DLGDRUCKAUSWAHL1MAIL::PSHUMBENENNEN},
                     {"PSHVORLOESCHEN", &DLGDRUCKAUSWAHL1MAIL::PSHVORLOESCHEN},
                     {"REFRESH", &DLGDRUCKAUSWAHL1MAIL::REFRESH})

DLGDRUCKAUSWAHL1MAIL::DLGDRUCKAUSWAHL1MAIL(gui::Window* owner, int count, const rt::Value&)
    : DLGDRUCKAUSWAHL1MAIL_VO(owner), templates_(*this, "K", "TXTFILTERS") {
    // The count is passed on as received. The constructor's last parameter is unnamed, so its
    // value has no effect.
    templates_.open(count);
    // The serial e-mail list is offered in the developer mode only.
    const bool developer =
        os::fileExists(os::resolvePath(shell::programFolders().inProgram("qjw.exe")));
    // Sets the visibility in both cases, so the outcome does not depend on how the form created
    // the button.
    if (developer)
        control("PSHSERIENEMAIL")->show();
    else
        control("PSHSERIENEMAIL")->hide();
}

DLGDRUCKAUSWAHL1MAIL::~DLGDRUCKAUSWAHL1MAIL() = default;

void DLGDRUCKAUSWAHL1MAIL::DELETELISTVIEWITEMS() {
    templates_.DELETELISTVIEWITEMS();
}

void DLGDRUCKAUSWAHL1MAIL::BUILDLISTVIEWITEMS() {
    templates_.BUILDLISTVIEWITEMS();
}

void DLGDRUCKAUSWAHL1MAIL::REFRESH() {
    templates_.REFRESH();
}

void DLGDRUCKAUSWAHL1MAIL::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    DLGDRUCKAUSWAHL1MAIL_VO::LISTVIEWCOLUMNCLICK(event);
    templates_.columnClick(event);
}

void DLGDRUCKAUSWAHL1MAIL::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    // A double click edits just as the button PSHVORBEARBEITEN does. The base handler runs after
    // the editing, whereas the column click and button handlers call theirs first.
    PSHVORBEARBEITEN();
    DLGDRUCKAUSWAHL1MAIL_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

void DLGDRUCKAUSWAHL1MAIL::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKAUSWAHL1MAIL_VO::BUTTONCLICK(event);
    // The base handler may return with the dialog already ended; templates_ then must not act on
    // the click any more.
    if (isEnded()) return;
    templates_.buttonClick(event.name());
}

bool DLGDRUCKAUSWAHL1MAIL::VORLAGEAUSWAHL() {
    return templates_.VORLAGEAUSWAHL();
}

// The button "Brief erstellen" carries this name, yet it shows no preview of its own: it confirms
// the choice exactly as PSHDRUCKEN does.
void DLGDRUCKAUSWAHL1MAIL::PSHPREVIEW() {
    PSHDRUCKEN();
}

void DLGDRUCKAUSWAHL1MAIL::PSHDRUCKEN() {
    templates_.confirm();
}

void DLGDRUCKAUSWAHL1MAIL::PSHABBRUCH() {
    templates_.cancel();
}

bool DLGDRUCKAUSWAHL1MAIL::QUERYCLOSE(const gui::Event& event) {
    // The base class decides first. If it refuses, the dialog stays open and templates_ must not
    // be told that it is closing.
    if (!DLGDRUCKAUSWAHL1MAIL_VO::QUERYCLOSE(event)) return false;
    templates_.closing();
    return true;
}

void DLGDRUCKAUSWAHL1MAIL::PSHSERIENEMAIL() {
    // The work belongs to the owner. Without an owner, or with one that lacks the command, the
    // click does nothing, and the dialog is not ended here in either case.
    if (owner() != nullptr && owner()->hasCommand("DATEITEXTVERARBEITUNGSERIENEMAIL"))
        owner()->runCommand("DATEITEXTVERARBEITUNGSERIENEMAIL");
}

void DLGDRUCKAUSWAHL1MAIL::PSHVORBEARBEITEN() {
    templates_.edit();
}

void DLGDRUCKAUSWAHL1MAIL::PSHUMBENENNEN() {
    templates_.rename();
}

void DLGDRUCKAUSWAHL1MAIL::PSHVORLOESCHEN() {
    templates_.remove();
}

namespace customers {

void registerLetterChoiceDialog() {
    shell::registerDialog("DLGDRUCKAUSWAHL1MAIL", [](gui::Window* owner,
                                                     const shell::Arguments& a) {
        // A missing first argument, or one that is not a number, counts as 0 records.
        const int count = !a.empty() && a[0].isNumber() ? int(a[0].asNumber()) : 0;
        DLGDRUCKAUSWAHL1MAIL dialog(owner, count, a.size() > 1 ? a[1] : rt::Value());
        // The choice is read after show() returns and before the local dialog is destroyed. A nil
        // choice is replaced by false, false and an empty text, so the customer window need not
        // handle nil.
        dialog.show();
        // Every way out leaves a three-element choice with the window.
        if (auto* window = dynamic_cast<DTAADRESS*>(owner))
            window->ADRUCKAUSWAHLMAIL(dialog.CHOICE().isNil()
                                          ? rt::Value::array({rt::Value(false), rt::Value(false),
                                                              rt::Value(std::string())})
                                          : dialog.CHOICE());
        // An owner that is not a DTAADRESS receives no choice, only this result.
        return dialog.result();
    });
}

}  // namespace customers
