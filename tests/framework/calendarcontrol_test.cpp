// The month calendar: keyboard and mouse navigation (real Qt events), hit-testing from the
// control's geometry, the range of dates, what the owner hears, and what it paints.

#include "framework/calendarcontrol.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/pushbutton.h"
#include "tests/framework/fwtest.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwtest::d;

// A dialog that keeps what the calendar tells it.
class Host : public gui::DialogWindow, public fw::CalendarOwner, public fw::DateChangedReceiver {
public:
    // The client area is larger than the 200 x 140 calendar, which leaves room below it for the
    // button of the focus test.
    Host() : gui::DialogWindow(nullptr, false) { setClientSize({220, 160}); }
    void DSELECTED(rt::Date date) override { selected = date; }
    // Every notice is kept in order, repeats included, so the tests can count them as well as read
    // the dates.
    void DATECHANGED(rt::Date date) override { changes.push_back(date); }
    rt::Date selected;
    std::vector<rt::Date> changes;
};

// The pixel figures in these tests follow from this size. The 196 wide grid gives 7 columns of 28;
// the 114 high grid gives 7 rows of 16, row 0 holding the weekday names.
constexpr gui::Size kSize{200, 140};

using fwtest::cell;

TEST(CALENDARCONTROL, StartsAtTodayWithItsGeometryFixedFromItsSize) {
    // Has to exist before the control is created, because the control takes its starting date from
    // the current day during construction.
    const fwtest::Today today(d(15, 3, 2024));
    // Declared before the control that is given a reference to it, so it is also destroyed after
    // it.
    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    EXPECT_EQ(c.CURRENTDATE(), d(15, 3, 2024));
    EXPECT_EQ(host.changes, std::vector<rt::Date>{d(15, 3, 2024)}) << "creation notifies too";
    EXPECT_TRUE(c.LNOTIFYOWNER());
    EXPECT_EQ(c.NRIGHT(), 200);
    EXPECT_EQ(c.NBOTTOM(), 140);
    EXPECT_EQ(c.NHEADERHEIGHT(), 25);
    EXPECT_EQ(c.NGRIDTOP(), 25);
    EXPECT_EQ(c.NGRIDWIDTH(), 196);  // a multiple of 7
    EXPECT_EQ(c.NGRIDRIGHT(), 196);
    EXPECT_EQ(c.NGRIDHEIGHT(), 114);  // a multiple of 6
    // The top at 25 plus the height of 114.
    EXPECT_EQ(c.NGRIDBOTTOM(), 139);
    EXPECT_EQ(c.DMINDATE, d(1, 1, 1496));
    EXPECT_EQ(c.DMAXDATE, d(31, 12, 9999));
    EXPECT_TRUE(c.DFIRSTSHOWN().isEmpty()) << "nothing painted yet";
    // Weekdays count from 1 for Sunday, so Friday is 6, one more than its grid column 5.
    EXPECT_EQ(c.FDOW(d(15, 3, 2024)), 6);  // 1 March 2024 is a Friday
    EXPECT_EQ(c.LASTDAYOFMONTH(d(10, 2, 2024)), d(29, 2, 2024));
    // The month after this one lies outside the calendar's range, yet the last day must still be
    // found.
    EXPECT_EQ(c.LASTDAYOFMONTH(d(10, 12, 9999)), d(31, 12, 9999));

    ASSERT_NE(host.control(100), nullptr);
    EXPECT_EQ(host.control(100)->widget(), c.widget()) << "the control is in the place of id 100";
    EXPECT_EQ(c.widget()->size(), QSize(200, 140));
}

