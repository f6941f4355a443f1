// The calendar's to-do page: the to-dos under four day filters, edited, added and deleted.
#include "main/calendar/tabtodo.h"

#include "framework/changedelsewhere.h"

#include "main/calendar/calendarrules.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

// The methods fetch these controls by name, so a renamed row has to be renamed there too. The
// Group style on RDB1 and on RDBTODOVOMDATUM starts two separate sets of radio buttons: picking a
// priority leaves the chosen filter alone. Rows without a name are plain labels that no method
// here touches.
constexpr gui::ControlRow kTabtodoRows[] = {
    {.id = 100, .kind = K::FixedText, .text = "Datum", .x = 4, .y = 4, .width = 33, .height = 8},
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTTODO",
     .text = "To do",
     .x = 68,
     .y = 4,
     .width = 241,
     .height = 8},
    {.id = 102,
     .kind = K::FixedText,
     .text = "Priorität",
     .x = 339,
     .y = 4,
     .width = 34,
     .height = 8},
    {.id = 103, .kind = K::FixedText, .text = "erl.", .x = 388, .y = 4, .width = 18, .height = 8},
    {.id = 104, .kind = K::ListBox, .name = "LSTTAG", .x = 3, .y = 17, .width = 56, .height = 113},
    {.id = 105,
     .kind = K::ListBox,
     .name = "LSTTODO",
     .x = 66,
     .y = 17,
     .width = 268,
     .height = 113},
    {.id = 106,
     .kind = K::ListBox,
     .name = "LSTPRIORIT",
     .x = 340,
     .y = 17,
     .width = 39,
     .height = 113},
    {.id = 107,
     .kind = K::ListBox,
     .name = "LSTERLEDIGT",
     .x = 387,
     .y = 17,
     .width = 22,
     .height = 113},
    {.id = 108, .kind = K::FixedText, .text = "Datum", .x = 5, .y = 131, .width = 33, .height = 8},
    {.id = 109,
     .kind = K::FixedText,
     .text = "aktuelles To do",
     .x = 68,
     .y = 131,
     .width = 120,
     .height = 8},
    {.id = 110,
     .kind = K::FixedText,
     .text = "Priorität",
     .x = 318,
     .y = 131,
     .width = 34,
     .height = 8},
    {.id = 111, .kind = K::FixedText, .text = "erl.", .x = 389, .y = 131, .width = 18, .height = 8},
    {.id = 112,
     .kind = K::SingleLineEdit,
     .name = "SLETODO",
     .x = 68,
     .y = 144,
     .width = 244,
     .height = 12,
     .maxLength = 50,
     .className = "SLERIGHTTERMIN"},
    {.id = 113,
     .kind = K::RadioButton,
     .name = "RDB1",
     .text = "1",
     .x = 314,
     .y = 144,
     .width = 22,
     .height = 12,
     .style = gui::style::Group},
    {.id = 114,
     .kind = K::RadioButton,
     .name = "RDB2",
     .text = "2",
     .x = 338,
     .y = 144,
     .width = 22,
     .height = 12},
    {.id = 115,
     .kind = K::RadioButton,
     .name = "RDB3",
     .text = "3",
     .x = 362,
     .y = 144,
     .width = 22,
     .height = 12},
    {.id = 116,
     .kind = K::CheckBox,
     .name = "CHKERLEDIGT",
     .x = 389,
     .y = 144,
     .width = 10,
     .height = 12},
    {.id = 117,
     .kind = K::PushButton,
     .name = "PSHLOESCHEN",
     .text = "&Löschen",
     .x = 355,
     .y = 167,
     .width = 53,
     .height = 12},
    {.id = 118,
     .kind = K::PushButton,
     .name = "PSHNEU",
     .text = "&Neu",
     .x = 278,
     .y = 182,
     .width = 53,
     .height = 12},
    {.id = 119,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 355,
     .y = 182,
     .width = 53,
     .height = 12},
    {.id = 120,
     .kind = K::RadioButton,
     .name = "RDBTODOVOMDATUM",
     .text = "Todo vom",
     .x = 3,
     .y = 167,
     .width = 120,
     .height = 12,
     .style = gui::style::Group},
    {.id = 121,
     .kind = K::RadioButton,
     .name = "RDBTODOALLEUNERLEDIGTE",
     .text = "alle unerledigte",
     .x = 3,
     .y = 182,
     .width = 120,
     .height = 12},
    {.id = 122,
     .kind = K::RadioButton,
     .name = "RDBTODOUNERLEDIGTEBIS",
     .text = "unerledigte bis",
     .x = 126,
     .y = 167,
     .width = 120,
     .height = 12},
    {.id = 123,
     .kind = K::RadioButton,
     .name = "RDBTODOERLEDIGTE",
     .text = "erledigte ",
     .x = 126,
     .y = 182,
     .width = 120,
     .height = 12},
    {.id = 124,
     .kind = K::SingleLineEdit,
     .name = "SLETAG",
     .x = 5,
     .y = 144,
     .width = 53,
     .height = 12,
     .className = "PEDATESLE"},
};

