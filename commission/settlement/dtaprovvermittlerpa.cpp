// The broker settlement window: computes the open settlements, switches views, books and prints.

#include "commission/settlement/dtaprovvermittlerpa.h"

#include <QWidget>

#include <optional>

#include "commission/allocation/allocationgridview.h"
#include "commission/masterdata/mastertables.h"
#include "commission/settlement/rptabrechnunganschreiben.h"
#include "commission/settlement/settlementforms.h"
#include "commission/settlement/settlementreports.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/gridlook.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tableerrors.h"
#include "framework/changegroups.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using Align = grid::ColumnAlignment;

constexpr const char* kTitle = "Vermittler [Provisionsabrechnung]";
constexpr const char* kStatusBooked = "Abrechnung gebucht";
constexpr const char* kStatusOpen = "Abrechnung offen";
// The overviews' column of the broker's name, which is no field of their tables.
constexpr const char* kNameColumn = "Name";
// Fewer lines than this are read without a progress window: the pass reads some 200,000 lines a
// second, and a window shown and drawn for a fraction of a second only slows the opening down.
constexpr unsigned kProgressFrom = 200000;

// The sortable fields of the line views and their sort expressions.
struct SortKey {
    const char* field;
    const char* expression;
};
constexpr SortKey kSortKeys[] = {
    {"ADRESSNR", "Server:Adressnr"},     {"NNAME", "Server:NName"},
    {"VERSSPARTE", "Server:Verssparte"}, {"VERTRAG", "Server:Vertrag"},
    {"RISIKONR", "Server:Risikonr"},     {"RISIKOBEZ", "Server:Risikobez"},
    {"VERMITTLER", "Server:Vermittler"}, {"BEGINN", "Server:Beginn"},
    {"NETTO", "Server:Netto"},           {"BEWSUMME", "Server:BewSumme"},
    {"VPROVW", "Server:VProvW"},         {"VSTORES", "Server:VStoRes"},
    {"PROVEIN", "Server:ProvEin"},       {"AUSZAHL", "Server:Auszahl"},
};

// Holds a line table's notifications for a scope, given back however the scope ends.
class SettlementLinesQuiet {
public:
    explicit SettlementLinesQuiet(grid::ArrayServer& lines) : lines_(lines) {
        lines_.suspendNotification();
    }
    ~SettlementLinesQuiet() { lines_.resetNotification(); }
    SettlementLinesQuiet(const SettlementLinesQuiet&) = delete;
    SettlementLinesQuiet& operator=(const SettlementLinesQuiet&) = delete;

private:
    grid::ArrayServer& lines_;
};

}  // namespace

TARVIK_COMMAND_TABLE(DTAPROVVERMITTLERPA_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVVERMITTLERPA, DTAPROVVERMITTLERPA_VO,
                     {"PSHEINZELBELEGE", &DTAPROVVERMITTLERPA::PSHEINZELBELEGE},
                     {"PSHDRUCKEN", &DTAPROVVERMITTLERPA::PSHDRUCKEN},
                     {"PSHBUCHEN", &DTAPROVVERMITTLERPA::PSHBUCHEN},
                     {"PSHOK", &DTAPROVVERMITTLERPA::PSHOK},
                     {"FILTERSETZEN", &DTAPROVVERMITTLERPA::FILTERSETZEN})

DTAPROVVERMITTLERPA_VO::DTAPROVVERMITTLERPA_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaProvVermittlerPaForm());
}

DTAPROVVERMITTLERPA::DTAPROVVERMITTLERPA(gui::Window* owner, std::string dataFolder,
                                         std::string programFolder)
    : DTAPROVVERMITTLERPA_VO(owner),
      dataFolder_(std::move(dataFolder)),
      programFolder_(std::move(programFolder)) {
    setCaption(kTitle);
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", kTitle);
    PLACEINAREAWHENSHOWN();
    if (auto* letter = control<gui::CheckBox>("CHKANSCHREIBEN")) letter->setChecked(true);
    // Both printouts as print previews; each runs to its end inside its call.
    printer_ = [](gui::Window& window, const PrintJob& job) {
        RPTABRECHNUNGVERMITTLER(&window, 2, *job.header, *job.items, job.taxNumber, job.taxOffice);
        if (job.withLetter) RPTABRECHNUNGANSCHREIBEN(&window, 2, job.broker, job.payout);
    };
    openLines_ = makeSettlementLineTable();
    openSettlements_ = std::make_unique<grid::ArrayServer>(openSettlementFields());
    singleLines_ = makeSettlementLineTable();
    settledLines_ = makeSettlementLineTable();
    if (!openTables()) {
        closedAtStart_ = true;
        return;
    }
    EINLESENVERMITTLER();
    if (closedAtStart_) return;
    EINLESENSTORNORESERVESPARTEN();
    if (closedAtStart_) return;
    fillChoosers();
    recordLayout();
    OFFENEBELEGEAUFNEHMEN();
    if (closedAtStart_) return;
    OFFENEABRECHNUNGENANZEIGEN();
    if (auto* book = control<gui::PushButton>("PSHBUCHEN")) book->setFocus();
}

DTAPROVVERMITTLERPA::~DTAPROVVERMITTLERPA() {
    DESTRUCT();
}

