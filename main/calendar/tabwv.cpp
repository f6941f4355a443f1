// The calendar's resubmission page, which keeps the named customers' and brokers' WV in step.
#include "main/calendar/tabwv.h"

#include <optional>

#include "framework/changedelsewhere.h"
#include "framework/changegroups.h"
#include "framework/windowchange.h"

#include "main/calendar/windowlinks.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/storabletext.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

// SLEDURSPRUNG is read-only: the code fills it from the entry and does not write it back, so it is
// absent from the focus handling. The Group style on RDBWVVOMDATUM makes the four filter buttons
// one set.
constexpr gui::ControlRow kTabwvRows[] = {
    {.id = 100,
     .kind = K::FixedText,
     .name = "SC_DATUM",
     .text = "Datum",
     .x = 8,
     .y = 4,
     .width = 33,
     .height = 8},
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTWV",
     .text = "Wiedervorlagen",
     .x = 88,
     .y = 4,
     .width = 154,
     .height = 8},
    {.id = 102,
     .kind = K::FixedText,
     .name = "SC_WVGRUND",
     .text = "Wiedervorlage Gründe",
     .x = 246,
     .y = 4,
     .width = 90,
     .height = 8},
    {.id = 103,
     .kind = K::FixedText,
     .name = "SC_ERL",
     .text = "erl.",
     .x = 368,
     .y = 4,
     .width = 18,
     .height = 8},
    {.id = 104, .kind = K::ListBox, .name = "LSTTAG", .x = 7, .y = 17, .width = 56, .height = 113},
    {.id = 105,
     .kind = K::ListBox,
     .name = "LSTWV",
     .x = 88,
     .y = 17,
     .width = 154,
     .height = 113,
     .className = "LSTRIGHTWV"},
    {.id = 106,
     .kind = K::ListBox,
     .name = "LSTWVGRUND",
     .x = 245,
     .y = 17,
     .width = 120,
     .height = 113},
    {.id = 107,
     .kind = K::ListBox,
     .name = "LSTERLEDIGT",
     .x = 368,
     .y = 17,
     .width = 16,
     .height = 113},
    {.id = 108,
     .kind = K::FixedText,
     .name = "SC_4",
     .text = "Datum",
     .x = 9,
     .y = 131,
     .width = 33,
     .height = 8},
    {.id = 109,
     .kind = K::FixedText,
     .name = "SC_5",
     .text = "aktuelle Wiedervorlage",
     .x = 88,
     .y = 131,
     .width = 120,
     .height = 8},
    {.id = 110,
     .kind = K::FixedText,
     .name = "SC_6",
     .text = "Wiedervorlage Grund",
     .x = 246,
     .y = 131,
     .width = 91,
     .height = 8},
    {.id = 111,
     .kind = K::FixedText,
     .name = "SC_7",
     .text = "erl.",
     .x = 371,
     .y = 131,
     .width = 18,
     .height = 8},
    {.id = 112,
     .kind = K::SingleLineEdit,
     .name = "SLEWV",
     .x = 88,
     .y = 143,
     .width = 153,
     .height = 12,
     .maxLength = 40,
     .className = "SLESELECTION0"},
    {.id = 113,
     .kind = K::SingleLineEdit,
     .name = "SLEWVGRUND",
     .x = 246,
     .y = 143,
     .width = 120,
     .height = 12,
     .maxLength = 30,
     .className = "SLESELECTION0"},
    {.id = 114,
     .kind = K::CheckBox,
     .name = "CHKERLEDIGT",
     .x = 371,
     .y = 143,
     .width = 9,
     .height = 12},
    {.id = 115,
     .kind = K::PushButton,
     .name = "PSHLOESCHEN",
     .text = "&Löschen",
     .x = 355,
     .y = 167,
     .width = 53,
     .height = 12},
    {.id = 116,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 355,
     .y = 182,
     .width = 53,
     .height = 12},
    {.id = 117,
     .kind = K::RadioButton,
     .name = "RDBWVVOMDATUM",
     .text = "Wiedervorlagen vom",
     .x = 8,
     .y = 167,
     .width = 124,
     .height = 12,
     .style = gui::style::Group},
    {.id = 118,
     .kind = K::RadioButton,
     .name = "RDBWVALLEUNERLEDIGTE",
     .text = "alle unerledigte",
     .x = 8,
     .y = 182,
     .width = 120,
     .height = 12},
    {.id = 119,
     .kind = K::RadioButton,
     .name = "RDBWVUNERLEDIGTEBIS",
     .text = "unerledigte bis",
     .x = 133,
     .y = 167,
     .width = 120,
     .height = 12},
    {.id = 120,
     .kind = K::RadioButton,
     .name = "RDBWVERLEDIGTE",
     .text = "erledigte",
     .x = 133,
     .y = 182,
     .width = 120,
     .height = 12},
    {.id = 121,
     .kind = K::SingleLineEdit,
     .name = "SLETAG",
     .x = 9,
     .y = 143,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 122,
     .kind = K::ListBox,
     .name = "LSTDURSPRUNG",
     .x = 66,
     .y = 17,
     .width = 20,
     .height = 113},
    {.id = 123,
     .kind = K::FixedText,
     .name = "TXTDURSPRUNG",
     .text = "Urspr",
     .x = 66,
     .y = 4,
     .width = 20,
     .height = 8},
    {.id = 124,
     .kind = K::SingleLineEdit,
     .name = "SLEDURSPRUNG",
     .x = 66,
     .y = 143,
     .width = 20,
     .height = 12,
     .style = gui::style::ReadOnly,
     .className = "SLESELECTION0"},
    {.id = 126,
     .kind = K::PushButton,
     .name = "PSHNEU",
     .text = "&Neu",
     .x = 278,
     .y = 182,
     .width = 53,
     .height = 12},
};

