// The commission program's reorganisation ended by force: killed at every step of the dunning
// texts' rebuild (a few thousand texts with their memo file), then what every start does: every
// commission table counts as before or as rebuilt, with indexes that fit it, every text reads
// right and no work file is left; the next run completes and rebuilds every table. The run
// beside a table another workstation or program holds names it and changes nothing, and a table
// someone opens only when its turn comes is named and left as it was.

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/shell/dateien.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "framework/tableinuse.h"
#include "framework/globalstore.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "tables_support.h"
#include "tests/support/commissiondata.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/reorgkill.h"

namespace {

using reorgkill::Count;

class CommissionReorganisationKilled : public ::testing::Test {
protected:
    CommissionReorganisationKilled() {
        shell::resetGlobalStores();
        // Syncs only matter for a power loss: the runs here leave them out.
        unsynced_.realSyncs = false;
        dbf::dbSettings().fileSystem = &unsynced_;
        testdata::buildCommissionData(dir_.program());
        ctx_.programFolder = dir_.data();
        for (const schema::TableDecl& table : prov::commissionTables()) tables_.push_back(&table);
    }
    ~CommissionReorganisationKilled() override { shell::resetGlobalStores(); }

    // count dunning texts, each with its memo text.
    void writeTexts(int count) {
        dbf::DbServer texts;
        ASSERT_TRUE(texts.open(dir_.file("ProvMtxt.dbf"), /*shared=*/false));
        for (int n = 1; n <= count; ++n) {
            ASSERT_TRUE(texts.append());
            texts.fieldPut("Bezeich", rt::Value("Mahnung " + std::to_string(n)));
            texts.fieldPut("Mahntext", rt::Value("Bitte zahlen Sie den Betrag " +
                                                 std::to_string(n) + " bis Monatsende."));
        }
        ASSERT_TRUE(texts.close());
    }

    // The text a dunning row was given, from its name ("Mahnung 17").
    static std::string textOf(dbf::DbServer& row) {
        const std::string name = row.fieldTrimmed("Bezeich");
        return "Bitte zahlen Sie den Betrag " + name.substr(std::string("Mahnung ").size()) +
               " bis Monatsende.";
    }

    // Marks some texts as deleted, as clerks do between two runs.
    void deleteTexts(std::uint32_t from) {
        dbf::DbServer texts;
        ASSERT_TRUE(texts.open(dir_.file("ProvMtxt.dbf")));
        for (std::uint32_t r = from; r <= texts.lastRec(); r += 97) {
            texts.goTo(r);
            ASSERT_TRUE(texts.deleteRecord());
        }
        ASSERT_TRUE(texts.close());
    }

    // A run in this process, as the clerk starts it; expected: the boxes the test expects.
    prov::DATEIEN run(gui::test::ModalScript& script) {
        prov::DATEIEN reorganisation(nullptr, dir_.data());
        reorganisation.ANLEGEN(nullptr, false, "Voll");
        EXPECT_EQ(script.pending(), 0u) << script.describePending();
        return reorganisation;
    }

    std::map<std::string, Count> counts() const { return reorgkill::countTables(ctx_, tables_); }
    std::string indexProblems() const { return reorgkill::indexProblems(ctx_, tables_); }

