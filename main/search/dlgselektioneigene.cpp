// The builder of own contract selections: picks append to the condition, tested before saving.
#include "main/search/dlgselektioneigene.h"

#include <memory>

#include "framework/aatarvik.h"
#include "framework/editclasses.h"
#include "main/search/dlgselektion.h"
#include "main/search/selectionbuilder.h"
#include "main/search/selectionrun.h"
#include "main/search/storedfilters.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;

// Builds the text of a contract selection step by step and stores it under a name. Picks in the
// combo boxes, and values when their edit field loses the focus, are turned into pieces of text
// that end up in condition_ through setCondition. PSHTEST counts the matching contracts and
// remembers a condition that passed in tested_; PSHSELEKTION saves only while condition_ still
// equals tested_. So the order is pick, test, name, save, and a further change to the condition
// calls for a new test. line_ holds the chosen insurance line, on which the insurer and risk key
// lists depend.
constexpr gui::ControlRow labelDlgselektioneigene(int id, const char* text, int x, int y, int w) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 8};
}
constexpr gui::ControlRow comboDlgselektioneigene(int id, const char* name, int x, int y, int w,
                                                  std::uint32_t style = 0) {
    return {.id = id,
            .kind = ControlKind::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 100,
            .style = style};
}
constexpr gui::ControlRow edit(int id, const char* name, int x, int y, int w, int maxLength) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .maxLength = maxLength,
            .className = "SLESELECTION0"};
}
// Position y and height are fixed, so the buttons built here form one row at the bottom; callers
// choose only the horizontal place and the width.
constexpr gui::ControlRow push(int id, const char* name, const char* text, int x, int w,
                               std::uint32_t style = 0) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = 234,
            .width = w,
            .height = 14,
            .style = style};
}

constexpr std::uint32_t kSorted = gui::style::Sorted;

// The controls of the four comparison rows end in the digits 1 to 4. The constructor, rowOf and
// PSHLEER put these names together or take them apart, so prefix and digit must stay as they are.
constexpr gui::ControlRow kDlgselektioneigeneRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRP1",
     .text = "Standardfelder",
     .x = 7,
     .y = 5,
     .width = 316,
     .height = 70},
    labelDlgselektioneigene(101, "Sparte:", 14, 19, 54),
    comboDlgselektioneigene(102, "CMBVERSSPARTE", 70, 17, 120, kSorted),
    labelDlgselektioneigene(103, "Risikoschlüssel:", 14, 37, 54),
    comboDlgselektioneigene(104, "CMBRISIKO", 70, 35, 246, kSorted),
    labelDlgselektioneigene(105, "Gesellschaft:", 14, 55, 54),
    comboDlgselektioneigene(106, "CMBGESELL", 70, 53, 120, kSorted),
    labelDlgselektioneigene(107, "Vertrag:", 198, 19, 36),
    comboDlgselektioneigene(108, "CMBVERTRAG", 236, 17, 80, kSorted),
    labelDlgselektioneigene(109, "Vermittler:", 198, 55, 36),
    comboDlgselektioneigene(110, "CMBVERMITTLER", 236, 53, 80, kSorted | gui::style::Editable),
    {.id = 111,
     .kind = ControlKind::GroupBox,
     .name = "GRP2",
     .text = "individuelle Felder",
     .x = 7,
     .y = 79,
     .width = 316,
     .height = 90},
    labelDlgselektioneigene(112, "Vergleich:", 146, 90, 76),
    labelDlgselektioneigene(113, "Feld:", 62, 90, 80),
    labelDlgselektioneigene(114, "Vergleichen mit:", 226, 90, 90),
    comboDlgselektioneigene(115, "CMBUNDODER1", 14, 100, 44),
    comboDlgselektioneigene(116, "CMBFELD1", 62, 100, 80),
    comboDlgselektioneigene(117, "CMBVERGLEICH1", 146, 100, 76),
    edit(118, "SLEVERGLEICH1", 226, 100, 90, 35),
    comboDlgselektioneigene(119, "CMBUNDODER2", 14, 116, 44),
    comboDlgselektioneigene(120, "CMBFELD2", 62, 116, 80),
    comboDlgselektioneigene(121, "CMBVERGLEICH2", 146, 116, 76),
    edit(122, "SLEVERGLEICH2", 226, 116, 90, 35),
    comboDlgselektioneigene(123, "CMBUNDODER3", 14, 132, 44),
    comboDlgselektioneigene(124, "CMBFELD3", 62, 132, 80),
    comboDlgselektioneigene(125, "CMBVERGLEICH3", 146, 132, 76),
    edit(126, "SLEVERGLEICH3", 226, 132, 90, 35),
    comboDlgselektioneigene(127, "CMBUNDODER4", 14, 148, 44),
    comboDlgselektioneigene(128, "CMBFELD4", 62, 148, 80),
    comboDlgselektioneigene(129, "CMBVERGLEICH4", 146, 148, 76),
    edit(130, "SLEVERGLEICH4", 226, 148, 90, 35),
    {.id = 131,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLESELEKTION",
     .x = 7,
     .y = 174,
     .width = 316,
     .height = 36,
     .style = gui::style::ReadOnly},
    edit(132, "SLEBEZ", 110, 216, 213, 100),
    push(133, "PSHABBRUCH", "&Abbruch", 270, 53),
    labelDlgselektioneigene(134, "Bezeichnung der Selektion:", 7, 218, 100),
    push(135, "PSHTEST", "Selektion testen", 106, 70),
    push(136, "PSHSELEKTION", "Selektion übernehmen", 180, 86, gui::style::Disabled),
    push(137, "PSHLEER", "<-- Selektion leeren", 7, 80),
};

