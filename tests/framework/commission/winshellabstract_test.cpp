// The commission program's main-window base: the child registry and its queries, closing all
// children, the broadcast, the refresh of peers, the control groups and the background choice.

#include "framework/commission/winshellabstract.h"

#include <QApplication>
#include <QMdiArea>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/commission/dtawindow.h"
#include "framework/commission/fwctlbackground.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

// A child window with one command of its own. PING only counts, so a test can tell how often a
// broadcast reached this particular window.
class DTAALPHA : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    using fwc::DTAWINDOW::DTAWINDOW;
    void PING() { ++pings; }
    int pings = 0;
};
// The table ties the text "PING" to the method and names DTAWINDOW as the base. A command sent as
// text is looked up here, so a method missing from the table would not be found by SENDTOCHILDREN.
TARVIK_COMMAND_TABLE(DTAALPHA, fwc::DTAWINDOW, {"PING", &DTAALPHA::PING})

class DTABETA : public fwc::DTAWINDOW {
    // This class adds no command of its own, which makes it the child that a broadcast of "PING"
    // has to pass over.
    TARVIK_COMMANDS
public:
    using fwc::DTAWINDOW::DTAWINDOW;
};
TARVIK_COMMAND_TABLE(DTABETA, fwc::DTAWINDOW)

class ShellBaseTest : public ::testing::Test {
protected:
    // Events still waiting are handled here while main_ exists, since the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { QApplication::processEvents(); }
    fwc::WINSHELLABSTRACT main_;
};

TEST_F(ShellBaseTest, ChildQueriesByExactClassName) {
    EXPECT_EQ(main_.COUNTCHILD(), 0);
    EXPECT_EQ(main_.COUNTCHILD("DTAALPHA"), 0);
    EXPECT_EQ(main_.LASTCHILD(), nullptr);
    // Constructing a child with the shell as its owner registers it, with no call to
    // REGISTERCHILD. The registry keeps the order of construction, here a1, b1, a2, and the first
    // and last queries depend on it.
    DTAALPHA a1(&main_);
    DTABETA b1(&main_);
    DTAALPHA a2(&main_);
    EXPECT_EQ(main_.COUNTCHILD(), 3);
    EXPECT_EQ(main_.COUNTCHILD("DTAALPHA"), 2);
    // The class name is compared with its case, so the lower-case spelling counts nothing.
    EXPECT_EQ(main_.COUNTCHILD("dtaalpha"), 0);
    EXPECT_EQ(main_.FIRSTCHILD("DTAALPHA"), &a1);
    // An empty name matches no class. That differs from leaving the name out: LASTCHILD() without
    // an argument answers the newest child of any class, a2.
    EXPECT_EQ(main_.FIRSTCHILD(""), nullptr);
    EXPECT_EQ(main_.LASTCHILD("DTAALPHA"), &a2);
    EXPECT_EQ(main_.LASTCHILD("DTABETA"), &b1);
    EXPECT_EQ(main_.LASTCHILD("DTAGAMMA"), nullptr);
    EXPECT_EQ(main_.LASTCHILD(), &a2);
}

TEST_F(ShellBaseTest, ARegisteredTwiceWindowIsCountedTwiceAndLeavesOnce) {
    DTAALPHA a(&main_);
    // The constructor has already registered the window, so this adds a second entry for the same
    // pointer. The registry does not filter duplicates.
    main_.REGISTERCHILD(&a);
    EXPECT_EQ(main_.COUNTCHILD("DTAALPHA"), 2);
    // One call takes out one entry, not every entry of the window: the count goes from 2 to 1.
    main_.UNREGISTERCHILD(&a);
    EXPECT_EQ(main_.COUNTCHILD(), 1);
    gui::Window stranger(nullptr);
    // A window that was never registered is ignored, and the remaining entry stays.
    main_.UNREGISTERCHILD(&stranger);
    EXPECT_EQ(main_.COUNTCHILD(), 1);
}

