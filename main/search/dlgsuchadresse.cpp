// The customer window's search by number, name, street, place, postcode or e-mail address.
#include "main/shell/gridcaptions.h"
#include "main/search/dlgsuchadresse.h"

#include <algorithm>

#include "framework/editclasses.h"
#include "framework/gridbrush.h"
#include "framework/mlgradienttitel.h"
#include "main/search/seekserverhold.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using K = gui::ControlKind;

// The two group box rows keep a pointer to this font, so it has to live as long as the table does.
// As a constant at namespace level it does.
constexpr gui::FontSpec kDlgsuchadresseBold{"MS Sans Serif", 8, true};
// The window class shared by the six search edits.
constexpr const char* kEdit = "SLESELECTION0";

// The names are keys: control() finds a control by them, and the command table binds the three
// buttons to the methods of the same name. Renaming a row means changing those places too, along
// with kEdits and the criteria in PSHSUCHEN.
constexpr gui::ControlRow kDlgsuchadresseRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFTSUCHEN",
     .x = 1,
     .y = 1,
     .width = 458,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GRPSUCHE",
     .text = "Suche nach:",
     .x = 4,
     .y = 28,
     .width = 452,
     .height = 66,
     .font = &kDlgsuchadresseBold},
    {.id = 102,
     .kind = K::FixedText,
     .name = "TXTKUNDENNUMMER",
     .text = "Kundennummer:",
     .x = 10,
     .y = 41,
     .width = 56,
     .height = 8},
    {.id = 103,
     .kind = K::SingleLineEdit,
     .name = "SLEKUNDENNUMMER",
     .x = 68,
     .y = 39,
     .width = 50,
     .height = 12,
     .className = kEdit},
    {.id = 104,
     .kind = K::FixedText,
     .name = "TXTNACHNAME",
     .text = "Name/Firma:",
     .x = 124,
     .y = 41,
     .width = 44,
     .height = 8},
    {.id = 105,
     .kind = K::SingleLineEdit,
     .name = "SLENACHNAME",
     .x = 172,
     .y = 39,
     .width = 130,
     .height = 12,
     .className = kEdit},
    {.id = 106,
     .kind = K::FixedText,
     .name = "TXTSTRASSE",
     .text = "Strasse:",
     .x = 10,
     .y = 57,
     .width = 56,
     .height = 8},
    {.id = 107,
     .kind = K::SingleLineEdit,
     .name = "SLESTRASSE",
     .x = 68,
     .y = 55,
     .width = 130,
     .height = 12,
     .className = kEdit},
    {.id = 108,
     .kind = K::FixedText,
     .name = "TXTPLZ",
     .text = "PLZ/Ort:",
     .x = 200,
     .y = 57,
     .width = 34,
     .height = 8},
    {.id = 109,
     .kind = K::SingleLineEdit,
     .name = "SLEPLZ",
     .x = 236,
     .y = 55,
     .width = 32,
     .height = 12,
     .className = kEdit},
    {.id = 110,
     .kind = K::SingleLineEdit,
     .name = "SLEORT",
     .x = 272,
     .y = 55,
     .width = 120,
     .height = 12,
     .className = kEdit},
    {.id = 111,
     .kind = K::GroupBox,
     .name = "GRPKUNDEN",
     .text = "vorhandene Kunden/Interessenten:",
     .x = 4,
     .y = 98,
     .width = 452,
     .height = 176,
     .font = &kDlgsuchadresseBold},
    {.id = 112,
     .kind = K::PushButton,
     .name = "PSHSUCHEN",
     .text = "Suchen",
     .x = 400,
     .y = 39,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 113,
     .kind = K::PushButton,
     .name = "PSHUEBERNEHMEN",
     .text = "Über&nehmen",
     .x = 340,
     .y = 280,
     .width = 55,
     .height = 14},
    {.id = 114,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 401,
     .y = 280,
     .width = 55,
     .height = 14},
    {.id = 115,
     .kind = K::CustomControl,
     .name = "BBADRESSEN",
     .x = 10,
     .y = 110,
     .width = 440,
     .height = 148,
     .className = "bBrowser"},
    {.id = 116,
     .kind = K::FixedText,
     .name = "TXTTREFFER",
     .text = "Es wurden 999 Einträge gefunden!",
     .x = 10,
     .y = 262,
     .width = 300,
     .height = 8},
    {.id = 117,
     .kind = K::FixedText,
     .name = "TXTEMAIL",
     .text = "EMail:",
     .x = 10,
     .y = 73,
     .width = 56,
     .height = 8},
    {.id = 118,
     .kind = K::SingleLineEdit,
     .name = "SLEEMAIL",
     .x = 68,
     .y = 71,
     .width = 234,
     .height = 12,
     .className = kEdit},
};

