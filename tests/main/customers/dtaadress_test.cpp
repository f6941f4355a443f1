// The customer window over real tables: both modes, its eleven tabs, positioning on a customer,
// paging, the record commands forwarded to the address page, and the page as it is shown.

#include "main/customers/dtaadress.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "framework/inifile.h"
#include "framework/tableinuse.h"
#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "main/customers/addresslinks.h"
#include "main/customers/tabadress1.h"
#include "main/schema/builders.h"
#include "framework/buildcontext.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/childfit.h"
#include "platform/gui/menu.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/placement.h"
#include "tests/support/readonlylook.h"
#include "tests/support/runelsewhere.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

class CustomerWindowTest : public CustomerTest {};

TEST_F(CustomerWindowTest, OpensTheAddressTableWithElevenTabsOnTheFirstCustomer) {
    DTAADRESS& w = openWindow();
    EXPECT_EQ(w.caption(), "Interessenten und Kunden");
    ASSERT_NE(w.DB(), nullptr);
    EXPECT_EQ(w.DB()->orderCount(), 5);
    EXPECT_EQ(w.DB()->order(), 1);
    EXPECT_NE(w.DB()->path().find("Adressen.dbf"), std::string::npos);
    const auto tabs = w.TABCONTROL().PAGES();
    ASSERT_EQ(tabs.size(), 11u);
    EXPECT_EQ(tabs[0].caption, "Adressen");
    EXPECT_EQ(tabs[8].caption, " Verträge ");
    EXPECT_EQ(w.TABCONTROL().tipText("TABSTEUERBERATER"), "Daten zum Steuerberater und sonstiges");
    EXPECT_EQ(w.selectedTab(), "TABADRESS1");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200001");
    EXPECT_TRUE(w.DB()->isLocked());
    EXPECT_EQ(GETSETGLOBAL("DURSPRUNG").asString(), "K");
    EXPECT_EQ(URSPRUNG, "K");

    // Every tab can be shown; pages of other work stay empty placeholders without errors.
    for (const auto& tab : tabs) w.selectPage(tab.symbol);
    w.selectPage("TABADRESS1");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200001");

    closeWindow();
    EXPECT_EQ(URSPRUNG, "");
}

