// The cover-order dialog: the letter's text blocks kept per kind of risk, the recipients, printing.
#include "main/contracts/dlgdeckungsauftrag.h"

#include "framework/aatarvik.h"
#include "main/customers/lookuplists.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
namespace st = gui::style;
// Lays out the cover-order dialog and ties it to one row of PDeckA.dbf. The constructor opens the
// table, derives the category from the contract's line and calls INIT2, which finds or appends the
// matching row and puts its four texts on the check boxes. blockRow_ carries that row's record
// number to the text editor and to the letter; 0 means there is none. After an edit INIT2 runs
// again, and preview and print differ in one mode number. If the table cannot be opened, the
// dialog still works, without stored texts.
constexpr gui::FontSpec kDlgdeckungsauftragBold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kLarge{"MS Sans Serif", 12};

#define BLOCK_CHECK(i, n, t, xx, yy)                                                    \
    {                                                                                   \
        .id = i, .kind = ControlKind::CheckBox, .name = n, .text = t, .x = xx, .y = yy, \
        .width = 118, .height = 50, .style = st::ToggleButton                           \
    }
#define BLOCK_EDIT(i, n, xx, yy)                                                            \
    {                                                                                       \
        .id = i, .kind = ControlKind::PushButton, .name = n, .x = xx, .y = yy, .width = 18, \
        .height = 18, .bitmap = "SCHREIB1", .tooltip = "Textbaustein bearbeiten"            \
    }

// The names are looked up at run time: CHKTEXT1 to CHKTEXT4 are put together from a number in
// INIT2 and PSHPREVIEWDRUCKEN, and the button names stand in the command table. Rename a control
// here and there together. The captions Text1 to Text4 stay visible when INIT2 has no row to read.
constexpr gui::ControlRow kDlgdeckungsauftragRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRP2",
     .text = "Deckungsauftrag erstellen",
     .x = 4,
     .y = 2,
     .width = 292,
     .height = 150,
     .font = &kDlgdeckungsauftragBold},
    BLOCK_CHECK(101, "CHKTEXT1", "Text1", 10, 30),
    BLOCK_EDIT(102, "PSHEDIT1", 130, 30),
    BLOCK_CHECK(103, "CHKTEXT2", "Text2", 10, 88),
    BLOCK_EDIT(104, "PSHEDIT2", 130, 88),
    BLOCK_CHECK(105, "CHKTEXT3", "Text3", 152, 30),
    BLOCK_EDIT(106, "PSHEDIT3", 272, 30),
    BLOCK_CHECK(107, "CHKTEXT4", "Text4", 152, 88),
    BLOCK_EDIT(108, "PSHEDIT4", 272, 88),
    {.id = 109,
     .kind = ControlKind::GroupBox,
     .name = "GRP3",
     .text = "Deckungsauftrag",
     .x = 302,
     .y = 2,
     .width = 76,
     .height = 44},
    {.id = 110,
     .kind = ControlKind::RadioButton,
     .name = "RDBVERWSTELLE",
     .text = "an verw.Stelle",
     .x = 308,
     .y = 14,
     .width = 66,
     .height = 10,
     .style = st::Group},
    {.id = 111,
     .kind = ControlKind::RadioButton,
     .name = "RDBHV",
     .text = "an HV",
     .x = 308,
     .y = 28,
     .width = 66,
     .height = 10},
    {.id = 112,
     .kind = ControlKind::GroupBox,
     .name = "GRP4",
     .text = "Vers.-schein",
     .x = 302,
     .y = 52,
     .width = 76,
     .height = 44},
    {.id = 113,
     .kind = ControlKind::RadioButton,
     .name = "RDBVN",
     .text = "an VN",
     .x = 308,
     .y = 64,
     .width = 66,
     .height = 10,
     .style = st::Group},
    {.id = 114,
     .kind = ControlKind::RadioButton,
     .name = "RDBMAKLER",
     .text = "an Makler",
     .x = 308,
     .y = 78,
     .width = 66,
     .height = 10},
    {.id = 115,
     .kind = ControlKind::PushButton,
     .name = "PSHPREVIEW",
     .text = "&Vorschau",
     .x = 184,
     .y = 158,
     .width = 60,
     .height = 14},
    {.id = 116,
     .kind = ControlKind::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 250,
     .y = 158,
     .width = 60,
     .height = 14},
    {.id = 117,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 318,
     .y = 158,
     .width = 60,
     .height = 14},
    {.id = 118,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Textbausteine zur Auswahl anklicken!",
     .x = 10,
     .y = 12,
     .width = 270,
     .height = 14,
     .font = &kLarge},
};

