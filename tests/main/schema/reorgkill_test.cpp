// The main program's reorganisation ended by force: killed at every step of the customer table's
// rebuild (a thousand customers, their notes in the memo file, the backup copy the table keeps
// and five indexes), then what every start does: every table counts as before or as rebuilt,
// the engine's full check of the customer table's indexes passes, every note reads right, no
// work file is left, and the next run rebuilds the table and keeps its copy whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildtest_support.h"
#include "framework/changegroups.h"
#include "framework/dlgprogress.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "main/schema/dateien.h"
#include "main/schema/reorgsteps.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/reorgkill.h"
#include "tests/support/scratchfolder.h"

namespace {

using reorgkill::Count;

// The files of the customer table's rebuild: table, memo file, change marker and work files,
// the kept copy, the five indexes.
const std::vector<std::string> kCustomerFiles = {"adressen", "adress1",  "adressnr", "adrename",
                                                 "adresplz", "adresstr", "adresort"};

class ReorganisationKilled : public ::testing::Test {
protected:
    ReorganisationKilled() {
        // Syncs only matter for a power loss: the runs here leave them out.
        unsynced_.realSyncs = false;
        dbf::dbSettings().fileSystem = &unsynced_;
        ctx_.programFolder = folder_.withSlash();
        ctx_.fileSystem = &unsynced_;
        for (const schema::TableDecl& table : schema::allTables()) tables_.push_back(&table);
    }

    // A run in this process, as the clerk starts it; nothing may be asked or told. early: the
    // clerk presses "Abbruch" while the customers are rebuilt, and the run ends at its first
    // cancel point, five tables later.
    void run(bool early) {
        gui::test::ModalScript quiet;
        schema::DATEIEN reorganisation(nullptr, ctx_);
        reorganisation.setStepObserver(
            [early](const schema::ReorgStep& row, fw::DLGPROGRESS& progress) {
                if (early && row.step == 1) progress.control<gui::PushButton>("PSHCANCEL")->click();
            });
        reorganisation.ANLEGEN(nullptr, 0, "Voll");
        EXPECT_EQ(reorganisation.outcome(), early ? schema::DATEIEN::Outcome::Cancelled
                                                  : schema::DATEIEN::Outcome::Completed);
    }

    // Gives every customer a note of its own, as clerks write them.
    void writeNotes() {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(file("Adressen.dbf"), /*shared=*/false));
        for (std::uint32_t r = 1; r <= customers.lastRec(); ++r) {
            customers.goTo(r);
            ASSERT_TRUE(customers.fieldPut("Memo", rt::Value(noteOf(customers))));
        }
        ASSERT_TRUE(customers.close());
    }
    static std::string noteOf(dbf::DbServer& customer) {
        return "Notiz zu Kunde " + customer.fieldTrimmed("Adressnr");
    }

    // Marks some customers as deleted, as clerks do between two runs.
    void deleteCustomers(std::uint32_t from) {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(file("Adressen.dbf")));
        for (std::uint32_t r = from; r <= customers.lastRec(); r += 97) {
            customers.goTo(r);
            ASSERT_TRUE(customers.deleteRecord());
        }
        ASSERT_TRUE(customers.close());
    }

    std::map<std::string, Count> counts() const { return reorgkill::countTables(ctx_, tables_); }
    std::string indexProblems(const std::vector<const schema::TableDecl*>& tables) const {
        return reorgkill::indexProblems(ctx_, tables);
    }
    std::string file(std::string_view name) const { return folder_.file(name); }

    buildtest::EngineSettings settings_;
    testsupport::KillingFileSystem unsynced_;
    testsupport::ScratchFolder folder_{"reorgkill", testsupport::ramDiskIfRoomy()};
    schema::BuildContext ctx_;
    std::vector<const schema::TableDecl*> tables_;
};

