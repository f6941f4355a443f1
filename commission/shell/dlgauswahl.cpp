// The area chooser: lists one area's functions and runs the chosen one's command after closing.

#include "commission/shell/dlgauswahl.h"

#include "commission/shell/shellstartup.h"
#include "commission/shell/winshell.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "framework/mltitel.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Lets the user pick one function of an area and passes the matching command to the main window.
// The constructor filters the constant entry table by area into an in-memory server, and the grid
// shows that server. Confirming reads the server's current record, looks up its command and ends
// the dialog; cancelling ends it with no command set. runAreaChooser drives the whole sequence and
// runs the command last. The grid only borrows the server, so it is detached before the server
// goes away.
constexpr gui::ControlRow kShellauswahlRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 212,
     .y = 153,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFTAUSWAHL",
     .x = 1,
     .y = 1,
     .width = 266,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 1,
     .y = 23,
     .width = 265,
     .height = 126},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 152,
     .y = 153,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = K::CustomControl,
     .name = "BBAUSWAHL",
     .x = 5,
     .y = 31,
     .width = 257,
     .height = 113,
     .className = "bBrowser"},
};

constexpr gui::FormSpec kShellauswahlForm{.name = "dlgAuswahl_vo",
                                          .caption = "Auswahl",
                                          .width = 268,
                                          .height = 168,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kShellauswahlRows};

// One selectable function. The order of the table is the order of the grid rows, and area and key
// together identify an entry, so a pair must not occur twice.
struct Entry {
    const char* area;
    const char* key;
    const char* text;
    const char* command;  // nullptr: none
};

// The broker entries name settlement functions the main window does not offer (yet): they
// close the dialog without a command.
constexpr Entry kEntries[] = {
    {"STAMM", "GESELL", "Gesellschaften [Provisionsvereinbarungen]", "STAMMGESELL"},
    {"STAMM", "VERMITT", "Vermittler [Provisionsvereinbarungen]", "STAMMVERMITTLER"},
    {"STAMM", "KONTO", "Konten [Bankverbindung]", "STAMMKONTO"},
    {"STAMM", "ANWENDER", "Anwender [Verwaltung]", "STAMMANWENDER"},
    {"ABRECHNUNG", "GESELLPA", "Gesellschaften [Provisionsabrechnungen]", "ABRECHNUNGGESELLPA"},
    {"ABRECHNUNG", "GESELLPE", "Gesellschaften [Provisionseingang buchen]", "ABRECHNUNGGESELLPE"},
    {"ABRECHNUNG", "GESELLSEL", "Gesellschaften [Selektion/Suche]", "ABRECHNUNGGESELLSEL"},
    {"ABRECHNUNG", "GESELLAUS", "Gesellschaften [Auswertung]", "ABRECHNUNGGESELLAUS"},
    {"ABRECHNUNG", "DUMMY", "", nullptr},
    {"ABRECHNUNG", "VERMITTPA", "Vermittler [Provisionsabrechnungen]", nullptr},
    {"ABRECHNUNG", "VERMITTPZ", "Vermittler [Provisionsauszahlung buchen]", nullptr},
    {"ABRECHNUNG", "VERMITTSEL", "Vermittler [Selektion/Suche]", nullptr},
    {"ABRECHNUNG", "VERMITTAUS", "Vermittler [Auswertung]", nullptr},
};

}  // namespace

// Compares exactly, including case, so callers pass both parts in upper case and without padding.
// The test for a command keeps a null pointer from being turned into a string: "ABRECHNUNG" with
// "DUMMY" matches an entry but still yields the empty result, just as an unknown key does.
std::string areaCommand(std::string_view area, std::string_view key) {
    for (const Entry& entry : kEntries)
        if (area == entry.area && key == entry.key && entry.command) return entry.command;
    return {};
}

TARVIK_COMMAND_TABLE(DLGAUSWAHL_VO, gui::DialogWindow)

DLGAUSWAHL_VO::DLGAUSWAHL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // Both registrations come before buildForm because the form's rows name custom control
    // classes.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kShellauswahlForm);
    setCaption("Auswahl");
}

TARVIK_COMMAND_TABLE(DLGAUSWAHL, DLGAUSWAHL_VO, {"PSHOK", &DLGAUSWAHL::PSHOK},
                     {"PSHABBRECHEN", &DLGAUSWAHL::PSHABBRECHEN})

