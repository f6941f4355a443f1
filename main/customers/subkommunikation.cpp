// The address page's communication panel: telephones, fax, e-mail and web, each beside its icon.
#include "main/customers/subkommunikation.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace {

// Describes the panel as data and leaves the behaviour to the base class. One table lists the
// controls, another joins a database field to its plain icon, its lit icon and its command, and a
// predicate decides whether a field counts as filled. A single spec bundles the three and goes to
// CommunicationPanel through the constructor. The tables meet by control name, so a name changed
// in one must change in the other.
constexpr gui::FontSpec kSubkommunikationBold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kLarge{"MS Sans Serif", 14};

// TELEFOND sits beside the mail icons and sends PSHEMAIL, so despite its name it carries the
// e-mail address. The null command marks a channel whose icon is no link. Position means nothing
// here: TELEFOND comes before FAX, while the form draws FAX higher.
constexpr customers::CommunicationChannel kSubkommunikationChannels[] = {
    {"TELEFONA", "VERWTEL1A", "VERWTEL2A", "PSHTELEFONA"},
    {"TELEFONB", "VERWTEL1B", "VERWTEL2B", "PSHTELEFONB"},
    {"TELEFONC", "VERWTEL1C", "VERWTEL2C", "PSHTELEFONC"},
    {"TELEFOND", "VERWMAIL1", "VERWMAIL2", "PSHEMAIL"},
    {"FAX", "VERWFAX1", "VERWFAX2", nullptr},
    {"INTERNET", "VERWINT1", "VERWINT2", "PSHINTERNETKUNDE"},
};

// One use yields three rows. Both icons share one rectangle, so hiding one and showing the other
// looks like a change of colour. The edit starts 2 units lower to sit centred: with top 22 the
// icons span 22 to 42 and the edit 24 to 40.
#define TARVIK_CHANNEL_ROWS(idPlain, idLit, idEdit, plainName, litName, plainBitmap, litBitmap, \
                            editName, top)                                                      \
    {.id = idPlain,                                                                             \
     .kind = gui::ControlKind::FixedBitmap,                                                     \
     .name = plainName,                                                                         \
     .x = 8,                                                                                    \
     .y = top,                                                                                  \
     .width = 22,                                                                               \
     .height = 20,                                                                              \
     .bitmap = plainBitmap},                                                                    \
        {.id = idLit,                                                                           \
         .kind = gui::ControlKind::FixedBitmap,                                                 \
         .name = litName,                                                                       \
         .x = 8,                                                                                \
         .y = top,                                                                              \
         .width = 22,                                                                           \
         .height = 20,                                                                          \
         .bitmap = litBitmap},                                                                  \
    {                                                                                           \
        .id = idEdit, .kind = gui::ControlKind::SingleLineEdit, .name = editName, .x = 34,      \
        .y = top + 2, .width = 118, .height = 16, .font = &kLarge, .className = "SLESELECTION0" \
    }

// Ids follow a pattern per channel: plain icon n, edit n + 6, lit icon n + 12, as in 102, 108 and
// 114. Channels lie 30 units apart, from 22 to 172. The spaces that open the group caption leave
// room for the BMPSUBWECHSEL picture.
constexpr gui::ControlRow kSubkommunikationRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPKOMMUNIKATION",
     .text = "       Telekommunikation",
     .x = 2,
     .y = 2,
     .width = 154,
     .height = 202,
     .font = &kSubkommunikationBold},
    {.id = 101,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "BMPSUBWECHSEL",
     .x = 8,
     .y = 0,
     .width = 14,
     .height = 13,
     .bitmap = "SubOff"},
    TARVIK_CHANNEL_ROWS(102, 114, 108, "VERWTEL1A", "VERWTEL2A", "VerwTel1a", "VerwTel2a",
                        "TELEFONA", 22),
    TARVIK_CHANNEL_ROWS(103, 115, 109, "VERWTEL1B", "VERWTEL2B", "VerwTel1b", "VerwTel2b",
                        "TELEFONB", 52),
    TARVIK_CHANNEL_ROWS(104, 116, 110, "VERWTEL1C", "VERWTEL2C", "VerwTel1c", "VerwTel2c",
                        "TELEFONC", 82),
    TARVIK_CHANNEL_ROWS(105, 117, 111, "VERWFAX1", "VERWFAX2", "VerwFax1", "VerwFax2", "FAX", 112),
    TARVIK_CHANNEL_ROWS(106, 118, 112, "VERWMAIL1", "VERWMAIL2", "VerwMail1", "VerwMail2",
                        "TELEFOND", 142),
    TARVIK_CHANNEL_ROWS(107, 119, 113, "VERWINT1", "VERWINT2", "VerwInt1", "VerwInt2", "INTERNET",
                        172),
};
#undef TARVIK_CHANNEL_ROWS

constexpr gui::FormSpec kSubkommunikationForm{.name = "SubKommunikation_vo",
                                              .width = 158,
                                              .height = 206,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kSubkommunikationRows};

// A field of nothing but spaces is empty; a tab or a line break is a value.
bool subkommunikationHoldsValue(dbf::DbServer& db, const char* field) {
    return !rt::trim(db.fieldGet(field).asString()).empty();
}

// The spec and the tables it points to live at namespace scope, so they outlast every panel built
// from them. On the address page, PSHSUBADRESSE2AN hides this panel and shows SUBADRESSE2 in its
// place.
constexpr customers::CommunicationPanelSpec kSubkommunikationSpec{
    .form = kSubkommunikationForm,
    .channels = kSubkommunikationChannels,
    .switchCommand = "PSHSUBADRESSE2AN",
    .holdsValue = subkommunikationHoldsValue};

}  // namespace

TARVIK_COMMAND_TABLE(SUBKOMMUNIKATION_VO, customers::CommunicationPanel)

const gui::FormSpec& SUBKOMMUNIKATION_VO::form() {
    return kSubkommunikationForm;
}

SUBKOMMUNIKATION_VO::SUBKOMMUNIKATION_VO(gui::Window* owner)
    : customers::CommunicationPanel(owner, kSubkommunikationSpec) {}

TARVIK_COMMAND_TABLE(SUBKOMMUNIKATION, SUBKOMMUNIKATION_VO)

SUBKOMMUNIKATION::SUBKOMMUNIKATION(gui::Window* owner) : SUBKOMMUNIKATION_VO(owner) {
    // Runs after the base constructors, when the controls exist. Later calls come from the page:
    // when it displays a record, when it leaves one and when it brings this panel to the front.
    REFRESH();
}
