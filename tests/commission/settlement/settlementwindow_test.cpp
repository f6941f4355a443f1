// The settlement window over real tables: its four views, booking from the open settlements,
// the booked settlements filtered by broker, printing's gathered data, the layout on resize.

#include <QPrinter>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "commission/allocation/allocationgridview.h"
#include "commission/settlement/settlementforms.h"
#include "commission/settlement/settlementregister.h"
#include "commission/settlement/dtaprovvermittlerpa.h"
#include "commission/shell/loginrights.h"
#include "framework/changegroups.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/celleditor.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "commission/settlement/rptabrechnungvermittler.h"
#include "platform/report/pagetarget.h"
#include "platform/report/previewwindow.h"
#include "settlementfixture.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/formcheck.h"
#include "tests/support/fulldisk.h"
#include "tests/support/gateheld.h"
#include "tests/support/placement.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using settlementtest::Line;
using settlementtest::SettlementTest;
using Window = prov::DTAPROVVERMITTLERPA;
using View = prov::DTAPROVVERMITTLERPA::View;

class SettlementWindow : public SettlementTest {
protected:
    // Two brokers with open lines: V200 appears first, V100 has a reserve and an unpaid line.
    void twoBrokers() {
        addAgreement("V200", true, 0, 0, 0);
        addAgreement("V100", true, 10, 500, 480);
        addVoucher(1, today());
        addVoucher(2, {});
        addLines({{"V200", "Hausrat", 70, 1, false, 0, "Zeller"},
                  {"V100", "Leben", 100, 1, false, 0, "Becker"},
                  {"V100", "Leben", 150, 2, false, 0, "Adam"},
                  {"V100", "Leben", 300, 1, false, 0, "Christ"},
                  {"V300", "Hausrat", 0, 2, false, 0, "Dorn"}});
    }

    static std::vector<std::string> column(const grid::Browser& grid, int col) {
        std::vector<std::string> texts;
        for (int row = 1; row <= grid.rowCount(); ++row) texts.push_back(grid.cellText(row, col));
        return texts;
    }
    static std::vector<std::string> captions(const grid::Browser& grid) {
        std::vector<std::string> texts;
        for (grid::Column* c : grid.ColumnOpenList()) texts.push_back(c->Caption());
        return texts;
    }
    // Selects the row as a click on it does.
    static void select(Window& w, int row) {
        ASSERT_TRUE(w.BBBELEGE()->SetCurrentRow(row));
        w.CELLSELECT({w.BBBELEGE(), row, 1});
    }
    static int rowOfBroker(const grid::Browser& grid, const std::string& broker) {
        for (int row = 1; row <= grid.rowCount(); ++row)
            for (int col = 1; col <= 4; ++col)
                if (grid.cellText(row, col) == broker) return row;
        return 0;
    }
    static bool enabled(Window& w, const char* name) { return w.control(name)->isEnabled(); }
    // Whether the cell's whole text fits the room the style paints a cell's text in (its text
    // rectangle less the focus frame's margin and a pixel on either side, as Qt's item views
    // draw it), to the part of a pixel: a text wider by any part of one is cut short with "…".
    static bool showsWhole(grid::Browser& grid, int row, int col) {
        const QTableView& view = *grid.view();
        QStyleOptionViewItem cell;
        cell.initFrom(&view);
        cell.rect = view.visualRect(grid.model()->index(row - 1, col - 1));
        cell.features = QStyleOptionViewItem::HasDisplay;
        cell.text = QString::fromStdString(grid.cellText(row, col));
        const QStyle& style = *view.style();
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int room =
            style.subElementRect(QStyle::SE_ItemViewItemText, &cell, &view).width() - 2 * margin;
        return room >= QFontMetricsF(view.font()).horizontalAdvance(cell.text);
    }
    // A broker's fields completed by a street, a postcode and a bank connection, so that his
    // letter lacks nothing.
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static Fields withAddressAndBank(Fields fields) {
        const Fields more = {{"Strasse", "Weg 1"},  {"PLZ", "80331"},    {"Ort", "München"},
                             {"Bank", "Sparkasse"}, {"Blz", "90010000"}, {"Kontonr", "123456"}};
        for (const auto& field : more) {
            const bool given = std::any_of(fields.begin(), fields.end(),
                                           [&](const auto& f) { return f.first == field.first; });
            if (!given) fields.push_back(field);
        }
        return fields;
    }
    static void choose(Window& w, const char* status) {
        auto* chooser = w.control<gui::ComboBox>("CMBBELEGSTATUS");
        chooser->chooseItem(chooser->findItem(status));
    }
    // Books the selected open settlement as the user does, answering the box that tells its
    // number.
    static void book(Window& w) {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "gebucht!");
        w.control<gui::PushButton>("PSHBUCHEN")->click();
    }
    // The texts of a printout's pages as the preview would show them, empty ones left out.
    template <typename Report>
    static std::vector<std::string> recordedTexts(Report& report) {
        report::Recorder recorder;
        fw::RPPRINTER device(nullptr, report);
        Report::setUpDevice(device);
        EXPECT_TRUE(device.run(recorder, report::OutputKind::Preview, "test"));
        std::vector<std::string> texts;
        for (const report::Page& page : recorder.pages())
            for (const report::TextItem& t : page.texts())
                if (!rt::trim(t.text).empty()) texts.push_back(rt::trim(t.text));
        return texts;
    }
    // The text drawn right after the given one ("" when there is none).
    static std::string after(const std::vector<std::string>& texts, const std::string& text) {
        const auto at = std::find(texts.begin(), texts.end(), text);
        return at == texts.end() || at + 1 == texts.end() ? std::string() : *(at + 1);
    }
};