TEST(CALENDARCONTROL, Keys) {
    // A month step keeps the day where it can and otherwise takes the last day of the target
    // month: 31 March goes back to 29 February in 2024 and to 28 February in 2023. A step that
    // would leave the range is dropped whole, so Down on 28.12.9999 does not stop at the 31st.
    struct Case {
        rt::Date start;
        Qt::Key key;
        rt::Date expected;
    } cases[] = {
        {d(31, 1, 2024), Qt::Key_Right, d(1, 2, 2024)},
        {d(1, 3, 2024), Qt::Key_Left, d(29, 2, 2024)},
        {d(3, 3, 2024), Qt::Key_Up, d(25, 2, 2024)},
        {d(10, 3, 2024), Qt::Key_Down, d(17, 3, 2024)},
        {d(31, 3, 2024), Qt::Key_PageUp, d(29, 2, 2024)},
        {d(31, 3, 2023), Qt::Key_PageUp, d(28, 2, 2023)},
        {d(31, 1, 2024), Qt::Key_PageDown, d(29, 2, 2024)},
        {d(15, 1, 2024), Qt::Key_PageUp, d(15, 12, 2023)},
        {d(15, 12, 2024), Qt::Key_PageDown, d(15, 1, 2025)},
        {d(15, 3, 2024), Qt::Key_Home, d(1, 1, 1496)},
        {d(15, 3, 2024), Qt::Key_End, d(31, 12, 9999)},
        {d(15, 3, 2024), Qt::Key_A, d(15, 3, 2024)},
        // The range: nothing moves beyond its ends.
        {d(31, 12, 9999), Qt::Key_Right, d(31, 12, 9999)},
        {d(31, 12, 9999), Qt::Key_PageDown, d(31, 12, 9999)},
        {d(28, 12, 9999), Qt::Key_Down, d(28, 12, 9999)},
        {d(1, 1, 1496), Qt::Key_Left, d(1, 1, 1496)},
        {d(15, 1, 1496), Qt::Key_PageUp, d(15, 1, 1496)},
        // Regression: the old upper limit 31.12.2029 made the picker useless from 2030 on.
        {d(31, 12, 2029), Qt::Key_Right, d(1, 1, 2030)},
        {d(15, 12, 2029), Qt::Key_PageDown, d(15, 1, 2030)},
    };
    for (const Case& k : cases) {
        Host host;
        fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
        c.CURRENTDATE(k.start);
        // Makes sure the start date was accepted; otherwise a refused start would look like a key
        // that failed.
        ASSERT_EQ(c.CURRENTDATE(), k.start);
        fwtest::key(c.widget(), k.key);
        EXPECT_EQ(c.CURRENTDATE(), k.expected) << rt::dtoc(k.start) << " key " << k.key;
    }
}

TEST(CALENDARCONTROL, ClicksHitTheCellsOfTheShownMonth) {
    // A cell's day is 7 * (row - 1) + column - first column + 1. With March 2024 starting in
    // column 5, cell (0, 2) gives 7 + 0 - 5 + 1 = 3. Results below 1 or past the month's end leave
    // the date alone.
    struct Case {
        rt::Date start;
        QPoint at;  // (column, row) of the grid, or pixels when pixels is set
        bool pixels;
        rt::Date expected;
    } cases[] = {
        // March 2024 begins on a Friday (column 5).
        {d(15, 3, 2024), {5, 1}, false, d(1, 3, 2024)},
        {d(15, 3, 2024), {0, 2}, false, d(3, 3, 2024)},
        {d(15, 3, 2024), {0, 6}, false, d(31, 3, 2024)},
        {d(15, 3, 2024), {1, 6}, false, d(15, 3, 2024)},  // after the last day
        {d(15, 3, 2024), {4, 1}, false, d(15, 3, 2024)},  // before the first
        {d(15, 3, 2024), {3, 0}, false, d(15, 3, 2024)},  // the weekday names
        // March 2025 begins on a Saturday: the 30th and 31st lie in row 6.
        {d(15, 3, 2025), {6, 1}, false, d(1, 3, 2025)},
        {d(15, 3, 2025), {0, 6}, false, d(30, 3, 2025)},
        {d(15, 3, 2025), {1, 6}, false, d(31, 3, 2025)},
        // The title bar: the arrows change the month, the middle does nothing.
        {d(15, 3, 2024), {5, 10}, true, d(15, 2, 2024)},
        {d(15, 3, 2024), {190, 10}, true, d(15, 4, 2024)},
        {d(15, 3, 2024), {100, 10}, true, d(15, 3, 2024)},
        {d(31, 3, 2024), {190, 10}, true, d(30, 4, 2024)},
        // Right of the grid (x 196..199) is no cell, not the next week's Sunday.
        {d(15, 3, 2024), {198, 25 + 2 * 16 + 8}, true, d(15, 3, 2024)},
    };
    for (const Case& k : cases) {
        Host host;
        fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
        c.CURRENTDATE(k.start);
        // Grid positions are turned into pixels from the control's own geometry, while the title
        // bar and the strip right of the grid can only be given in pixels.
        const QPoint at = k.pixels ? k.at : cell(c, k.at.x(), k.at.y());
        fwtest::click(c.widget(), at);
        EXPECT_EQ(c.CURRENTDATE(), k.expected)
            << rt::dtoc(k.start) << " at " << at.x() << "," << at.y();
    }
}

