// The road's program folder, its registrations and main window, and the user's steps through
// the voucher list, the allocation, the payment receipt and the settlement windows.

#include "roadfixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPrinter>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/masterdata/mastertables.h"
#include "commission/settlement/dtaprovvermittlerpa.h"
#include "commission/shell/loginrights.h"
#include "apps/dornet/programservices.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/previewwindow.h"
#include "platform/runtime/strings.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace roadtest {

namespace {

// Throws instead of using a gtest assertion, because ASSERT macros only work in functions
// returning void and would only leave the function they stand in. The exception ends the whole
// set-up or step, and gtest reports it as a failure of the test.
void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("road fixture: " + what);
}

// Opens a table of a folder shared with the indexes named, for a write that keeps them.
void openWithIndexes(dbf::DbServer& table, const std::string& folder, const std::string& file,
                     const std::vector<std::string>& indexes) {
    require(table.open(folder + file, true), "open " + file);
    for (const std::string& index : indexes) require(table.setIndex(folder + index), index);
}

// Adds one row with only the fields given and checks each step, so a misspelt index or a refused
// field stops the set-up here and not later as a puzzling amount. The failure text joins file and
// field name, as in "ProvSG.dbfGesell".
void appendRow(const std::string& folder, const std::string& file,
               const std::vector<std::string>& indexes,
               const std::vector<std::pair<std::string, rt::Value>>& fields) {
    dbf::DbServer table;
    openWithIndexes(table, folder, file, indexes);
    require(table.append(), "append to " + file);
    for (const auto& [name, value] : fields) require(table.fieldPut(name, value), file + name);
    require(table.commit(), "commit " + file);
    table.close();
}

// Character fields of a dbf are padded with blanks to their width. Cutting them on the right lets
// tests compare with plain literals; values of other types pass unchanged.
rt::Value trimmed(rt::Value value) {
    if (value.isString()) return rt::Value(rt::rtrim(value.asString()));
    return value;
}

// A missing button is a non-fatal failure, so the calling step runs on. A disabled button is
// reported too, but still clicked.
void click(gui::Window& window, const char* button) {
    auto* push = window.control<gui::PushButton>(button);
    if (push == nullptr) {
        ADD_FAILURE() << "no button " << button;
        return;
    }
    EXPECT_TRUE(push->isEnabled()) << button;
    push->click();
}

// The ASSERTs leave only this function, not the step that called it. Item 0 is a valid hit, so
// only a negative result of findItem counts as not found.
void choose(gui::Window& window, const char* list, const std::string& text) {
    auto* combo = window.control<gui::ComboBox>(list);
    ASSERT_NE(combo, nullptr) << list;
    const int item = combo->findItem(text);
    ASSERT_GE(item, 0) << list << ": " << text;
    combo->chooseItem(item);
}

// The firm's letter to its brokers, with the placeholders the settlement letter fills.
constexpr const char* kLetterTemplate =
    "<<Anrede>>,\r\n"
    "\r\n"
    "anbei erhalten Sie Ihre Provisionsabrechnung.\r\n"
    "Den Auszahlungsbetrag überweisen wir auf Ihr Konto Nr. <<Kontonr>> bei der <<Bankname>>\r\n"
    "(BLZ <<BLZ>>), Kontoinhaber <<Inhaber>>.\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n";

}  // namespace

