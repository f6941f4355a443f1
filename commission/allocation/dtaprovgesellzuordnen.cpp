// The allocation window: fills the two contract grids, applies edits and sorting, saves or cancels.

#include "commission/allocation/dtaprovgesellzuordnen.h"

#include <QTableView>

#include <algorithm>
#include <cmath>

#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationforms.h"
#include "commission/allocation/allocationgridview.h"
#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/ownwindowtables.h"
#include "commission/masterdata/settlementname.h"
#include "commission/shell/gridlook.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/voucherallocation.h"
#include "framework/brush.h"
#include "framework/commission/fwwinprogress.h"
#include "framework/commission/serverobject.h"
#include "framework/commission/winshellabstract.h"
#include "framework/contractstates.h"
#include "framework/dtaabstract.h"
#include "framework/editclasses.h"
#include "framework/globalstore.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "framework/progressjob.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using Align = grid::ColumnAlignment;

struct GridColumn {
    const char* field;
    const char* caption;
    int width;
    Align captionAlign;
    Align cellAlign;
    bool editable;
    bool footer;
    Align footerAlign;
};

constexpr GridColumn kColumns[] = {
    {"Adressnr", "Kunden-\r\nnummer:", 50, Align::Center, Align::Right, false, false, Align::Auto},
    {"Nname", "Vers.\r\n-nehmer:", 80, Align::Left, Align::Left, false, false, Align::Auto},
    {"Verssparte", "Vers.-\r\nSparte:", 80, Align::Left, Align::Left, false, true, Align::Center},
    {"Vertrag", "Vertrags-\r\nstatus:", 80, Align::Left, Align::Left, true, false, Align::Auto},
    {"VersNr", "Vertrags-\r\nnummer:", 90, Align::Left, Align::Left, false, false, Align::Auto},
    {"Risikonr", "Risiko-\r\nschlüssel:", 75, Align::Left, Align::Left, false, false, Align::Auto},
    {"Risikobez", "Risiko-\r\nbezeichnung:", 80, Align::Left, Align::Left, false, false,
     Align::Auto},
    {"Vermittler", "Vermittler:", 70, Align::Left, Align::Left, false, false, Align::Auto},
    {"Beginn", "Vertrags-\r\nbeginn:", 70, Align::Center, Align::Center, false, false, Align::Auto},
    {"Zahlweise", "Zahlweise:", 70, Align::Center, Align::Left, true, false, Align::Auto},
    {"Netto", "Netto\r\nBeitrag:", 70, Align::Center, Align::Right, true, true, Align::Right},
    {"BewSumme", "Bewertungs-\r\nsumme:", 70, Align::Center, Align::Right, true, true,
     Align::Right},
    {"ZuOrdErl", "Zuordnung\r\nerledigt:", 60, Align::Center, Align::Center, true, false,
     Align::Auto},
    {"AGProvP", "Agentur-\r\nProvision %", 80, Align::Center, Align::Right, true, false,
     Align::Auto},
    {"AGProvW", "Agentur-\r\nProvision EUR", 80, Align::Center, Align::Right, true, true,
     Align::Right},
    {"VProvP", "Vermittler-\r\nProvision %", 80, Align::Center, Align::Right, true, false,
     Align::Auto},
    {"VProvW", "Vermittler-\r\nProvision EUR", 80, Align::Center, Align::Right, true, true,
     Align::Right},
};

// The columns a caption click sorts by, with their sort expressions.
struct SortColumn {
    const char* field;
    const char* expression;
};

constexpr SortColumn kSortColumns[] = {
    {"ZuOrdErl", "Server:ZuOrdErl"},     {"Adressnr", "Server:Adressnr"},
    {"Nname", "Server:NName"},           {"Verssparte", "Server:Verssparte"},
    {"VersNr", "Server:Versnr"},         {"Vertrag", "Server:Vertrag"},
    {"Risikonr", "Server:Risikonr"},     {"Risikobez", "Server:Risikobez"},
    {"Vermittler", "Server:Vermittler"}, {"Beginn", "Server:Beginn"},
    {"BewSumme", "Server:BewSumme"},
};

// How a control follows a change of the window's size.
enum Rule : int {
    kTitle,      // width grows
    kFixed,      // stays
    kUpperGrid,  // width grows, height grows by half the change, top moves by the odd rest
    kLowerGrid,  // width grows, height grows by half, bottom keeps its distance to the bottom
    kButton,     // keeps its distance to the right and bottom edges
};

struct LayoutName {
    const char* name;
    Rule rule;
};