grid::Browser* DTAPROVVERMITTLERPA::BBBELEGE() const {
    return control<grid::Browser>("BBBELEGE");
}

bool DTAPROVVERMITTLERPA::openTables() {
    struct Table {
        std::unique_ptr<dbf::DbServer>* server;
        const char* file;
    };
    // Each with every index it declares, in declaration order, on order 1.
    const Table tables[] = {
        {&lines_, "TabProZ.dbf"},
        {&settlements_, "TabProA.dbf"},
        {&vouchers_, "ProvGB.dbf"},
        {&agreements_, "ProvSV.dbf"},
    };
    for (const Table& t : tables) {
        *t.server = std::make_unique<dbf::DbServer>();
        if (!openMasterTable(**t.server, dataFolder_, t.file)) {
            tellTableUnavailable(this, masterTableRefusal(t.file) +
                                           "\r\nDie Vermittlerabrechnung ist daher nicht möglich.");
            return false;
        }
    }
    openBrokerTable();
    return true;
}

// The main program's brokers give the names beside the numbers and the letter's address; a
// table that is there but cannot be read is said, since its names would otherwise just be
// missing. Without the file the letters are warned about when they are printed.
void DTAPROVVERMITTLERPA::openBrokerTable() {
    brokerTable_ = std::make_unique<dbf::DbServer>();
    const std::string path = os::joinPath(programFolder_, "Vermitt.DBF");
    if (!os::fileExists(path)) {
        brokerTable_.reset();
        return;
    }
    if (!tryOpenTable(*brokerTable_, path)) {
        brokerTable_.reset();
        tellTableUnavailable(
            this, masterTableRefusal("Vermitt.dbf") +
                      "\r\nNamen, Anschriften und Bankverbindungen der Vermittler fehlen daher "
                      "in der Übersicht und in den Anschreiben.");
        return;
    }
    // Without its number index the broker is looked for row by row (findBroker).
    brokerIndexed_ = true;
    for (const char* index : {"Vermitt.NTX", "Vermitt2.NTX", "Vermitt3.NTX"}) {
        const std::string file = os::joinPath(programFolder_, index);
        if (!os::fileExists(file) || !brokerTable_->setIndex(file)) brokerIndexed_ = false;
    }
    brokerTable_->setOrder(brokerIndexed_ ? 1 : 0);
    const int number = brokerTable_->fieldPos("VermittNr");
    const int first = brokerTable_->fieldPos("Vname");
    const int last = brokerTable_->fieldPos("Nname");
    for (brokerTable_->goTop(); number > 0 && !brokerTable_->eof(); brokerTable_->skip(1)) {
        std::string name = first > 0 ? brokerTable_->fieldTrimmed(first) : std::string();
        const std::string surname = last > 0 ? brokerTable_->fieldTrimmed(last) : std::string();
        if (!name.empty() && !surname.empty()) name += " ";
        brokerNames_.emplace(brokerTable_->fieldTrimmed(number), name + surname);
    }
    brokerTable_->goTop();
}

bool DTAPROVVERMITTLERPA::findBroker(const std::string& broker) {
    if (!brokerTable_) return false;
    if (brokerIndexed_) {
        brokerTable_->setOrder(1);
        brokerTable_->goTop();
        return brokerTable_->seek(rt::Value(broker));
    }
    for (brokerTable_->goTop(); !brokerTable_->eof(); brokerTable_->skip(1))
        if (brokerTable_->fieldTrimmed("VermittNr") == rt::alltrim(broker)) return true;
    return false;
}

std::string DTAPROVVERMITTLERPA::brokerName(std::string_view broker) const {
    const auto found = brokerNames_.find(rt::alltrim(broker));
    return found != brokerNames_.end() ? found->second : std::string();
}

// --- the computation
// ------------------------------------------------------------------------------

void DTAPROVVERMITTLERPA::EINLESENVERMITTLER() {
    brokers_ = readSettlementBrokers(*agreements_);
    if (!brokers_.accounts.empty()) return;
    gui::infoBox(this, "Hinweis",
                 "Es existieren noch keine Vermittler, bei welchen\r\n"
                 "ein Schema für eine vorhandene Provisionsverein-\r\n"
                 "barung ausgewählt wurde.\r\n"
                 "Bitte tragen Sie diese unter dem Menüpunkt Stammdaten\r\n"
                 "-Vermittler [Provisionsvereinbarungen] ein.");
    closedAtStart_ = true;
}

// Without its lines of business the pass would withhold no reserve at all and the booking would
// pay it out: the window does not open.
void DTAPROVVERMITTLERPA::EINLESENSTORNORESERVESPARTEN() {
    std::optional<std::vector<std::string>> lines = readReserveLines(dataFolder_);
    if (lines) {
        reserveLines_ = std::move(*lines);
        return;
    }
    tellTableUnavailable(
        this, masterTableRefusal("TabSR.dbf") +
                  "\r\nOhne die Sparten der Stornoreserve ist die Vermittlerabrechnung nicht "
                  "möglich.");
    closedAtStart_ = true;
}

