// The layouts of the user list window and the user dialog, for the form catalogue.

#include "commission/shell/usersforms.h"

#include "commission/shell/dlgstammanwender.h"
#include "commission/shell/dtastammanwender.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Holds the layouts of the user list window and the user dialog as compile-time constants and
// enters both windows in the form catalogue. The label and edit helpers produce the repeated rows
// of the personal data, so their column positions are set in one place. The functions in detail
// hand out the finished forms by reference, and addUsersForms pairs each form name with a function
// that creates its window. No window is created here.
constexpr gui::FontSpec kUsersformsBold{"MS Sans Serif", 8, true};

// The three buttons at the lower left are 53 wide with gaps of 4, hence x = 4, 61 and 118.
// "&Schliessen" ends at 303 + 53 = 356, flush with the group box (4 + 352), so a change of one
// width shifts the others.
constexpr gui::ControlRow kListRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 303,
     .y = 182,
     .width = 53,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 2,
     .y = 2,
     .width = 356,
     .height = 16,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 4,
     .y = 22,
     .width = 352,
     .height = 154},
    {.id = 103,
     .kind = K::CustomControl,
     .name = "BBANWENDER",
     .x = 10,
     .y = 32,
     .width = 340,
     .height = 138,
     .className = "bBrowser"},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHANWENDERNEU",
     .text = "&Neu",
     .x = 4,
     .y = 182,
     .width = 53,
     .height = 14},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHANWENDERBEARBEITEN",
     .text = "&Bearbeiten",
     .x = 61,
     .y = 182,
     .width = 53,
     .height = 14},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHANWENDERLOESCHEN",
     .text = "&Löschen",
     .x = 118,
     .y = 182,
     .width = 53,
     .height = 14},
};

// The controls reach down to 182 + 14 = 196, which leaves 4 units below the buttons.
constexpr gui::FormSpec kListForm{.name = "DTASTAMMANWENDER_VO",
                                  .caption = "Stammdaten [Anwender]",
                                  .width = 360,
                                  .height = 200,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kListRows};

// One label and its edit of the personal data, the label left of the edit.
constexpr gui::ControlRow label(int id, const char* name, const char* text, int y) {
    // Callers pass a y two units below that of the edit, and two more are added here. "Vorname:"
    // passes 50 and so covers 52 to 60, while its edit covers 48 to 60: both end on the same lower
    // line.
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = text,
            .x = 10,
            .y = y + 2,
            .width = 44,
            .height = 8};
}
// maxLength limits the typed text, and the style defaults to none; only the password edit passes
// one.
constexpr gui::ControlRow edit(int id, const char* name, int y, int maxLength,
                               std::uint32_t style = 0) {
    // The edit column starts 4 units after the labels (10 + 44 = 54) and ends at 58 + 120 = 178, 6
    // units inside the group box that ends at 184. Changing a width here moves every edit of the
    // dialog at once.
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = 58,
            .y = y,
            .width = 120,
            .height = 12,
            .style = style,
            .maxLength = maxLength,
            .className = "SLESTANDARD"};
}

