// The index seek dialogs: a key of the page's own index, the choice of several hits, full text.
#include "main/search/dlgseek.h"

#include "framework/editclasses.h"
#include "main/search/seekserverhold.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using K = gui::ControlKind;

// Moves the owner window's table to the record the user is looking for. seekContextOf turns the
// page's name into a context, which decides the index entries on offer and the steps after the
// seek. DLGSEEK and DLGSEEK2 work directly on the owner's server and remember its starting record
// so that they can return to it. Several matches are shown in DLGAUSWAHL, which hands the chosen
// number to its owner through CSEEKSTRING; the owner then finds it in chosen_. After a successful
// move a RecordChange notification tells the page.
constexpr gui::FontSpec kListFont{"Courier New", 9};

constexpr gui::ControlRow kSeekRows[] = {
    {.id = 100,
     .kind = K::FixedText,
     .name = "TXTSUCHBEGRIFF",
     .text = "Suchbegriff:",
     .x = 7,
     .y = 7,
     .width = 60,
     .height = 8},
    {.id = 101,
     .kind = K::SingleLineEdit,
     .name = "SLESUCHBEGRIFF",
     .x = 7,
     .y = 17,
     .width = 186,
     .height = 12},
    {.id = 102,
     .kind = K::FixedText,
     .name = "TXTSUCHENNACH",
     .text = "Suchen nach...",
     .x = 7,
     .y = 34,
     .width = 120,
     .height = 8},
    {.id = 103,
     .kind = K::ListBox,
     .name = "LSTINDEX",
     .text = "Index:",
     .x = 7,
     .y = 44,
     .width = 186,
     .height = 40},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHSUCHEN",
     .text = "&Suchen",
     .x = 87,
     .y = 90,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 143,
     .y = 90,
     .width = 50,
     .height = 14},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHVOLLTEXT",
     .text = "&Volltextsuche für Firma1 und Firma2",
     .x = 7,
     .y = 110,
     .width = 186,
     .height = 14},
};

constexpr gui::FormSpec kSeekForm{.name = "DLGSEEK_VO",
                                  .caption = "Suchen nach...",
                                  .width = 200,
                                  .height = 130,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kSeekRows};

constexpr gui::ControlRow kChoiceRows[] = {
    {.id = 100,
     .kind = K::ListBox,
     .name = "LST1",
     .x = 7,
     .y = 7,
     .width = 306,
     .height = 116,
     .font = &kListFont},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "Abbruch",
     .x = 207,
     .y = 130,
     .width = 50,
     .height = 14},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHGEHEZU",
     .text = "Gehe zu",
     .x = 263,
     .y = 130,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kChoiceForm{.name = "DLGAUSWAHL_VO",
                                    .caption = "Mehrfachauswahl",
                                    .width = 320,
                                    .height = 150,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kChoiceRows};

// The group style on RDBGESAMT starts the group of radio buttons and RDBREST continues it, so the
// two have to stay next to each other in this order.
constexpr gui::ControlRow kFullTextRows[] = {
    {.id = 100,
     .kind = K::FixedText,
     .name = "TXTSUCHBEGRIFF",
     .text = "Suchbegriff:",
     .x = 7,
     .y = 7,
     .width = 60,
     .height = 8},
    {.id = 101,
     .kind = K::SingleLineEdit,
     .name = "SLESUCHBEGRIFF",
     .x = 7,
     .y = 17,
     .width = 246,
     .height = 12},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHSUCHEN",
     .text = "&Suchen",
     .x = 147,
     .y = 58,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 203,
     .y = 58,
     .width = 50,
     .height = 14},
    {.id = 104,
     .kind = K::RadioButton,
     .name = "RDBGESAMT",
     .text = "gesamte Datenbank",
     .x = 7,
     .y = 36,
     .width = 100,
     .height = 10,
     .style = gui::style::Group},
    {.id = 105,
     .kind = K::RadioButton,
     .name = "RDBREST",
     .text = "restliche Datenbank",
     .x = 7,
     .y = 48,
     .width = 100,
     .height = 10},
};