TEST(CALENDARCONTROL, TheOwnerHearsOfEveryMoveAndEveryClick) {
    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    c.CURRENTDATE(d(15, 3, 2024));
    // Drops the notices from creation and from setting the start date, so that only what follows
    // is counted.
    host.changes.clear();

    c.CURRENTDATE(d(15, 3, 2024));
    // An empty date is ignored and not stored: the Right key below still starts from 15 March and
    // reaches the 16th.
    c.CURRENTDATE(d(31, 12, 2029) + 100000000);  // beyond the calendar: the empty date
    EXPECT_TRUE(host.changes.empty()) << "no change, no notice";

    fwtest::key(c.widget(), Qt::Key_Right);
    EXPECT_EQ(host.changes, std::vector<rt::Date>{d(16, 3, 2024)});
    host.changes.clear();
    // One notice comes from the change of date and one from the click itself, both carrying the
    // new date.
    fwtest::click(c.widget(), cell(c, 0, 2));  // the 3rd
    EXPECT_EQ(host.changes, (std::vector<rt::Date>{d(3, 3, 2024), d(3, 3, 2024)}))
        << "a click that moves the date notifies twice";
    host.changes.clear();
    // The middle of the title bar moves nothing, so only the notice for the click remains.
    fwtest::click(c.widget(), QPoint(100, 10));
    EXPECT_EQ(host.changes, std::vector<rt::Date>{d(3, 3, 2024)}) << "every click notifies";

    // A plain window does not implement DateChangedReceiver, and the control then has nobody to
    // notify.
    gui::Window plain;
    fw::CALENDARCONTROL quiet(plain, 100, gui::Point{0, 0}, kSize);
    EXPECT_FALSE(quiet.LNOTIFYOWNER());
}

TEST(CALENDARCONTROL, DoubleClickHandsTheDayToTheOwnerAndEndsIt) {
    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    c.CURRENTDATE(d(15, 3, 2024));
    // Row 3, column 2 is 14 + 2 - 5 + 1 = 12, so the day handed over is the one clicked, not the
    // 15th set before.
    fwtest::doubleClick(c.widget(), cell(c, 2, 3));  // Tuesday of the third week
    EXPECT_EQ(host.selected, d(12, 3, 2024));
    EXPECT_TRUE(host.isEnded());

    // A second kind of owner that takes the selected day but no change notices.
    class DataHost : public gui::DataWindow, public fw::CalendarOwner {
    public:
        void DSELECTED(rt::Date date) override { selected = date; }
        rt::Date selected;
    } data;
    fw::CALENDARCONTROL inData(data, 100, gui::Point{0, 0}, kSize);
    inData.CURRENTDATE(d(15, 3, 2024));
    fwtest::doubleClick(inData.widget(), cell(inData, 6, 3));
    EXPECT_EQ(data.selected, d(16, 3, 2024));
    // The window counts as destroyed while its C++ object lives on to the end of the test, which
    // is why selected can still be read.
    EXPECT_TRUE(data.isDestroyed()) << "a data window owner is closed";
}

