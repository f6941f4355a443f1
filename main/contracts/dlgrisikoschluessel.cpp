// The firm's own risk keys of a line: added, edited and deleted, with the standard keys below.
#include "main/contracts/dlgrisikoschluessel.h"

#include "framework/aatarvik.h"
#include "framework/editclasses.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

// The list entries are columns of fixed width.
constexpr gui::FontSpec kListFont{"Courier New", 8};

// As wide as the description column in riskEntry, so a full description comes back from the list
// uncut.
constexpr const char* kDescriptionPicture =
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";  // 45 characters

constexpr gui::ControlRow kDlgrisikoschluesselRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "RisikoNr.",
     .x = 6,
     .y = 6,
     .width = 34,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLERISIKONR",
     .x = 6,
     .y = 16,
     .width = 34,
     .height = 12,
     .picture = "9999",
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Bezeichnung",
     .x = 46,
     .y = 6,
     .width = 60,
     .height = 8},
    {.id = 103,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLERISIKOBEZ",
     .x = 46,
     .y = 16,
     .width = 196,
     .height = 12,
     .picture = kDescriptionPicture,
     .className = "SLESELECTION0"},
    {.id = 104,
     .kind = ControlKind::ListBox,
     .name = "LSTRISIKO",
     .x = 6,
     .y = 34,
     .width = 236,
     .height = 156,
     .font = &kListFont},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 248,
     .y = 176,
     .width = 48,
     .height = 14},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neu",
     .x = 248,
     .y = 15,
     .width = 48,
     .height = 14},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 248,
     .y = 51,
     .width = 48,
     .height = 14},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHBEARBEITEN",
     .text = "Bearbeiten",
     .x = 248,
     .y = 33,
     .width = 48,
     .height = 14},
};

// What the dialog stores into the risk keys (the program's or the firm's own) as typed.
constexpr gui::FieldTie kDlgrisikoschluesselTies[] = {
    {"SLERISIKONR", "Risiko.dbf", "RISIKONR"},
    {"SLERISIKOBEZ", "Risiko.dbf", "RISIKOBEZ"},
    {"SLERISIKONR", "Risiko2.dbf", "RISIKONR"},
    {"SLERISIKOBEZ", "Risiko2.dbf", "RISIKOBEZ"},
};

// The ties name both tables for the same two edits, because the constructor decides which of them
// is opened.
constexpr gui::FormSpec kDlgrisikoschluesselForm{.name = "dlgRisikoschluessel_vo",
                                                 .caption = "Eingabe von Risikoschlüsseln",
                                                 .width = 302,
                                                 .height = 196,
                                                 .font = {"MS Sans Serif", 8},
                                                 .controls = kDlgrisikoschluesselRows,
                                                 .fields = kDlgrisikoschluesselTies};

// The rows of the line: VERSSPARTE begins with the line text.
void restrictToLine(dbf::DbServer& t, const std::string& line) {
    // The line is captured by value, as the filter remains set after this function returns. The
    // comparison is by beginning: the line "KFZ" also lists rows of "KFZ-Teilkasko", whereas
    // save() and the constructor compare the whole text.
    t.setFilter(
        [line](dbf::DbServer& s) { return rt::equalsPrefix(s.fieldText("VERSSPARTE"), line); },
        "VERSSPARTE = \"" + line + "\"");
}

// Runs through the line's rows in index order and takes the filter off again. The table is left at
// its end, so a caller that needs its row has to remember the record number beforehand.
void appendEntries(dbf::DbServer& t, const std::string& line, std::vector<std::string>& out) {
    restrictToLine(t, line);
    for (t.goTop(); !t.eof(); t.skip(1))
        out.push_back(riskEntry(t.fieldText("RISIKONR"), t.fieldText("RISIKOBEZ")));
    t.clearFilter();
}

// Without a program folder set, the tables are looked for in the current folder.
std::string programFile(const char* name) {
    return os::joinPath(os::nativePath(PROGRAMMPFAD.empty() ? os::currentFolder() : PROGRAMMPFAD),
                        name);
}

}  // namespace

// Number "1234" and description "Hund" give "1234  Hund" and trailing blanks: the number is filled
// up to 5, one blank follows, and the description starts at character 7. showEntry cuts the entry
// at these positions, so both must change together.
std::string riskEntry(const std::string& number, const std::string& description) {
    return rt::padR(number, 5) + " " + rt::padR(description, 45);
}