// The order matters: the old current folder is remembered first, process-wide state is reset
// before anything is built, the tables and the letter exist before the program's start code runs,
// and the main window comes last. TearDown undoes this roughly backwards.
void CommissionRoad::SetUp() {
    previousFolder_ = std::filesystem::current_path().string();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("road");
    program_ = scratch_->withSlash();
    // The settings are shared by the whole process, so whatever an earlier test left in them is
    // replaced by the defaults before the first table is opened.
    dbf::dbSettings() = dbf::DbSettings{};
    prov::resetShellVariables();
    prov::resetLoginState();
    shell::resetGlobalStores();
    fw::clearServiceRegistry();
    prov::setProgramFolder(program_);

    // The main program's data: two customers, an empty contract table and the brokers,
    // and the letterhead of the firm.
    testdata::buildCustomerData(program_, {.customers = 2});
    testdata::ContractDataSpec contracts;
    contracts.contracts = 0;
    contracts.customers = 2;
    contracts.dependents = false;
    testdata::buildContractData(program_, contracts);
    // The returned folder is joined directly with file names from here on, so it has to end with a
    // separator, as program_ does.
    data_ = testdata::buildCommissionData(program_);
    {
        schema::BuildContext ctx;
        ctx.programFolder = program_;
        ctx.addressFolder = program_;
        schema::STEUERDBF(ctx, "Voll");
        dbf::DbServer firm;
        require(firm.open(program_ + "Steuer.dbf", true), "Steuer.dbf");
        firm.goTop();
        // After goTop, eof means the table has no row yet. One is appended then, since the
        // letterhead line needs a record to be written to.
        if (firm.eof()) require(firm.append(), "Steuer.dbf row");
        firm.fieldPut("ZEILE1", rt::Value(std::string(kFirm)));
        require(firm.commit(), "Steuer.dbf");
    }
    {
        // The broker's address, bank and tax data in the main program's broker table.
        dbf::DbServer brokers;
        openWithIndexes(brokers, program_, "Vermitt.dbf",
                        {"Vermitt.ntx", "Vermitt2.ntx", "Vermitt3.ntx"});
        bool found = false;
        // The skip still runs once after the match, before the loop condition ends the loop. The
        // fields must therefore be written and committed inside the body, while the broker's
        // record is the current one.
        for (brokers.goTop(); !brokers.eof() && !found; brokers.skip()) {
            if (rt::alltrim(brokers.fieldGet("VermittNr").asString()) != kBroker) continue;
            found = true;
            const std::pair<const char*, const char*> fields[] = {
                {"Strasse", "Lindenweg 4"},   {"PLZ", "80331"},       {"Bank", "Stadtsparkasse"},
                {"Blz", "90020000"},          {"Kontonr", "4711815"}, {"Steuernr", "143/222/33344"},
                {"Finanzamt", "München III"},
            };
            for (const auto& [name, value] : fields)
                require(brokers.fieldPut(name, rt::Value(std::string(value))), name);
            require(brokers.commit(), "Vermitt.dbf");
        }
        require(found, "broker V100 in Vermitt.dbf");
    }

    // The commission master data as the firm set it up: the insurer's commission agreement,
    // the bank account, the broker's agreement on scheme 1 with a reserve of 10 % up to 500,00
    // and nothing collected yet, and the cover letter's template.
    appendRow(data_, "ProvSG.dbf", {"ProvSG_1.ntx"},
              {{"Gesell", rt::Value(std::string(kInsurer))}, {"Provision", rt::Value(true)}});
    appendRow(data_, "ProvKto.dbf", {"ProvKto1.ntx", "ProvKto2.ntx"},
              {{"Konto", rt::Value(1)},
               {"Bezeich", rt::Value(std::string("Geschäftskonto"))},
               {"KontoNr", rt::Value(std::string("4711000815"))},
               {"KontoBLZ", rt::Value(std::string("54321000"))},
               {"Institut", rt::Value(std::string("Lindentaler Sparkasse"))},
               {"HauptKonto", rt::Value(true)}});
    // With 10 % and nothing collected, a commission of 250,00 keeps back 25,00 and pays out
    // 225,00, the figures the LargeBase test expects. From this start the limit of 500,00
    // corresponds to 5.000,00 of commission.
    appendRow(data_, "ProvSV.dbf", {"ProvSV_1.ntx"},
              {{"Vermittler", rt::Value(std::string(kBroker))},
               {"Provision", rt::Value(true)},
               {"Schema", rt::Value(std::string("Schema 1"))},
               {"StornoRes", rt::Value(10.0)},
               {"StornoMax", rt::Value(500.0)},
               {"StornoKto", rt::Value(0.0)}});
    {
        // Binary mode writes the template's "\r\n" unchanged; text mode on Windows would turn it
        // into "\r\r\n". The block closes the file before the program runs.
        std::ofstream letter(data_ + "AnschreibenAbrechnung.txt", std::ios::binary);
        letter << kLetterTemplate;
    }

    // Time stands still on 30.06.2026, so dates that come from the clock are the same on every
    // run. The guard refers to clock_, which must therefore outlive it, and both are in place
    // before the start code below.
    clock_ = std::make_unique<rt::FixedClock>(rt::Date::fromYmd(2026, 6, 30), rt::TimeOfDay{});
    clockGuard_ = std::make_unique<rt::ScopedClock>(*clock_);
    desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);

    // What the program's start does: its defaults and registrations (as dornet's main), the
    // administrator logged in, and the main window with its colours and line groups.
    fwc::__START();
    prov::registerProgramServices();
    ADDGLOBAL("USERNAME", rt::Value(std::string("PRUEFER")));
    // The result of a login is set directly, so no login dialog has to be scripted in each test.
    prov::ISTADMINISTRATOR = true;
    prov::RECHTELISTE.clear();
    main_ = std::make_unique<prov::WINSHELL>();
    main_->setSize({1400, 1000});
    main_->show();
    main_->FARBENDEFINIEREN();
    main_->SYSTEMGRUNDLAGEN();
    processEvents();
}

