// The word processor's paragraph dialog: indents in centimetres and the alignment.
#include "main/documents/dlgmargins.h"

#include <cmath>
#include <cstdio>

#include "main/documents/rtfeditor.h"
#include "platform/gui/combobox.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;

constexpr std::uint32_t kCombo = gui::style::Editable;

// The names are the keys of this dialog: the accessors look the edit fields and the combo box up
// by them, and the command table ties OKPB and CANCELPB to their methods. Renaming a row means
// changing those places as well.
constexpr gui::ControlRow kDlgmarginsRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX1",
     .text = "Indentation",
     .x = 15,
     .y = 11,
     .width = 192,
     .height = 87},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT1",
     .text = "&Left Margin ( from Left )",
     .x = 26,
     .y = 29,
     .width = 102,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT2",
     .text = "&Right Margin ( from Right )",
     .x = 26,
     .y = 51,
     .width = 102,
     .height = 12},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT3",
     .text = "&First Line",
     .x = 26,
     .y = 73,
     .width = 102,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT4",
     .text = "&Alignment",
     .x = 26,
     .y = 105,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::SingleLineEdit,
     .name = "LEFTMARGINSLE",
     .x = 146,
     .y = 29,
     .width = 48,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::SingleLineEdit,
     .name = "RIGHTMARGINSLE",
     .x = 146,
     .y = 51,
     .width = 48,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::SingleLineEdit,
     .name = "FIRSTLINESLE",
     .x = 146,
     .y = 73,
     .width = 48,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::ComboBox,
     .name = "ALIGNMENTCB",
     .x = 146,
     .y = 105,
     .width = 53,
     .height = 14,
     .style = kCombo},
    {.id = 109,
     .kind = ControlKind::PushButton,
     .name = "OKPB",
     .text = "&OK",
     .x = 226,
     .y = 18,
     .width = 53,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "CANCELPB",
     .text = "&Cancel",
     .x = 226,
     .y = 45,
     .width = 53,
     .height = 14},
};

constexpr gui::FormSpec kDlgmarginsForm{.name = "_DlgMargins",
                                        .caption = "Paragraph",
                                        .width = 290,
                                        .height = 139,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kDlgmarginsRows};

// An inch has 1440 twips and 2.54 cm, so a centimetre is 566.93 twips, rounded here to 567.
// formatLength divides by this value and readLength multiplies by it, so both have to keep using
// the same one.
constexpr double kDlgmarginsTwipsPerCm = 567.0;

}  // namespace

// --- _DLGMARGINS --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(_DLGMARGINS, gui::DialogWindow)

const gui::FormSpec& _DLGMARGINS::form() {
    return kDlgmarginsForm;
}

// The controls have to exist when this constructor returns, since the derived constructor fills
// them at once.
_DLGMARGINS::_DLGMARGINS(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgmarginsForm);
}

// --- DLGMARGINS ---------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMARGINS, _DLGMARGINS, {"OKPB", &DLGMARGINS::OKPB},
                     {"CANCELPB", &DLGMARGINS::CANCELPB})

DLGMARGINS::DLGMARGINS(RTFEDITOR& editor) : _DLGMARGINS(&editor) {
    center();
    // The values are taken once, when the dialog is built; a later change of the selection does
    // not reach the fields.
    const ParagraphValues p = editor.paragraphValues();
    LEFTMARGINSLE()->setText(formatLength(p.leftIndent));
    RIGHTMARGINSLE()->setText(formatLength(p.rightIndent));
    FIRSTLINESLE()->setText(formatLength(p.firstLine));
    gui::ComboBox* box = ALIGNMENTCB();
    for (const char* item : {"Left", "Right", "Centre"}) box->addItem(item);
    // 1 shows as Left and 2 as Right; every other value shows as Centre.
    box->setText(p.alignment == 1 ? "Left" : p.alignment == 2 ? "Right" : "Centre");
}

// Nothing is checked or converted here. The fields keep the text as typed, and result 1 is the
// sign to read them.
void DLGMARGINS::OKPB() {
    endDialog(1);
}

void DLGMARGINS::CANCELPB() {
    endDialog(0);
}

// This accessor and the three below search by name on each call and store no pointer. They work as
// soon as the base constructor has built the form.
gui::SingleLineEdit* DLGMARGINS::LEFTMARGINSLE() const {
    return control<gui::SingleLineEdit>("LEFTMARGINSLE");
}
gui::SingleLineEdit* DLGMARGINS::RIGHTMARGINSLE() const {
    return control<gui::SingleLineEdit>("RIGHTMARGINSLE");
}
gui::SingleLineEdit* DLGMARGINS::FIRSTLINESLE() const {
    return control<gui::SingleLineEdit>("FIRSTLINESLE");
}
gui::ComboBox* DLGMARGINS::ALIGNMENTCB() const {
    return control<gui::ComboBox>("ALIGNMENTCB");
}

// Two decimals make 0.01 cm, about 5.7 twips, the finest step shown, so a length can lose a few
// twips here: 850 twips are 1.499 cm and appear as " 1,50 cm". The width of five only pads; 100 cm
// and more take more characters.
std::string DLGMARGINS::formatLength(double twips) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5.2f cm", twips / kDlgmarginsTwipsPerCm);
    // The decimal comma, as every number the user reads; readLength takes either mark.
    return rt::strTran(buf, ".", ",");
}

// Rounding to the nearest twip instead of cutting off matters for small lengths: "0,10 cm" gives
// 56.7 and becomes 57, not 56. A half goes away from zero, so " 1,50 cm" gives 850.5 and becomes
// 851. A field left untouched can therefore return a value slightly different from the one it was
// filled with.
int DLGMARGINS::readLength(std::string_view text) {
    const std::string number = rt::strTran(text, ",", ".");
    return int(std::lround(rt::val(number) * kDlgmarginsTwipsPerCm));
}

}  // namespace documents
