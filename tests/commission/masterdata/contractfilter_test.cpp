// The contract-state checklist over the real TabVF.dbf with its 15 default states: marks change
// only the rows in memory until "&OK" writes the changed marks into their rows.

#include <QAbstractItemModel>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "commission/masterdata/checklist.h"
#include "commission/masterdata/dlgvertragsfilter.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/mastertables.h"
#include "framework/commission/serverobject.h"
#include "framework/serviceregistry.h"
#include "masterdatatest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/error.h"

namespace {

using mdtest::MasterDataTest;

// The default states of a new TabVF.dbf in the order of its Status index.
const std::vector<std::string> kStatesByName = {
    "Altvertrag",
    "Antrag",
    "Antrag an VN",
    "Deckungsauftrag",
    "Eigen",
    "Fremd",
    "Storno",
    "Stornogefahr",
    "Widerruf",
    "beendet",
    "nicht bekannt",
    "nicht versichert",
    "nicht zustandegek.",
    "ruht-Anwartschaft",
    "ruht-beitragsfrei",
};

// Plays the caller of the dialog: it opens TabVF.dbf, takes the file lock and hands the same
// server to the dialog. run() opens the dialog by its name and returns its result, which is 1 for
// "&OK", 2 for cancel and 0 when it was not opened. The marks are then read back from the table,
// not from the dialog.
class ContractFilter : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        ASSERT_TRUE(prov::openMasterTable(table, data(), "TabVF.dbf"));
        // The allocation window holds the file lock while the dialog runs.
        ASSERT_TRUE(table.flock());
    }
    void TearDown() override {
        table.close();
        MasterDataTest::TearDown();
    }

    // The marks come in the same row order as texts() gives the states, so the two lists can be
    // compared position by position.
    std::vector<bool> marks() const {
        std::vector<bool> result;
        for (const rt::Value& v : column("TabVF.dbf", "Aktiv")) result.push_back(v.asLogic());
        return result;
    }

    // Runs the dialog through its registered name; `act` plays the user.
    int run(const std::function<void(prov::DLGVERTRAGSFILTER&)>& act) {
        // The dialog is found by name, so the names have to be registered before runDialog is
        // called.
        prov::registerMasterDataServices(program());
        gui::test::ModalScript script;
        // The dialog is modal, so the user's part has to be set up beforehand; it runs while
        // runDialog is still waiting.
        script.expectDialog("DLGVERTRAGSFILTER", [&](gui::DialogWindow& d) {
            // The cast to a reference throws if another kind of dialog comes up, so `act` is not
            // run on a wrong one.
            act(dynamic_cast<prov::DLGVERTRAGSFILTER&>(d));
        });
        const std::optional<int> result =
            fw::runDialog("DLGVERTRAGSFILTER", nullptr, {fwc::SERVEROBJECT::make(table)});
        EXPECT_TRUE(result.has_value());
        // The value -1 is none of the dialog's own results, so the caller's comparison fails as
        // well when there was no result.
        return result.value_or(-1);
    }

    static void click(prov::DLGVERTRAGSFILTER& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }

    // Holds the file lock for the whole test. Tests that need the file free give up the lock or
    // close the table themselves.
    dbf::DbServer table;
};

TEST_F(ContractFilter, ShowsTheStatesInTheServersOrderAndCancelChangesNothing) {
    // Taken before the dialog opens, as the default marks differ from state to state.
    const std::vector<bool> before = marks();
    const int result = run([](prov::DLGVERTRAGSFILTER& d) {
        EXPECT_EQ(d.caption(), "Vertragsfilter aktivieren...");
        grid::Browser* grid = d.BBVERTRAGSSTATUS();
        ASSERT_EQ(grid->rowCount(), 15);
        for (int row = 1; row <= 15; ++row)
            EXPECT_EQ(grid->cellText(row, 2), kStatesByName[std::size_t(row - 1)]) << row;
        EXPECT_EQ(grid->cellCheck(2, 1), std::optional<bool>(true));   // Antrag
        EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(false));  // Altvertrag
        // This changes the mark of Altvertrag and others on the screen, so the comparison after
        // cancelling would notice a mark that was written too early.
        click(d, "PSHMARKALL");
        EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(true));
        click(d, "PSHABBRECHEN");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(allRecords("TabVF.dbf"), 15);
}

