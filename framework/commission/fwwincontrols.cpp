// The combo box's focus look, read-only check boxes, style bits and the status bar's clicks.

#include "framework/commission/fwwincontrols.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QObject>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "framework/dtaabstract.h"
#include "framework/slestandard.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"
#include "platform/runtime/error.h"

namespace fwc {

// --- HASSTYLE ----------------------------------------------------------------------------------

namespace {

std::uint32_t styleOf(const gui::Control& control) {
    // The bits are put together from the control's present state on each call; nothing is cached,
    // so the answer follows later changes of visibility, enabling or read-only state.
    std::uint32_t style = 0;
    const QWidget* w = control.widget();
    if (control.isVisible()) style |= ws::WS_VISIBLE;
    if (!control.isEnabled()) style |= ws::WS_DISABLED;
    // TabFocus is a single bit that Qt::StrongFocus and Qt::WheelFocus contain too, so controls
    // with those policies count as tab stops.
    if (w != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0) style |= ws::WS_TABSTOP;
    if (qobject_cast<const QAbstractButton*>(w) != nullptr &&
        w->layoutDirection() == Qt::RightToLeft)
        style |= ws::BS_LEFTTEXT;
    if (const auto* sle = dynamic_cast<const gui::SingleLineEdit*>(&control);
        sle != nullptr && sle->isReadOnly())
        style |= ws::ES_READONLY;
    if (const auto* mle = dynamic_cast<const gui::MultiLineEdit*>(&control);
        mle != nullptr && mle->isReadOnly())
        style |= ws::ES_READONLY;
    return style;
}

}  // namespace

bool HASSTYLE(const gui::Control& control, std::uint32_t styleBits) {
    // One matching bit is enough: asking for WS_VISIBLE | WS_DISABLED is true for a visible,
    // enabled control. A mask of 0 is always false.
    return (styleOf(control) & styleBits) != 0;
}

// --- CMBSTANDARD -------------------------------------------------------------------------------

CMBSTANDARD::CMBSTANDARD(gui::Window& owner, int id, std::string_view name, bool editable)
    : gui::ComboBox(owner, id, name, editable) {
    if (fw::editLook().EDITFONT) setFont(*fw::editLook().EDITFONT);
    // The opened list takes what the 200 pixels leave below the edit part.
    auto* combo = static_cast<QComboBox*>(widget());
    // Measured after the font has been set, because the row height depends on it. The lower bound
    // of 1 keeps the division below valid.
    const int line = std::max(1, QFontMetrics(combo->font()).height() + 2);
    // Qt limits the list by rows, not pixels, so the height is converted: with a font height of 15
    // a row takes 17, and (200 - 15) / 17 gives 10 rows. At least one row stays visible with a
    // very large font.
    combo->setMaxVisibleItems(std::max(1, (dropDownHeight_ - editHeight_) / line));
}

void CMBSTANDARD::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    gui::ComboBox::FOCUSCHANGE(event);
    // The read-only state is asked of the owner window at each focus change, so a switch made
    // while the combo box has the focus shows in its background only at the next change.
    bool writable = true;
    if (const auto* window = dynamic_cast<const fw::DTAABSTRACT*>(&owner()))
        writable = !window->READONLY();
    setBackground(event.gotFocus && writable ? fw::editLook().BRUSHFOCUS
                                             : fw::editLook().BRUSHNOTFOCUS);
}

// --- read-only caption -------------------------------------------------------------------------

