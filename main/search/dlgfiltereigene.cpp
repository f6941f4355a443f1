// The builder of own address filters: up to four condition rows, tried on the addresses, stored.
#include "main/search/dlgfiltereigene.h"

#include "main/customers/addressfieldaids.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;

// The controls of one condition row; the first row has no joiner.
struct RowNames {
    const char* joiner;
    const char* field;
    const char* comparison;
    const char* value;
};
// The index is the row number used by rows(), LISTBOXSELECT and chooseField, which all count on
// exactly four rows. The strings must match the names in the form below, since the controls are
// looked up by them.
constexpr RowNames kRowNames[] = {
    {nullptr, "CMBFELD1", "CMBVERGLEICH1", "SLEVERGLEICH1"},
    {"CMBUNDODER1", "CMBFELD2", "CMBVERGLEICH2", "SLEVERGLEICH2"},
    {"CMBUNDODER2", "CMBFELD3", "CMBVERGLEICH3", "SLEVERGLEICH3"},
    {"CMBUNDODER3", "CMBFELD4", "CMBVERGLEICH4", "SLEVERGLEICH4"},
};

// The rows are 18 units apart, and every control of a row takes its height on the form from here.
constexpr int kRowY[] = {18, 36, 54, 72};

// The callers choose the column by x: 7 for the joiner, 50 for the field, 140 for the comparison.
// A field box of width 85 ends at 135 and so leaves 5 units before the comparison.
constexpr gui::ControlRow comboDlgfiltereigene(int id, const char* name, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 100};
}
// The value column is fixed: the comparison ends at 140 + 85 = 225, the value starts at 230 and
// ends at 320, within the form's width of 327.
constexpr gui::ControlRow value(int id, const char* name, int y) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = 230,
            .y = y,
            .width = 90,
            .height = 12,
            .className = "SLESELECTION0"};
}
constexpr gui::ControlRow labelDlgfiltereigene(int id, const char* text, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .text = text,
            .x = x,
            .y = y,
            .width = width,
            .height = 8};
}

// The entries follow their ids and not the screen, so a row's controls stand apart here and belong
// together only through kRowNames and kRowY.
constexpr gui::ControlRow kDlgfiltereigeneRows[] = {
    comboDlgfiltereigene(100, "CMBVERGLEICH1", 140, kRowY[0], 85),
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERSETZEN",
     .text = "Filter setzen",
     .x = 180,
     .y = 114,
     .width = 68,
     .height = 14,
     .style = gui::style::DefaultButton},
    labelDlgfiltereigene(102, "Vergleich:", 140, 7, 80),
    labelDlgfiltereigene(103, "Feld:", 50, 7, 80),
    labelDlgfiltereigene(104, "Vergleichen mit:", 230, 7, 90),
    comboDlgfiltereigene(105, "CMBFELD1", 50, kRowY[0], 85),
    value(106, "SLEVERGLEICH1", kRowY[0]),
    comboDlgfiltereigene(107, "CMBUNDODER1", 7, kRowY[1], 38),
    comboDlgfiltereigene(108, "CMBFELD2", 50, kRowY[1], 85),
    comboDlgfiltereigene(109, "CMBVERGLEICH2", 140, kRowY[1], 85),
    value(110, "SLEVERGLEICH2", kRowY[1]),
    labelDlgfiltereigene(111, "Filter Bezeichnung:", 7, 96, 70),
    {.id = 112,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEBEZ",
     .x = 80,
     .y = 94,
     .width = 240,
     .height = 12,
     .maxLength = 100,
     .className = "SLESELECTION0"},
    {.id = 113,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 252,
     .y = 114,
     .width = 68,
     .height = 14},
    comboDlgfiltereigene(114, "CMBFELD3", 50, kRowY[2], 85),
    comboDlgfiltereigene(115, "CMBUNDODER2", 7, kRowY[2], 38),
    comboDlgfiltereigene(116, "CMBVERGLEICH3", 140, kRowY[2], 85),
    value(117, "SLEVERGLEICH3", kRowY[2]),
    comboDlgfiltereigene(118, "CMBUNDODER3", 7, kRowY[3], 38),
    comboDlgfiltereigene(119, "CMBFELD4", 50, kRowY[3], 85),
    comboDlgfiltereigene(120, "CMBVERGLEICH4", 140, kRowY[3], 85),
    value(121, "SLEVERGLEICH4", kRowY[3]),
};

// The filter's name as the clerk typed it.
constexpr gui::FieldTie kDlgfiltereigeneTies[] = {
    {"SLEBEZ", "Filter.dbf", "BEZ"},
};

constexpr gui::FormSpec kDlgfiltereigeneForm{.name = "DLGFILTEREIGENE_VO",
                                             .caption = "eigene Filter erstellen",
                                             .width = 327,
                                             .height = 134,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgfiltereigeneRows,
                                             .fields = kDlgfiltereigeneTies};

constexpr const char* kDlgfiltereigeneTitle = "Filter setzen";

