// The quick search's result window: the hits in a grid by criterion, sorted, handed over.
#include "main/shell/gridcaptions.h"
#include "main/search/dtaschnellsucheauswahl.h"

#include "framework/mltitel.h"
#include "main/search/quickhandover.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "main/shell/serviceregistry.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using K = gui::ControlKind;
constexpr gui::FontSpec kDtaschnellsucheauswahlBold{"MS Sans Serif", 8, true};

// Code elsewhere in this source finds the controls by these names: the constructor's resize table,
// the title and hit texts, and the command table for the two buttons.
constexpr gui::ControlRow kDtaschnellsucheauswahlRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRPAUSWAHL",
     .text = "Suchschlüssel",
     .x = 3,
     .y = 22,
     .width = 414,
     .height = 190,
     .font = &kDtaschnellsucheauswahlBold},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHGEHEZU",
     .text = "&Gehe zu",
     .x = 304,
     .y = 218,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 363,
     .y = 218,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 2,
     .y = 2,
     .width = 416,
     .height = 16,
     .className = "MLGRADIENTTITEL"},
    {.id = 104,
     .kind = K::CustomControl,
     .name = "BBSUCHERGEBNIS",
     .x = 8,
     .y = 33,
     .width = 404,
     .height = 174,
     .className = "bBrowser"},
    {.id = 105,
     .kind = K::FixedText,
     .name = "TXTTREFFER",
     .text = "Es wurden 999 Einträge gefunden!",
     .x = 6,
     .y = 220,
     .width = 160,
     .height = 9},
};

constexpr gui::FormSpec kDtaschnellsucheauswahlForm{.name = "dtaSchnellsucheAuswahl_vo",
                                                    .caption = "Schnellsuche - Ergebnis",
                                                    .width = 420,
                                                    .height = 236,
                                                    .font = {"MS Sans Serif", 8},
                                                    .controls = kDtaschnellsucheauswahlRows};

// A grid column: the hit field, the caption (two lines where it has a line break), the width,
// whether the list starts sorted by it, and the key of its order on a caption click (none: the
// caption does not sort).
struct GridColumn {
    // Has to match a field of the hit server, since the grid column is created from it and
    // CAPTIONCLICK finds the entry by it.
    const char* field;
    const char* caption;
    int width;
    // Each list below sets this for exactly one column. With several, ANZEIGEAUFBAUEN would colour
    // all their captions but sort by the last.
    bool sort;
    // May be null only where sort is false, because ANZEIGEAUFBAUEN copies the key of the sorted
    // column into a string.
    const char* key;
};

using Columns = std::vector<GridColumn>;