TEST_F(SettlementWindow, WithoutAnyBrokerAgreementTheWindowSaysSoAndDoesNotOpen) {
    addAgreement("V100", false, 0, 0, 0);
    prov::registerSettlementServices();
    gui::Window owner;
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok,
                     "Es existieren noch keine Vermittler, bei welchen\r\n"
                     "ein Schema für eine vorhandene Provisionsverein-\r\nbarung");
    EXPECT_EQ(fw::createWindow("DTAPROVVERMITTLERPA", owner), nullptr);
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    processEvents();
}

// While another workstation's save holds the commission tables' gate, the selection reads none
// of the lines (it would find a voucher's lines half written): it says so and does not open.
TEST_F(SettlementWindow, WhileAnotherWorkstationSavesTheLinesTheSelectionWaitsAndSaysSo) {
    twoBrokers();
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 300;
    {
        const testsupport::GateHeldElsewhere other(fw::commissionChanges(folder(), data()));
        ASSERT_TRUE(other.held());
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "Die Vermittlerabrechnung ist daher nicht möglich.");
        Window w(nullptr, data(), folder());
        EXPECT_TRUE(w.closedAtStart());
        EXPECT_NE(script.shown().at(0).text.find("anderen Arbeitsplatz"), std::string::npos);
    }
    processEvents();
    dbf::dbSettings() = saved;
    Window again(nullptr, data(), folder());
    EXPECT_FALSE(again.closedAtStart());
    EXPECT_EQ(column(*again.BBBELEGE(), 3), (std::vector<std::string>{"V100", "V200", "V300"}));
}

TEST_F(SettlementWindow, ItOpensOnTheOpenSettlementsSortedByBroker) {
    twoBrokers();
    // Missing tables are made before they are opened.
    std::filesystem::remove(data() + "TabProA.dbf");
    prov::registerSettlementServices();
    gui::Window owner;
    gui::Window* made = fw::createWindow("DTAPROVVERMITTLERPA", owner);
    ASSERT_NE(made, nullptr);
    auto& w = dynamic_cast<Window&>(*made);
    EXPECT_EQ(w.caption(), "Vermittler [Provisionsabrechnung]");
    EXPECT_EQ(w.view(), View::OFFENEABRECHNUNGEN);
    EXPECT_TRUE(std::filesystem::exists(data() + "TabProA.dbf"));

    grid::Browser& grid = *w.BBBELEGE();
    EXPECT_EQ(
        captions(grid),
        (std::vector<std::string>{
            "Abrechnung\r\nNummer:", "Abrechnung\r\nDatum:", "Vermittler:", "Name:",
            "Vermittler\r\nProvision:", "davon ohne Pro-\r\nvisionseingang:",
            "Zahlungs-\r\neingang:", "Vermittler\r\nStornores.:", "Vermittler\r\nAuszahlung:"}));
    EXPECT_EQ(column(grid, 3), (std::vector<std::string>{"V100", "V200", "V300"}));
    EXPECT_EQ(column(grid, 9), (std::vector<std::string>{"380,00", "70,00", "0,00"}));
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"", "", ""}));

    auto* status = w.control<gui::ComboBox>("CMBBELEGSTATUS");
    EXPECT_EQ(status->text(), "Abrechnung offen");
    auto* brokers = w.control<gui::ComboBox>("CMBVERMITTLER");
    EXPECT_EQ(brokers->itemCount(), 3);
    EXPECT_EQ(brokers->text(), "<alle>");
    EXPECT_FALSE(enabled(w, "CMBVERMITTLER"));
    EXPECT_TRUE(w.control<gui::CheckBox>("CHKANSCHREIBEN")->isChecked());

    // "Buchen" follows the selected row: a payout and no number.
    select(w, 3);
    EXPECT_FALSE(enabled(w, "PSHBUCHEN"));
    select(w, 2);
    EXPECT_TRUE(enabled(w, "PSHBUCHEN"));
    EXPECT_EQ(w.chosenBroker(), "V200");
    EXPECT_TRUE(testsupport::screenshot(w, "settlement_open"));
    made->close();
    processEvents();
}

TEST_F(SettlementWindow, EinzelbelegeShowsTheBrokersOpenLinesWithTheirSumsAndReturns) {
    twoBrokers();
    Window w(nullptr, data(), folder());
    select(w, 1);  // V100
    w.PSHEINZELBELEGE();
    EXPECT_EQ(w.view(), View::OFFENEBELEGE);
    EXPECT_EQ(w.control("PSHEINZELBELEGE")->text(), "Übersicht");
    EXPECT_FALSE(enabled(w, "CMBBELEGSTATUS"));
    EXPECT_FALSE(enabled(w, "PSHBUCHEN"));
    grid::Browser& grid = *w.BBBELEGE();
    ASSERT_EQ(grid.ColumnOpenList().size(), 19u);
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"Becker", "Adam", "Christ"}));
    EXPECT_EQ(grid.footerText(15), "550,00");
    EXPECT_EQ(grid.footerText(16), "20,00");
    EXPECT_EQ(grid.footerText(19), "380,00");
    EXPECT_EQ(grid.cellCheck(2, 17), std::optional<bool>(false));
    const std::string paid = "am " + rt::dtoc(today());
    EXPECT_EQ(column(grid, 18), (std::vector<std::string>{paid, "nicht gebucht", paid}));

    // A caption click sorts by the column; a column outside the sortable list leaves the order.
    w.CAPTIONCLICK({&grid, 0, 2});
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"Adam", "Becker", "Christ"}));
    w.CAPTIONCLICK({&grid, 0, 5});
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"Adam", "Becker", "Christ"}));
    EXPECT_TRUE(testsupport::screenshot(w, "settlement_lines"));

    w.PSHEINZELBELEGE();
    EXPECT_EQ(w.view(), View::OFFENEABRECHNUNGEN);
    EXPECT_EQ(w.control("PSHEINZELBELEGE")->text(), "Einzelbelege");
    EXPECT_TRUE(enabled(w, "CMBBELEGSTATUS"));
    EXPECT_EQ(w.chosenBroker(), "<alle>");
}

