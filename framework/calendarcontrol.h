#pragma once
// CALENDARCONTROL: a hand-drawn month calendar on a form's custom-control place.
//
// It shows one month as a grid of seven columns (Sunday first) under a title bar with the
// month's name, the year and two arrow buttons, and keeps one current date, drawn highlighted.
// The user moves that date with the keys (arrows by a day or a week, Page Up/Down by a month,
// Home/End to the first/last date of the range) and the mouse (a click on a day, on the arrows
// of the title bar); a double-click hands the current date to the owner (DSELECTED) and ends
// the owner: a dialog ends, a data window closes. An owner that implements DateChangedReceiver
// hears of every move (DATECHANGED).
//
// Geometry. Everything is pixels of the control, x to the right and y downwards from the
// top-left corner, fixed from the control's size at creation: the title bar is NHEADERHEIGHT
// (25) high; below it the grid of NGRIDWIDTH (a multiple of 7) by NGRIDHEIGHT (a multiple of 6,
// divided by 7 into rows: row 0 the weekday names, rows 1 to 6 the weeks). A date d of the
// shown month lies in column dow(d) - 1 and row (day(d) + FDOW(d) - 2) div 7 + 1.
//
// Range. The control accepts the dates from 1 January 1496 (DMINDATE) to 31 December 9999
// (DMAXDATE); a move that would leave the range does nothing.
//
// Ownership. The control puts its own widget into the owner's custom-control place of the given
// id (it makes one when the form has none); the owner window holds that place. The
// CALENDARCONTROL object belongs to whoever made it (the date picker holds its one) and must not
// outlive the owner window.

#include <optional>

#include "framework/winmessage.h"
#include "platform/gui/color.h"
#include "platform/gui/event.h"
#include "platform/gui/geometry.h"
#include "platform/runtime/date.h"

class QPainter;
class QWidget;

namespace gui {
class CustomControl;
class Window;
}  // namespace gui

namespace fw {

// The owner's date variable that a double-click sets.
class CalendarOwner {
public:
    virtual ~CalendarOwner() = default;
    virtual void DSELECTED(rt::Date date) = 0;
};

// An owner that wants to hear of every change of the current date.
class DateChangedReceiver {
public:
    virtual ~DateChangedReceiver() = default;
    virtual void DATECHANGED(rt::Date date) = 0;
};

// A rectangle as the drawing calls take it: right and bottom edges exclusive.
struct WinRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

namespace detail {
// A drawing in progress: the painter and the current pen position of the line calls.
struct DeviceContext;
}  // namespace detail

// Moves the drawing's current position (for the next line) to (x, y). False without a drawing.
bool MOVETO(detail::DeviceContext* hDC, long x, long y);
// Adds x to the left and right edges and y to the top and bottom edges.
void SHIFTRECT(WinRect& rect, long x, long y);

class CALENDARCONTROL {
public:
    // INIT: on the owner's custom-control place `id` (origin and size, when given, place it
    // anew); the current date becomes today.
    CALENDARCONTROL(gui::Window& owner, int id, std::optional<gui::Point> origin = {},
                    std::optional<gui::Size> size = {});
    ~CALENDARCONTROL();
    CALENDARCONTROL(const CALENDARCONTROL&) = delete;
    CALENDARCONTROL& operator=(const CALENDARCONTROL&) = delete;

    gui::Window& owner() const { return owner_; }
    // The control on the owner's surface (its place keeps the id), and its widget.
    gui::CustomControl& control() const { return *place_; }
    QWidget* widget() const;

    // --- the current date ----------------------------------------------------------------------
    rt::Date CURRENTDATE() const { return dCurrent_; }
    // A date within the range other than the current one becomes current: within the shown
    // month the highlight moves (two cells are drawn anew), otherwise the whole control is
    // painted anew with the date's month; then the owner hears DATECHANGED.
    void CURRENTDATE(rt::Date date);
    void MOVEDAYS(long days);
    // By one month forwards (months > 0) or backwards (< 0); a day the target month lacks
    // becomes its last day.
    void MOVEMONTHS(long months);
    // Weekday (1 Sunday ... 7 Saturday) of the first day of the date's month.
    long FDOW(rt::Date date) const;
    rt::Date LASTDAYOFMONTH(rt::Date date) const;