// The title of the count messages: the count right-aligned in ten characters.
std::string countTitle(std::uint64_t count) {
    // For 42 the title starts with eight blanks, then "42" and the text.
    return rt::padL(std::to_string(count), 10) + " Datensätze gefiltert";
}

}  // namespace

// --- DLGFILTEREIGENE_VO -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTEREIGENE_VO, gui::DialogWindow)

const gui::FormSpec& DLGFILTEREIGENE_VO::form() {
    return kDlgfiltereigeneForm;
}

DLGFILTEREIGENE_VO::DLGFILTEREIGENE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    gui::buildForm(*this, kDlgfiltereigeneForm);
    ATARVIK().applyTo(*this);
}

// --- DLGFILTEREIGENE --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTEREIGENE, DLGFILTEREIGENE_VO,
                     {"PSHABBRUCH", &DLGFILTEREIGENE::PSHABBRUCH},
                     {"PSHFILTERSETZEN", &DLGFILTEREIGENE::PSHFILTERSETZEN},
                     {"REFRESHFELDER", &DLGFILTEREIGENE::REFRESHFELDER})

DLGFILTEREIGENE::DLGFILTEREIGENE(gui::Window* owner, dbf::DbServer& addresses)
    : DLGFILTEREIGENE_VO(owner), addresses_(addresses) {
    // Only the field boxes are filled by REFRESHFELDER, as it runs again later. Comparisons and
    // joiners are filled once below; doing that in REFRESHFELDER would add their entries twice.
    REFRESHFELDER();
    for (const RowNames& row : kRowNames) {
        auto* comparison = control<gui::ComboBox>(row.comparison);
        for (const FilterChoice& c : filterComparisons()) comparison->addItem(c.entry);
        // The first row has no joiner control to look up.
        if (row.joiner == nullptr) continue;
        auto* joiner = control<gui::ComboBox>(row.joiner);
        for (const FilterChoice& c : filterJoiners()) joiner->addItem(c.entry);
    }
    auto* first = control<gui::ComboBox>(kRowNames[0].comparison);
    // Only the first row starts with a comparison, since it is the one row every filter needs. The
    // entry is searched by its text, so filterComparisons() has to offer "Gleich" under that
    // spelling.
    first->setCurrentItem(first->findItem("Gleich"));
}

// Refills the field boxes of all four rows and leaves them without a choice. The comparisons
// chosen and the values typed stay as they are; only their locks are lifted.
void DLGFILTEREIGENE::REFRESHFELDER() {
    for (const RowNames& row : kRowNames) {
        auto* field = control<gui::ComboBox>(row.field);
        field->clear();
        for (const FilterField& f : ownFilterFields()) field->addItem(f.entry);
        field->setCurrentItem(-1);
        // No row keeps a field, so none keeps a broker's locked comparison either.
        control(row.comparison)->enable();
        control(row.value)->enable();
    }
}

// Reads the controls by name, locked ones included, so a preset value counts like a typed one. The
// first row's joiner stays empty. The value is the one text taken untrimmed, with whatever blanks
// the user typed.
std::array<ConditionRow, 4> DLGFILTEREIGENE::rows() const {
    std::array<ConditionRow, 4> rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const RowNames& names = kRowNames[k];
        if (names.joiner != nullptr) rows[k].joiner = rt::trim(control(names.joiner)->text());
        rows[k].field = rt::trim(control(names.field)->text());
        rows[k].comparison = rt::trim(control(names.comparison)->text());
        rows[k].value = control(names.value)->text();
    }
    return rows;
}

void DLGFILTEREIGENE::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGFILTEREIGENE_VO::LISTBOXSELECT(event);
    // Only a change of a field box matters here; choosing a comparison or a joiner needs no
    // follow-up.
    for (int k = 0; k < 4; ++k)
        if (event.name() == kRowNames[k].field) chooseField(k);
}

// Prepares comparison and value for the field just chosen in row k, counted from 0. The field
// "Vermittnr" asks for a login first when MASTERPWAKTIV is 1; every other field leaves both
// controls free.
void DLGFILTEREIGENE::chooseField(int k) {
    const RowNames& names = kRowNames[k];
    auto* comparison = control<gui::ComboBox>(names.comparison);
    gui::Control* value = control(names.value);
    const std::string entry = rt::trim(control(names.field)->text());
    // The two yes/no fields start with the logical value true. For other fields the old value is
    // dropped, so changing from "Eigen" to another field does not leave ".T." behind.
    value->setText(entry == "Eigen" || entry == "Fremd" ? ".T." : "");
    if (entry == "Vermittnr" && MASTERPWAKTIV == 1) {
        const std::optional<int> login = shell::runDialog("DLGPASSWORTABFRAGEVM", this);
        // An empty result and any result other than 1 both count as a refused login. The refusal
        // takes back the field choice in all four rows: with rows 1 and 2 chosen and the login
        // refused in row 3, the user picks all fields anew.
        if (!login || *login != 1) {
            REFRESHFELDER();
            return;
        }
        // A broker filters his own customers only; the master may choose freely.
        if (ZUGANGSSTATUS != "Master") {
            // Comparison and value are set first and then locked, so the row can only mean
            // equality with the number from VERMITTLERADRESSE.
            comparison->setCurrentItem(comparison->findItem("Gleich"));
            comparison->disable();
            value->setText(rt::trim(GETSETGLOBAL("VERMITTLERADRESSE").asString()));
            value->disable();
        }
        return;
    }
    // The row may still be locked from an earlier choice of "Vermittnr", so both controls are
    // opened again for the new field.
    comparison->enable();
    value->enable();
}