// What the page stores into the resubmission as the clerk typed it.
constexpr gui::FieldTie kTabwvTies[] = {{"SLEWV", "Datwv.dbf", "WV"},
                                        {"SLEWVGRUND", "Datwv.dbf", "WVGRUND"}};

// Text and reason are tied to their fields, and EDITFOCUSCHANGE finds the field through the tie.
// The date and the done mark are written by name in the handlers.
constexpr gui::FormSpec kTabwvForm{.name = "TABWV_VO",
                                   .width = 415,
                                   .height = 198,
                                   .font = {"MS Sans Serif", 8},
                                   .controls = kTabwvRows,
                                   .fields = kTabwvTies};

// Same order as the texts of lineTexts(), and the two have to change together: each text goes into
// the column at its own position.
const std::vector<const char*> kTabwvColumns = {"LSTTAG", "LSTDURSPRUNG", "LSTWV", "LSTWVGRUND",
                                                "LSTERLEDIGT"};

using calendar::dateField;
}  // namespace

// --- TABWV_VO ------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABWV_VO, fw::TABWINDOW)

const gui::FormSpec& TABWV_VO::form() {
    return kTabwvForm;
}

TABWV_VO::TABWV_VO(gui::Window* owner, int id) : fw::TABWINDOW(owner, id) {
    gui::buildForm(*this, kTabwvForm);
}

// --- TABWV ---------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABWV, TABWV_VO, {"PSHNEU", &TABWV::PSHNEU},
                     {"PSHLOESCHEN", &TABWV::PSHLOESCHEN}, {"PSHOK", &TABWV::PSHOK})

TABWV::TABWV(gui::Window* owner, int id, dbf::DbServer& days, dbf::DbServer& resubmissions)
    : TABWV_VO(owner, id),
      days_(days),
      resubmissions_(resubmissions),
      lists_(*this, kTabwvColumns) {
    gui::tieToFields(*this, resubmissions_);
    if (auto* r = control<gui::RadioButton>("RDBWVVOMDATUM")) r->setChecked(true);
    PSHWVVOMDATUM();
}

rt::Date TABWV::day() const {
    const rt::Value v = days_.fieldGet("TAG");
    return v.isDate() ? v.asDate() : rt::Date{};
}

void TABWV::show(gui::ShowState state) {
    TABWV_VO::show(state);
    LISTBOXREFRESH("first");
}

