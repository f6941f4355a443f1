// The insurer agreements: ProvSG.dbf brought up to date from the main program's insurer lists,
// the agreements window with its mark commands, and the one-way links dialog over TabGRel.dbf.

#include <QAbstractItemModel>

#include <gtest/gtest.h>

#include "commission/masterdata/dlggesellrelation.h"
#include "commission/masterdata/dtastammgesell.h"
#include "commission/masterdata/insureragreements.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/menmarkierung.h"
#include "framework/serviceregistry.h"
#include "masterdatatest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using mdtest::MasterDataTest;
using testsupport::screenshot;
namespace fs = std::filesystem;

class Insurers : public MasterDataTest {
protected:
    // A table of the program folder with one field Gesell (C 15) and the given names.
    void insurerList(const std::string& file, const std::vector<std::string>& names) const {
        const std::string path = program() + file;
        // Replaces the list as a whole; the second field stays blank in the rows added below.
        ASSERT_TRUE(dbf::DbServer::create(path, {{"Gesell", 'C', 15, 0}, {"Sparte", 'C', 20, 0}}));
        dbf::DbServer table;
        ASSERT_TRUE(table.open(path, false));
        for (const std::string& name : names) {
            ASSERT_TRUE(table.append());
            table.fieldPut("Gesell", rt::Value(name));
        }
        // Closed here so that the code under test can open the list, which was opened exclusively
        // above.
        table.close();
    }
    // The link flag is given freely and need not agree with the link table, so a test can start
    // with a flag that is out of date.
    void agreement(const std::string& name, bool agreed, bool linked = false) const {
        addRow("ProvSG.dbf", {{"Gesell", rt::Value(name)},
                              {"Provision", rt::Value(agreed)},
                              {"Verknuepf", rt::Value(linked)}});
    }
    // A link has a direction, from the first name to the second. The way back would be a row of
    // its own.
    void link(const std::string& from, const std::string& to) const {
        addRow("TabGRel.dbf", {{"Gesell", rt::Value(from)}, {"Gesell2", rt::Value(to)}});
    }
    // The rows of ProvSG.dbf in name order: name, mark, link flag.
    struct Agreement {
        std::string name;
        bool agreed;
        bool linked;
        // Lets whole lists of rows be compared in one check, and a new field would be included by
        // itself.
        bool operator==(const Agreement&) const = default;
    };
    std::vector<Agreement> agreements() const {
        dbf::DbServer table;
        // Opened as a master table, so the rows come in the order of its index, which ignores
        // letter case: "nord" stands between "Hansa" and "Verschwunden".
        EXPECT_TRUE(prov::openMasterTable(table, data(), "ProvSG.dbf"));
        std::vector<Agreement> rows;
        for (table.goTop(); !table.eof(); table.skip(1))
            rows.push_back({rt::trim(table.fieldGet("Gesell").asString()),
                            table.fieldGet("Provision").asLogic(),
                            table.fieldGet("Verknuepf").asLogic()});
        table.close();
        return rows;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Agreement& row : agreements()) result.push_back(row.name);
        return result;
    }
    // Joins the two columns by position, in the order of the records. Tests rely on that order
    // when they expect a new link at the end.
    std::vector<std::pair<std::string, std::string>> links() const {
        std::vector<std::pair<std::string, std::string>> result;
        const auto from = texts("TabGRel.dbf", "Gesell");
        const auto to = texts("TabGRel.dbf", "Gesell2");
        for (std::size_t i = 0; i < from.size(); ++i) result.emplace_back(from[i], to[i]);
        return result;
    }
};

// --- bringing ProvSG.dbf up to date ------------------------------------------------------------

