// The main program's full reorganisation beside colleagues at work: another workstation saving
// customers in a loop (open shared, change a name, commit, close) and another xBase program
// appending customers in a loop, each in a process of its own, through forty full runs. Every
// save and every append that went through without an error is in the customer table afterwards,
// once, with the value saved last; each run completes and the table's indexes fit it. And beside
// another program alone, with the program's own settings, no table is given up for it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "buildtest_support.h"
#include "framework/changegroups.h"
#include "framework/gatewait.h"
#include "framework/officefolders.h"
#include "main/schema/dateien.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "tests/support/colleagues.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/reorgkill.h"
#include "tests/support/scratchfolder.h"

namespace {

TEST(ReorganisationBesideColleagues, EverySaveAndAppendOfFortyFullRunsIsInTheCustomers) {
    buildtest::EngineSettings settings;
    // The run waits for a colleague's save as long as the program does.
    dbf::dbSettings().lockWaitMilliseconds = 3000;
    buildtest::Handler handler;
    testsupport::ScratchFolder folder("colleagues", testsupport::ramDiskIfRoomy());
    schema::BuildContext ctx;
    ctx.programFolder = folder.withSlash();
    const std::vector<testdata::Customer> customers =
        testdata::buildCustomerData(folder.string(), {.customers = 24});
    const auto runOnce = [&] {
        gui::test::ModalScript quiet;
        schema::DATEIEN run(nullptr, ctx);
        run.ANLEGEN(nullptr, 0, "Voll");
        return run.outcome();
    };
    ASSERT_EQ(runOnce(), schema::DATEIEN::Outcome::Completed);

    const std::string table = folder / "Adressen.dbf";
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
        indexes.push_back(folder / std::string(index.fileName));
    std::vector<std::string> keys;
    for (std::size_t n = 0; n < customers.size(); n += 3) keys.push_back(customers[n].number);

    std::vector<colleagues::Save> saved, appended;
    int runs = 0, completed = 0, tries = 0;
    {
        colleagues::SavingWorkstation workstation(table, indexes, "Adressnr", "Nname", keys, "B");
        colleagues::AppendingProgram other(table, indexes, "Adressnr", "9");
        for (; runs < 40; ++runs) {
            if (runOnce() == schema::DATEIEN::Outcome::Completed) ++completed;
        }
        saved = workstation.stop();
        appended = other.stop();
        tries = workstation.tries() + other.tries();
    }
    EXPECT_EQ(completed, runs) << handler.descriptions();
    // The colleagues were at work: some of their tries went through, some met a run.
    EXPECT_GT(saved.size(), 0u);
    EXPECT_GT(appended.size(), 0u);
    EXPECT_GT(tries, int(saved.size() + appended.size()));

    const std::map<std::string, std::vector<std::string>> found =
        colleagues::valuesByKey(table, "Adressnr", "Nname");
    EXPECT_EQ(colleagues::lostWork(found, saved, appended), "");
    EXPECT_EQ(found.size(), customers.size() + appended.size());
    EXPECT_EQ(reorgkill::indexProblems(ctx, {&schema::declaredTable("Adressen.dbf")}), "");
}

// The engine's own words for its failures, which are for the error log only.
bool engineWordsIn(const std::string& text) {
    for (const char* words : {"the file is in use", "locked by another", "No space left", "open /",
                              "write /", "Permission denied", "could not"})
        if (text.find(words) != std::string::npos) return true;
    return false;
}

// Another xBase program appends customers in a loop while the complete reorganisation runs again
// and again with the program's own settings (its tables' groups declared, its reads under their
// gates). Each run either completes or refuses at its start, naming the customer table; no table
// the other program never touched is given up, nothing reaches the program's error box, no box
// holds the engine's English words, and every customer the other program appended is there once.
TEST(ReorganisationBesideAnotherProgram, EachRunCompletesOrRefusesAtItsStartNamingTheCustomers) {
    buildtest::EngineSettings settings;
    dbf::dbSettings().lockWaitMilliseconds = 3000;
    buildtest::Handler handler;
    testsupport::ScratchFolder folder("otherprogram", testsupport::ramDiskIfRoomy());
    schema::BuildContext ctx;
    ctx.programFolder = folder.withSlash();
    testdata::buildCustomerData(folder.string(), {.customers = 300});
    testdata::buildContractData(folder.string(), {.contracts = 900, .customers = 300});
    dbf::dbSettings().changeGroups = fw::officeChangeGroups(fw::officeFolders(folder.string()));
    fw::readUnderGates();
    struct StopReading {
        ~StopReading() { fw::stopReadingUnderGates(); }
    } stopReading;

    const std::string table = folder / "Adressen.dbf";
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
        indexes.push_back(folder / std::string(index.fileName));
    const auto before = colleagues::valuesByKey(table, "Adressnr", "Nname");
    // The gates that read held go back before the other program's process is forked, which
    // would otherwise keep their files open.
    dbf::endReadBatch();
    std::vector<colleagues::Save> appended;
    int completed = 0;
    {
        colleagues::AppendingProgram other(table, indexes, "Adressnr", "9");
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            gui::ScriptedModalDriver boxes([](const std::string&) {});
            const gui::ScopedModalDriver answering(boxes);
            schema::DATEIEN reorganisation(nullptr, ctx);
            reorganisation.ANLEGEN(nullptr, 0, "Voll");
            // Nothing the run read was refused to it.
            EXPECT_EQ(dbf::endReadBatch(), "");
            EXPECT_EQ(reorganisation.notBuiltNotice(), "");
            if (reorganisation.outcome() == schema::DATEIEN::Outcome::Completed) {
                ++completed;
            } else {
                EXPECT_EQ(reorganisation.outcome(), schema::DATEIEN::Outcome::Refused);
                ASSERT_FALSE(boxes.shown().empty());
                EXPECT_NE(boxes.shown()[0].text.find("„Adressen.dbf“"), std::string::npos)
                    << boxes.shown()[0].text;
            }
            for (const gui::ShownModal& box : boxes.shown())
                EXPECT_FALSE(engineWordsIn(box.title + box.text)) << box.text;
        }
        appended = other.stop();
    }
    EXPECT_GT(completed, 0);
    EXPECT_GT(appended.size(), 0u);
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
    const auto found = colleagues::valuesByKey(table, "Adressnr", "Nname");
    EXPECT_EQ(colleagues::lostWork(found, {}, appended), "");
    EXPECT_EQ(found.size(), before.size() + appended.size());
    EXPECT_EQ(reorgkill::indexProblems(
                  ctx, {&schema::declaredTable("Adressen.dbf"), &schema::declaredTable("VGlas.dbf"),
                        &schema::declaredTable("VKFZ.dbf")}),
              "");
}

}  // namespace
