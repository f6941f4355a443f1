// The hand-drawn month calendar: painting the month, moving the date by key and by mouse.
#include "framework/calendarcontrol.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/gui/customcontrol.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"

namespace fw {

namespace detail {
// Shows one month as a grid of days and lets the user pick a date. The Qt widget translates keys
// and clicks for the calendar, whose handlers work out a new date and pass it to CURRENTDATE; that
// checks the range, stores it, requests a repaint and tells an interested owner. Painting comes
// back through EXPOSE, which records the month it drew, so that the next date change can tell
// whether two cells suffice or everything must be redrawn. This structure lives for one such paint
// and adds to the painter the current position that MOVETO sets and lineTo advances.
struct DeviceContext {
    QPainter* painter = nullptr;
    QPoint position;
};
}  // namespace detail

namespace {

QColor qcolor(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

QRect qrect(const WinRect& r) {
    // Right and bottom are exclusive: {2, 3, 21, 22} becomes a 19 by 19 rectangle at (2, 3).
    return QRect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
}

// The variable-pitch font of the day grid.
QFont gridFont() {
    return QFont(QString::fromStdString(gui::fontFamilyFor("MS Sans Serif")), 8);
}

rt::Date firstOfMonth(rt::Date d) {
    return d.isEmpty() ? rt::Date() : rt::Date::fromYmd(d.year(), d.month(), 1);
}

// The virtual key of a Qt key, for the keys the calendar knows.
int virtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return gui::key::Left;
        case Qt::Key_Right:
            return gui::key::Right;
        case Qt::Key_Up:
            return gui::key::Up;
        case Qt::Key_Down:
            return gui::key::Down;
        case Qt::Key_PageUp:
            return gui::key::PageUp;
        case Qt::Key_PageDown:
            return gui::key::PageDown;
        case Qt::Key_Home:
            return gui::key::Home;
        case Qt::Key_End:
            return gui::key::End;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return gui::key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return gui::key::Return;
        case Qt::Key_Escape:
            return gui::key::Escape;
        default:
            // Zero matches no case in KEYDOWN, so an unknown key moves nothing.
            return 0;
    }
}

gui::MouseEvent mouseEvent(const QMouseEvent& e, const QWidget& w) {
    gui::MouseEvent m;
    const QPoint p = e.position().toPoint();
    m.position = {p.x(), p.y()};
    // The same height counted from the bottom edge: in a widget 100 pixels high, y 0 gives 99 and
    // y 99 gives 0.
    m.yUp = w.height() - 1 - p.y();
    switch (e.button()) {
        case Qt::LeftButton:
            m.button = gui::MouseButton::Left;
            break;
        case Qt::RightButton:
            m.button = gui::MouseButton::Right;
            break;
        case Qt::MiddleButton:
            m.button = gui::MouseButton::Middle;
            break;
        default:
            break;
    }
    return m;
}

}  // namespace