// The lines show each rate as the allocation and the printout do: marked "≈" where the base
// times the rate does not give the amount beside it (the insurer's typed 250,00 on 32.000,00),
// in the open lines and in a booked settlement's; the overviews, which share the grid, keep
// no rate display in their columns.
TEST_F(SettlementWindow, EinzelbelegeMarkTheRateOfATypedAmount) {
    addAgreement("V100", true, 0, 0, 0);
    addVoucher(1, today());
    Line exact{"V100", "Leben", 500.16, 1, false, 0, "Adam", 1.563, 32000};
    Line typed{"V100", "Leben", 250, 1, false, 0, "Becker", 0.781, 32000};
    Line premium{"V100", "Hausrat", 24, 1, false, 0, "Christ", 10};
    premium.netto = 240;
    addLines({exact, typed, premium});
    Window w(nullptr, data(), folder());
    grid::Browser& grid = *w.BBBELEGE();
    const auto rates = [&grid] {
        std::vector<std::string> shown;
        for (int row = 1; row <= grid.rowCount(); ++row)
            shown.push_back(prov::shownCellText(grid, row, "VProvP"));
        return shown;
    };
    select(w, 1);
    w.PSHEINZELBELEGE();
    ASSERT_EQ(w.view(), View::OFFENEBELEGE);
    EXPECT_EQ(rates(), (std::vector<std::string>{"1,563", "≈ 0,781", "10,000"}));
    w.PSHEINZELBELEGE();
    ASSERT_EQ(w.view(), View::OFFENEABRECHNUNGEN);
    for (int column = 0; column < grid.view()->model()->columnCount(); ++column)
        EXPECT_EQ(dynamic_cast<grid::CellEditor*>(grid.view()->itemDelegateForColumn(column)),
                  nullptr)
            << column;
    book(w);
    choose(w, "Abrechnung gebucht");
    select(w, 1);
    w.PSHEINZELBELEGE();
    ASSERT_EQ(w.view(), View::ABGERECHNETEBELEGE);
    EXPECT_EQ(rates(), (std::vector<std::string>{"10,000", "1,563", "≈ 0,781"}));
}

TEST_F(SettlementWindow, WithoutOpenLinesBothListsAreEmpty) {
    addAgreement("V100", true, 10, 500, 0);
    addLines({{"", "Leben", 100, 1}});  // a line without broker makes no settlement
    Window w(nullptr, data(), folder());
    EXPECT_EQ(w.BBBELEGE()->rowCount(), 0);
    EXPECT_FALSE(enabled(w, "PSHBUCHEN"));
    w.PSHEINZELBELEGE();
    EXPECT_EQ(w.view(), View::OFFENEBELEGE);
    EXPECT_EQ(w.BBBELEGE()->rowCount(), 0);
    EXPECT_EQ(w.BBBELEGE()->footerText(15), "0,00");
}

TEST_F(SettlementWindow, BookingNeedsItsRightThenBooksOnceAndTellsTheNumber) {
    twoBrokers();
    Window w(nullptr, data(), folder());
    select(w, 1);  // V100
    ASSERT_TRUE(enabled(w, "PSHBUCHEN"));
    {
        prov::ISTADMINISTRATOR = false;
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "\"Buchen von Vermittler-Provisionsabrechnungen\"");
        w.PSHBUCHEN();
        EXPECT_EQ(script.shown().at(0).title, "Berechtigung fehlt...");
        EXPECT_EQ(visibleRows("TabProA.dbf"), 0);
        prov::ISTADMINISTRATOR = true;
    }
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok,
                     "Die Provisionsabrechnung für Vermittler V100 wurde\r\n"
                     "mit der Abrechnungsnummer 1 gebucht!");
    w.control<gui::PushButton>("PSHBUCHEN")->click();
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    grid::Browser& grid = *w.BBBELEGE();
    EXPECT_EQ(rt::alltrim(grid.cellText(1, 1)), "1");
    EXPECT_EQ(grid.cellText(1, 2), "15.06.2026");
    EXPECT_FALSE(enabled(w, "PSHBUCHEN"));
    w.PSHBUCHEN();  // not again
    EXPECT_EQ(visibleRows("TabProA.dbf"), 1);
    EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 2, "StornoKto").asNumber(), 500);
}

