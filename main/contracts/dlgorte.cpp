// A contract's further places, things and number plates, edited in memory and written on closing.
#include "main/contracts/dlgorte.h"

#include "framework/aatarvik.h"
#include "framework/editclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

// Two characters short of the 40-wide ORT_S_FZKZ column the entries are held in, so a full edit
// still fits the array row.
constexpr const char* kPicture = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";  // 38 characters

constexpr gui::ControlRow kDlgorteRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "BROWSERORTE",
     .x = 6,
     .y = 6,
     .width = 196,
     .height = 92,
     .className = "bBrowser"},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Text:",
     .x = 6,
     .y = 106,
     .width = 22,
     .height = 8},
    {.id = 102,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEORTE",
     .x = 30,
     .y = 104,
     .width = 172,
     .height = 12,
     .picture = kPicture,
     .className = "SLESELECTION0"},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neu",
     .x = 6,
     .y = 124,
     .width = 50,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 60,
     .y = 124,
     .width = 50,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 152,
     .y = 124,
     .width = 50,
     .height = 14},
};

// What the dialog stores into the further places of the contract as typed.
constexpr gui::FieldTie kDlgorteTies[] = {
    {"SLEORTE", "Vertrago.dbf", "ORT_S_FZKZ"},
};

constexpr gui::FormSpec kDlgorteForm{.name = "dlgOrte_vo",
                                     .caption = "Orte / Sachen / KFZ-Kennzeichen",
                                     .width = 208,
                                     .height = 144,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kDlgorteRows,
                                     .fields = kDlgorteTies};

// Field texts are compared without their trailing blanks, so a padded "A12   " from the table
// equals a trimmed "A12". A value that is not a string counts as empty.
std::string textOf(const rt::Value& v) {
    return v.isString() ? rt::rtrim(v.asString()) : std::string();
}

}  // namespace

// --- DLGORTE_VO -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGORTE_VO, gui::DialogWindow)

const gui::FormSpec& DLGORTE_VO::form() {
    return kDlgorteForm;
}

DLGORTE_VO::DLGORTE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // Both registrations come before buildForm, because the form rows name their controls' classes
    // as text ("SLESELECTION0", "bBrowser").
    fw::registerEditClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgorteForm);
    fw::AATARVIK().applyTo(*this);
}

// --- DLGORTE ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGORTE, DLGORTE_VO, {"PSHNEU", &DLGORTE::PSHNEU},
                     {"PSHLOESCHEN", &DLGORTE::PSHLOESCHEN}, {"PSHOK", &DLGORTE::PSHOK},
                     {"PSHEINLESEN", &DLGORTE::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGORTE::PSHSPEICHERN})

DLGORTE::DLGORTE(gui::Window* owner, dbf::DbServer& contracts, dbf::DbServer& places)
    : DLGORTE_VO(owner), contracts_(contracts), places_(places) {
    // The key of the contract is read once from the row the server stands on. Filter, new entries
    // and write-back all use these copies, so a later move of contracts_ does not change whose
    // places are edited.
    addressNumber_ = textOf(contracts_.fieldGet("ADRESSNR"));
    line_ = textOf(contracts_.fieldGet("VERSSPARTE"));
    contractNumber_ = contracts_.fieldGet("V_NR").asNumber();

    // Local copies for the filter to capture by value: it stays set on places_ after the dialog is
    // gone, so it must not reach back into members.
    const std::string number = addressNumber_;
    const double contract = contractNumber_;
    places_.setFilter(
        [number, contract](dbf::DbServer& t) {
            return textOf(t.fieldGet("ADRESSNR")) == number &&
                   t.fieldGet("V_NR").asNumber() == contract;
        },
        "ADRESSNR == \"" + number + "\" .AND. V_NR == " + rt::ntrim(contract));

    rows_ = std::make_unique<grid::ArrayServer>(
        std::vector<grid::ArrayField>{{"ADRESSNR", 'C', 6, 0},
                                      {"V_NR", 'N', 6, 0},
                                      {"VERSSPARTE", 'C', 21, 0},
                                      {"ORT_S_FZKZ", 'C', 40, 0}});
    // Copies each of the contract's places into the array. Array row i belongs to origin_[i - 1]
    // and readText_[i - 1]; whatever appends a row must extend both vectors too, as PSHNEU does.
    for (places_.goTop(); !places_.eof(); places_.skip(1)) {
        rows_->append();
        for (const char* field : {"ADRESSNR", "V_NR", "VERSSPARTE", "ORT_S_FZKZ"})
            rows_->fieldPut(field, places_.fieldGet(field));
        origin_.push_back(places_.recNo());
        readText_.push_back(textOf(places_.fieldGet("ORT_S_FZKZ")));
    }
    rows_->goTop();

    gui::tieToFields(*this, places_);
    // Without an entry there is nothing the edit could be stored into; PSHNEU enables it again.
    if (entries() == 0) {
        control("TXT1")->disable();
        control("SLEORTE")->disable();
    }
    PSHEINLESEN();
    control("PSHNEU")->setFocus();

    browser_ = control<grid::Browser>("BROWSERORTE");
    if (browser_ != nullptr) {
        browser_->Use(rows_.get(), {"ORT_S_FZKZ"});
        // Tints the entries with an even record number in the array: 2, 4, 6 and so on.
        browser_->ColorCondition().Add(grid::ColorCondition(
            "Server:Recno%2=0", rows_.get(), std::nullopt, gui::Color{207, 212, 253}));
        browser_->Recalculate();
        browser_->Refresh();
    }
}