// The widget in the custom-control place: it paints through EXPOSE and hands keys and clicks to
// the control. Every key goes to the control (it wants them all), so that a dialog uses none of
// them for its own navigation.
class CALENDARCONTROL::Widget : public QWidget {
public:
    explicit Widget(CALENDARCONTROL* calendar) : calendar_(calendar) {
        setFocusPolicy(Qt::StrongFocus);
        // EXPOSE paints no background of its own; this fill clears the old digits and highlight
        // before each paint.
        setAutoFillBackground(true);
    }
    // Called when the calendar is destroyed, since the widget may outlive it. From then on the
    // event handlers find a null pointer and leave the calendar alone.
    void forget() { calendar_ = nullptr; }

protected:
    // The keys a dialog would use for itself (Tab) and the shortcuts come here first; the
    // control asks for all of them.
    bool event(QEvent* e) override {
        if (calendar_ != nullptr &&
            (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Combinations with Ctrl or Alt take the normal route, so that shortcuts made of them
            // keep working.
            if (wantsAllKeys() && (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
                if (e->type() == QEvent::ShortcutOverride) {
                    // Accepting the override makes Qt deliver the key as an ordinary key press
                    // instead of firing a shortcut.
                    e->accept();
                    return true;
                }
                if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                    // QWidget::event would use Tab to move the focus before keyPressEvent saw it,
                    // so the key is handed over directly. KEYDOWN has no case for it, so the date
                    // stays.
                    keyPressEvent(k);
                    return true;
                }
            }
        }
        return QWidget::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (calendar_ == nullptr) {
            QWidget::keyPressEvent(e);
            return;
        }
        gui::KeyEvent key;
        key.key = virtualKeyOf(e->key());
        key.autoRepeat = e->isAutoRepeat();
        rt::runFromLoop([&] { calendar_->KEYDOWN(key); });
        // A control that wants all keys keeps them from the dialog (Return, Escape).
        if (wantsAllKeys())
            e->accept();
        else
            QWidget::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        if (calendar_ == nullptr) return;
        // Qt clips this painter to the region that was invalidated, so EXPOSE can draw the whole
        // month even when two cells are due.
        QPainter painter(this);
        calendar_->EXPOSE(painter);
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (calendar_ != nullptr)
            rt::runFromLoop([&] { calendar_->MOUSEBUTTONDOWN(mouseEvent(*e, *this)); });
    }

    // The first click of a double-click has already made its day current.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (calendar_ != nullptr)
            rt::runFromLoop([&] { calendar_->MOUSEBUTTONDOUBLECLICK(mouseEvent(*e, *this)); });
    }

private:
    bool wantsAllKeys() const {
        // Asks the calendar the way a Windows dialog asks a control: a return of 1 says that the
        // message was answered, and the flags in result say how. The caller must have checked
        // calendar_ for null.
        WinEvent ask{wm::GETDLGCODE};
        return calendar_->DISPATCH(ask) == 1 && (ask.result & DLGC_WANTALLKEYS) != 0;
    }

    CALENDARCONTROL* calendar_;
};

bool MOVETO(detail::DeviceContext* hDC, long x, long y) {
    // Without a drawing context nothing is recorded and the caller gets false.
    if (hDC == nullptr) return false;
    hDC->position = QPoint(int(x), int(y));
    return true;
}

void SHIFTRECT(WinRect& rect, long x, long y) {
    rect.left += x;
    rect.right += x;
    rect.top += y;
    rect.bottom += y;
}

CALENDARCONTROL::CALENDARCONTROL(gui::Window& owner, int id, std::optional<gui::Point> origin,
                                 std::optional<gui::Size> size)
    : owner_(owner) {
    // A custom control that the owner already has under this id is reused; otherwise one is made
    // and handed to the owner, which then owns it. place_ is a plain pointer in both cases.
    place_ = dynamic_cast<gui::CustomControl*>(owner.control(id));
    if (place_ == nullptr) {
        auto made = std::make_unique<gui::CustomControl>(owner, id, "", "CALENDARCONTROL");
        place_ = made.get();
        owner.addControl(std::move(made));
    }
    gui::Rect r = place_->geometry();
    // An origin or size that was not given keeps what the place already has.
    if (origin) r.x = origin->x, r.y = origin->y;
    if (size) r.width = size->width, r.height = size->height;
    place_->setGeometry(r);
    widget_ = new Widget(this);
    place_->setWidget(widget_);

    // The runtime's date texts always carry four-digit years: nothing to switch.
    nLeft_ = 0;
    nTop_ = 0;
    nRight_ = r.width;
    nBottom_ = r.height;
    nHeaderHeight_ = 25;
    DMINDATE = rt::Date::fromYmd(1496, 1, 1);
    // The range ends with the calendar, not in 2029: the picker has to work after 2029 too.
    DMAXDATE = rt::Date::fromYmd(9999, 12, 31);
    nGridTop_ = nHeaderHeight_;
    nGridLeft_ = 0;
    nGridBottom_ = nBottom_;
    nGridRight_ = nRight_;
    // Rounded down to a multiple of seven so that the columns come out equal: a width of 200 gives
    // 196, and the right edge moves in to match. The maximum keeps a negative width at 0.
    nGridWidth_ = std::max(0L, (nGridRight_ - nGridLeft_) / 7 * 7);
    nGridRight_ = nGridLeft_ + nGridWidth_;
    // Six, not seven: the last row takes what the division by seven leaves over.
    nGridHeight_ = std::max(0L, (nGridBottom_ - nGridTop_) / 6 * 6);
    nGridBottom_ = nGridTop_ + nGridHeight_;
    lNotifyOwner_ = dynamic_cast<DateChangedReceiver*>(&owner) != nullptr;
    // Must come last: it needs the date range and lNotifyOwner_ and, when the owner listens, calls
    // its DATECHANGED before this constructor has returned.
    CURRENTDATE(rt::today());
}

