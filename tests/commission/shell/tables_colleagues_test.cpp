// The commission program's full reorganisation beside colleagues at work: another workstation
// saving dunning texts in a loop (open shared, change a text, commit, close) and another xBase
// program appending dunning rows in a loop, each in a process of its own, through forty full
// runs. Every save and every append that went through without an error is in the table
// afterwards, once, with the text saved last; each run completes and the index fits the table.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commission/shell/dateien.h"
#include "commission/shell/tablesdecl.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "tests/support/colleagues.h"
#include "tests/support/commissiondata.h"
#include "tests/support/reorgkill.h"
#include "tests/support/scratchfolder.h"

namespace {

TEST(CommissionReorganisationBesideColleagues, EverySaveAndAppendOfFortyFullRunsIsInTheTexts) {
    shell::resetGlobalStores();
    // Forty runs sync their work files: kept on a RAM disk where there is one.
    const testsupport::ScratchFolder folder("provcolleagues", testsupport::ramDiskIfRoomy());
    const struct Settings {
        dbf::DbSettings saved = dbf::dbSettings();
        Settings() {
            dbf::dbSettings().hideDeleted = true;
            dbf::dbSettings().sharedByDefault = true;
            dbf::dbSettings().durable = false;
        }
        ~Settings() { dbf::dbSettings() = saved; }
    } settings;
    const std::string data = testdata::buildCommissionData(folder.withSlash());
    const std::string table = data + "ProvMtxt.dbf";
    std::vector<std::string> keys;
    {
        dbf::DbServer texts;
        ASSERT_TRUE(texts.open(table, /*shared=*/false));
        for (int n = 1; n <= 12; ++n) {
            keys.push_back("Mahnung " + std::to_string(n));
            ASSERT_TRUE(texts.append());
            texts.fieldPut("Bezeich", rt::Value(keys.back()));
            texts.fieldPut("Mahntext", rt::Value("Erster Text " + std::to_string(n)));
        }
        ASSERT_TRUE(texts.close());
    }
    const std::vector<std::string> indexes{data + "ProvMtxt.ntx"};
    const auto runOnce = [&] {
        gui::test::ModalScript quiet;
        prov::DATEIEN run(nullptr, data);
        run.ANLEGEN(nullptr, false, "Voll");
        return run;
    };
    ASSERT_EQ(runOnce().outcome(), prov::DATEIEN::Outcome::Completed);

    std::vector<colleagues::Save> saved, appended;
    int runs = 0, completed = 0, tries = 0;
    std::string failures;
    {
        colleagues::SavingWorkstation workstation(table, indexes, "Bezeich", "Mahntext", keys,
                                                  "Text der Arbeitsstation ");
        colleagues::AppendingProgram other(table, indexes, "Bezeich", "Fremd ");
        for (; runs < 40; ++runs) {
            const prov::DATEIEN run = runOnce();
            if (run.outcome() == prov::DATEIEN::Outcome::Completed) {
                ++completed;
            } else {
                failures += run.failureReport() + "\n";
            }
        }
        saved = workstation.stop();
        appended = other.stop();
        tries = workstation.tries() + other.tries();
    }
    EXPECT_EQ(completed, runs) << failures;
    EXPECT_GT(saved.size(), 0u);
    EXPECT_GT(appended.size(), 0u);
    EXPECT_GT(tries, int(saved.size() + appended.size()));

    const std::map<std::string, std::vector<std::string>> found =
        colleagues::valuesByKey(table, "Bezeich", "Mahntext");
    EXPECT_EQ(colleagues::lostWork(found, saved, appended), "");
    EXPECT_EQ(found.size(), keys.size() + appended.size());
    schema::BuildContext ctx;
    ctx.programFolder = data;
    EXPECT_EQ(reorgkill::indexProblems(ctx, {&prov::commissionTable("ProvMtxt.dbf")}), "");
    shell::resetGlobalStores();
}

}  // namespace
