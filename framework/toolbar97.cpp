// The flat toolbar painted in the desktop's menu colour behind the data windows' buttons.
#include "framework/toolbar97.h"

#include <QAction>
#include <QBrush>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include "framework/resourcebitmap.h"
#include "framework/systemcolor.h"

#include "platform/runtime/error.h"

namespace fw {

namespace detail {

// What the flat toolbar keeps, owned by the toolbar's widget; it also watches the widget's
// events and hands them to DISPATCH.
class FlatToolBarState : public QObject {
public:
    FlatToolBarState(QToolBar* bar, TOOLBAR97* owner) : QObject(bar), owner_(owner) {
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (owner_ == nullptr) return false;
        bool consumed = false;
        if (!rt::runFromLoop([&] { consumed = owner_->DISPATCH(*event); })) return true;
        return consumed;
    }
    // The toolbar object goes before its widget: events after that are no longer its own.
    void forgetOwner() { owner_ = nullptr; }

    QBrush background;
    std::uint32_t style = 0;
    int imageCount = 0;
    bool flat = false;

private:
    TOOLBAR97* owner_;
};

}  // namespace detail

namespace {

QColor colorOf(const gui::Color& c) {
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

TOOLBAR97::TOOLBAR97(const ResourceBitmap* bitmap, bool flat)
    : state_(new detail::FlatToolBarState(widget(), this)) {
    if (flat) {
        state_->flat = true;
        state_->background = QBrush(colorOf(SYSTEMCOLOR(syscolor::Menu)));
        widget()->setAutoFillBackground(false);
        SETSTYLE(toolbarstyle::Flat);
    }
    if (bitmap != nullptr) {
        setStrip(bitmap->pixmap(), bitmap->imageWidth());
        state_->imageCount = bitmap->imageCount();
    }
}

TOOLBAR97::~TOOLBAR97() {
    // The state lives as long as the widget, which the base deletes after this destructor;
    // events arriving in between must not reach this half-destroyed object.
    if (widget() != nullptr) state_->forgetOwner();
}

bool TOOLBAR97::isFlat() const {
    return state_->flat;
}

int TOOLBAR97::IMAGECOUNT() const {
    return state_->imageCount;
}

const QBrush& TOOLBAR97::BACKGROUND() const {
    return state_->background;
}

const QBrush& TOOLBAR97::BACKGROUND(const QBrush& brush) {
    if (state_->flat) {
        if (brush.style() != Qt::NoBrush) {
            state_->background = brush;
            widget()->update();
        }
    } else {
        QPalette palette = widget()->palette();
        palette.setBrush(QPalette::Window, brush);
        widget()->setPalette(palette);
        widget()->setAutoFillBackground(brush.style() != Qt::NoBrush);
        state_->background = brush;
    }
    return state_->background;
}

bool TOOLBAR97::DISPATCH(QEvent& event) {
    switch (event.type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
            // Buttons appended since the style was set get it too.
            applyStyle();
            return false;
        case QEvent::Paint:
            if (!state_->flat) return false;
            {
                QPainter p(widget());
                _PAINT(p, static_cast<QPaintEvent&>(event).rect());
            }
            return true;
        default:
            return false;
    }
}

void TOOLBAR97::SETSTYLE(std::uint32_t style, bool enable) {
    if (state_->flat && enable) style = (style | toolbarstyle::Flat) & ~toolbarstyle::Wrapable;
    state_->style = enable ? state_->style | style : state_->style & ~style;
    applyStyle();
}

std::uint32_t TOOLBAR97::style() const {
    return state_->style;
}

void TOOLBAR97::applyStyle() {
    // A toolbar of this kind lays its buttons out in one row and never wraps them; the wrapping
    // bit is kept in the style only.
    const bool flatButtons = (state_->style & toolbarstyle::Flat) != 0;
    for (QAction* action : widget()->actions())
        if (auto* button = qobject_cast<QToolButton*>(widget()->widgetForAction(action)))
            button->setAutoRaise(flatButtons);
}

void TOOLBAR97::_PAINT(QPainter& dc, const QRect& updateRect) {
    dc.fillRect(updateRect, state_->background);
}

}  // namespace fw