CALENDARCONTROL::~CALENDARCONTROL() {
    if (widget_ != nullptr) widget_->forget();
}

QWidget* CALENDARCONTROL::widget() const {
    return widget_;
}

// --- the current date ------------------------------------------------------------------------

void CALENDARCONTROL::CURRENTDATE(rt::Date date) {
    // The empty date sorts before every date, so it is out of range too.
    if (date < DMINDATE || date > DMAXDATE || date == dCurrent_) return;
    // The shown range is that of the last paint. With October on display, 1 November needs the
    // whole month redrawn, while a move from the 5th to the 6th needs two cells.
    if (date > dLastShown_ || date < dFirstShown_) {
        dCurrent_ = date;
        invalidate();
    } else {
        const rt::Date old = dCurrent_;
        dCurrent_ = date;
        // Kept for the next EXPOSE, which draws this cell plain again.
        unhighlight_ = old;
        invalidateCells(old, date);
    }
    // Reached after an actual change alone: a date out of range or equal to the current one has
    // returned above, so the owner hears nothing from here.
    if (lNotifyOwner_)
        if (auto* receiver = dynamic_cast<DateChangedReceiver*>(&owner_))
            receiver->DATECHANGED(dCurrent_);
}

void CALENDARCONTROL::MOVEDAYS(long days) {
    const rt::Date d = dCurrent_ + days;
    // A step that would leave the range is dropped whole; the date does not stop at the limit.
    if (d < DMINDATE || d > DMAXDATE) return;
    const bool shown = d >= dFirstShown_ && d <= dLastShown_;
    CURRENTDATE(d);
    if (!shown) invalidate();
}

void CALENDARCONTROL::MOVEMONTHS(long months) {
    if (dCurrent_.isEmpty()) return;
    const int y = dCurrent_.year();
    const int day = dCurrent_.day();
    // Months count from 1, so December plus one is 13 and goes to January of the next year. The
    // carry is a single year, which fits the steps of 1 and -1 that the key and mouse handlers
    // pass.
    const long m = dCurrent_.month() + months;
    rt::Date d;
    if (m < 1) {
        d = rt::Date::fromYmd(y - 1, 12, day);
        if (d.isEmpty()) d = rt::Date::fromYmd(y - 1, 12, 31);
    } else if (m > 12) {
        d = rt::Date::fromYmd(y + 1, 1, day);
        if (d.isEmpty()) d = rt::Date::fromYmd(y + 1, 1, 31);
    } else {
        d = rt::Date::fromYmd(y, int(m), day);
        // fromYmd gives an empty date for a day the month lacks: from 31 March one month back, 31
        // February is empty and the last day of February is taken.
        if (d.isEmpty()) d = rt::Date::fromYmd(y, int(m), rt::daysInMonth(y, int(m)));
    }
    CURRENTDATE(d);
    invalidate();
}

long CALENDARCONTROL::FDOW(rt::Date date) const {
    // Weekdays run from 1 for Sunday to 7 for Saturday. October 1996 began on a Tuesday, so any
    // date in it gives 3.
    return firstOfMonth(date).dow();
}

rt::Date CALENDARCONTROL::LASTDAYOFMONTH(rt::Date date) const {
    if (date.isEmpty()) return rt::Date();
    return rt::Date::fromYmd(date.year(), date.month(), rt::daysInMonth(date.year(), date.month()));
}

// --- events ----------------------------------------------------------------------------------