TEST_F(ShellBaseTest, SetChildAndAGoneCurrentChild) {
    // The window is created with new because it deletes itself once closed. After the successful
    // close below, `a` must not be followed any more, so from then on the test asks just the
    // shell.
    auto* a = new DTAALPHA(&main_);
    a->deleteWhenDestroyed();
    main_.SETCHILD(a);
    EXPECT_EQ(main_.CURRENTCHILD(), a);
    // Passing null is allowed and clears the current child.
    main_.SETCHILD(nullptr);
    EXPECT_EQ(main_.CURRENTCHILD(), nullptr);
    main_.SETCHILD(a);
    a->show();
    ASSERT_TRUE(a->close());
    // The closed window is no longer current: nothing points at it.
    EXPECT_EQ(main_.CURRENTCHILD(), nullptr);
}

TEST_F(ShellBaseTest, CloseChildrenKeepsThoseThatRefuse) {
    auto* a = new DTAALPHA(&main_);
    auto* b = new DTABETA(&main_);
    auto* c = new DTAALPHA(&main_);
    // The list needs one common element type, hence the casts from two different classes to
    // gui::Window.
    for (gui::Window* w : {static_cast<gui::Window*>(a), static_cast<gui::Window*>(b),
                           static_cast<gui::Window*>(c)}) {
        w->deleteWhenDestroyed();
        w->show();
    }
    // VALID(false) makes b refuse to close. It stands between a and c, so the count of 1
    // afterwards shows that CLOSECHILDREN goes on past a refusal, closes the rest and reports the
    // refusal with false.
    b->VALID(false);
    EXPECT_FALSE(main_.CLOSECHILDREN());
    ASSERT_EQ(main_.COUNTCHILD(), 1);
    EXPECT_EQ(main_.FIRSTCHILD("DTABETA"), b);
    b->VALID(true);
    EXPECT_TRUE(main_.CLOSECHILDREN());
    EXPECT_TRUE(main_.CLOSECHILDREN());  // nothing left: true at once
}

TEST_F(ShellBaseTest, SendToChildrenSkipsThoseWithoutTheMethod) {
    DTAALPHA a(&main_);
    DTABETA b(&main_);
    DTAALPHA c(&main_);
    // PING reaches a and c once each, while b has no such command. The unknown name on the next
    // line reaches nobody and is no error.
    main_.SENDTOCHILDREN("PING");
    main_.SENDTOCHILDREN("GIBTESNICHT");
    EXPECT_EQ(a.pings, 1);
    EXPECT_EQ(c.pings, 1);
}

TEST_F(ShellBaseTest, ControlGroupsSwitchTogether) {
    DTAALPHA window(&main_);
    gui::PushButton one(window, 1, "ONE");
    gui::PushButton two(window, 2, "TWO");
    // `two` is put into both groups. A control has just one enabled state, so the last group call
    // that touches it wins: the toolbar call disables both buttons, then the status bar call
    // enables `two` alone.
    main_.REGISTERTOOLBARCONTROL(&one);
    main_.REGISTERTOOLBARCONTROL(&two);
    main_.REGISTERSTATUSBARCONTROL(&two);
    main_.DISABLETOOLBARCONTROLS();
    EXPECT_FALSE(one.isEnabled());
    EXPECT_FALSE(two.isEnabled());
    main_.ENABLESTATUSBARCONTROLS();
    EXPECT_FALSE(one.isEnabled());
    EXPECT_TRUE(two.isEnabled());
    // `one` leaves the group while disabled. Removal does not switch it back on, and the later
    // ENABLETOOLBARCONTROLS no longer reaches it, so it stays disabled and the group keeps one
    // entry.
    main_.UNREGISTERTOOLBARCONTROL(&one);
    main_.UNREGISTERTOOLBARCONTROL(&one);  // not listed any more: ignored
    main_.ENABLETOOLBARCONTROLS();
    EXPECT_FALSE(one.isEnabled());
    EXPECT_EQ(main_.toolbarControls().size(), 1u);
}