// Appends b after a in a new list, so the shared address and insurer columns come first on the
// screen and the originals stay unchanged.
Columns joined(const Columns& a, const Columns& b) {
    Columns all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The flag affects only the caption of the first name. The street sorts in both variants, whatever
// the parameter is called.
const Columns& addressGrid(bool streetAndNameSort) {
    static const Columns all{
        {"ADRESSNR", "Adress-\nNummer:", 50, false, "Server:Adressnr"},
        {"ANREDE", "Anrede:", 50, false, nullptr},
        {"NNAME", "Nachname/\nFirma:", 100, true, "Server:NName"},
        {"VNAME", "Vorname:", 100, false, "Server:VName"},
        {"STRASSE", "Strasse:", 100, false, "Server:Strasse"},
        {"PLZ", "PLZ:", 50, false, "Server:PLZ"},
        {"ORT", "Ort:", 100, false, "Server:Ort"},
    };
    // The contract lists do not sort by first name.
    static const Columns contracts = [] {
        Columns c = all;
        // Index 3 is VNAME, after ADRESSNR, ANREDE and NNAME. A column inserted before it would
        // shift the position and take the sort from the wrong caption.
        c[3].key = nullptr;
        return c;
    }();
    return streetAndNameSort ? all : contracts;
}

const Columns& insurerGrid() {
    static const Columns columns{
        {"GESELL", "Gesellschaft:", 100, true, "Server:Gesell"},
        {"SPARTE", "Sparte:", 40, false, "Server:Sparte"},
        {"VSSTRASSE", "Strasse:", 100, false, "Server:VSStrasse"},
        {"VSPLZ", "PLZ:", 50, false, "Server:VSPLZ"},
        {"VSORT", "Ort:", 100, false, "Server:VSOrt"},
        {"VSTEL1", "Telefon:", 80, false, nullptr},
        {"VSFAX", "Telefax:", 80, false, nullptr},
    };
    return columns;
}

// Both claim lists are the same except for the third column, which the caller supplies: the claim
// number or the internal one.
Columns claimGrid(GridColumn number) {
    return {{"ADRESSNR", "Adress-\nNummer:", 50, false, "Server:Adressnr"},
            {"NNAME", "Nachname/\nFirma:", 100, true, "Server:NName"},
            number,
            {"SCHADENART", "Art des Schadens:", 100, false, "Server:Schadenart"},
            {"GESELL", "Gesellschaft:", 100, false, "Server:Gesell"},
            {"VERSSPARTE", "Versicherungssparte:", 100, false, "Server:Verssparte"}};
}

// Picks the columns for a criterion. The lists are static and built once, at the first call, so
// the references returned here and the entry pointers CAPTIONCLICK takes from them stay valid
// until the program ends.
const Columns& gridColumns(QuickCriterion criterion) {
    static const Columns contacts =
        joined(addressGrid(true),
               {{"TITEL", "Akad. Titel:", 70, false, nullptr},
                {"AVNAME", "Ansprechpartner\nVorname:", 100, false, nullptr},
                {"ANNAME", "Ansprechpartner\nNachname:", 100, false, "Server:ANName"},
                {"FUNKTION", "Ansprechpartner\nFunktion:", 100, false, "Server:Funktion"}});
    static const Columns policies =
        joined(addressGrid(false),
               {{"VERSNR", "Versicherungsnummer:", 100, false, "Server:Versnr"},
                {"VERSSPARTE", "Versicherungssparte:", 100, false, "Server:Verssparte"}});
    // The contract number travels in the hit server but is not shown.
    static const Columns places =
        joined(addressGrid(false),
               {{"ORT_S_FSKZ", "Vers. Ort/Kennzeichen:", 100, false, "Server:Ort_S_FSKZ"},
                {"VERSSPARTE", "Versicherungssparte:", 100, false, "Server:Verssparte"}});
    static const Columns claims =
        claimGrid({"SCHADENNR", "Schadennummer:", 100, false, "Server:Schadennr"});
    static const Columns internalClaims =
        claimGrid({"INTERNENR", "Interne Schadennummer:", 100, false, "Server:Internenr"});
    static const Columns insurerContacts =
        joined(insurerGrid(), {{"ABTEILUNG", "Abteilung:", 100, false, "Server:Abteilung"},
                               {"ANREDE", "Anrede:", 60, false, nullptr},
                               {"ANSP", "Ansprechpartner:", 100, false, "Server:Ansp"},
                               {"TELEFON", "Telefon:", 80, false, nullptr}});
    static const Columns insurerManagers =
        joined(insurerGrid(), {{"BANREDE", "Anrede:", 60, false, nullptr},
                               {"BTITEL", "Akad. Titel:", 80, false, nullptr},
                               {"BNAME1", "Name:", 100, false, "Server:BName1"},
                               {"BNAME2", "Zusatz:", 100, false, nullptr},
                               {"BTEL1", "Telefon:", 80, false, nullptr},
                               {"BSTRASSE", "Strasse:", 100, false, "Server:BStrasse"},
                               {"BPLZ", "PLZ:", 50, false, "Server:BPLZ"},
                               {"BORT", "Ort:", 100, false, "Server:BOrt"}});
    // Not built on addressGrid, because the broker's own numbers come first and the title stands
    // between the form of address and the names. The list still starts sorted by NNAME, although
    // that is its sixth column.
    static const Columns brokers{
        {"VERMITTNR", "Vermittler-\nNummer:", 60, false, "Server:Vermittnr"},
        {"BETREUNR", "Betreuer-\nNummer:", 60, false, "Server:Betreunr"},
        {"ANREDE", "Anrede:", 50, false, nullptr},
        {"TITEL", "Akad. Titel:", 80, false, nullptr},
        {"VNAME", "Vorname:", 100, false, nullptr},
        {"NNAME", "Nachname/\nFirma:", 100, true, "Server:NName"},
        {"STRASSE", "Strasse:", 100, false, "Server:Strasse"},
        {"PLZ", "PLZ:", 50, false, "Server:PLZ"},
        {"ORT", "Ort:", 100, false, "Server:Ort"},
        {"TELEFONA", "Telefon:", 80, false, nullptr},
    };
    switch (criterion) {
        case QuickCriterion::FKANSP:
            return contacts;
        case QuickCriterion::VTGVNR:
            return policies;
        case QuickCriterion::VTGORT:
            return places;
        case QuickCriterion::SCHADENNR:
            return claims;
        case QuickCriterion::INTSCHADENNR:
            return internalClaims;
        case QuickCriterion::GESELLNAME:
            return insurerGrid();
        case QuickCriterion::GESELLANSP:
            return insurerContacts;
        case QuickCriterion::GESELLBETREUER:
            return insurerManagers;
        case QuickCriterion::BETRNACHNAME:
            return brokers;
        // The plain customer searches end up here: by name, number, place and postcode for
        // persons, and by firm name.
        default:
            return addressGrid(true);
    }
}

struct Heading {
    const char* title;
    // Ends with an opening quote. The constructor adds the search text and the closing one, so a
    // place search for Ulm reads "Ort = 'Ulm'".
    const char* leadIn;
};

// The switch has no default, so the empty pair after it serves only a value that none of the cases
// names.
Heading headingOf(QuickCriterion criterion) {
    switch (criterion) {
        case QuickCriterion::PKNACHNAME:
            return {"Suchergebnis zu Personenkunde", "Nachname = '"};
        case QuickCriterion::PKKDNR:
            return {"Suchergebnis zu Personenkunde", "Kundennummer = '"};
        case QuickCriterion::PKORT:
            return {"Suchergebnis zu Personenkunde", "Ort = '"};
        case QuickCriterion::PKPLZ:
            return {"Suchergebnis zu Personenkunde", "PLZ = '"};
        case QuickCriterion::FKNAME12:
            return {"Suchergebnis zu Firmenkunde", "Firma 1 + 2 = '"};
        case QuickCriterion::FKANSP:
            return {"Suchergebnis zu Firmenkunde", "Ansprechpartner = '"};
        case QuickCriterion::VTGVNR:
            return {"Suchergebnis zu Vertrag", "Versicherungsnummer = '"};
        case QuickCriterion::VTGORT:
            return {"Suchergebnis zu Vertrag", "Ort/Sache/FZ-KZ = '"};
        case QuickCriterion::SCHADENNR:
            return {"Suchergebnis zu Schaden", "SchadenNr = '"};
        case QuickCriterion::INTSCHADENNR:
            return {"Suchergebnis zu Schaden", "interne SchadenNr = '"};
        case QuickCriterion::GESELLNAME:
            return {"Suchergebnis zu Gesellschaft", "Name = '"};
        case QuickCriterion::GESELLANSP:
            return {"Suchergebnis zu Gesellschaft", "Ansprechpartner = '"};
        case QuickCriterion::GESELLBETREUER:
            return {"Suchergebnis zu Gesellschaft", "Betreuer = '"};
        case QuickCriterion::BETRNACHNAME:
            return {"Suchergebnis zu Betreuer", "Nachname = '"};
    }
    return {"", ""};
}

// Topic and criterion may arrive as a symbol or as a string. Any other type gives an empty name
// instead of an error.
std::string nameOf(const rt::Value& v) {
    if (v.isSymbol()) return v.asSymbol().name();
    if (v.isString()) return v.asString();
    return {};
}

}  // namespace