// The selection's name as the clerk typed it.
constexpr gui::FieldTie kDlgselektioneigeneTies[] = {
    {"SLEBEZ", "Filter.dbf", "BEZ"},
};

constexpr gui::FormSpec kDlgselektioneigeneForm{.name = "dlgSelektionEigene_vo",
                                                .caption = "eigene Selektionen erstellen",
                                                .width = 330,
                                                .height = 254,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgselektioneigeneRows,
                                                .fields = kDlgselektioneigeneTies};

// The texts of a value-store list, from its element `from` on.
void fillFrom(gui::ComboBox& box, const char* key, std::size_t from) {
    box.clear();
    const rt::Value list = GETSETGLOBAL(key);
    // A value that is no list leaves the box empty, without an error.
    if (!list.isArray()) return;
    const rt::Array& items = *list.asArray();
    // With from = 1 a list of "x", "A", "B" gives the entries A and B; with from = 0 it gives all
    // three. Elements that are not strings are passed over, and a list no longer than from adds
    // nothing.
    for (std::size_t i = from; i < items.size(); ++i)
        if (items[i].isString()) box.addItem(items[i].asString());
    // Nothing chosen until the user picks (a drop-down list would show its first item).
    box.setCurrentItem(-1);
}

// Replaces the whole content, so a pick made before is lost and the box again shows nothing
// chosen.
void fill(gui::ComboBox& box, const std::vector<std::string>& items) {
    box.clear();
    for (const std::string& item : items) box.addItem(item);
    box.setCurrentItem(-1);
}

// The row of a control named <prefix>1 .. <prefix>4; 0 for none.
int rowOf(const std::string& name, std::string_view prefix) {
    // The name must be exactly one character longer than the prefix: "CMBFELD2" with "CMBFELD"
    // gives 2, while "CMBFELD12" fails on its length and "CMBFELD5" on its digit. Upper and lower
    // case count as different, so callers pass the name in upper case.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char digit = name.back();
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

std::string trimmedText(gui::Control* control) {
    return control != nullptr ? rt::alltrim(control->text()) : std::string();
}

}  // namespace

