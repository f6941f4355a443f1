// The program's error box: an error no window handles itself is told in German, and its
// answer decides whether the operation is tried again, fails, or ends the command.

#include <gtest/gtest.h>

#include <string>

#include "commission/shell/errorbox.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbffile.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace {

class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override { previous_ = rt::setErrorHandler({}), prov::installErrorBox(); }
    void TearDown() override { rt::setErrorHandler(std::move(previous_)); }

    rt::ErrorHandler previous_;
};

TEST_F(ErrorBox, ATableHeldElsewhereIsNamedAndItsOpenFails) {
    testsupport::ScratchFolder dir("errorbox");
    const std::string path = (dir.path() / "ProvGB.dbf").string();
    ASSERT_TRUE(dbf::DbServer::create(path, {{"BelegID", 'N', 7, 0}}));
    dbf::DbServer holder;
    ASSERT_TRUE(holder.open(path, /*shared=*/false));

    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Cancel, "ProvGB.dbf");
        dbf::DbServer second;
        EXPECT_FALSE(second.open(path, /*shared=*/true));
        // The clerk reads it in German; the table engine's own words stay in the log.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("Die Datei „ProvGB.dbf“ wird gerade von einem "
                                              "anderen Fenster oder Arbeitsplatz benutzt."),
                  std::string::npos)
            << script.shown()[0].text;
        EXPECT_EQ(script.shown()[0].text.find("in use by"), std::string::npos);
    }
    // Once the other one lets go, "Wiederholen" opens it.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Retry, "Datei von anderem Benutzer",
                     [&holder] { holder.close(); });
    dbf::DbServer second;
    EXPECT_TRUE(second.open(path, /*shared=*/true));
}

// A pack beside another workstation's open table: the box says in German which table is in
// use, never the engine's English words, and "Abbrechen" leaves the table as it was.
TEST_F(ErrorBox, APackBesideAnotherWorkstationNamesTheTableInGerman) {
    testsupport::ScratchFolder dir("errorbox");
    const std::string path = (dir.path() / "TabSR.dbf").string();
    ASSERT_TRUE(dbf::DbServer::create(path, {{"Sparte", 'C', 20, 0}}));
    dbf::DbServer workstation;
    ASSERT_TRUE(workstation.open(path, /*shared=*/true));
    dbf::DbServer here;
    ASSERT_TRUE(here.open(path, /*shared=*/true));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Cancel,
                     "Die Datei „TabSR.dbf“ wird gerade von einem "
                     "anderen Fenster oder Arbeitsplatz benutzt.");
    EXPECT_FALSE(here.pack());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text.find("needs the table"), std::string::npos)
        << script.shown()[0].text;
}

TEST_F(ErrorBox, RetryTriesAgainAndCancelLetsTheOperationFail) {
    rt::ErrorObject tmpl;
    tmpl.genCode = rt::kGenWrite;
    tmpl.canDefault = true;
    tmpl.fileName = "TabProZ.dbf";
    tmpl.osCode = 112;

    int attempts = 0;
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Retry, "TabProZ.dbf");
        EXPECT_TRUE(rt::withRetry(tmpl, [&](rt::ErrorObject&) { return ++attempts > 1; }));
        EXPECT_EQ(attempts, 2);
    }
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Cancel, "Wiederholen");
        EXPECT_FALSE(rt::withRetry(tmpl, [](rt::ErrorObject&) { return false; }));
    }
    // An error that may not simply fail ends the command after the box.
    rt::ErrorObject hard;
    hard.genCode = rt::kGenWrite;
    hard.fileName = "ProvSV.dbf";
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "ProvSV.dbf");
    EXPECT_THROW(rt::raiseError(hard), rt::AbortError);
}

}  // namespace