// mode_ comes first, because the refresh reads it for filter and heading. Only "vomDatum" leaves
// "&Neu" open; under the other three filters the button is off.
void TABWV::setMode(const std::string& mode, bool newEnabled) {
    mode_ = mode;
    control("PSHNEU")->setEnabled(newEnabled);
    LISTBOXREFRESH("first");
}

void TABWV::PSHWVVOMDATUM() {
    setMode("vomDatum", true);
}
void TABWV::PSHWVALLEUNERLEDIGTE() {
    setMode("alleunerledigte", false);
}
void TABWV::PSHWVUNERLEDIGTEBIS() {
    setMode("unerledigtebis", false);
}
void TABWV::PSHWVERLEDIGTE() {
    setMode("erledigte", false);
}

// The date matters for two filters only. For the day 12 May, an entry of 10 May not yet done
// passes "alleunerledigte" and "unerledigtebis"; once done it passes only "erledigte". An entry of
// 12 May passes "vomDatum" whether done or not.
bool TABWV::listed(bool done, rt::Date tag, rt::Date d) const {
    if (mode_ == "vomDatum") return tag == d;
    if (mode_ == "alleunerledigte") return !done;
    if (mode_ == "unerledigtebis") return !done && tag <= d;
    return done;  // "erledigte": every done entry, of every date
}

std::vector<std::string> TABWV::lineTexts() {
    return {calendar::dateText(dateField(resubmissions_, "TAG")),
            resubmissions_.fieldText("DURSPRUNG"), resubmissions_.fieldText("WV"),
            resubmissions_.fieldText("WVGRUND"), resubmissions_.fieldText("ERLEDIGT")};
}

// Rebuilds list and headings for the current filter, then selects the first line, the last one or
// none, and loads the edit row from that selection. Any call therefore replaces what the edits
// hold and sets current_ anew.
void TABWV::LISTBOXREFRESH(const std::string& position) {
    const rt::Date d = day();
    const std::string dayText = calendar::dateText(d);
    control("RDBWVVOMDATUM")->setText("Wiedervorlagen vom " + dayText);
    control("RDBWVUNERLEDIGTEBIS")->setText("unerledigte bis " + dayText);
    lists_.clear();
    std::string heading = "Wiedervorlagen  -  erledigte";
    if (mode_ == "vomDatum") heading = "Wiedervorlagen  -  vom " + dayText;
    if (mode_ == "alleunerledigte") heading = "Wiedervorlagen  -  alle unerledigte";
    if (mode_ == "unerledigtebis") heading = "Wiedervorlagen  -  bis " + dayText;
    control("TXTWV")->setText(heading);

    resubmissions_.suspendNotification();
    bool ok = mode_ == "vomDatum" ? resubmissions_.seek(rt::Value(d)) : resubmissions_.goTop();
    // Once the table, in date order, has passed the day, no later entry can pass these two
    // filters. The other two have to read to the end.
    const bool stopAfterDay = mode_ == "vomDatum" || mode_ == "unerledigtebis";
    for (; ok && !resubmissions_.eof(); ok = resubmissions_.skip()) {
        const rt::Date t = dateField(resubmissions_, "TAG");
        if (stopAfterDay && t > d) break;
        const bool done = !rt::trim(resubmissions_.fieldText("ERLEDIGT")).empty();
        if (listed(done, t, d)) lists_.add(lineTexts(), resubmissions_.recNo());
    }
    // Pairs with suspendNotification() above the loop; a return added between them would leave the
    // table's notifications off.
    resubmissions_.resetNotification();

    if (position == "last")
        lists_.select(lists_.count());
    else if (position == "first")
        lists_.select(1);
    else
        lists_.select(0);
    SINGLELINEREFRESH();
}

void TABWV::clearEdits() {
    // The blank date mask. Trimmed on both sides it is ".  .", the text by which EDITFOCUSCHANGE
    // tells that no date is given.
    control("SLETAG")->setText("  .  .    ");
    control("SLEWV")->setText("");
    control("SLEWVGRUND")->setText("");
    control("SLEDURSPRUNG")->setText("");
    if (auto* c = control<gui::CheckBox>("CHKERLEDIGT")) c->setChecked(false);
    for (const char* name : {"SLETAG", "SLEWV", "SLEWVGRUND"})
        control(name)->setValueChanged(false);
}