constexpr gui::FormSpec kDlgdeckungsauftragForm{.name = "dlgDeckungsauftrag_vo",
                                                .caption = "Deckungsaufträge",
                                                .width = 384,
                                                .height = 178,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgdeckungsauftragRows};

// The position decides the field: entry 0 goes to TEXT1, entry 3 to TEXT4. The loops over the
// blocks run from 1 to 4, so this array needs at least four entries.
constexpr const char* kDefaults[] = {
    "Risikobeschreibung:", "Deckungsumfang:", "Berechnungsgrundlage:", "Vorversicherung:"};

std::string blockField(int n) {
    return "TEXT" + std::to_string(n);
}

}  // namespace

// The result is stored in SPARTE and searched for again by INIT2. A changed code would no longer
// match the rows already kept, and INIT2 would append new ones with the default headings. Only the
// beginning of the line counts: "Rentenversicherung" gives LV, "Private Rente" gives Sach.
std::string coverOrderCategory(std::string_view line) {
    if (rt::equalsPrefix(line, "Kranken")) return "KV";
    if (rt::equalsPrefix(line, "Leben") || rt::equalsPrefix(line, "Rente")) return "LV";
    if (rt::equalsPrefix(line, "Bausparen")) return "Bausp";
    return "Sach";
}

TARVIK_COMMAND_TABLE(DLGDECKUNGSAUFTRAG_VO, gui::DialogWindow)

const gui::FormSpec& DLGDECKUNGSAUFTRAG_VO::form() {
    return kDlgdeckungsauftragForm;
}

// Builds the controls in the base class, because the derived constructor already sets texts and
// radio buttons through control().
DLGDECKUNGSAUFTRAG_VO::DLGDECKUNGSAUFTRAG_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdeckungsauftragForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDECKUNGSAUFTRAG, DLGDECKUNGSAUFTRAG_VO,
                     {"PSHEDIT1", &DLGDECKUNGSAUFTRAG::PSHEDIT1},
                     {"PSHEDIT2", &DLGDECKUNGSAUFTRAG::PSHEDIT2},
                     {"PSHEDIT3", &DLGDECKUNGSAUFTRAG::PSHEDIT3},
                     {"PSHEDIT4", &DLGDECKUNGSAUFTRAG::PSHEDIT4},
                     {"PSHPREVIEW", &DLGDECKUNGSAUFTRAG::PSHPREVIEW},
                     {"PSHDRUCKEN", &DLGDECKUNGSAUFTRAG::PSHDRUCKEN},
                     {"PSHOK", &DLGDECKUNGSAUFTRAG::PSHOK}, {"INIT2", &DLGDECKUNGSAUFTRAG::INIT2})

DLGDECKUNGSAUFTRAG::DLGDECKUNGSAUFTRAG(gui::Window* owner, dbf::DbServer& contracts,
                                       std::string addressNumber, double contractNumber)
    : DLGDECKUNGSAUFTRAG_VO(owner),
      contracts_(contracts),
      addressNumber_(std::move(addressNumber)),
      contractNumber_(contractNumber),
      blocks_(std::make_unique<dbf::DbServer>()) {
    // A null blocks_ marks the table as unavailable. INIT2, PSHEDIT, PSHOK and the destructor test
    // for it, and blockRow_ then keeps its 0.
    if (!blocks_->open(customers::programFolders().inProgram("PDeckA.dbf"))) blocks_.reset();
    // line_ and category_ are part of the search key, so both must be filled before INIT2 runs
    // below.
    line_ = contracts_.fieldText("VERSSPARTE");
    category_ = coverOrderCategory(line_);
    control("GRP2")->setText(
        "Deckungsauftrag erstellen für: " + rt::rtrim(contracts_.fieldText("GESELL")) + "   " +
        rt::rtrim(line_) + "   " + rt::rtrim(contracts_.fieldText("RISIKOBEZ")));
    // One button of each pair starts checked. PSHPREVIEWDRUCKEN hands on just these two, so false
    // stands for the other button of the pair.
    control<gui::RadioButton>("RDBHV")->setChecked(true);
    control<gui::RadioButton>("RDBVN")->setChecked(true);
    INIT2();
}

// Covers a dialog that goes away without PSHOK; after PSHOK the pointer is null and nothing is
// left to close.
DLGDECKUNGSAUFTRAG::~DLGDECKUNGSAUFTRAG() {
    if (blocks_) blocks_->close();
}