// --- DLGSELEKTIONEIGENE_VO ---------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSELEKTIONEIGENE_VO, gui::DialogWindow,
                     {"PSHABBRUCH", &DLGSELEKTIONEIGENE_VO::PSHABBRUCH})

const gui::FormSpec& DLGSELEKTIONEIGENE_VO::form() {
    return kDlgselektioneigeneForm;
}

DLGSELEKTIONEIGENE_VO::DLGSELEKTIONEIGENE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    // The edit rows ask for their control class by name, so the edit classes are registered before
    // the form is built from the rows.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgselektioneigeneForm);
    fw::AATARVIK().applyTo(*this);
}

void DLGSELEKTIONEIGENE_VO::PSHABBRUCH() {
    endDialog(0);
}

// --- DLGSELEKTIONEIGENE ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSELEKTIONEIGENE, DLGSELEKTIONEIGENE_VO,
                     {"PSHEINLESEN", &DLGSELEKTIONEIGENE::PSHEINLESEN},
                     {"PSHTEST", &DLGSELEKTIONEIGENE::PSHTEST},
                     {"PSHSELEKTION", &DLGSELEKTIONEIGENE::PSHSELEKTION},
                     {"PSHLEER", &DLGSELEKTIONEIGENE::PSHLEER})

DLGSELEKTIONEIGENE::DLGSELEKTIONEIGENE(gui::Window* owner)
    : DLGSELEKTIONEIGENE_VO(owner), folder_(selectionFolder()) {
    // The first two lists start at their second element, the broker list at its first.
    fillFrom(*control<gui::ComboBox>("CMBVERSSPARTE"), "VERSSPARTE", 1);
    fillFrom(*control<gui::ComboBox>("CMBVERTRAG"), "VERTRAG", 1);
    fillFrom(*control<gui::ComboBox>("CMBVERMITTLER"), "VERMITTLER", 0);
    // PSHEINLESEN reads line_, so it is emptied first; the insurer and risk key lists then start
    // without a chosen line.
    line_.clear();
    PSHEINLESEN();
    control("PSHSELEKTION")->disable();
    for (int row = 1; row <= 4; ++row) {
        const std::string n = std::to_string(row);
        fill(*control<gui::ComboBox>("CMBFELD" + n), selectionFieldNames());
        fill(*control<gui::ComboBox>("CMBVERGLEICH" + n), comparisonNames());
        fill(*control<gui::ComboBox>("CMBUNDODER" + n), joinerNames());
    }
}

DLGSELEKTIONEIGENE::~DLGSELEKTIONEIGENE() = default;

void DLGSELEKTIONEIGENE::info(const char* title, const std::string& text) {
    gui::infoBox(this, title, text);
}

// Changes to condition_ go through here, so that the text shown and the save button keep in step
// with it. After a passed test of "A", appending "B" disables the button; a condition that again
// reads exactly "A" enables it without a new test. An empty tested_ means that no test has passed
// yet.
void DLGSELEKTIONEIGENE::setCondition(std::string condition) {
    condition_ = std::move(condition);
    control("MLESELEKTION")->setText(condition_);
    // A condition other than the one tested is not saved before it is tested itself.
    control("PSHSELEKTION")->setEnabled(!tested_.empty() && tested_ == condition_);
}

// A refusal wins: its text is shown and the piece is dropped. An empty piece without a refusal
// changes nothing and shows no message.
void DLGSELEKTIONEIGENE::append(const std::string& piece, const std::string& refusal) {
    if (!refusal.empty()) {
        info("eigene Selektionen erstellen", refusal);
        return;
    }
    if (!piece.empty()) setCondition(condition_ + piece);
}