    // --- events --------------------------------------------------------------------------------
    // GETDLGCODE: wants every key (result DLGC_WANTALLKEYS), answers 1. Others: 0.
    long DISPATCH(WinEvent& event);
    void KEYDOWN(const gui::KeyEvent& event);
    // A click: the focus; the title bar's arrows change the month, a day becomes current.
    // event.position is counted from the control's top-left corner.
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event);
    void MOUSEBUTTONDOUBLECLICK(const gui::MouseEvent& event);

    // --- drawing (into HDCDRAW, which only a drawing in progress has) --------------------------
    // Paints the whole control.
    void EXPOSE(QPainter& painter);
    void DRAWOUTLINE();
    void DRAWARROWS();
    void DRAWDAYS();
    void HIGHLIGHTDAY();
    void UNHIGHLIGHTDAY();
    // An outline with the current pen; the inside is left alone.
    void DRAWBOX(long top, long left, long bottom, long right);
    // A raised frame: white on the left and top, grey on the right and bottom.
    void DRAW3DBOX(long left, long top, long right, long bottom);
    // Releases what the control drew with; its pens are plain colours, so nothing remains.
    void CLOSE();

    // --- geometry and state --------------------------------------------------------------------
    long NGRIDTOP() const { return nGridTop_; }
    long NGRIDLEFT() const { return nGridLeft_; }
    long NGRIDBOTTOM() const { return nGridBottom_; }
    long NGRIDRIGHT() const { return nGridRight_; }
    long NLEFT() const { return nLeft_; }
    long NRIGHT() const { return nRight_; }
    long NTOP() const { return nTop_; }
    long NBOTTOM() const { return nBottom_; }
    long NGRIDHEIGHT() const { return nGridHeight_; }
    long NGRIDWIDTH() const { return nGridWidth_; }
    long NHEADERHEIGHT() const { return nHeaderHeight_; }
    // The month drawn by the last paint; empty before the first.
    rt::Date DFIRSTSHOWN() const { return dFirstShown_; }
    rt::Date DLASTSHOWN() const { return dLastShown_; }
    detail::DeviceContext* HDCDRAW() const { return hdcDraw_; }
    bool LNOTIFYOWNER() const { return lNotifyOwner_; }

    // Background of a day cell that loses the highlight; none: the button face.
    std::optional<gui::Color> BRUSH;
    rt::Date DMINDATE;
    rt::Date DMAXDATE;
    gui::Color PWHITE{255, 255, 255};
    gui::Color PGREY{128, 128, 128};

private:
    long columnWidth() const { return nGridWidth_ / 7; }
    long rowHeight() const { return nGridHeight_ / 7; }
    // Column (0 Sunday .. 6) and row (1 .. 6) of a date of its month.
    gui::Point cellOf(rt::Date date) const;
    WinRect textBox(long column, long row) const;
    WinRect fillBox(long column, long row) const;
    void drawDayNumber(long column, long row, int day, bool rightAligned);
    void lineTo(long x, long y);
    void selectPen(gui::Color color);
    // The whole control is painted anew (with the month of the current date).
    void invalidate();
    // Draws the cells of these dates anew.
    void invalidateCells(rt::Date a, rt::Date b);

    class Widget;

    gui::Window& owner_;
    gui::CustomControl* place_ = nullptr;
    Widget* widget_ = nullptr;

    long nGridTop_ = 0;
    long nGridLeft_ = 0;
    long nGridBottom_ = 0;
    long nGridRight_ = 0;
    long nLeft_ = 0;
    long nRight_ = 0;
    long nTop_ = 0;
    long nBottom_ = 0;
    long nGridHeight_ = 0;
    long nGridWidth_ = 0;
    long nHeaderHeight_ = 25;
    rt::Date dCurrent_;
    rt::Date dFirstShown_;
    rt::Date dLastShown_;
    detail::DeviceContext* hdcDraw_ = nullptr;
    bool lNotifyOwner_ = false;
    // The date whose cell lost the highlight since the last paint.
    rt::Date unhighlight_;
};

}  // namespace fw