constexpr gui::FormSpec kDlgsuchadresseForm{.name = "DLGSUCHADRESSE_VO",
                                            .caption = "Suche nach Kunden und Interessenten",
                                            .width = 460,
                                            .height = 298,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlgsuchadresseRows};

// The edits EDITCHANGE reacts to and whose lengths it adds up. Typing in an edit missing here
// would not switch the search button, and its text counts as a criterion only if PSHSUCHEN passes
// it on as well.
constexpr const char* kEdits[] = {"SLEKUNDENNUMMER", "SLENACHNAME", "SLESTRASSE",
                                  "SLEPLZ",          "SLEORT",      "SLEEMAIL"};

// The list's columns: field, caption, width, and the order a caption click sets ("" for none).
struct HitColumn {
    // Written in upper case because CAPTIONCLICK compares it with the upper-cased name of the
    // clicked column.
    const char* field;
    const char* caption;
    int width;
    const char* order;
};
// The columns are added to the grid in this sequence, so it is also their order on the screen.
constexpr HitColumn kColumns[] = {
    {"ADRESSNR", "Adress-\nNummer:", 50, "Server:Adressnr"},
    {"NNAME", "Nachname/\nFirma:", 100, "Server:NName"},
    {"VNAME", "Vorname:", 90, "Server:VName"},
    {"FUNKTION", "Funktion:", 80, ""},
    {"STRASSE", "Strasse:", 80, "Server:Strasse"},
    {"PLZ", "PLZ:", 50, "Server:PLZ"},
    {"ORT", "Ort:", 80, "Server:Ort"},
    {"EMAIL", "EMail:", 80, "Server:EMail"},
};

}  // namespace

// --- DLGSUCHADRESSE_VO ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSUCHADRESSE_VO, gui::DialogWindow)

const gui::FormSpec& DLGSUCHADRESSE_VO::form() {
    return kDlgsuchadresseForm;
}

// The custom window classes are registered before the form is built because its rows refer to them
// by name. The application object is applied last, when the controls exist.
DLGSUCHADRESSE_VO::DLGSUCHADRESSE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    fw::registerTitleBarClasses();
    fw::registerEditClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgsuchadresseForm);
    ATARVIK().applyTo(*this);
}

// --- DLGSUCHADRESSE ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSUCHADRESSE, DLGSUCHADRESSE_VO, {"PSHSUCHEN", &DLGSUCHADRESSE::PSHSUCHEN},
                     {"PSHUEBERNEHMEN", &DLGSUCHADRESSE::PSHUEBERNEHMEN},
                     {"PSHABBRECHEN", &DLGSUCHADRESSE::PSHABBRECHEN})

DLGSUCHADRESSE::DLGSUCHADRESSE(gui::Window* owner) : DLGSUCHADRESSE_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFTSUCHEN", "Suche nach Personendaten");
    control("SLENACHNAME")->setFocus();
    // The form's text carries a sample count of 999, so the line stays hidden until
    // ANZEIGESUCHERGEBNIS has written the real number.
    control("TXTTREFFER")->hide();
    // The server belongs to the owner and is only pointed to here. When there is none, hold_ stays
    // null too, and PSHSUCHEN and ANZEIGEN return before they use either.
    server_ = ownerTable(owner);
    if (server_ != nullptr) {
        hold_ = std::make_unique<SeekServerHold>(*server_);
        hold_->suspend();
    }
    // There is no row to take over yet; CELLSELECT enables the button once the list is filled.
    control("PSHUEBERNEHMEN")->setEnabled(false);
}

// Covers the ways out that reach neither DESTRUCT nor QUERYCLOSE. After those two it runs giveBack
// a second time, so giveBack has to bear repeated calls.
DLGSUCHADRESSE::~DLGSUCHADRESSE() {
    giveBack();
}

grid::Browser* DLGSUCHADRESSE::BBADRESSEN() const {
    return control<grid::Browser>("BBADRESSEN");
}

// Runs on cancel, on close and again in the destructor, also after a hand-over.
// SeekServerHold::restore therefore has to cope with being called more than once and after
// handOver.
void DLGSUCHADRESSE::giveBack() {
    // The grid holds a plain pointer to list_, so it lets go of it before the dialog's members are
    // destroyed. The cast tells the overloads of Use apart.
    if (grid::Browser* grid = BBADRESSEN()) grid->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (hold_ != nullptr) hold_->restore();
}

// Enables the search button while at least one edit holds more than blanks. A postcode edit with
// two spaces adds 0 to the sum, one with " 80 " adds 2.
void DLGSUCHADRESSE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGSUCHADRESSE_VO::EDITCHANGE(event);
    const std::string name = event.name();
    if (std::find(std::begin(kEdits), std::end(kEdits), name) == std::end(kEdits)) return;
    std::size_t length = 0;
    for (const char* edit : kEdits) length += rt::alltrim(control(edit)->text()).size();
    control("PSHSUCHEN")->setEnabled(length > 0);
}

