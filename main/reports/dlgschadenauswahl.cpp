// The choice of one claim of a contract for the claim notice, from a sortable grid of its claims.
#include "main/shell/gridcaptions.h"
#include "main/reports/dlgschadenauswahl.h"

#include "framework/aatarvik.h"
#include "framework/mltitel.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/gui/cursor.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using gui::ControlKind;
// The group box row stores the address of this font, so it has to live as long as the table and
// cannot be a local object.
constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

// The two custom controls are created by class name, "MLGRADIENTTITEL" and "bBrowser". Both
// classes must be registered before the form is built, which the constructor of the _VO class
// does.
constexpr gui::ControlRow kDlgschadenauswahlRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 4,
     .y = 4,
     .width = 262,
     .height = 15,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRPVORHANDENE",
     .text = "vorhandene Schäden",
     .x = 3,
     .y = 24,
     .width = 260,
     .height = 94,
     .font = &kBold},
    {.id = 102,
     .kind = ControlKind::CustomControl,
     .name = "BBSCHADEN",
     .x = 8,
     .y = 34,
     .width = 250,
     .height = 79,
     .className = "bBrowser"},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 150,
     .y = 122,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 211,
     .y = 122,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kDlgschadenauswahlForm{.name = "dlgSchadenAuswahl_vo",
                                               .caption = "Schadenauswahl zum Vertrag",
                                               .width = 268,
                                               .height = 137,
                                               .font = {"MS Sans Serif", 8},
                                               .controls = kDlgschadenauswahlRows};

// Describes one grid column. The field name links it to the rows of the array server, and a null
// key marks a column whose caption click does not sort.
struct ColumnSpec {
    const char* field;
    const char* caption;
    int width;
    int alignment;    // 1 left, 3 right, as the grid kit numbers them
    const char* key;  // order key on a caption click; none for the last two
};
// This is the order on screen. It differs from the field order in readClaims, which does no harm
// because columns find their fields by name. The first entry must stay the one sorted at the
// start, as its caption gets the sort colour.
constexpr ColumnSpec kColumns[] = {
    {"SCHADZAHL", "Lfd. Nr.:", 50, 3, "Server:SchadZahl"},
    {"SCHADENNR", "Schaden-Nr.:", 100, 1, "Server:Schadennr"},
    {"SCHADENART", "Art des Schadens:", 150, 1, "Server:Schadenart"},
    {"VERSSPARTE", "Versicherungssparte:", 100, 1, nullptr},
    {"VERSNR", "Versicherungsnummer:", 100, 1, nullptr},
};

// Any number other than 3 falls back to left alignment.
grid::ColumnAlignment alignmentOf(int kitValue) {
    return kitValue == 3 ? grid::ColumnAlignment::Right : grid::ColumnAlignment::Left;
}

// Looks the colour up in the global settings under the key; the fallback is the built-in colour
// handed to the conversion.
gui::Color globalColor(std::string_view key, gui::Color fallback) {
    return shell::colorOf(GETGLOBAL(key), fallback);
}

const gui::Color kSortColor{255, 0, 0};
const gui::Color kHeadlineColor{0, 0, 128};
const gui::Color kStripe{207, 212, 253};

}  // namespace

// --- DLGSCHADENAUSWAHL_VO -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHADENAUSWAHL_VO, gui::DialogWindow)

const gui::FormSpec& DLGSCHADENAUSWAHL_VO::form() {
    return kDlgschadenauswahlForm;
}

DLGSCHADENAUSWAHL_VO::DLGSCHADENAUSWAHL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    // Both registrations have to precede buildForm, which creates the title bar and the grid from
    // these classes.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgschadenauswahlForm);
    fw::AATARVIK().applyTo(*this);
}

// Only the bare form enters the catalogue, since its factory needs nothing but an owner. The
// working dialog also needs a claims server and so cannot be made this way.
void addClaimChooserForm(gui::FormCatalog& forms) {
    forms.push_back({"DLGSCHADENAUSWAHL_VO", gui::withOwner<DLGSCHADENAUSWAHL_VO>});
}

// --- DLGSCHADENAUSWAHL --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHADENAUSWAHL, DLGSCHADENAUSWAHL_VO,
                     {"PSHDRUCKEN", &DLGSCHADENAUSWAHL::PSHDRUCKEN},
                     {"PSHABBRECHEN", &DLGSCHADENAUSWAHL::PSHABBRECHEN})

DLGSCHADENAUSWAHL::DLGSCHADENAUSWAHL(gui::Window* owner, int mode, dbf::DbServer& claims,
                                     const rt::Value& contextKey, bool headOffice)
    : DLGSCHADENAUSWAHL_VO(owner),
      claims_(&claims),
      mode_(mode),
      contextKey_(contextKey),
      headOffice_(headOffice) {
    // The pointer is kept for the later methods, which check it for null; the control itself
    // belongs to the form.
    browser_ = control<grid::Browser>("BBSCHADEN");
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Schadenanzeige zu ...");
    // The claims are read during construction, so the grid is already filled when the dialog is
    // shown.
    SCHADENAUFNEHMEN();
}

DLGSCHADENAUSWAHL::~DLGSCHADENAUSWAHL() {
    DESTRUCT();
}

void DLGSCHADENAUSWAHL::SCHADENAUFNEHMEN() {
    {
        // The block limits the wait cursor to reading the claims; it is gone before the grid is
        // set up.
        const gui::ScopedWaitCursor wait;
        readClaims();
    }
    SCHADENANZEIGEN();
}