void DLGDECKUNGSAUFTRAG::INIT2() {
    if (!blocks_) return;
    const std::string insurer = contracts_.fieldText("GESELL");
    const std::string risk = contracts_.fieldText("RISIKOBEZ");
    // Reset first, so that a failed append further down leaves 0 and not the number of an earlier
    // search.
    blockRow_ = 0;
    for (blocks_->goTop(); !blocks_->eof(); blocks_->skip(1)) {
        // All four values must agree, and the first match in table order wins if there are
        // several. Trailing blanks do not count: SPARTE need only begin with the category, and the
        // other three are trimmed on both sides.
        if (rt::equalsPrefix(blocks_->fieldText("SPARTE"), category_) &&
            rt::rtrim(blocks_->fieldText("GESELL")) == rt::rtrim(insurer) &&
            rt::rtrim(blocks_->fieldText("VERSSPARTE")) == rt::rtrim(line_) &&
            rt::rtrim(blocks_->fieldText("RISIKOBEZ")) == rt::rtrim(risk)) {
            blockRow_ = blocks_->recNo();
            break;
        }
    }
    if (blockRow_ == 0) {
        // If no row can be added, the captions stay as they are and blockRow_ stays 0, which makes
        // PSHEDIT do nothing.
        if (!blocks_->append()) return;
        blocks_->fieldPut("SPARTE", rt::Value(category_));
        blocks_->fieldPut("GESELL", rt::Value(insurer));
        blocks_->fieldPut("VERSSPARTE", rt::Value(line_));
        // RISIKONR is stored with the row but takes no part in the search above; the risk is
        // recognised by its description.
        blocks_->fieldPut("RISIKONR", rt::Value(contracts_.fieldText("RISIKONR")));
        blocks_->fieldPut("RISIKOBEZ", rt::Value(risk));
        for (int n = 1; n <= 4; ++n)
            blocks_->fieldPut(blockField(n), rt::Value(std::string(kDefaults[n - 1])));
        // The new row is written out before its lock goes, since the editor reaches it through
        // another server.
        blocks_->commit();
        // The row is the text-block editor's to write: the append's lock goes.
        blocks_->unlock();
        blockRow_ = blocks_->recNo();
    }
    // Both ways lead here with blocks_ standing on the right row: the break leaves the loop before
    // the next skip, and append stands on the record it added.
    for (int n = 1; n <= 4; ++n)
        control("CHKTEXT" + std::to_string(n))
            ->setText(rt::rtrim(blocks_->fieldText(blockField(n))));
}

// n is the block number from 1 to 4, passed on to the editor together with the table's path and
// the record number.
void DLGDECKUNGSAUFTRAG::PSHEDIT(int n) {
    if (!blocks_ || blockRow_ == 0) return;
    // The text-block editor works on its own server on the same row.
    shell::runDialog("DLGTEXTEDIT", this,
                     {rt::Value(blocks_->path()), rt::Value(static_cast<double>(blockRow_)),
                      rt::Value(n), rt::Value(true)});
    // What another server wrote is read afresh.
    blocks_->goTo(blockRow_);
    // Searches again from the top by the contract's values instead of trusting the old record
    // number. It sets captions and does not touch the check marks, so the user's choice of blocks
    // survives an edit.
    INIT2();
}

void DLGDECKUNGSAUFTRAG::PSHPREVIEWDRUCKEN(int mode) {
    // The letter reads the contract from the table: what the contract dialog holds goes there
    // first.
    contracts_.commit();
    // The twelve values are told apart by position alone: mode, address, contract number,
    // text-block row, HV, VN, the four block choices in order, then two fixed strings. A value
    // inserted in the middle would shift all those after it.
    shell::Arguments args;
    args.reserve(12);
    args.emplace_back(mode);
    args.emplace_back(addressNumber_);
    args.emplace_back(contractNumber_);
    args.emplace_back(static_cast<double>(blockRow_));
    args.emplace_back(control<gui::RadioButton>("RDBHV")->isChecked());
    args.emplace_back(control<gui::RadioButton>("RDBVN")->isChecked());
    for (int n = 1; n <= 4; ++n)
        args.emplace_back(control<gui::CheckBox>("CHKTEXT" + std::to_string(n))->isChecked());
    args.emplace_back(std::string("Deckungsauftrag"));
    args.emplace_back(std::string("K"));
    shell::runDialog("RPTDECKUNGSAUFTRAG", this, args);
}

void DLGDECKUNGSAUFTRAG::PSHOK() {
    if (blocks_) blocks_->close();
    // The null pointer keeps the destructor from closing the table a second time.
    blocks_.reset();
    endDialog(1);
}

}  // namespace contracts