TEST(CALENDARCONTROL, WantsEveryKeyOfADialog) {
    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    fw::WinEvent ask{fw::wm::GETDLGCODE, 9};
    // DISPATCH returns 1 when the control has answered, with the answer in the event's result, and
    // 0 for an event it leaves to others, such as SETFOCUS below.
    EXPECT_EQ(c.DISPATCH(ask), 1);
    EXPECT_EQ(ask.result, fw::DLGC_WANTALLKEYS);
    fw::WinEvent other{fw::wm::SETFOCUS};
    EXPECT_EQ(c.DISPATCH(other), 0);

    // The dialog takes ownership of the button; the reference stays good only as long as the
    // dialog keeps it. The button gives Tab somewhere to go.
    auto& button = static_cast<gui::PushButton&>(
        host.addControl(std::make_unique<gui::PushButton>(host, 200, "PSHOK")));
    button.setGeometry({0, 145, 60, 14});
    // A widget reports focus only in an active window, so this must come before setFocus.
    fwtest::activate(host);
    c.widget()->setFocus();
    ASSERT_TRUE(c.widget()->hasFocus());
    c.CURRENTDATE(d(15, 3, 2024));
    fwtest::key(c.widget(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_TRUE(c.widget()->hasFocus()) << "Tab does not leave the calendar";
    fwtest::key(c.widget(), Qt::Key_Down);
    EXPECT_EQ(c.CURRENTDATE(), d(22, 3, 2024));
    EXPECT_TRUE(c.widget()->hasFocus());
    fwtest::key(c.widget(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(host.isEnded()) << "Escape goes to the calendar, not to the dialog";
    // Takes the focus away from the calendar first, so that the click has to win it back.
    button.setFocus();
    fwtest::click(c.widget(), cell(c, 3, 2));
    EXPECT_TRUE(c.widget()->hasFocus()) << "a click gives the calendar the focus";
}

TEST(CALENDARCONTROL, PaintsTheMonthWithTheCurrentDayHighlighted) {
    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    c.CURRENTDATE(d(15, 3, 2024));  // Friday, row 3
    // Read from the widget's palette because the highlight colour depends on the platform's style.
    const QColor highlight = c.widget()->palette().color(QPalette::Highlight);
    const auto pixel = [&](const QImage& image, int column, int row) {
        const QPoint centre = cell(c, column, row);
        // Inside the fill box, clear of the day number in its right half.
        return image.pixelColor(centre.x() - 9, centre.y() + 5);
    };

    // Grabbing makes the widget paint, and painting is what sets the first and last day shown, so
    // it has to come before they are read.
    QImage image = c.widget()->grab().toImage();
    EXPECT_EQ(c.DFIRSTSHOWN(), d(1, 3, 2024));
    EXPECT_EQ(c.DLASTSHOWN(), d(31, 3, 2024));
    EXPECT_EQ(pixel(image, 5, 3), highlight);
    EXPECT_NE(pixel(image, 4, 3), highlight);

    c.MOVEDAYS(-1);
    // The earlier image is a snapshot and does not follow the move; the lambda below also reads
    // this new one.
    image = c.widget()->grab().toImage();
    EXPECT_EQ(pixel(image, 4, 3), highlight) << "the highlight moved to the 14th";
    EXPECT_NE(pixel(image, 5, 3), highlight);

    // The weekday row: Sunday and Saturday in red, the others in black.
    const auto hasRed = [&](int column) {
        const long w = c.NGRIDWIDTH() / 7;
        const long h = c.NGRIDHEIGHT() / 7;
        // Searches only the weekday row, 2 pixels in from the sides of the cell, so that nothing
        // from a neighbouring column is picked up: column 0 is scanned from x 2 to 25.
        for (long y = c.NGRIDTOP() + 2; y < c.NGRIDTOP() + h; ++y)
            for (long x = column * w + 2; x < (column + 1) * w - 2; ++x) {
                const QColor p = image.pixelColor(int(x), int(y));
                if (p.red() > 150 && p.green() < 100 && p.blue() < 100) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(0));
    EXPECT_TRUE(hasRed(6));
    EXPECT_FALSE(hasRed(1));

    c.MOVEMONTHS(1);
    // The picture itself is not needed; the grab is there to make the control paint April.
    c.widget()->grab();
    EXPECT_EQ(c.DFIRSTSHOWN(), d(1, 4, 2024));
    EXPECT_EQ(c.DLASTSHOWN(), d(30, 4, 2024));
}

TEST(CALENDARCONTROL, DrawingHelpers) {
    fw::WinRect r{2, 3, 21, 22};
    // Both corners move by the same amount, so the rectangle keeps its width and height of 19.
    fw::SHIFTRECT(r, 1, 1);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 22);
    EXPECT_EQ(r.bottom, 23);
    EXPECT_FALSE(fw::MOVETO(nullptr, 1, 1)) << "no drawing in progress";

    Host host;
    fw::CALENDARCONTROL c(host, 100, gui::Point{0, 0}, kSize);
    // The control has a drawing context only while it is painting, so drawing calls must cope with
    // a null one.
    EXPECT_EQ(c.HDCDRAW(), nullptr);
    c.DRAWBOX(0, 0, 10, 10);  // outside a drawing: nothing happens
    c.CLOSE();
}

}  // namespace