constexpr gui::FormSpec kFullTextForm{
    .name = "DLGSEEK2_VO",
    .caption = "Volltextsuche in: Vorname/Firma1 und Nachname/Firma2",
    .width = 272,
    .height = 80,
    .font = {"MS Sans Serif", 8},
    .controls = kFullTextRows};

constexpr const char* kDlgseekTitle = "QUENDOR";

}  // namespace

// Blanks around the name and its case do not matter, so " dtaTermin " gives Calendar. A name that
// is not listed gives Unknown, for which no index entries are offered.
SeekContext seekContextOf(std::string_view name) {
    const std::string n = rt::upper(rt::alltrim(name));
    if (n == "DTAGESELL") return SeekContext::Insurers;
    if (n == "DTAVERMITTLER") return SeekContext::Brokers;
    if (n == "DTATERMIN") return SeekContext::Calendar;
    if (n == "TABVERTRAEGE") return SeekContext::Contracts;
    if (n == "DTAADRESSEN") return SeekContext::Addresses;
    return SeekContext::Unknown;
}

// Except for contracts, an entry's place in the list is its order number in the table's index:
// "nach Postleitzahlen" is third, so choosing it sets order 3. Entries must therefore not be
// sorted or inserted without a matching index. For contracts the place selects a ContractKey
// instead.
std::vector<std::string> seekIndexChoices(SeekContext context) {
    switch (context) {
        case SeekContext::Insurers:
            return {"nach Gesellschaften"};
        case SeekContext::Brokers:
            return {"nach Vermittlernummern"};
        case SeekContext::Calendar:
            return {"Datum"};
        case SeekContext::Contracts:
            return {"nach Versicherungsnummer", "nach Ort/Sache/FZ-Kennz."};
        case SeekContext::Addresses:
            return {"nach Adressnummern", "nach Nachnamen", "nach Postleitzahlen", "nach Straßen",
                    "nach Orten"};
        case SeekContext::Unknown:
            break;
    }
    return {};
}

// --- DLGSEEK -------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSEEK_VO, gui::DialogWindow)

const gui::FormSpec& DLGSEEK_VO::form() {
    return kSeekForm;
}

DLGSEEK_VO::DLGSEEK_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kSeekForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGSEEK, DLGSEEK_VO, {"PSHSUCHEN", &DLGSEEK::PSHSUCHEN},
                     {"PSHABBRUCH", &DLGSEEK::PSHABBRUCH}, {"PSHVOLLTEXT", &DLGSEEK::PSHVOLLTEXT})

DLGSEEK::DLGSEEK(gui::Window* owner, std::string_view context)
    : DLGSEEK_VO(owner), context_(seekContextOf(context)) {
    // This is the owner's own table and not a second opening of it, so each move here moves the
    // page. It can be null; PSHSUCHEN then only closes the dialog.
    server_ = ownerTable(owner);
    if (server_ != nullptr) {
        // notFound returns to this record. The order read next to it picks the list entry selected
        // at the start.
        start_ = server_->recNo();
        startOrder_ = server_->order();
    }
    if (context_ != SeekContext::Addresses) control("PSHVOLLTEXT")->setEnabled(false);
    auto* list = control<gui::ListBox>("LSTINDEX");
    const std::vector<std::string> choices = seekIndexChoices(context_);
    for (const std::string& choice : choices) list->addItem(choice);
    if (context_ == SeekContext::Addresses)
        control("TXTSUCHENNACH")->setText("Kundensuche nach...");
    // The entry of the server's order; one the list does not have selects the first.
    int entry = startOrder_;
    // The table of a contracts search is the address table, whose order says nothing about the two
    // contract entries.
    if (context_ == SeekContext::Contracts) entry = 1;
    // Orders 0 to 2 open on the names, order 4 stays on the streets.
    if (context_ == SeekContext::Addresses && startOrder_ < 3) entry = 2;
    // Catches an order of 0 as well as one beyond the list, such as 3 where only one entry is
    // offered, so that entry - 1 is a valid position.
    if (entry < 1 || entry > static_cast<int>(choices.size())) entry = 1;
    if (!choices.empty()) list->setCurrentItem(entry - 1);
    control("SLESUCHBEGRIFF")->setFocus();
}