// On a full disk (tests/support/fulldisk.h) the booking says so and what to do, never that
// another user holds the data: nothing of it is booked.
TEST_F(SettlementWindow, OnAFullDiskTheBookingNamesTheFullDiskAndBooksNothing) {
    twoBrokers();
    const auto state = [&] {
        return std::to_string(visibleRows("TabProA.dbf")) + " " +
               std::to_string(field("ProvSV.dbf", 2, "StornoKto").asNumber()) + " " +
               std::to_string(field("TabProZ.dbf", 2, "AbrechID").asNumber());
    };
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        folder(), {{"the settlement booking", fulldisk::kEveryPoint, [] {}, state,
                    [&] {
                        Window w(nullptr, data(), folder());
                        select(w, 1);  // V100
                        gui::test::ModalScript script;
                        script.expectBox(BoxAnswer::Ok);
                        w.control<gui::PushButton>("PSHBUCHEN")->click();
                        return script.shown().empty() ? std::string() : script.shown()[0].text;
                    }}}));
}

TEST_F(SettlementWindow, TheBookedViewFiltersByBrokerNewestFirstAndShowsASettlementsLines) {
    addAgreement("V100", true, 0, 0, 0);
    addAgreement("V200", true, 0, 0, 0);
    addSettlement(1, "V100", 1);
    addSettlement(2, "V200", 1);
    addSettlement(3, "V100", 2);
    addLines({{"V100", "Leben", 100, 1, true, 3, "Zander"},
              {"V100", "Hausrat", 40, 1, true, 3, "Adam"},
              {"V100", "Leben", 70, 1, true, 1, "Alt"}});
    Window w(nullptr, data(), folder());
    auto* status = w.control<gui::ComboBox>("CMBBELEGSTATUS");
    status->chooseItem(status->findItem("Abrechnung gebucht"));
    EXPECT_TRUE(w.booked());
    EXPECT_EQ(w.view(), View::ABRECHNUNGEN);
    EXPECT_TRUE(enabled(w, "CMBVERMITTLER"));
    EXPECT_FALSE(enabled(w, "PSHBUCHEN"));
    grid::Browser& grid = *w.BBBELEGE();
    EXPECT_EQ(captions(grid).front(), "Abrechnung\r\nID:");
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"3", "2", "1"}));

    auto* brokers = w.control<gui::ComboBox>("CMBVERMITTLER");
    brokers->chooseItem(brokers->findItem("V100"));
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"3", "1"}));

    w.PSHEINZELBELEGE();
    EXPECT_EQ(w.view(), View::ABGERECHNETEBELEGE);
    ASSERT_EQ(grid.ColumnOpenList().size(), 16u);  // no payment flag, no payout
    EXPECT_EQ(column(grid, 3), (std::vector<std::string>{"Hausrat", "Leben"}));  // by line
    EXPECT_EQ(grid.footerText(15), "140,00");
    EXPECT_FALSE(enabled(w, "CMBVERMITTLER"));

    w.PSHEINZELBELEGE();
    EXPECT_EQ(w.view(), View::ABRECHNUNGEN);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"3", "1"}));

    // The filter stays on the table in the open view; back in the booked view it is the same.
    status->chooseItem(status->findItem("Abrechnung offen"));
    EXPECT_EQ(w.view(), View::OFFENEABRECHNUNGEN);
    EXPECT_EQ(w.settlements()->countVisible(), 2u);
    status->chooseItem(status->findItem("Abrechnung gebucht"));
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"3", "1"}));
    brokers->chooseItem(0);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(SettlementWindow, WithoutARowToActOnTheButtonsAreNotOffered) {
    // Open settlements that are not booked, and no booked settlement at all: "Drucken" would
    // print the open lines (id 0) as a settlement.
    twoBrokers();
    Window w(nullptr, data(), folder());
    int printed = 0;
    w.setPrinter([&](gui::Window&, const Window::PrintJob&) { ++printed; });
    for (int row = 1; row <= 3; ++row) {
        select(w, row);
        EXPECT_FALSE(enabled(w, "PSHDRUCKEN")) << row;
        EXPECT_TRUE(enabled(w, "PSHEINZELBELEGE")) << row;
    }
    w.control<gui::PushButton>("PSHDRUCKEN")->click();
    w.PSHDRUCKEN();
    EXPECT_EQ(printed, 0);
    auto* status = w.control<gui::ComboBox>("CMBBELEGSTATUS");
    status->chooseItem(status->findItem("Abrechnung gebucht"));
    EXPECT_EQ(w.BBBELEGE()->rowCount(), 0);
    for (const char* button : {"PSHDRUCKEN", "PSHEINZELBELEGE", "PSHBUCHEN"})
        EXPECT_FALSE(enabled(w, button)) << button;
    w.PSHDRUCKEN();
    EXPECT_EQ(printed, 0);
}