    tablestest::Scratch dir_;
    testsupport::KillingFileSystem unsynced_;
    schema::BuildContext ctx_;
    std::vector<const schema::TableDecl*> tables_;
};

TEST_F(CommissionReorganisationKilled, AtAnyStepOfTheDunningTextsEveryTableStaysWhole) {
    constexpr int kTexts = 3000;
    writeTexts(kTexts);
    const reorgkill::Ended whole =
        reorgkill::reorganiseAndDie("commission", dir_.data(), "Voll", 0, {"provmtxt"});
    ASSERT_EQ(whole.exit, 0);
    ASSERT_GT(whole.steps, 5);
    for (int step = 1; step <= whole.steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of " +
                     std::to_string(whole.steps));
        deleteTexts(std::uint32_t(step));
        const std::map<std::string, Count> before = counts();
        const Count texts = before.at("ProvMtxt.dbf");
        ASSERT_LT(texts.visible, texts.physical);
        ASSERT_EQ(
            reorgkill::reorganiseAndDie("commission", dir_.data(), "Voll", step, {"provmtxt"}).exit,
            9);
        // The next start, before anything opens a table.
        fw::settlePendingReplacements(fw::officeFolders(dir_.program()), &unsynced_);
        EXPECT_EQ(indexProblems(), "");
        EXPECT_EQ(reorgkill::memoProblems(dir_.file("ProvMtxt.dbf"), "Mahntext", textOf), "");
        EXPECT_EQ(reorgkill::leftovers(dir_.data()), "");
        EXPECT_EQ(reorgkill::countProblems(before, counts()), "");

        gui::test::ModalScript quiet;
        const prov::DATEIEN next = run(quiet);
        EXPECT_EQ(next.outcome(), prov::DATEIEN::Outcome::Completed);
        EXPECT_TRUE(next.failedTables().empty()) << next.failureReport();
        const std::map<std::string, Count> after = counts();
        EXPECT_EQ(reorgkill::countProblems(before, after), "");
        EXPECT_EQ(after.at("ProvMtxt.dbf"), (Count{texts.visible, texts.visible}));
        EXPECT_EQ(indexProblems(), "");
        EXPECT_EQ(reorgkill::leftovers(dir_.data()), "");
    }
    // The memo texts came along.
    EXPECT_EQ(reorgkill::memoProblems(dir_.file("ProvMtxt.dbf"), "Mahntext", textOf), "");
}

// A table of the run that another workstation of this program, or another xBase program with its
// lock on the file, holds open: the run says in German which table it is and changes nothing.
TEST_F(CommissionReorganisationKilled, ATableHeldElsewhereIsNamedAndNothingIsChanged) {
    writeTexts(30);
    const reorgkill::SavedFolder saved(dir_.data());
    const std::map<std::string, Count> before = counts();
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another xBase program" : "another workstation");
        dbf::DbServer workstation;
        int locked = -1;
        if (otherProgram) {
            locked = ::open(dir_.file("TabSR.dbf").c_str(), O_RDWR);
            ASSERT_GE(locked, 0);
            ASSERT_EQ(::flock(locked, LOCK_SH | LOCK_NB), 0);
        } else {
            ASSERT_TRUE(workstation.open(dir_.file("TabSR.dbf"), /*shared=*/true));
        }
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Die Tabelle „TabSR.dbf“ wird gerade von einem anderen Fenster oder "
                         "Arbeitsplatz benutzt.");
        const prov::DATEIEN refused = run(script);
        workstation.close();
        if (locked >= 0) ::close(locked);
        EXPECT_EQ(refused.outcome(), prov::DATEIEN::Outcome::Refused);
        EXPECT_EQ(refused.failedTables(), std::vector<std::string>{"TabSR.dbf"});
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Reorganisation");
        EXPECT_NE(script.shown()[0].text.find("keine Tabelle wurde verändert"), std::string::npos);
        EXPECT_EQ(counts(), before);
        EXPECT_TRUE(reorgkill::SavedFolder(dir_.data()) == saved);
    }
}

// The look before the run found every table free; one is opened elsewhere only when its turn
// comes, by a window of this program, another workstation or another xBase program: the
// builder's hold is refused, the table is named in German and left as it was, byte for byte.
TEST_F(CommissionReorganisationKilled, ATableOpenedElsewhereAtItsTurnIsNamedAndLeftAsItWas) {
    writeTexts(30);
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another xBase program" : "another workstation");
        const reorgkill::SavedFolder saved(dir_.data());
        dbf::DbServer workstation;
        int locked = -1;
        if (otherProgram) {
            locked = ::open(dir_.file("ProvMtxt.dbf").c_str(), O_RDWR);
            ASSERT_GE(locked, 0);
            ASSERT_EQ(::flock(locked, LOCK_SH | LOCK_NB), 0);
        } else {
            ASSERT_TRUE(workstation.open(dir_.file("ProvMtxt.dbf"), /*shared=*/true));
        }
        const std::optional<std::string> reason =
            prov::reorganiseTable(dir_.data(), "ProvMtxt.dbf", prov::STAMMMAHNTEXT, "Voll");
        workstation.close();
        if (locked >= 0) ::close(locked);
        EXPECT_EQ(reason, std::string(schema::kTableInUseWords));
        EXPECT_TRUE(reorgkill::SavedFolder(dir_.data()) == saved);
    }
}

}  // namespace
