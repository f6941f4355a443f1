// The choice of the reminder kinds to build and show, kept in MemoAus.ini.
#include "main/memo/dlgmemoauswahl.h"

#include "framework/gridbrush.h"
#include "framework/inifile.h"
#include "framework/mltitel.h"
#include "main/memo/memosettings.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"

namespace {

using K = gui::ControlKind;

constexpr gui::FontSpec kDlgmemoauswahlBold{"MS Sans Serif", 8, true};

// The rows for the title and the grid name their window classes as text, so those classes must be
// registered before the form is built.
constexpr gui::ControlRow kDlgmemoauswahlRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 254,
     .y = 241,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Übernehmen",
     .x = 314,
     .y = 241,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 1,
     .width = 366,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 103,
     .kind = K::CustomControl,
     .name = "BBMEMOAUSWAHL",
     .x = 1,
     .y = 29,
     .width = 366,
     .height = 195,
     .className = "bBrowser"},
    {.id = 104,
     .kind = K::GroupBox,
     .name = "GRPAUSWAHLFUNKTIONEN",
     .text = "Auswahlfunktionen",
     .x = 1,
     .y = 229,
     .width = 180,
     .height = 30,
     .font = &kDlgmemoauswahlBold},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHMARK",
     .text = "Aus-/abwählen",
     .x = 4,
     .y = 241,
     .width = 55,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHMARKALL",
     .text = "Alle auswählen",
     .x = 63,
     .y = 241,
     .width = 55,
     .height = 12},
    {.id = 107,
     .kind = K::PushButton,
     .name = "PSHDEMARKALL",
     .text = "Alle abwählen",
     .x = 122,
     .y = 241,
     .width = 55,
     .height = 12},
};

constexpr gui::FormSpec kDlgmemoauswahlForm{.name = "dlgMemoAuswahl_vo",
                                            .caption = "Memo-Auswahl",
                                            .width = 369,
                                            .height = 261,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlgmemoauswahlRows};

constexpr gui::Color kBlue{0, 0, 255};

// The path is worked out at each call, so reading the switches and saving them go to the same file
// in the program folder.
std::string memoAusIni() {
    return shell::programFolders().inProgram(memo::kMemoAusIni);
}

}  // namespace

// --- DLGMEMOAUSWAHL_VO --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMOAUSWAHL_VO, gui::DialogWindow)

const gui::FormSpec& DLGMEMOAUSWAHL_VO::form() {
    return kDlgmemoauswahlForm;
}

DLGMEMOAUSWAHL_VO::DLGMEMOAUSWAHL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // Both registrations must come before buildForm, which creates the title bar and the grid from
    // their class names.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgmemoauswahlForm);
    ATARVIK().applyTo(*this);
}

// --- DLGMEMOAUSWAHL -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMOAUSWAHL, DLGMEMOAUSWAHL_VO, {"PSHOK", &DLGMEMOAUSWAHL::PSHOK},
                     {"PSHABBRUCH", &DLGMEMOAUSWAHL::PSHABBRUCH},
                     {"PSHMARK", &DLGMEMOAUSWAHL::PSHMARK},
                     {"PSHMARKALL", &DLGMEMOAUSWAHL::PSHMARKALL},
                     {"PSHDEMARKALL", &DLGMEMOAUSWAHL::PSHDEMARKALL})

DLGMEMOAUSWAHL::DLGMEMOAUSWAHL(gui::Window* owner) : DLGMEMOAUSWAHL_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Auswahl der Memobereiche");
    // The grid is filled last, because it needs the browser control that the base constructor has
    // built.
    KATALOGANLEGEN();
}

DLGMEMOAUSWAHL::~DLGMEMOAUSWAHL() {
    // The grid must let go of the catalogue here. The catalogue is a member and is destroyed right
    // after this body, while the controls belong to the base class and outlive it; the grid would
    // otherwise hold a pointer to a freed server.
    DESTRUCT();
}

grid::Browser* DLGMEMOAUSWAHL::BBMEMOAUSWAHL() const {
    return control<grid::Browser>("BBMEMOAUSWAHL");
}

void DLGMEMOAUSWAHL::KATALOGANLEGEN() {
    // The array is indexed by kind number, 1 to 14, which is why it has 15 slots; slot 0 belongs
    // to no kind.
    const std::array<bool, 15> on = memo::readKindSwitches(memoAusIni());
    std::vector<std::vector<rt::Value>> rows;
    // Each kind becomes one row with its switch and its text. Since chosen() reads row n as kind
    // n, reminderKinds() has to list the kinds in ascending order from 1 without gaps; another
    // order would save the switches under the wrong kinds.
    for (const memo::KindInfo& kind : memo::reminderKinds())
        rows.push_back({rt::Value(on[kind.kind]), rt::Value(std::string(kind.listText))});
    // The dialog owns the catalogue and the grid receives a plain pointer to it, so the catalogue
    // has to exist before KATALOGANZEIGEN runs.
    catalogue_ = std::make_unique<grid::ArrayServer>(
        std::vector<grid::ArrayField>{{"Auswahl", 'L', 1, 0}, {"Anzeige", 'C', 100, 0}},
        std::move(rows));
    KATALOGANZEIGEN();
}