// Refills the two lists that depend on line_, which also clears the picks in them. Clauses already
// taken from these boxes stay in condition_.
void DLGSELEKTIONEIGENE::PSHEINLESEN() {
    fillFrom(*control<gui::ComboBox>("CMBGESELL"), insurerListKey(line_), 0);
    fill(*control<gui::ComboBox>("CMBRISIKO"), riskKeyEntries(folder_, line_));
}

void DLGSELEKTIONEIGENE::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGSELEKTIONEIGENE_VO::LISTBOXSELECT(event);
    auto* box = dynamic_cast<gui::ComboBox*>(event.control);
    if (box == nullptr) return;
    const std::string name = rt::upper(event.name());
    // Counted from 1, so the first entry gives 1 and no choice (-1) gives 0.
    const int item = box->currentItem() + 1;
    const std::string text = rt::alltrim(box->text());
    // Ties each standard box to the field its clause is about. A box listed here adds a complete
    // clause, while the boxes of the comparison rows add single pieces further down.
    struct Standard {
        const char* name;
        StandardField field;
    };
    constexpr Standard kStandard[] = {{"CMBVERSSPARTE", StandardField::Line},
                                      {"CMBGESELL", StandardField::Insurer},
                                      {"CMBRISIKO", StandardField::RiskKey},
                                      {"CMBVERTRAG", StandardField::State},
                                      {"CMBVERMITTLER", StandardField::Broker}};
    for (const Standard& s : kStandard) {
        if (name != s.name) continue;
        if (s.field == StandardField::Line) {
            // line_ must take the new pick before PSHEINLESEN, which would otherwise fill the
            // lists for the previous line.
            line_ = text;
            PSHEINLESEN();
        }
        const ConditionPiece clause = standardClause(s.field, text);
        if (!clause.refusal.empty()) {
            append({}, clause.refusal);
            return;
        }
        // appendClause extends the string it is given, so it works on a copy; setCondition then
        // takes over the result and updates the text and the button.
        std::string next = condition_;
        appendClause(next, clause.text);
        setCondition(next);
        return;
    }
    // The row number itself does not matter here, only that the name belongs to the group: pieces
    // are added in the order the user picks them, not in the order of the rows.
    if (rowOf(name, "CMBUNDODER") != 0) {
        append(joinerText(item, condition_), {});
    } else if (rowOf(name, "CMBFELD") != 0) {
        append(fieldPiece(text), {});
    } else if (rowOf(name, "CMBVERGLEICH") != 0) {
        append(comparisonText(item), {});
    }
}

// Takes over a comparison value when its field is left, not at each keystroke. The digit in the
// name links it to the field box of the same row: leaving SLEVERGLEICH2 reads CMBFELD2, whose
// field is handed to valuePiece along with the typed text. Other edit fields, such as SLEBEZ, give
// row 0 and are ignored.
void DLGSELEKTIONEIGENE::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGSELEKTIONEIGENE_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    const int row = rowOf(rt::upper(event.control->name()), "SLEVERGLEICH");
    if (row == 0) return;
    const std::string field = trimmedText(control("CMBFELD" + std::to_string(row)));
    const ConditionPiece value = valuePiece(field, event.control->text());
    append(value.text, value.refusal);
}