long CALENDARCONTROL::DISPATCH(WinEvent& event) {
    if (event.message == wm::GETDLGCODE) {
        event.result = DLGC_WANTALLKEYS;
        // 1 means that result holds the answer; 0 below means the message was not handled.
        return 1;
    }
    return 0;
}

void CALENDARCONTROL::KEYDOWN(const gui::KeyEvent& event) {
    switch (event.key) {
        case gui::key::Right:
            MOVEDAYS(1);
            break;
        case gui::key::Left:
            MOVEDAYS(-1);
            break;
        case gui::key::Up:
            // A week up or down keeps the weekday and may cross into the neighbouring month.
            MOVEDAYS(-7);
            break;
        case gui::key::Down:
            MOVEDAYS(7);
            break;
        case gui::key::PageUp:
            MOVEMONTHS(-1);
            break;
        case gui::key::PageDown:
            MOVEMONTHS(1);
            break;
        case gui::key::Home:
            // Home and End go to the limits of the whole range, not to the ends of the month.
            CURRENTDATE(DMINDATE);
            break;
        case gui::key::End:
            CURRENTDATE(DMAXDATE);
            break;
        default:
            break;
    }
}

void CALENDARCONTROL::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    // Takes the focus so that the arrow keys work after a click.
    if (widget_ != nullptr) widget_->setFocus(Qt::MouseFocusReason);
    const long x = event.position.x;
    const long y = event.position.y;
    // Clicks in the header turn the month within 20 pixels of either side; between those zones the
    // date stays.
    if (y <= nHeaderHeight_) {
        if (x < 20)
            MOVEMONTHS(-1);
        else if (x > nGridRight_ - 20)
            MOVEMONTHS(1);
    } else if (rowHeight() > 0 && columnWidth() > 0) {
        // Row 0 holds the weekday names, so days start at row 1. Columns count from 1 here to
        // match the weekday numbers, unlike the zero-based columns of cellOf.
        const long row = (y - nHeaderHeight_) / rowHeight();
        const long column = x / columnWidth() + 1;
        // A click right of the grid would otherwise count into the next week's row.
        if (row > 0 && column > 0 && column <= 7) {
            const rt::Date first = firstOfMonth(dCurrent_);
            // For October 1996, which starts in column 3, row 2 and column 1 give 7 + (1 - 3) = 5
            // days after the 1st, which is Sunday the 6th. Row 1 and column 1 give -2, a day in
            // September.
            const rt::Date d = first + ((row - 1) * 7 + (column - FDOW(dCurrent_)));
            // Blank cells before the first and after the last day yield dates of other months and
            // are ignored.
            if (!d.isEmpty() && d <= LASTDAYOFMONTH(dCurrent_) && d >= first && d >= DMINDATE &&
                d <= DMAXDATE)
                CURRENTDATE(d);
        }
    }
    // Runs after every click, so the owner also hears of a click on the day already current. A
    // click that changes the date reports twice, once from CURRENTDATE and once here.
    if (lNotifyOwner_)
        if (auto* receiver = dynamic_cast<DateChangedReceiver*>(&owner_))
            receiver->DATECHANGED(dCurrent_);
}

void CALENDARCONTROL::MOUSEBUTTONDOUBLECLICK(const gui::MouseEvent&) {
    // The date is reported before the owner is closed, while the owner can still take it. Owners
    // that are neither dialog nor data window stay open.
    if (auto* receiver = dynamic_cast<CalendarOwner*>(&owner_)) receiver->DSELECTED(dCurrent_);
    if (auto* dialog = dynamic_cast<gui::DialogWindow*>(&owner_))
        dialog->endDialog();
    else if (auto* data = dynamic_cast<gui::DataWindow*>(&owner_))
        data->close();
}

// --- drawing ---------------------------------------------------------------------------------