// rows_ is destroyed with the members of this class, before the base window, so the grid lets go
// of it first.
DLGORTE::~DLGORTE() {
    if (browser_ != nullptr) browser_->Use(static_cast<grid::ArrayServer*>(nullptr));
}

int DLGORTE::entries() {
    return static_cast<int>(rows_->countVisible());
}

// Binds the edit to the array's current row: shown_ remembers that row as the target of the next
// PSHSPEICHERN. At the end of the array it becomes 0 and the edit is emptied.
void DLGORTE::PSHEINLESEN() {
    shown_ = rows_->eof() ? 0 : rows_->recNo();
    control("SLEORTE")->setText(shown_ == 0 ? std::string()
                                            : textOf(rows_->fieldGet("ORT_S_FZKZ")));
}

// Stores into the row shown, not the row the grid stands on. With 2 shown and the grid already on
// 5, it goes to 2, writes, and returns to 5. Nothing is stored when no entry is shown or the shown
// one is deleted.
void DLGORTE::PSHSPEICHERN() {
    if (shown_ == 0 || rows_->deletedAt(shown_)) return;
    const std::string text = control("SLEORTE")->text();
    const std::uint32_t current = rows_->eof() ? 0 : rows_->recNo();
    if (current != shown_) rows_->goTo(shown_);
    rows_->fieldPut("ORT_S_FZKZ", rt::Value(text));
    if (current != shown_ && current != 0) rows_->goTo(current);
}

// Checks the text against the field of the real table, since the array is only an intermediate
// store. With no live entry shown there is nothing to refuse, so an empty list can still be
// closed.
bool DLGORTE::acceptShown() {
    if (shown_ == 0 || rows_->deletedAt(shown_)) return true;
    return gui::acceptTiedText(*this, places_, "SLEORTE", control("SLEORTE")->text());
}

void DLGORTE::CELLSELECT(const grid::BrowserEvent&) {
    // The grid has moved to the chosen entry; the edit still shows the one before.
    if (!acceptShown()) {
        rows_->goTo(shown_);
        if (browser_ != nullptr) browser_->Refresh();
        return;
    }
    // Storing must come first: PSHEINLESEN replaces both the edit's text and shown_, and the typed
    // text would be lost.
    PSHSPEICHERN();
    PSHEINLESEN();
}

void DLGORTE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGORTE_VO::EDITCHANGE(event);
    // Typing goes into the array only, and only while the grid stands on the entry shown. Whether
    // the table takes the text is checked later, when the entry is left or the dialog closes.
    if (event.name() == "SLEORTE" && rows_ && !rows_->eof() && rows_->recNo() == shown_)
        PSHSPEICHERN();
}