// --- DLGRISIKOSCHLUESSEL_VO -------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGRISIKOSCHLUESSEL_VO, gui::DialogWindow)

const gui::FormSpec& DLGRISIKOSCHLUESSEL_VO::form() {
    return kDlgrisikoschluesselForm;
}

DLGRISIKOSCHLUESSEL_VO::DLGRISIKOSCHLUESSEL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgrisikoschluesselForm);
    fw::AATARVIK().applyTo(*this);
}

// --- DLGRISIKOSCHLUESSEL ----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGRISIKOSCHLUESSEL, DLGRISIKOSCHLUESSEL_VO,
                     {"PSHNEU", &DLGRISIKOSCHLUESSEL::PSHNEU},
                     {"PSHBEARBEITEN", &DLGRISIKOSCHLUESSEL::PSHBEARBEITEN},
                     {"PSHLOESCHEN", &DLGRISIKOSCHLUESSEL::PSHLOESCHEN},
                     {"PSHOK", &DLGRISIKOSCHLUESSEL::PSHOK},
                     {"PSHSPEICHERN", &DLGRISIKOSCHLUESSEL::PSHSPEICHERN},
                     {"REFRESH", &DLGRISIKOSCHLUESSEL::REFRESH})

DLGRISIKOSCHLUESSEL::DLGRISIKOSCHLUESSEL(gui::Window* owner, const std::string& line,
                                         bool fromContract)
    : DLGRISIKOSCHLUESSEL_VO(owner),
      keys_(std::make_unique<dbf::DbServer>()),
      line_(line),
      own_(fromContract) {
    list_ = control<gui::ListBox>("LSTRISIKO");
    setOrigin({0, 0});
    setCaption("Eingabe von Risikoschlüsseln zur Sparte: " + line_);
    const char* table = own_ ? "Risiko2.dbf" : "Risiko.dbf";
    const char* index = own_ ? "Risiko2.ntx" : "Risiko.ntx";
    // Each step runs only when the one before succeeded. If the table is missing, keys_ stays
    // closed, and the used() checks in the other methods let the dialog run without it.
    if (os::fileExists(programFile(table)) && keys_->open(programFile(table)) &&
        keys_->setIndex(programFile(index)) && !keys_->eof() &&
        rt::rtrim(keys_->fieldText("VERSSPARTE")) == line_) {
        // The table's first key in number order is shown when it is one of the line's.
        control("SLERISIKONR")->setText(rt::rtrim(keys_->fieldText("RISIKONR")));
        control("SLERISIKOBEZ")->setText(rt::rtrim(keys_->fieldText("RISIKOBEZ")));
    }
    if (keys_->used()) gui::tieToFields(*this, *keys_);
    // Fills the list, and through its save step puts the table on the row of the key just shown.
    // list_ has to be set by then.
    REFRESH();
    control("PSHOK")->setFocus();
}

// Defined here because the header only declares dbf::DbServer, and unique_ptr needs the complete
// type to delete it.
DLGRISIKOSCHLUESSEL::~DLGRISIKOSCHLUESSEL() = default;

void DLGRISIKOSCHLUESSEL::info(const std::string& text) {
    gui::infoBox(this, "QUENDOR", text);
}

void DLGRISIKOSCHLUESSEL::PSHSPEICHERN() {
    save();
}