constexpr LayoutName kLayout[] = {
    {"CCUEBERSCHRIFT", kTitle},
    {"GRPBELEGDATENGESELL", kFixed},
    {"TXTGESELL", kFixed},
    {"SLEGESELL", kFixed},
    {"TXTSPARTE", kFixed},
    {"SLESPARTE", kFixed},
    {"TXTVERTRAGSFILTER", kFixed},
    {"SLEVERTRAGSFILTER", kFixed},
    {"PSHVERTRAGSFILTER", kFixed},
    {"TXTPROVBETRAG", kFixed},
    {"SLEPROVBETRAG", kFixed},
    {"TXTZUGEORDNET", kFixed},
    {"SLEPROVBETRAGZUGEORDNET", kFixed},
    {"TXTNICHTZUGEORDNET", kFixed},
    {"SLEPROVBETRAGNICHTZUGEORDNET", kFixed},
    {"BBVERTRAEGE", kUpperGrid},
    {"BBVERTRAEGEERL", kLowerGrid},
    {"PSHABBRECHEN", kButton},
    {"PSHOK", kButton},
};

constexpr const char* kCaption = "Gesellschaft [Provisionsabrechnung zuordnen]";

// A sum of the footer row as the cells and the header amounts read: decimal comma and a point
// between every three integer digits, from the millions on too.
std::string allocationFooterSum(std::int64_t cents) {
    return rt::germanAmount(rt::fromCents(cents));
}

constexpr const char* kNotSaved =
    "\r\n\r\nDie Zuordnung wurde nicht gespeichert. Das Fenster bleibt mit allen Eingaben "
    "geöffnet;\r\nbitte versuchen Sie es später mit OK noch einmal.";

}  // namespace

// Hears the grid's writes into a table and hands them to the window's cell-edit rules.
class DTAPROVGESELLZUORDNEN::EditListener : public dbf::DbClient {
public:
    EditListener(DTAPROVGESELLZUORDNEN& window, grid::ArrayServer& table)
        : window_(window), table_(table) {
        table_.registerClient(this);
    }
    ~EditListener() override { table_.unregisterClient(this); }
    bool notify(dbf::Notification code, const rt::Value& description) override {
        if (code == dbf::Notification::FieldChange && description.isSymbol())
            window_.CELLEDIT(table_, description.asSymbol().name());
        return true;
    }

private:
    DTAPROVGESELLZUORDNEN& window_;
    grid::ArrayServer& table_;
};

TARVIK_COMMAND_TABLE(DTAPROVGESELLZUORDNEN_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVGESELLZUORDNEN, DTAPROVGESELLZUORDNEN_VO,
                     {"PSHOK", &DTAPROVGESELLZUORDNEN::PSHOK},
                     {"PSHABBRECHEN", &DTAPROVGESELLZUORDNEN::PSHABBRECHEN},
                     {"PSHVERTRAGSFILTER", &DTAPROVGESELLZUORDNEN::PSHVERTRAGSFILTER},
                     {"REFRESHBETRAEGE", &DTAPROVGESELLZUORDNEN::REFRESHBETRAEGE},
                     {"REFRESHFILTER", &DTAPROVGESELLZUORDNEN::REFRESHFILTER})

DTAPROVGESELLZUORDNEN_VO::DTAPROVGESELLZUORDNEN_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    fw::registerEditClasses();
    grid::registerGridClasses();
    const gui::FormSpec& form = detail::dtaProvGesellZuordnenForm();
    const gui::DialogUnits units = gui::buildForm(*this, form);
    formSize_ = {units.x(form.width), units.y(form.height)};
}

const std::vector<std::string>& DTAPROVGESELLZUORDNEN::ZAHLWEISE() {
    static const std::vector<std::string> list = {"1/1 ", "1/2",           "1/4",
                                                  "1/12", "Einmalbeitrag", "beitragsfrei"};
    return list;
}

const std::vector<std::string>& DTAPROVGESELLZUORDNEN::VERTRAG() {
    static const std::vector<std::string> list(fw::contractStates().begin(),
                                               fw::contractStates().end());
    return list;
}