// The handlers that change an existing entry call this first: the table is shared and may stand on
// another record. It moves only when needed and answers false for no entry, a failed move, the end
// of the table or a deleted record.
bool TABWV::toCurrent() {
    if (current_ == 0) return false;
    if (resubmissions_.recNo() != current_ && !resubmissions_.goTo(current_)) return false;
    return !resubmissions_.eof() && !resubmissions_.deleted();
}

// current_ ends up as 0 unless a line is selected and its record is really there, so no handler
// writes into an entry the edits do not show.
void TABWV::SINGLELINEREFRESH() {
    clearEdits();
    current_ = 0;
    const int line = lists_.selected();
    if (line == 0) return;
    current_ = lists_.record(line);
    if (!toCurrent()) {
        current_ = 0;
        return;
    }
    control("SLETAG")->setText(calendar::dateText(dateField(resubmissions_, "TAG")));
    // The texts without the fields' padding: kept, the blanks would fill the edits up to their
    // maximum length, and typing would find no room or land behind them.
    control("SLEWV")->setText(rt::rtrim(resubmissions_.fieldText("WV")));
    control("SLEWVGRUND")->setText(rt::rtrim(resubmissions_.fieldText("WVGRUND")));
    control("SLEDURSPRUNG")->setText(rt::rtrim(resubmissions_.fieldText("DURSPRUNG")));
    if (auto* c = control<gui::CheckBox>("CHKERLEDIGT"))
        c->setChecked(resubmissions_.fieldText("ERLEDIGT") == "X");
    for (const char* name : {"SLETAG", "SLEWV", "SLEWVGRUND"})
        control(name)->setValueChanged(false);
    // Loading a line is more than display: the customer or broker it names has the resubmission
    // date brought in line with this table as well.
    refreshLink(calendar::parseAddressLink(resubmissions_.fieldText("WV")));
}

namespace {

// A resubmission's save and what follows from it in the master records (their resubmission
// date) and the document register is one change of the office's tables.
fw::WindowChange entryChange(gui::Window* page) {
    // The handlers make one of these in a block of its own, ask ready() before the first commit of
    // a table and call its commit() after the last write. The text is the message for a change
    // that fails.
    return {page, fw::contractChanges(shell::programFolders().programFolder()),
            "Die Wiedervorlage wurde nicht gespeichert."};
}

}  // namespace

// The kind of the link decides which master record is updated; a text that names neither a
// customer nor a broker updates nothing.
void TABWV::refreshLink(const calendar::AddressLink& link) {
    if (link.kind == calendar::LinkKind::Customer) REFRESHDTAADRESS(link.key);
    if (link.kind == calendar::LinkKind::Broker) REFRESHDTAVERMITT(link.key);
}

// The record is updated first and the customer windows after it, with the value the update
// returned.
void TABWV::REFRESHDTAADRESS(const std::string& key) {
    const auto wv = calendar::updateCustomerWv(shell::programFolders(), resubmissions_, key);
    calendar::refreshCustomerWindows(*this, wv, key);
}

void TABWV::REFRESHDTAVERMITT(const std::string& key) {
    calendar::updateBrokerWv(shell::programFolders(), resubmissions_, key);
    calendar::refreshBrokerWindows(*this);
}

void TABWV::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABWV_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    if (!lists_.has(name)) return;
    lists_.select(lists_.selectedIn(name));
    SINGLELINEREFRESH();
}

void TABWV::LISTBOXCLICK(const gui::ControlEvent& event) {
    TABWV_VO::LISTBOXCLICK(event);
    if (rt::upper(event.name()) == "LSTWV") PSHLOESCHEN();
}

// True when date, text, reason and done mark in the edits equal the record buffer. Text and reason
// come padded with blanks from the table, so both sides are cut at the right before they are
// compared.
bool TABWV::rowShowsEntry() {
    const auto* done = control<gui::CheckBox>("CHKERLEDIGT");
    return control("SLETAG")->text() == calendar::dateText(dateField(resubmissions_, "TAG")) &&
           rt::rtrim(control("SLEWV")->text()) == rt::rtrim(resubmissions_.fieldText("WV")) &&
           rt::rtrim(control("SLEWVGRUND")->text()) ==
               rt::rtrim(resubmissions_.fieldText("WVGRUND")) &&
           (done == nullptr || done->isChecked() == (resubmissions_.fieldText("ERLEDIGT") == "X"));
}