TEST_F(Insurers, EveryInsurerOfTheContractDataGetsOneUnmarkedRow) {
    testdata::buildCustomerData(program(), {.customers = 4});
    // The contracts refer to the customers built just before, so both calls use the same number of
    // customers.
    testdata::buildContractData(program(), {.contracts = 12, .customers = 4, .dependents = false});
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    std::vector<std::string> expected = testdata::contractInsurers();
    // Sorted by the upper-case form, because the rows come back in an order that ignores letter
    // case.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return rt::upperLatin1(a) < rt::upperLatin1(b);
    });
    EXPECT_EQ(names(), expected);
    for (const Agreement& row : agreements()) EXPECT_FALSE(row.agreed || row.linked) << row.name;
    // A second opening adds nothing.
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    // The eleven insurers were all added by the first run, so a second run over the same lists
    // must find each of them.
    EXPECT_EQ(liveRows("ProvSG.dbf"), 11);
}

TEST_F(Insurers, NamesCountOnceWhateverTheirCaseAndBlanksAndOldRowsStay) {
    insurerList("Gesell.DBF", {"Hansa", "Nord", "HANSA", " nord ", "", "Hansa", "Weser"});
    // Together the two lists have ten entries: Hansa four times, Nord twice, two blank ones, Weser
    // and Eigene Vers. Three new rows come of them, since blanks are passed over and Weser is
    // already stored.
    insurerList("GesellEi.DBF", {"hansa", "Eigene Vers", "   "});
    // Stored in capitals while the list has "Weser". The stored row is recognised and keeps both
    // its spelling and its mark.
    agreement("WESER", true);
    // Appears in neither list; its row and its mark must stay all the same.
    agreement("Verschwunden", true);
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    // " nord " sorts first among the Nords ("  NORD" before "NORD"), Hansa's first form wins.
    EXPECT_EQ(agreements(), (std::vector<Agreement>{{"Eigene Vers", false, false},
                                                    {"Hansa", false, false},
                                                    {"nord", false, false},
                                                    {"Verschwunden", true, false},
                                                    {"WESER", true, false}}));
    // No work file in the shared data folder, where two workstations would write one file.
    EXPECT_FALSE(os::fileExists(dataFile("GTemp.DBF")));
    EXPECT_FALSE(os::fileExists(dataFile("GTemp.NTX")));
}

TEST_F(Insurers, WithoutTheShippedListAnOlderWorkingCopyIsReadNotWritten) {
    // The working copy an older version left in the data folder.
    ASSERT_TRUE(dbf::DbServer::create(dataFile("GTemp.DBF"), {{"Gesell", 'C', 15, 0}}));
    {
        dbf::DbServer copy;
        ASSERT_TRUE(copy.open(dataFile("GTemp.DBF"), false));
        ASSERT_TRUE(copy.append());
        copy.fieldPut("Gesell", rt::Value("Hansa"));
        // Closing has to succeed so that the row is in the file before it is read, and it ends the
        // exclusive use.
        ASSERT_TRUE(copy.close());
    }
    insurerList("GesellEi.DBF", {"Eigene"});
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    // Names from the old working copy and from the firm's own list are merged just as with the
    // shipped list.
    EXPECT_EQ(names(), (std::vector<std::string>{"Eigene", "Hansa"}));
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    EXPECT_EQ(liveRows("ProvSG.dbf"), 2);
    dbf::DbServer copy;
    ASSERT_TRUE(copy.open(dataFile("GTemp.DBF"), true));
    // Still the one record written above: the firm's own insurer was not added to the working
    // copy.
    EXPECT_EQ(copy.lastRec(), 1u);
    copy.close();
}

TEST_F(Insurers, WithNoListAtAllOnlyTheFirmsOwnInsurersAreTaken) {
    insurerList("GesellEi.DBF", {"Eigene"});
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    EXPECT_EQ(names(), (std::vector<std::string>{"Eigene"}));
    // Now neither list is left. The call must still succeed, and the row taken over before must
    // not be dropped for want of a list.
    fs::remove(program() + "GesellEi.DBF");
    // Removing a file that does not exist is no error for fs::remove, so this holds whether or not
    // the first call made one.
    fs::remove(dataFile("GTemp.DBF"));
    EXPECT_TRUE(prov::GESELLEINLESEN(program(), data()));
    EXPECT_EQ(names(), (std::vector<std::string>{"Eigene"}));
}