// Adressen.dbf damaged, the error box answered "Ignorieren" (the open fails by default): the
// window says which file it could not read, its pages take no typing, and closing it writes
// nothing, as the clerk has been told.
TEST_F(CustomerWindowTest, AWindowOverAnUnreadTableSaysSoAndTakesNoTyping) {
    build(4);
    {
        // A header length that no table can have.
        std::fstream f(file("Adressen.dbf"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8);
        f.write("\x01\x00", 2);
    }
    const auto bytes = [this] {
        std::ifstream in(file("Adressen.dbf"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    int errors = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&errors](rt::ErrorObject&) {
        ++errors;
        return rt::ErrorAnswer::byDefault();
    });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Die Datei Adressen.dbf konnte nicht gelesen werden.\r\nDas Fenster zeigt "
                     "deshalb keine Daten und nimmt keine Eingaben an");
    DTAADRESS& w = openWindow();
    rt::setErrorHandler(previous);
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(w.tableUnread());
    EXPECT_FALSE(w.DB()->used());
    EXPECT_EQ(w.caption(),
              "Interessenten und Kunden - nur Ansicht: Adressen.dbf konnte nicht gelesen werden");

    EXPECT_EQ(page().control("TXTINFO")->text(), "") << "no customer number is shown";
    EXPECT_EQ(page().control("TXTDATUM1")->text(), "");
    testsupport::typeInto(page(), "NNAME", "Muster");
    EXPECT_EQ(rt::trim(page().control("NNAME")->text()), "");
    EXPECT_TRUE(testsupport::looksReadOnly(*page().control("NNAME")));
    // A page made later takes no typing either.
    auto* family = dynamic_cast<gui::DataWindow*>(w.selectPage("TABFAMILIE"));
    ASSERT_NE(family, nullptr);
    testsupport::typeInto(*family, "EHENNAME", "Muster");
    EXPECT_EQ(rt::trim(family->control("EHENNAME")->text()), "");

    // "OK - Schliessen" stays to close the window, which saves nothing.
    w.selectPage("TABADRESS1");
    page().control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(w.isDestroyed());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(script.shown().size(), 1u) << "told once";
}

// A colleague who opens the customers while another workstation's reorganisation holds the
// office is told so once, in the run's words, not that the file cannot be read; while the box
// waits the window holds no table of the run open (the customer's links and claims included), it
// does not stay behind, and opened again after the run it shows the customers.
TEST_F(CustomerWindowTest, ACustomerWindowOpenedDuringAReorganisationSaysSoAndOpensAfterIt) {
    build(4);
    schema::refuseTablesBeingReorganised();
    {
        testsupport::RunElsewhere run({folder_});
        ASSERT_TRUE(run.held());
        const testsupport::TellsRefusals tells;
        gui::test::ModalScript script;
        std::vector<std::string> heldWhileShown;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Die Datei Adressen.dbf wird gerade reorganisiert; bitte versuchen Sie "
                         "es in einigen Minuten erneut.",
                         [&] {
                             const auto refusal =
                                 std::exchange(dbf::dbSettings().openRefusal, nullptr);
                             for (const char* table :
                                  {"Adressen.dbf", "AdressV.dbf", "Schaden.dbf", "Vertrag.dbf"})
                                 if (schema::tableHeldOpen(dbf::realFileSystem(), file(table)))
                                     heldWhileShown.push_back(table);
                             dbf::dbSettings().openRefusal = refusal;
                         });
        auto* colleague = new DTAADRESS(nullptr, rt::Value(1));
        EXPECT_FALSE(colleague->DB()->used());
        EXPECT_EQ(colleague->caption(),
                  "Interessenten und Kunden - nur Ansicht: Adressen.dbf wird gerade reorganisiert");
        colleague->show();
        EXPECT_TRUE(colleague->isDestroyed()) << "the window went as it was shown";
        QApplication::processEvents();  // its deferred deletion
        EXPECT_EQ(script.shown().size(), 1u) << "told once for every table the window tried";
        EXPECT_TRUE(heldWhileShown.empty()) << heldWhileShown.front();
    }
    dbf::dbSettings().openRefusal = nullptr;

    gui::test::ModalScript none;
    DTAADRESS& w = openWindow();
    EXPECT_TRUE(w.DB()->used());
    EXPECT_FALSE(w.tableUnread());
    EXPECT_FALSE(rt::trim(page().control("TXTINFO")->text()).empty());
    EXPECT_FALSE(std::filesystem::exists(file("Reorganisation.lck"))) << "the mark goes with it";
    closeWindow();
}

TEST_F(CustomerWindowTest, SelectionModeBuildsItsFiveIndexesAndGreysTheSelection) {
    build(30, /*selection=*/true);
    std::filesystem::remove(file("AdrTemp2.ntx"));
    DTAADRESS& w = openWindow(/*selection=*/true);
    EXPECT_TRUE(w.selectionMode());
    EXPECT_EQ(w.caption(), "Interessenten und Kunden - Temporär selektierte Datei");
    EXPECT_NE(w.DB()->path().find("AdrTemp.dbf"), std::string::npos);
    for (const char* index :
         {"AdrTemp1.ntx", "AdrTemp2.ntx", "AdrTemp3.ntx", "AdrTemp4.ntx", "AdrTemp5.ntx"})
        EXPECT_TRUE(std::filesystem::exists(file(index))) << index;
    EXPECT_EQ(w.DB()->orderCount(), 5);
    EXPECT_FALSE(w.menu()->isItemEnabled(fw::mendata::DATEISELEKTION));
    EXPECT_EQ(w.DB()->lastRec(), 10u);
    // Name order works over the fresh index.
    w.DB()->setOrder(2);
    w.DB()->goTop();
    EXPECT_FALSE(w.DB()->eof());
}