bool TABWV::reportEntryConflicts() {
    // The fields of an entry in the words of the page.
    static constexpr fw::FieldLabel kTabwvLabels[] = {
        {"TAG", "Datum"}, {"WV", "Wiedervorlage"}, {"WVGRUND", "Grund"}, {"ERLEDIGT", "erledigt"}};
    return fw::reportWriteConflicts(this, resubmissions_, "Wiedervorlagen", "Die Wiedervorlage",
                                    kTabwvLabels);
}

void TABWV::saveFocusedEdit() {
    for (const char* name : {"SLETAG", "SLEWV", "SLEWVGRUND"}) {
        gui::Control* edit = control(name);
        // Passing gotFocus as false makes this a save like leaving the edit, with the same checks
        // and messages; an edit without the focus is passed over.
        if (edit != nullptr && edit->hasFocus()) EDITFOCUSCHANGE({edit, false});
    }
}

void TABWV::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    TABWV_VO::EDITFOCUSCHANGE(event);
    if (event.control == nullptr) return;
    const std::string name = rt::upper(event.control->name());
    if (name != "SLETAG" && name != "SLEWV" && name != "SLEWVGRUND") return;
    // A text the table cannot hold is not written: leaving the edit says so and keeps the
    // clerk in it with the text.
    if (name != "SLETAG" && !gui::storableText(*this, name)) {
        if (!event.gotFocus) gui::acceptStorableText(*this, name, resubmissions_.path());
        return;
    }
    const std::string wvText = control("SLEWV")->text();
    const std::string tagText = control("SLETAG")->text();
    // Without a text, a date and a current entry nothing is written. Clearing the text of an entry
    // therefore does not empty the stored field.
    if (rt::trim(wvText).empty() || rt::alltrim(tagText) == ".  ." || !toCurrent()) return;

    const int line = lists_.selected();
    // Date and link as stored before this edit. Both have to be read before the first fieldPut or
    // putTiedText, since the comparison after the commit needs the old state.
    const rt::Value oldTag = resubmissions_.fieldGet("TAG");
    const calendar::AddressLink oldLink =
        calendar::parseAddressLink(resubmissions_.fieldText("WV"));
    if (name == "SLETAG") {
        const rt::Date typed = calendar::dateOfText(tagText);
        if (typed.isEmpty()) return;  // no valid date: the entry stays as it was
        if (!(oldTag.isDate() && oldTag.asDate() == typed))
            resubmissions_.fieldPut("TAG", rt::Value(typed));
    } else if (!event.gotFocus) {
        // Stored as typed or refused in words when the clerk leaves the edit, the clerk kept in
        // it with the text.
        const gui::FieldTie* tie = gui::tieOf(*this, name, resubmissions_);
        if (tie != nullptr &&
            rt::trim(control(name)->text()) != rt::trim(resubmissions_.fieldText(tie->field)) &&
            !gui::putTiedText(*this, resubmissions_, name))
            return;
    }
    bool moved = false;
    {
        fw::WindowChange change = entryChange(this);
        if (!change.ready()) {
            // The typed value is already in the record buffer at this point, so it has to be
            // dropped before the edit row is loaded again.
            resubmissions_.discardChanges();
            SINGLELINEREFRESH();
            return;
        }
        resubmissions_.commit();
        const calendar::AddressLink newLink =
            calendar::parseAddressLink(resubmissions_.fieldText("WV"));
        const rt::Value newTag = resubmissions_.fieldGet("TAG");
        // Old and new are compared from what the record holds after the commit, not from the
        // edits. If either value is no date, the entry counts as moved.
        moved = !(newTag.isDate() && oldTag.isDate() && newTag.asDate() == oldTag.asDate());
        // Example: the text named customer A and now names customer B. The keys differ, so A is
        // refreshed to lose this entry and B to gain it, even with the date unchanged.
        const bool relinked = oldLink.kind != newLink.kind || oldLink.key != newLink.key;
        // The master records the entry named before and names now follow its date and reason.
        if (relinked) refreshLink(oldLink);
        // The record named now also follows a new date, and the reason each time its edit is left.
        // Leaving the text edit with the same link and date refreshes nothing.
        if (moved || relinked || (name == "SLEWVGRUND" && !event.gotFocus)) refreshLink(newLink);
        if (!change.commit()) {
            LISTBOXREFRESH();
            SINGLELINEREFRESH();
            return;
        }
    }
    // Another workstation's changes the write kept, or an input of this one it could not, are
    // shown in the edit row, so that leaving an edit never writes back what it showed before.
    const bool lost = reportEntryConflicts() || !rowShowsEntry();

    if (!moved) {
        lists_.replace(line, lineTexts());
        // The edit row shows what the entry holds now.
        if (lost) SINGLELINEREFRESH();
        return;
    }
    clearEdits();
    LISTBOXREFRESH();
    // The line before the old one, but at least the first: 4 gives 3, 1 stays 1.
    lists_.select(line - 1 > 0 ? line - 1 : 1);
    // No entry is current while the edits are empty, so a following focus change finds nothing to
    // write; picking a line loads one again.
    current_ = 0;
}