// What it does depends on the mode: adding_ appends, editing_ writes into the current row,
// otherwise it searches for the row of the shown key. The button handlers call it first, so a
// pending entry is finished before anything else happens. After false the mode and the fields are
// unchanged, and the caller must stop.
bool DLGRISIKOSCHLUESSEL::save() {
    dbf::DbServer& t = *keys_;
    const std::string number = rt::rtrim(control("SLERISIKONR")->text());
    const std::string description = rt::rtrim(control("SLERISIKOBEZ")->text());
    // Both texts are checked before the first write; the second is not looked at when the first is
    // refused.
    const auto accepted = [&] {
        return gui::acceptTiedText(*this, t, "SLERISIKONR", number) &&
               gui::acceptTiedText(*this, t, "SLERISIKOBEZ", description);
    };
    // Stops at the first field that cannot be written; the caller then discards the whole change
    // instead of committing part of it.
    const auto put = [&] {
        return t.fieldPut("VERSSPARTE", rt::Value(line_)) &&
               gui::putTiedText(*this, t, "SLERISIKONR", number) &&
               gui::putTiedText(*this, t, "SLERISIKOBEZ", description);
    };
    if (t.used()) {
        if (adding_) {
            // The new key goes into the table with its fields in one step, or not at all.
            if (!number.empty() || !description.empty()) {
                if (!accepted()) return false;
                if (t.appendOnWrite() && !(put() && t.commit())) t.discardChanges();
                t.unlock();
            }
        } else {
            // Browsing: look for the shown key by line, number and description. Without a match
            // the table ends at eof, which PSHBEARBEITEN and PSHLOESCHEN rely on to leave other
            // rows alone. While editing there is no search, since the typed text no longer matches
            // the row; the table must still stand where the search before editing left it.
            if (!editing_) {
                // The row of the shown key, among the rows of the dialog's line only.
                for (t.goTop(); !t.eof(); t.skip(1)) {
                    if (rt::rtrim(t.fieldText("VERSSPARTE")) == line_ &&
                        rt::rtrim(t.fieldText("RISIKONR")) == number &&
                        rt::rtrim(t.fieldText("RISIKOBEZ")) == description)
                        break;
                }
            }
            // A standard key chosen from the lower part of the list has no row in the own table,
            // so the search ended at eof. The clerk is told so when the edit is saved, and nothing
            // is written.
            if (t.eof() && own_ && editing_)
                info("Achtung! Es können nur eigene Risikoschlüssel bearbeitet werden!");
            if (!t.eof() && editing_) {
                if (!accepted()) return false;
                if (!(put() && t.commit())) t.discardChanges();
                t.unlock();
            }
        }
    }
    // Every way through except a refusal ends in browsing, with both fields locked.
    control("SLERISIKONR")->disable();
    control("SLERISIKOBEZ")->disable();
    adding_ = false;
    editing_ = false;
    return true;
}

void DLGRISIKOSCHLUESSEL::REFRESH() {
    // EDITFOCUSCHANGE calls REFRESH while adding_ or editing_ is set, so a focus change raised
    // during save() would otherwise start a second run inside this one. Each way out below has to
    // reset the flag.
    if (refreshing_) return;
    refreshing_ = true;
    entries_.clear();
    // A refused entry stays in its fields for the clerk to correct.
    if (!save()) {
        refreshing_ = false;
        return;
    }
    dbf::DbServer& t = *keys_;
    if (t.used()) {
        // After save() the table stands on the added, edited or shown row. appendEntries moves it
        // to the end, so the record is remembered here and restored below for finding the
        // selection.
        const std::uint32_t remembered = t.recNo();
        appendEntries(t, line_, entries_);
        // With the own keys open, the standard keys follow them, read through a server of their
        // own so that keys_ is not disturbed. Otherwise keys_ already is the standard table.
        if (own_) {
            dbf::DbServer standard;
            if (os::fileExists(programFile("Risiko.dbf")) &&
                standard.open(programFile("Risiko.dbf")) &&
                standard.setIndex(programFile("Risiko.ntx")))
                appendEntries(standard, line_, entries_);
        }
        t.goTo(remembered);
    }
    list_->clear();
    for (const std::string& e : entries_) list_->addItem(e);
    // Selects the first entry that equals the current row. Own keys are listed first, so an own
    // key with the same number and description as a standard one is the one selected. At eof the
    // selection stays -1 and showEntry empties the fields.
    int selected = -1;
    if (t.used() && !t.eof()) {
        const std::string current = riskEntry(t.fieldText("RISIKONR"), t.fieldText("RISIKOBEZ"));
        for (std::size_t i = 0; i < entries_.size() && selected < 0; ++i)
            if (entries_[i] == current) selected = static_cast<int>(i);
    }
    list_->setCurrentItem(selected);
    showEntry(selected);
    // The mode is browsing by now, so this only puts the table on the row of the key shown.
    PSHSPEICHERN();
    refreshing_ = false;
}

// substr counts from 1: in "1234  Hund" characters 1 to 5 give "1234" after trimming, and those
// from 7 on give "Hund". An index outside the list, such as -1 for no selection, empties both
// fields.
void DLGRISIKOSCHLUESSEL::showEntry(int index) {
    const std::string entry =
        index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index] : std::string();
    control("SLERISIKONR")->setText(rt::rtrim(rt::substr(entry, 1, 5)));
    control("SLERISIKOBEZ")->setText(rt::rtrim(rt::substr(entry, 7, 45)));
}