TEST_F(SettlementWindow, DruckenPrintsTheSettlementOfTheSelectedOpenRow) {
    // Booked and printed one after the other from the open settlements, each broker's own
    // settlement and letter are printed, whatever row the settlement table stands on.
    addAgreement("V401", true, 0, 0, 0);
    addAgreement("V402", true, 0, 0, 0);
    addVoucher(1, today());
    addLines({{"V401", "Hausrat", 70, 1, false, 0, "Zeller"},
              {"V402", "Hausrat", 30, 1, false, 0, "Adam"}});
    addBroker(
        withAddressAndBank({{"VermittNr", "V401"}, {"Nname", "Erster"}, {"Steuernr", "111"}}));
    addBroker(
        withAddressAndBank({{"VermittNr", "V402"}, {"Nname", "Zweiter"}, {"Steuernr", "222"}}));
    Window w(nullptr, data(), folder());
    struct Printed {
        std::string broker, letter, taxNumber;
        double number;
        std::uint32_t lines;
    };
    std::vector<Printed> printed;
    w.setPrinter([&](gui::Window&, const Window::PrintJob& job) {
        printed.push_back({rt::rtrim(job.header->fieldGet("Vermittler").asString()),
                           rt::rtrim(job.broker[2]), rt::rtrim(job.taxNumber),
                           job.header->fieldGet("AbrNummer").asNumber(), job.items->recCount()});
    });
    grid::Browser& grid = *w.BBBELEGE();
    for (const char* broker : {"V401", "V402"}) {
        select(w, rowOfBroker(grid, broker));
        EXPECT_FALSE(enabled(w, "PSHDRUCKEN")) << broker;  // not booked yet
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "gebucht!");
        w.control<gui::PushButton>("PSHBUCHEN")->click();
        ASSERT_TRUE(enabled(w, "PSHDRUCKEN")) << broker;
        w.control<gui::PushButton>("PSHDRUCKEN")->click();
    }
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].broker, "V401");
    EXPECT_EQ(printed[0].letter, "Erster");
    EXPECT_EQ(printed[1].broker, "V402");
    EXPECT_EQ(printed[1].letter, "Zweiter");
    EXPECT_EQ(printed[1].taxNumber, "222");
    EXPECT_EQ(printed[1].number, 1);
    EXPECT_EQ(printed[1].lines, 1u);
    // The lines of the first broker's settlement, from his lines' view, print his settlement.
    select(w, rowOfBroker(grid, "V401"));
    w.PSHEINZELBELEGE();
    ASSERT_TRUE(enabled(w, "PSHDRUCKEN"));
    w.PSHDRUCKEN();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[2].broker, "V401");
}

// The previews of the settlement and its letter run one after the other over the window, which
// the bookkeeper can bring back in between: its grid is drawn with its rows the whole time, in
// the overview and in the settlement's lines (made afresh for the print), and afterwards.
TEST_F(SettlementWindow, WhileThePrintoutsAreShownTheGridIsDrawnWithItsRows) {
    addAgreement("V401", true, 0, 0, 0);
    addVoucher(1, today());
    addLines({{"V401", "Hausrat", 70, 1, false, 0, "Zeller"},
              {"V401", "Glas", 30, 1, false, 0, "Adam"}});
    addBroker(withAddressAndBank({{"VermittNr", "V401"}, {"Nname", "Erster"}}));
    Window w(nullptr, data(), folder());
    grid::Browser& grid = *w.BBBELEGE();
    struct Seen {
        bool drawn;
        int rows;
    };
    std::vector<Seen> seen;
    w.setPrinter([&](gui::Window&, const Window::PrintJob& job) {
        EXPECT_TRUE(job.withLetter);
        seen.push_back({grid.view()->updatesEnabled() && grid.view()->viewport()->updatesEnabled(),
                        grid.rowCount()});
    });
    select(w, 1);
    book(w);
    w.control<gui::PushButton>("PSHDRUCKEN")->click();
    choose(w, "Abrechnung gebucht");
    select(w, 1);
    w.PSHEINZELBELEGE();
    ASSERT_EQ(w.view(), View::ABGERECHNETEBELEGE);
    w.control<gui::PushButton>("PSHDRUCKEN")->click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].drawn);
    EXPECT_EQ(seen[0].rows, 1) << "the open settlement";
    EXPECT_TRUE(seen[1].drawn);
    EXPECT_EQ(seen[1].rows, 2) << "the settlement's lines";
    EXPECT_TRUE(grid.view()->updatesEnabled());
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(SettlementWindow, PrintingHandsOverTheSettlementItsLinesAndTheBrokersAddress) {
    addAgreement("V100", true, 0, 0, 0);
    addSettlement(1, "V100", 1);
    addLines({{"V100", "Leben", 100, 1, true, 1, "Zander"}});
    addBroker(withAddressAndBank({{"VermittNr", "V100"},
                                  {"Anrede", "Herr"},
                                  {"Vname", "Jörg"},
                                  {"Nname", "Häberle"},
                                  {"Ort", "München"},
                                  {"Steuernr", "123/456"},
                                  {"Finanzamt", "FA Süd"}}));
    Window w(nullptr, data(), folder());
    std::vector<Window::PrintJob> jobs;
    std::vector<std::uint32_t> lines;
    w.setPrinter([&](gui::Window&, const Window::PrintJob& job) {
        jobs.push_back(job);
        lines.push_back(job.items->recCount());
    });
    auto* status = w.control<gui::ComboBox>("CMBBELEGSTATUS");
    status->chooseItem(status->findItem("Abrechnung gebucht"));
    w.PSHDRUCKEN();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(lines[0], 1u);
    EXPECT_TRUE(jobs[0].withLetter);
    EXPECT_EQ(jobs[0].taxNumber.substr(0, 7), "123/456");
    EXPECT_EQ(rt::rtrim(jobs[0].taxOffice), "FA Süd");
    ASSERT_EQ(jobs[0].broker.size(), 10u);
    EXPECT_EQ(rt::rtrim(jobs[0].broker[0]), "Herr");
    EXPECT_EQ(rt::rtrim(jobs[0].broker[2]), "Häberle");
    EXPECT_EQ(rt::rtrim(jobs[0].broker[5]), "München");
    EXPECT_EQ(jobs[0].header->fieldGet("AbrechID").asNumber(), 1);

    // Without the letter, and for a broker the main program does not know: empty fields.
    w.control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(false);
    addSettlement(2, "V999", 1);
    w.settlements()->goTo(2);
    w.PSHDRUCKEN();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_FALSE(jobs[1].withLetter);
    EXPECT_EQ(jobs[1].broker, std::vector<std::string>(10));
    EXPECT_EQ(lines[1], 0u);
    EXPECT_EQ(w.settlements()->recNo(), 2u);  // back where it stood
}