// What the page stores into the to-do as the clerk typed it.
constexpr gui::FieldTie kTabtodoTies[] = {{"SLETODO", "Datodo.dbf", "TODO"}};

// Only the to-do text is tied to a field and goes through putTiedText; date, priority and done
// mark are written by the handlers with fieldPut.
constexpr gui::FormSpec kTabtodoForm{.name = "TABTODO_VO",
                                     .caption = "",
                                     .width = 415,
                                     .height = 198,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kTabtodoRows,
                                     .fields = kTabtodoTies};

// The order of the columns is the order of the texts in lineTexts(): date, text, priority, done.
// Changing one without the other puts texts under the wrong heading.
const std::vector<const char*> kTabtodoColumns = {"LSTTAG", "LSTTODO", "LSTPRIORIT", "LSTERLEDIGT"};

using calendar::dateField;
}  // namespace

// --- TABTODO_VO ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABTODO_VO, fw::TABWINDOW)

const gui::FormSpec& TABTODO_VO::form() {
    return kTabtodoForm;
}

TABTODO_VO::TABTODO_VO(gui::Window* owner, int id) : fw::TABWINDOW(owner, id) {
    gui::buildForm(*this, kTabtodoForm);
}

// --- TABTODO -------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABTODO, TABTODO_VO, {"PSHNEU", &TABTODO::PSHNEU},
                     {"PSHLOESCHEN", &TABTODO::PSHLOESCHEN}, {"PSHOK", &TABTODO::PSHOK})

TABTODO::TABTODO(gui::Window* owner, int id, dbf::DbServer& days, dbf::DbServer& todos)
    : TABTODO_VO(owner, id), days_(days), todos_(todos), lists_(*this, kTabtodoColumns) {
    // The caption takes the calendar's day once, here; the filter texts and the heading take it
    // anew at each LISTBOXREFRESH.
    setCaption("To do Liste  vom " + calendar::dateText(day()));
    gui::tieToFields(*this, todos_);
    // The button is ticked by hand because PSHTODOVOMDATUM() sets the mode, the state of "&Neu"
    // and the list, but not the radio buttons.
    if (auto* r = control<gui::RadioButton>("RDBTODOVOMDATUM")) r->setChecked(true);
    PSHTODOVOMDATUM();
}

rt::Date TABTODO::day() const {
    // Read from the day table at every call, so the page follows the record the calendar stands
    // on. A value that is no date gives an empty date.
    const rt::Value v = days_.fieldGet("TAG");
    return v.isDate() ? v.asDate() : rt::Date{};
}

void TABTODO::show(gui::ShowState state) {
    TABTODO_VO::show(state);
    LISTBOXREFRESH();
}

// The four filters all go through here. mode_ has to be set before the refresh, which reads it to
// choose records and heading. "&Neu" is open only under "vomDatum" and "unerledigtebis", two
// filters that take in an open to-do of the calendar's day, which is what PSHNEU adds.
void TABTODO::setMode(const std::string& mode, bool newEnabled) {
    mode_ = mode;
    control("PSHNEU")->setEnabled(newEnabled);
    LISTBOXREFRESH("first");
}