DLGSEEK::~DLGSEEK() = default;

// Returns to the starting record before the message comes up, so the page is not left at the end
// of the file. It does not close the dialog; both callers go on to finish().
void DLGSEEK::notFound(const char* text) {
    if (server_ != nullptr) server_->goTo(start_);
    gui::infoBox(this, kDlgseekTitle, text);
}

void DLGSEEK::PSHSUCHEN() {
    // Without an open table the dialog still ends through finish(), with result 1.
    if (server_ == nullptr || !server_->used()) {
        finish();
        return;
    }
    // Contracts are looked up in a table of their own, so the text is no key for the owner's
    // index.
    if (context_ == SeekContext::Contracts) {
        PSHSUCHENVERTRAEGE();
        return;
    }
    const std::string text = rt::trim(control("SLESUCHBEGRIFF")->text());
    const int entry = control<gui::ListBox>("LSTINDEX")->currentItem() + 1;
    // Order numbers start at 1 and list positions at 0. With nothing selected the sum above is 0,
    // and order 1 is used.
    server_->setOrder(entry > 0 ? entry : 1);
    if (context_ == SeekContext::Calendar) {
        // The day index holds dates: the text read as a day decides; no day, no record.
        const rt::Date day = rt::ctod(text);
        // One past the last record is the end of the file, so a text that is no day is reported by
        // the same eof() test as a day without a record.
        if (day.isEmpty() || !server_->seek(rt::Value(day))) server_->goTo(server_->lastRec() + 1);
    } else {
        // The result is not looked at here; a miss shows in eof() below.
        server_->seek(rt::Value(text));
    }
    // Comes before the test for the end of the file, because a name chosen from the list can still
    // move the table to a record.
    if (context_ == SeekContext::Addresses) addressSteps();
    if (server_->eof()) notFound("Der Suchbegriff wurde nicht gefunden!");
    finish();
}

// Offers a choice only for entry 2, the names; for the other entries the table ends up where the
// seek left it. The record reached is noted first, and notifications are held back so that the
// page does not follow the moves in between.
void DLGSEEK::addressSteps() {
    const std::uint32_t reached = server_->recNo();
    server_->suspendNotification();
    const int entry = control<gui::ListBox>("LSTINDEX")->currentItem() + 1;
    if (entry == 2) {
        const std::string text = rt::trim(control("SLESUCHBEGRIFF")->text());
        const std::vector<std::string> lines = nameLines(*server_, text);
        // Returns once the choice dialog is closed. chosen_ is still empty if the user cancelled.
        if (!lines.empty()) chooseMatch(*this, lines);
        if (!chosen_.empty()) {
            // The choice is an address number, and order 1 is the index by number. Order 2 is put
            // back afterwards so that the page stays sorted by name, as selected.
            server_->setOrder(1);
            server_->seek(rt::Value(chosen_));
            server_->setOrder(2);
        }
    }
    // Goes back to what the seek reached and not to start_. If the seek found nothing, that is the
    // end of the file, and PSHSUCHEN reports the miss.
    if (chosen_.empty()) server_->goTo(reached);
    server_->resetNotification();
}