void DLGMEMOAUSWAHL::KATALOGANZEIGEN() {
    grid::Browser* browser = BBMEMOAUSWAHL();
    if (browser == nullptr) return;
    // Notifications are held back while the grid is set up and released at the end, followed by
    // one refresh.
    browser->SuspendNotification();
    browser->Grid(1);
    browser->ViewLogicAs(1284);
    browser->Editable(true);
    // The columns looked up below come from this field list, so the server must be attached before
    // any GetColumn call.
    browser->Use(catalogue_.get(), {"Auswahl", "Anzeige"});
    browser->SetCurrentRow(1);
    browser->RowHeight(25);
    if (grid::Column* choice = browser->GetColumn("Auswahl")) {
        // Only the switch can be edited in the grid; the description column is locked below.
        choice->Editable(true);
        choice->Caption("Gewaehlt:");
        choice->CaptionView({kBlue, std::nullopt, grid::ColumnAlignment::Center});
    }
    if (grid::Column* text = browser->GetColumn("Anzeige")) {
        text->Editable(false);
        text->Width(460);
        text->Caption("Bezeichnung des Memobereiches:");
        text->CaptionView({kBlue, std::nullopt, grid::ColumnAlignment::Left});
    }
    // Rows with an even record number (2, 4, 6 and so on) get the grid brush, which gives the list
    // alternating stripes.
    browser->ColorCondition().Add(
        grid::ColorCondition("Server:Recno%2==0", catalogue_.get(), std::nullopt, fw::gridBrush()));
    browser->Recalculate();
    browser->GoTop();
    browser->ResetNotification();
    browser->Refresh();
}

// Changes the switches in the catalogue alone; nothing reaches the INI file before PSHOK. "ALL"
// and "NO" set each row, and any other mode flips the current row.
void DLGMEMOAUSWAHL::AUSWAHLSETZEN(std::string_view mode) {
    grid::Browser* browser = BBMEMOAUSWAHL();
    if (browser != nullptr) browser->SuspendNotification();
    if (mode == "ALL" || mode == "NO") {
        for (catalogue_->goTop(); !catalogue_->eof(); catalogue_->skip(1))
            catalogue_->fieldPut("Auswahl", rt::Value(mode == "ALL"));
    } else if (!catalogue_->eof()) {
        // A value that is not logical counts as off, so flipping it switches the kind on. At the
        // end of the file there is no row to flip, and the branch is not entered.
        const rt::Value current = catalogue_->fieldGet("Auswahl");
        catalogue_->fieldPut("Auswahl", rt::Value(!(current.isLogic() && current.asLogic())));
    }
    // After "ALL" or "NO" the walk has left the server at its end. Without going back to the top,
    // the next single flip would find no current row and do nothing.
    catalogue_->goTop();
    if (browser != nullptr) {
        browser->ResetNotification();
        browser->Refresh();
    }
}

void DLGMEMOAUSWAHL::PSHMARK() {
    AUSWAHLSETZEN("SINGLE");
}

void DLGMEMOAUSWAHL::PSHMARKALL() {
    AUSWAHLSETZEN("ALL");
}

void DLGMEMOAUSWAHL::PSHDEMARKALL() {
    AUSWAHLSETZEN("NO");
}

// A double click anywhere in the grid's cells does the same as the "Aus-/abwählen" button; the
// event's column is not looked at.
void DLGMEMOAUSWAHL::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    AUSWAHLSETZEN("SINGLE");
}

std::array<bool, 15> DLGMEMOAUSWAHL::chosen() const {
    std::array<bool, 15> on{};
    // Without a catalogue each kind is reported as switched off.
    if (catalogue_ == nullptr) return on;
    // Row n is kind n. The grid hears nothing of the walk, and the current row stays.
    grid::Browser* browser = BBMEMOAUSWAHL();
    if (browser != nullptr) browser->SuspendNotification();
    const std::uint32_t current = catalogue_->recNo();
    // The second bound protects the array: its last slot is 14, so a catalogue with more rows must
    // not be read further. With fewer rows, the remaining kinds stay off.
    for (std::uint32_t row = 1; row <= catalogue_->lastRec() && row <= 14; ++row) {
        catalogue_->goTo(row);
        const rt::Value v = catalogue_->fieldGet("Auswahl");
        on[row] = v.isLogic() && v.asLogic();
    }
    // The current row is restored before notifications are released, so the grid and the server
    // agree on the position again.
    catalogue_->goTo(current);
    if (browser != nullptr) browser->ResetNotification();
    return on;
}

void DLGMEMOAUSWAHL::PSHOK() {
    // The switches are read while the catalogue is still attached and in place, before DESTRUCT
    // separates the grid from it.
    const std::array<bool, 15> on = chosen();
    fw::INIFILE ini(memoAusIni());
    // Each of the 14 kinds is written, the unchosen ones as "NEIN", so an earlier "JA" does not
    // survive a kind being switched off.
    for (int kind = 1; kind <= 14; ++kind)
        ini.WRITESTRING("Katalog", memo::switchKey(kind), on[kind] ? "JA" : "NEIN");
    DESTRUCT();
    endDialog(1);
}

void DLGMEMOAUSWAHL::PSHABBRUCH() {
    // Nothing is written, so the switches in the INI file stay as they were when the dialog
    // opened.
    DESTRUCT();
    endDialog(0);
}

void DLGMEMOAUSWAHL::DESTRUCT() {
    // Detaches the grid but keeps the catalogue alive. This runs twice when a button closes the
    // dialog, once from the button and once from the destructor, so it must remain repeatable.
    if (grid::Browser* browser = BBMEMOAUSWAHL())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
}