// Only shows the message. It neither closes the builder nor ends the caller, which has to return
// by itself.
void DLGFILTEREIGENE::refused(const std::string& title, const std::string& text) {
    gui::infoBox(this, title, text);
}

// Runs in a fixed order: build the expression, try it on the server, ask about storing, check the
// name, store. Up to the trial a refusal leaves nothing set. After it the filter is active, so
// each later way out must either keep it and end with 1 or withdraw it and stay open.
void DLGFILTEREIGENE::PSHFILTERSETZEN() {
    const BuiltFilter built = buildOwnFilter(rows());
    if (!built.error.empty()) {
        refused(kDlgfiltereigeneTitle, built.error);
        return;
    }
    const std::string& expression = built.expression;
    FilterTrialResult trial;
    {
        gui::ScopedWaitCursor wait;
        // The trial works on the server the address page shows, so notification is held back while
        // it runs. The block also ends the wait cursor before a message box appears.
        addresses_.suspendNotification();
        trial = tryOwnFilter(addresses_, expression);
        addresses_.resetNotification();
    }
    // Every outcome except Applied shows its reason and returns with the dialog open, so the user
    // can correct the rows instead of starting again.
    switch (trial.outcome) {
        case FilterTrial::Invalid:
            refused(
                kDlgfiltereigeneTitle,
                customers::invalidFilterText(expression, trial.error.value_or(rt::CompileError{})));
            return;
        case FilterTrial::NoRecords:
            refused(kDlgfiltereigeneTitle,
                    "Filter:  " + expression + "  keine Einträge vorhanden !");
            return;
        case FilterTrial::NoneCounted:
            refused(kDlgfiltereigeneTitle,
                    "0 Filter:  " + expression + "  keine Einträge vorhanden !");
            return;
        case FilterTrial::Everything:
            refused(countTitle(trial.count),
                    "Der Filter:  " + expression +
                        "  betrifft die gesamte Datenbank! Ev. ist er korrupt? Bitte setzen Sie "
                        "einen neuen Filter.");
            return;
        case FilterTrial::Applied:
            break;
    }
    gui::MessageBoxRequest question{
        .kind = gui::BoxKind::Question,
        .title = countTitle(trial.count),
        .text = "Eigenen Filter: " + addresses_.filterText() + "  in die Liste aufnehmen ?",
        .buttons = gui::BoxButtons::YesNo,
        .defaultButton = gui::BoxAnswer::Yes};
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) {
        // Answering No declines only the storing. The filter stays set and the result 1 tells the
        // caller to show it.
        endDialog(1);
        return;
    }
    // Used where the builder stays open after a successful trial. Without it, a later "Abbruch"
    // would return 0 while the filter was still set on the server.
    const auto withdraw = [&] {
        addresses_.clearFilter();
        addresses_.goTop();
    };
    // A name of blanks only is trimmed to nothing and refused like an empty one. The check comes
    // this late because a filter that is not stored needs no name.
    const std::string name = rt::alltrim(control("SLEBEZ")->text());
    if (name.empty()) {
        refused(kDlgfiltereigeneTitle, "Filter Bezeichnung darf nicht leer sein !");
        withdraw();
        control("SLEBEZ")->setFocus();
        return;
    }
    // What is stored is the text just tried on the server, nothing rebuilt.
    const StoredAppend stored = storeAddressFilter(name, addresses_.filterText());
    if (stored.tooLong) {
        refused(kDlgfiltereigeneTitle,
                "Der Filter ist zu lang, um in die Liste aufgenommen zu werden ! Bitte "
                "verwenden Sie weniger Bedingungen.");
        withdraw();
        return;
    }
    // Record number 0 means that no row was written. This does not return, unlike the refusals
    // above: the filter itself works, so the builder still ends with 1.
    if (stored.recno == 0)
        refused(kDlgfiltereigeneTitle,
                "Der Filter konnte nicht in die Liste aufgenommen werden ! Er bleibt "
                "gesetzt, ist aber nicht gespeichert.");
    endDialog(1);
}

void DLGFILTEREIGENE::PSHABBRUCH() {
    // A trial can leave the server behind its last record; the page then gets a valid position
    // back before the builder closes.
    if (addresses_.eof()) addresses_.goTop();
    endDialog(0);
}

}  // namespace search
