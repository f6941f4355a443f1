// The list of portfolio evaluations: runs the statistics or cross-selling behind a progress bar.
#include "main/search/dlgauswertungen.h"

#include "framework/aatarvik.h"
#include "framework/dlgprogress2.h"
#include "framework/mltitel.h"
#include "main/customers/subinfo.h"
#include "main/search/dlgauswertungdatum.h"
#include "main/search/rptauswertung1.h"
#include "main/search/rptauswertung2.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace search {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kDlgauswertungenBold{"MS Sans Serif", 8, true};

// The two custom controls are created by className, so their classes must be registered before the
// form is built. The browser and the buttons are looked up by the names given here.
constexpr gui::ControlRow kDlgauswertungenRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPAUSWERTUNGEN",
     .text = "vorhandene Auswertungen",
     .x = 4,
     .y = 22,
     .width = 342,
     .height = 92,
     .font = &kDlgauswertungenBold},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHAUSFUEHREN",
     .text = "&Ausführen",
     .x = 236,
     .y = 184,
     .width = 52,
     .height = 13,
     .style = gui::style::DefaultButton},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHSCHLIESSEN",
     .text = "&Schliessen",
     .x = 294,
     .y = 184,
     .width = 52,
     .height = 13},
    {.id = 103,
     .kind = ControlKind::GroupBox,
     .name = "GRPBESCHREIBUNG",
     .text = "Beschreibung",
     .x = 4,
     .y = 118,
     .width = 342,
     .height = 60,
     .font = &kDlgauswertungenBold},
    {.id = 104,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLEBESCHREIBUNG",
     .x = 9,
     .y = 128,
     .width = 332,
     .height = 45,
     .style = gui::style::ReadOnly},
    {.id = 105,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 4,
     .y = 4,
     .width = 342,
     .height = 15,
     .className = "MLGRADIENTTITEL"},
    {.id = 106,
     .kind = ControlKind::CustomControl,
     .name = "BBAUSWERTUNGEN",
     .x = 9,
     .y = 32,
     .width = 332,
     .height = 77,
     .className = "bBrowser"},
};

constexpr gui::FormSpec kDlgauswertungenForm{.name = "dlgAuswertungen_vo",
                                             .caption = "Tarvik - Auswertungen",
                                             .width = 350,
                                             .height = 201,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgauswertungenRows};

const char* const kStatisticsDescription =
    "Auswertung aller gespeicherten Verträge nach Versicherungssparte und darin unterteilt nach "
    "Risikoschlüssel.\r\n"
    "Es werden sowohl die Anzahl der gewählten Verträge als auch die Netto- und Bruttobeiträge "
    "für das gewählte\r\n"
    "Monat und Jahr angezeigt. Darüber hinaus ist es möglich, die Selektion nach Sparte, "
    "Gesellschaft und/oder\r\n"
    "Vermittler weiter einzugrenzen.\r\n"
    "Dadurch erhalten Sie eine optische Übersicht über Ihren derzeitigen Vertragsbestand.";
const char* const kCrossSellingDescription = "Nur Quendor - Cross-Selling Darstellung";

const gui::Color kHeadlineColor{0, 0, 147};
const gui::Color kStripe{210, 210, 210};

// Takes the colour from the value store under the key, with the fallback for when the store yields
// none.
gui::Color globalColor(std::string_view key, gui::Color fallback) {
    return shell::colorOf(GETGLOBAL(key), fallback);
}

// The bar runs on a fixed scale of 100 steps, whatever the number of contracts.
constexpr int kProgressSteps = 100;

}  // namespace

// --- EvaluationRun ---------------------------------------------------------------------------

EvaluationRun::EvaluationRun(gui::Window* owner, std::vector<gui::Window*> blocked)
    : blocked_(std::move(blocked)) {
    // The windows are blocked before the bar appears, so there is no moment in which a click could
    // start a second run or close one of them. The pointers are not owned, and the windows must
    // outlive the run because the destructor uses them again.
    for (gui::Window* w : blocked_) w->disable();
    bar_ = std::make_unique<fw::DLGPROGRESS2>(owner, 0, kProgressSteps, "Auswertung");
    bar_->show();
    bar_->UPDATE(0, "Verträge werden gelesen ...");
}

// As a destructor this also runs when the computation leaves early or throws, so the windows
// cannot stay disabled. The bar is filled first, since the last reported step may lie below 100.
EvaluationRun::~EvaluationRun() {
    bar_->UPDATE(kProgressSteps, "Verträge werden gelesen ...");
    bar_->ENDDIALOG();
    for (gui::Window* w : blocked_) w->enable();
}

// The callback holds a pointer to this run and must not be called after the run has ended.
EvaluationProgress EvaluationRun::progress() {
    return [this](std::uint64_t done, std::uint64_t total) {
        // Multiplies before dividing, as whole-number division would otherwise give 0 until the
        // end: 50 of 200 records is 5000 / 200 = 25. An empty table counts as finished, which also
        // avoids dividing by zero.
        const int step = total == 0 ? kProgressSteps : int(done * kProgressSteps / total);
        bar_->UPDATE(step, "Verträge werden gelesen ...");
    };
}