TEST_F(Insurers, TheLinkFlagFollowsTheLinkTableExactly) {
    agreement("Hansa", true);
    // Flagged as linked although no link starts from Nord; links that lead to it do not count, so
    // the flag has to go.
    agreement("Nord", true, true);
    agreement("Nordstern", true, true);
    agreement("Weser", true);
    link("hansa", "Nord");       // other letter case: not Hansa's link
    link("Nordstern", "Hansa");  // must not count for "Nord"
    link("Weser", "Nord");
    // There is no insurer list here, so the run changes nothing but the flags. Weser gains its
    // flag, Nord loses it, and Nordstern keeps it without lending it to Nord, whose name is merely
    // the beginning of its own.
    ASSERT_TRUE(prov::GESELLEINLESEN(program(), data()));
    EXPECT_EQ(agreements(), (std::vector<Agreement>{{"Hansa", true, false},
                                                    {"Nord", true, false},
                                                    {"Nordstern", true, true},
                                                    {"Weser", true, true}}));
}

// --- the window ----------------------------------------------------------------------------------

class InsurerWindow : public Insurers {
protected:
    // Just Nord is stored beforehand. The other three reach ProvSG.dbf when the window is opened,
    // which is why the grid has four rows: Allbruck, Hansa, Nord and Weser.
    void SetUp() override {
        Insurers::SetUp();
        insurerList("Gesell.DBF", {"Hansa", "Nord", "Weser", "Allbruck"});
        agreement("Nord", true);
        prov::registerMasterDataServices(program());
    }
    prov::DTASTAMMGESELL* open() {
        gui::Window* window = fw::createWindow("DTASTAMMGESELL", owner);
        // The cast gives null both when no window was made and when it is one of another class, so
        // a test can check a single pointer.
        return dynamic_cast<prov::DTASTAMMGESELL*>(window);
    }
    // The owner of the window under test. The tests do not delete the window; they close it and
    // let the pending events run.
    gui::Window owner;
};

TEST_F(InsurerWindow, MarksAreWrittenAtOnceByButtonsMenuAndDoubleClick) {
    prov::DTASTAMMGESELL* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption(), "Gesellschaftsstammdaten Provisionsvereinbarungen");
    grid::Browser* grid = window->BBGESELL();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cellText(1, 2), "Allbruck");
    EXPECT_EQ(grid->cellCheck(3, 1), std::optional<bool>(true));  // Nord
    EXPECT_TRUE(grid->Editable());

    ASSERT_TRUE(grid->SetCurrentRow(2));  // Hansa
    window->control<gui::PushButton>("PSHMARK")->click();
    // Read from the file right after the click, with no "&OK" between. Index 1 is grid row 2, as
    // the list counts from 0.
    EXPECT_TRUE(agreements()[1].agreed);
    // The double click turns the mark of the current row round: on from the button, off here, and
    // on again with the next one.
    window->CELLDOUBLECLICK({});
    EXPECT_FALSE(agreements()[1].agreed);
    window->CELLDOUBLECLICK({});
    EXPECT_TRUE(agreements()[1].agreed);

    ASSERT_TRUE(grid->SetCurrentRow(3));  // Nord, by the context menu
    gui::Menu* menu = grid->contextMenu();
    ASSERT_NE(dynamic_cast<prov::MENMARKIERUNG*>(menu), nullptr);
    // The menu works on the current row, so Hansa's mark in row 2 is not touched.
    EXPECT_TRUE(menu->choose(prov::MENMARKIERUNG::kDemark));
    EXPECT_FALSE(agreements()[2].agreed);

    EXPECT_TRUE(menu->choose(prov::MENMARKIERUNG::kMarkAll));
    for (const Agreement& row : agreements()) EXPECT_TRUE(row.agreed) << row.name;
    // Clears the marks that the menu has just set on every row, so this check cannot pass on old
    // values.
    window->control<gui::PushButton>("PSHDEMARKALL")->click();
    for (const Agreement& row : agreements()) EXPECT_FALSE(row.agreed) << row.name;
    // Only the mark is written.
    EXPECT_EQ(names(), (std::vector<std::string>{"Allbruck", "Hansa", "Nord", "Weser"}));
    window->show();
    EXPECT_TRUE(screenshot(*window, "commission_insurer_agreements"));
    // Nothing is left to save at this point; the button closes the window.
    window->control<gui::PushButton>("PSHOK")->click();
    processEvents();
}

