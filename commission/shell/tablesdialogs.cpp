// The notice of logged-in users that blocks the reorganisation, and the delete confirmation.

#include "commission/shell/tablesdialogs.h"

#include "framework/aatarvik.h"
#include "framework/mltitel.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/listbox.h"

namespace prov {

namespace {

using gui::ControlKind;

// Builds two modal dialogs from constant layouts: a notice listing logged-in users and a yes/no
// question before a delete. In each pair the _VO base class creates the controls and keeps
// pointers to those whose text or items change, and the derived class fills them and handles the
// buttons. Control names link the parts: the same strings stand in the layout rows, the control
// lookups and the command tables, so they must be changed together. A button ends its dialog
// through endDialog(), whose number the caller can read as the result.
constexpr gui::ControlRow kUserLogRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "OK",
     .x = 161,
     .y = 118,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT2",
     .text = "Achtung: Zur Reorganisation dürfen keine weiteren User angemeldet sein!",
     .x = 6,
     .y = 6,
     .width = 208,
     .height = 20},
    {.id = 102,
     .kind = ControlKind::ListBox,
     .name = "LSTUSER",
     .x = 6,
     .y = 44,
     .width = 208,
     .height = 68},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTANZAHLUSER",
     .text = "User sind derzeit angemeldet...",
     .x = 6,
     .y = 30,
     .width = 208,
     .height = 10},
};

// The list and the OK button share a right edge, 6 + 208 = 161 + 53 = 214, which leaves 6 of the
// 220 units as margin.
constexpr gui::FormSpec kUserLogForm{.name = "dlgUserLog_vo",
                                     .caption = "Administratormeldung",
                                     .width = 220,
                                     .height = 136,
                                     .controls = kUserLogRows};

// The rows below store the address of this font, so it has to be an object that lasts as long as
// they do, not a temporary.
constexpr gui::FontSpec kTablesdialogsBold{.family = "MS Sans Serif", .pointSize = 8, .bold = true};

// TXT1, TXTBESCHREIBUNG and TXT2 read as one sentence over three lines, 14 units apart (y 34, 48,
// 62). The middle line and the title bar carry no text here because the DLGLOESCHEN constructor
// sets both.
constexpr gui::ControlRow kLoeschenRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHNEIN",
     .text = "&Nein",
     .x = 163,
     .y = 92,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 0,
     .y = 0,
     .width = 222,
     .height = 20,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX1",
     .x = 6,
     .y = 24,
     .width = 210,
     .height = 62},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Soll der aktuelle Datensatz",
     .x = 14,
     .y = 34,
     .width = 194,
     .height = 10},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHJA",
     .text = "&Ja",
     .x = 104,
     .y = 92,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXTBESCHREIBUNG",
     .x = 14,
     .y = 48,
     .width = 194,
     .height = 10,
     .font = &kTablesdialogsBold},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "wirklich gelöscht werden?",
     .x = 14,
     .y = 62,
     .width = 194,
     .height = 10},
};

// The width leaves 6 units to the right of both the group box (6 + 210 = 216) and the "&Nein"
// button (163 + 53 = 216).
constexpr gui::FormSpec kLoeschenForm{.name = "dlgLoeschen_vo",
                                      .caption = "Löschen bestätigen...",
                                      .width = 222,
                                      .height = 110,
                                      .controls = kLoeschenRows};

}  // namespace

// --- DLGUSERLOG -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGUSERLOG_VO, gui::DialogWindow)

DLGUSERLOG_VO::DLGUSERLOG_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // The controls exist only after this call, so the lookups below have to follow it.
    gui::buildForm(*this, kUserLogForm);
    fw::AATARVIK().applyTo(*this);
    txtAnzahlUser_ = control<gui::FixedText>("TXTANZAHLUSER");
    lstUser_ = control<gui::ListBox>("LSTUSER");
}

// "PSHOK" is the button's name in kUserLogRows; this entry is what leads a press to the method.
TARVIK_COMMAND_TABLE(DLGUSERLOG, DLGUSERLOG_VO, {"PSHOK", &DLGUSERLOG::PSHOK})

DLGUSERLOG::DLGUSERLOG(gui::Window* owner, const std::vector<std::string>& names)
    : DLGUSERLOG_VO(owner) {
    // Replaces the layout's text with one that starts with the count: three names give "3 User
    // sind derzeit angemeldet...". An empty vector gives "0 User" over an empty list.
    txtAnzahlUser_->setText(std::to_string(names.size()) + " User sind derzeit angemeldet...");
    // Each name is inserted at its own index, starting at 0, which keeps the order of the vector.
    for (std::size_t i = 0; i < names.size(); ++i) lstUser_->insertItem(int(i), names[i]);
}

void DLGUSERLOG::PSHOK() {
    endDialog(1);
}

// --- DLGLOESCHEN ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGLOESCHEN_VO, gui::DialogWindow)

DLGLOESCHEN_VO::DLGLOESCHEN_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // The layout contains a control of the class "MLGRADIENTTITEL", so the title bar classes are
    // registered before the form is built.
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kLoeschenForm);
    txtBeschreibung_ = control<gui::FixedText>("TXTBESCHREIBUNG");
}

// Both buttons need an entry, since they end the dialog with different numbers.
TARVIK_COMMAND_TABLE(DLGLOESCHEN, DLGLOESCHEN_VO, {"PSHJA", &DLGLOESCHEN::PSHJA},
                     {"PSHNEIN", &DLGLOESCHEN::PSHNEIN})

DLGLOESCHEN::DLGLOESCHEN(gui::Window* owner, std::string_view description) : DLGLOESCHEN_VO(owner) {
    // The title bar is found by its control name, which works here because the base constructor
    // has already built the form.
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Löschen eines Datensatzes");
    // An empty description leaves the bold middle line blank, and the question still reads as a
    // sentence.
    txtBeschreibung_->setText(description);
}

void DLGLOESCHEN::PSHJA() {
    endDialog(1);
}

void DLGLOESCHEN::PSHNEIN() {
    endDialog(2);
}

}  // namespace prov
