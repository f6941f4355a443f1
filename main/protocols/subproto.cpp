// The protocol page's panel of protoText-block toggles that adopt blocks into the protocol row.
#include "main/protocols/subproto.h"

#include "framework/changedelsewhere.h"

#include "main/protocols/tabprotokoll.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kLabelFont{"MS Sans Serif", 8, true};

// One block row: label, edit button below it, toggle to the right; rows 24 dialog units apart.
constexpr int kPitch = 24;
// Label, edit button and toggle of one block share the row number. In row 3 the label starts at y
// 73 and is 9 high, and the button starts at 82 and ends at 94, before row 4 begins at 97. The
// last row, 7, puts its toggle at 169 to 191, which still fits the form's height of 196.
constexpr gui::ControlRow label(int id, const char* name, const char* protoText, int x, int row) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = protoText,
            .x = x,
            .y = 1 + row * kPitch,
            .width = 18,
            .height = 9,
            .font = &kLabelFont};
}
constexpr gui::ControlRow editButton(int id, const char* name, int x, int row) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .name = name,
            .x = x,
            .y = 10 + row * kPitch,
            .width = 18,
            .height = 12,
            .bitmap = "SCHREIB1"};
}
// A check box drawn as a push-in button, wide enough to carry the block's caption. In the left
// column it runs from x 22 to 198, just short of the right column at 202; a greater width would
// overlap the labels there.
constexpr gui::ControlRow toggle(int id, const char* name, int x, int row) {
    return {.id = id,
            .kind = ControlKind::CheckBox,
            .name = name,
            .x = x,
            .y = 1 + row * kPitch,
            .width = 176,
            .height = 22,
            .style = gui::style::ToggleButton};
}

// The names are what the code relies on: toggleName composes CHKTEXTn and CHKTEXTIn, and the
// command table names the PSHEDIT buttons. The ids follow no order, so no block number can be
// derived from them. Labels count across both columns, so TXT5 is "3a" and TXT6 is "3i".
constexpr gui::ControlRow kSubprotoRows[] = {
    label(116, "TXT1", "1a", 2, 0),       editButton(101, "PSHEDIT1", 2, 0),
    toggle(103, "CHKTEXT1", 22, 0),       label(117, "TXT2", "1i", 202, 0),
    editButton(132, "PSHEDITI1", 202, 0), toggle(118, "CHKTEXTI1", 222, 0),
    label(126, "TXT3", "2a", 2, 1),       editButton(100, "PSHEDIT2", 2, 1),
    toggle(102, "CHKTEXT2", 22, 1),       label(127, "TXT4", "2i", 202, 1),
    editButton(133, "PSHEDITI2", 202, 1), toggle(119, "CHKTEXTI2", 222, 1),
    label(128, "TXT5", "3a", 2, 2),       editButton(105, "PSHEDIT3", 2, 2),
    toggle(107, "CHKTEXT3", 22, 2),       label(129, "TXT6", "3i", 202, 2),
    editButton(134, "PSHEDITI3", 202, 2), toggle(120, "CHKTEXTI3", 222, 2),
    label(130, "TXT7", "4a", 2, 3),       editButton(104, "PSHEDIT4", 2, 3),
    toggle(106, "CHKTEXT4", 22, 3),       label(131, "TXT8", "4i", 202, 3),
    editButton(135, "PSHEDITI4", 202, 3), toggle(121, "CHKTEXTI4", 222, 3),
    label(140, "TXT9", "5a", 2, 4),       editButton(111, "PSHEDIT5", 2, 4),
    toggle(108, "CHKTEXT5", 22, 4),       label(141, "TXT10", "5i", 202, 4),
    editButton(136, "PSHEDITI5", 202, 4), toggle(122, "CHKTEXTI5", 222, 4),
    label(142, "TXT11", "6a", 2, 5),      editButton(112, "PSHEDIT6", 2, 5),
    toggle(109, "CHKTEXT6", 22, 5),       label(143, "TXT12", "6i", 202, 5),
    editButton(137, "PSHEDITI6", 202, 5), toggle(123, "CHKTEXTI6", 222, 5),
    label(144, "TXT13", "7a", 2, 6),      editButton(113, "PSHEDIT7", 2, 6),
    toggle(110, "CHKTEXT7", 22, 6),       label(145, "TXT14", "7i", 202, 6),
    editButton(138, "PSHEDITI7", 202, 6), toggle(124, "CHKTEXTI7", 222, 6),
    label(146, "TXT15", "8a", 2, 7),      editButton(115, "PSHEDIT8", 2, 7),
    toggle(114, "CHKTEXT8", 22, 7),       label(147, "TXT16", "8i", 202, 7),
    editButton(139, "PSHEDITI8", 202, 7), toggle(125, "CHKTEXTI8", 222, 7),
};