TEST_F(InsurerWindow, WithoutTheWriteRightEveryMarkCommandIsRefused) {
    // Grants one right for this window that does not include changing, so the window opens but its
    // grid cannot be edited.
    grantOnly("STAMMGESELL", {"FR"});
    prov::DTASTAMMGESELL* window = open();
    ASSERT_NE(window, nullptr);
    grid::Browser* grid = window->BBGESELL();
    EXPECT_FALSE(grid->Editable());
    ASSERT_TRUE(grid->SetCurrentRow(1));
    gui::test::ModalScript script;
    // One box for each way to set a mark tried below: the two buttons, the menu and the double
    // click.
    for (int i = 0; i < 4; ++i)
        script.expectBox(BoxAnswer::Ok, "\"Ändern von Provisionsvereinbarungen\"");
    window->control<gui::PushButton>("PSHMARK")->click();
    window->control<gui::PushButton>("PSHMARKALL")->click();
    grid->contextMenu()->choose(prov::MENMARKIERUNG::kMark);
    window->CELLDOUBLECLICK({});
    EXPECT_EQ(script.shown().size(), 4u);
    // Nord was marked from the start, so its mark must still be there and no other may have come.
    for (const Agreement& row : agreements()) EXPECT_EQ(row.agreed, row.name == "Nord") << row.name;
    // The links dialog needs no right.
    script.expectDialog("DLGGESELLRELATION", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
    window->control<gui::PushButton>("PSHRELATION")->click();
    // The links dialog is given the window's own table server, so after it the server must stand
    // on the insurer of the current row again.
    EXPECT_EQ(window->agreements()->recNo(), grid->recNoOfRow(1));
    window->close();
    processEvents();
}

// Another workstation holds ProvSG.dbf to itself, then one insurer's row: the window says so
// naming the table (and who else is logged in) instead of an empty list or a mark that seems
// set, and works as soon as the table is free.
TEST_F(InsurerWindow, ATableOrRowHeldElsewhereIsSaidAndNeverLooksLikeData) {
    // The refused locks below are waited for, and a short wait keeps the test quick.
    dbf::dbSettings().lockWaitMilliseconds = 20;
    // A user who is logged in, for the message to name beside the table.
    addRow("ProvUser.dbf", {{"UserNr", rt::Value("47001")},
                            {"Username", rt::Value("MEIER")},
                            {"Angemeldet", rt::Value(true)}});
    {
        dbf::DbServer exclusive;
        // Opened for itself alone, so the window cannot even open the table. The block ends this
        // before the window is opened again.
        ASSERT_TRUE(exclusive.open(dataFile("ProvSG.dbf"), false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "ProvSG.dbf kann zur Zeit nicht geöffnet werden");
        EXPECT_EQ(open(), nullptr);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("Zur Zeit ebenfalls angemeldet: MEIER"),
                  std::string::npos);
    }
    processEvents();

    prov::DTASTAMMGESELL* window = open();
    ASSERT_NE(window, nullptr);
    grid::Browser* grid = window->BBGESELL();
    ASSERT_EQ(grid->rowCount(), 4);
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvSG.dbf"));
    // The index holds the names in capitals, so the search has to be in capitals too.
    ASSERT_TRUE(other.seek(rt::Value("HANSA")));
    // Locks a single record, Hansa's. The other three rows stay free, which the mark on all rows
    // below depends on.
    ASSERT_TRUE(other.rlock());
    {
        gui::test::ModalScript script;
        // Two commands, two messages: the single mark names the table in use, and marking all
        // names the insurers that were left out.
        script.expectBox(BoxAnswer::Ok, "ProvSG.dbf wird gerade durch einen anderen Benutzer")
            .expectBox(BoxAnswer::Ok, "Gesellschaften konnte nicht geändert werden:\r\nHansa\r\n");
        ASSERT_TRUE(grid->SetCurrentRow(2));  // Hansa
        window->control<gui::PushButton>("PSHMARK")->click();
        EXPECT_EQ(grid->cellCheck(2, 1), std::optional<bool>(false));
        // The held row does not stop the command: it goes on with the rows after Hansa and reports
        // at the end.
        window->control<gui::PushButton>("PSHMARKALL")->click();
    }
    // The others are marked; Hansa stays as stored and shown.
    EXPECT_EQ(agreements(), (std::vector<Agreement>{{"Allbruck", true, false},
                                                    {"Hansa", false, false},
                                                    {"Nord", true, false},
                                                    {"Weser", true, false}}));
    EXPECT_EQ(grid->cellCheck(2, 1), std::optional<bool>(false));
    // The same window goes on working once the record is free, without being opened again.
    other.unlock();
    ASSERT_TRUE(grid->SetCurrentRow(2));
    window->control<gui::PushButton>("PSHMARK")->click();
    EXPECT_TRUE(agreements()[1].agreed);
    other.close();
    window->close();
    processEvents();
}

TEST_F(InsurerWindow, ResizingStretchesTheGridAndKeepsTheButtonsInTheirCorners) {
    // As a child of the program's main window.
    gui::ShellWindow main;
    main.setSize({1100, 800});
    main.show();
    auto* window = dynamic_cast<prov::DTASTAMMGESELL*>(fw::createWindow("DTASTAMMGESELL", main));
    ASSERT_NE(window, nullptr);
    window->show();
    // All positions are noted before the change, and the checks below compare against them.
    const gui::Size before = window->clientSize();
    const gui::Rect grid = window->control("BBGESELL")->geometry();
    const gui::Rect close = window->control("PSHOK")->geometry();
    const gui::Rect mark = window->control("PSHMARK")->geometry();
    window->setSize({window->size().width + 100, window->size().height + 60});
    processEvents();
    // The growth is measured and not taken from the numbers above, so the checks hold even if the
    // window gets another size than it asked for.
    const int dx = window->clientSize().width - before.width;
    const int dy = window->clientSize().height - before.height;
    // Without real growth the width checks below would pass for controls that do not move at all.
    ASSERT_GT(dx, 0);
    // The grid grows with the window in both directions. The close button keeps its distance to
    // the right and lower edges, the mark button to the left and lower ones.
    EXPECT_EQ(window->control("BBGESELL")->geometry().width, grid.width + dx);
    EXPECT_EQ(window->control("BBGESELL")->geometry().height, grid.height + dy);
    EXPECT_EQ(window->control("PSHOK")->geometry().x, close.x + dx);
    EXPECT_EQ(window->control("PSHOK")->geometry().y, close.y + dy);
    EXPECT_EQ(window->control("PSHMARK")->geometry().x, mark.x);
    EXPECT_EQ(window->control("PSHMARK")->geometry().y, mark.y + dy);
    window->close();
    processEvents();
}

// --- the links dialog ----------------------------------------------------------------------------

class InsurerLinks : public Insurers {
protected:
    // Four insurers have an agreement and "Ohne" has none. For any of the four the dialog
    // therefore lists the three others.
    void SetUp() override {
        Insurers::SetUp();
        for (const char* name : {"Allbruck", "Hansa", "Nord", "Weser"}) agreement(name, true);
        agreement("Ohne", false);
        ASSERT_TRUE(prov::openMasterTable(table, data(), "ProvSG.dbf"));
    }
    void TearDown() override {
        table.close();
        Insurers::TearDown();
    }
    // Opens the dialog on the insurer's row; `act` plays the user.
    void edit(const std::string& insurer,
              const std::function<void(prov::DLGGESELLRELATION&)>& act) {
        // The dialog works for the insurer on which the table stands, so the row has to be found
        // before the dialog is made.
        ASSERT_TRUE(table.seek(rt::Value(rt::upperLatin1(insurer))));
        gui::test::ModalScript script;
        script.expectDialog("DLGGESELLRELATION", [&](gui::DialogWindow& d) {
            act(dynamic_cast<prov::DLGGESELLRELATION&>(d));
        });
        // The dialog uses the fixture's table server and finds the link table in the data folder.
        prov::DLGGESELLRELATION dialog(nullptr, table, data());
        // Returns when `act` has ended the dialog, so the caller can look at the link table
        // straight away.
        dialog.show();
    }
    // The row counts from 1 among the listed insurers, and the edited one is left out: for Hansa,
    // row 1 is Allbruck, 2 is Nord and 3 is Weser.
    static void tick(prov::DLGGESELLRELATION& d, int row, bool on) {
        ASSERT_TRUE(d.BBRELATION()->SetCurrentRow(row));
        d.control<gui::PushButton>(on ? "PSHMARK" : "PSHDEMARK")->click();
    }
    static void ok(prov::DLGGESELLRELATION& d) { d.control<gui::PushButton>("PSHOK")->click(); }
    dbf::DbServer table;
};

TEST_F(InsurerLinks, ListsTheOtherMarkedInsurersWithTheirLinks) {
    link("Hansa", " Nord");  // compared trimmed
    link("Hansa", "WESER");  // letter case counts
    // A link of another insurer: Allbruck must not show a tick for Hansa because of it.
    link("Nord", "Allbruck");
    edit("Hansa", [](prov::DLGGESELLRELATION& d) {
        EXPECT_EQ(d.caption(), "Gesellschaftsverknüpfung");
        grid::Browser* grid = d.BBRELATION();
        // Five agreements, less Hansa itself and less "Ohne", which has no mark.
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->cellText(1, 2), "Allbruck");
        EXPECT_EQ(grid->cellText(2, 2), "Nord");
        EXPECT_EQ(grid->cellText(3, 2), "Weser");
        EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(false));
        EXPECT_EQ(grid->cellCheck(2, 1), std::optional<bool>(true));
        EXPECT_EQ(grid->cellCheck(3, 1), std::optional<bool>(false));
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
}

TEST_F(InsurerLinks, OkWritesOnlyTheDifferencesAndCancelNothing) {
    // New links are stamped with the date, so the clock is fixed. It is declared before the scope
    // that installs it and so outlives it.
    rt::FixedClock clock(rt::makeDate(2026, 5, 6), {});
    rt::ScopedClock useClock(clock);
    link("Hansa", "Nord");
    // The way back between the same two insurers, which must survive when Hansa's link is removed.
    link("Nord", "Hansa");
    edit("Hansa", [](prov::DLGGESELLRELATION& d) {
        tick(d, 1, true);
        tick(d, 2, false);
        tick(d, 3, true);
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
    // Three ticks were changed before the cancel, and the two links from the start are still the
    // only records.
    EXPECT_EQ(allRecords("TabGRel.dbf"), 2);

    edit("Hansa", [](prov::DLGGESELLRELATION& d) {
        // A tick in the grid's check box as well as with the button.
        QAbstractItemModel* model = d.BBRELATION()->model();
        EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        // Row 2 is Nord, whose link exists, so this is the removal; the tick above is the
        // addition. Weser in row 3 stays as it was and causes no write.
        tick(d, 2, false);
        ok(d);
    });
    // Nord's link is deleted and packed away; Allbruck's is new and stamped; Nord's own link
    // to Hansa is left alone.
    EXPECT_EQ(links(), (std::vector<std::pair<std::string, std::string>>{{"Nord", "Hansa"},
                                                                         {"Hansa", "Allbruck"}}));
    // One link went and one came. Had the deleted record stayed in the file, there would be three.
    EXPECT_EQ(allRecords("TabGRel.dbf"), 2);
    // The new link stands at the end, so index 1 is Allbruck's record.
    EXPECT_EQ(texts("TabGRel.dbf", "UNameNeu")[1], "PRUEFER");
    EXPECT_EQ(column("TabGRel.dbf", "UDatumAend")[1].asDate(), rt::makeDate(2026, 5, 6));

    // Ticked again and OK again: still one link.
    edit("Hansa", [](prov::DLGGESELLRELATION& d) {
        EXPECT_EQ(d.BBRELATION()->cellCheck(1, 1), std::optional<bool>(true));
        // Allbruck is already ticked from the last save, so there is no difference to write and no
        // second record for the same link.
        tick(d, 1, true);
        ok(d);
    });
    EXPECT_EQ(liveRows("TabGRel.dbf"), 2);
}

TEST_F(InsurerLinks, LinksStayOneWayAndHiddenOnesAreKept) {
    link("Hansa", "Ohne");  // to an insurer without agreement: not listed, kept
    link("Hansa", "Weser");
    link("Hansa", "Weser");  // a duplicate: clearing the row deletes the first only
    // Row 1 is Allbruck, a new link, and row 3 is Weser. Of the four links that would then exist,
    // the first to Weser goes, which leaves the three checked below.
    edit("Hansa", [](prov::DLGGESELLRELATION& d) {
        tick(d, 1, true);
        tick(d, 3, false);
        ok(d);
    });
    edit("Allbruck", [](prov::DLGGESELLRELATION& d) {
        ASSERT_EQ(d.BBRELATION()->rowCount(), 3);
        EXPECT_EQ(d.BBRELATION()->cellText(1, 2), "Hansa");
        // Hansa now has a link to Allbruck, but seen from Allbruck there is none, so the box is
        // empty.
        EXPECT_EQ(d.BBRELATION()->cellCheck(1, 1), std::optional<bool>(false));
        // "&OK" without a change writes nothing, least of all a link back to Hansa.
        ok(d);
    });
    EXPECT_EQ(links(), (std::vector<std::pair<std::string, std::string>>{
                           {"Hansa", "Ohne"}, {"Hansa", "Weser"}, {"Hansa", "Allbruck"}}));
}

// A link that another workstation holds, and a link table held to itself: "&OK" says so
// naming TabGRel.dbf, the dialog stays with its ticks, and "&OK" writes them once it is free.
TEST_F(InsurerLinks, LinksHeldElsewhereAreSaidAndTheTicksStayForAnotherOk) {
    link("Hansa", "Nord");
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "TabGRel.dbf"));
    // The one link in the table is the first record, and the lock taken next holds just that
    // record.
    other.goTop();
    ASSERT_TRUE(other.rlock());
    // The dialog is made by hand here, without the helper, so the table has to be put on Hansa
    // first.
    ASSERT_TRUE(table.seek(rt::Value("HANSA")));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGGESELLRELATION",
                      [&](gui::DialogWindow& window) {
                          auto& d = dynamic_cast<prov::DLGGESELLRELATION&>(window);
                          tick(d, 1, true);   // Allbruck, new
                          tick(d, 2, false);  // Nord, held
                          ok(d);
                          // The message has been shown by now. The dialog must stay open, because
                          // the removal of Nord's link could not be written.
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_EQ(d.BBRELATION()->cellCheck(1, 1), std::optional<bool>(true));
                          EXPECT_EQ(d.BBRELATION()->cellCheck(2, 1), std::optional<bool>(false));
                          // Released while the modal dialog is open, so the second "&OK" comes
                          // from the same dialog with the same ticks.
                          other.unlock();
                          ok(d);
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "TabGRel.dbf wird gerade durch einen anderen Benutzer");
    {
        // The block closes the dialog and its link table, which the exclusive open further down
        // needs.
        prov::DLGGESELLRELATION dialog(nullptr, table, data());
        ASSERT_TRUE(dialog.opened());
        dialog.show();
    }
    other.close();
    // Allbruck's link is there once although "&OK" was pressed twice, and Nord's is gone.
    EXPECT_EQ(links(), (std::vector<std::pair<std::string, std::string>>{{"Hansa", "Allbruck"}}));

    // Held to itself: the dialog does not open with an empty list.
    dbf::DbServer exclusive;
    // Works because neither the other server nor the first dialog has the table open any more.
    ASSERT_TRUE(exclusive.open(dataFile("TabGRel.dbf"), false));
    ASSERT_TRUE(table.seek(rt::Value("HANSA")));
    prov::DLGGESELLRELATION dialog(nullptr, table, data());
    // Decided when the dialog is made: the caller has to ask opened() before it shows the dialog.
    EXPECT_FALSE(dialog.opened());
}

}  // namespace