namespace detail {

void ReadOnlyCaption::apply(gui::Control& button, bool readOnly) {
    if (!readOnly) {
        // The label is only hidden, not destroyed, so the next switch to read-only reuses it.
        button.enable();
        if (label_ != nullptr) label_->hide();
        return;
    }
    button.disable();
    if (label_ == nullptr) {
        // Place and size are taken from the button once, when the label is made. With the text
        // right of the box, a button at x 10, y 20, width 120 gets a label at x 28, y 18, width
        // 105; with the text on the left the label starts at x 12.
        const gui::Rect r = button.geometry();
        const int x = r.x + (HASSTYLE(button, ws::BS_LEFTTEXT) ? 2 : 18);
        auto label = std::make_unique<gui::FixedText>(button.owner(), -1);
        // The current caption must be read here, since setText passes nothing on while there is no
        // label.
        label->setCaption(button.text());
        label->setGeometry({x, r.y - 2, r.width - 15, r.height});
        // The owner window takes over the label; label_ is a plain pointer to it and must not be
        // deleted here.
        label_ = static_cast<gui::FixedText*>(&button.owner().addControl(std::move(label)));
        // The label overlaps the button as its sibling, so it has to be above it in the stacking
        // order to cover the greyed caption.
        label_->widget()->raise();
    }
    label_->show();
}

void ReadOnlyCaption::setText(std::string_view text) {
    if (label_ != nullptr) label_->setCaption(text);
}

}  // namespace detail

// --- status bar --------------------------------------------------------------------------------

void STATUSBARMOUSEBUTTONDOWN(gui::StatusBar& bar, gui::Window& owner,
                              const gui::MouseEvent& event) {
    for (const std::string& name : bar.itemNames()) {
        const std::optional<gui::Rect> box = bar.itemBoundingBox(name);
        // An item without a bounding box is passed over and the search goes on.
        if (!box || !box->contains(event.position)) continue;
        const rt::Symbol item(name);
        if (event.button == gui::MouseButton::Left) {
            if (auto* left = dynamic_cast<StatusBarLeftClickOwner*>(&owner))
                left->ONLEFTMOUSEBUTTONDOWNINSTATUSBAR(item);
        } else if (event.button == gui::MouseButton::Right) {
            if (auto* right = dynamic_cast<StatusBarRightClickOwner*>(&owner))
                right->ONRIGHTMOUSEBUTTONDOWNINSTATUSBAR(item);
        }
        // The first item hit ends the search, even when the owner does not listen or another
        // button was pressed, so one press reports at most one item.
        return;
    }
}

namespace {

// Hears the presses on a shell's status bar (and, as they pass the press on, on its items).
class StatusBarClicks : public QObject {
public:
    explicit StatusBarClicks(gui::ShellWindow& shell) : shell_(shell) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event continue; this test also has to come before the cast to
        // QMouseEvent below.
        if (event->type() != QEvent::MouseButtonPress) return false;
        gui::StatusBar* bar = shell_.statusBar();
        // The bar is fetched from the shell for each press, and presses on any other watched
        // object are ignored.
        if (bar == nullptr || watched != bar->widget()) return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        gui::MouseEvent e;
        e.position = {int(press->position().x()), int(press->position().y())};
        // The same position counted from the bottom edge: in a bar 22 pixels high, y 5 becomes 17.
        e.yUp = bar->widget()->height() - e.position.y;
        e.button = press->button() == Qt::LeftButton     ? gui::MouseButton::Left
                   : press->button() == Qt::RightButton  ? gui::MouseButton::Right
                   : press->button() == Qt::MiddleButton ? gui::MouseButton::Middle
                                                         : gui::MouseButton::None;
        rt::runFromLoop([&] { STATUSBARMOUSEBUTTONDOWN(*bar, shell_, e); });
        return false;  // the status bar's own handling runs as well
    }

private:
    gui::ShellWindow& shell_;
};

}  // namespace

void enableStatusBarClicks(gui::ShellWindow& shell) {
    if (shell.statusBar() == nullptr) shell.enableStatusBar(true);
    QStatusBar* widget = shell.statusBar()->widget();
    if (widget == nullptr) return;
    auto* clicks = new StatusBarClicks(shell);
    // The bar's widget owns the filter and deletes it with itself. The filter keeps a reference to
    // the shell, so the shell must live at least as long as that widget. Call this once per status
    // bar: each call installs a further filter, and each filter reports the press.
    clicks->setParent(widget);
    widget->installEventFilter(clicks);
}

gui::ToolBar& FLAT(gui::ToolBar& toolbar, const rt::Value&) {
    // The same toolbar comes back, so the call can stand in a chain of settings.
    return toolbar;
}

}  // namespace fwc