customers::DisplayCurrency evaluationCurrency() {
    return SUBINFO::displayCurrency();
}

// --- DLGAUSWERTUNGEN_VO ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGAUSWERTUNGEN_VO, gui::DialogWindow)

const gui::FormSpec& DLGAUSWERTUNGEN_VO::form() {
    return kDlgauswertungenForm;
}

DLGAUSWERTUNGEN_VO::DLGAUSWERTUNGEN_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    // Both class registrations must precede buildForm, which creates the title bar and the grid
    // from their class names.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgauswertungenForm);
    fw::AATARVIK().applyTo(*this);
}

// --- DLGAUSWERTUNGEN ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGAUSWERTUNGEN, DLGAUSWERTUNGEN_VO,
                     {"PSHAUSFUEHREN", &DLGAUSWERTUNGEN::PSHAUSFUEHREN},
                     {"PSHSCHLIESSEN", &DLGAUSWERTUNGEN::PSHSCHLIESSEN})

DLGAUSWERTUNGEN::DLGAUSWERTUNGEN(gui::Window* owner) : DLGAUSWERTUNGEN_VO(owner) {
    browser_ = control<grid::Browser>("BBAUSWERTUNGEN");
    // Stays disabled until CELLSELECT finds a row with an evaluation number.
    control("PSHAUSFUEHREN")->disable();
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Auswertungen");
    AUSWERTUNGAUFNEHMEN();
    // The grid opens with its first row current and marked; a click on a row that is already
    // current selects nothing new, so the marked row counts as chosen from the start.
    CELLSELECT(grid::BrowserEvent{browser_, 1, 1});
}

DLGAUSWERTUNGEN::~DLGAUSWERTUNGEN() {
    // Runs while the controls still exist; the base class has not been torn down yet at this
    // point.
    DESTRUCT();
}

// Builds the structure and the rows of the catalogue in memory, then hands them to the grid
// through AUSWERTUNGAUSWAEHLEN.
void DLGAUSWERTUNGEN::AUSWERTUNGAUFNEHMEN() {
    {
        const gui::ScopedWaitCursor wait;
        // Describes a field the way a dBASE structure does: name, type, length and decimals, the
        // last being 0 here. One digit for NUMMER allows evaluation numbers up to 9.
        const auto field = [](const char* name, const char* type, double length) {
            return rt::Value::array(
                {rt::Value(name), rt::Value(type), rt::Value(length), rt::Value(0.0)});
        };
        // The column holds the longest description whole (104 characters); the grid shows it
        // in its width.
        structure_ = rt::Value::array({field("NUMMER", "N", 1), field("AUSWERTUNG", "C", 120)});
        // The values of a row stand in the order of structure_: first the number that
        // PSHAUSFUEHREN switches on, then the text shown.
        rt::Array rows;
        rows.push_back(rt::Value::array(
            {rt::Value(1.0),
             rt::Value("Vertragsstatistik: \"Verträge\" nach Versicherungssparten und "
                       "Risikoschlüssel, Gesellschaft und Vermittler")}));
        // The marker file is looked for each time the list opens.
        if (os::fileExists(os::joinPath(PROGRAMMPFAD, "QDCS.txt")))
            rows.push_back(rt::Value::array(
                {rt::Value(2.0), rt::Value("ZK Cross-Selling: \"Anzahl Kunden/Verträge mit "
                                           "Spartenkombination\"")}));
        rowValues_ = rt::Value::array(std::move(rows));
    }
    AUSWERTUNGAUSWAEHLEN();
}

void DLGAUSWERTUNGEN::AUSWERTUNGAUSWAEHLEN() {
    // This object owns the server and the grid only refers to it, so it has to live until DESTRUCT
    // detaches the grid.
    rows_ = std::make_unique<grid::ArrayServer>(structure_, rowValues_);
    if (browser_ == nullptr) return;
    browser_->Grid(1);
    browser_->EnableCaptionClick(false);
    browser_->Use(rows_.get(), std::vector<std::string>{});
    // AUSWERTUNG is the one column added; NUMMER stays out of sight but remains readable through
    // the server in numberOfCurrentRow.
    auto column = std::make_unique<grid::Column>("AUSWERTUNG");
    column->Caption("Aktuelle Auswertung:");
    column->Width(500);
    column->CaptionView({globalColor("COLORFGHEADLINE", kHeadlineColor), std::nullopt,
                         grid::ColumnAlignment::Left});
    browser_->OpenColumn(browser_->AddColumn(std::move(column)));
    // Stripes the rows with an even order number: row 1 keeps its normal background and row 2 gets
    // the stripe colour.
    browser_->ColorCondition().Add(grid::ColorCondition(
        "Server:OrderKeyNo%2==0", rows_.get(), std::nullopt, globalColor("BRUSHBB", kStripe)));
    browser_->Refresh();
    browser_->Redraw();
}