// Child windows are closed while the main window still exists, and the main window goes before the
// desktop and clock guards that it was created under. This also runs after a SetUp that threw:
// closeWindows returns at once when there is no main window.
void CommissionRoad::TearDown() {
    for (const char* name :
         {"DTAPROVGESELLZUORDNEN", "DTAPROVVERMITTLERPA", "DTAPROVGESELLPE", "DTAPROVGESELLPA"})
        closeWindows(name);
    main_.reset();
    processEvents();
    desktopGuard_.reset();
    clockGuard_.reset();
    prov::setRightsCheck({}, {});
    prov::resetLoginState();
    fw::clearServiceRegistry();
    shell::resetGlobalStores();
    prov::resetShellVariables();
    std::error_code ec;
    // The process must leave the scratch folder before it is removed, as Windows does not delete a
    // current folder. The error_code overload keeps a failure here from throwing and skipping the
    // removal.
    std::filesystem::current_path(previousFolder_, ec);
    scratch_.reset();
}

// Moves the clock that SetUp installed, so it can be called only after SetUp. Later questions for
// today's date get the new day without a new guard.
void CommissionRoad::setToday(rt::Date day) {
    clock_->setToday(day);
}

// Qt's processEvents does not reliably carry out deleteLater when called outside a running event
// loop, so those deletions are sent explicitly. Several passes are made because handling one event
// can post further events or deletions.
void CommissionRoad::processEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// --- the firm's data ----------------------------------------------------------------------------

void CommissionRoad::addContracts(const std::vector<RoadContract>& contracts) const {
    // All contracts go to the customer in the first record of Adressen.dbf. Number and name are
    // read from there, not assumed, so that the contract rows agree with the address table.
    dbf::DbServer customers;
    require(customers.open(program_ + "Adressen.dbf", true), "Adressen.dbf");
    customers.goTop();
    const rt::Value number = customers.fieldGet("Adressnr");
    const rt::Value name = customers.fieldGet("Nname");
    customers.close();
    std::vector<testdata::ContractFields> rows;
    rows.reserve(contracts.size());
    for (const RoadContract& c : contracts) {
        // The contract number doubles as the day in January 2025 on which the contract begins:
        // contract 1 begins on 01.01.2025. This gives each contract its own date and limits vnr to
        // 1 to 31. The one net amount passed in fills Netto, JahrNetto and Beitrag alike.
        rows.push_back({{"Adressnr", number},
                        {"Nname", name},
                        {"V_Nr", rt::Value(c.vnr)},
                        {"Verssparte", rt::Value(c.line)},
                        {"Gesell", rt::Value(std::string(kInsurer))},
                        {"VersNr", rt::Value(c.policy)},
                        {"Beginn", rt::Value(rt::Date::fromYmd(2025, 1, c.vnr))},
                        {"Ende", rt::Value(rt::Date::fromYmd(2030, 1, 1))},
                        {"Zahlweise", rt::Value(std::string("1/1"))},
                        {"Netto", rt::Value(c.netto)},
                        {"JahrNetto", rt::Value(c.netto)},
                        {"Beitrag", rt::Value(c.netto)},
                        {"BewSumme", rt::Value(c.bewSumme)},
                        {"Vertrag", rt::Value(c.state)},
                        {"Vermittler", rt::Value(std::string(kBroker))},
                        {"Waehrung", rt::Value(std::string("EUR"))}});
    }
    testdata::appendContracts(program_, rows);
}