// Searches by a single criterion, the one firstCriterion picks from the six texts. A customer
// number leads straight to one record; the other kinds fill hits_, and their number decides: none
// gives the message, one is handed over at once, several go into the list.
void DLGSUCHADRESSE::PSHSUCHEN() {
    control("TXTTREFFER")->hide();
    const AddressCriteria criteria{.kundennummer = control("SLEKUNDENNUMMER")->text(),
                                   .name = control("SLENACHNAME")->text(),
                                   .strasse = control("SLESTRASSE")->text(),
                                   .plz = control("SLEPLZ")->text(),
                                   .ort = control("SLEORT")->text(),
                                   .email = control("SLEEMAIL")->text()};
    if (server_ == nullptr) return;
    // A filter left on the server would keep records out of the scan, so it is removed and the
    // scan starts at the top.
    server_->clearFilter();
    server_->goTop();
    hits_.clear();
    const auto criterion = firstCriterion(criteria);
    if (!criterion) {
        gui::infoBox(this, "QUENDOR", "Bitte geben Sie zuerst ein Suchkriterium ein!");
        return;
    }
    const auto& [kind, text] = *criterion;
    // The number search does not fill hits_, which stays empty as cleared above. Record 0 means
    // that no customer has this number.
    if (kind == AddressCriterion::Kundennummer) {
        std::uint32_t record = 0;
        {
            gui::ScopedWaitCursor wait;
            record = seekCustomerNumber(*server_, text);
        }
        if (record == 0) {
            AUSGABENOTFOUND(kind, text);
        } else {
            ANZEIGEN(record);
        }
        return;
    }
    {
        // The inner block ends the wait cursor before a message box or the list appears.
        gui::ScopedWaitCursor wait;
        hits_ = findAddresses(*server_, kind, text);
    }
    if (hits_.empty()) {
        AUSGABENOTFOUND(kind, text);
    } else if (hits_.size() == 1) {
        // With a single hit no list is built. If that record is locked elsewhere, the dialog stays
        // open after the message.
        GEHEZUADRESSE();
    } else {
        ANZEIGESUCHERGEBNIS();
    }
}

void DLGSUCHADRESSE::ANZEIGESUCHERGEBNIS() {
    control("TXTTREFFER")
        ->setText("Es wurden " + std::to_string(hits_.size()) +
                  " übereinstimmende Einträge gefunden!");
    control("TXTTREFFER")->show();
    grid::Browser* grid = BBADRESSEN();
    if (grid == nullptr) return;
    // The new list is kept apart until the grid uses it. Assigning it to list_ first would destroy
    // the former list while the grid still pointed to it.
    auto fresh = std::make_unique<grid::ArrayServer>(addressHitStructure(), addressHitRows(hits_));
    // The grid is rebuilt with its notifications held back and redrawn once at the end, after
    // ResetNotification.
    grid->SuspendNotification();
    grid->Use(fresh.get(), std::vector<std::string>{});
    list_ = std::move(fresh);
    grid->Grid(1);
    grid->EnableCaptionClick(true);
    grid->Editable(false);
    // The name caption gets the sort colour because the list starts in name order, set by the
    // SORTIERUNG call below. The two have to be changed together.
    for (const HitColumn& c : kColumns) {
        auto column = std::make_unique<grid::Column>(c.field);
        column->Caption(c.caption);
        column->Width(c.width);
        column->Editable(false);
        column->CaptionView(
            {std::string_view(c.field) == "NNAME" ? shell::sortColour() : shell::headlineColour(),
             std::nullopt, grid::ColumnAlignment::Auto});
        grid->OpenColumn(grid->AddColumn(std::move(column)));
    }
    grid->CaptionHeight(35);
    SORTIERUNG("Server:NNAME");
    // A condition from an earlier search was made with the list that has just been replaced, so it
    // has to go before the new one is added.
    grid->ColorCondition().Clear();
    // Every second row of the current order gets the brush, so rows 2, 4 and 6 stay striped after
    // a new sort. Without a brush the list has no stripes.
    if (auto brush = fw::gridBrush())
        grid->ColorCondition().Add(
            grid::ColorCondition("Server:OrderKeyNo%2==0", list_.get(), std::nullopt, *brush));
    grid->Recalculate();
    grid->GoTop();
    grid->ResetNotification();
    grid->Refresh(true);
    // The grid shows the first hit current and marked. Clicking the row that is current already
    // selects nothing new, so the marked hit is the chosen one until another row is clicked.
    CELLSELECT(grid::BrowserEvent{grid, 1, 1});
}