// Reads the number from the server's current record, not from the row's position. 0 stands for no
// evaluation: no server, no record, or a value that is not a number.
int DLGAUSWERTUNGEN::numberOfCurrentRow() const {
    if (!rows_ || rows_->eof()) return 0;
    const rt::Value number = rows_->fieldGet("NUMMER");
    return number.isNumber() ? int(number.asNumber()) : 0;
}

// The event is not looked at; the server's position decides. That is why the constructor can call
// this with a made-up event to select the first row.
void DLGAUSWERTUNGEN::CELLSELECT(const grid::BrowserEvent&) {
    selected_ = numberOfCurrentRow();
    auto* description = control<gui::MultiLineEdit>("MLEBESCHREIBUNG");
    if (selected_ == 0) {
        control("PSHAUSFUEHREN")->disable();
        return;
    }
    control("PSHAUSFUEHREN")->enable();
    // Any number other than 1 gets the cross-selling text, so a third evaluation needs its own
    // case here as well as in PSHAUSFUEHREN.
    if (description != nullptr)
        description->setText(selected_ == 1 ? kStatisticsDescription : kCrossSellingDescription);
}

void DLGAUSWERTUNGEN::CELLDOUBLECLICK(const grid::BrowserEvent& event) {
    // Brings the description and the button in line with the row before it is run; without a
    // current evaluation nothing is started.
    CELLSELECT(event);
    if (numberOfCurrentRow() != 0) PSHAUSFUEHREN();
}

void DLGAUSWERTUNGEN::PSHAUSFUEHREN() {
    switch (numberOfCurrentRow()) {
        case 1: {
            // Created with new because the dialog is modeless and outlives this call;
            // deleteWhenDestroyed makes it free itself. Passing this list as owner lets its PSHOK
            // find the list, block it and return the result to it.
            auto* selection = new DLGAUSWERTUNGDATUM(this);
            selection->deleteWhenDestroyed();
            selection->show();
            selection->center();
            break;
        }
        case 2:
            AUSWERTUNGCROSSSELLING();
            break;
        default:
            break;
    }
}

void DLGAUSWERTUNGEN::AUSWERTUNGANZEIGEN(const StatisticsSelection& selection,
                                         StatisticsResult result) {
    // The result was taken by value, so its rows can be moved on into the report instead of
    // copied.
    RPTAUSWERTUNG1 report(this, 2, selection, std::move(result.rows), evaluationCurrency().code,
                          result.withoutState);
}

void DLGAUSWERTUNGEN::AUSWERTUNGCROSSSELLING() {
    // Declared outside the block so that the figures survive the run, whose end takes down the bar
    // and enables the list before a message or the report is shown.
    std::optional<CrossSellingFigures> figures;
    {
        EvaluationRun run(this, {this});
        figures = crossSellingFigures(PROGRAMMPFAD, run.progress());
    }
    // No figures means that the contract file could not be opened; a run over an empty file is a
    // different case and still goes on to the report.
    if (!figures) {
        gui::infoBox(this, "QUENDOR",
                     "Die Vertragsdatei 'Vertrag.dbf' konnte nicht geöffnet werden!\r\n"
                     "Die Auswertung wurde nicht erstellt.");
        return;
    }
    RPTAUSWERTUNG2 report(this, 2, std::move(*figures));
}

void DLGAUSWERTUNGEN::PSHSCHLIESSEN() {
    endDialog();
}

void DLGAUSWERTUNGEN::DESTRUCT() {
    // The grid must let go of the server before rows_ deletes it. The cast gives the null pointer
    // a type, so that the overload for array servers is chosen.
    if (browser_ != nullptr) browser_->Use(static_cast<grid::ArrayServer*>(nullptr));
    // Cleared so that the null checks elsewhere hold; a second call then does no harm.
    browser_ = nullptr;
    rows_.reset();
}

// --- registration -------------------------------------------------------------------------------

void addEvaluationForms(gui::FormCatalog& forms) {
    // Registers the plain layout classes, so a form made from this catalogue has its controls but
    // not the list filling or the commands of the derived dialogs.
    forms.push_back({"DLGAUSWERTUNGEN_VO", gui::withOwner<DLGAUSWERTUNGEN_VO>});
    forms.push_back({"DLGAUSWERTUNGDATUM_VO", gui::withOwner<DLGAUSWERTUNGDATUM_VO>});
}

void registerEvaluationClasses() {
    shell::registerDialog("DLGAUSWERTUNGEN", [](gui::Window* owner, const shell::Arguments&) {
        // The list outlives this function, as show() does not wait for it to close, so it is
        // created with new and deletes itself. The 0 says only that it was opened, not how it
        // ended.
        auto* list = new DLGAUSWERTUNGEN(owner);
        list->deleteWhenDestroyed();
        list->show();
        list->center();
        return 0;
    });
}

}  // namespace search
