// What the master-data windows share (fw::MasterDataWindow), driven through the broker window,
// whose test program has the real contract and document pages: the program's icon in the title
// bar, the pictures of the form view and the column view on their tabs, and the commands other
// windows and pages send by name — the list refreshes reach the list in front, the close
// command ends the window through its own destroy().

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "framework/tabstandard.h"
#include "main/brokers/dtavermittler.h"
#include "main/contracts/tabvertraege.h"
#include "main/documents/tabdokumente.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/shellpictures.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/listview.h"
#include "tests/main/brokers/brokertest.h"

namespace {

using brokertest::BrokerTest;

class MasterDataFrameTest : public BrokerTest {
protected:
    void SetUp() override {
        BrokerTest::SetUp();
        shell::registerShellPictures();
        ZUGANGSSTATUS = "Master";
        GETSETGLOBAL("VERMITTLERADRESSE", "V101");
    }
};

TEST_F(MasterDataFrameTest, ShowsTheProgramIconAndTheViewPicturesOnTheirTabs) {
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    QWidget* frame = w.frameWidget();
    ASSERT_NE(frame, nullptr);
    const QIcon icon = frame->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).toImage(),
              QIcon(gui::bitmap("ATARVIK")).pixmap(16, 16).toImage());

    fw::TABSTANDARD& tabs = w.TABCONTROL();
    EXPECT_EQ(tabs.imageCount(), 2);
    EXPECT_EQ(tabs.tabImage("TABVERMITTLER1"), 1);  // the form view
    EXPECT_EQ(tabs.tabImage("TABBROWSER"), 2);      // the column view
    EXPECT_EQ(tabs.tabImage("TABNOTIZ"), 0);
}

TEST_F(MasterDataFrameTest, ListRefreshesByNameRebuildTheListInFront) {
    setBroker("V101", {{"BETREUNR", rt::Value("BETR101")}});
    DTAVERMITTLER& w = openWindow(rt::Value(4));

    // Another window moved one of the broker's contracts to another broker.
    auto* contracts = dynamic_cast<contracts::TABVERTRAEGE*>(w.selectPage("TABVERTRAEGE"));
    ASSERT_NE(contracts, nullptr);
    const int before = contracts->listView().rowCount();
    ASSERT_GT(before, 0);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file("Vertrag.dbf")));
        for (const schema::IndexDecl& index : schema::declaredTable("Vertrag.dbf").indexes)
            other.setIndex(folder_ + std::string(index.fileName));
        other.goTo(contracts->shownRow(0).recno);
        ASSERT_TRUE(other.fieldPut("VERMITTLER", rt::Value("V100")));
        ASSERT_TRUE(other.commit());
    }
    EXPECT_EQ(contracts->listView().rowCount(), before);
    w.runCommand("REFRESHVERTRAEGE");
    EXPECT_EQ(contracts->listView().rowCount(), before - 1);

    // Another window filed a document for the broker.
    auto* docs = dynamic_cast<documents::TABDOKUMENTE*>(w.selectPage("TABDOKUMENTE"));
    ASSERT_NE(docs, nullptr);
    const int filed = docs->list().rowCount();
    append("DokVW.dbf", {{"VERMITTNR", rt::Value("BETR101")}, {"DOKTITEL", rt::Value("Neu")}});
    EXPECT_EQ(docs->list().rowCount(), filed);
    w.runCommand("REFRESHDOKUMENTE");
    EXPECT_EQ(docs->list().rowCount(), filed + 1);

    // A page without a list is left alone.
    w.selectPage("TABNOTIZ");
    w.runCommand("REFRESHVERTRAEGE");
    EXPECT_EQ(w.selectedTab(), "TABNOTIZ");
}

TEST_F(MasterDataFrameTest, TheCloseCommandEndsTheWindowThroughItsOwnDestroy) {
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    ASSERT_EQ(URSPRUNG, "B");
    ASSERT_TRUE(w.hasCommand("FENSTERSCHLIESSEN"));
    w.runCommand("FENSTERSCHLIESSEN");
    // The broker window's own destroy() ran: its table is closed, the origin code cleared.
    EXPECT_FALSE(w.DB()->used());
    EXPECT_EQ(URSPRUNG, "");
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