// --- DTASCHNELLSUCHEAUSWAHL_VO -------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTASCHNELLSUCHEAUSWAHL_VO, fw::DTAWINDOW)

const gui::FormSpec& DTASCHNELLSUCHEAUSWAHL_VO::form() {
    return kDtaschnellsucheauswahlForm;
}

// As the form contains a title bar and a grid, both class families are registered before it is
// built.
DTASCHNELLSUCHEAUSWAHL_VO::DTASCHNELLSUCHEAUSWAHL_VO(gui::Window* owner) : fw::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDtaschnellsucheauswahlForm);
    ATARVIK().applyTo(*this);
}

// --- DTASCHNELLSUCHEAUSWAHL ----------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTASCHNELLSUCHEAUSWAHL, DTASCHNELLSUCHEAUSWAHL_VO,
                     {"PSHOK", &DTASCHNELLSUCHEAUSWAHL::PSHOK},
                     {"PSHGEHEZU", &DTASCHNELLSUCHEAUSWAHL::PSHGEHEZU},
                     {"DESTRUCT", &DTASCHNELLSUCHEAUSWAHL::DESTRUCT},
                     {"ANZEIGEAUFBAUEN", &DTASCHNELLSUCHEAUSWAHL::ANZEIGEAUFBAUEN})