// Orders the hit list by the key and moves to its first row. A blank key, or a call before the
// first list exists, changes nothing.
void DLGSUCHADRESSE::SORTIERUNG(std::string_view key) {
    const std::string k = rt::alltrim(key);
    if (k.empty() || list_ == nullptr) return;
    list_->CreateOrder(k, {}, {}, false);
    list_->goTop();
}

// Sorts by the clicked column. A click on "Strasse:" gives the field STRASSE and with it the key
// "Server:Strasse"; a click on "Funktion:" finds no entry, because its order is empty, and is
// ignored.
void DLGSUCHADRESSE::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Column* clicked = event.col();
    grid::Browser* grid = BBADRESSEN();
    if (clicked == nullptr || list_ == nullptr || grid == nullptr) return;
    const std::string field = rt::upper(clicked->FieldSym().name());
    const HitColumn* entry = nullptr;
    for (const HitColumn& c : kColumns)
        if (field == c.field && *c.order != '\0') entry = &c;
    if (entry == nullptr) return;
    // The sort itself is passed as a callback that resortByCaption is given together with the
    // grid, the list and the clicked column.
    shell::resortByCaption(*grid, *list_, *clicked, [&] { SORTIERUNG(entry->order); });
}

// Does not look at the event but reads the list's current row, which is why ANZEIGESUCHERGEBNIS
// can call it with a made-up position.
void DLGSUCHADRESSE::CELLSELECT(const grid::BrowserEvent&) {
    control("PSHUEBERNEHMEN")->setEnabled(true);
    if (list_ != nullptr && !list_->eof())
        chosen_ = static_cast<std::uint32_t>(list_->fieldGet("Record").asNumber());
}

// Reads the record number from the current row again instead of relying on chosen_. "Record" is
// the record's number in the owner's server, not the row in the list, and 0 stands for no record.
void DLGSUCHADRESSE::PSHUEBERNEHMEN() {
    if (list_ == nullptr || list_->eof()) return;
    const auto record = static_cast<std::uint32_t>(list_->fieldGet("Record").asNumber());
    if (record != 0) ANZEIGEN(record);
}

void DLGSUCHADRESSE::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHUEBERNEHMEN();
}

// Takes the first hit without a list, so it makes sense only where hits_ has just been filled.
void DLGSUCHADRESSE::GEHEZUADRESSE() {
    if (hits_.empty()) return;
    chosen_ = hits_.front().record;
    if (chosen_ != 0) ANZEIGEN(chosen_);
}

// Clears filter and order first and moves then, so that the record is current when it is locked
// and when its name is read for the message. Nothing of the dialog's own state changes until the
// lock is held, so a refused record leaves list and grid usable.
bool DLGSUCHADRESSE::ANZEIGEN(std::uint32_t record) {
    if (server_ == nullptr || hold_ == nullptr) return false;
    server_->clearFilter();
    server_->setOrder(2);
    server_->goTo(record);
    if (!server_->rlock(record)) {
        gui::infoBox(this, "Adressverwaltung",
                     "Der Kundensatz von  " + rt::trim(server_->fieldGet("NNAME").asString()) +
                         " " + rt::trim(server_->fieldGet("VNAME").asString()) +
                         "\r\nwird durch einen anderen Benutzer gesperrt! \r\nEine Bearbeitung "
                         "ist derzeit nicht möglich.");
        // Moves the server off the refused record again, since the dialog goes on and another
        // search or row may follow.
        hold_->backToStart();
        return false;
    }
    // From here on DESTRUCT reports 1 instead of 0.
    handedOver_ = record;
    if (grid::Browser* grid = BBADRESSEN()) grid->Use(static_cast<grid::ArrayServer*>(nullptr));
    // Has to come before notify: the notifications are suspended while the dialog holds the
    // server, and the page would not learn of the new record.
    hold_->handOver();
    server_->notify(dbf::Notification::RecordChange);
    endDialog(1);
    return true;
}

void DLGSUCHADRESSE::AUSGABENOTFOUND(AddressCriterion criterion, std::string_view text) {
    gui::infoBox(this, "Hinweis zur Suche...", notFoundText(criterion, text));
}

void DLGSUCHADRESSE::PSHABBRECHEN() {
    DESTRUCT();
}

void DLGSUCHADRESSE::DESTRUCT() {
    giveBack();
    endDialog(handedOver_ != 0 ? 1 : 0);
}

// When the base class refuses to close, the dialog lives on and still needs the server, so it is
// given back only after the base has agreed.
bool DLGSUCHADRESSE::QUERYCLOSE(const gui::Event& event) {
    if (!DLGSUCHADRESSE_VO::QUERYCLOSE(event)) return false;
    giveBack();
    return true;
}

// The result is read while the dialog still exists; its destructor runs afterwards, on leaving the
// function.
int runCustomerSearch(gui::Window* owner) {
    DLGSUCHADRESSE dialog(owner);
    dialog.show();
    return dialog.result();
}

}  // namespace search