void DTAPROVVERMITTLERPA::OFFENEBELEGEAUFNEHMEN() {
    std::unique_ptr<DLGLAUFZEITBALKEN> bar;
    const unsigned total = lines_->lastRec();
    if (total >= kProgressFrom) {
        bar = std::make_unique<DLGLAUFZEITBALKEN>(this, 0, 100, "Offene Belege einlesen...");
        bar->show();
    }
    const gui::ScopedWaitCursor wait;
    // The lines as no change of another workstation leaves them half written (an allocation
    // whose voucher does not count them yet, a booking half done): read under the commission
    // tables' gate.
    std::optional<dbf::ChangeGateRead> gate;
    gate.emplace(fw::commissionChanges(programFolder_, dataFolder_));
    if (!gate->held()) {
        if (bar) bar->ENDDIALOG();
        gui::infoBox(this, "Hinweis",
                     gate->text() + "\r\nDie Vermittlerabrechnung ist daher nicht möglich.");
        closedAtStart_ = true;
        return;
    }
    SettlementPass pass = computeOpenSettlements(
        *lines_, *vouchers_, brokers_.accounts, reserveLines_, [&](unsigned read, unsigned all) {
            if (!bar || all == 0) return;
            const int percent = static_cast<int>(100.0 * read / all);
            bar->UPDATE(percent, std::to_string(percent) + "%");
        });
    gate.reset();
    if (bar) bar->ENDDIALOG();
    if (grid::Browser* browser = BBBELEGE()) browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    openLines_ = std::move(pass.openLines);
    openSettlements_ = std::move(pass.openSettlements);
}

// --- choosers and layout ------------------------------------------------------------------------

void DTAPROVVERMITTLERPA::fillChoosers() {
    if (auto* brokers = control<gui::ComboBox>("CMBVERMITTLER")) {
        brokers->clear();
        for (const std::string& name : brokers_.choices) brokers->addItem(name);
        brokers->setCurrentItem(0);
    }
    chosenBroker_ = kAlleVermittler;
    enableBrokerChooser(false);
    if (auto* status = control<gui::ComboBox>("CMBBELEGSTATUS")) {
        status->clear();
        status->addItem(kStatusBooked);
        status->addItem(kStatusOpen);
        status->setCurrentItem(1);
    }
}

void DTAPROVVERMITTLERPA::recordLayout() {
    layout_.clear();
    // {control, follows the right edge, keeps to the top, grows with width, grows with height}
    struct Rule {
        const char* name;
        bool right, top, width, height;
    };
    constexpr Rule rules[] = {
        {"CCUEBERSCHRIFT", false, true, true, false},
        {"TXTBELEGSTATUS", false, true, false, false},
        {"CMBBELEGSTATUS", false, true, false, false},
        {"TXTVERMITTLER", true, true, false, false},
        {"CMBVERMITTLER", true, true, false, false},
        {"BBBELEGE", false, true, true, true},
        {"GRPFUNKTIONEN", false, false, false, false},
        {"PSHBUCHEN", false, false, false, false},
        {"PSHDRUCKEN", false, false, false, false},
        {"PSHEINZELBELEGE", false, false, false, false},
        {"CHKANSCHREIBEN", false, false, false, false},
        {"PSHOK", true, false, false, false},
    };
    for (const Rule& r : rules) layout_.add(control(r.name), r.right, r.top, r.width, r.height);
    layout_.recordSize(*this);
}

void DTAPROVVERMITTLERPA::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVVERMITTLERPA_VO::RESIZE(event);
    if (layout_.rows().empty()) return;
    if (layout_.apply(*this)) {
        if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    }
}

void DTAPROVVERMITTLERPA::enableBrokerChooser(bool enable) {
    for (const char* name : {"TXTVERMITTLER", "CMBVERMITTLER"})
        if (gui::Control* c = control(name)) c->setEnabled(enable);
}

void DTAPROVVERMITTLERPA::enableStatusChooser(bool enable) {
    for (const char* name : {"TXTBELEGSTATUS", "CMBBELEGSTATUS"})
        if (gui::Control* c = control(name)) c->setEnabled(enable);
}

void DTAPROVVERMITTLERPA::setToggleCaption(std::string_view caption) {
    if (auto* toggle = control<gui::PushButton>("PSHEINZELBELEGE")) toggle->setText(caption);
}

std::uint32_t DTAPROVVERMITTLERPA::settlementToPrint() {
    if (!settlements_) return 0;
    switch (view_) {
        case View::OFFENEABRECHNUNGEN:
        case View::OFFENEBELEGE: {
            // The open settlement selected in the overview (its lines are shown meanwhile), once
            // it is booked: the row that its booking wrote.
            if (!openSettlements_ || openSettlements_->eof()) return 0;
            const auto booked = bookedRecords_.find(openSettlements_->recNo());
            return booked != bookedRecords_.end() ? booked->second : 0;
        }
        case View::ABRECHNUNGEN:
        case View::ABGERECHNETEBELEGE:
            // The settlement current in the booked view (whose lines are shown).
            if (settlements_->eof() || settlements_->fieldGet("AbrechID").asNumber() <= 0) return 0;
            return settlements_->recNo();
    }
    return 0;
}