DTAPROVGESELLZUORDNEN::DTAPROVGESELLZUORDNEN(gui::Window* owner, std::uint32_t belegId)
    : DTAPROVGESELLZUORDNEN_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", kCaption);
    PLACEINAREAWHENSHOWN();
    if (auto* state = control<gui::SingleLineEdit>("SLEVERTRAGSFILTER"))
        state->setText("aktiver Filter");

    // A table that cannot be opened is told and the window does not open: empty grids would
    // claim that there is nothing to allocate.
    const std::string folder = dataFolder();
    const auto openTable = [&](std::unique_ptr<dbf::DbServer>& server, const char* table) {
        server = std::make_unique<dbf::DbServer>();
        if (!openMasterTable(*server, folder, table) && failure_.empty())
            failure_ = tableRefusalFor(*this, table);
    };
    openTable(filter_, "TabVF.dbf");
    openTable(lines_, "TabProZ.dbf");
    // The window's own voucher table, on the voucher: the list that opened the window may close
    // before it.
    openTable(vouchers_, "ProvGB.dbf");
    std::string insurer;
    std::string line;
    double payout = 0;
    if (vouchers_->used()) {
        if (vouchers_->seek(rt::Value(double(belegId))) &&
            std::llround(vouchers_->fieldGet("BelegID").asNumber()) == belegId) {
            insurer = plainFieldGet(*vouchers_, "Gesell");
            line = plainFieldGet(*vouchers_, "Sparte");
            payout = amountToAllocate(*vouchers_);
            commissionSum_ = toCents(vouchers_->fieldGet("ProvSumme").asNumber()) != 0;
        } else if (failure_.empty()) {
            failure_ =
                "Der Provisionsbeleg wurde inzwischen von einem anderen Anwender "
                "gelöscht.\r\nDie Zuordnung kann daher nicht bearbeitet werden.";
        }
    }
    // The amount allocated against is the voucher's commission sum, or its payout where the
    // voucher has no commission sum: the label names the one shown.
    if (auto* label = control<gui::FixedText>("TXTPROVBETRAG"); label != nullptr && commissionSum_)
        label->setText("Provisionssumme:");
    allocation_ = std::make_unique<ALLOCATION>(belegId, insurer, payout);
    if (auto* edit = control<gui::SingleLineEdit>("SLEGESELL")) edit->setText(insurer);
    if (auto* edit = control<gui::SingleLineEdit>("SLESPARTE")) edit->setText(line);
    for (const char* name :
         {"SLEPROVBETRAG", "SLEPROVBETRAGZUGEORDNET", "SLEPROVBETRAGNICHTZUGEORDNET"}) {
        if (auto* amount = control<fw::SLENUMERIC>(name)) {
            amount->SETLEN(12, 2);
            amount->NEGATIVE(true);  // a voucher may take commission back
        }
    }
    if (auto* amount = control<fw::SLENUMERIC>("SLEPROVBETRAG"))
        amount->VALUE(allocation_->NAUSZAHLUNG());

    if (failure_.empty() && !allocation_->VERMITTLERLADEN(folder))
        failure_ = tableRefusalFor(*this, allocation_->unavailableTable());
    buildLayout();
    if (failure_.empty() && !refreshFilter()) failure_ = loadRefusal();
}

DTAPROVGESELLZUORDNEN::~DTAPROVGESELLZUORDNEN() {
    DESTRUCT();
}

grid::Browser* DTAPROVGESELLZUORDNEN::BBVERTRAEGE() const {
    return control<grid::Browser>("BBVERTRAEGE");
}

grid::Browser* DTAPROVGESELLZUORDNEN::BBVERTRAEGEERL() const {
    return control<grid::Browser>("BBVERTRAEGEERL");
}

// --- header and footers ------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::REFRESHBETRAEGE() {
    if (!allocation_) return;
    if (auto* amount = control<fw::SLENUMERIC>("SLEPROVBETRAGZUGEORDNET"))
        amount->VALUE(allocation_->NZUGEORDNET());
    if (auto* amount = control<fw::SLENUMERIC>("SLEPROVBETRAGNICHTZUGEORDNET"))
        amount->VALUE(allocation_->NNICHTZUGEORDNET());
    REFRESHFOOTER();
}

void DTAPROVGESELLZUORDNEN::REFRESHFOOTER() {
    if (!allocation_) return;
    const auto put = [](grid::Browser* browser, const AllocationTotals& totals) {
        if (browser == nullptr) return;
        const std::pair<const char*, std::string> texts[] = {
            {"Verssparte", countText(std::uint64_t(totals.count))},
            {"Netto", allocationFooterSum(totals.netto)},
            {"BewSumme", allocationFooterSum(totals.bewSumme)},
            {"AGProvW", allocationFooterSum(totals.agProvW)},
            {"VProvW", allocationFooterSum(totals.vProvW)},
        };
        for (const auto& [field, text] : texts)
            if (grid::Column* column = browser->GetColumn(field)) column->Footer(text);
        browser->Redraw();
    };
    put(BBVERTRAEGE(), allocation_->openTotals());
    put(BBVERTRAEGEERL(), allocation_->allocatedTotals());
}

// --- rows and grids ----------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::REFRESHFILTER() {
    if (refreshFilter()) return;
    gui::infoBox(this, "Hinweis",
                 loadRefusal() +
                     "\r\nDie Verträge werden daher nicht neu eingelesen; die Zuordnung bleibt, "
                     "wie sie ist.");
}

std::string DTAPROVGESELLZUORDNEN::loadRefusal() const {
    if (allocation_ && !allocation_->changeRefusal().empty()) return allocation_->changeRefusal();
    std::string table = allocation_ ? allocation_->unavailableTable() : std::string();
    if (table.empty()) table = filter_ && filter_->used() ? "TabProZ.dbf" : "TabVF.dbf";
    return tableRefusalFor(*this, table);
}

