// The layouts of the login and new-password dialogs, for the form catalogue.

#include "commission/shell/loginforms.h"

#include "commission/shell/logindialogs.h"

namespace prov {

namespace {

// The user name and the password fields of the user table hold 15 characters: a longer entry
// could be stored only cut, and would then never match what was typed.
constexpr int kFieldWidth = 15;

// Holds the layouts of both password dialogs as constant tables and enters them in the form
// catalogue. Each dialog has an array of control rows and a form that adds caption, size and font;
// the base class constructors fetch the form through the detail functions and build the window
// from it. The names in the rows are a contract with the dialog code, which looks up edits and
// buttons by them and binds commands to them, so a renamed row needs the same change there.
constexpr gui::ControlRow kPasswortRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTUSERNAME",
     .text = "&Username:",
     .x = 36,
     .y = 35,
     .width = 44,
     .height = 8},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEUSERNAME",
     .x = 84,
     .y = 33,
     .width = 110,
     .height = 12,
     .maxLength = kFieldWidth,
     .className = "SLESTANDARD"},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTPASSWORT",
     .text = "&Passwort:",
     .x = 36,
     .y = 51,
     .width = 44,
     .height = 8},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT",
     .x = 84,
     .y = 49,
     .width = 110,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = kFieldWidth,
     .className = "SLESTANDARD"},
    {.id = 104,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "An&melden",
     .x = 141,
     .y = 70,
     .width = 53,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 105,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 84,
     .y = 70,
     .width = 53,
     .height = 14},
    {.id = 106,
     .kind = gui::ControlKind::FixedBitmap,
     .x = 6,
     .y = 6,
     .width = 21,
     .height = 19,
     .bitmap = "bmpPWKey"},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "FIXEDTEXT2",
     .text = "Bitte melden Sie sich mit Ihrem Usernamen und Passwort an",
     .x = 36,
     .y = 7,
     .width = 158,
     .height = 18},
};

// The size leaves a margin of 8 units round the controls: the edits and the login button end at 84
// + 110 = 141 + 53 = 194 of 202 across, the buttons at 70 + 14 = 84 of 92 down. A control that is
// moved or added needs the size adjusted with it.
constexpr gui::FormSpec kPasswortForm{.name = "DLGPASSWORT_VO",
                                      .caption = "...Login",
                                      .width = 202,
                                      .height = 92,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kPasswortRows};

// The ids start at 100 again, so they are unique only within one form. SLEPW1 and SLEPW2 are read
// by name when the entries are compared, and both carry the same length limit: with different
// limits, one long password typed twice could be cut differently and refused as unequal. The key
// bitmap has no name, as the dialog code never looks it up.
constexpr gui::ControlRow kPasswort2Rows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTPASSWORT",
     .text = "Passwort neu:",
     .x = 36,
     .y = 37,
     .width = 52,
     .height = 8},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPW1",
     .x = 92,
     .y = 35,
     .width = 102,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = kFieldWidth,
     .className = "SLESTANDARD"},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTWIEDERHOLUNG",
     .text = "Wiederholung:",
     .x = 36,
     .y = 53,
     .width = 52,
     .height = 8},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPW2",
     .x = 92,
     .y = 51,
     .width = 102,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = kFieldWidth,
     .className = "SLESTANDARD"},
    {.id = 104,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 141,
     .y = 72,
     .width = 53,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 105,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 84,
     .y = 72,
     .width = 53,
     .height = 14},
    {.id = 106,
     .kind = gui::ControlKind::FixedBitmap,
     .x = 6,
     .y = 6,
     .width = 21,
     .height = 19,
     .bitmap = "bmpPWKey"},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "FIXEDTEXT2",
     .text = "Dies ist Ihre erste Anmeldung",
     .x = 36,
     .y = 7,
     .width = 158,
     .height = 9},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .name = "FIXEDTEXT3",
     .text = "Bitte vergeben Sie ein neues Passwort",
     .x = 36,
     .y = 17,
     .width = 158,
     .height = 9},
};

// Two units taller than the login form because its button row sits at 72 instead of 70: 72 + 14 =
// 86, which again leaves 8 units below.
constexpr gui::FormSpec kPasswort2Form{.name = "DLGPASSWORT2_VO",
                                       .caption = "...Neues Passwort",
                                       .width = 202,
                                       .height = 94,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kPasswort2Rows};

}  // namespace

namespace detail {

// Hands out a reference to a constant that lasts for the whole run, so callers may keep it; the
// table itself stays private to these layouts.
const gui::FormSpec& dlgPasswortForm() {
    return kPasswortForm;
}

const gui::FormSpec& dlgPasswort2Form() {
    return kPasswort2Form;
}

}  // namespace detail

// The catalogue gets the _VO classes, whose constructors need nothing but an owner, whereas
// DLGPASSWORT also wants a data folder. The names given here repeat those in the two forms and
// have to stay equal to them. Entries are appended without a check, so a second call would list
// both forms twice.
void addLoginForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGPASSWORT_VO", gui::withOwner<DLGPASSWORT_VO>, {}});
    forms.push_back({"DLGPASSWORT2_VO", gui::withOwner<DLGPASSWORT2_VO>, {}});
}

}  // namespace prov