// Each button acts on the selected row: without one it is not offered. Booking is offered only
// for the selected open settlement with a payout and no number yet, printing for a booked
// settlement, "Einzelbelege" for a row whose lines it can show (the way back always).
void DTAPROVVERMITTLERPA::refreshButtons() {
    bool bookable = false;
    if (view_ == View::OFFENEABRECHNUNGEN && openSettlements_ && !openSettlements_->eof()) {
        bookable = openSettlements_->fieldGet("Auszahl").asNumber() != 0.0 &&
                   openSettlements_->fieldGet("AbrNummer").asNumber() == 0.0;
    }
    bool toggle = true;
    if (view_ == View::OFFENEABRECHNUNGEN)
        toggle = openSettlements_ && !openSettlements_->eof();
    else if (view_ == View::ABRECHNUNGEN)
        toggle = settlements_ && !settlements_->eof();
    if (gui::Control* book = control("PSHBUCHEN")) book->setEnabled(bookable);
    if (gui::Control* print = control("PSHDRUCKEN")) print->setEnabled(settlementToPrint() != 0);
    if (gui::Control* lines = control("PSHEINZELBELEGE")) lines->setEnabled(toggle);
}

// --- the views
// ------------------------------------------------------------------------------------

// The broker's name from the main program, beside his number: the row's Vermittler of the
// in-memory table, or of the booked settlements standing on the row.
std::unique_ptr<grid::Column> DTAPROVVERMITTLERPA::nameColumn(grid::ArrayServer* rows) {
    const int pos = rows != nullptr ? rows->fieldPos("Vermittler") : 0;
    return grid::Column::block(
        [this, rows, pos](std::vector<rt::Value>& args) {
            if (rows == nullptr)
                return rt::Value(settlements_ && !settlements_->eof()
                                     ? brokerName(settlements_->fieldGet("Vermittler").asString())
                                     : std::string());
            const auto recno = args.empty() ? 0u : std::uint32_t(args[0].asNumber());
            const rt::Value broker = rows->valueAt(recno, pos);
            return rt::Value(brokerName(broker.isString() ? broker.asString() : std::string()));
        },
        "");
}

void DTAPROVVERMITTLERPA::buildView(View view, const std::vector<GridColumn>& columns,
                                    grid::ArrayServer* rows, std::string_view sortKey) {
    grid::Browser* browser = BBBELEGE();
    view_ = view;
    if (browser == nullptr) return;
    browser->SuspendNotification();
    if (rows != nullptr)
        browser->Use(rows, std::vector<std::string>{});
    else
        browser->Use(settlements_.get(), std::vector<std::string>{});
    browser->Grid(1);
    browser->EnableCaptionClick(true);
    browser->ViewLogicAs(1284);
    browser->Editable(false);
    browser->CaptionHeight(35);
    browser->RowHeight(20);
    browser->CurrentMode(49);
    bool footers = false;
    for (const GridColumn& c : columns) {
        auto column = std::string_view(c.field) == kNameColumn
                          ? nameColumn(rows)
                          : std::make_unique<grid::Column>(c.field);
        column->Caption(c.caption);
        column->Width(c.width);
        column->Alignment(c.values);
        column->CaptionView({headlineColour(), std::nullopt, c.captionAlign});
        column->Editable(false);
        if (c.picture != nullptr) column->Picture(c.picture);
        if (!c.widest.empty()) column->WidestValue(c.widest);
        if (c.footer) {
            footers = true;
            column->FooterVisible(true);
            column->FooterView({footerTextColour(), footerBackColour(), Align::Right});
        }
        browser->OpenColumn(browser->AddColumn(std::move(column)));
    }
    browser->FooterHeight(footers ? 20 : 0);
    browser->ColorCondition().Clear();
    if (auto brush = fw::gridBrush()) {
        if (rows != nullptr)
            browser->ColorCondition().Add(
                grid::ColorCondition("Server:OrderKeyNo%2==0", rows, std::nullopt, *brush));
        else
            browser->ColorCondition().Add(grid::ColorCondition(
                "Server:OrderKeyNo%2==0", settlements_.get(), std::nullopt, *brush));
    }
    if (!sortKey.empty() && rows != nullptr) {
        SORTIERUNG(sortKey);
        for (const SortKey& key : kSortKeys)
            if (key.expression == sortKey)
                if (grid::Column* sorted = browser->GetColumn(key.field))
                    sorted->CaptionView({sortColour(), std::nullopt, Align::Center});
    }
    if (view == View::OFFENEBELEGE) REFRESHFOOTEROFFENEBELEGE();
    if (view == View::ABGERECHNETEBELEGE) REFRESHFOOTERABGERECHNETEBELEGE();
    // The lines show each rate as the allocation does: marked "≈" where base times rate does
    // not give the amount beside it, which was typed (the printout marks it so too). The views
    // share the grid: a column of another view takes no rate display along.
    clearRateDisplay(*browser);
    if (view == View::OFFENEBELEGE || view == View::ABGERECHNETEBELEGE)
        setRateDisplay(*browser, "VProvP", "VProvW");
    browser->Recalculate();
    browser->GoTop();
    browser->ResetNotification();
    browser->Refresh(true);
    refreshButtons();
}