void CALENDARCONTROL::EXPOSE(QPainter& painter) {
    detail::DeviceContext dc{&painter, QPoint()};
    // Points at a local, so it is valid until the end of this paint; the drawing methods return at
    // once while it is null.
    hdcDraw_ = &dc;
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    DRAWOUTLINE();
    DRAWARROWS();
    DRAWDAYS();
    // Recorded after the days are drawn; CURRENTDATE and MOVEDAYS compare new dates with this
    // range.
    dFirstShown_ = firstOfMonth(dCurrent_);
    dLastShown_ = LASTDAYOFMONTH(dCurrent_);
    // The cell that lost the highlight is drawn plain; the new one highlighted.
    if (!unhighlight_.isEmpty() && unhighlight_ >= dFirstShown_ && unhighlight_ <= dLastShown_ &&
        unhighlight_ != dCurrent_) {
        // UNHIGHLIGHTDAY works on dCurrent_, so the old day is put there for the call and the real
        // one restored afterwards.
        const rt::Date current = dCurrent_;
        dCurrent_ = unhighlight_;
        UNHIGHLIGHTDAY();
        dCurrent_ = current;
    }
    // Cleared even when it was not drawn, so that a later paint does not treat the day again.
    unhighlight_ = rt::Date();
    HIGHLIGHTDAY();
    hdcDraw_ = nullptr;
}

void CALENDARCONTROL::selectPen(gui::Color color) {
    // Needs an active context and does not test for one; the callers do. The current position
    // stays untouched.
    hdcDraw_->painter->setPen(QPen(qcolor(color)));
}

// A line from the current position to (x, y), without its end point; (x, y) becomes the
// current position.
void CALENDARCONTROL::lineTo(long x, long y) {
    detail::DeviceContext& dc = *hdcDraw_;
    const QPoint from = dc.position;
    const QPoint to{int(x), int(y)};
    // Qt draws the end point too, so the line stops one pixel short in its direction: from (0, 10)
    // to (0, 0) it ends at (0, 1). A line of no length draws nothing. The callers pass horizontal
    // and vertical lines.
    const int dx = to.x() > from.x() ? 1 : (to.x() < from.x() ? -1 : 0);
    const int dy = to.y() > from.y() ? 1 : (to.y() < from.y() ? -1 : 0);
    if (dx != 0 || dy != 0) dc.painter->drawLine(from, to - QPoint(dx, dy));
    dc.position = to;
}

void CALENDARCONTROL::DRAWBOX(long top, long left, long bottom, long right) {
    // The parameters run top, left, bottom, right, while DRAW3DBOX takes left, top, right, bottom.
    if (hdcDraw_ == nullptr || right - left < 1 || bottom - top < 1) return;
    hdcDraw_->painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width, hence the minus one:
    // for 0 to 100 it covers pixels 0 to 99.
    hdcDraw_->painter->drawRect(
        QRect(int(left), int(top), int(right - left - 1), int(bottom - top - 1)));
}

void CALENDARCONTROL::DRAW3DBOX(long left, long top, long right, long bottom) {
    if (hdcDraw_ == nullptr) return;
    // White on the left and top and grey on the right and bottom make the box look raised. One
    // MOVETO is enough, since every line starts where the last one ended.
    selectPen(PWHITE);
    MOVETO(hdcDraw_, left, bottom);
    lineTo(left, top);
    lineTo(right, top);
    selectPen(PGREY);
    lineTo(right, bottom);
    lineTo(left, bottom);
}

void CALENDARCONTROL::DRAWOUTLINE() {
    if (hdcDraw_ == nullptr) return;
    DRAWBOX(0, 0, nGridBottom_ + 2, nGridRight_ + 2);
    DRAW3DBOX(0, 0, nGridRight_, nGridTop_ - 1);
    DRAW3DBOX(nGridLeft_, nGridTop_, nGridRight_, nGridBottom_);
    // Six separators make seven rows, one for the weekday names and six for weeks. The white line
    // lies on the row's first pixel and the grey one just above it; fillBox leaves both free.
    for (long i = 1; i <= 6; ++i) {
        const long y = nGridTop_ + i * rowHeight();
        selectPen(PWHITE);
        MOVETO(hdcDraw_, nGridLeft_, y);
        lineTo(nGridRight_, y);
        selectPen(PGREY);
        MOVETO(hdcDraw_, nGridLeft_, y - 1);
        lineTo(nGridRight_, y - 1);
    }
    for (long i = 1; i <= 6; ++i) {
        const long x = nGridLeft_ + i * columnWidth();
        // Here the grey line is on the column's first pixel and the white one to its right, which
        // is why fillBox starts two pixels in.
        selectPen(PGREY);
        MOVETO(hdcDraw_, x, nGridTop_);
        lineTo(x, nGridBottom_);
        selectPen(PWHITE);
        MOVETO(hdcDraw_, x + 1, nGridTop_);
        lineTo(x + 1, nGridBottom_);
    }
}

