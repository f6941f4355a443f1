// The helper functions of the windows: currency, calendar arithmetic, the desktop actions, the
// program's animated pointer, list-view styles and the character sort.

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QTreeWidget>
#include <QWidget>

#include <fstream>

#include <gtest/gtest.h>

#include "main/shell/funcontrol.h"
#include "main/shell/fundatum.h"
#include "main/shell/fundiv.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/livstyle.h"
#include "main/shell/updateinformationen.h"
#include "platform/gui/listview.h"
#include "platform/gui/window.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/clock.h"
#include "settingstest.h"

namespace {

using settingstest::text;

// Takes the parts in the order day, month, year, so the case tables read like the dd.mm.yyyy texts
// they are compared with, and hands them on with the year first.
rt::Date d(int day, int month, int year) {
    return rt::Date::fromYmd(year, month, day);
}

TEST(Currency, ConvertsAtTheFixedRateToCents) {
    struct Case {
        double amount;
        double dem2euro;
        double euro2dem;
    };
    // The rate is 1.95583 marks to the euro. 1.95583 marks give 1.00 euro, while 1.95583 euros
    // give 3.8253 marks, rounded to 3.83. Negative amounts mirror the positive ones: 400 gives
    // 204.52 and -400 gives -204.52.
    const Case cases[] = {
        {1.95583, 1.00, 3.83}, {1.00, 0.51, 1.96},       {0, 0, 0},
        {400, 204.52, 782.33}, {-400, -204.52, -782.33}, {1000000, 511291.88, 1955830.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The comparison allows a few units in the last binary place, so the functions must really
        // round to cents: an unrounded 0.5113 for 1 mark would fail against 0.51.
        EXPECT_DOUBLE_EQ(DEM2EURO(c.amount), c.dem2euro);
        EXPECT_DOUBLE_EQ(EURO2DEM(c.amount), c.euro2dem);
    }
}

TEST(Dates, AddMonthKeepsTheDayWhereTheMonthHasIt) {
    struct Case {
        rt::Date from;
        int months;
        const char* expected;
    };
    // The day is cut to the last day of the target month, and months passed on the way do not
    // count: 31.01.2005 plus 2 stays on the 31st although February lies between. Negative counts
    // cross years, so January 2005 minus 13 is December 2003. An empty date stays empty even for 0
    // months, and a result in year 10000 or 999 is empty too.
    const Case cases[] = {
        {d(31, 1, 2004), 1, "29.02.2004"},
        {d(31, 1, 2005), 1, "28.02.2005"},
        {d(29, 2, 2004), 12, "28.02.2005"},
        {d(31, 3, 2005), -1, "28.02.2005"},
        {d(15, 1, 2005), -13, "15.12.2003"},
        {d(31, 8, 2005), 6, "28.02.2006"},
        {d(31, 8, 2005), -6, "28.02.2005"},
        {d(31, 12, 2005), 2, "28.02.2006"},
        {d(31, 12, 2005), -12, "31.12.2004"},
        {d(31, 1, 2005), 2, "31.03.2005"},
        {d(30, 4, 2005), 1, "30.05.2005"},
        {d(17, 6, 2005), 0, "17.06.2005"},
        {rt::Date(), 12, "empty"},
        {rt::Date(), 0, "empty"},
        {d(15, 11, 9999), 2, "empty"},
        {d(15, 2, 1000), -2, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.from) + " + " + std::to_string(c.months));
        EXPECT_EQ(text(ADDMONTH(c.from, c.months)), c.expected);
    }
}

TEST(Dates, ArgumentsThatAreNoDateOrNumberTakeTodayAndOneMonth) {
    // Today is fixed at a 31st, so a fallback to today is visible in the result: one month on must
    // be cut to 28.02.2005.
    rt::FixedClock clock(d(31, 1, 2005), {});
    rt::ScopedClock scope(clock);
    EXPECT_EQ(text(ADDMONTH()), "28.02.2005");
    // The text is no number, so the default of one month applies, but the valid date beside it is
    // kept.
    EXPECT_EQ(text(ADDMONTH(d(10, 5, 2005), "drei")), "10.06.2005");
    EXPECT_EQ(text(ADDMONTH("heute", 2)), "31.03.2005");
    // A count that is a number but far out of range does not fall back to one month; it gives the
    // empty date.
    EXPECT_EQ(text(ADDMONTH(d(10, 5, 2005), 1e12)), "empty");
    EXPECT_EQ(text(EOY(d(15, 6, 2005))), "31.12.2005");
    EXPECT_EQ(text(EOY()), "31.12.2005");
    // An empty date passed on purpose is not the same as no argument: it stays empty, while the
    // call above without one takes the year of today.
    EXPECT_EQ(text(EOY(rt::Value(rt::Date()))), "empty");
}

TEST(Dates, MakeDateFillsMissingPartsFromToday) {
    // Today is a leap day, which makes a day taken from today fail in years without a 29th of
    // February.
    rt::FixedClock clock(d(29, 2, 2004), {});
    rt::ScopedClock scope(clock);
    struct Case {
        rt::Value year, month, day;
        const char* expected;
    };
    // A nil part is filled from today, but 0 counts as given and makes the date invalid. With the
    // year 2005 alone the parts become 29.02.2005, which does not exist, so the result is empty;
    // 2008 has that day. 70000 guards against a year cut to 16 bits, which would turn it into 4464
    // and pass.
    const Case cases[] = {
        {2005, 2, 28, "28.02.2005"}, {2005, 2, 30, "empty"},       {2005, 13, 1, "empty"},
        {2005, 0, 1, "empty"},       {2005, 1, 0, "empty"},        {{}, {}, {}, "29.02.2004"},
        {2005, {}, {}, "empty"},     {2008, {}, {}, "29.02.2008"}, {{}, 3, 1, "01.03.2004"},
        {999, 1, 1, "empty"},        {-5, 1, 1, "empty"},          {70000, 1, 1, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toDisplayText(c.year) + "/" + rt::toDisplayText(c.month) + "/" +
                     rt::toDisplayText(c.day));
        EXPECT_EQ(text(MAKEDATE(c.year, c.month, c.day)), c.expected);
    }
}

// Inner blanks disappear as well: a blank has a lower code than the letters, so after sorting it
// stands at the outer edge. Repeated letters are kept, as BAB giving ABB shows.
TEST(StringSort, SortsTheCodeLettersWithoutOuterBlanks) {
    EXPECT_EQ(STRINGSORT("RKH"), "HKR");
    EXPECT_EQ(STRINGSORT(" L L A "), "ALL");
    EXPECT_EQ(STRINGSORT(""), "");
    EXPECT_EQ(STRINGSORT("   "), "");
    EXPECT_EQ(STRINGSORT("BAB"), "ABB");
}

TEST(DesktopActions, HandTheAddressToTheDesktopAsOneEncodedAddress) {
    // The recording desktop takes the place of the real one while the guard lives, so no mail
    // program or browser starts. It is declared before the guard and therefore outlives it.
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    SENDEMAIL("anna@firma.de   ");
    SENDEMAIL(" bob@firma.de");
    OPENWWW("www.firma.de  ");
    TELEFONIEREN("0711 / 12 34 56   ", "Müller");
    TELEFONIEREN("unbekannt", "Meier");  // no digit: nothing is asked
    SENDEMAIL("x@y.de; rm -rf ~");       // a field's text never reaches a shell
    // Six actions were asked for and five arrive, because the number without a digit is dropped.
    // This has to be an ASSERT, since the lines below index up to entry 4.
    ASSERT_EQ(desktop.calls().size(), 5u);
    for (const os::DesktopCall& call : desktop.calls())
        EXPECT_EQ(call.kind, os::DesktopCall::Kind::OpenUrl);
    EXPECT_EQ(desktop.calls()[0].target, "mailto:anna@firma.de");
    // Trailing blanks are cut from the address, but a leading one is kept and encoded as %20.
    EXPECT_EQ(desktop.calls()[1].target, "mailto:%20bob@firma.de");
    EXPECT_EQ(desktop.calls()[2].target, "http://www.firma.de");
    // Blanks and the slash fall out of the phone number, leaving its digits; the name passed as
    // second argument does not show in the address.
    EXPECT_EQ(desktop.calls()[3].target, "tel:0711123456");
    const std::string& hostile = desktop.calls()[4].target;
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    EXPECT_EQ(hostile.rfind("mailto:x@y.de", 0), 0u);
    EXPECT_EQ(hostile.find(' '), std::string::npos);
}

class AnimatedCursor : public ::testing::Test {
protected:
    // The pointer is state of the whole program. Switching it off here also covers a test that
    // left early through a failed ASSERT, so the next test starts without it.
    void TearDown() override { ANIMCURSORAUS(); }
    settingstest::ProgramFolder folder;
};

// The extension is compared without regard to case and the name is otherwise left as written.
// Another extension does not count, so uhr.cur becomes uhr.cur.ani.
TEST_F(AnimatedCursor, NameGetsTheExtensionUnlessItHasIt) {
    using shell::detail::animatedCursorFileName;
    EXPECT_EQ(animatedCursorFileName("uhr"), "uhr.ani");
    EXPECT_EQ(animatedCursorFileName("uhr.ANI"), "uhr.ANI");
    EXPECT_EQ(animatedCursorFileName("uhr.Ani"), "uhr.Ani");
    EXPECT_EQ(animatedCursorFileName("uhr.cur"), "uhr.cur.ani");
    EXPECT_EQ(animatedCursorFileName(""), ".ani");
}

// A name without a file behind it leaves the pointer off, in contrast to a file that exists but
// cannot be read, which gives the busy pointer in the next test.
TEST_F(AnimatedCursor, MissingFileChangesNothing) {
    gui::Window window;
    window.show();
    ANIMCURSOREIN(folder / "fehlt");
    EXPECT_FALSE(shell::detail::animatedCursorActive());
    EXPECT_EQ(window.frameWidget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AnimatedCursor, UnreadableFileGivesTheBusyPointerToOurWindowsUntilSwitchedOff) {
    std::ofstream(folder / "kaputt.ani") << "RIFF\x04\x00\x00\x00"
                                            "ACONxx";
    // Three windows cover the cases: one opened before without a pointer of its own, one whose
    // pointer the program chose, and one opened later. The chosen pointer must survive switching
    // on and off alike.
    gui::Window before;
    before.show();
    gui::Window own;
    own.show();
    own.frameWidget()->setCursor(Qt::PointingHandCursor);  // a pointer chosen by the program
    ANIMCURSOREIN(folder / "kaputt");
    ASSERT_TRUE(shell::detail::animatedCursorActive());
    EXPECT_EQ(before.frameWidget()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(own.frameWidget()->cursor().shape(), Qt::PointingHandCursor);
    gui::Window later;  // opened while the pointer is in force
    later.show();
    EXPECT_EQ(later.frameWidget()->cursor().shape(), Qt::BusyCursor);
    ANIMCURSORAUS();
    EXPECT_FALSE(shell::detail::animatedCursorActive());
    EXPECT_EQ(before.frameWidget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(later.frameWidget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(own.frameWidget()->cursor().shape(), Qt::PointingHandCursor);
    // Switched on again, it reaches the same windows again.
    ANIMCURSOREIN(folder / "kaputt.ANI.ani");
    EXPECT_FALSE(shell::detail::animatedCursorActive());  // no such file
    ANIMCURSOREIN(folder / "kaputt.ani");
    EXPECT_EQ(before.frameWidget()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(own.frameWidget()->cursor().shape(), Qt::PointingHandCursor);
}

// A little-endian 32-bit number as four bytes.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    // Shifting takes the lowest byte first whatever the byte order of the machine: 36 becomes 24
    // 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    // The length counts the body alone, neither the id and length before it nor the padding after
    // it. A body of 3 bytes states 3 but fills 12 bytes in the file, as chunks must start at even
    // offsets.
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2 != 0) c += '\0';
    return c;
}

TEST_F(AnimatedCursor, FirstPictureOfAnAnimatedCursorFileIsShown) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(200, 0, 0));
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "ICO"));
    // The file starts with a 6-byte header whose type at offset 2 is 1 for icons and 2 for
    // cursors. The first directory entry follows, with the hot spot at its offsets 4 and 6, hence
    // bytes 10 and 12 of the file, low byte first.
    ico[2] = 2;  // a cursor file: the hot spot where an icon keeps planes and bit count
    ico[10] = 5;
    ico[11] = 0;
    ico[12] = 7;
    ico[13] = 0;
    // The list type "fram" belongs to the body of the LIST chunk, so it is counted in its length
    // together with the nested icon chunks.
    const QByteArray list = chunk("LIST", "fram" + chunk("icon", ico) + chunk("icon", ico));
    const QByteArray body = "ACON" + chunk("anih", QByteArray(36, '\0')) + list;
    QFile file(QString::fromStdString(folder / "sanduhr.ani"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF" + le32(quint32(body.size())) + body);
    // Closing flushes the buffered bytes, so the whole file is on disk before the pointer is
    // loaded from it.
    file.close();

    gui::Window window;
    window.show();
    ANIMCURSOREIN(folder / "sanduhr.ani");
    const QCursor cursor = window.frameWidget()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    // The hot spot must be the pair patched into the bytes above, not the corner or the middle of
    // the picture.
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 7));
}

