// What every control shares: widget, text and value, switches, and the events it sends.
#include "platform/gui/control.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/gui/windowparts.h"
#include "platform/runtime/error.h"
#include "platform/runtime/picture.h"

namespace gui {

namespace {

// A click on a control greyed for a reason: the reason in a box, the click taken.
class GreyedClicks final : public QObject {
public:
    explicit GreyedClicks(Control& control) : control_(control) {}

    // Qt runs event filters before the widget's own handling, which drops mouse events on a
    // disabled widget, so this is where such a click can still be seen. Returning false lets the
    // event go on as usual; that covers enabled controls and those greyed without a reason, so the
    // filter can stay installed for good.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->isEnabled() || control_.greyedWhy().empty()) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the widget opens the box. Presses, double clicks and other
        // buttons are swallowed silently, so one click gives one box.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            // Copied because greyedWhy() returns a reference to a string that setEnabled(true)
            // clears.
            const std::string why = control_.greyedWhy();
            infoBox(&control_.owner(), "Hinweis", why);
        }
        return true;
    }

private:
    Control& control_;
};

}  // namespace

struct Control::Parts {
    // Becomes null by itself when Qt deletes the widget together with its parent surface, hence
    // the null tests throughout the methods below.
    QPointer<QWidget> widget;
    QObject* context = nullptr;  // owned here, deleted before the widget
    std::string greyedWhy;
    // The tooltip from before the first reason, put back when the reason goes.
    std::string toolTipBefore;
    QObject* greyedClicks = nullptr;  // a child of context
};

std::string ControlEvent::name() const {
    return control != nullptr ? control->name() : "";
}
std::string ListViewEvent::name() const {
    return control != nullptr ? control->name() : "";
}

Control::Control(Window& owner, int id, std::string_view name, QWidget* widget)
    : owner_(&owner), id_(id), name_(name), parts_(std::make_unique<Parts>()) {
    parts_->widget = widget;
    // Has no parent, so the destructor must delete it by hand.
    parts_->context = new QObject;
    hyperLabel_.name = name_;
    widget->setParent(owner.surface());
    widget->setObjectName(detail::qs(name_));
    owner.parts().bridge->watchControl(widget, this);
}

// The context goes first: that cuts the signal connections bound to it and deletes the click
// filter, its child, while the control's members still exist. The owner must still be alive here,
// since its bridge and current control are updated.
Control::~Control() {
    delete parts_->context;
    owner_->parts().bridge->unwatchControl(this);
    // Otherwise the window would keep a pointer to a deleted control.
    if (owner_->currentControl_ == this) owner_->currentControl_ = nullptr;
    // Null when Qt has already deleted the widget; deleting null does nothing.
    delete parts_->widget.data();
}

bool Control::isEdit() const {
    const ControlKind k = kind();
    return k == ControlKind::SingleLineEdit || k == ControlKind::MultiLineEdit ||
           k == ControlKind::RichEdit;
}

QWidget* Control::widget() const {
    return parts_->widget;
}
QObject* Control::context() const {
    return parts_->context;
}

void Control::watch(QObject* part) {
    owner_->parts().bridge->watchControl(part, this);
}

// The old widget must live until the end, because its geometry, state and stacking place are read
// from it. The new one is stored before the old is deleted.
void Control::replaceWidget(QWidget* widget) {
    QWidget* old = parts_->widget;
    detail::EventBridge& bridge = *owner_->parts().bridge;
    bridge.unwatchControl(this);
    widget->setParent(owner_->surface());
    widget->setObjectName(detail::qs(name_));
    if (old != nullptr) {
        widget->setGeometry(old->geometry());
        widget->setEnabled(old->isEnabled());
        // Asks for the old widget's own hidden flag. isVisible() would be false in a window not
        // yet shown, and the new widget would then stay hidden when the window opens.
        widget->setVisible(!old->isHidden());
        // Needs both widgets under the same parent. Placed directly beneath the old one, the new
        // widget inherits its stacking place once the old is gone.
        widget->stackUnder(old);
    }
    parts_->widget = widget;
    bridge.watchControl(widget, this);
    // Event filters belong to a single object, so the new widget needs its own installation or
    // clicks on it would no longer show the reason.
    if (parts_->greyedClicks != nullptr) widget->installEventFilter(parts_->greyedClicks);
    delete old;
}