bool DTAPROVGESELLZUORDNEN::refreshFilter() {
    if (!allocation_ || !filter_ || !filter_->used()) return false;
    const std::vector<std::string> before = allocation_->AVERTRAGSSTATUS();
    allocation_->setStates(ALLOCATION::activeStates(*filter_));
    const bool read = reloadRows();
    // Rows that could not be read again stay as they were, and so does the filter they were
    // read with.
    if (!read) allocation_->setStates(before);
    if (auto* edit = control<gui::SingleLineEdit>("SLEVERTRAGSFILTER"))
        edit->setText(allocation_->AVERTRAGSSTATUS().empty() ? "<alle>" : "aktiver Filter");
    return read;
}

bool DTAPROVGESELLZUORDNEN::reloadRows() {
    const bool read = readRows();
    VERTRAEGEANZEIGEN();
    VERTRAEGEANZEIGENERL();
    REFRESHBETRAEGE();
    return read;
}

bool DTAPROVGESELLZUORDNEN::readRows() {
    // The grids let go of the old tables before the new ones replace them.
    openListener_.reset();
    allocatedListener_.reset();
    if (grid::Browser* upper = BBVERTRAEGE()) upper->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (grid::Browser* lower = BBVERTRAEGEERL())
        lower->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (!lines_ || !lines_->used()) return false;

    std::unique_ptr<fwc::DLGPROGRESS2> progress;
    int shown = -1;
    const bool read = allocation_->RELOADKEEPINGCHANGES(
        programFolder(), dataFolder(), *lines_, [&](std::uint32_t position, std::uint32_t total) {
            if (!progress) {
                progress =
                    std::make_unique<fwc::DLGPROGRESS2>(this, 1, int(total), rt::Symbol("NOCHANGE"),
                                                        "Provisionszuordnung wird aufbereitet...");
                progress->show();
            }
            // The bar moves in tenths: each move paints the bar at once, which costs as much
            // as reading a few hundred contracts.
            const int step = total > 0 ? int(std::uint64_t(position) * 10 / total) : 10;
            if (step != shown) {
                shown = step;
                progress->UPDATEBAR(int(position), {});
            }
        });
    if (progress) progress->ENDDIALOG();
    return read;
}

void DTAPROVGESELLZUORDNEN::buildGrid(grid::Browser& browser, grid::ArrayServer& rows, bool upper) {
    browser.SuspendNotification();
    {
        // The columns and settings are laid out once, with the last of them.
        const grid::LayoutBatch together(browser);
        browser.Grid(1);
        browser.EnableCaptionClick(true);
        browser.ViewLogicAs(1284);
        browser.Editable(true);
        browser.Use(&rows, std::vector<std::string>{});
        for (const GridColumn& spec : kColumns) {
            auto column = std::make_unique<grid::Column>(spec.field);
            if (spec.footer) {
                column->FooterVisible(true);
                column->FooterView({footerTextColour(), footerBackColour(), spec.footerAlign});
            }
            const bool editable =
                upper ? spec.editable : std::string_view(spec.field) == "ZuOrdErl";
            openGridColumn(browser, std::move(column),
                           {spec.field, spec.caption, spec.width, spec.cellAlign, editable},
                           spec.captionAlign);
        }
        // A rate beside a typed amount it does not give back on the base is shown marked.
        setRateDisplay(browser, "AGProvP", "AGProvW");
        setRateDisplay(browser, "VProvP", "VProvW");
        browser.CaptionHeight(upper ? 35 : 0);
        browser.Freeze(2);
        browser.CurrentMode(49);
        browser.RowHeight(20);
        browser.FooterHeight(20);
        // The rows as the window opens them, by the contracts' beginning; the other grid's rows
        // are sorted when that grid is built.
        rows.CreateOrder("Server:Beginn");
        rows.goTop();
        const std::optional<gui::Color> even =
            upper ? fw::gridBrush()
                  : std::optional<gui::Color>(
                        shell::colorOf(GETGLOBAL("COLORBGKONTRASTLINE"), {248, 184, 128}));
        // Each load brings new tables: the condition is made for whatever table the grid shows,
        // and the one of the previous load goes, which named a table that is gone now.
        browser.ColorCondition().Clear();
        browser.ColorCondition().Add(
            grid::ColorCondition("Server:OrderKeyNo%2==0", std::nullopt, even));
        browser.Recalculate();
    }
    if (!upper) hideCaptionRow(browser);
    browser.GoTop();
    browser.ResetNotification();
    browser.Refresh();
}

void DTAPROVGESELLZUORDNEN::VERTRAEGEANZEIGEN() {
    grid::Browser* browser = BBVERTRAEGE();
    if (browser == nullptr || allocation_->OSRVOFFEN() == nullptr) return;
    buildGrid(*browser, *allocation_->OSRVOFFEN(), true);
    setListEditor(*browser, "Zahlweise", ZAHLWEISE());
    setListEditor(*browser, "Vertrag", VERTRAG());
    openListener_ = std::make_unique<EditListener>(*this, *allocation_->OSRVOFFEN());
}