DLGAUSWAHL::DLGAUSWAHL(gui::Window* owner, std::string_view area)
    : DLGAUSWAHL_VO(owner), area_(rt::upper(area)) {
    // Runs before the area is checked, so entries_ exists for an unknown area too, merely without
    // rows.
    AUSWAHLANLEGEN();
    const char* caption = nullptr;
    const char* title = nullptr;
    if (area_ == "STAMM") {
        caption = "Auswahl Stammdaten zu...";
        title = "Stammdaten";
    } else if (area_ == "ABRECHNUNG") {
        caption = "Auswahl Abrechnung zu...";
        title = "Abrechnung";
    } else {
        // The dialog is already ended when the constructor returns, and the grid was never given
        // the server. Whoever creates the dialog must therefore test isEnded before running it.
        endDialog(2);
        return;
    }
    setCaption(caption);
    fw::setTitleBar(*this, "CCUEBERSCHRIFTAUSWAHL", title);
    AUSWAHLANZEIGEN();
}

DLGAUSWAHL::~DLGAUSWAHL() {
    // Needed even if a button already detached the grid: entries_ is destroyed before the base
    // class part, so a grid still bound to it would be left with a dangling pointer.
    DESTRUCT();
}

grid::Browser* DLGAUSWAHL::BBAUSWAHL() const {
    return control<grid::Browser>("BBAUSWAHL");
}

void DLGAUSWAHL::AUSWAHLANLEGEN() {
    std::vector<std::vector<rt::Value>> rows;
    // area_ was converted to upper case in the constructor, so "stamm" also finds its entries.
    // "STAMM" gives 4 rows and "ABRECHNUNG" 9, the blank separator included.
    for (const Entry& entry : kEntries)
        if (area_ == entry.area) rows.push_back({rt::Value(entry.key), rt::Value(entry.text)});
    entries_ = std::make_unique<grid::ArrayServer>(
        std::vector<grid::ArrayField>{{"Auswahl", 'C', 20, 0}, {"Anzeige", 'C', 100, 0}},
        std::move(rows));
}

void DLGAUSWAHL::AUSWAHLANZEIGEN() {
    grid::Browser* browser = BBAUSWAHL();
    if (browser == nullptr) return;
    browser->SuspendNotification();
    browser->Grid(1);
    browser->Editable(false);
    // Only the text column is shown; the key stays in the server's "Auswahl" field, where PSHOK
    // reads it.
    browser->Use(entries_.get(), {"Anzeige"});
    browser->CaptionHeight(0);
    browser->SetCurrentRow(1);
    browser->RowHeight(25);
    const gui::Color shade = shell::colorOf(GETGLOBAL("BRUSHBB"), kDefaultRowColour);
    // Shades the even records, so rows 2, 4 and so on stand out from their neighbours.
    browser->ColorCondition().Add(
        grid::ColorCondition("Server:Recno%2==0", entries_.get(), std::nullopt, shade));
    browser->Recalculate();
    browser->GoTop();
    browser->ResetNotification();
    browser->Refresh();
}

void DLGAUSWAHL::PSHOK() {
    // The choice comes from the server's current record. At the end of the data chosen_ stays
    // empty, and the lookup then finds no command. Trimming matters because areaCommand would not
    // match a padded key.
    if (entries_ != nullptr && !entries_->eof())
        chosen_ = rt::upper(rt::trim(entries_->fieldGet("Auswahl").asString()));
    command_ = areaCommand(area_, chosen_);
    // Shares the closing path with cancel; command_ must be set first because it decides the
    // dialog's result.
    PSHABBRECHEN();
}

void DLGAUSWAHL::PSHABBRECHEN() {
    DESTRUCT();
    // The result is 1 only when there is a command to run. Confirming the separator row therefore
    // ends with 2, the same as cancelling.
    endDialog(command_.empty() ? 2 : 1);
}

void DLGAUSWAHL::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHOK();
}

void DLGAUSWAHL::DESTRUCT() {
    // The cast selects the overload of Use. Detaching twice does no harm, as the second call
    // merely sets null again.
    if (grid::Browser* browser = BBAUSWAHL())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
}

void runAreaChooser(WINSHELL& main, std::string_view area) {
    DLGAUSWAHL chooser(&main, area);
    // A dialog that ended itself in its constructor is not run, and its command is empty, so
    // nothing happens for an unknown area.
    if (!chooser.isEnded()) gui::modalDriver().runDialog(chooser);
    // The command runs once the dialog is gone.
    if (!chooser.chosenCommand().empty()) main.runCommand(chooser.chosenCommand());
}

}  // namespace prov