TEST(ListViewStyle, AddingFullRowSelectionKeepsGridLines) {
    gui::Window window;
    // The window takes ownership of the list view, so the reference is valid as long as the window
    // lives.
    gui::ListView& list = static_cast<gui::ListView&>(
        window.addControl(std::make_unique<gui::ListView>(window, 100)));
    // The mask 0 keeps no bit, so the test starts from nothing whatever looks a new list view
    // brings along.
    REMOVEEXSTYLE(list, 0);  // a list view with neither look
    EXPECT_EQ(shell::detail::extendedStyle(list), 0u);
    ADDEXSTYLE(list, LVS_EX_GRIDLINES);
    EXPECT_EQ(shell::detail::extendedStyle(list), LVS_EX_GRIDLINES);
    // The call returns the same list view and adds its bit to those already set, so the grid lines
    // of the step before stay.
    EXPECT_EQ(&ADDEXSTYLE(list, LVS_EX_FULLROWSELECT), &list);
    EXPECT_EQ(shell::detail::extendedStyle(list), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    auto* tree = qobject_cast<QTreeWidget*>(list.widget());
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->allColumnsShowFocus());
    EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(tree->styleSheet().isEmpty());
    // Other bits are kept as written; REMOVEEXSTYLE keeps the bits it is given.
    ADDEXSTYLE(list, 0x400);
    // Grid lines, full-row selection and 0x400 are set at this point. The mask names two of them,
    // so the full-row bit falls, and the tree's focus across all columns has to go with it.
    REMOVEEXSTYLE(list, LVS_EX_GRIDLINES | 0x400);
    EXPECT_EQ(shell::detail::extendedStyle(list), LVS_EX_GRIDLINES | 0x400u);
    EXPECT_FALSE(tree->allColumnsShowFocus());
}

TEST(ScreenMetrics, AnswerThePrimaryScreen) {
    EXPECT_GT(GETSCREENX(0), 0);
    EXPECT_GT(GETSCREENY(0), 0);
    const int depth = GETCOLORDEPTH();
    EXPECT_GT(depth, 0);
    // Up to 8 bits the count is two to the power of the depth, for example 256 for 8 bits; deeper
    // screens answer -1 instead of a number.
    EXPECT_EQ(GETCOLORCOUNT(), depth <= 8 ? 1 << depth : -1);
    gui::Window window;
    EXPECT_EQ(GETCOLORDEPTH(&window), depth);
}

TEST(UpdateProcedures, DoNothing) {
    EXPECT_TRUE(UPDATE2().isNil());
    EXPECT_TRUE(UPDATE3().isNil());
    EXPECT_TRUE(UPDATE4().isNil());
    EXPECT_TRUE(UPDATE5().isNil());
}

}  // namespace