TEST_F(ContractFilter, OkWritesEveryRowsMarkIntoItsRecord) {
    // The order of the records, which differs from the order by name in the grid. It is kept to
    // show that saving moves no row.
    const std::vector<std::string> recordOrder = texts("TabVF.dbf", "Status");
    const int result = run([](prov::DLGVERTRAGSFILTER& d) {
        grid::Browser* grid = d.BBVERTRAGSSTATUS();
        // Clearing all marks first makes the result independent of the defaults: what is marked at
        // the end was marked below.
        click(d, "PSHDEMARKALL");
        // A tick in the grid's check box and "&Setzen" on another row.
        QAbstractItemModel* model = grid->model();
        // Model row 0 and column 0 are the check box of grid row 1, Altvertrag.
        EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        // Row 6 is Fremd, the second state that stays marked.
        ASSERT_TRUE(grid->SetCurrentRow(6));
        click(d, "PSHMARK");
        // Row 2 is Antrag, marked and cleared again, so the last command counts and it must end up
        // without a mark.
        ASSERT_TRUE(grid->SetCurrentRow(2));
        click(d, "PSHMARK");
        click(d, "PSHDEMARK");
        click(d, "PSHOK");
    });
    EXPECT_EQ(result, 1);
    // Every row keeps its record; exactly the two states ticked in the list are marked.
    EXPECT_EQ(texts("TabVF.dbf", "Status"), recordOrder);
    std::vector<bool> expected;
    for (const std::string& state : recordOrder)
        expected.push_back(state == "Altvertrag" || state == "Fremd");
    EXPECT_EQ(marks(), expected);
    // No row was added or removed, and the caller still holds its file lock.
    EXPECT_EQ(allRecords("TabVF.dbf"), 15);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("TabVF.dbf"), true));
    // The other server may open the file but not lock it, which shows that saving neither released
    // nor lost the caller's lock.
    EXPECT_FALSE(other.flock());
    other.close();
    // The table's index still finds the rows.
    EXPECT_TRUE(table.seek(rt::Value("Fremd")));
    EXPECT_TRUE(table.fieldGet("Aktiv").asLogic());
}

TEST_F(ContractFilter, MarkingAllKeepsTheCursorRowAndFrameCloseDropsTheMarks) {
    const std::vector<bool> before = marks();
    const int result = run([](prov::DLGVERTRAGSFILTER& d) {
        grid::Browser* grid = d.BBVERTRAGSSTATUS();
        ASSERT_TRUE(grid->SetCurrentRow(7));
        // Both commands go through all rows, and neither may leave the cursor on the last one it
        // touched.
        click(d, "PSHDEMARKALL");
        EXPECT_EQ(grid->CurrentRow(), 7);
        // The row server behind the grid has to stand on the same row as the grid, since the
        // single mark commands work on the current row.
        EXPECT_EQ(d.rows()->recNo(), 7u);
        click(d, "PSHMARKALL");
        EXPECT_EQ(grid->CurrentRow(), 7);
        // Closing by the frame counts as leaving without "&OK", so the result must not be 1 and
        // the marks set just before are lost.
        d.close();
    });
    EXPECT_NE(result, 1);
    EXPECT_EQ(marks(), before);
}