DTASCHNELLSUCHEAUSWAHL::DTASCHNELLSUCHEAUSWAHL(gui::Window* owner, const rt::Value& topic,
                                               const rt::Value& criterion, const rt::Value& text,
                                               const rt::Value& columns, const rt::Value& hits)
    : DTASCHNELLSUCHEAUSWAHL_VO(owner),
      topic_(nameOf(topic)),
      criterion_(criterionNamed(nameOf(criterion))),
      text_(text.isString() ? text.asString() : std::string()),
      columns_(columns.isArray() ? columns : rt::Value::array()),
      rows_(hits.isArray() ? hits : rt::Value::array()) {
    // Set before ANZEIGEAUFBAUEN is called below, which fills the grid through this pointer and
    // returns early without it.
    browser_ = control<grid::Browser>("BBSUCHERGEBNIS");
    // rows_ is an array in any case, because the initializer replaced every other value with an
    // empty one. The count is then 0.
    const std::size_t count = rows_.asArray()->size();
    control("TXTTREFFER")->setText("Es wurden " + std::to_string(count) + " Einträge gefunden!");
    setCaption("Tarvik-Schnellsuche");
    // Without a known criterion the title bar gets no text and the group box keeps the one from
    // the form.
    if (criterion_) {
        const Heading heading = headingOf(*criterion_);
        fw::setTitleBar(*this, "CCUEBERSCHRIFT", heading.title);
        control("GRPAUSWAHL")->setText(rt::trim(heading.leadIn + text_ + "'"));
    }
    // How each control reacts to a new window size. The buttons move with the right and bottom
    // edges, the grid and its group box grow both ways, the title grows in width only, and the hit
    // count just moves with the bottom edge.
    const struct {
        const char* name;
        bool followRight, followTop, stretchWidth, stretchHeight;
    } managed[] = {
        {"CCUEBERSCHRIFT", false, true, true, false}, {"GRPAUSWAHL", false, false, true, true},
        {"BBSUCHERGEBNIS", false, false, true, true}, {"TXTTREFFER", false, false, false, false},
        {"PSHGEHEZU", true, false, false, false},     {"PSHOK", true, false, false, false},
    };
    // Keeps the bounds each control has now as the starting point for RESIZE. A name without a
    // control is passed over.
    for (const auto& m : managed)
        if (gui::Control* c = control(m.name))
            layout_.push_back(
                {c, c->geometry(), m.followRight, m.followTop, m.stretchWidth, m.stretchHeight});
    // Has to be the client size that belongs to the bounds just stored, because RESIZE applies
    // only the difference to it.
    laidOut_ = clientSize();
    ANZEIGEAUFBAUEN();
    SETNONRESIZE(true);
    CENTER();
}