TEST_F(SettlementWindow, DruckenPreviewsTheSettlementAndItsCoverLetter) {
    addAgreement("V100", true, 0, 0, 0);
    addSettlement(1, "V100", 1);
    addLines({{"V100", "Leben", 100, 1, true, 1, "Zander"}});
    addBroker(withAddressAndBank({{"VermittNr", "V100"},
                                  {"Anrede", "Herr"},
                                  {"Vname", "Jörg"},
                                  {"Nname", "Häberle"},
                                  {"Ort", "München"}}));
    {
        std::ofstream letter(data() + "AnschreibenAbrechnung.txt", std::ios::binary);
        letter << "<<Anrede>>,\r\nanbei die Abrechnung.\r\n";
    }
    Window w(nullptr, data(), folder());
    auto* status = w.control<gui::ComboBox>("CMBBELEGSTATUS");
    status->chooseItem(status->findItem("Abrechnung gebucht"));

    const std::string pdf = folder() + "letter.pdf";
    std::vector<std::string> captions;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        captions.push_back(preview.caption());
        if (captions.size() == 2) {
            gui::test::ModalScript script;
            script.expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf));
            });
            EXPECT_TRUE(preview.pane().print());
        }
        preview.close();
    });
    w.PSHDRUCKEN();
    EXPECT_EQ(captions, (std::vector<std::string>{"Abrechnung", "Anschreiben"}));
    EXPECT_NE(reporttest::pdfText(pdf).find("Häberle"), std::string::npos);

    w.control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(false);
    w.PSHDRUCKEN();
    EXPECT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions.back(), "Abrechnung");
    processEvents();
}

// The bookkeeper maximised the window; its printouts come up as windows of the main window,
// maximised as the area hands on its state, and when the last has closed the window is in front
// again, still maximised, its grid drawn.
TEST_F(SettlementWindow, AMaximisedWindowStaysMaximisedAfterItsPrintoutsWereShown) {
    addAgreement("V100", true, 0, 0, 0);
    addSettlement(1, "V100", 1);
    addLines({{"V100", "Leben", 100, 1, true, 1, "Zander"}});
    addBroker(withAddressAndBank({{"VermittNr", "V100"}, {"Nname", "Häberle"}}));
    {
        std::ofstream letter(data() + "AnschreibenAbrechnung.txt", std::ios::binary);
        letter << "<<Anrede>>,\r\nanbei die Abrechnung.\r\n";
    }
    prov::registerSettlementServices();
    gui::ShellWindow shell;
    shell.show();
    shell.frameWidget()->resize(1400, 900);
    processEvents();
    auto* w = dynamic_cast<Window*>(fw::createWindow("DTAPROVVERMITTLERPA", shell));
    ASSERT_NE(w, nullptr);
    w->show(gui::ShowState::Maximized);
    processEvents();
    auto* status = w->control<gui::ComboBox>("CMBBELEGSTATUS");
    status->chooseItem(status->findItem("Abrechnung gebucht"));
    ASSERT_TRUE(w->frameWidget()->isMaximized());

    for (const bool withLetter : {true, false}) {
        SCOPED_TRACE(withLetter ? "with the letter" : "without the letter");
        w->control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(withLetter);
        std::vector<std::string> shown;
        report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
            processEvents();
            shown.push_back(preview.caption());
            EXPECT_TRUE(preview.frameWidget()->isMaximized()) << preview.caption();
            preview.close();
        });
        w->control<gui::PushButton>("PSHDRUCKEN")->click();
        processEvents();
        EXPECT_EQ(shown.size(), withLetter ? 2u : 1u);
        EXPECT_EQ(shell.activeChild(), w);
        EXPECT_TRUE(w->frameWidget()->isMaximized());
        EXPECT_EQ(w->BBBELEGE()->rowCount(), 1);
    }
    w->close();
    processEvents();
}