// After each kill the run ends at its first cancel point (the customers and the tables of step 2
// rebuilt): the tables after it are the same for every kill, counted and checked with all others
// before the first kill and after a whole run that follows the last one. The table engine's full
// check of the customer table's indexes follows each kill; after each next run, whose rebuild is
// the same every time, their keys are counted, and the full check follows the whole run.
TEST_F(ReorganisationKilled, AtAnyStepOfTheCustomerTableEveryTableStaysWholeAndTheNextRunEndsIt) {
    testdata::buildCustomerData(folder_.string(), {.customers = 1000});
    writeNotes();
    run(false);  // every table of the program there, as in an office
    const reorgkill::Ended whole =
        reorgkill::reorganiseAndDie("main", ctx_.programFolder, "Voll", 0, kCustomerFiles);
    ASSERT_EQ(whole.exit, 0);
    ASSERT_GT(whole.steps, 10);
    const std::map<std::string, Count> first = counts();
    const std::vector<const schema::TableDecl*> customerTable = {
        &schema::declaredTable("Adressen.dbf")};
    for (int step = 1; step <= whole.steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of " +
                     std::to_string(whole.steps));
        deleteCustomers(std::uint32_t(step));
        const Count customers = reorgkill::countTable(file("Adressen.dbf"));
        ASSERT_LT(customers.visible, customers.physical);
        ASSERT_EQ(
            reorgkill::reorganiseAndDie("main", ctx_.programFolder, "Voll", step, kCustomerFiles)
                .exit,
            9);
        // The next start, before anything opens a table.
        fw::settlePendingReplacements(fw::officeFolders(folder_.string()), &unsynced_);
        EXPECT_EQ(indexProblems(customerTable), "");
        EXPECT_EQ(reorgkill::memoProblems(file("Adressen.dbf"), "Memo", noteOf), "");
        EXPECT_EQ(reorgkill::leftovers(folder_.path()), "");
        const Count killed = reorgkill::countTable(file("Adressen.dbf"));
        EXPECT_TRUE(killed == customers || killed == (Count{customers.visible, customers.visible}))
            << killed.visible << " of " << killed.physical;

        run(true);
        EXPECT_EQ(reorgkill::countTable(file("Adressen.dbf")),
                  (Count{customers.visible, customers.visible}));
        // The kept copy is the table as the run found it.
        EXPECT_EQ(reorgkill::countTable(file("Adress1.dbf")).visible, customers.visible);
        EXPECT_EQ(reorgkill::keyCountProblems(ctx_, customerTable), "");
        EXPECT_EQ(reorgkill::leftovers(folder_.path()), "");
    }
    run(false);
    // Every other table counts as before the first kill: none lost a record on the way.
    std::map<std::string, Count> last = counts();
    last.erase("Adressen.dbf");
    std::map<std::string, Count> before = first;
    before.erase("Adressen.dbf");
    EXPECT_EQ(reorgkill::countProblems(before, last), "");
    EXPECT_EQ(indexProblems(tables_), "");
    EXPECT_EQ(reorgkill::leftovers(folder_.path()), "");
}

// Killed at every step of the motor table's rebuild, which keeps one record per contract number:
// after the next start the folder holds the files it held before the run, nothing of the run's
// beside them (no work copy, no temporary index), and the table is the one before the run or the
// rebuilt one, with indexes that fit it.
TEST_F(ReorganisationKilled, AtAnyStepOfTheMotorTableTheNextStartLeavesNoFileOfTheRun) {
    testdata::buildCustomerData(folder_.string(), {.customers = 40});
    testdata::buildContractData(folder_.string(), {.contracts = 60, .customers = 40});
    run(false);
    // A contract stored twice, as older versions of the contract dialog could.
    {
        dbf::DbServer motor;
        ASSERT_TRUE(motor.open(file("VKFZ.dbf"), /*shared=*/false));
        ASSERT_GT(motor.lastRec(), 0u);
        motor.goTo(1);
        const rt::Value number = motor.fieldGet("V_Nr");
        ASSERT_TRUE(motor.append());
        ASSERT_TRUE(motor.fieldPut("V_Nr", number));
        ASSERT_TRUE(motor.close());
    }
    const Count before = reorgkill::countTable(file("VKFZ.dbf"));
    const Count rebuilt{before.visible - 1, before.visible - 1};
    const std::string files = buildtest::listing(folder_.string());
    const reorgkill::SavedFolder saved(folder_.path());
    const std::vector<std::string> motorFiles = {"vkfz.", "vkfz1", "vkfz2", "vnrkfz"};
    const reorgkill::Ended whole =
        reorgkill::reorganiseAndDie("main", ctx_.programFolder, "Voll", 0, motorFiles);
    ASSERT_EQ(whole.exit, 0);
    ASSERT_GT(whole.steps, 2);
    EXPECT_EQ(reorgkill::countTable(file("VKFZ.dbf")), rebuilt);
    const fw::OfficeFolders office = fw::officeFolders(folder_.string());
    const std::vector<const schema::TableDecl*> motorTable = {&schema::declaredTable("VKFZ.dbf")};
    for (int step = 1; step <= whole.steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of " +
                     std::to_string(whole.steps));
        saved.putBack();
        ASSERT_EQ(
            reorgkill::reorganiseAndDie("main", ctx_.programFolder, "Voll", step, motorFiles).exit,
            9);
        // The next start, before anything opens a table.
        fw::settlePendingReplacements(office, &unsynced_);
        fw::settlePendingChanges(office, &unsynced_);
        EXPECT_EQ(buildtest::listing(folder_.string()), files);
        const Count killed = reorgkill::countTable(file("VKFZ.dbf"));
        EXPECT_TRUE(killed == before || killed == rebuilt)
            << killed.visible << " of " << killed.physical;
        EXPECT_EQ(indexProblems(motorTable), "");
    }
}

}  // namespace
