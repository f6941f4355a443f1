// Paints the owner-drawn push buttons in each state and tracks their focus, press and hover.

#include "framework/commission/fwctlpushbutton.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "framework/bitmapdrawing.h"
#include "framework/systemcolor.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

// Implements push buttons that paint their own faces. The inner Widget turns Qt events into calls
// on the button, which keeps flags for pressed, focused, disabled and hovered and asks for a
// repaint when one changes. The paint event then comes back through EXPOSE, where the bitmap or
// icon button picks its picture from these flags. A press can arrive as a mouse event or as a
// SETSTATE message, and both set the same flag. Button and widget refer to each other, so the
// destructor cuts the widget's link.
QColor qc(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

QColor sys(int index) {
    return qc(fw::SYSTEMCOLOR(index));
}

// Desktop colours the faces are drawn in (indices of the desktop's colour settings).
constexpr int kDarkShadow = 21;
constexpr int kLight = 22;

// A rectangle given by its edges, the right and bottom edges outside it (as the desktop's
// drawing functions take them).
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    gui::Rect rect() const { return {left, top, right - left, bottom - top}; }
    QRect q() const { return QRect(left, top, right - left, bottom - top); }
};

void hLine(QPainter& dc, int x1, int x2, int y, const QColor& c) {
    // Both ends are included, so x1 = 0 and x2 = 8 fill 9 pixels. Reversed ends draw nothing,
    // which is how the inner ring drops out on very small buttons.
    if (x2 >= x1) dc.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}