TEST_F(CustomerWindowTest, PositionsOnTheRequestedCustomerAndPagesWithWrap) {
    build(12);
    GETSETGLOBAL("GESELLADRESSNR", "200007");
    DTAADRESS& w = openWindow();
    EXPECT_EQ(page().control("TXTINFO")->text(), "200007");

    // A number that is not there leaves the window on a real record, never on the blank end.
    GETSETGLOBAL("GESELLADRESSNR", "299999");
    w.TOTOP();
    EXPECT_FALSE(w.DB()->eof());
    EXPECT_EQ(page().control("TXTINFO")->text(), "200007");

    GETSETGLOBAL("GESELLADRESSNR", "200012");
    w.TOTOP();
    EXPECT_EQ(page().control("TXTINFO")->text(), "200012");
    w.runCommand("SKIPNEXT");  // the last customer: on to the first
    EXPECT_EQ(page().control("TXTINFO")->text(), "200001");
    w.runCommand("SKIPNEXT");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200002");
    EXPECT_TRUE(w.DB()->isLocked());

    // After a quick search the customer is shown in name order and the flag is spent.
    GETSETGLOBAL("GESELLADRESSNR", "200005");
    SCHNELLSUCHEADRESSE = 1;
    w.TOTOP();
    w.REFRESHSUCHE();
    EXPECT_EQ(w.DB()->order(), 2);
    EXPECT_EQ(SCHNELLSUCHEADRESSE, 0);
    EXPECT_EQ(page().control("TXTINFO")->text(), "200005");
}

TEST_F(CustomerWindowTest, RefreshEntryPointsReachTheAddressPage) {
    build(5);
    DTAADRESS& w = openWindow();
    const rt::Date date = rt::makeDate(2026, 4, 2);
    w.ADRESSTERMINEINTRAGEN(rt::Value(date), rt::Value("200004"));  // not the one shown
    EXPECT_EQ(page().control("TXTTERMIN")->text(), "  .  .    ");
    w.ADRESSTERMINEINTRAGEN(rt::Value(date), rt::Value("200001"));
    EXPECT_EQ(page().control("TXTTERMIN")->text(), "02.04.2026");
    w.ADRESSWVEINTRAGEN(rt::Value(date + 1), rt::Value("200001"));
    w.REFRESHNEU();
    EXPECT_EQ(page().control("TXTWV")->text(), "03.04.2026");
    EXPECT_TRUE(page().control("VERWSPR2C")->isVisible());
    // Pages without list methods are left alone.
    w.REFRESHVERTRAEGE();
    w.REFRESHDOKUMENTE();
}

// The address page three customers on, as build/screenshots/ keeps it: the fourth customer's
// number and names in the page's fields.
TEST_F(CustomerWindowTest, TheAddressPageShowsTheCustomerPagedTo) {
    DTAADRESS& w = openWindow();
    w.runCommand("SKIPNEXT");
    w.runCommand("SKIPNEXT");
    w.runCommand("SKIPNEXT");
    QApplication::processEvents();
    EXPECT_EQ(w.selectedTab(), "TABADRESS1");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200004");
    for (const char* field : {"NNAME", "VNAME", "ORT"})
        EXPECT_EQ(rt::trim(page().control(field)->text()),
                  rt::trim(w.DB()->fieldGet(field).asString()))
            << field;
    EXPECT_FALSE(rt::trim(page().control("NNAME")->text()).empty());
    QWidget* frame = w.FORMFRAME();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testsupport::screenshot(frame, "customer_window_address_page"));
}

}  // namespace

