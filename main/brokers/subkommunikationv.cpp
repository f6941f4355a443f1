// The broker page's communication panel: numbers and addresses beside icons that act on them.
#include "main/brokers/subkommunikationv.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kSubkommunikationvBold{"MS Sans Serif", 8, true};
// The rows below keep the addresses of these fonts, so the fonts must stay at namespace scope for
// the table to be a compile-time constant.
constexpr gui::FontSpec kLarge{"MS Sans Serif", 14};

// Each row gives the field, the two icons and the page's command. The first name serves twice, as
// the field in the table and as the edit control below, so neither can be renamed alone. The fax
// has no command.
constexpr customers::CommunicationChannel kSubkommunikationvChannels[] = {
    {"TELEFONA", "VERWTEL1A", "VERWTEL2A", "PSHTELEFONA"},
    {"TELEFONB", "VERWTEL1B", "VERWTEL2B", "PSHTELEFONB"},
    {"TELEFONC", "VERWTEL1C", "VERWTEL2C", "PSHTELEFONC"},
    {"TELEFOND", "VERWTEL1D", "VERWTEL2D", "PSHTELEFOND"},
    {"FAX", "VERWFAX1", "VERWFAX2", nullptr},
    {"VERMEMAIL1", "VERWMAIL1", "VERWMAIL2", "PSHVERMEMAIL"},
    {"VERMURL", "VERWINT1", "VERWINT2", "PSHINTERNETVERMITTLER"},
};

constexpr gui::ControlRow picture(int id, const char* name, const char* bitmap, int y) {
    return {.id = id,
            .kind = ControlKind::FixedBitmap,
            .name = name,
            .x = 8,
            .y = y,
            .width = 22,
            .height = 20,
            .bitmap = bitmap};
}
// The edit is 16 units high beside an icon of 20, so 2 units more in y centre it on the icon. It
// begins at 34, 4 units after the icon's right edge at 30.
constexpr gui::ControlRow editSubkommunikationv(int id, const char* name, int y) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = 34,
            .y = y + 2,
            .width = 128,
            .height = 16,
            .font = &kLarge,
            .className = "SLESELECTION0"};
}
// Rows are 28 units apart: the first icon begins at 18, the seventh at 186 and ends at 206, within
// the group box that ends at 216.
constexpr int rowY(int i) {
    return 18 + i * 28;
}

// Each channel has two icons on the same spot, for example 102 and 116 in row 0, so both must use
// the same rowY. The blanks before the group caption leave room for the corner picture.
constexpr gui::ControlRow kSubkommunikationvRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPTELEKOMMUNIKATION",
     .text = "        Telekommunikation",
     .x = 2,
     .y = 2,
     .width = 164,
     .height = 214,
     .font = &kSubkommunikationvBold},
    {.id = 101,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPSUBWECHSEL",
     .x = 4,
     .y = 0,
     .width = 12,
     .height = 11,
     .bitmap = "VerwOp2"},
    picture(102, "VERWTEL1A", "VerwTel1a", rowY(0)),
    picture(103, "VERWTEL1B", "VerwTel1a", rowY(1)),
    picture(104, "VERWTEL1C", "VerwTel1a", rowY(2)),
    picture(105, "VERWTEL1D", "VerwTel1a", rowY(3)),
    picture(106, "VERWFAX1", "VerwFax1", rowY(4)),
    picture(107, "VERWMAIL1", "VerwMail1", rowY(5)),
    picture(108, "VERWINT1", "VerwInt1", rowY(6)),
    editSubkommunikationv(109, "TELEFONA", rowY(0)),
    editSubkommunikationv(110, "TELEFONB", rowY(1)),
    editSubkommunikationv(111, "TELEFONC", rowY(2)),
    editSubkommunikationv(112, "TELEFOND", rowY(3)),
    editSubkommunikationv(113, "FAX", rowY(4)),
    editSubkommunikationv(114, "VERMEMAIL1", rowY(5)),
    editSubkommunikationv(115, "VERMURL", rowY(6)),
    picture(116, "VERWTEL2A", "VerwTel2a", rowY(0)),
    picture(117, "VERWTEL2B", "VerwTel2a", rowY(1)),
    picture(118, "VERWTEL2C", "VerwTel2a", rowY(2)),
    picture(119, "VERWTEL2D", "VerwTel2a", rowY(3)),
    picture(120, "VERWFAX2", "VerwFax2", rowY(4)),
    picture(121, "VERWMAIL2", "VerwMail2", rowY(5)),
    picture(122, "VERWINT2", "VerwInt2", rowY(6)),
};

// Has the same size, 168 by 220, as the form of the details panel SUBVERMITTLER.
constexpr gui::FormSpec kSubkommunikationvForm{.name = "subKommunikationV_vo",
                                               .width = 168,
                                               .height = 220,
                                               .font = {"MS Sans Serif", 8},
                                               .controls = kSubkommunikationvRows};

// Blanks of any kind (spaces, tabs, line breaks) count as empty, and so does the end of the
// table.
bool subkommunikationvHoldsValue(dbf::DbServer& db, const char* field) {
    // The end of the table is tested first, so the field is read only while there is a record.
    return !db.eof() && !rt::isBlank(db.fieldGet(field).asString());
}

// Everything that sets this panel apart from the shared base is gathered here: the form, the
// channels, the command for changing panels and the test for a filled field.
constexpr customers::CommunicationPanelSpec kSubkommunikationvSpec{
    .form = kSubkommunikationvForm,
    .channels = kSubkommunikationvChannels,
    .switchCommand = "PSHSUBVERMITTLERAN",
    .holdsValue = subkommunikationvHoldsValue};

}  // namespace

TARVIK_COMMAND_TABLE(SUBKOMMUNIKATIONV_VO, customers::CommunicationPanel)

const gui::FormSpec& SUBKOMMUNIKATIONV_VO::form() {
    return kSubkommunikationvForm;
}

// Hands the whole specification to the base and adds nothing, so a change of layout or channels
// belongs in the tables above.
SUBKOMMUNIKATIONV_VO::SUBKOMMUNIKATIONV_VO(gui::Window* owner)
    : customers::CommunicationPanel(owner, kSubkommunikationvSpec) {}

TARVIK_COMMAND_TABLE(SUBKOMMUNIKATIONV, SUBKOMMUNIKATIONV_VO)

SUBKOMMUNIKATIONV::SUBKOMMUNIKATIONV(gui::Window* owner) : SUBKOMMUNIKATIONV_VO(owner) {
    // The first fill belongs to this class and not to SUBKOMMUNIKATIONV_VO, which the catalogue of
    // forms creates by itself.
    REFRESH();
}