void DTAPROVGESELLZUORDNEN::VERTRAEGEANZEIGENERL() {
    grid::Browser* browser = BBVERTRAEGEERL();
    if (browser == nullptr || allocation_->OSRVERL() == nullptr) return;
    buildGrid(*browser, *allocation_->OSRVERL(), false);
    allocatedListener_ = std::make_unique<EditListener>(*this, *allocation_->OSRVERL());
}

// --- sorting -----------------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::SORTIERUNG(std::string_view expression) {
    if (!allocation_ || rt::alltrim(expression).empty()) return;
    for (grid::ArrayServer* rows : {allocation_->OSRVOFFEN(), allocation_->OSRVERL()}) {
        if (rows == nullptr) continue;
        rows->CreateOrder(expression);
        rows->goTop();
    }
}

void DTAPROVGESELLZUORDNEN::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Browser* upper = BBVERTRAEGE();
    grid::Browser* lower = BBVERTRAEGEERL();
    if (upper == nullptr || lower == nullptr || !allocation_) return;
    upper->SuspendNotification();
    lower->SuspendNotification();
    const grid::Column* clicked = event.col();
    const SortColumn* sort = nullptr;
    if (clicked != nullptr) {
        for (const SortColumn& entry : kSortColumns)
            if (rt::upper(entry.field) == rt::upper(clicked->source())) sort = &entry;
    }
    if (sort != nullptr) {
        for (grid::ArrayServer* rows : {allocation_->OSRVOFFEN(), allocation_->OSRVERL()}) {
            if (rows == nullptr || rows->order() == 0) continue;
            rows->clearOrder();
            rows->goTop();
        }
        SORTIERUNG(sort->expression);
        for (grid::Column* column : upper->ColumnList()) {
            const bool sorted = rt::upper(column->source()) == rt::upper(sort->field);
            column->CaptionView({sorted ? sortColour() : headlineColour(), std::nullopt,
                                 grid::ColumnAlignment::Auto});
        }
    }
    upper->ResetNotification();
    lower->ResetNotification();
    upper->Refresh();
    lower->Refresh();
}

// --- editing -----------------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::CELLEDIT(grid::ArrayServer& table, std::string_view field) {
    // The rules' own writes come back through the same notification.
    if (editing_ || !allocation_) return;
    editing_ = true;
    // A line taken back may have been booked by a settlement on another workstation since it
    // was read: that is refused as for a line booked before, not seemingly taken back.
    if (rt::upper(field) == "ZUORDERL" && &table == allocation_->OSRVERL() && lines_ &&
        lines_->used())
        allocation_->noteBookedSince(*lines_, table);
    const EditOutcome outcome = allocation_->takeOver(table, field, table.fieldGet(field));
    editing_ = false;
    bool told = outcome != EditOutcome::Changed && outcome != EditOutcome::Moved &&
                outcome != EditOutcome::Nothing;
    if (outcome == EditOutcome::Changed) {
        told = askContractWrite(table, field);
    } else if (outcome == EditOutcome::RefusedLimit) {
        gui::infoBox(this, "Hinweis",
                     "Mit diesem Vertrag wären die zugeordneten Provisionsbeträge " +
                         beyondWords(allocation_->refusedAllocation()) +
                         ".\r\nDer Vertrag bleibt offen." + tickFirstHint());
    } else if (outcome == EditOutcome::RefusedAbsurd) {
        gui::infoBox(this, "Hinweis",
                     "Ein Provisionssatz von " +
                         rt::germanAmount(allocation_->refusedPercent(), 3) +
                         " % ist nicht möglich (mehr als 100 %).\r\n"
                         "Bitte prüfen Sie Nettobeitrag bzw. Bewertungssumme des Vertrags.\r\n"
                         "Die Eingabe wurde nicht übernommen.");
    } else if (outcome == EditOutcome::RefusedBooked) {
        // Named as its printout and cover letter name it: number, broker and date.
        gui::infoBox(this, "Hinweis",
                     "Für diesen Vertrag wurde bereits eine Vermittlerprovision ausbezahlt:\r\n" +
                         settlementNamed(dataFolder(), allocation_->refusedSettlement()) +
                         ".\r\nEine Änderung der Zuordnung ist somit nicht möglich.");
    }
    if (rt::upper(field) == "ZUORDERL") {
        if (grid::Browser* upper = BBVERTRAEGE()) upper->Refresh();
        if (grid::Browser* lower = BBVERTRAEGEERL()) lower->Refresh();
    }
    REFRESHBETRAEGE();
    if (told) keepActivation(table);
}

void DTAPROVGESELLZUORDNEN::keepActivation(grid::ArrayServer& table) {
    grid::Browser* grid = &table == allocation_->OSRVOFFEN() ? BBVERTRAEGE() : BBVERTRAEGEERL();
    QTableView* view = grid != nullptr ? grid->view() : nullptr;
    if (view == nullptr) return;
    // The box came up while the cell's editor was handing its figure over, and took the focus
    // from the editor, which is closed behind it: on the desktop the activation then returns to
    // a control the window picks or to another window, and the next figures typed land there.
    // Once the editor is gone, the window is the active one again and the grid has the focus.
    // The view is the call's context: a window closed meanwhile takes the call with it.
    gui::later(view, [this, view] {
        if (isDestroyed()) return;
        toTop();
        view->setFocus(Qt::OtherFocusReason);
    });
}