namespace {

std::vector<DTAPROVVERMITTLERPA::GridColumn> settlementColumns(bool withId) {
    using C = DTAPROVVERMITTLERPA::GridColumn;
    std::vector<C> columns;
    if (withId)
        columns.push_back({"AbrechID", "Abrechnung\r\nID:", 80, Align::Right, Align::Center});
    columns.push_back({"AbrNummer", "Abrechnung\r\nNummer:", 80,
                       withId ? Align::Right : Align::Left, Align::Center, false,
                       withId ? nullptr : "@BZ 9999999"});
    columns.push_back({"AbrDatum", "Abrechnung\r\nDatum:", 80, Align::Center, Align::Center});
    columns.push_back({"Vermittler", "Vermittler:", 100, Align::Left, Align::Center});
    columns.push_back({kNameColumn, "Name:", 140, Align::Left, Align::Center});
    columns.push_back({"VProvW", "Vermittler\r\nProvision:", 100, Align::Right, Align::Center});
    // The open settlement's commission counts the lines the insurer has not paid yet, its
    // payout only the paid ones: the unpaid part stands beside them, with why it is unpaid
    // (no payment booked, or booked for a day ahead).
    if (!withId) {
        columns.push_back(
            {"VProvUnbez", "davon ohne Pro-\r\nvisionseingang:", 100, Align::Right, Align::Center});
        columns.push_back({"UnbezGrund", "Zahlungs-\r\neingang:", 200, Align::Left, Align::Center,
                           false, nullptr, widestPaymentText()});
    }
    columns.push_back({"VStoRes", "Vermittler\r\nStornores.:", 100, Align::Right, Align::Center});
    columns.push_back({"Auszahl", "Vermittler\r\nAuszahlung:", 100, Align::Right, Align::Center});
    return columns;
}

std::vector<DTAPROVVERMITTLERPA::GridColumn> lineColumns(bool open) {
    using C = DTAPROVVERMITTLERPA::GridColumn;
    std::vector<C> columns = {
        {"Adressnr", "Kunden-\r\nnummer:", 50, Align::Right, Align::Center},
        {"Nname", "Vers.\r\n-nehmer:", 80, Align::Left, Align::Left},
        {"Verssparte", "Vers.-\r\nSparte:", 80, Align::Left, Align::Left},
        {"Vertrag", "Vertrags-\r\nstatus:", 80, Align::Left, Align::Left},
        {"Gesell", "Gesellschaft:", 90, Align::Left, Align::Left},
        {"VersNr", "Vertrags-\r\nnummer:", 90, Align::Left, Align::Left},
        {"Risikonr", "Risiko-\r\nschlüssel:", 75, Align::Left, Align::Left},
        {"Risikobez", "Risiko-\r\nbezeichnung:", 80, Align::Left, Align::Left},
        {"Vermittler", "Vermittler:", 70, Align::Left, Align::Left},
        {"Beginn", "Vertrags-\r\nbeginn:", 60, Align::Center, Align::Center},
        {"Zahlweise", "Zahlweise:", 70, Align::Left, Align::Center},
        {"Netto", "Netto\r\nBeitrag:", 70, Align::Right, Align::Center},
        {"BewSumme", "Bewertungs-\r\nsumme:", 70, Align::Right, Align::Center},
        {"VProvP", "Vermittler-\r\nProvision %", 80, Align::Right, Align::Center},
        {"VProvW", "Vermittler-\r\nProvision EUR", 80, Align::Right, Align::Center, true},
        {"VStoRes", "Vermittler-\r\nStornores. EUR", 80, Align::Right, Align::Center, true},
    };
    if (open) {
        columns.push_back(
            {"ProvEin", "Provisions-\r\neingang gebucht", 90, Align::Center, Align::Center});
        columns.push_back({"EingangTxt", "Zahlungs-\r\neingang:", 200, Align::Left, Align::Center,
                           false, nullptr, widestPaymentText()});
        columns.push_back(
            {"Auszahl", "Provisions-\r\nanspruch EUR", 80, Align::Right, Align::Center, true});
    }
    return columns;
}

}  // namespace

void DTAPROVVERMITTLERPA::OFFENEABRECHNUNGENANZEIGEN() {
    buildView(View::OFFENEABRECHNUNGEN, settlementColumns(false), openSettlements_.get(),
              "Server:Vermittler");
}

void DTAPROVVERMITTLERPA::OFFENEBELEGEANZEIGEN() {
    buildView(View::OFFENEBELEGE, lineColumns(true), singleLines_.get(), "");
}

void DTAPROVVERMITTLERPA::ABRECHNUNGENANZEIGEN() {
    buildView(View::ABRECHNUNGEN, settlementColumns(true), nullptr, "");
}

void DTAPROVVERMITTLERPA::ABGERECHNETEBELEGEANZEIGEN() {
    buildView(View::ABGERECHNETEBELEGE, lineColumns(false), settledLines_.get(),
              "Server:Verssparte");
}

void DTAPROVVERMITTLERPA::showFooters(const SettledSums& sums) {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr) return;
    const std::pair<const char*, double> footers[] = {
        {"VProvW", sums.commission}, {"VStoRes", sums.reserve}, {"Auszahl", sums.payout}};
    for (const auto& [field, sum] : footers)
        if (grid::Column* column = browser->GetColumn(field)) column->Footer(footerSum(sum));
}

void DTAPROVVERMITTLERPA::REFRESHFOOTEROFFENEBELEGE() {
    showFooters(openSums_);
}

void DTAPROVVERMITTLERPA::REFRESHFOOTERABGERECHNETEBELEGE() {
    showFooters(settledSums_);
}