void vLine(QPainter& dc, int x, int y1, int y2, const QColor& c) {
    if (y2 >= y1) dc.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

// Two edges of one pixel each: the outer ring and the ring inside it, each with its top and
// left sides in one colour and its bottom and right sides in another; the face filled.
void drawEdge(QPainter& dc, const Edges& e, const QColor& outerTL, const QColor& outerBR,
              const QColor& innerTL, const QColor& innerBR) {
    // l, t, r and b are the outermost pixels themselves: edges 0 to 10 give 0 and 9. The top and
    // left lines stop one pixel short, so the bottom and right colours own the shared corners.
    const int l = e.left;
    const int t = e.top;
    const int r = e.right - 1;
    const int b = e.bottom - 1;
    if (r < l || b < t) return;
    dc.fillRect(e.q(), sys(fw::syscolor::ButtonFace));
    hLine(dc, l, r - 1, t, outerTL);
    vLine(dc, l, t, b - 1, outerTL);
    hLine(dc, l, r, b, outerBR);
    vLine(dc, r, t, b, outerBR);
    hLine(dc, l + 1, r - 2, t + 1, innerTL);
    vLine(dc, l + 1, t + 1, b - 2, innerTL);
    hLine(dc, l + 1, r - 1, b - 1, innerBR);
    vLine(dc, r - 1, t + 1, b - 1, innerBR);
}

Qt::Alignment alignmentOf(std::uint32_t flags) {
    Qt::Alignment a;
    // Centring wins if both horizontal flags are set.
    if (flags & MLPUSHBUTTONICON::DT_CENTER)
        a |= Qt::AlignHCenter;
    else if (flags & MLPUSHBUTTONICON::DT_RIGHT)
        a |= Qt::AlignRight;
    else
        a |= Qt::AlignLeft;
    // The vertical placement holds for a single line only, as with the desktop's function.
    if ((flags & MLPUSHBUTTONICON::DT_SINGLELINE) && (flags & MLPUSHBUTTONICON::DT_VCENTER))
        a |= Qt::AlignVCenter;
    else if ((flags & MLPUSHBUTTONICON::DT_SINGLELINE) && (flags & MLPUSHBUTTONICON::DT_BOTTOM))
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}

int textFlagsOf(std::uint32_t flags) {
    int f = int(alignmentOf(flags));
    if (flags & MLPUSHBUTTONICON::DT_SINGLELINE) f |= Qt::TextSingleLine;
    if (flags & MLPUSHBUTTONICON::DT_WORDBREAK) f |= Qt::TextWordWrap;
    // "&" marks the access key unless the flags say the text has none.
    if ((flags & MLPUSHBUTTONICON::DT_NOPREFIX) == 0) f |= Qt::TextShowMnemonic;
    // Alignment and text options share one int because QPainter::drawText takes them combined.
    return f;
}

gui::Color colorOf(const QColor& c) {
    return gui::Color::rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

}  // namespace

void DRAWBITMAP(QPainter& dc, const gui::Rect& rect, const QPixmap& bitmap) {
    fw::_STRETCHBITMAP(dc, bitmap, rect);
}

// The button's widget: paints through the button, follows the pointer, reports the left
// button's release and a change of its enabled state.
class MLPUSHBUTTON::Widget : public QPushButton {
public:
    explicit Widget(MLPUSHBUTTON* button) : button_(button) {}
    // Called when the button dies before its widget; from then on the widget's handlers skip the
    // button.
    void forget() { button_ = nullptr; }

protected:
    // The base class is not called, so Qt's own button look does not appear.
    void paintEvent(QPaintEvent*) override {
        if (button_ == nullptr) return;
        QPainter p(this);
        button_->EXPOSE(p);
    }
    void enterEvent(QEnterEvent* e) override {
        QPushButton::enterEvent(e);
        if (button_ != nullptr) rt::runFromLoop([this] { button_->MOUSEENTER(); });
    }
    void leaveEvent(QEvent* e) override {
        QPushButton::leaveEvent(e);
        if (button_ != nullptr) rt::runFromLoop([this] { button_->MOUSEEXIT(); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (button_ != nullptr) {
            gui::MouseEvent m;
            m.position = {e->position().toPoint().x(), e->position().toPoint().y()};
            // The same position counted from the bottom edge: in a button 20 high, y = 0 becomes
            // 19.
            m.yUp = height() - 1 - m.position.y;
            m.button = e->button() == Qt::LeftButton    ? gui::MouseButton::Left
                       : e->button() == Qt::RightButton ? gui::MouseButton::Right
                                                        : gui::MouseButton::Middle;
            // Runs before the base handler, which emits released and clicked, so the pressed flag
            // is already cleared when the click is reported.
            rt::runFromLoop([&] { button_->MOUSEBUTTONUP(m); });
        }
        QPushButton::mouseReleaseEvent(e);
    }
    void changeEvent(QEvent* e) override {
        QPushButton::changeEvent(e);
        // Qt also sends this when a parent window is enabled or disabled, so the button's flag
        // follows changes that did not come through ENABLE or DISABLE.
        if (e->type() == QEvent::EnabledChange && button_ != nullptr)
            button_->enabledChanged(isEnabled());
    }

private:
    MLPUSHBUTTON* button_;
};

MLPUSHBUTTON::MLPUSHBUTTON(gui::Window& owner, int id, std::string_view name)
    : gui::PushButton(owner, id, name) {
    auto* w = new Widget(this);
    // Keeps a dialog from making this its default button when it takes the focus.
    w->setAutoDefault(false);
    replaceWidget(w);
    // context() is the receiver, so Qt drops the connection when that object goes.
    QObject::connect(w, &QPushButton::clicked, context(),
                     [this] { rt::runFromLoop([this] { notifyButtonClick(); }); });
    // Space presses and releases the button as the left button does.
    QObject::connect(w, &QPushButton::pressed, context(), [this] {
        fw::WinEvent e{bm::SETSTATE, 1};
        DISPATCH(e);
    });
    QObject::connect(w, &QPushButton::released, context(), [this] {
        fw::WinEvent e{bm::SETSTATE, 0};
        DISPATCH(e);
    });
    buttonDisabled_ = false;
    groups_.clear();
    // This runs in the base constructor, so the owner is handed a button whose derived part is not
    // built yet; it may keep the reference but must not rely on a derived class's state.
    if (auto* listener = dynamic_cast<PushButtonOwner*>(&owner)) listener->REGISTERCONTROL(*this);
}

MLPUSHBUTTON::~MLPUSHBUTTON() {
    if (auto* w = dynamic_cast<Widget*>(widget())) w->forget();
}

void MLPUSHBUTTON::REPAINT() {
    // Counts requests, not paints: update() may merge several into one paint event.
    ++repaints_;
    if (QWidget* w = widget()) w->update();
}

long MLPUSHBUTTON::DISPATCH(fw::WinEvent& e) {
    if (e.message == bm::SETSTATE) {
        // Only a real change repaints. After a mouse release has cleared the flag, the SETSTATE 0
        // from the released signal does nothing.
        if (!buttonDown_ && e.wParam == 1) {
            buttonDown_ = true;
            REPAINT();
        } else if (buttonDown_ && e.wParam == 0) {
            buttonDown_ = false;
            REPAINT();
        }
        return 0;
    }
    if (e.message == bm::PAINT) {
        // Paints at once, unlike REPAINT, which waits for the event loop.
        if (QWidget* w = widget()) w->repaint();
        return 0;
    }
    if (e.message == fw::wm::GETDLGCODE && e.wParam == std::uintptr_t(gui::key::Return)) {
        // Claims the Return key, so that it reaches KEYDOWN instead of the dialog's default
        // handling. This is the one case that returns 1, telling the sender to read e.result.
        e.result = fw::DLGC_WANTALLKEYS;
        return 1;
    }
    return 0;
}

void MLPUSHBUTTON::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    if (event.button == gui::MouseButton::Left) {
        buttonDown_ = true;
        REPAINT();
    }
    gui::PushButton::MOUSEBUTTONDOWN(event);
}

void MLPUSHBUTTON::MOUSEBUTTONUP(const gui::MouseEvent& event) {
    if (event.button == gui::MouseButton::Left) {
        buttonDown_ = false;
        // Only the look changes here; the click is reported by the widget's clicked signal.
        REPAINT();
    }
}

void MLPUSHBUTTON::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    gui::PushButton::FOCUSCHANGE(event);
    inFocus_ = event.gotFocus;
    REPAINT();
}

void MLPUSHBUTTON::KEYDOWN(gui::KeyEvent& event) {
    gui::PushButton::KEYDOWN(event);
    if (event.key != gui::key::Return) return;
    // The button wants Return (see DISPATCH): the form's default button does not get it.
    event.consume();
    gui::Window& w = owner();
    // The command is looked up in the owner's table under the button's own name. If none is
    // registered, Return is still used up.
    if (const gui::CommandTable::Handler* method = w.commands().find(name())) (*method)(w);
}

// Draws nothing itself; MLPUSHBUTTONBMP and MLPUSHBUTTONICON each paint in an EXPOSE of their own.
void MLPUSHBUTTON::EXPOSE(QPainter&) {}

void MLPUSHBUTTON::ENABLE() {
    if (buttonDisabled_) {
        // Set before setEnabled, so that the enabled-change event it raises finds the flag already
        // right and does not repaint a second time.
        buttonDisabled_ = false;
        REPAINT();
    }
    setEnabled(true);
}

void MLPUSHBUTTON::DISABLE() {
    if (!buttonDisabled_) {
        buttonDisabled_ = true;
        REPAINT();
    }
    setEnabled(false);
}

void MLPUSHBUTTON::enabledChanged(bool enabled) {
    // The flag is stored the other way round, hence the negation: equal means it already agrees.
    if (enabled == !buttonDisabled_) return;
    buttonDisabled_ = !enabled;
    REPAINT();
}

void MLPUSHBUTTON::MOUSEENTER() {
    if (!mouseSensitive_) return;
    mouseOutside_ = false;
    // A focused or pressed button looks the same with or without the pointer, so it needs no
    // repaint.
    if (!inFocus_ && !buttonDown_) REPAINT();
}

void MLPUSHBUTTON::MOUSEEXIT() {
    if (!mouseSensitive_) return;
    mouseOutside_ = true;
    if (!inFocus_ && !buttonDown_) REPAINT();
}

void MLPUSHBUTTON::ASSIGN2GROUP(std::string_view symbol) {
    // Names are stored in upper case and only once, which makes membership independent of case and
    // lets REMOVEFROMGROUP stop at the first match.
    if (!ISINGROUP(symbol)) groups_.push_back(rt::upper(symbol));
}

bool MLPUSHBUTTON::ISINGROUP(std::string_view symbol) const {
    return std::find(groups_.begin(), groups_.end(), rt::upper(symbol)) != groups_.end();
}

void MLPUSHBUTTON::REMOVEFROMGROUP(std::string_view symbol) {
    const auto it = std::find(groups_.begin(), groups_.end(), rt::upper(symbol));
    if (it != groups_.end()) groups_.erase(it);
}

// --- MLPUSHBUTTONBMP ---------------------------------------------------------------------------

MLPUSHBUTTONBMP::MLPUSHBUTTONBMP(gui::Window& owner, int id, std::string_view name)
    : MLPUSHBUTTON(owner, id, name) {
    // The pointer counts as over the button until it first leaves.
    mouseOutside_ = false;
    notYetPainted_ = false;
}

void MLPUSHBUTTONBMP::BITMAPUP(const QPixmap& bitmap) {
    up_ = bitmap;
    // Fills only the empty states, so a picture set earlier for a state is kept.
    for (QPixmap* other : {&down_, &focus_, &disable_, &hilight_})
        if (other->isNull()) *other = bitmap;
}

void MLPUSHBUTTONBMP::BITMAPDOWN(const QPixmap& bitmap) {
    down_ = bitmap;
    if (up_.isNull()) up_ = bitmap;
}

const QPixmap& MLPUSHBUTTONBMP::stateBitmap() const {
    // The order is the precedence: disabled beats pressed, pressed beats focus, and focus beats
    // the pointer.
    if (buttonDisabled_) return disable_;
    if (buttonDown_) return down_;
    if (inFocus_) return focus_;
    if (mouseSensitive_ && !mouseOutside_) return hilight_;
    return up_;
}

void MLPUSHBUTTONBMP::EXPOSE(QPainter& dc) {
    DRAWTHEBUTTON(dc);
}

void MLPUSHBUTTONBMP::DRAWTHEBUTTON(QPainter& dc) {
    const gui::Size s = size();
    DRAWBITMAP(dc, {0, 0, s.width, s.height}, stateBitmap());
}

// --- MLPUSHBUTTONICON --------------------------------------------------------------------------

MLPUSHBUTTONICON::MLPUSHBUTTONICON(gui::Window& owner, int id, std::string_view name)
    : MLPUSHBUTTON(owner, id, name) {
    mouseOutside_ = true;
    notYetPainted_ = true;
}

void MLPUSHBUTTONICON::ICONUP(const QPixmap& icon) {
    iconUp_ = icon;
    for (QPixmap* other : {&iconDown_, &iconDisabled_, &iconHilight_})
        if (other->isNull()) *other = icon;
    // Repaints only if the button has been on screen and the up icon can be the one showing;
    // before the first paint the new icon is picked up anyway.
    if (!notYetPainted_ && !buttonDown_ && !buttonDisabled_) REPAINT();
}

void MLPUSHBUTTONICON::ICONDOWN(const QPixmap& icon) {
    iconDown_ = icon;
    if (iconUp_.isNull()) iconUp_ = icon;
    if (!notYetPainted_ && buttonDown_ && !buttonDisabled_) REPAINT();
}

void MLPUSHBUTTONICON::ICONDISABLED(const QPixmap& icon) {
    iconDisabled_ = icon;
    if (!notYetPainted_ && buttonDisabled_) REPAINT();
}

void MLPUSHBUTTONICON::BMPUP(const QPixmap& bitmap) {
    bmpUp_ = bitmap;
    if (bmpDown_.isNull()) bmpDown_ = bitmap;
}

void MLPUSHBUTTONICON::BMPDOWN(const QPixmap& bitmap) {
    bmpDown_ = bitmap;
    if (bmpUp_.isNull()) bmpUp_ = bitmap;
}

void MLPUSHBUTTONICON::EXPOSE(QPainter& dc) {
    DRAWTHEBUTTON(dc);
}

void MLPUSHBUTTONICON::DRAWTHEBUTTON(QPainter& dc) {
    notYetPainted_ = false;
    IconButtonPaint paint;
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setBackgroundMode(Qt::TransparentMode);
    const QColor penColor = sys(fw::syscolor::ButtonText);

    const gui::Size s = size();
    // Starts one pixel short because drawRect covers one pixel more than its size. For 80 x 24 the
    // outline fills the full button and leaves edges 1, 1, 79, 23 for the face; without an outline
    // the face gets 0, 0, 80, 24.
    Edges r{0, 0, s.width - 1, s.height - 1};
    QPixmap face = bmpUp_;
    bool pushed = false;
    QPixmap icon = iconUp_;

    if (buttonDown_ || inFocus_) {
        dc.setPen(QPen(penColor, 0));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        paint.outline = true;
        ++r.left;
        ++r.top;
        if (inFocus_) icon = iconHilight_;
        // Tested after the focus, so the pressed icon replaces the highlighted one when both
        // apply; the disabled icon further down replaces either.
        if (buttonDown_) {
            pushed = true;
            icon = iconDown_;
            if (!bmpDown_.isNull()) face = bmpDown_;
        }
    } else {
        ++r.right;
        ++r.bottom;
    }
    if (buttonDisabled_) icon = iconDisabled_;

    bool flat = false;
    // A flat button drops its raised edge while disabled or idle. Under the pointer, if it tracks
    // it, it rises and shows the highlighted icon; focus or a press also ends the flat look.
    if (flat_) {
        if (buttonDisabled_) {
            flat = true;
        } else if (!inFocus_ && !buttonDown_) {
            if (!mouseSensitive_ || mouseOutside_)
                flat = true;
            else
                icon = iconHilight_;
        }
    }

    // A face bitmap takes precedence over every drawn style.
    if (!face.isNull()) {
        DRAWBITMAP(dc, r.rect(), face);
        paint.face = IconButtonPaint::Face::Bitmap;
    } else if (flat && flatFrame_) {
        dc.fillRect(r.q(), sys(fw::syscolor::ButtonFace));
        dc.setPen(QPen(sys(fw::syscolor::ButtonShadow), 0));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
        paint.face = IconButtonPaint::Face::FlatFrame;
    } else if (flat) {
        dc.fillRect(r.q(), sys(fw::syscolor::ButtonFace));
        paint.face = IconButtonPaint::Face::Flat;
    } else if (pushed) {
        // The same edges as the raised face with light and dark exchanged, which makes the button
        // look sunken.
        drawEdge(dc, r, sys(fw::syscolor::ButtonShadow), sys(fw::syscolor::ButtonHighlight),
                 sys(kDarkShadow), sys(kLight));
        paint.face = IconButtonPaint::Face::Pushed;
    } else {
        drawEdge(dc, r, sys(fw::syscolor::ButtonHighlight), sys(kDarkShadow), sys(kLight),
                 sys(fw::syscolor::ButtonShadow));
        paint.face = IconButtonPaint::Face::Raised;
    }

    // The icon keeps its place when the button is pressed.
    int side = 0;
    if (!icon.isNull()) {
        const int x = int(leftIconBorder_);
        const int y = int(topIconBorder_);
        QRect target;
        if (iconResize_) {
            // The icon becomes a square that fits between equal borders: height 24 with a border
            // of 4 gives 16. The lower bound of 0 yields an empty target, which is then not drawn.
            side = std::max(0, s.height - 2 * int(topIconBorder_));
            target = QRect(x, y, side, side);
        } else {
            side = iconSize_.width;
            target = QRect(x, y, iconSize_.width, iconSize_.height);
        }
        if (!target.isEmpty()) {
            dc.drawPixmap(target, icon);
            // Records which picture was drawn without keeping a copy of it.
            paint.iconKey = icon.cacheKey();
            paint.iconRect = {target.x(), target.y(), target.width(), target.height()};
        }
    }

    const QString caption = QString::fromStdString(text());
    if (!caption.isEmpty()) {
        dc.setFont(widget()->font());
        // side is 0 without an icon, so the caption then starts 4 pixels from the face's left
        // edge.
        Edges t{r.left + side + 4, r.top + 2, r.right - 4, r.bottom - 3};
        const int flags = textFlagsOf(textStyle_);
        if (buttonDisabled_) {
            // A light copy one pixel down and right, then the shadow colour over it, gives the
            // engraved look; the order matters.
            const Edges shifted{t.left + 1, t.top + 1, t.right + 1, t.bottom + 1};
            dc.setPen(sys(fw::syscolor::ButtonHighlight));
            dc.drawText(shifted.q(), flags, caption);
            dc.setPen(sys(fw::syscolor::ButtonShadow));
            dc.drawText(t.q(), flags, caption);
            paint.embossed = true;
            paint.textColor = colorOf(sys(fw::syscolor::ButtonShadow));
        } else {
            const QColor color =
                textColor_ != 0 ? qc(gui::Color::fromColorRef(textColor_)) : penColor;
            if (buttonDown_) {
                // Only the top and left move, on top of the pixel the outline already took. With
                // an icon 16 wide, the text's left edge goes from 20 to 22, while centred text
                // shifts by less.
                ++t.top;
                ++t.left;
            }
            dc.setPen(color);
            dc.drawText(t.q(), flags, caption);
            paint.textColor = colorOf(color);
        }
        paint.textRect = t.rect();
        if (inFocus_) {
            QPen dotted(penColor, 0, Qt::DotLine);
            dc.setPen(dotted);
            dc.setBrush(Qt::NoBrush);
            // One pixel less each way, as the pen adds one, so the dotted frame stays within the
            // text rectangle.
            dc.drawRect(QRect(t.left, t.top, t.right - t.left - 1, t.bottom - t.top - 1));
            paint.focusRect = true;
        }
    }
    dc.restore();
    // Stored at the very end, so lastPaint_ describes a completed painting.
    lastPaint_ = paint;
}

}  // namespace fwc