void CALENDARCONTROL::DRAWARROWS() {
    if (hdcDraw_ == nullptr) return;
    QPainter& p = *hdcDraw_->painter;
    // A frame one pixel wide inside the rectangle, in the brush's colour.
    const auto frame = [&p](const WinRect& r, const QColor& color) {
        if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
        p.setPen(QPen(color));
        p.setBrush(Qt::NoBrush);
        p.drawRect(
            QRect(int(r.left), int(r.top), int(r.right - r.left - 1), int(r.bottom - r.top - 1)));
    };
    const QColor grey(128, 128, 128);
    WinRect leftBox{2, 3, 21, 22};
    frame(leftBox, grey);
    // The same frame again in white, one pixel down and right, makes the border look engraved.
    SHIFTRECT(leftBox, 1, 1);
    frame(leftBox, Qt::white);
    // As wide as the left box, 19 pixels, measured from the right edge so that it follows the
    // grid's width.
    WinRect rightBox{nGridRight_ - 23, 3, nGridRight_ - 4, 22};
    frame(rightBox, grey);
    SHIFTRECT(rightBox, 1, 1);
    frame(rightBox, Qt::white);

    p.setPen(QPen(Qt::black));
    p.setBrush(Qt::black);
    const int r = int(nGridRight_);
    p.drawPolygon(QPolygon({QPoint(10, 13), QPoint(14, 9), QPoint(14, 17)}), Qt::WindingFill);
    p.drawPolygon(QPolygon({QPoint(r - 10, 13), QPoint(r - 14, 9), QPoint(r - 14, 17)}),
                  Qt::WindingFill);
    p.setBrush(Qt::NoBrush);
}

void CALENDARCONTROL::drawDayNumber(long column, long row, int day, bool rightAligned) {
    char number[8];
    // column counts from 0 and row 0 is the line of weekday names, as in textBox.
    std::snprintf(number, sizeof number, "%2d", day);
    const int flags =
        Qt::TextWordWrap | Qt::AlignTop | (rightAligned ? Qt::AlignRight : Qt::AlignHCenter);
    hdcDraw_->painter->drawText(qrect(textBox(column, row)), flags, QString::fromLatin1(number));
}

void CALENDARCONTROL::DRAWDAYS() {
    if (hdcDraw_ == nullptr || dCurrent_.isEmpty()) return;
    QPainter& p = *hdcDraw_->painter;
    const rt::Date first = firstOfMonth(dCurrent_);
    const rt::Date last = LASTDAYOFMONTH(dCurrent_);

    char year[16];
    std::snprintf(year, sizeof year, "%4d", first.year());
    const std::string title = rt::cmonth(first) + " " + year;
    p.setPen(QPen(Qt::black));
    p.drawText(QRect(int(nLeft_), 0, int(nRight_ - nLeft_), int(nHeaderHeight_)),
               Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(title));

    const long days = (last - first) + 1;
    // The weekday of the 1st is its column counted from 1; the cells before it stay empty.
    long column = first.dow();
    long row = 1;
    // Set after the title, which is drawn in the font the painter came with.
    p.setFont(gridFont());

    // A known Sunday, from which the seven names are taken in order; another Sunday would serve as
    // well.
    const rt::Date sunday = rt::Date::fromYmd(1996, 10, 20);
    for (long i = 0; i <= 6; ++i) {
        const QString name = QString::fromStdString(rt::cdow(sunday + i)).left(2);
        p.setPen(QPen(i == 0 || i == 6 ? QColor(255, 0, 0) : QColor(0, 0, 0)));
        p.drawText(qrect(textBox(i, 0)), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter, name);
    }

    // UNHIGHLIGHTDAY relies on this black pen still being selected, as it sets none itself.
    p.setPen(QPen(QColor(0, 0, 0)));
    for (long n = 1; n <= days; ++n) {
        drawDayNumber(column - 1, row, int(n), true);
        // Saturday closes a row. In October 1996 the 1st is in column 3, the 5th is a Saturday,
        // and the 6th opens row 2. A month of 31 days that starts on a Friday or Saturday reaches
        // row 6.
        if ((first + (n - 1)).dow() == 7) {
            column = 1;
            ++row;
        } else {
            ++column;
        }
    }
}