void DTAPROVVERMITTLERPA::SORTIERUNG(std::string_view expression) {
    const std::string key = rt::alltrim(expression);
    grid::Browser* browser = BBBELEGE();
    if (key.empty() || browser == nullptr) return;
    grid::ArrayServer* rows = browser->arrayServer();
    if (rows == nullptr) return;
    rows->CreateOrder(key, {}, {}, rows->OrderInfo(grid::ArrayOrderInfo::Descending).asLogic());
    rows->goTop();
}

void DTAPROVVERMITTLERPA::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Browser* browser = BBBELEGE();
    grid::Column* clicked = event.col();
    if (browser == nullptr) return;
    grid::ArrayServer* rows = browser->arrayServer();
    const SortKey* key = nullptr;
    if (clicked != nullptr && rows != nullptr) {
        const std::string field = rt::upper(clicked->FieldSym().name());
        for (const SortKey& k : kSortKeys)
            if (field == k.field) key = &k;
    }
    // The booked settlements are the table itself, shown newest first: a click leaves them so.
    if (key == nullptr) {
        browser->Refresh(true);
        return;
    }
    browser->SuspendNotification();
    if (rows->OrderInfo(grid::ArrayOrderInfo::Active).asNumber() > 0) {
        rows->clearOrder();
        rows->goTop();
    }
    SORTIERUNG(key->expression);
    for (grid::Column* column : browser->ColumnOpenList()) {
        grid::ViewStyle style{column == clicked ? sortColour() : headlineColour(), std::nullopt,
                              Align::Center};
        column->CaptionView(style);
    }
    browser->ResetNotification();
    browser->Refresh(true);
}

void DTAPROVVERMITTLERPA::CELLSELECT(const grid::BrowserEvent&) {
    if (view_ == View::OFFENEABRECHNUNGEN && openSettlements_ && !openSettlements_->eof())
        chosenBroker_ = rt::alltrim(openSettlements_->fieldGet("Vermittler").asString());
    refreshButtons();
}

// --- choosers
// ---------------------------------------------------------------------------------------

void DTAPROVVERMITTLERPA::LISTBOXSELECT(const gui::ControlEvent& event) {
    const std::string name = event.name();
    if (name == "CMBBELEGSTATUS") {
        const std::string chosen = event.control != nullptr ? event.control->text() : std::string();
        booked_ = chosen != kStatusOpen;
        // Both views it leads to are overviews, also when it is chosen from a settlement's lines.
        setToggleCaption("Einzelbelege");
        if (booked_) {
            enableBrokerChooser(true);
            ABRECHNUNGENANZEIGEN();
        } else {
            enableBrokerChooser(false);
            OFFENEABRECHNUNGENANZEIGEN();
        }
        DTAPROVVERMITTLERPA_VO::LISTBOXSELECT(event);
        FILTERSETZEN();
        return;
    }
    if (name == "CMBVERMITTLER") {
        chosenBroker_ = event.control != nullptr ? event.control->text() : std::string();
        applyBrokerFilter(chosenBroker_);
        ABRECHNUNGENANZEIGEN();
        DTAPROVVERMITTLERPA_VO::LISTBOXSELECT(event);
        FILTERSETZEN();
        return;
    }
    DTAPROVVERMITTLERPA_VO::LISTBOXSELECT(event);
}

// By value: the filter's own broker is handed back in when the filter goes on again, and the
// filter is cleared before the broker is read.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void DTAPROVVERMITTLERPA::applyBrokerFilter(std::string chosen) {
    if (!settlements_) return;
    settlements_->clearFilter();
    filteredBroker_.clear();
    if (chosen != kAlleVermittler) {
        const std::string broker = rt::alltrim(chosen);
        filteredBroker_ = broker;
        settlements_->setFilter(
            [broker](dbf::DbServer& table) {
                return rt::alltrim(table.fieldGet("Vermittler").asString()) == broker;
            },
            "AllTrim(Vermittler)==\"" + broker + "\"");
    }
    settlements_->goTop();
    settlements_->setOrder(4);
    settlements_->goTop();
}

void DTAPROVVERMITTLERPA::FILTERSETZEN() {
    if (!booked_) return;
    if (auto* brokers = control<gui::ComboBox>("CMBVERMITTLER")) {
        brokers->setText(chosenBroker_);
        // A broker who is no longer in the list shows all settlements.
        if (brokers->currentItem() < 0) {
            chosenBroker_ = kAlleVermittler;
            brokers->setCurrentItem(0);
        }
    }
    applyBrokerFilter(chosenBroker_);
    ABRECHNUNGENANZEIGEN();
    if (grid::Browser* browser = BBBELEGE()) browser->Refresh(true);
}

// --- buttons ------------------------------------------------------------------------------------

void DTAPROVVERMITTLERPA::renewLineTable(std::unique_ptr<grid::ArrayServer>& table) {
    grid::Browser* browser = BBBELEGE();
    if (browser != nullptr && table && browser->arrayServer() == table.get())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    table = makeSettlementLineTable();
}