// The window may have been taken down by a button already; DESTRUCT then finds nothing left to
// release.
DTASCHNELLSUCHEAUSWAHL::~DTASCHNELLSUCHEAUSWAHL() {
    DESTRUCT();
}

// Puts the hits into a server, attaches it to the grid, adds the columns of the criterion and
// sorts. The columns_ value describes the fields of the server, whereas gridColumns decides which
// of them are shown.
void DTASCHNELLSUCHEAUSWAHL::ANZEIGEAUFBAUEN() {
    hits_ = std::make_unique<grid::ArrayServer>(columns_, rows_);
    if (browser_ == nullptr) return;
    browser_->Grid(1);
    browser_->EnableCaptionClick(true);
    browser_->Use(hits_.get(), std::vector<std::string>{});
    browser_->CaptionHeight(34);
    // Without a criterion no column list can be chosen, so the grid gets neither columns nor a
    // sort from here.
    if (!criterion_) return;
    std::string sortKey;
    for (const GridColumn& spec : gridColumns(*criterion_)) {
        auto column = std::make_unique<grid::Column>(spec.field);
        column->Caption(spec.caption);
        column->Width(spec.width);
        column->Alignment(grid::ColumnAlignment::Left);
        column->CaptionView({spec.sort ? shell::sortColour() : shell::headlineColour(),
                             std::nullopt, grid::ColumnAlignment::Left});
        browser_->OpenColumn(browser_->AddColumn(std::move(column)));
        // Remembers the starting column. The sort waits until the loop is done, when all columns
        // are in the grid.
        if (spec.sort) {
            sortKey = spec.key;
            sortField_ = spec.field;
        }
    }
    SORTIERUNG(sortKey);
    // A hit's name, street or place shows whole, however long.
    browser_->FitColumnsToRows();
    // Gives every second row of the current order a background: the colour set in BRUSHBB, or a
    // light grey if none can be taken from it. As the position in the order counts, the stripes
    // stay regular after a new sort.
    browser_->ColorCondition().Add(
        grid::ColorCondition("Server:OrderKeyNo%2==0", hits_.get(), std::nullopt,
                             shell::colorOf(GETGLOBAL("BRUSHBB"), gui::Color{210, 210, 210})));
    browser_->Refresh();
    browser_->Redraw();
}

// Orders the hits by the key, goes to the first and redraws the grid. Nothing happens for a blank
// key or after DESTRUCT has released the hits.
void DTASCHNELLSUCHEAUSWAHL::SORTIERUNG(const std::string& key) {
    const std::string trimmed = rt::alltrim(key);
    if (trimmed.empty() || !hits_) return;
    hits_->CreateOrder(trimmed);
    hits_->goTop();
    if (browser_ != nullptr) browser_->Refresh();
}

// Looks for the clicked field among the columns that have a key. In the insurer list a click on
// "Ort:" sorts by "Server:VSOrt", while "Telefon:" has no key and is ignored.
void DTASCHNELLSUCHEAUSWAHL::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Column* clicked = event.col();
    if (clicked == nullptr || !hits_ || !criterion_) return;
    const GridColumn* spec = nullptr;
    for (const GridColumn& c : gridColumns(*criterion_))
        if (c.key != nullptr && rt::Symbol(c.field) == clicked->FieldSym()) spec = &c;
    if (spec == nullptr) return;
    // The callback runs SORTIERUNG with the key of the entry found, so a caption click and the
    // first display order the list in the same way.
    shell::resortByCaption(*browser_, *hits_, *clicked, [&] { SORTIERUNG(spec->key); });
    sortField_ = spec->field;
}

void DTASCHNELLSUCHEAUSWAHL::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHGEHEZU();
}