// Copies the claims into memory, so sorting and moving in the grid do not touch the database
// server. It takes each record the server yields and does not check the contract, so the caller
// has to narrow the server down beforehand. Afterwards the server stands at its end.
void DLGSCHADENAUSWAHL::readClaims() {
    rt::Array rows;
    for (claims_->goTop(); !claims_->eof(); claims_->skip())
        rows.push_back(
            rt::Value::array({claims_->fieldGet("SCHADZAHL"), claims_->fieldGet("VERSSPARTE"),
                              claims_->fieldGet("VERSNR"), claims_->fieldGet("SCHADENART"),
                              claims_->fieldGet("SCHADENNR")}));
    const auto field = [](const char* name, const char* type, double length) {
        return rt::Value::array(
            {rt::Value(name), rt::Value(type), rt::Value(length), rt::Value(0.0)});
    };
    // The fields must be in the same order as the values of each row above, because the two are
    // matched by position. Each descriptor holds name, type, length and decimals.
    structure_ = rt::Value::array({field("SchadZahl", "N", 2), field("Verssparte", "C", 21),
                                   field("VersNr", "C", 25), field("Schadenart", "C", 30),
                                   field("Schadennr", "C", 50)});
    rowValues_ = rt::Value::array(std::move(rows));
}

void DLGSCHADENAUSWAHL::SCHADENANZEIGEN() {
    // Builds the server over the copied rows and then the grid on top of it. The order of steps
    // matters: the columns and the sort need the server, and the stripe condition refers to it as
    // well.
    rows_ = std::make_unique<grid::ArrayServer>(structure_, rowValues_, 2);
    if (browser_ == nullptr) return;
    browser_->Grid(1);
    browser_->EnableCaptionClick(true);
    // The grid only gets a plain pointer; rows_ stays the owner and must outlive this use, which
    // DESTRUCT takes care of.
    browser_->Use(rows_.get(), std::vector<std::string>{});
    bool first = true;
    for (const ColumnSpec& spec : kColumns) {
        auto column = std::make_unique<grid::Column>(spec.field);
        // Only the first column starts with the sort colour, matching the order by SchadZahl set
        // after the loop.
        column->CaptionView({first ? globalColor("COLORFGSORTIERUNG", kSortColor)
                                   : globalColor("COLORFGHEADLINE", kHeadlineColor),
                             std::nullopt, alignmentOf(spec.alignment)});
        column->Caption(spec.caption);
        column->Width(spec.width);
        column->Alignment(alignmentOf(spec.alignment));
        browser_->OpenColumn(browser_->AddColumn(std::move(column)));
        first = false;
    }
    SORTIERUNG("Server:SchadZahl");
    // Stripes every second row by its position in the current order: positions 2, 4 and 6 are
    // coloured, 1, 3 and 5 are not. As it does not use the claim number, the pattern stays even
    // after sorting by another column.
    browser_->ColorCondition().Add(grid::ColorCondition(
        "Server:OrderKeyNo%2==0", rows_.get(), std::nullopt, globalColor("BRUSHBB", kStripe)));
    browser_->Refresh();
    browser_->Redraw();
}

void DLGSCHADENAUSWAHL::SORTIERUNG(const std::string& key) {
    const std::string trimmed = rt::alltrim(key);
    if (trimmed.empty() || !rows_) return;
    // The direction is read before CreateOrder replaces the order, so a new sort key keeps the
    // direction in force. If the server gives no logical value, the sort is ascending.
    const rt::Value descending = rows_->OrderInfo(grid::ArrayOrderInfo::Descending);
    rows_->CreateOrder(trimmed, {}, {}, descending.isLogic() && descending.asLogic());
    rows_->goTop();
    if (browser_ != nullptr) browser_->Refresh();
}

// Finds the column's entry by field name and sorts by its key. A click on "Art des Schadens:"
// leads to "Server:Schadenart", while one on "Versicherungsnummer:" finds no key and does nothing.
void DLGSCHADENAUSWAHL::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Column* clicked = event.col();
    if (clicked == nullptr || !rows_) return;
    const ColumnSpec* spec = nullptr;
    for (const ColumnSpec& c : kColumns)
        if (c.key != nullptr && rt::Symbol(c.field) == clicked->FieldSym()) spec = &c;
    if (spec == nullptr) return;
    // The sort is passed as a callback, and SORTIERUNG picks up the direction the server has at
    // the moment it runs.
    shell::resortByCaption(*browser_, *rows_, *clicked, [&] { SORTIERUNG(spec->key); });
}

void DLGSCHADENAUSWAHL::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHDRUCKEN();
}

void DLGSCHADENAUSWAHL::PSHDRUCKEN() {
    // The number comes from the current row of the sorted copy, not from claims_, which was left
    // at its end after reading. If there is no numeric value, chosen_ becomes 0 although the
    // dialog still ends with 1, so a caller has to check the number too.
    const rt::Value number = rows_ ? rows_->fieldGet("SchadZahl") : rt::Value();
    chosen_ = number.isNumber() ? int(number.asNumber()) : 0;
    endDialog(1);
}

// Cancelling ends with 2 here, a value that stands for preview in the broker and contract print
// choices, so results must not be handled alike across these dialogs.
void DLGSCHADENAUSWAHL::PSHABBRECHEN() {
    chosen_ = 0;
    endDialog(2);
}

// The grid is detached before the rows it points to are destroyed. The cast is needed to choose
// the overload of Use for a null pointer. The claims server is not owned and is only forgotten. A
// second call finds null pointers and does nothing, so the destructor may run this again.
void DLGSCHADENAUSWAHL::DESTRUCT() {
    if (browser_ != nullptr) browser_->Use(static_cast<grid::ArrayServer*>(nullptr));
    browser_ = nullptr;
    rows_.reset();
    claims_ = nullptr;
}

}  // namespace reports
