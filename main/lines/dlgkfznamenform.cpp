// The form of the occupants dialog: fourteen name places in two columns and its one button.

#include "main/lines/dlgkfznamen.h"
#include "main/lines/formrows.h"

namespace lines {

namespace {

using K = gui::ControlKind;

// Place n (1 to 14): its label and its edit; 01 to 07 on the left, 08 to 14 on the right.
constexpr int labelId(int n) {
    return n == 1 ? 101 : 108 + n;
}
// Places 1 to 7 give 102 to 108, places 8 to 14 give 122 to 128.
constexpr int editId(int n) {
    return n <= 7 ? 101 + n : 114 + n;
}
// On the left, label and edit span 12 to 146; on the right, 152 to 286, inside the group that ends
// at 294.
constexpr int columnX(int n) {
    return n <= 7 ? 12 : 152;
}
// The remainder starts the second column at the top again: place 7 gives 16 + 16 * 6 = 112, place
// 8 gives 16.
constexpr int rowY(int n) {
    return 16 + 16 * ((n - 1) % 7);
}

// Indexed by n - 1. The rows are constexpr, so a place without an entry here would not compile.
constexpr const char* kLabelNames[] = {"TXT1", "TXT2", "TXT3",  "TXT4",  "TXT5",  "TXT6",  "TXT7",
                                       "TXT8", "TXT9", "TXT10", "TXT11", "TXT12", "TXT13", "TXT14"};
constexpr const char* kLabelTexts[] = {"01:", "02:", "03:", "04:", "05:", "06:", "07:",
                                       "08:", "09:", "10:", "11:", "12:", "13:", "14:"};

constexpr gui::ControlRow placeLabel(int n) {
    return formrows::label(labelId(n), kLabelNames[n - 1], kLabelTexts[n - 1], columnX(n), rowY(n),
                           12);
}
// The control name comes from kNameBindings, the table DLGKFZNAMEN also reads and saves by, so the
// form and the dialog cannot disagree on it. The length of 30 appears in both picture and
// maxLength; change them together.
constexpr gui::ControlRow placeEdit(int n) {
    return {.id = editId(n),
            .kind = K::SingleLineEdit,
            .name = kNameBindings[n - 1].control,
            .x = columnX(n) + 14,
            .y = rowY(n),
            .width = 120,
            .height = 12,
            .picture = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            .maxLength = 30,
            .className = "SLESELECTION0"};
}

// The places are written out singly: a further one needs its binding, label name, label text and
// both rows.
constexpr gui::ControlRow kDlgkfznamenformRows[] = {
    formrows::group(100, "GRPNAMEN", "Namen", 6, 4, 288, 130),
    placeLabel(1),
    placeEdit(1),
    placeEdit(2),
    placeEdit(3),
    placeEdit(4),
    placeEdit(5),
    placeEdit(6),
    placeEdit(7),
    placeLabel(2),
    placeLabel(3),
    placeLabel(4),
    placeLabel(5),
    placeLabel(6),
    placeLabel(7),
    placeLabel(8),
    placeLabel(9),
    placeLabel(10),
    placeLabel(11),
    placeLabel(12),
    placeLabel(13),
    placeLabel(14),
    placeEdit(8),
    placeEdit(9),
    placeEdit(10),
    placeEdit(11),
    placeEdit(12),
    placeEdit(13),
    placeEdit(14),
    formrows::button(129, "PSHOK", "&Schließen", 234, 140, 60, 14),
};

// The insured persons' names the dialog stores into the motor row as typed.
constexpr auto kDlgkfznamenformTies =
    textTies<textBindingCount(kNameBindings)>(kNameBindings, "VKFZ.dbf");

// DLGKFZNAMEN connects the ties to the motor server when it is made and checks the texts against
// them before saving.
constexpr gui::FormSpec kDlgkfznamenformForm{
    .name = "dlgKFZNamen_vo",
    .caption = "Insassenunfallversicherung mit 'Namensnennung'",
    .width = 300,
    .height = 160,
    .font = {"MS Sans Serif", 8},
    .controls = kDlgkfznamenformRows,
    .fields = kDlgkfznamenformTies};

}  // namespace

const gui::FormSpec& DLGKFZNAMEN_VO::form() {
    return kDlgkfznamenformForm;
}

}  // namespace lines