void TABTODO::PSHTODOVOMDATUM() {
    setMode("vomDatum", true);
}
void TABTODO::PSHTODOALLEUNERLEDIGTE() {
    setMode("alleunerledigte", false);
}
void TABTODO::PSHTODOUNERLEDIGTEBIS() {
    setMode("unerledigtebis", true);
}
void TABTODO::PSHTODOERLEDIGTE() {
    setMode("erledigte", false);
}

std::vector<std::string> TABTODO::lineTexts() {
    return {calendar::dateText(dateField(todos_, "TAG")), todos_.fieldText("TODO"),
            todos_.fieldText("PRIORIT"), todos_.fieldText("ERLEDIGT")};
}

void TABTODO::LISTBOXREFRESH(const std::string& position) {
    const rt::Date d = day();
    const std::string dayText = calendar::dateText(d);
    control("RDBTODOVOMDATUM")->setText("Todo's vom " + dayText);
    control("RDBTODOUNERLEDIGTEBIS")->setText("unerledigte bis " + dayText);
    lists_.clear();
    std::string heading = "Todo's  -  erledigte";
    if (mode_ == "vomDatum") heading = "Todo's  -  vom " + dayText;
    if (mode_ == "alleunerledigte") heading = "Todo's  -  alle unerledigte";
    if (mode_ == "unerledigtebis") heading = "Todo's  -  unerledigte bis " + dayText;
    control("TXTTODO")->setText(heading);

    todos_.suspendNotification();
    // The day filter jumps to the first entry of the day, the others start at the top. The early
    // stop relies on the table running in date order: with entries of 10, 12, 12 and 13 May and
    // the day 12 May, "vomDatum" reads both entries of the 12th and stops at the 13th, while
    // "unerledigtebis" reads the 10th as well. A seek that finds nothing leaves the list empty.
    bool ok = mode_ == "vomDatum" ? todos_.seek(rt::Value(d)) : todos_.goTop();
    const bool stopAfterDay = mode_ == "vomDatum" || mode_ == "unerledigtebis";
    for (; ok && !todos_.eof(); ok = todos_.skip()) {
        const rt::Date t = dateField(todos_, "TAG");
        if (stopAfterDay && t > d) break;
        // Any mark other than blanks counts as done for the filters.
        const bool done = !rt::trim(todos_.fieldText("ERLEDIGT")).empty();
        bool take = false;
        if (mode_ == "vomDatum")
            take = t == d && !done;
        else if (mode_ == "alleunerledigte" || mode_ == "unerledigtebis")
            take = !done;
        else
            take = done;
        // The record number goes in with the texts; SINGLELINEREFRESH finds the to-do again
        // through it.
        if (take) lists_.add(lineTexts(), todos_.recNo());
    }
    // Nothing between the suspend and this line returns early, and it has to stay so, or the table
    // would keep silent afterwards.
    todos_.resetNotification();

    if (position == "last")
        lists_.select(lists_.count());
    else if (position == "first")
        lists_.select(1);
    else
        lists_.select(0);
    SINGLELINEREFRESH();
}

void TABTODO::clearEdits() {
    // An empty date in the edit's mask. EDITFOCUSCHANGE knows it by its trimmed form ".  .", so
    // the two texts have to change together.
    control("SLETAG")->setText("  .  .    ");
    control("SLETODO")->setText("");
    for (const char* name : {"RDB1", "RDB2", "RDB3"})
        if (auto* r = control<gui::RadioButton>(name)) r->setChecked(false);
    if (auto* c = control<gui::CheckBox>("CHKERLEDIGT")) c->setChecked(false);
    // Texts set by the code are no input of the clerk, so the changed marks are taken back.
    for (const char* name : {"SLETAG", "SLETODO"}) control(name)->setValueChanged(false);
}

bool TABTODO::toCurrent() {
    if (current_ == 0) return false;
    if (todos_.recNo() != current_ && !todos_.goTo(current_)) return false;
    return !todos_.eof() && !todos_.deleted();
}