void TABWV::BUTTONCLICK(const gui::ControlEvent& event) {
    const std::string name = rt::upper(event.name());
    if (name == "RDBWVVOMDATUM") return PSHWVVOMDATUM();
    if (name == "RDBWVALLEUNERLEDIGTE") return PSHWVALLEUNERLEDIGTE();
    if (name == "RDBWVUNERLEDIGTEBIS") return PSHWVUNERLEDIGTEBIS();
    if (name == "RDBWVERLEDIGTE") return PSHWVERLEDIGTE();
    if (name != "CHKERLEDIGT") return TABWV_VO::BUTTONCLICK(event);

    if (rt::trim(control("SLEWV")->text()).empty() || !toCurrent()) return;
    const bool ticked = control<gui::CheckBox>("CHKERLEDIGT")->isChecked();
    {
        fw::WindowChange change = entryChange(this);
        if (!change.ready()) {
            // Nothing is in the buffer yet, unlike in EDITFOCUSCHANGE; loading the row again is
            // enough to put the box back to the stored mark.
            SINGLELINEREFRESH();
            return;
        }
        resubmissions_.fieldPut("ERLEDIGT", rt::Value(std::string(ticked ? "X" : " ")));
        resubmissions_.commit();
        // Ticking also calls clearDocumentWv for the number in DDOKNR, with 0 when the field holds
        // no number. Taking the tick away has no such step.
        if (ticked) {
            const rt::Value number = resubmissions_.fieldGet("DDOKNR");
            calendar::clearDocumentWv(shell::programFolders(),
                                      number.isNumber() ? number.asNumber() : 0);
        }
        // Inside the change, so that entry, document and master record are saved as one.
        refreshLink(calendar::parseAddressLink(resubmissions_.fieldText("WV")));
        if (!change.commit()) {
            SINGLELINEREFRESH();
            return;
        }
    }
    if (reportEntryConflicts() || !rowShowsEntry()) SINGLELINEREFRESH();
    // The line stays listed with its new mark even when the filter no longer passes it; the next
    // LISTBOXREFRESH drops it.
    lists_.replace(lists_.selected(), lineTexts());
}

// The new entry has a date and no text, so it names no customer or broker and is saved without a
// WindowChange. Its text comes in through EDITFOCUSCHANGE, which then updates the record it names.
void TABWV::PSHNEU() {
    if (!resubmissions_.append()) return;
    resubmissions_.fieldPut("TAG", rt::Value(day()));
    resubmissions_.commit();
    resubmissions_.unlock();
    const std::uint32_t added = resubmissions_.recNo();
    LISTBOXREFRESH();
    lists_.select(lists_.lineOf(added));
    SINGLELINEREFRESH();
    control("SLEWV")->setFocus();
}