void CommissionRoad::setContractState(int vnr, const std::string& state) const {
    dbf::DbServer contracts;
    std::vector<std::string> indexes = {"Vertrag.ntx"};
    // The first index has no number, so the names are Vertrag.ntx and then Vertrag2.ntx to
    // Vertrag9.ntx. All nine are attached so that the changed row stays in step with each of them.
    for (int n = 2; n <= 9; ++n) indexes.push_back("Vertrag" + std::to_string(n) + ".ntx");
    openWithIndexes(contracts, program_, "Vertrag.dbf", indexes);
    bool found = false;
    for (contracts.goTop(); !contracts.eof() && !found; contracts.skip()) {
        // Numeric fields arrive as double, so the number is rounded to a whole one before it is
        // compared.
        if (std::lround(contracts.fieldGet("V_Nr").asNumber()) != vnr) continue;
        // found becomes true only when both the write and the commit succeed. A refused write
        // therefore ends in the same exception below as an unknown contract number.
        found = contracts.fieldPut("Vertrag", rt::Value(state)) && contracts.commit();
    }
    require(found, "contract " + std::to_string(vnr));
}

// The rates are percentages: with an agency rate of 3.0, a valuation sum of 32.000,00 makes the
// allocation propose 960,00. Schluessel repeats insurer and line in capitals without a separator
// and has to agree with the two fields it is built from.
void CommissionRoad::addSchemeRow(const std::string& line, double agency, double broker) const {
    appendRow(data_, "TabSchem.dbf", {"TabSch1.ntx", "TabSch2.ntx", "TabSch3.ntx"},
              {{"Gesell", rt::Value(std::string(kInsurer))},
               {"Verssparte", rt::Value(line)},
               {"Risikonr", rt::Value(std::string())},
               {"AGProvP", rt::Value(agency)},
               {"VProvP1", rt::Value(broker)},
               {"Schluessel", rt::Value(rt::upper(kInsurer) + rt::upper(line))}});
}

void CommissionRoad::markReserveLines(const std::vector<std::string>& lines) {
    // The script has to be in place before the menu command at the end, because the modal dialog
    // is answered from inside that call. The lambda refers to lines and runs before this function
    // returns.
    gui::test::ModalScript script;
    script.expectDialog("DLGSTORNORESERVE", [&](gui::DialogWindow& d) {
        auto* grid = d.control<grid::Browser>("BBSTORNORESERVE");
        ASSERT_NE(grid, nullptr);
        for (const std::string& line : lines) {
            const int row = rowShowing(*grid, 2, line);
            ASSERT_GT(row, 0) << line;
            // PSHMARK is pressed with no row argument, so the wanted row has to be made the
            // current one before each click.
            ASSERT_TRUE(grid->SetCurrentRow(row));
            click(d, "PSHMARK");
        }
        click(d, "PSHOK");
    });
    mainWindow().EINSTELLUNGENSTORNORESERVE();
}

// --- the user's steps ---------------------------------------------------------------------------