void DTAPROVVERMITTLERPA::PSHEINZELBELEGE() {
    switch (view_) {
        case View::OFFENEABRECHNUNGEN: {
            enableBrokerChooser(false);
            enableStatusChooser(false);
            if (gui::Control* book = control("PSHBUCHEN")) book->disable();
            setToggleCaption("Übersicht");
            // Without a selected settlement the list stays empty (not the lines without broker).
            const bool none = openSettlements_->eof();
            const std::string broker =
                none ? std::string()
                     : rt::alltrim(openSettlements_->fieldGet("Vermittler").asString());
            renewLineTable(singleLines_);
            openSums_ = {};
            const int columns = openLines_->fCount();
            singleLines_->suspendNotification();
            for (openLines_->goTop(); !none && !openLines_->eof(); openLines_->skip(1)) {
                if (rt::alltrim(openLines_->fieldGet("Vermittler").asString()) != broker) continue;
                singleLines_->append();
                for (int pos = 1; pos <= columns; ++pos)
                    singleLines_->fieldPut(pos, openLines_->fieldGet(pos));
                openSums_.commission =
                    addAmounts(openSums_.commission, openLines_->fieldGet("VProvW").asNumber());
                openSums_.reserve =
                    addAmounts(openSums_.reserve, openLines_->fieldGet("VStoRes").asNumber());
                openSums_.payout =
                    addAmounts(openSums_.payout, openLines_->fieldGet("Auszahl").asNumber());
            }
            singleLines_->resetNotification();
            openLines_->goTop();
            OFFENEBELEGEANZEIGEN();
            break;
        }
        case View::OFFENEBELEGE:
            enableBrokerChooser(false);
            enableStatusChooser(true);
            chosenBroker_ = kAlleVermittler;
            OFFENEABRECHNUNGENANZEIGEN();
            setToggleCaption("Einzelbelege");
            break;
        case View::ABRECHNUNGEN:
            enableBrokerChooser(false);
            enableStatusChooser(true);
            if (gui::Control* book = control("PSHBUCHEN")) book->disable();
            ABRECHNUNGERZEUGEN();
            setToggleCaption("Übersicht");
            ABGERECHNETEBELEGEANZEIGEN();
            break;
        case View::ABGERECHNETEBELEGE:
            enableBrokerChooser(true);
            setToggleCaption("Einzelbelege");
            ABRECHNUNGENANZEIGEN();
            FILTERSETZEN();
            break;
    }
}

void DTAPROVVERMITTLERPA::ABRECHNUNGERZEUGEN() {
    settledSums_ = {};
    renewLineTable(settledLines_);
    if (!settlements_ || !lines_) return;
    // Without a current settlement there are no lines: id 0 would collect the open ones.
    const double id = settlements_->eof() ? 0.0 : settlements_->fieldGet("AbrechID").asNumber();
    if (id <= 0) return;
    settledSums_ = collectSettledLines(*lines_, id, *settledLines_);
}

void DTAPROVVERMITTLERPA::PSHBUCHEN() {
    if (!CHECKRECHTE("PROVVERMITTPZ", "FN")) {
        KEINZUGRIFF(this, "Buchen von Vermittler-Provisionsabrechnungen");
        return;
    }
    if (view_ != View::OFFENEABRECHNUNGEN || !openSettlements_ || openSettlements_->eof()) return;
    // The rule of the button, asked again: a booked row or one without payout is never booked.
    if (openSettlements_->fieldGet("Auszahl").asNumber() == 0.0 ||
        openSettlements_->fieldGet("AbrNummer").asNumber() != 0.0)
        return;
    const std::string broker = rt::alltrim(openSettlements_->fieldGet("Vermittler").asString());
    const std::uint32_t row = openSettlements_->recNo();
    BookingResult result;
    // A write that fails is kept and named below, not shown while the gate is held.
    std::string cause;
    bool diskFull = false;
    {
        const gui::ScopedWaitCursor wait;
        const CollectedTableErrors errors;
        result = bookSettlement(fw::commissionChanges(programFolder_, dataFolder_), *settlements_,
                                *lines_, *agreements_, *openLines_, *openSettlements_);
        diskFull = result.diskFull || errors.diskFull();
        cause = diskFull ? rt::dosErrString(rt::kOsDiskFull) : errors.cause();
    }
    // The booked view's filter goes back on the table.
    if (!filteredBroker_.empty()) {
        applyBrokerFilter(filteredBroker_);
    } else {
        settlements_->setOrder(1);
        settlements_->goTop();
    }
    if (result.record != 0) bookedRecords_[row] = result.record;
    openSettlements_->goTo(row);
    if (grid::Browser* browser = BBBELEGE()) browser->Refresh(true);
    refreshButtons();
    switch (result.outcome) {
        case BookingResult::Outcome::Booked:
            gui::infoBox(this, "Hinweis",
                         "Die Provisionsabrechnung für Vermittler " + broker + " wurde\r\n" +
                             "mit der Abrechnungsnummer " + std::to_string(result.number) +
                             " gebucht!");
            break;
        case BookingResult::Outcome::Locked:
            gui::infoBox(this, "Netzwerkmeldung",
                         "Die Abrechnungsdaten werden gerade durch einen anderen\r\n"
                         "Benutzer bearbeitet. Die Provisionsabrechnung für Vermittler " +
                             broker +
                             "\r\nwurde nicht gebucht. Bitte versuchen Sie es später erneut.");
            break;
        case BookingResult::Outcome::Stale:
            gui::infoBox(this, "Hinweis",
                         "Belege des Vermittlers " + broker +
                             " wurden inzwischen an einem anderen Arbeitsplatz\r\n"
                             "abgerechnet. Die Provisionsabrechnung wurde nicht gebucht.\r\n"
                             "Bitte öffnen Sie die Vermittlerabrechnung erneut.");
            break;
        case BookingResult::Outcome::WriteFailed:
            // The booking is one change: what it had written is taken back.
            gui::infoBox(this, "Hinweis",
                         "Die Provisionsabrechnung für Vermittler " + broker +
                             " konnte nicht gespeichert werden" +
                             (cause.empty() ? std::string() : " (" + cause + ")") +
                             "\r\nund wurde nicht gebucht; nichts davon wurde gespeichert.\r\n" +
                             (diskFull ? fw::diskFullText() : "Bitte versuchen Sie es erneut."));
            break;
    }
}