void DLGSELEKTIONEIGENE::PSHTEST() {
    const char* title = "Selektion testen";
    const std::string condition = rt::alltrim(condition_);
    if (condition.empty()) {
        info(title, "Bitte stellen Sie zuerst eine Selektion zusammen.");
        return;
    }
    // 0 stands for a width not known, because the table is missing, does not open or yields none.
    std::size_t width = 0;
    if (os::fileExists(os::joinPath(folder_, kFilterTable))) {
        dbf::DbServer filters;
        if (filters.open(os::joinPath(folder_, kFilterTable), /*shared=*/true, /*readOnly=*/true))
            width = storedExpressionWidth(filters, StoredKind::Selection);
    }
    if (width == 0) width = 200;  // the field's width in the table's structure
    // The length is checked before the contracts are opened, so a condition that could not be
    // stored is not counted first. With a width of 200, 200 characters pass and 201 are refused.
    if (rt::length(condition) > width) {
        info(title, "Die Selektion ist mit " + std::to_string(rt::length(condition)) +
                        " Zeichen zu lang; gespeichert werden können höchstens " +
                        std::to_string(width) + " Zeichen.");
        return;
    }
    dbf::DbServer contracts;
    if (!os::fileExists(os::joinPath(folder_, kContractTable)) ||
        !contracts.open(os::joinPath(folder_, kContractTable), /*shared=*/true,
                        /*readOnly=*/true)) {
        info(title, "Die Vertragsdatei 'Vertrag.dbf' konnte nicht geöffnet werden.");
        return;
    }
    const SelectionCount count = countSelection(contracts, condition);
    contracts.close();
    info(title, testMessage(count));
    // The message appears for every outcome, but only a passed test unlocks saving and moves the
    // clerk on to the name.
    if (testPassed(count)) {
        // Keeps the untrimmed text, as the later comparisons use condition_ itself. The trimmed
        // copy would differ from it when a piece ends in a space, and saving would then be
        // refused.
        tested_ = condition_;
        control("PSHSELEKTION")->enable();
        control("SLEBEZ")->setFocus();
    }
}

// Every early return leaves the dialog open with the condition kept, so the clerk can correct the
// name or test again. Only a stored entry leads to the end of the method.
void DLGSELEKTIONEIGENE::PSHSELEKTION() {
    const char* title = "Selektion übernehmen";
    const std::string name = rt::alltrim(control("SLEBEZ")->text());
    if (name.empty()) {
        info(title, "Bitte geben Sie der neuen Selektion eine Bezeichnung!");
        return;
    }
    // Repeats the rule behind the button's state, so that the command cannot store an untested
    // condition when it is reached in another way.
    if (tested_.empty() || tested_ != condition_) {
        info(title, "Bitte testen Sie die Selektion, bevor Sie sie übernehmen.");
        return;
    }
    dbf::DbServer filters;
    if (!os::fileExists(os::joinPath(folder_, kFilterTable)) ||
        !filters.open(os::joinPath(folder_, kFilterTable))) {
        gui::errorBox(this, title, "Die Datei 'Filter.dbf' konnte nicht geöffnet werden.");
        return;
    }
    // A name the list cannot hold is said before anything is stored; the clerk stays in it.
    if (!gui::acceptTiedText(*this, filters, "SLEBEZ", name)) return;
    const StoredAppend stored = appendStoredEntry(filters, StoredKind::Selection, name, condition_);
    filters.close();
    // Asked before the record number, so that a condition that is too long gets its own message
    // instead of the general one.
    if (stored.tooLong) {
        info(title, "Die Selektion ist zu lang und kann nicht gespeichert werden.");
        return;
    }
    if (stored.recno == 0) {
        gui::errorBox(this, title, "Die Selektion konnte nicht gespeichert werden.");
        return;
    }
    // Ends the dialog with 0, the same as cancelling. The selection dialog does not look at this
    // result but reads its list again in either case.
    PSHABBRUCH();
}

void DLGSELEKTIONEIGENE::PSHLEER() {
    control("SLEBEZ")->setText("");
    // Goes through the form's own rows, so a combo box added to the table is reset here as well.
    for (const gui::ControlRow& row : kDlgselektioneigeneRows)
        if (row.kind == ControlKind::ComboBox) control<gui::ComboBox>(row.name)->setCurrentItem(-1);
    for (int row = 1; row <= 4; ++row) control("SLEVERGLEICH" + std::to_string(row))->setText("");
    // Every pick can be made again on the empty condition.
    line_.clear();
    PSHEINLESEN();
    // Also disables the save button: tested_ is either empty or holds a condition that passed
    // PSHTEST, which turns empty ones away, so it cannot equal the empty condition.
    setCondition({});
}

}  // namespace search