// Searches in two steps: the contract is found in its own table, then the address number it
// carries is sought in the owner's table.
void DLGSEEK::PSHSUCHENVERTRAEGE() {
    const std::string text = rt::trim(control("SLESUCHBEGRIFF")->text());
    const ContractKey key = control<gui::ListBox>("LSTINDEX")->currentItem() == 1
                                ? ContractKey::Place
                                : ContractKey::PolicyNumber;
    // The seek at the end looks for an address number, which needs the index by number.
    server_->setOrder(1);
    const fw::TableFolders folders = shell::programFolders();
    // A server of its own, so walking through the contracts does not move the owner's table.
    dbf::DbServer contracts;
    ContractMatches matches;
    // The index is set only if the table could be opened. If either fails, findContracts is not
    // called and no choice is offered.
    if (contracts.open(folders.inProgram("Vertrag.dbf"), std::nullopt, true) &&
        contracts.setIndex(folders.inProgram(contractIndexFile(key)))) {
        matches = findContracts(contracts, key, text);
    }
    // Closed before the choice comes up, so the file is not held open while the user decides;
    // matches already has the lines and the first address.
    contracts.close();
    if (matches.lines.size() > 1) chooseMatch(*this, matches.lines);
    // With a single match, or after a cancelled choice, the first match decides.
    const std::string number = !chosen_.empty() ? chosen_ : matches.firstAddress;
    // A contract whose customer is no longer in the address table moves the window nowhere.
    if (matches.first == 0 || !server_->seek(rt::Value(number))) notFound("nicht gefunden!");
    finish();
}

void DLGSEEK::PSHABBRUCH() {
    DESTRUCT();
    endDialog(0);
}

// The text typed so far is carried over as the starting text of the full text search.
void DLGSEEK::PSHVOLLTEXT() {
    if (server_ == nullptr) return;
    DLGSEEK2 fullText(this, *server_, control("SLESUCHBEGRIFF")->text());
    fullText.show();
    // After a hit DLGSEEK2 has already moved the table and sent the notification. PSHABBRUCH
    // closes this dialog without sending a second one, as finish() would.
    if (fullText.result() == 1) PSHABBRUCH();
}

// Common end of a search, with or without a hit. The notification has to go out before DESTRUCT,
// which drops the pointer to the table.
void DLGSEEK::finish() {
    if (server_ != nullptr && server_->used()) server_->notify(dbf::Notification::RecordChange);
    DESTRUCT();
    endDialog(1);
}

// Only lets go of the pointer; the table belongs to the owner and stays open.
void DLGSEEK::DESTRUCT() {
    server_ = nullptr;
}

// --- DLGAUSWAHL ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGAUSWAHL_VO, gui::DialogWindow)

const gui::FormSpec& DLGAUSWAHL_VO::form() {
    return kChoiceForm;
}

DLGAUSWAHL_VO::DLGAUSWAHL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kChoiceForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGAUSWAHL, DLGAUSWAHL_VO, {"PSHGEHEZU", &DLGAUSWAHL::PSHGEHEZU},
                     {"PSHABBRUCH", &DLGAUSWAHL::PSHABBRUCH})

DLGAUSWAHL::DLGAUSWAHL(gui::Window* owner, const std::vector<std::string>& lines)
    : DLGAUSWAHL_VO(owner) {
    auto* list = control<gui::ListBox>("LST1");
    for (const std::string& line : lines) list->addItem(line);
    // The first line is selected so that the default button works at once. An empty list has no
    // selection, and PSHGEHEZU then closes without an answer.
    if (!lines.empty()) list->setCurrentItem(0);
}

void DLGAUSWAHL::PSHGEHEZU() {
    const auto* list = control<gui::ListBox>("LST1");
    const int chosen = list->currentItem();
    if (chosen >= 0) {
        // The number is read back out of the line's text, so the format of the lines and
        // choiceNumber have to fit together. An owner that is not a SeekChoiceOwner gets no
        // answer.
        if (auto* answer = dynamic_cast<SeekChoiceOwner*>(owner()))
            answer->CSEEKSTRING(choiceNumber(list->itemText(chosen)));
    }
    endDialog(1);
}