bool DTAPROVGESELLZUORDNEN::askContractWrite(grid::ArrayServer& table, std::string_view field) {
    const std::optional<ContractEdit> edit = allocation_->contractEdit(table, field);
    if (!edit) {
        allocation_->setContractWrite(table, field, false);
        return false;
    }
    // The customer's contract belongs to the main program: a value typed here reaches it only
    // when the bookkeeper says so, and Return keeps it in the allocation.
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Vertrag ändern";
    question.text = contractEditQuestion(*edit);
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    const bool write = gui::modalDriver().messageBox(this, question) == gui::BoxAnswer::Yes;
    allocation_->setContractWrite(table, field, write);
    return true;
}

// --- filter ------------------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::PSHVERTRAGSFILTER() {
    if (!filter_ || !filter_->used() || !filter_->flock()) {
        gui::infoBox(this, "Hinweis",
                     "Die benötigte Filterdatei wird gerade durch einen anderen Anwender\r\n"
                     "genutzt und kann daher nicht verändert werden.");
        return;
    }
    const std::optional<int> result =
        fw::runDialog("DLGVERTRAGSFILTER", this, {fwc::SERVEROBJECT::make(*filter_)});
    filter_->unlock();
    if (result == 1) REFRESHFILTER();
}

// --- closing -----------------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::PSHOK() {
    if (!allocation_) {
        close();
        return;
    }
    // One save at a time: an OK that reaches the window while a save runs starts nothing.
    const fw::ProgressJob job("Provisionszuordnung wird gespeichert...");
    if (!job.started()) {
        gui::infoBox(this, "Hinweis", job.refusal());
        return;
    }
    if (!lines_ || !lines_->used() || !vouchers_ || !vouchers_->used()) {
        tellTableUnavailable(
            this, tableRefusalFor(*this, lines_ && lines_->used() ? "ProvGB.dbf" : "TabProZ.dbf") +
                      kNotSaved);
        return;
    }
    // Typed rates become the scheme's proposal for every later contract of their key: the user
    // decides, and "Nein", on Return too, saves the allocation as a one-off correction. Asked once
    // in a save: the answer holds for the rates the program works out anew within it (a typed
    // amount's rate on a premium taken over); false when the user cancelled.
    bool answered = false;
    const auto askScheme = [this, &answered] {
        if (answered) return true;
        const std::vector<SchemeUpdate> updates = allocation_->schemeUpdates();
        if (updates.empty()) return true;
        gui::MessageBoxRequest question;
        question.kind = gui::BoxKind::Question;
        question.title = "Provisionsschema";
        question.text = schemeQuestion(updates);
        question.buttons = gui::BoxButtons::YesNoCancel;
        question.defaultButton = gui::BoxAnswer::No;
        const gui::BoxAnswer answer = gui::modalDriver().messageBox(this, question);
        if (answer != gui::BoxAnswer::Yes && answer != gui::BoxAnswer::No) return false;
        allocation_->setSchemeWriteBack(answer == gui::BoxAnswer::Yes);
        answered = true;
        return true;
    };
    allocation_->setSchemeWriteBack(true);
    if (!askScheme()) return;
    const auto save = [this] {
        const auto total = std::max<std::int64_t>(1, allocation_->allocatedTotals().count);
        auto progress = std::make_unique<fwc::DLGPROGRESS2>(
            this, 1, int(total), rt::Symbol("NOCHANGE"), "Provisionszuordnung wird gespeichert...");
        progress->show();
        const SaveOutcome outcome = allocation_->ZUORDNUNGSPEICHERN(
            programFolder(), dataFolder(), *vouchers_, *lines_, BUCHUNGSDIFFERENZ,
            [&](std::uint32_t position, std::uint32_t) { progress->UPDATEBAR(int(position), {}); });
        progress->ENDDIALOG();
        return outcome;
    };
    // A premium the main program changed meanwhile is settled before anything is written; the
    // save then finds what was chosen, or asks again about one changed in between.
    SaveOutcome outcome = save();
    // What the rows took over from the contracts, for the words of a refusal that follows.
    const char* tookOver = nullptr;
    while (outcome == SaveOutcome::PremiumsChanged) {
        const bool valuation = valuationSumChanged(allocation_->premiumsChanged());
        const std::optional<PremiumChoice> choice = settleChangedPremiums();
        if (!choice) return;
        if (*choice == PremiumChoice::TakeNew) {
            tookOver = valuation ? "Beiträgen und Bewertungssummen" : "Beiträgen";
            if (!askScheme()) return;
        }
        outcome = save();
    }
    if (outcome == SaveOutcome::FiguresDisagree) {
        gui::infoBox(this, "Hinweis", figuresNotice(allocation_->figureConflicts()));
        return;
    }
    if (outcome == SaveOutcome::OverAllocated) {
        // Nothing is stored beyond the voucher: the rows stay as they are shown, and the
        // bookkeeper takes contracts out until they fit.
        const ALLOCATION& a = *allocation_;
        gui::infoBox(this, "Hinweis",
                     (tookOver != nullptr ? "Mit den neuen " + std::string(tookOver) +
                                                " sind die zugeordneten Provisionsbeträge "
                                          : std::string("Die zugeordneten Provisionsbeträge ")) +
                         beyondWords(a.NZUGEORDNET(), tookOver != nullptr ? "" : "sind ") +
                         ".\r\nDie Zuordnung wurde nicht gespeichert. Bitte nehmen Sie Verträge "
                         "aus der Zuordnung, bis die zugeordneten Provisionsbeträge " +
                         allocatedAgainst(true) + " nicht mehr übersteigen.");
        return;
    }
    if (outcome == SaveOutcome::NotWritten) {
        gui::infoBox(this, "Hinweis", allocation_->changeRefusal() + kNotSaved);
        return;
    }
    if (outcome == SaveOutcome::NotOpened) {
        tellTableUnavailable(this,
                             tableRefusalFor(*this, allocation_->unavailableTable()) + kNotSaved);
        return;
    }
    if (outcome == SaveOutcome::VoucherLocked) {
        gui::infoBox(this, "Hinweis",
                     "Die Zuordnung dieses Belegs wird gerade an einem anderen Arbeitsplatz "
                     "gespeichert." +
                         std::string(kNotSaved));
        return;
    }
    if (outcome == SaveOutcome::ChangedElsewhere) {
        // The lines as they now are, with what was typed here over them: the next OK updates
        // the other workstation's lines instead of adding a second line for a contract.
        if (!reloadRows()) {
            gui::infoBox(this, "Hinweis",
                         "Die Zuordnung dieses Belegs wurde inzwischen an einem anderen "
                         "Arbeitsplatz gespeichert.\r\n" +
                             loadRefusal() + kNotSaved);
            return;
        }
        gui::infoBox(this, "Hinweis",
                     "Die Zuordnung dieses Belegs wurde inzwischen an einem anderen Arbeitsplatz "
                     "gespeichert.\r\nDie Verträge wurden neu eingelesen; Ihre Eingaben bleiben "
                     "erhalten.\r\nBitte prüfen Sie die Zuordnung und speichern Sie erneut mit "
                     "OK.");
        return;
    }
    if (outcome == SaveOutcome::VoucherMissing) {
        gui::infoBox(this, "Hinweis",
                     "Der Provisionsbeleg wurde inzwischen von einem anderen Anwender "
                     "gelöscht.\r\nDie Zuordnung kann daher nicht gespeichert werden.");
        close();
        return;
    }
    // What was written shows in every list of the program at once, even when part of the
    // save must be tried again.
    if (auto* shell = dynamic_cast<fwc::WINSHELLABSTRACT*>(fw::GETSHELL(*this)))
        shell->SENDTOCHILDREN("REFRESHBROWSER");
    if (allocation_->linesNotSaved() > 0 || !allocation_->tablesNotWritten().empty()) {
        std::string text;
        if (allocation_->linesNotSaved() > 0)
            text =
                "Einige Vertragszuordnungen werden gerade durch einen anderen Anwender "
                "bearbeitet\r\nund konnten daher nicht gespeichert werden.";
        for (const std::string& table : allocation_->tablesNotWritten())
            text += (text.empty() ? "" : "\r\n") + std::string("Die Datei ") + table +
                    " konnte nicht vollständig geschrieben werden.";
        gui::infoBox(this, "Hinweis",
                     text +
                         "\r\n\r\nDas Fenster bleibt geöffnet; bitte versuchen Sie es "
                         "später mit OK noch einmal.");
        return;
    }
    close();
}

