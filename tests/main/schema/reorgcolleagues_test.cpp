// The main program's full reorganisation beside colleagues at work: another workstation saving
// customers in a loop (open shared, change a name, commit, close) and another xBase program
// appending customers in a loop, each in a process of its own, through forty full runs. Every
// save and every append that went through without an error is in the customer table afterwards,
// once, with the value saved last; each run completes and the table's indexes fit it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "buildtest_support.h"
#include "main/schema/dateien.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "tests/support/colleagues.h"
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

}  // namespace