void TABTODO::SINGLELINEREFRESH() {
    clearEdits();
    current_ = lists_.record(lists_.selected());
    // A record that has gone meanwhile leaves the edit row empty and current_ at 0, so later
    // handlers write nothing.
    if (!toCurrent()) {
        current_ = 0;
        return;
    }
    control("SLETAG")->setText(calendar::dateText(dateField(todos_, "TAG")));
    control("SLETODO")->setText(rt::trim(todos_.fieldText("TODO")));
    const std::string priority = todos_.fieldText("PRIORIT");
    for (const char* p : {"1", "2", "3"})
        if (auto* r = control<gui::RadioButton>(std::string("RDB") + p))
            r->setChecked(priority == p);
    if (auto* c = control<gui::CheckBox>("CHKERLEDIGT"))
        c->setChecked(todos_.fieldText("ERLEDIGT") == "X");
    for (const char* name : {"SLETAG", "SLETODO"}) control(name)->setValueChanged(false);
}

void TABTODO::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABTODO_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    if (!lists_.has(name)) return;
    // A selection in one column moves the others to the same line, then the edit row follows.
    lists_.select(lists_.selectedIn(name));
    SINGLELINEREFRESH();
}

void TABTODO::LISTBOXCLICK(const gui::ControlEvent& event) {
    TABTODO_VO::LISTBOXCLICK(event);
    if (rt::upper(event.name()) == "LSTTODO") PSHLOESCHEN();
}

// Compares date, text and done mark of the row with the buffer after a write. A difference means
// that the table holds something else than what the clerk sees.
bool TABTODO::rowShowsEntry() {
    const auto* done = control<gui::CheckBox>("CHKERLEDIGT");
    return control("SLETAG")->text() == calendar::dateText(dateField(todos_, "TAG")) &&
           rt::trim(control("SLETODO")->text()) == rt::trim(todos_.fieldText("TODO")) &&
           (done == nullptr || done->isChecked() == (todos_.fieldText("ERLEDIGT") == "X"));
}

bool TABTODO::reportEntryConflicts() {
    // The fields of an entry in the words of the page.
    static constexpr fw::FieldLabel kTabtodoLabels[] = {
        {"TAG", "Datum"}, {"TODO", "Todo"}, {"PRIORIT", "Priorität"}, {"ERLEDIGT", "erledigt"}};
    return fw::reportWriteConflicts(this, todos_, "Todo", "Der Todo-Eintrag", kTabtodoLabels);
}

void TABTODO::saveFocusedEdit() {
    for (const char* name : {"SLETAG", "SLETODO"}) {
        gui::Control* edit = control(name);
        // A made-up event with gotFocus false takes the same path as really leaving the edit,
        // checks included.
        if (edit != nullptr && edit->hasFocus()) EDITFOCUSCHANGE({edit, false});
    }
}

void TABTODO::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    TABTODO_VO::EDITFOCUSCHANGE(event);
    if (event.control == nullptr) return;
    const std::string name = rt::upper(event.control->name());
    if (name != "SLETAG" && name != "SLETODO") return;
    const std::string todoText = control("SLETODO")->text();
    const std::string tagText = control("SLETAG")->text();
    // Nothing is written without a text and a date. A to-do just added has a date but no text, so
    // an edit is first saved here once its text is typed; emptying the text of an old one leaves
    // the stored text as it was.
    if (rt::trim(todoText).empty() || rt::alltrim(tagText) == ".  ." || !toCurrent()) return;

    const int line = lists_.selected();
    const rt::Value oldTag = todos_.fieldGet("TAG");
    if (name == "SLETAG") {
        const rt::Date typed = calendar::dateOfText(tagText);
        if (typed.isEmpty()) return;
        if (!(oldTag.isDate() && oldTag.asDate() == typed))
            todos_.fieldPut("TAG", rt::Value(typed));
    } else if (!event.gotFocus && rt::trim(todoText) != rt::trim(todos_.fieldText("TODO")) &&
               !gui::putTiedText(*this, todos_, "SLETODO")) {
        // Refused in words when the clerk leaves the edit: the clerk stays in it with the text.
        return;
    }
    todos_.commit();
    // Another workstation's changes the write kept, or an input of this one it could not, are
    // shown in the edit row, so that leaving an edit never writes back what it showed before.
    const bool lost = reportEntryConflicts() || !rowShowsEntry();
    // Read again after the commit, because the stored date decides. With the date unchanged only
    // the one line is replaced; with a new date the list is rebuilt, as the to-do may have another
    // place in it or fall out of the filter.
    const rt::Value newTag = todos_.fieldGet("TAG");
    if (newTag.isDate() && oldTag.isDate() && newTag.asDate() == oldTag.asDate()) {
        lists_.replace(line, lineTexts());
        // The edit row shows what the entry holds now.
        if (lost) SINGLELINEREFRESH();
        return;
    }
    clearEdits();
    current_ = 0;
    LISTBOXREFRESH();
    lists_.select(line - 1);
}