std::optional<PremiumChoice> DTAPROVGESELLZUORDNEN::settleChangedPremiums() {
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Beitragsänderung";
    question.text = premiumQuestion(allocation_->premiumsChanged());
    question.buttons = gui::BoxButtons::YesNoCancel;
    question.defaultButton = gui::BoxAnswer::No;
    const gui::BoxAnswer answer = gui::modalDriver().messageBox(this, question);
    if (answer != gui::BoxAnswer::Yes && answer != gui::BoxAnswer::No) return std::nullopt;
    const PremiumChoice choice =
        answer == gui::BoxAnswer::Yes ? PremiumChoice::TakeNew : PremiumChoice::KeepAllocated;
    allocation_->settlePremiums(choice);
    // The rows show what was taken over, also when the save that follows refuses it.
    if (choice == PremiumChoice::TakeNew) {
        if (grid::Browser* lower = BBVERTRAEGEERL()) lower->Refresh();
        REFRESHBETRAEGE();
    }
    return choice;
}

std::string DTAPROVGESELLZUORDNEN::beyondWords(double allocated, std::string_view verb) const {
    // Beyond a charge-back lies below it: -1.250,00 allocated is less than -1.200,00.
    const double payout = allocation_->NAUSZAHLUNG();
    return "(" + rt::germanAmount(allocated) + ") " + std::string(verb) +
           (payout < 0 ? "niedriger" : "höher") + " als " + allocatedAgainst() + " (" +
           rt::germanAmount(payout) + ")";
}