void DTAPROVVERMITTLERPA::PSHDRUCKEN() {
    if (!settlements_ || !lines_) return;
    // Only a booked settlement prints (the lines of id 0 would be the open ones): the one of the
    // selected row, whichever row the settlement table stands on.
    const std::uint32_t record = settlementToPrint();
    if (record == 0) return;
    const std::uint32_t settlementRow = settlements_->recNo();
    const std::uint32_t settledRow = settledLines_ ? settledLines_->recNo() : 0;
    settlements_->goTo(record);
    printSettlement();
    settlements_->goTo(settlementRow);
    if (settledLines_ && settledRow != 0) settledLines_->goTo(settledRow);
    // The previews were windows of the main window: this one comes back to the front, drawn
    // anew, and not the window that happened to lie below them.
    toTop();
    if (QWidget* frame = frameWidget()) frame->update();
    refreshButtons();
}

bool DTAPROVVERMITTLERPA::printSettlement() {
    PrintJob job;
    job.broker.assign(10, std::string());
    const std::string broker = rt::trim(settlements_->fieldGet("Vermittler").asString());
    if (!settlements_->eof() && findBroker(broker)) {
        const char* fields[] = {"Anrede", "Vname", "Nname", "Strasse", "PLZ",
                                "Ort",    "Bank",  "Blz",   "Kontonr", "AbwInh"};
        for (int i = 0; i < 10; ++i) job.broker[i] = brokerTable_->fieldGet(fields[i]).asString();
        job.taxNumber = brokerTable_->fieldGet("Steuernr").asString();
        job.taxOffice = brokerTable_->fieldGet("Finanzamt").asString();
        job.brokerKnown = true;
    }
    job.payout = settlements_->eof() ? 0.0 : settlements_->fieldGet("Auszahl").asNumber();
    auto* letter = control<gui::CheckBox>("CHKANSCHREIBEN");
    job.withLetter = letter != nullptr && letter->isChecked();
    if (job.withLetter && !letterMayGo(job, broker)) return false;

    const bool shown = view_ == View::ABGERECHNETEBELEGE;
    ABRECHNUNGERZEUGEN();
    // The settled lines were made afresh: a grid that showed them shows the new table before
    // the previews come up. The grid stays drawn while they are shown, since the window can be
    // brought back over the letter's preview before it is closed.
    if (shown) ABGERECHNETEBELEGEANZEIGEN();
    {
        const gui::ScopedWaitCursor wait;
        // The printouts walk the lines: a grid that shows them does not follow each row, and
        // hears of the table again however the printing ends.
        const SettlementLinesQuiet quiet(*settledLines_);
        job.header = settlements_.get();
        job.items = settledLines_.get();
        if (printer_) printer_(*this, job);
    }
    return true;
}

// A letter that lacks what a business letter needs is printed only when the user wants it so.
bool DTAPROVVERMITTLERPA::letterMayGo(const PrintJob& job, const std::string& broker) {
    const std::vector<std::string> gaps = coverLetterGaps(
        CoverLetter::brokerOf(job.broker), job.brokerKnown, settlementFirm(), job.payout,
        readCoverLetterTemplate().unreadable, readMainAccount(dataFolder_));
    if (gaps.empty()) return true;
    std::string text = "Im Anschreiben an Vermittler " + broker + " fehlt:\r\n";
    for (const std::string& gap : gaps) text += "- " + gap + "\r\n";
    text +=
        "\r\nMöchten Sie die Abrechnung mit diesem Anschreiben trotzdem drucken?\r\n"
        "Mit \"Nein\" wird nichts gedruckt; Sie können die Angaben ergänzen oder\r\n"
        "die Abrechnung ohne Anschreiben drucken.";
    return gui::questionBox(this, "Hinweis", text) == gui::BoxAnswer::Yes;
}

void DTAPROVVERMITTLERPA::PSHOK() {
    close();
}

void DTAPROVVERMITTLERPA::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTAPROVVERMITTLERPA_VO::CLOSE(event);
}

void DTAPROVVERMITTLERPA::DESTRUCT() {
    if (grid::Browser* browser = BBBELEGE()) browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    for (auto* table : {&lines_, &settlements_, &vouchers_, &agreements_, &brokerTable_}) {
        if (*table) (*table)->close();
        table->reset();
    }
}

}  // namespace prov