void TABTODO::BUTTONCLICK(const gui::ControlEvent& event) {
    const std::string name = rt::upper(event.name());
    if (name == "RDBTODOVOMDATUM") return PSHTODOVOMDATUM();
    if (name == "RDBTODOALLEUNERLEDIGTE") return PSHTODOALLEUNERLEDIGTE();
    if (name == "RDBTODOUNERLEDIGTEBIS") return PSHTODOUNERLEDIGTEBIS();
    if (name == "RDBTODOERLEDIGTE") return PSHTODOERLEDIGTE();
    const bool priority = name == "RDB1" || name == "RDB2" || name == "RDB3";
    if (name != "CHKERLEDIGT" && !priority) return TABTODO_VO::BUTTONCLICK(event);

    const int line = lists_.selected();
    if (!rt::trim(control("SLETODO")->text()).empty() && toCurrent()) {
        if (priority) {
            // The last character of the button's name is the value: RDB2 stores "2".
            todos_.fieldPut("PRIORIT", rt::Value(name.substr(3)));
        } else {
            const bool ticked = control<gui::CheckBox>("CHKERLEDIGT")->isChecked();
            todos_.fieldPut("ERLEDIGT", rt::Value(std::string(ticked ? "X" : " ")));
        }
        todos_.commit();
        if (reportEntryConflicts() || !rowShowsEntry()) SINGLELINEREFRESH();
    }
    // The line shows the to-do as it is now; it leaves a filter it no longer passes at the
    // next refresh.
    if (line > 0 && toCurrent()) lists_.replace(line, lineTexts());
}

void TABTODO::PSHNEU() {
    if (!todos_.append()) return;
    todos_.fieldPut("TAG", rt::Value(day()));
    todos_.commit();
    todos_.unlock();
    // Noted before LISTBOXREFRESH, which moves the table on; lineOf() then finds the new line,
    // wherever the date order put it.
    const std::uint32_t added = todos_.recNo();
    LISTBOXREFRESH();
    lists_.select(lists_.lineOf(added));
    SINGLELINEREFRESH();
    control("SLETODO")->setFocus();
}

void TABTODO::PSHLOESCHEN() {
    const bool current = toCurrent();
    const rt::Value tag = current ? todos_.fieldGet("TAG") : rt::Value(rt::Date{});
    const std::string question =
        "To do Eintrag  vom " + calendar::dateText(tag.isDate() ? tag.asDate() : rt::Date{}) + " " +
        (current ? rt::trim(todos_.fieldText("TODO")) : std::string()) + "      löschen ?";
    gui::MessageBoxRequest request{gui::BoxKind::Question, "Löschen", question,
                                   gui::BoxButtons::YesNo, gui::BoxAnswer::No};
    if (gui::modalDriver().messageBox(this, request) != gui::BoxAnswer::Yes) return;
    if (current) {
        todos_.deleteRecord();
        todos_.commit();
    }
    clearEdits();
    current_ = 0;
    LISTBOXREFRESH();
}

void TABTODO::PSHOK() {
    // The page does not close itself: its owner, the calendar window, runs the command.
    if (owner() != nullptr) owner()->runCommand("FENSTERSCHLIESSEN");
}