std::string DTAPROVGESELLZUORDNEN::tickFirstHint() const {
    // A mixed voucher fits when the rows of the other sign are ticked first: they take the
    // allocated sum back towards zero and make room for the rest.
    return allocation_->NAUSZAHLUNG() < 0
               ? "\r\nGehören zu diesem Storno auch positive Provisionsbeträge, setzen Sie bei "
                 "ihnen zuerst den Haken „Zuordnung erledigt“: sie verringern den zugeordneten "
                 "Storno."
               : "\r\nGehören zu diesem Beleg auch Stornos (negative Provisionsbeträge), setzen "
                 "Sie bei ihnen zuerst den Haken „Zuordnung erledigt“: sie verringern die "
                 "zugeordnete Summe.";
}

std::string DTAPROVGESELLZUORDNEN::allocatedAgainst(bool accusative) const {
    if (commissionSum_) return "die Provisionssumme der Gesellschaft";
    return accusative ? "den Auszahlungsbetrag der Gesellschaft"
                      : "der Auszahlungsbetrag der Gesellschaft";
}

void DTAPROVGESELLZUORDNEN::PSHABBRECHEN() {
    close();
}

void DTAPROVGESELLZUORDNEN::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTAPROVGESELLZUORDNEN_VO::CLOSE(event);
}

void DTAPROVGESELLZUORDNEN::DESTRUCT() {
    openListener_.reset();
    allocatedListener_.reset();
    if (grid::Browser* upper = BBVERTRAEGE()) upper->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (grid::Browser* lower = BBVERTRAEGEERL())
        lower->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (filter_ && filter_->used()) filter_->close();
    if (lines_ && lines_->used()) lines_->close();
    if (vouchers_ && vouchers_->used()) vouchers_->close();
    filter_.reset();
    lines_.reset();
    vouchers_.reset();
}

// --- layout ------------------------------------------------------------------------------------

void DTAPROVGESELLZUORDNEN::buildLayout() {
    layout_.clear();
    for (const LayoutName& entry : kLayout) {
        if (gui::Control* c = control<gui::Control>(entry.name))
            layout_.push_back({c, c->geometry(), entry.rule});
    }
    // The client area takes the form's size once the window is shown; until then it may
    // report less, which would count as a change at the first repaint.
    width_ = formSize_.width;
    height_ = formSize_.height;
}

void DTAPROVGESELLZUORDNEN::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVGESELLZUORDNEN_VO::RESIZE(event);
    EXPOSE();
}

void DTAPROVGESELLZUORDNEN::EXPOSE() {
    if (layout_.empty()) return;
    const int dW = clientSize().width - width_;
    const int dH = clientSize().height - height_;
    if (dW == 0 && dH == 0) return;
    const int h = dH / 2;  // truncated toward zero
    for (LayoutEntry& entry : layout_) {
        gui::Rect& r = entry.rect;
        switch (entry.rule) {
            case kTitle:
                r.width += dW;
                break;
            case kUpperGrid:
                r.width += dW;
                r.y += dH - 2 * h;
                r.height += h;
                break;
            case kLowerGrid:
                r.width += dW;
                r.y += dH - h;
                r.height += h;
                break;
            case kButton:
                r.x += dW;
                r.y += dH;
                break;
            default:
                break;
        }
        entry.control->setGeometry(r);
    }
    width_ += dW;
    height_ += dH;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
}

void registerAllocationWindow() {
    // The argument is the voucher list's server on the voucher (or the voucher's BelegID); the
    // window keeps only the id.
    fw::registerWindowClass(
        "DTAPROVGESELLZUORDNEN",
        [](gui::Window& owner, const fw::Arguments& arguments) -> gui::Window* {
            if (arguments.empty()) return nullptr;
            double belegId = 0;
            if (arguments[0].isNumber()) {
                belegId = arguments[0].asNumber();
            } else if (dbf::DbServer* vouchers = fwc::serverOf(arguments[0]);
                       vouchers != nullptr && vouchers->used() && !vouchers->eof()) {
                belegId = vouchers->fieldGet("BelegID").asNumber();
            }
            if (belegId < 1) return nullptr;
            auto* window = new DTAPROVGESELLZUORDNEN(&owner, std::uint32_t(std::llround(belegId)));
            window->deleteWhenDestroyed();
            if (!window->openingFailure().empty()) {
                gui::infoBox(&owner, "Hinweis", window->openingFailure());
                window->destroy();
                return nullptr;
            }
            return window;
        });
}

}  // namespace prov