// Settled in month 1, settled again in month 2, month 1 printed once more: the reprint shows
// the reserve balance of its own settlement, as the original did, not today's.
TEST_F(SettlementWindow, AReprintShowsTheFiguresOfItsOwnSettlement) {
    addAgreement("V100", true, 10, 500, 0);
    addVoucher(1, today());
    addLines({{"V100", "Leben", 270, 1, false, 0, "Erster"}});
    std::vector<std::vector<std::string>> printed;
    const auto printer = [&](gui::Window&, const Window::PrintJob& job) {
        prov::SettlementPrintout printout(*job.header, *job.items, job.taxNumber, job.taxOffice);
        printed.push_back(recordedTexts(printout));
    };
    const std::string balance = "Stand Stornoreservekonto kum.:";
    {
        Window w(nullptr, data(), folder());
        w.setPrinter(printer);
        w.control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(false);
        select(w, 1);
        book(w);
        w.control<gui::PushButton>("PSHDRUCKEN")->click();
    }
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(after(printed[0], balance), "27,00");

    addVoucher(2, today());
    addLines({{"V100", "Leben", 27, 2, false, 0, "Zweiter"}});
    Window w(nullptr, data(), folder());
    w.setPrinter(printer);
    w.control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(false);
    select(w, 1);
    book(w);
    EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 29.70);
    choose(w, "Abrechnung gebucht");
    ASSERT_EQ(column(*w.BBBELEGE(), 1), (std::vector<std::string>{"2", "1"}));  // newest first
    ASSERT_TRUE(w.BBBELEGE()->SetCurrentRow(2));
    w.control<gui::PushButton>("PSHDRUCKEN")->click();
    ASSERT_TRUE(w.BBBELEGE()->SetCurrentRow(1));
    w.control<gui::PushButton>("PSHDRUCKEN")->click();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[1], printed[0]);
    EXPECT_EQ(after(printed[2], balance), "29,70");
}

TEST_F(SettlementWindow, TheOverviewsNameTheBrokersAndShowTheCommissionNotPaidYet) {
    twoBrokers();
    addBroker({{"VermittNr", "V100"}, {"Vname", "Jörg"}, {"Nname", "Häberle"}});
    addBroker({{"VermittNr", "V200"}, {"Nname", "Zeller GmbH"}});
    Window w(nullptr, data(), folder());
    grid::Browser& grid = *w.BBBELEGE();
    EXPECT_EQ(column(grid, 3), (std::vector<std::string>{"V100", "V200", "V300"}));
    EXPECT_EQ(column(grid, 4), (std::vector<std::string>{"Jörg Häberle", "Zeller GmbH", ""}));
    // V100's commission counts Adam's 150,00 on the unpaid voucher; his payout does not.
    EXPECT_EQ(column(grid, 5), (std::vector<std::string>{"550,00", "70,00", "0,00"}));
    EXPECT_EQ(column(grid, 6), (std::vector<std::string>{"150,00", "0,00", "0,00"}));
    EXPECT_EQ(column(grid, 7), (std::vector<std::string>{"nicht gebucht", "", "nicht gebucht"}));
    EXPECT_EQ(column(grid, 9), (std::vector<std::string>{"380,00", "70,00", "0,00"}));

    select(w, 1);
    book(w);
    choose(w, "Abrechnung gebucht");
    EXPECT_EQ(captions(grid).at(4), "Name:");
    EXPECT_EQ(column(grid, 4), (std::vector<std::string>{"V100"}));
    EXPECT_EQ(column(grid, 5), (std::vector<std::string>{"Jörg Häberle"}));
}

// A payment booked for a day ahead (a year typed one too high) leaves its lines unpaid: the open
// settlement says so beside its unpaid part, and so does each line.
TEST_F(SettlementWindow, AnUnpaidPartNamesThePaymentDateThatKeepsItUnpaid) {
    addAgreement("V100", true, 0, 0, 0);
    addVoucher(1, today());
    addVoucher(2, today() + 204);
    addLines({{"V100", "Leben", 100, 1, false, 0, "Becker"},
              {"V100", "Leben", 132.43, 2, false, 0, "Adam"}});
    Window w(nullptr, data(), folder());
    grid::Browser& grid = *w.BBBELEGE();
    const std::string ahead = "gebucht zum " + rt::dtoc(today() + 204) + ", liegt in der Zukunft";
    EXPECT_EQ(column(grid, 6), (std::vector<std::string>{"132,43"}));
    EXPECT_EQ(column(grid, 7), (std::vector<std::string>{ahead}));
    // The words are read whole in their cell, whatever the window's size.
    EXPECT_TRUE(showsWhole(grid, 1, 7));
    select(w, 1);
    w.PSHEINZELBELEGE();
    EXPECT_EQ(column(*w.BBBELEGE(), 18),
              (std::vector<std::string>{"am " + rt::dtoc(today()), ahead}));
    EXPECT_TRUE(showsWhole(*w.BBBELEGE(), 2, 18));
}

// A letter without what a business letter needs is printed only when the user says so; "Nein"
// prints nothing. The letter knows the settlement's payout.
TEST_F(SettlementWindow, ALetterLackingDataIsPrintedOnlyWhenTheUserSaysSo) {
    setFirm("Kranz Versicherungsmakler", "Hauptstraße 1", "10115", "Berlin");
    addAgreement("V100", true, 0, 0, 0);
    addSettlement(1, "V100", 1);  // pays out 10,00
    addSettlement(2, "V200", 1);  // pays out 20,00
    addBroker({{"VermittNr", "V100"},
               {"Anrede", "Herr"},
               {"Nname", "Häberle"},
               {"Strasse", "Weg 1"},
               {"PLZ", "80331"},
               {"Ort", "München"}});
    addBroker({{"VermittNr", "V200"},
               {"Nname", "Zeller"},
               {"Strasse", "Gasse 2"},
               {"PLZ", "80331"},
               {"Ort", "München"},
               {"Bank", "Sparkasse"},
               {"Blz", "90010000"},
               {"Kontonr", "123456"}});
    Window w(nullptr, data(), folder());
    std::vector<Window::PrintJob> jobs;
    w.setPrinter([&](gui::Window&, const Window::PrintJob& job) { jobs.push_back(job); });
    choose(w, "Abrechnung gebucht");
    w.settlements()->goTo(1);
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::No, "Im Anschreiben an Vermittler V100 fehlt:");
        w.PSHDRUCKEN();
        EXPECT_NE(script.shown().at(0).text.find("die Bankverbindung des Vermittlers"),
                  std::string::npos);
        EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    }
    EXPECT_TRUE(jobs.empty());
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Yes, "trotzdem drucken?");
        w.PSHDRUCKEN();
    }
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].withLetter);
    EXPECT_DOUBLE_EQ(jobs[0].payout, 10);
    // A complete letter, or none, goes without a question.
    w.settlements()->goTo(2);
    w.PSHDRUCKEN();
    w.settlements()->goTo(1);
    w.control<gui::CheckBox>("CHKANSCHREIBEN")->setChecked(false);
    w.PSHDRUCKEN();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_DOUBLE_EQ(jobs[1].payout, 20);
    EXPECT_FALSE(jobs[2].withLetter);
}