// Two group boxes stand side by side, 4 to 184 for the personal data and 188 to 478 for the
// rights, both ending at y = 172. The password check box lies below them at 178 and the buttons at
// 192. Helper calls and written-out rows can be mixed because the helpers are constexpr. The ids
// run on from 100 to 123 without a gap or repeat, so a new row takes the next free number.
// TXTADMIN and BBRECHTE are both laid out, one above the other; nothing in the layout chooses
// between them.
constexpr gui::ControlRow kDialogRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 423,
     .y = 192,
     .width = 53,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 2,
     .y = 2,
     .width = 476,
     .height = 16,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GRPANWENDERDATEN",
     .text = "Anwenderdaten",
     .x = 4,
     .y = 22,
     .width = 180,
     .height = 150,
     .font = &kUsersformsBold},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 366,
     .y = 192,
     .width = 53,
     .height = 14},
    label(104, "TXTANREDE", "Anrede:", 34),
    label(105, "TXTVORNAME", "Vorname:", 50),
    label(106, "TXTNACHNAME", "Nachname:", 66),
    label(107, "TXTTELEFON", "Telefon:", 82),
    label(108, "TXTTELEFAX", "Telefax:", 98),
    label(109, "TXTEMAIL", "E-Mail:", 114),
    {.id = 110,
     .kind = K::ComboBox,
     .name = "CMBANREDE",
     .x = 58,
     .y = 34,
     .width = 50,
     .height = 50,
     .style = gui::style::Editable,
     .className = "CMBSTANDARD"},
    edit(111, "SLEVNAME", 48, 30),
    edit(112, "SLENNAME", 64, 30),
    edit(113, "SLETELEFON", 80, 15),
    edit(114, "SLETELEFAX", 96, 15),
    edit(115, "SLEEMAIL", 112, 30),
    label(116, "TXTUSERNAME", "Username:", 136),
    label(117, "TXTPASSWORT", "Passwort:", 152),
    edit(118, "SLEUSERNAME", 134, 15),
    edit(119, "SLEPASSWORT", 150, 15, gui::style::Password),
    {.id = 120,
     .kind = K::GroupBox,
     .name = "GRPANWENDERDATEN1",
     .text = "Anwenderdaten",
     .x = 188,
     .y = 22,
     .width = 290,
     .height = 150,
     .font = &kUsersformsBold},
    {.id = 121,
     .kind = K::FixedText,
     .name = "TXTADMIN",
     .text = "Für den Administrator können keine Rechte vergeben werden!",
     .x = 196,
     .y = 34,
     .width = 274,
     .height = 10,
     .style = gui::style::AlignCenter},
    {.id = 122,
     .kind = K::CustomControl,
     .name = "BBRECHTE",
     .x = 194,
     .y = 46,
     .width = 278,
     .height = 120,
     .className = "bBrowser"},
    {.id = 123,
     .kind = K::CheckBox,
     .name = "CHKPWCHANGE",
     .text = "Anwender muss Passwort beim nächsten anmelden ändern",
     .x = 10,
     .y = 178,
     .width = 240,
     .height = 10},
};

// What the dialog stores into the user's row as typed (the password is stored in another form).
constexpr gui::FieldTie kUsersDialogTies[] = {
    {"SLEVNAME", "ProvUser.dbf", "VName"},     {"SLENNAME", "ProvUser.dbf", "NName"},
    {"SLETELEFON", "ProvUser.dbf", "Telefon"}, {"SLETELEFAX", "ProvUser.dbf", "Telefax"},
    {"SLEEMAIL", "ProvUser.dbf", "EMail"},     {"SLEUSERNAME", "ProvUser.dbf", "Username"},
    {"CMBANREDE", "ProvUser.dbf", "Anrede"},
};

// Besides SLEPASSWORT, the check box CHKPWCHANGE has no entry in the field ties either, so the
// ties do not describe every input of the dialog. A new edit stored as typed needs both a row and
// a tie, joined by the same control name.
constexpr gui::FormSpec kDialogForm{.name = "DLGSTAMMANWENDER_VO",
                                    .caption = "Stammdaten [Anwender]",
                                    .width = 480,
                                    .height = 210,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kDialogRows,
                                    .fields = kUsersDialogTies};

}  // namespace

namespace detail {

// The reference stays valid for the whole program run, since the form is a constant at namespace
// scope and not a copy made for the caller.
const gui::FormSpec& dtaStammAnwenderForm() {
    return kListForm;
}

// This form also carries the field ties, which the list form lacks.
const gui::FormSpec& dlgStammAnwenderForm() {
    return kDialogForm;
}

}  // namespace detail

// The entries are appended to whatever the catalogue already holds, without a check for
// duplicates, so a second call would list both forms twice.
void addUsersForms(gui::FormCatalog& forms) {
    // The name repeats the one in the form declaration, so both have to change together. withOwner
    // is passed as a function and not called, so the window is created only when the catalogue's
    // user asks for it.
    forms.push_back({"DTASTAMMANWENDER_VO", gui::withOwner<DTASTAMMANWENDER_VO>, {}});
    forms.push_back({"DLGSTAMMANWENDER_VO", gui::withOwner<DLGSTAMMANWENDER_VO>, {}});
}

}  // namespace prov