// The window title serves as plain storage here; Qt draws none for a child widget.
std::string Control::text() const {
    const QWidget* w = widget();
    return w != nullptr ? detail::str(w->windowTitle()) : std::string();
}

void Control::setText(std::string_view text) {
    if (QWidget* w = widget()) w->setWindowTitle(detail::qs(text));
}

rt::Value Control::value() const {
    return rt::Value(text());
}

void Control::setValue(const rt::Value& value) {
    if (value.isString())
        setText(value.asString());
    else if (value.isNil())
        setText("");
    else
        setText(rt::transform(value, ""));
    // Comes last, so that a change reported while the text is being set cannot leave the control
    // marked as changed by the user.
    valueChanged_ = false;
}

// The wish is recorded even while the control is held: setEnabled(true) then leaves the widget
// disabled, and holdReadOnly(false) enables it later. Enabling also drops the reason at once, held
// or not.
void Control::setEnabled(bool enabled) {
    enabledAskedFor_ = enabled;
    if (QWidget* w = widget()) w->setEnabled(enabled && !heldReadOnly_);
    if (enabled && !parts_->greyedWhy.empty()) {
        parts_->greyedWhy.clear();
        setToolTip(parts_->toolTipBefore);
    }
}

void Control::disable(std::string_view why) {
    // Saved only when no reason is in force. With tooltip "A", disable("x") and then disable("y")
    // still keep "A"; saving each time would store "x" as the original.
    if (parts_->greyedWhy.empty()) parts_->toolTipBefore = toolTip();
    setEnabled(false);
    parts_->greyedWhy = why;
    // An empty reason replaces an earlier one and brings the original tooltip back.
    setToolTip(why.empty() ? std::string_view(parts_->toolTipBefore) : why);
    QWidget* w = widget();
    // One filter is made at the first real reason and reused for later ones.
    if (w != nullptr && parts_->greyedClicks == nullptr && !why.empty()) {
        parts_->greyedClicks = new GreyedClicks(*this);
        parts_->greyedClicks->setParent(parts_->context);
        w->installEventFilter(parts_->greyedClicks);
    }
}

const std::string& Control::greyedWhy() const {
    return parts_->greyedWhy;
}

void Control::holdReadOnly(bool held) {
    // A second hold must not get further: the first has already disabled the widget, so reading
    // its flag again would record "disabled" and the release would leave the control grey.
    if (held == heldReadOnly_) return;
    QWidget* w = widget();
    // The control's own flag, not its window's: a hidden or disabled page keeps what it asked.
    if (held) enabledAskedFor_ = w == nullptr || !w->testAttribute(Qt::WA_ForceDisabled);
    heldReadOnly_ = held;
    if (w != nullptr) w->setEnabled(enabledAskedFor_ && !held);
}

// Qt's effective state: also false while held or inside a disabled parent, whatever the program
// asked for.
bool Control::isEnabled() const {
    const QWidget* w = widget();
    return w != nullptr && w->isEnabled();
}

void Control::setVisible(bool visible) {
    if (QWidget* w = widget()) w->setVisible(visible);
}

bool Control::isVisible() const {
    const QWidget* w = widget();
    return w != nullptr && !w->isHidden();
}

void Control::setFont(const Font& font) {
    if (QWidget* w = widget()) w->setFont(detail::toQFont(font));
}

Font Control::font() const {
    const QWidget* w = widget();
    return w != nullptr ? detail::fromQFont(w->font()) : Font{};
}

void Control::setTextColor(std::optional<Color> color) {
    textColor_ = color;
    QWidget* w = widget();
    if (w == nullptr) return;
    // Starting from the current palette keeps the background roles set by setBackground(). Three
    // roles are set because widget types draw their text with different ones.
    QPalette p = w->palette();
    const QPalette defaults = QApplication::palette(w);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, color ? detail::toQColor(*color) : defaults.color(role));
    w->setPalette(p);
}

void Control::setBackground(std::optional<Color> color) {
    background_ = color;
    QWidget* w = widget();
    if (w == nullptr) return;
    QPalette p = w->palette();
    const QPalette defaults = QApplication::palette(w);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, color ? detail::toQColor(*color) : defaults.color(role));
    w->setPalette(p);
    // A child widget does not fill its Window colour unless told to; without a colour of its own
    // it lets the parent show through again.
    w->setAutoFillBackground(color.has_value());
}

void Control::setFocus() {
    if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
}

