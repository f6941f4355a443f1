// The declared keys a program hands to its table servers: found by the index file's name in any
// folder and case, left unchecked where two declarations disagree, and the clerk's message, a
// refusal told once per run.

#include "framework/declaredkeys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "tests/support/indexkeys.h"
#include "tests/support/scratchfolder.h"

namespace {

class DeclaredKeys : public ::testing::Test {
protected:
    void SetUp() override {
        schema::TableDecl people{.fileName = "Leute.dbf"};
        people.indexes = {{"LeuteNr.ntx", "Nummer"}, {"Doppelt.ntx", "Name"}};
        schema::TableDecl others{.fileName = "Andere.dbf"};
        others.indexes = {{"leutenr.NTX", "NUMMER"}, {"doppelt.ntx", "Nummer"}};
        fw::holdIndexesToDeclaredKeys({people, others});
    }
    void TearDown() override { fw::releaseDeclaredKeys(); }
    testsupport::ScratchFolder scratch_;
};

TEST_F(DeclaredKeys, AreFoundByTheFileNameAndLeftOutWhereDeclarationsDisagree) {
    const auto& key = dbf::dbSettings().declaredKey;
    ASSERT_TRUE(key);
    EXPECT_EQ(key("/daten/LeuteNr.ntx"), "Nummer");
    EXPECT_EQ(key("/anderswo/LEUTENR.NTX"), "Nummer");
    EXPECT_EQ(key("/daten/Doppelt.ntx"), "");
    EXPECT_EQ(key("/daten/Fremd.ntx"), "");
    fw::releaseDeclaredKeys();
    EXPECT_FALSE(dbf::dbSettings().declaredKey);
    EXPECT_FALSE(dbf::dbSettings().indexKeyNotice);
}

// Over a real table: a refusal while another program holds the file is told once however often
// the table is opened; the rebuild once the file is free is told too, and its index validates.
TEST_F(DeclaredKeys, TheClerkIsToldOfARefusalOnceAndOfTheRebuild) {
    const std::string table = (scratch_.path() / "Leute.dbf").string();
    const std::string index = (scratch_.path() / "LeuteNr.ntx").string();
    ASSERT_TRUE(dbf::DbServer::create(table, {{"NUMMER", 'C', 5, 0}, {"NAME", 'C', 20, 0}}));
    testsupport::appendAndIndexOn(table, {"NUMMER", "NAME"}, {{"2", "Anna"}, {"1", "Bert"}}, index,
                                  "Name");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Index LeuteNr.ntx der Tabelle Leute.dbf war nach einem anderen "
                     "Schlüssel sortiert (Name) als vorgesehen (Nummer).\r\n\r\nEr kann jetzt "
                     "nicht neu aufgebaut werden");
    {
        auto other = dbf::realFileSystem().open(index, dbf::OpenMode::ReadOnly);
        for (int open = 0; open < 2; ++open) {
            dbf::DbServer s;
            ASSERT_TRUE(s.open(table));
            EXPECT_FALSE(s.setIndex(index));
        }
    }
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Index nicht verwendbar");
    script.expectBox(gui::BoxAnswer::Ok, "Er wurde soeben mit dem vorgesehenen Schlüssel neu");
    dbf::DbServer s;
    ASSERT_TRUE(s.open(table));
    EXPECT_TRUE(s.setIndex(index));
    s.goTop();
    EXPECT_EQ(s.fieldTrimmed("NAME"), "Bert");
    s.close();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "Index neu aufgebaut");
    EXPECT_EQ(testsupport::storedIndexKey(index), "Nummer");
    EXPECT_EQ(dbf::validateTable(table, {index}), std::vector<std::string>{});
}

}  // namespace