TEST_F(ShellBaseTest, BackgroundChoiceKeepsModeAndCaption) {
    EXPECT_EQ(main_.background(), fwc::WINSHELLABSTRACT::Background::Standard);
    // Without an argument each mode brings its own caption. A text passed in replaces it, as
    // "Quessa" does below.
    main_.SHELLWITHGRADIENT();
    EXPECT_EQ(main_.background(), fwc::WINSHELLABSTRACT::Background::Gradient);
    EXPECT_EQ(main_.backgroundCaption(), "Gradient Fill");
    main_.SHELLWITHTEXTUREDBITMAP();
    EXPECT_EQ(main_.background(), fwc::WINSHELLABSTRACT::Background::TiledBitmap);
    EXPECT_EQ(main_.backgroundCaption(), "Textured Bitmaps");
    main_.SHELLWITHCENTREDBITMAP();
    EXPECT_EQ(main_.background(), fwc::WINSHELLABSTRACT::Background::CentredBitmap);
    main_.SHELLWITHGRADIENT("Quessa");
    EXPECT_EQ(main_.backgroundCaption(), "Quessa");
}

TEST_F(ShellBaseTest, BackgroundChoiceReachesTheClientAreasPainter) {
    using Mode = fwc::MdiClientPainter::Mode;
    main_.SHELLWITHGRADIENT("Quessa");
    // The painter is fetched once, after the first choice, and already shows that choice. The same
    // object then follows the later ones, so a change of mode does not replace the painter.
    const fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(main_.mdiArea()->viewport());
    EXPECT_EQ(painter->mode(), Mode::GradientCaption);
    EXPECT_EQ(painter->caption(), "Quessa");
    main_.SHELLWITHCENTREDBITMAP();
    EXPECT_EQ(painter->mode(), Mode::CentredBitmap);
    main_.SHELLWITHTEXTUREDBITMAP();
    EXPECT_EQ(painter->mode(), Mode::TiledBitmap);
    EXPECT_EQ(painter->caption(), "Textured Bitmaps");
}

TEST_F(ShellBaseTest, UpdateChildrenRefreshesPeersOnTheSameTableAfterASave) {
    // Declared first, so it is destroyed last: the folder must outlive the table files that the
    // two servers hold open in it.
    const testsupport::ScratchFolder scratch("fwshell-update");
    const std::filesystem::path& folder = scratch.path();
    const std::string table = (folder / "Probe.dbf").string();
    ASSERT_TRUE(dbf::DbServer::create(table, {{"NAME", 'C', 10, 0}}));
    // Two servers on one file stand for two windows editing the same table. Each has its own
    // current record, so a change made through one is not seen by the other until that one reads
    // again.
    dbf::DbServer writer;
    dbf::DbServer reader;
    ASSERT_TRUE(writer.open(table));
    ASSERT_TRUE(writer.append());
    ASSERT_TRUE(writer.fieldPut("NAME", "alt"));
    // "alt" has to be in the file before the reader opens it, so that the peer starts from the old
    // value.
    writer.commit();
    ASSERT_TRUE(reader.open(table));
    reader.goTop();
    {
        // The windows hold pointers to the servers, so they live in an inner scope and are gone
        // before the servers are closed.
        DTAALPHA editing(&main_, 0, &writer);
        DTABETA peer(&main_, 0, &reader);
        // The test itself does not commit this change. UPDATECHILDREN has to save it before the
        // peer reads, or the reader would still answer "alt".
        ASSERT_TRUE(writer.fieldPut("NAME", "neu"));
        main_.UPDATECHILDREN(editing);
        // The save and refresh must not move the edited window's server off its record.
        EXPECT_EQ(writer.recNo(), 1u);
        // The peer reads the record again and sees the saved value.
        EXPECT_EQ(rt::trim(reader.fieldGet("NAME").asString()), "neu");
    }
    writer.close();
    reader.close();
}

}  // namespace