void TABWV::PSHLOESCHEN() {
    if (lists_.selected() == 0 || !toCurrent()) {
        gui::infoBox(this, "QUENDOR", "Bitte zuerst eine Wiedervorlage anklicken!");
        return;
    }
    const rt::Value tag = resubmissions_.fieldGet("TAG");
    const std::string question = "Die Wiedervorlage  vom " +
                                 calendar::dateText(tag.isDate() ? tag.asDate() : rt::Date{}) +
                                 " " + rt::trim(resubmissions_.fieldText("WV")) + " / " +
                                 rt::trim(resubmissions_.fieldText("WVGRUND")) + " löschen ?";
    gui::MessageBoxRequest request{gui::BoxKind::Question, "Löschen", question,
                                   gui::BoxButtons::YesNo, gui::BoxAnswer::No};
    if (gui::modalDriver().messageBox(this, request) != gui::BoxAnswer::Yes) return;

    // Link and document number are read before the deletion, because the steps after it still need
    // both.
    const calendar::AddressLink link = calendar::parseAddressLink(resubmissions_.fieldText("WV"));
    const rt::Value number = resubmissions_.fieldGet("DDOKNR");
    {
        fw::WindowChange change = entryChange(this);
        if (!change.ready()) return;
        resubmissions_.deleteRecord();
        resubmissions_.commit();
        calendar::clearDocumentWv(shell::programFolders(),
                                  number.isNumber() ? number.asNumber() : 0);
        // refreshLink() hands this table on, and by then the deletion has to be written so that
        // the entry no longer counts.
        refreshLink(link);
        change.commit();
    }
    clearEdits();
    current_ = 0;
    LISTBOXREFRESH();
}

void TABWV::PSHOK() {
    if (owner() != nullptr) owner()->runCommand("FENSTERSCHLIESSEN");
}

// Adds an entry for the calendar's day from the address kept in the global TERMINADRESSE. Unlike
// in PSHNEU the entry can name its customer or broker from the start, so entry and master record
// are saved together in one change.
void TABWV::RIGHTCLICKENTRY() {
    const rt::Value stored = GETSETGLOBAL("TERMINADRESSE");
    const std::string address = stored.isString() ? stored.asString() : std::string();
    if (rt::trim(address).empty()) {
        gui::infoBox(
            this, "Terminkalender - rechte Maustaste",
            "Der Adressspeicher ist leer !\r\nbitte von der Adressdatenbank aus aufrufen !");
        return;
    }
    const rt::Date d = day();
    // Taken from the full address and not from the stored text, which may have been shortened.
    const calendar::AddressLink link = calendar::parseAddressLink(address);
    std::uint32_t added = 0;
    std::optional<rt::Date> wv;
    {
        fw::WindowChange change = entryChange(this);
        if (!change.ready()) return;
        // The entry goes in whole; the address text names the record first: a longer name is
        // kept shortened, marked "...".
        const bool written =
            resubmissions_.appendOnWrite() && resubmissions_.fieldPut("TAG", rt::Value(d)) &&
            resubmissions_.fieldPut(
                "WV", rt::Value(dbf::shortenedToField(resubmissions_, "WV", address))) &&
            resubmissions_.commit();
        // The chain of && stops at the first step that fails, and what was put into the buffer up
        // to then is dropped.
        if (!written) resubmissions_.discardChanges();
        added = resubmissions_.recNo();
        if (written) wv = calendar::bringForwardWv(shell::programFolders(), link, d);
        // commit() is told whether the entry was written. On a failure the list is read again from
        // the table, with no line selected.
        if (!change.commit(written)) {
            LISTBOXREFRESH();
            return;
        }
        resubmissions_.unlock();
    }
    // The windows are refreshed after the block, when the change is finished, so they show the
    // saved state.
    if (wv) {
        if (link.kind == calendar::LinkKind::Customer)
            calendar::refreshCustomerWindows(*this, wv, link.key);
        if (link.kind == calendar::LinkKind::Broker) calendar::refreshBrokerWindows(*this);
    }
    // The new entry's line when the filter lists it, else the last line.
    LISTBOXREFRESH();
    const int line = lists_.lineOf(added);
    lists_.select(line > 0 ? line : lists_.count());
    SINGLELINEREFRESH();
}