void DLGRISIKOSCHLUESSEL::PSHNEU() {
    if (!save()) return;
    control("SLERISIKONR")->enable();
    control("SLERISIKOBEZ")->enable();
    control("SLERISIKONR")->setText("");
    control("SLERISIKOBEZ")->setText("");
    control("SLERISIKONR")->setFocus();
    // Set last, so that clearing the fields and moving the focus are not taken for input. Without
    // an open table the mode is not entered.
    adding_ = keys_->used();
}

void DLGRISIKOSCHLUESSEL::PSHBEARBEITEN() {
    // Besides finishing a pending entry, this puts the table on the row of the shown key. The row
    // stays fixed from here on: when 0100 is changed to 0101, the save step writes into the row
    // found under 0100.
    if (!save()) return;
    control("SLERISIKONR")->enable();
    control("SLERISIKOBEZ")->enable();
    control("SLERISIKONR")->setFocus();
    editing_ = true;
}

void DLGRISIKOSCHLUESSEL::PSHLOESCHEN() {
    // Ends a pending entry and leaves the table on the key named in the question below.
    if (!save()) return;
    const std::string number = rt::rtrim(control("SLERISIKONR")->text());
    const std::string description = rt::rtrim(control("SLERISIKOBEZ")->text());
    if (gui::questionBoxNo(this, "Löschen",
                           "Möchten Sie den Risikoschlüssel: " + number + " " + description +
                               "  wirklich löschen?") != gui::BoxAnswer::Yes)
        return;
    dbf::DbServer& t = *keys_;
    // For a standard key shown among the own ones the table is at eof, so nothing is deleted and
    // only the list is read again.
    if (t.used() && !t.eof() && t.rlock()) {
        t.deleteRecord();
        t.commit();
        t.unlock();
    }
    REFRESH();
}

void DLGRISIKOSCHLUESSEL::PSHOK() {
    // Must come before close(), as the save step writes through keys_; a refused text keeps the
    // dialog open.
    if (!save()) return;
    keys_->close();
    endDialog(1);
}

bool DLGRISIKOSCHLUESSEL::QUERYCLOSE(const gui::Event& event) {
    // When this save() succeeds, the mode is back to browsing, so the one inside PSHOK only
    // searches and does not write the entry twice.
    if (!DLGRISIKOSCHLUESSEL_VO::QUERYCLOSE(event) || !save()) return false;
    PSHOK();
    return true;
}

void DLGRISIKOSCHLUESSEL::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGRISIKOSCHLUESSEL_VO::LISTBOXSELECT(event);
    if (event.control != list_) return;
    // A refused entry keeps its fields: the chosen one does not overwrite them.
    if (!save()) return;
    showEntry(list_->currentItem());
    // Moves the table to the chosen key, so that it and the fields agree again.
    PSHSPEICHERN();
}

void DLGRISIKOSCHLUESSEL::EDITCHANGE(const gui::ControlEvent& event) {
    DLGRISIKOSCHLUESSEL_VO::EDITCHANGE(event);
    if (event.name() != "SLERISIKONR" || (!adding_ && !editing_)) return;
    const std::string number = rt::rtrim(control("SLERISIKONR")->text());
    if (number.empty()) return;
    // Searches the listed entries, so with own keys a number used by a standard key is reported
    // too. It only informs: the typed number stays and the mode goes on.
    for (const std::string& e : entries_) {
        if (rt::equalsPrefix(e, number)) {
            info("Risikonummer " + number +
                 " bereits vorhanden! Bitte sehen Sie in der Liste nach, welche andere Nummer "
                 "noch frei ist!");
            return;
        }
    }
}

void DLGRISIKOSCHLUESSEL::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGRISIKOSCHLUESSEL_VO::EDITFOCUSCHANGE(event);
    // Leaving the description finishes the entry, saving it and rebuilding the list. Leaving the
    // number does not, so the clerk can move on to the description.
    if (event.control != nullptr && event.control->name() == "SLERISIKOBEZ" && !event.gotFocus &&
        (adding_ || editing_))
        REFRESH();
}

}  // namespace contracts