namespace {

// The main window as far as the customer window's pages reach it: its calendar command.
class CalendarOwner : public gui::Window {
public:
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<CalendarOwner>("CALENDAROWNER", &gui::Window::classCommands(),
                                                 {{"DATEITERMIN", &CalendarOwner::DATEITERMIN}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void DATEITERMIN() { ++calendarOpened; }
    int calendarOpened = 0;
};

TEST_F(CustomerWindowTest, RegisteredForTheMainWindowAndOpensOnTheRequestedPage) {
    build(5);
    ASSERT_TRUE(shell::hasWindowClass("DTAADRESS"));
    gui::Window host;
    const struct {
        int code;
        const char* tab;
    } cases[] = {{8, "TABVERTRAEGE"}, {9, "TABDOKUMENTE"}, {1, "TABADRESS1"}, {0, "TABADRESS1"}};
    for (const auto& c : cases) {
        gui::Window* made = shell::createWindow("DTAADRESS", host, {rt::Value(c.code)});
        auto* w = dynamic_cast<DTAADRESS*>(made);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->selectedTab(), c.tab) << c.code;
        w->destroy();
        QApplication::processEvents();
    }
}

TEST_F(CustomerWindowTest, HoverLinksLieOverTheirPicturesAndOpenTheCalendar) {
    build(5);
    CalendarOwner owner;
    window_ = new DTAADRESS(&owner, rt::Value(1));
    window_->show();
    TABADRESS1& p = page();
    const auto links = p.hoverLinks();
    ASSERT_EQ(links.size(), 3u);
    for (const char* picture : {"VERWLIN1", "VERWSPR1C", "VERWSPR2D"}) {
        const gui::Rect r = p.control(picture)->geometry();
        bool covered = false;
        for (const auto& link : links) covered = covered || link.rect.contains(r.origin());
        EXPECT_TRUE(covered) << picture;
    }
    const gui::Rect appointment = links[1].rect;
    gui::MouseEvent move;
    move.position = {appointment.x + 2, appointment.y + 2};
    p.MOUSEMOVE(move);
    gui::MouseEvent right = move;
    right.button = gui::MouseButton::Right;
    p.MOUSEBUTTONDOWN(right);  // only the left button acts
    EXPECT_EQ(owner.calendarOpened, 0);
    gui::MouseEvent left = move;
    left.button = gui::MouseButton::Left;
    p.MOUSEBUTTONDOWN(left);
    EXPECT_EQ(owner.calendarOpened, 1);
    // Outside every link a click does nothing.
    move.position = {1, 1};
    p.MOUSEMOVE(move);
    p.MOUSEBUTTONDOWN(left);
    EXPECT_EQ(owner.calendarOpened, 1);
}

TEST_F(CustomerWindowTest, InfoSwitchWritesTheSettingAndNamesTheNextAction) {
    build(5);
    INFOANZEIGE = true;
    openWindow();
    EXPECT_EQ(page().control("CHKINFO")->text(), "Info - Aus");
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Info", "Anzeige"), "Ja");
    page().INFOPASSIV();
    EXPECT_FALSE(INFOANZEIGE);
    EXPECT_EQ(page().control("CHKINFO")->text(), "Info - Ein");
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("Info", "Anzeige"), "Nein");
}

}  // namespace

namespace {

// The window's delete command reaches the address page, which deletes the customer in front
// with its links after the question, and shows the next one.
TEST_F(CustomerWindowTest, DeleteCommandRemovesTheCustomerWithItsLinks) {
    build(12);
    GETSETGLOBAL("GESELLADRESSNR", "200003");
    DTAADRESS& w = openWindow();
    ASSERT_EQ(page().control("TXTINFO")->text(), "200003");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "(200003)");
    w.runCommand("DATENSATZLOESCHEN");
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_NE(page().control("TXTINFO")->text(), "200003");
    closeWindow();

    dbf::DbServer addresses;
    ASSERT_TRUE(addresses.open(file("Adressen.dbf")));
    ASSERT_TRUE(addresses.setIndex(file("Adressnr.ntx")));
    EXPECT_FALSE(addresses.seek(rt::Value("200003")));
    dbf::DbServer links;
    ASSERT_TRUE(links.open(file("AdressV.dbf")));
    ASSERT_TRUE(links.setIndex(file("AdressV.ntx")));
    EXPECT_FALSE(customers::hasLinks(links, "200003"));
}

}  // namespace

namespace {

// The customer window in a main window too small for it (769 x 518 pixels, the main window of a
// 1400 x 1000 screen at 150 %) stays inside the main window's area and its form scrolls: the
// row of "OK - Schliessen" comes into sight whole when it has the focus, and the scroll range
// covers the whole tab control. In a main window large enough it opens as it always did,
// nothing scrolls.
TEST_F(CustomerWindowTest, InASmallMainWindowItsFormScrollsToTheOkRow) {
    build(3);
    for (const bool small : {true, false}) {
        SCOPED_TRACE(small ? "small" : "large");
        gui::ShellWindow main;
        main.enableStatusBar();
        main.setKeepChildrenInside(true);
        main.setSize(small ? gui::Size{769, 518} : gui::Size{1300, 900});
        main.show();
        QApplication::processEvents();
        window_ = new DTAADRESS(&main, rt::Value(1));
        window_->show();
        QApplication::processEvents();

        testsupport::expectInsideItsArea(*window_);
        EXPECT_EQ(gui::formScrolls(*window_), small);
        const gui::Rect tabs = window_->TABCONTROL().geometry();
        EXPECT_LE(tabs.y + tabs.height, window_->clientSize().height);
        EXPECT_LE(tabs.x + tabs.width, window_->clientSize().width);
        gui::Control* ok = page().control("PSHOK");
        ASSERT_NE(ok, nullptr);
        ok->setFocus();
        QApplication::processEvents();
        const QWidget* button = ok->widget();
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << "whole in sight";
        closeWindow();
    }
}

}  // namespace