Rect Control::geometry() const {
    const QWidget* w = widget();
    return w != nullptr ? detail::fromQRect(w->geometry()) : Rect{};
}

void Control::setGeometry(const Rect& rect) {
    if (QWidget* w = widget()) w->setGeometry(detail::toQRect(rect));
}

void Control::setToolTip(std::string_view text) {
    if (QWidget* w = widget()) w->setToolTip(detail::qs(text));
}

std::string Control::toolTip() const {
    const QWidget* w = widget();
    return w != nullptr ? detail::str(w->toolTip()) : std::string();
}

void Control::setCursor(Cursor cursor) {
    if (QWidget* w = widget()) w->setCursor(detail::toQtCursor(cursor));
}

void Control::setContextMenu(std::unique_ptr<Menu> menu) {
    // Destroys the previous menu; passing null just removes it.
    contextMenu_ = std::move(menu);
    if (contextMenu_) contextMenu_->setWindow(owner_);
}

void Control::focusChanged(bool gotFocus) {
    // Repeated reports of the same state are dropped, so handlers see real changes only. The flag
    // is set before they run, so hasFocus() is already right inside them; the control's own
    // handler comes before the owner's.
    if (focused_ == gotFocus) return;
    focused_ = gotFocus;
    FOCUSCHANGE(FocusChangeEvent{this, gotFocus});
    owner_->controlFocusChanged(*this, gotFocus);
}

void Control::FOCUSCHANGE(const FocusChangeEvent&) {}
void Control::KEYDOWN(KeyEvent&) {}
void Control::KEYUP(KeyEvent&) {}
void Control::MOUSEBUTTONDOWN(const MouseEvent&) {}

// Does not test settingByProgram(), so a kind must call this for the user's clicks only.
void Control::notifyButtonClick() {
    if (owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":BUTTONCLICK");
    owner_->BUTTONCLICK(ControlEvent{this});
}

void Control::notifyEditChange(bool byUser) {
    // Set before the quiet test and the handler: a quiet window loses the event but not the mark,
    // and EDITCHANGE already sees valueChanged() as true. A program change sends the event without
    // marking.
    if (byUser) valueChanged_ = true;
    if (owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":EDITCHANGE");
    owner_->EDITCHANGE(ControlEvent{this});
}

void Control::notifyListBoxSelect() {
    // Leaves before the mark is set, so a selection made by the program neither counts as a user
    // change nor sends an event.
    if (settingByProgram()) return;
    valueChanged_ = true;
    if (owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":LISTBOXSELECT");
    owner_->LISTBOXSELECT(ControlEvent{this});
}

void Control::notifyListBoxClick() {
    if (owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":LISTBOXCLICK");
    owner_->LISTBOXCLICK(ControlEvent{this});
}

void Control::notifyTabSelect() {
    // Unlike a list box selection, switching tabs leaves valueChanged() alone.
    if (settingByProgram() || owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":TABSELECT");
    owner_->TABSELECT(ControlEvent{this});
}

void Control::notifyTreeViewSelectionChanged() {
    if (settingByProgram() || owner_->eventsQuiet()) return;
    RT_ACTIVATION(owner_->className() + ":TREEVIEWSELECTIONCHANGED");
    owner_->TREEVIEWSELECTIONCHANGED(ControlEvent{this});
}

void Control::notifyListView(ListViewNotice notice, int item, int column, bool selected) {
    if (owner_->eventsQuiet()) return;
    const ListViewEvent e{this, item, column, selected};
    switch (notice) {
        case ListViewNotice::ItemChanged:
            // Only item changes are held back under ProgramSet; column clicks and double clicks
            // are passed on regardless.
            if (!settingByProgram()) {
                RT_ACTIVATION(owner_->className() + ":LISTVIEWITEMCHANGED");
                owner_->LISTVIEWITEMCHANGED(e);
            }
            break;
        case ListViewNotice::ColumnClick: {
            RT_ACTIVATION(owner_->className() + ":LISTVIEWCOLUMNCLICK");
            owner_->LISTVIEWCOLUMNCLICK(e);
            break;
        }
        case ListViewNotice::DoubleClick: {
            RT_ACTIVATION(owner_->className() + ":LISTVIEWMOUSEBUTTONDOUBLECLICK");
            owner_->LISTVIEWMOUSEBUTTONDOUBLECLICK(e);
            break;
        }
    }
}

}  // namespace gui