// Reads the hit, releases the list, hands the hit over and closes the window, in this order:
// DESTRUCT destroys the server the values come from, and handOverHit still needs the window.
// Without a current row the window closes with no hand-over.
void DTASCHNELLSUCHEAUSWAHL::PSHGEHEZU() {
    std::optional<QuickHandOver> hit;
    if (criterion_ && hits_ && !hits_->eof()) {
        grid::ArrayServer& server = *hits_;
        // The fields differ from criterion to criterion. One that the server does not have, with
        // position 0, is answered with an empty value and not read.
        hit = handOverOf(*criterion_, [&server](std::string_view field) {
            return server.fieldPos(field) > 0 ? server.fieldGet(field) : rt::Value();
        });
    }
    DESTRUCT();
    if (hit) handOverHit(*this, *hit);
    // The window may be gone after the hand-over, so destroy is called only if it still exists.
    if (!isDestroyed()) destroy();
}

// Closes the window without handing over a hit.
void DTASCHNELLSUCHEAUSWAHL::PSHOK() {
    DESTRUCT();
    if (!isDestroyed()) destroy();
}

// Detaches the grid before the server it points to is destroyed. The null pointer and the empty
// layout make RESIZE and SORTIERUNG skip their work if they are still called, and a second
// DESTRUCT has nothing to do.
void DTASCHNELLSUCHEAUSWAHL::DESTRUCT() {
    if (browser_ != nullptr) browser_->Use(static_cast<grid::ArrayServer*>(nullptr));
    browser_ = nullptr;
    hits_.reset();
    layout_.clear();
}

// Shifts and stretches the controls by the change since the last layout. If the client area grows
// by 100 across and 50 down, the grid becomes 100 wider and 50 higher and stays in place, while
// the close button moves 100 right and 50 down.
void DTASCHNELLSUCHEAUSWAHL::RESIZE(const gui::ResizeEvent& event) {
    DTASCHNELLSUCHEAUSWAHL_VO::RESIZE(event);
    const int dx = event.size.width - laidOut_.width;
    const int dy = event.size.height - laidOut_.height;
    if (dx == 0 && dy == 0) return;
    // The stored bounds are carried forward and not read back from the controls, so growing and
    // shrinking by the same amount ends at the same numbers.
    for (LayoutEntry& e : layout_) {
        if (e.followRight) e.bounds.x += dx;
        if (e.stretchWidth) e.bounds.width += dx;
        // Without following the top edge a control keeps its distance to the bottom edge.
        const int grow = e.stretchHeight ? dy : 0;
        // A control that grows in height takes up the whole change itself, so dy - grow is 0 and
        // its top stays. One that does not grow moves down by the full dy.
        if (!e.followTop) e.bounds.y += dy - grow;
        e.bounds.height += grow;
        e.control->setGeometry(e.bounds);
    }
    // The next event is measured from this size; without the update the same change would be
    // applied again.
    laidOut_ = event.size;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    if (browser_ != nullptr) browser_->Refresh();
}

// Lets other code open the window by its class name, with its values passed as a list of
// arguments.
void registerQuickSearchResultWindow() {
    shell::registerWindowClass("DTASCHNELLSUCHEAUSWAHL", [](gui::Window& owner,
                                                            const shell::Arguments& args) {
        // A missing argument becomes an empty value, which the constructor turns into an empty
        // name, text or array.
        const auto arg = [&args](std::size_t n) { return n < args.size() ? args[n] : rt::Value(); };
        // The order is topic, criterion, search text, columns and hits. No one keeps the pointer
        // to delete it: the window deletes itself once destroyed, so the button methods touch no
        // member after calling destroy.
        auto* window = new DTASCHNELLSUCHEAUSWAHL(&owner, arg(0), arg(1), arg(2), arg(3), arg(4));
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
}

// The catalog gets the layout class, which can be created from an owner alone, whereas the working
// window also needs the search data.
void addQuickSearchResultForms(gui::FormCatalog& forms) {
    forms.push_back({"DTASCHNELLSUCHEAUSWAHL_VO", gui::withOwner<DTASCHNELLSUCHEAUSWAHL_VO>});
}

}  // namespace search