template <class W>
W& CommissionRoad::child(const char* className) const {
    // The cast gives null both when no window of that class name is open and when the open one is
    // not a W. It throws because a reference cannot express "none".
    auto* window = dynamic_cast<W*>(main_->FINDCHILDCLASS(className));
    if (window == nullptr) throw std::runtime_error(std::string(className) + " is not open");
    return *window;
}

template <class W>
W& CommissionRoad::openThrough(void (prov::WINSHELL::*command)(), const char* className) {
    (mainWindow().*command)();
    // Pending events are worked off before the lookup, so callers get a window that has finished
    // opening. The reference is valid only until that window is closed.
    processEvents();
    return child<W>(className);
}

prov::DTAPROVGESELLPA& CommissionRoad::voucherList() {
    return openThrough<prov::DTAPROVGESELLPA>(&prov::WINSHELL::ABRECHNUNGGESELLPA,
                                              "DTAPROVGESELLPA");
}

// Returns the BelegID of the new voucher, which the later steps use to find it in the grids and
// tables. The voucher list stays open behind it.
int CommissionRoad::enterVoucher(const VoucherInput& voucher) {
    prov::DTAPROVGESELLPA& list = voucherList();
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [&](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", kInsurer);
        // The line is "Sach" for each voucher, whatever contract it is later allocated to: the
        // LargeBase test allocates such a voucher to a "Leben" contract.
        choose(d, "CMBSPARTE", "Sach");
        d.control("SLEGESBELEGNR")->setText(voucher.number);
        d.control("SLEGESDATUM")->setText(voucher.date);
        // The amounts are set as numbers through the control's own VALUE, so this step does not
        // depend on how a typed amount is written. Typing into cells is what typeInto is for.
        d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(voucher.sum);
        d.control<fw::SLENUMERIC>("SLEPROVBETRAG")->VALUE(voucher.payout);
        click(d, "PSHOK");
        EXPECT_TRUE(d.isEnded()) << "the voucher dialog stayed open";
    });
    click(list, "PSHNEU");
    processEvents();
    // The new voucher has the highest number.
    int highest = 0;
    dbf::DbServer vouchers;
    // The number is read from the stored table through a separate shared open, so it proves that
    // the voucher was saved. With no rows the result would be 0.
    require(vouchers.open(data_ + "ProvGB.dbf", true), "ProvGB.dbf");
    for (vouchers.goTop(); !vouchers.eof(); vouchers.skip())
        highest = std::max(highest, int(std::lround(vouchers.fieldGet("BelegID").asNumber())));
    return highest;
}

prov::DTAPROVGESELLZUORDNEN& CommissionRoad::openAllocation(int belegId) {
    prov::DTAPROVGESELLPA& list = voucherList();
    grid::Browser* grid = list.BBBELEGE();
    // Column 1 of the list shows the voucher number. Grid rows count from 1, which leaves 0 free
    // to mean "not listed".
    const int row = rowShowing(*grid, 1, std::to_string(belegId));
    if (row == 0) throw std::runtime_error("voucher " + std::to_string(belegId) + " not listed");
    require(grid->SetCurrentRow(row), "voucher row");
    click(list, "PSHZUORDNEN");
    processEvents();
    return child<prov::DTAPROVGESELLZUORDNEN>("DTAPROVGESELLZUORDNEN");
}

// Books the receipt of a voucher's payment on the date given. It returns void so that ASSERT can
// be used; after such a failure the test itself still runs on.
void CommissionRoad::bookPayment(int belegId, const std::string& date) {
    auto* window =
        &openThrough<prov::DTAPROVGESELLPE>(&prov::WINSHELL::ABRECHNUNGGESELLPE, "DTAPROVGESELLPE");
    grid::Browser* grid = window->BBBELEGE();
    const int row = rowShowing(*grid, 1, std::to_string(belegId));
    ASSERT_GT(row, 0) << "voucher " << belegId << " is not offered for payment";
    ASSERT_TRUE(grid->SetCurrentRow(row));
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [&](gui::DialogWindow& d) {
        // The dialog class is the same one enterVoucher fills. Comparing the number first makes
        // sure the date goes to the voucher selected in the grid.
        EXPECT_EQ(d.control("SLEBELEGID")->text(), std::to_string(belegId));
        d.control("SLEZAHLDATUM")->setText(date);
        click(d, "PSHOK");
        EXPECT_TRUE(d.isEnded()) << "the payment was not taken";
    });
    click(*window, "PSHBUCHEN");
    click(*window, "PSHOK");
    processEvents();
}