constexpr gui::FormSpec kSubprotoForm{.name = "subProto_vo",
                                      .caption = "",
                                      .width = 410,
                                      .height = 196,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kSubprotoRows};

}  // namespace

TARVIK_COMMAND_TABLE(SUBPROTO_VO, fw::SUBWINDOW)

const gui::FormSpec& SUBPROTO_VO::form() {
    return kSubprotoForm;
}

SUBPROTO_VO::SUBPROTO_VO(gui::Window* owner) : fw::SUBWINDOW(owner) {
    gui::buildForm(*this, kSubprotoForm);
    setCaption("");
}

// Only the edit buttons are commands. The toggles are missing here because BUTTONCLICK recognises
// them by name.
TARVIK_COMMAND_TABLE(SUBPROTO, SUBPROTO_VO, {"PSHEDIT1", &SUBPROTO::PSHEDIT1},
                     {"PSHEDIT2", &SUBPROTO::PSHEDIT2}, {"PSHEDIT3", &SUBPROTO::PSHEDIT3},
                     {"PSHEDIT4", &SUBPROTO::PSHEDIT4}, {"PSHEDIT5", &SUBPROTO::PSHEDIT5},
                     {"PSHEDIT6", &SUBPROTO::PSHEDIT6}, {"PSHEDIT7", &SUBPROTO::PSHEDIT7},
                     {"PSHEDIT8", &SUBPROTO::PSHEDIT8}, {"PSHEDITI1", &SUBPROTO::PSHEDITI1},
                     {"PSHEDITI2", &SUBPROTO::PSHEDITI2}, {"PSHEDITI3", &SUBPROTO::PSHEDITI3},
                     {"PSHEDITI4", &SUBPROTO::PSHEDITI4}, {"PSHEDITI5", &SUBPROTO::PSHEDITI5},
                     {"PSHEDITI6", &SUBPROTO::PSHEDITI6}, {"PSHEDITI7", &SUBPROTO::PSHEDITI7},
                     {"PSHEDITI8", &SUBPROTO::PSHEDITI8})

SUBPROTO::SUBPROTO(gui::Window* owner) : SUBPROTO_VO(owner) {}

// The cast is unchecked, so the owner must be a TABPROTOKOLL. The panel is created while the base
// class TABPROTOKOLL_VO is still being constructed, so this must not be called from the panel's
// constructors.
TABPROTOKOLL& SUBPROTO::page() const {
    return *static_cast<TABPROTOKOLL*>(owner());
}

// Block 3 gives "CHKTEXT3" for the general column and "CHKTEXTI3" for the individual one. Blocks
// run from 1 to 8; other numbers name no control of the form.
std::string SUBPROTO::toggleName(int block, bool general) {
    return (general ? "CHKTEXT" : "CHKTEXTI") + std::to_string(block);
}

void SUBPROTO::UNCHECK() {
    for (const bool general : {true, false})
        for (int n = 1; n <= 8; ++n)
            control<gui::CheckBox>(toggleName(n, general))->setChecked(false);
}

// Reads the row the page's protocol server stands on, so the page has to position it first, as
// TABPROTOKOLL::REFRESHPROTOKOL does. The loop only sets ticks, which is why all boxes are cleared
// beforehand; otherwise those of the previously chosen contract would remain.
void SUBPROTO::REFRESHPROTOKOL() {
    UNCHECK();
    dbf::DbServer& row = page().OPROTO();
    for (const bool general : {true, false})
        for (int n = 1; n <= 8; ++n)
            if (adopted(row.fieldText(blockField(n, general))))
                control<gui::CheckBox>(toggleName(n, general))->setChecked(true);
}