// A table that another workstation holds is said in words, never shown as an empty settlement.
TEST_F(SettlementWindow, ATableHeldElsewhereIsSaidAndNotShownAsNoData) {
    twoBrokers();
    prov::registerSettlementServices();
    int reported = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++reported;
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    // Without its lines of business the settlement would withhold no reserve at all.
    for (const char* file : {"TabSR.dbf", "TabProA.dbf", "ProvSV.dbf"}) {
        SCOPED_TRACE(file);
        dbf::DbServer holder;
        ASSERT_TRUE(holder.open(data() + file, false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, std::string(file) + " kann zur Zeit nicht geöffnet werden");
        gui::Window owner;
        EXPECT_EQ(fw::createWindow("DTAPROVVERMITTLERPA", owner), nullptr);
        holder.close();
        processEvents();
    }
    // The main program's brokers held: the window opens and says why names and addresses miss.
    addBroker({{"VermittNr", "V100"}, {"Nname", "Häberle"}});
    dbf::DbServer holder;
    ASSERT_TRUE(holder.open(folder() + "Vermitt.dbf", false));
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "Vermitt.dbf kann zur Zeit nicht geöffnet werden");
        Window w(nullptr, data(), folder());
        EXPECT_FALSE(w.closedAtStart());
        EXPECT_EQ(column(*w.BBBELEGE(), 4), (std::vector<std::string>{"", "", ""}));
    }
    rt::setErrorHandler(previous);
    EXPECT_EQ(reported, 0);
}

TEST_F(SettlementWindow, ItOpensInsideTheMainWindowsArea) {
    twoBrokers();
    prov::registerSettlementServices();
    gui::ShellWindow shell;
    shell.show();
    // A main window smaller than the form, then one large enough for it.
    for (const auto& [width, height] : {std::pair{640, 420}, std::pair{1400, 1000}}) {
        SCOPED_TRACE(width);
        shell.frameWidget()->resize(width, height);
        processEvents();
        auto* w = dynamic_cast<Window*>(fw::createWindow("DTAPROVVERMITTLERPA", shell));
        ASSERT_NE(w, nullptr);
        w->show();
        processEvents();
        testsupport::expectInsideItsArea(*w, "PSHOK");
        w->close();
        processEvents();
    }
}

TEST_F(SettlementWindow, ResizingKeepsTheButtonsAtTheBottomAndTheChoosersAtTheTop) {
    twoBrokers();
    Window w(nullptr, data(), folder());
    w.show();
    const gui::Rect ok = w.control("PSHOK")->geometry();
    const gui::Rect book = w.control("PSHBUCHEN")->geometry();
    const gui::Rect brokers = w.control("CMBVERMITTLER")->geometry();
    const gui::Rect status = w.control("CMBBELEGSTATUS")->geometry();
    const gui::Rect grid = w.control("BBBELEGE")->geometry();
    const gui::Size size = w.size();
    w.setSize({size.width + 100, size.height + 60});
    processEvents();
    EXPECT_EQ(w.control("PSHOK")->geometry().x, ok.x + 100);
    EXPECT_EQ(w.control("PSHOK")->geometry().y, ok.y + 60);
    EXPECT_EQ(w.control("PSHBUCHEN")->geometry().x, book.x);
    EXPECT_EQ(w.control("PSHBUCHEN")->geometry().y, book.y + 60);
    EXPECT_EQ(w.control("CMBVERMITTLER")->geometry().x, brokers.x + 100);
    EXPECT_EQ(w.control("CMBVERMITTLER")->geometry().y, brokers.y);
    EXPECT_EQ(w.control("CMBBELEGSTATUS")->geometry().x, status.x);
    EXPECT_EQ(w.control("BBBELEGE")->geometry().width, grid.width + 100);
    EXPECT_EQ(w.control("BBBELEGE")->geometry().height, grid.height + 60);
    w.close();
}

}  // namespace

namespace {

TEST(SettlementForms, EveryFormFitsItsCaptions) {
    gui::FormCatalog forms;
    prov::addSettlementForms(forms);
    ASSERT_EQ(forms.size(), 1u);
    gui::Window host;
    for (const gui::CatalogForm& form : forms) {
        const std::unique_ptr<gui::Window> window = form.build(host);
        for (const gui::test::Misfit& misfit : gui::test::misfits(*window))
            ADD_FAILURE() << gui::test::describe(form.layoutClass, misfit);
    }
}

}  // namespace