prov::DTAPROVVERMITTLERPA& CommissionRoad::openSettlementWindow() {
    return openThrough<prov::DTAPROVVERMITTLERPA>(&prov::WINSHELL::ABRECHNUNGVERMITTLER,
                                                  "DTAPROVVERMITTLERPA");
}

// Prints what is selected in the window and returns the text of the printouts. PSHDRUCKEN opens
// previews, the runner is called for each one, prints it to a PDF file and reads the text back. A
// printout that does not appear leaves its string empty, so callers have to check for the text
// they expect.
Printout CommissionRoad::printSelected(prov::DTAPROVVERMITTLERPA& window, const std::string& tag) {
    Printout printed;
    ++printRuns_;
    int previews = 0;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        const std::string caption = preview.caption();
        // Run and preview number keep each file name unique within a test: the first run gives
        // abrechnung-1-1.pdf and abrechnung-1-2.pdf, a following reprint starts with
        // nachdruck-2-1.pdf.
        const std::string pdf = program_ + tag + "-" + std::to_string(printRuns_) + "-" +
                                std::to_string(++previews) + ".pdf";
        {
            gui::test::ModalScript script;
            // Printing asks for the printer set-up. The script accepts it and redirects the
            // printer to the PDF file, so no real printer is needed.
            script.expectPrinterSetup(true, [&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(pdf));
            });
            EXPECT_TRUE(preview.pane().print()) << caption;
        }
        preview.close();
        // The caption was copied before the preview closed and alone decides where the text goes.
        // A caption other than these two fails the test, so an additional printout cannot go
        // unnoticed.
        if (caption == "Abrechnung")
            printed.settlement = reporttest::pdfText(pdf);
        else if (caption == "Anschreiben")
            printed.letter = reporttest::pdfText(pdf);
        else
            ADD_FAILURE() << "an unexpected printout: " << caption;
    });
    click(window, "PSHDRUCKEN");
    processEvents();
    return printed;
}

// Selects the broker's open settlement, books it, prints it and closes the window, in that order.
// expectedNumber is the settlement number the program must assign, since it is part of the message
// box text expected below.
Printout CommissionRoad::bookAndPrint(const std::string& broker, int expectedNumber) {
    prov::DTAPROVVERMITTLERPA& window = openSettlementWindow();
    grid::Browser& grid = *window.BBBELEGE();
    const int row = rowWhere(grid, "Vermittler", broker);
    EXPECT_GT(row, 0) << "no open settlement of " << broker;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded above
    // and an empty Printout ends the step.
    if (row == 0) return {};
    EXPECT_TRUE(grid.SetCurrentRow(row));
    // SetCurrentRow moves the grid only; the window's own handler for a selected cell is called
    // here directly, with the same row and the first column.
    window.CELLSELECT({&grid, row, 1});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Die Provisionsabrechnung für Vermittler " + broker +
                                                 " wurde\r\nmit der Abrechnungsnummer " +
                                                 std::to_string(expectedNumber) + " gebucht!");
        click(window, "PSHBUCHEN");
    }
    // The script for the booking message has already gone out of scope, so the printing below
    // works with scripts of its own.
    Printout printed = printSelected(window, "abrechnung");
    click(window, "PSHOK");
    processEvents();
    return printed;
}