TEST_F(ContractFilter, AnEmptyTableStaysEmpty) {
    for (table.goTop(); !table.eof(); table.skip(1)) table.deleteRecord();
    // The deletions have to reach the file, because the count below is read from there.
    ASSERT_TRUE(table.commit());
    ASSERT_EQ(liveRows("TabVF.dbf"), 0);
    const int result = run([](prov::DLGVERTRAGSFILTER& d) {
        EXPECT_EQ(d.BBVERTRAGSSTATUS()->rowCount(), 0);
        // There is no current row here, so both commands have nothing to work on and must simply
        // return. "&OK" still ends the dialog with its normal result.
        click(d, "PSHMARKALL");
        click(d, "PSHMARK");
        click(d, "PSHOK");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(liveRows("TabVF.dbf"), 0);
}

TEST_F(ContractFilter, MarksAreWrittenInPlaceWhileOthersReadTheTable) {
    dbf::DbServer reader;
    // A shared open works although the fixture holds the file lock, so other users can go on
    // reading during the save.
    ASSERT_TRUE(reader.open(dataFile("TabVF.dbf"), true));
    std::vector<std::uint32_t> records;
    // Fills two lists side by side: records[n] is the record number of rows[n]. The save relies on
    // this pairing, so neither list may be sorted or shortened alone.
    std::vector<prov::ChecklistRow> rows = prov::readChecklist(table, &records);
    EXPECT_TRUE(table.eof());
    ASSERT_EQ(records.size(), 15u);
    // Turning each mark round means that no row can pass the check below by keeping its old value.
    for (prov::ChecklistRow& row : rows) row.active = !row.active;
    EXPECT_TRUE(prov::writeChecklistMarks(table, records, rows));
    // The rows stay where they were: the other user's record numbers still name them.
    EXPECT_EQ(allRecords("TabVF.dbf"), 15);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Goes by record number through the other user's server, which was opened before the save.
        ASSERT_TRUE(reader.goTo(records[n]));
        EXPECT_EQ(reader.fieldGet("Aktiv").asLogic(), rows[n].active) << rows[n].status;
    }
    reader.close();
}

TEST_F(ContractFilter, AnInterruptedSaveLeavesEveryStateOnce) {
    // The data folder is removed and copied anew in each pass below, so the fixture's own server
    // must not have a file open in it.
    table.close();
    const std::string pristine = program() + "pristine/";
    std::filesystem::copy(data(), pristine);
    const rt::ErrorHandler previous = rt::setErrorHandler([](rt::ErrorObject&) {
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    bool completed = false;
    // Each pass lets one more write through before the crash: first none, then one, then two,
    // until a save gets through completely. So the save is cut off after each of its writes in
    // turn. The limit of 200 only ends the loop if no save ever completes.
    for (int writes = 0; writes < 200 && !completed; ++writes) {
        std::filesystem::remove_all(data());
        std::filesystem::copy(pristine, data());
        dbf::FaultyFileSystem faulty;
        faulty.setRealSyncs(false);
        // From here the table files are reached through the faulty file system, until the pointer
        // is set back below.
        dbf::dbSettings().fileSystem = &faulty;
        {
            dbf::DbServer held;
            ASSERT_TRUE(prov::openMasterTable(held, data(), "TabVF.dbf"));
            ASSERT_TRUE(held.flock());
            std::vector<std::uint32_t> records;
            std::vector<prov::ChecklistRow> rows = prov::readChecklist(held, &records);
            for (prov::ChecklistRow& row : rows) row.active = !row.active;
            // Set after opening, locking and reading, so the count covers the writes of the save
            // alone.
            faulty.crashAfterWrites(writes);
            prov::writeChecklistMarks(held, records, rows);
            completed = !faulty.crashed();
        }
        // The table is closed by the end of the block above; this brings back the files as the
        // crash left them, and the states are then read from them.
        faulty.recover();
        std::vector<std::string> states = texts("TabVF.dbf", "Status");
        // The file system object lives for one pass only, so the global pointer has to be cleared
        // before it goes.
        dbf::dbSettings().fileSystem = nullptr;
        std::sort(states.begin(), states.end());
        std::vector<std::string> expected = kStatesByName;
        std::sort(expected.begin(), expected.end());
        // Both lists are sorted, so the order does not count, but a state that is missing or there
        // twice makes them differ.
        EXPECT_EQ(states, expected) << "crash after " << writes << " writes";
    }
    rt::setErrorHandler(previous);
    // Without this the test would also pass if the loop merely ran into its limit.
    EXPECT_TRUE(completed);
    // Opened again because the fixture's teardown closes it.
    ASSERT_TRUE(prov::openMasterTable(table, data(), "TabVF.dbf"));
}

TEST_F(ContractFilter, AWriteThatFailsKeepsTheOldRowsAndTheDialogOpen) {
    // The fixture's lock would keep the other user from taking the file lock below.
    table.unlock();
    // Another user holds the file: appends are refused, and the error is answered "default".
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("TabVF.dbf"), true));
    ASSERT_TRUE(other.flock());
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    const std::vector<bool> before = marks();
    bool stillOpen = false;
    prov::registerMasterDataServices(program());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGVERTRAGSFILTER",
                      [&](gui::DialogWindow& d) {
                          auto& dialog = dynamic_cast<prov::DLGVERTRAGSFILTER&>(d);
                          click(dialog, "PSHDEMARKALL");
                          click(dialog, "PSHOK");
                          // Read between "&OK" and cancel: a dialog that had ended on the failed
                          // save would show here. The cancel that follows is needed for runDialog
                          // to return.
                          stillOpen = !d.isEnded();
                          click(dialog, "PSHABBRECHEN");
                      })
        .expectBox(gui::BoxAnswer::Ok, "Die Filterdatei konnte nicht geschrieben werden.");
    EXPECT_EQ(fw::runDialog("DLGVERTRAGSFILTER", nullptr, {fwc::SERVEROBJECT::make(table)}), 2);
    rt::setErrorHandler(previous);
    EXPECT_TRUE(stillOpen);
    other.close();
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(liveRows("TabVF.dbf"), 15);
}

TEST_F(ContractFilter, TheDialogWithoutAServerIsNotOpened) {
    prov::registerMasterDataServices(program());
    // The name is known, so there is a result, but it is 0. The line below shows the same for an
    // argument that is a text instead of a server.
    EXPECT_EQ(fw::runDialog("DLGVERTRAGSFILTER", nullptr, {}), 0);
    EXPECT_EQ(fw::runDialog("DLGVERTRAGSFILTER", nullptr, {rt::Value("TabVF.dbf")}), 0);
}

}  // namespace