void DLGORTE::PSHNEU() {
    if (!acceptShown()) return;
    control("TXT1")->enable();
    control("SLEORTE")->enable();
    // Before append(), because that makes the new row the current one and PSHEINLESEN then shows
    // it.
    PSHSPEICHERN();
    rows_->append();
    rows_->fieldPut("ADRESSNR", rt::Value(addressNumber_));
    rows_->fieldPut("VERSSPARTE", rt::Value(line_));
    rows_->fieldPut("V_NR", rt::Value(contractNumber_));
    // Origin 0 marks the entry as new, so writeBack appends it instead of looking for a record.
    origin_.push_back(0);
    readText_.emplace_back();
    PSHEINLESEN();
    if (browser_ != nullptr) browser_->Refresh();
    control("SLEORTE")->setFocus();
}

void DLGORTE::PSHLOESCHEN() {
    if (rows_->eof()) return;
    // The row is only marked as deleted. The later rows keep their numbers and stay in step with
    // origin_ and readText_, and writeBack finds the mark by deletedAt.
    rows_->deleteRecord();
    shown_ = 0;
    rows_->skip(1);
    if (rows_->eof()) rows_->goBottom();
    PSHEINLESEN();
    if (browser_ != nullptr) browser_->Refresh();
}

void DLGORTE::PSHOK() {
    finish();
}

bool DLGORTE::QUERYCLOSE(const gui::Event& event) {
    if (!DLGORTE_VO::QUERYCLOSE(event)) return false;
    return finish();
}

bool DLGORTE::finish() {
    // A second call, such as a close query after PSHOK, must not write again: new entries keep
    // origin 0 and would be appended twice.
    if (finished_) return true;
    // Checked before finished_ is set, so that a refused text can be corrected and closing tried
    // again.
    if (!acceptShown()) return false;
    finished_ = true;
    PSHSPEICHERN();
    const int places = writeBack();
    endDialog(places > 0 ? 2 : 1);
    return true;
}

// Compares every array row with its origin. Example: row 1 from record 17, unchanged, is only
// counted; row 2 from record 18, deleted, deletes that record; row 3 with origin 0 is appended and
// counted. The result is 2 places, and finish() ends the dialog with 2.
int DLGORTE::writeBack() {
    int count = 0;
    const int text = rows_->fieldPos("ORT_S_FZKZ");
    for (std::uint32_t i = 1; i <= rows_->lastRec(); ++i) {
        const std::uint32_t from = origin_[i - 1];
        const bool gone = rows_->deletedAt(i);
        const std::string now = textOf(rows_->valueAt(i, text));
        if (from == 0) {
            // Added and deleted again within the dialog: the table never had it.
            if (gone) continue;
            if (places_.append()) {
                places_.fieldPut("ADRESSNR", rt::Value(addressNumber_));
                places_.fieldPut("V_NR", rt::Value(contractNumber_));
                places_.fieldPut("VERSSPARTE", rt::Value(line_));
                places_.fieldPut("ORT_S_FZKZ", rt::Value(now));
                places_.commit();
                places_.unlock();
                ++count;
            }
            continue;
        }
        // A row that is no longer this contract's (deleted or changed elsewhere meanwhile) is
        // left alone.
        places_.goTo(from);
        if (places_.eof() || places_.deleted() ||
            textOf(places_.fieldGet("ADRESSNR")) != addressNumber_ ||
            places_.fieldGet("V_NR").asNumber() != contractNumber_)
            continue;
        if (gone) {
            if (places_.rlock()) {
                places_.deleteRecord();
                places_.commit();
                places_.unlock();
            }
            continue;
        }
        // Counted before the lock is tried, as the record remains a place of the contract whether
        // or not its text can be changed.
        ++count;
        // An unchanged text is not written, so a text changed elsewhere in the meantime is not
        // overwritten by the one read at opening.
        if (now != readText_[i - 1] && places_.rlock()) {
            places_.fieldPut("ORT_S_FZKZ", rt::Value(now));
            places_.commit();
            places_.unlock();
        }
    }
    // The loop leaves the server on the last record visited; its owner gets it back on the first
    // of the contract's rows.
    places_.goTop();
    return count;
}

}  // namespace contracts