// Does not call CSEEKSTRING, so the owner finds no new choice.
void DLGAUSWAHL::PSHABBRUCH() {
    endDialog(0);
}

void DLGAUSWAHL::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGAUSWAHL_VO::LISTBOXCLICK(event);
    // A click on a line already counts as the choice and closes the dialog.
    if (event.name() == "LST1") PSHGEHEZU();
}

// Returns after the dialog has closed. The answer is not returned but left with the owner, who has
// to look at its own chosen_.
void chooseMatch(gui::Window& owner, const std::vector<std::string>& lines) {
    DLGAUSWAHL choice(&owner, lines);
    choice.show();
}

// --- DLGSEEK2 ------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSEEK2_VO, gui::DialogWindow)

const gui::FormSpec& DLGSEEK2_VO::form() {
    return kFullTextForm;
}

DLGSEEK2_VO::DLGSEEK2_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kFullTextForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGSEEK2, DLGSEEK2_VO, {"PSHSUCHEN", &DLGSEEK2::PSHSUCHEN},
                     {"PSHABBRUCH", &DLGSEEK2::PSHABBRUCH})

DLGSEEK2::DLGSEEK2(gui::Window* owner, dbf::DbServer& server, std::string_view text)
    : DLGSEEK2_VO(owner), server_(server), start_(server.recNo()) {
    control("SLESUCHBEGRIFF")->setText(text);
    control<gui::RadioButton>("RDBGESAMT")->setChecked(true);
}

// Lifts the suspension if the dialog goes away in the middle of a search, for example through an
// exception. suspended_ keeps it from being lifted twice.
DLGSEEK2::~DLGSEEK2() {
    if (suspended_) server_.resetNotification();
}

// Each return lifts the suspension and clears suspended_. After no match or a cancelled choice the
// dialog stays open for another search; only a chosen line ends it.
void DLGSEEK2::PSHSUCHEN() {
    const bool whole = control<gui::RadioButton>("RDBGESAMT")->isChecked();
    std::vector<std::string> lines;
    server_.suspendNotification();
    suspended_ = true;
    {
        gui::ScopedWaitCursor wait;
        lines = fullTextLines(server_, control("SLESUCHBEGRIFF")->text(), whole);
    }
    if (lines.empty()) {
        server_.resetNotification();
        suspended_ = false;
        gui::infoBox(this, kDlgseekTitle, "Keinen Eintrag gefunden!");
        return;
    }
    chooseMatch(*this, lines);
    // chosen_ needs no clearing before a search, because once it is filled this method ends the
    // dialog.
    if (chosen_.empty()) {
        server_.resetNotification();
        suspended_ = false;
        return;
    }
    // The chosen value is an address number, so the index by number has to be active for the seek.
    server_.setOrder(1);
    server_.seek(rt::Value(chosen_));
    // Lifted before the notification is sent, so that the page hears of the one final move and not
    // of those in between.
    server_.resetNotification();
    suspended_ = false;
    server_.notify(dbf::Notification::RecordChange);
    endDialog(1);
}

void DLGSEEK2::PSHABBRUCH() {
    // The searches work on the owner's table, so cancelling has to put it back on its starting
    // record.
    server_.goTo(start_);
    endDialog(0);
}

// Puts the table back as PSHABBRUCH does, but only after the base class has agreed to the close;
// if it refuses, the dialog goes on from where the table stands.
bool DLGSEEK2::QUERYCLOSE(const gui::Event& event) {
    if (!DLGSEEK2_VO::QUERYCLOSE(event)) return false;
    server_.goTo(start_);
    return true;
}

// Gives 1 after a search by index, even one without a hit, and 0 after cancelling. A successful
// full text search also ends with 0, so 0 does not mean that the table stayed where it was.
int runIndexSeek(gui::Window* owner, std::string_view context) {
    DLGSEEK dialog(owner, context);
    dialog.show();
    return dialog.result();
}

}  // namespace search