void SUBPROTO::REFRESHTEXTEALLGEMEIN(const std::string& caption, long block) {
    // A number outside 1 to 8 is ignored, because no toggle exists for it and the control is used
    // below without a null test.
    if (block < 1 || block > 8) return;
    gui::Control* box = control(toggleName(int(block), true));
    box->setText(caption);
    box->setToolTip(caption);
}

void SUBPROTO::REFRESHTEXTEINDIVIDUELL(const std::string& caption, long block) {
    if (block < 1 || block > 8) return;
    gui::Control* box = control(toggleName(int(block), false));
    box->setText(caption);
    box->setToolTip(caption);
}

// The text comes from the row on which REFRESHTEXTE left the general or individual table, and goes
// into the field of the same name in the protocol row. Without a current protocol row nothing is
// written. The protocol holds a copy, so a later edit of the block does not reach it by itself.
void SUBPROTO::adopt(int block, bool general, bool ticked) {
    dbf::DbServer& source = general ? page().OPROTBEZA() : page().OPROTBEZI();
    dbf::DbServer& row = page().OPROTO();
    if (!row.used() || row.eof()) return;
    const std::string field = blockField(block, general);
    row.fieldPut(field, rt::Value(ticked ? source.fieldText(field) : std::string(" ")));
    if (!row.commit()) return;
    // Another workstation set the block of this contract otherwise meanwhile: theirs stays, the
    // box shows it, and the clerk is told what was not saved.
    if (row.takeWriteConflicts().empty()) return;
    auto* box = control<gui::CheckBox>(toggleName(block, general));
    const std::string caption = rt::trim(box->text());
    // Block 3 of the general column with the caption "Haftung" is reported as "Allgemeiner
    // Textbaustein 3 (Haftung)"; without a caption the brackets are left out.
    const std::string name =
        (general ? "Allgemeiner Textbaustein " : "Individueller Textbaustein ") +
        std::to_string(block) + (caption.empty() ? "" : " (" + caption + ")");
    box->setChecked(!rt::isBlank(row.fieldText(field)));
    fw::reportChangedElsewhere(this, "Protokoll", "Das Protokoll des Vertrags",
                               {{name, ticked ? "angekreuzt" : "nicht angekreuzt"}});
}

// Handles the clicks on the toggles. The box has already changed when the click arrives, so its
// state is passed to adopt as the clerk's wish, and has to be taken back when no contract is
// chosen.
void SUBPROTO::BUTTONCLICK(const gui::ControlEvent& event) {
    SUBPROTO_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    if (rt::trim(page().CVERSSPARTE()).empty()) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst einen Vertrag an!");
        // The click may also come from an edit button; the cast then yields null and there is
        // nothing to untick.
        if (auto* box = dynamic_cast<gui::CheckBox*>(event.control)) box->setChecked(false);
        return;
    }
    bool found = false;
    for (const bool general : {true, false}) {
        for (int n = 1; n <= 8; ++n) {
            if (name != toggleName(n, general)) continue;
            adopt(n, general, control<gui::CheckBox>(name)->isChecked());
            found = true;
        }
    }
    // Names other than the sixteen toggles, such as those of the edit buttons, end here without a
    // refresh.
    if (!found) return;
    page().REFRESHTEXTE();
    page().REFRESHTXTAKTUELL();
}

// PSHEDIT returns after the editor has closed and the page has found the text rows again. If the
// block is ticked, it is adopted once more, since the protocol row would otherwise keep the text
// from before the edit.
void SUBPROTO::edit(int block, bool general) {
    page().PSHEDIT(block, general);
    if (rt::trim(page().CVERSSPARTE()).empty()) return;
    if (control<gui::CheckBox>(toggleName(block, general))->isChecked())
        adopt(block, general, true);
}

}  // namespace protocols