Printout CommissionRoad::reprint(int abrechId) {
    prov::DTAPROVVERMITTLERPA& window = openSettlementWindow();
    // A booked settlement is looked up under this status, and then by broker. Unlike bookAndPrint
    // this step books nothing, so no message box is scripted.
    choose(window, "CMBBELEGSTATUS", "Abrechnung gebucht");
    choose(window, "CMBVERMITTLER", kBroker);
    grid::Browser& grid = *window.BBBELEGE();
    const int row = rowShowing(grid, 1, std::to_string(abrechId));
    EXPECT_GT(row, 0) << "settlement " << abrechId << " is not listed";
    if (row == 0) return {};
    EXPECT_TRUE(grid.SetCurrentRow(row));
    window.CELLSELECT({&grid, row, 1});
    Printout printed = printSelected(window, "nachdruck");
    click(window, "PSHOK");
    processEvents();
    return printed;
}

void CommissionRoad::closeWindows(const char* className) {
    if (!main_) return;
    // The window is looked up again in each round, because the earlier pointer may be dangling
    // once the events have been processed. This also closes several windows of one class, up to
    // four.
    for (int tries = 0; tries < 4; ++tries) {
        gui::Window* window = main_->FINDCHILDCLASS(className);
        if (window == nullptr) return;
        window->close();
        processEvents();
    }
}

// --- reading the stored data --------------------------------------------------------------------

rt::Value CommissionRoad::field(const std::string& table, std::uint32_t record,
                                const std::string& name) const {
    // Each call opens the table anew and shared, so it reads what is stored at that moment, even
    // while the program's windows have the table open. No index is set; the record is reached by
    // its number.
    dbf::DbServer t;
    require(t.open(data_ + table, true), "open " + table);
    require(t.goTo(record), table + " record " + std::to_string(record));
    return trimmed(t.fieldGet(name));
}

std::uint32_t CommissionRoad::recordOf(const std::string& table, const std::string& name,
                                       const rt::Value& value) const {
    dbf::DbServer t;
    require(t.open(data_ + table, true), "open " + table);
    for (t.goTop(); !t.eof(); t.skip()) {
        const rt::Value v = trimmed(t.fieldGet(name));
        // Numbers match numbers exactly, and strings match without their trailing blanks. A number
        // never matches a string, so recordOf with rt::Value(1) does not find the text "1".
        if (v.isNumber() && value.isNumber()
                ? v.asNumber() == value.asNumber()
                : v.isString() && value.isString() && v.asString() == rt::rtrim(value.asString()))
            return t.recNo();
    }
    // Records of a dbf count from 1, so 0 can stand for "no such row".
    return 0;
}

std::uint32_t CommissionRoad::rows(const std::string& table) const {
    dbf::DbServer t;
    require(t.open(data_ + table, true), "open " + table);
    return t.countVisible();
}

rt::Value CommissionRoad::contractField(int vnr, const std::string& name) const {
    dbf::DbServer t;
    // Contracts belong to the main program's tables, so this reads from program_, while field and
    // recordOf read from data_.
    require(t.open(program_ + "Vertrag.dbf", true), "open Vertrag.dbf");
    for (t.goTop(); !t.eof(); t.skip())
        if (std::lround(t.fieldGet("V_Nr").asNumber()) == vnr) return trimmed(t.fieldGet(name));
    ADD_FAILURE() << "no contract " << vnr;
    return {};
}

// Returns the record numbers of the voucher's lines in the order they are stored, without those
// marked as deleted. They are meant for field(); a pack of the table would renumber the records
// and make them stale.
std::vector<std::uint32_t> CommissionRoad::linesOf(int belegId) const {
    std::vector<std::uint32_t> records;
    dbf::DbServer t;
    require(t.open(data_ + "TabProZ.dbf", true), "open TabProZ.dbf");
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && std::lround(t.fieldGet("BelegID").asNumber()) == belegId)
            records.push_back(t.recNo());
    return records;
}