void CALENDARCONTROL::HIGHLIGHTDAY() {
    if (hdcDraw_ == nullptr || dCurrent_.isEmpty()) return;
    QPainter& p = *hdcDraw_->painter;
    const gui::Point cell = cellOf(dCurrent_);
    const QPalette& palette = widget_ != nullptr ? widget_->palette() : QPalette();
    // The fill covers the number that DRAWDAYS drew, so it is drawn again on top in the
    // highlight's text colour.
    p.fillRect(qrect(fillBox(cell.x, cell.y)), palette.color(QPalette::Highlight));
    p.setFont(gridFont());
    p.setPen(QPen(palette.color(QPalette::HighlightedText)));
    drawDayNumber(cell.x, cell.y, dCurrent_.day(), true);
}

void CALENDARCONTROL::UNHIGHLIGHTDAY() {
    if (hdcDraw_ == nullptr || dCurrent_.isEmpty()) return;
    QPainter& p = *hdcDraw_->painter;
    const gui::Point cell = cellOf(dCurrent_);
    const QPalette& palette = widget_ != nullptr ? widget_->palette() : QPalette();
    // Uses the calendar's own brush colour when one is set, else the palette's button colour.
    p.fillRect(qrect(fillBox(cell.x, cell.y)),
               BRUSH ? qcolor(*BRUSH) : palette.color(QPalette::Button));
    p.setFont(gridFont());
    drawDayNumber(cell.x, cell.y, dCurrent_.day(), true);
}

void CALENDARCONTROL::CLOSE() {}

// --- geometry ----------------------------------------------------------------------------------

gui::Point CALENDARCONTROL::cellOf(rt::Date date) const {
    // The column counts from 0 and the row from 1. For 20 October 1996, a Sunday, the column is 0
    // and the row (20 + 3 - 2) / 7 + 1 = 4.
    return {int(date.dow() - 1), int((date.day() + FDOW(date) - 2) / 7 + 1)};
}

WinRect CALENDARCONTROL::textBox(long column, long row) const {
    const long x0 = nGridLeft_ + column * columnWidth();
    const long y0 = nGridTop_ + row * rowHeight();
    // Starts two pixels below the cell's top, keeps three free on the right for right-aligned
    // numbers, and reaches two pixels past the cell's bottom.
    return {x0, y0 + 2, x0 + columnWidth() - 3, y0 + 2 + rowHeight()};
}

WinRect CALENDARCONTROL::fillBox(long column, long row) const {
    const long x0 = nGridLeft_ + column * columnWidth();
    const long y0 = nGridTop_ + row * rowHeight();
    // Stays inside the grid lines, so that neither highlighting nor clearing a day rubs them out.
    return {x0 + 2, y0 + 1, x0 + columnWidth(), y0 + rowHeight() - 1};
}

void CALENDARCONTROL::invalidate() {
    // Schedules a paint instead of painting now; Qt merges repeated requests into one.
    if (widget_ != nullptr) widget_->update();
}

void CALENDARCONTROL::invalidateCells(rt::Date a, rt::Date b) {
    if (widget_ == nullptr) return;
    for (const rt::Date d : {a, b}) {
        // There is no previous date at first, and an empty date has no cell.
        if (d.isEmpty()) continue;
        const gui::Point cell = cellOf(d);
        const long x0 = nGridLeft_ + cell.x * columnWidth();
        const long y0 = nGridTop_ + cell.y * rowHeight();
        // Slightly larger than the cell, because the text box extends two pixels below it.
        widget_->update(QRect(int(x0), int(y0), int(columnWidth() + 2), int(rowHeight() + 3)));
    }
}

}  // namespace fw