std::pair<double, double> CommissionRoad::scheme(const std::string& line) const {
    dbf::DbServer t;
    require(t.open(data_ + "TabSchem.dbf", true), "open TabSchem.dbf");
    for (t.goTop(); !t.eof(); t.skip())
        if (rt::alltrim(t.fieldGet("Gesell").asString()) == kInsurer &&
            rt::alltrim(t.fieldGet("Verssparte").asString()) == line)
            return {t.fieldGet("AGProvP").asNumber(), t.fieldGet("VProvP1").asNumber()};
    ADD_FAILURE() << "no scheme row of " << line;
    return {};
}

// --- grids --------------------------------------------------------------------------------------

int columnOf(const grid::Browser& grid, const std::string& field) {
    // The result counts from 0 like the list it searches, while cellText counts columns from 1;
    // hence the "+ 1" in cellOf and rowWhere. Upper and lower case of the field name do not
    // matter.
    const auto& open = grid.ColumnOpenList();
    for (std::size_t i = 0; i < open.size(); ++i)
        if (rt::upper(open[i]->source()) == rt::upper(field)) return int(i);
    return -1;
}

std::string cellOf(const grid::Browser& grid, int row, const std::string& field) {
    const int column = columnOf(grid, field);
    // A column that is not there gives "?", so a comparison with an empty cell does not pass by
    // mistake.
    if (column < 0) return "?";
    return rt::alltrim(grid.cellText(row, column + 1));
}

int rowShowing(const grid::Browser& grid, int column, const std::string& text) {
    // The whole trimmed cell has to be equal, so looking for voucher "1" does not stop at "10".
    // The first match from the top wins, and 0 means none.
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (rt::alltrim(grid.cellText(row, column)) == text) return row;
    return 0;
}

int rowWhere(const grid::Browser& grid, const std::string& field, const std::string& text) {
    const int column = columnOf(grid, field);
    // A missing column and a missing row both give 0, so callers need a single check.
    return column < 0 ? 0 : rowShowing(grid, column + 1, text);
}

std::vector<std::string> columnTexts(const grid::Browser& grid, const std::string& field) {
    std::vector<std::string> cells;
    for (int row = 1; row <= grid.rowCount(); ++row) cells.push_back(cellOf(grid, row, field));
    return cells;
}

bool tick(grid::Browser& grid, int row, const std::string& field, bool on) {
    // Goes through the grid's model, as the check box itself does, so the program's reaction to
    // the tick runs. Rows count from 1 here and from 0 in the model: row 1 becomes index 0. The
    // result tells whether the model took the change.
    QAbstractItemModel* model = grid.model();
    return model->setData(model->index(row - 1, columnOf(grid, field)),
                          on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool typeInto(grid::Browser& grid, int row, const std::string& field, const std::string& text) {
    // The text is passed in the form a user types, such as "1.050,00", so its conversion to a
    // number is part of what is tested.
    QAbstractItemModel* model = grid.model();
    return model->setData(model->index(row - 1, columnOf(grid, field)),
                          QString::fromStdString(text), Qt::EditRole);
}

// --- printed text -------------------------------------------------------------------------------

std::vector<std::string> wordsAfter(const std::string& text, const std::string& label) {
    std::vector<std::string> words;
    // Only the first place where the label occurs counts, and only the rest of that line: "Gesamt
    // Abrechnung: 250,00 25,00 225,00" gives three words. A missing label and a label at the end
    // of its line both give an empty list.
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return words;
    const std::size_t end = text.find('\n', at);
    std::istringstream rest(text.substr(
        at + label.size(), end == std::string::npos ? std::string::npos : end - at - label.size()));
    for (std::string word; rest >> word;) words.push_back(word);
    return words;
}

std::string withoutLineOf(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return text;
    const std::size_t begin = text.rfind('\n', at);
    const std::size_t end = text.find('\n', at);
    // The line goes together with the break before it, while the one after it stays: "a\nDatum
    // x\nb" becomes "a\nb". If the label is in the first line, nothing is kept before it and the
    // result begins with a line break.
    return text.substr(0, begin == std::string::npos ? 0 : begin) +
           (end == std::string::npos ? std::string() : text.substr(end));
}

}  // namespace roadtest
