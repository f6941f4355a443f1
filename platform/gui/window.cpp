// The base of every window: ownership, life, frame and placement, controls, commands, menus.
#include "platform/gui/window.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/gui/childfit.h"
#include "platform/gui/control.h"
#include "platform/gui/formscroll.h"
#include "platform/gui/later.h"
#include "platform/gui/menu.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/screen.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/windowparts.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// Marks the client area of every window with the window it belongs to (Window::of).
constexpr char kWindowProperty[] = "tarvik.window";

detail::FrameKind frameKindFor(Window* owner, Placement placement) {
    switch (placement) {
        case Placement::TopLevel:
            return detail::FrameKind::TopLevel;
        case Placement::MdiChild:
            return detail::FrameKind::MdiChild;
        case Placement::Embedded:
            return detail::FrameKind::Embedded;
        case Placement::Automatic:
            break;
    }
    if (owner == nullptr) return detail::FrameKind::TopLevel;
    if (dynamic_cast<ShellWindow*>(owner) != nullptr) return detail::FrameKind::MdiChild;
    return detail::FrameKind::Embedded;
}

// After the active document window went: the window active before it comes to the front
// again, the one the user came from (not the first one made, as the area would choose). When
// the window that went was maximised, the one coming back is maximised too, as the area
// maximises each window the user switches to while one is: a maximised window that a print
// preview or a dialog window came over, maximised, is not left at its normal size.
void returnToPreviousChild(QMdiArea& area, const QMdiSubWindow* gone, bool goneMaximized) {
    const QList<QMdiSubWindow*> history = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (*it == gone || (*it)->isHidden()) continue;
        Window* w = Window::of(*it);
        if (w == nullptr || w->isDestroyed()) continue;
        w->toTop();
        if (goneMaximized && w->isResizable() && !(*it)->isMaximized() && !(*it)->isMinimized())
            (*it)->showMaximized();
        return;
    }
}

ShellWindow* shellFrom(Window* w) {
    for (; w != nullptr; w = w->owner())
        if (auto* s = dynamic_cast<ShellWindow*>(w)) return s;
    return nullptr;
}

}  // namespace

const CommandTable& Window::classCommands() {
    static const CommandTable table("WINDOW", nullptr, {});
    return table;
}

Window::Window(Window* owner, Placement placement)
    : owner_(owner), parts_(std::make_unique<detail::WindowParts>()) {
    if (owner_ != nullptr) owner_->children_.push_back(this);
    create(frameKindFor(owner, placement));
}

Window::Window(Window* owner, detail::FrameKind kind)
    : owner_(owner), parts_(std::make_unique<detail::WindowParts>()) {
    if (owner_ != nullptr) owner_->children_.push_back(this);
    create(kind);
}

void Window::create(detail::FrameKind kind) {
    detail::WindowParts& p = *parts_;
    p.bridge = std::make_unique<detail::EventBridge>(this);
    if (kind == detail::FrameKind::MdiChild && shellFrom(owner_) == nullptr)
        kind = detail::FrameKind::TopLevel;  // no shell to live in: a window of its own
    p.kind = kind;

    p.host = new detail::Host(nullptr);
    p.host->setProperty(kWindowProperty, QVariant::fromValue<quintptr>(quintptr(this)));
    p.surface = new QWidget;
    p.surface->setMouseTracking(true);
    p.host->pages()->addWidget(p.surface);

    switch (kind) {
        case detail::FrameKind::TopLevel:
            p.frame = p.host;
            break;
        case detail::FrameKind::MdiChild: {
            QMdiArea* area = shellFrom(owner_)->mdiArea();
            p.subWindow = area->addSubWindow(p.host);
            p.subWindow->hide();
            p.frame = p.subWindow;
            break;
        }
        case detail::FrameKind::Embedded:
            if (owner_ != nullptr) p.host->setParent(owner_->surface());
            p.host->hide();
            p.frame = p.host;
            break;
        case detail::FrameKind::Dialog: {
            QWidget* parent = owner_ != nullptr ? owner_->frameWidget()->window() : nullptr;
            auto* dialog = new detail::DialogFrame(this, parent);
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(p.host);
            p.frame = dialog;
            break;
        }
        case detail::FrameKind::Shell: {
            auto* main = new QMainWindow;
            main->setCentralWidget(p.host);
            auto* layout = new QVBoxLayout(p.surface);
            layout->setContentsMargins(0, 0, 0, 0);
            p.mdiArea = new QMdiArea(p.surface);
            layout->addWidget(p.mdiArea);
            p.frame = main;
            break;
        }
    }
    if (p.frame.data() != p.host.data())
        p.frame->setProperty(kWindowProperty, QVariant::fromValue<quintptr>(quintptr(this)));
    p.frame->installEventFilter(p.bridge.get());
    p.surface->installEventFilter(p.bridge.get());
}

Window::~Window() {
    destroyed_ = true;
    detail::WindowParts& p = *parts_;
    p.alive.reset();
    p.bridge->forget();
    if (auto* dialog = dynamic_cast<detail::DialogFrame*>(p.frame.data())) dialog->forget();

    const std::vector<Window*> kids = children_;
    for (Window* child : kids) {
        if (child->deleteWhenDestroyed_)
            delete child;
        else
            child->owner_ = nullptr;
    }
    children_.clear();
    if (owner_ != nullptr) owner_->removeChild(this);

    // Windows whose widgets lie inside ours but that are not deleted with this one (pages and
    // sub-forms of other owners, document windows of other owners in a shell's MDI area)
    // keep their widgets; the outermost of them is taken out, the rest goes along.
    if (p.frame) {
        const QList<QWidget*> inside = p.frame->findChildren<QWidget*>();
        for (QWidget* w : inside) {
            const QVariant v = w->property(kWindowProperty);
            if (!v.isValid() || !p.frame->isAncestorOf(w)) continue;
            // The property holds the window's own address (see kWindowProperty).
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            auto* other = reinterpret_cast<Window*>(v.value<quintptr>());
            if (other != this && (other->clientWidget() == w || other->frameWidget() == w))
                other->detachWidgets();
        }
    }

    menu_.reset();
    controls_.clear();
    if (p.host) p.host->setProperty(kWindowProperty, QVariant());
    if (p.frame) p.frame->setProperty(kWindowProperty, QVariant());
    delete p.frame.data();
}

void Window::detachWidgets() {
    detail::WindowParts& p = *parts_;
    QScrollArea* scroll = nullptr;
    switch (p.kind) {
        case detail::FrameKind::Embedded:
            if (p.host) {
                p.host->hide();
                p.host->setParent(nullptr);
            }
            break;
        case detail::FrameKind::MdiChild:
            // A document window without its shell becomes a window of its own, its form out of
            // the scroll area it may have had in the shell.
            scroll = p.host ? detail::formScrollOf(*p.host) : nullptr;
            if (p.subWindow) {
                p.subWindow->removeEventFilter(p.bridge.get());
                p.subWindow->setProperty(kWindowProperty, QVariant());
                p.subWindow->setWidget(nullptr);
            }
            if (p.host) {
                p.host->hide();
                p.host->setParent(nullptr);
                p.host->installEventFilter(p.bridge.get());
            }
            delete scroll;
            p.frame = p.host.data();
            p.subWindow = nullptr;
            p.kind = detail::FrameKind::TopLevel;
            break;
        default:
            if (p.frame && p.frame->parentWidget() != nullptr) {
                p.frame->hide();
                p.frame->setParent(nullptr, p.frame->windowFlags());
            }
            break;
    }
}

void Window::removeChild(Window* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

ShellWindow* Window::shell() const {
    return shellFrom(owner_);
}

Placement Window::placement() const {
    switch (parts_->kind) {
        case detail::FrameKind::MdiChild:
            return Placement::MdiChild;
        case detail::FrameKind::Embedded:
            return Placement::Embedded;
        default:
            return Placement::TopLevel;
    }
}

// --- life ---------------------------------------------------------------------------------------

void Window::show(ShowState state) {
    if (destroyed_) return;
    detail::WindowParts& p = *parts_;
    QWidget* f = p.frame;
    if (f == nullptr) return;
    switch (state) {
        case ShowState::Maximized:
            f->showMaximized();
            break;
        case ShowState::Minimized:
            f->showMinimized();
            break;
        case ShowState::Normal:
            if (f->isMaximized() || f->isMinimized())
                f->showNormal();
            else
                f->show();
            break;
    }
    // A document window of a main window that keeps its children inside opens inside it.
    const bool firstShowing = !shownBefore_;
    shownBefore_ = true;
    if (firstShowing && p.kind == detail::FrameKind::MdiChild && shellFrom(owner_) != nullptr &&
        shellFrom(owner_)->keepsChildrenInside())
        keepInsideArea();
    if (p.kind == detail::FrameKind::MdiChild && p.subWindow)
        p.subWindow->mdiArea()->setActiveSubWindow(p.subWindow);
    else if (p.kind != detail::FrameKind::Embedded)
        f->activateWindow();
}

void Window::hide() {
    if (QWidget* f = parts_->frame) f->hide();
}

bool Window::isVisible() const {
    const QWidget* f = parts_->frame;
    return f != nullptr && !f->isHidden();
}

bool Window::close() {
    if (destroyed_) return true;
    if (closing_) return false;
    closing_ = true;
    const bool agreed = QUERYCLOSE(Event{});
    closing_ = false;
    if (!agreed) return false;
    CLOSE(Event{});
    destroy();
    return true;
}

void Window::frameCloseRequested() {
    if (closeEnabled_) close();
}

void Window::destroy() {
    if (destroyed_) return;
    ShellWindow* const mdiShell = parts_->kind == detail::FrameKind::MdiChild ? shell() : nullptr;
    const bool wasActive = mdiShell != nullptr && parts_->subWindow &&
                           mdiShell->mdiArea()->currentSubWindow() == parts_->subWindow;
    const bool wasMaximized = wasActive && parts_->subWindow->isMaximized();
    destroyed_ = true;
    if (QWidget* f = parts_->frame) f->hide();
    if (mdiShell != nullptr) {
        mdiShell->refreshMenu();  // its menu goes from the menu bar
        if (wasActive) returnToPreviousChild(*mdiShell->mdiArea(), parts_->subWindow, wasMaximized);
    }
    if (deleteWhenDestroyed_) {
        std::weak_ptr<int> alive = parts_->alive;
        later(qApp, [alive, this] {
            if (!alive.expired()) delete this;
        });
    }
}

void Window::toTop() {
    detail::WindowParts& p = *parts_;
    if (p.kind == detail::FrameKind::MdiChild && p.subWindow) {
        p.subWindow->show();
        p.subWindow->mdiArea()->setActiveSubWindow(p.subWindow);
    } else if (QWidget* f = p.frame) {
        f->raise();
        f->activateWindow();
    }
}

// --- caption and geometry ---------------------------------------------------------------------

std::string Window::caption() const {
    const QWidget* f = parts_->frame;
    return f != nullptr ? detail::str(f->windowTitle()) : std::string();
}

void Window::setCaption(std::string_view caption) {
    if (QWidget* f = parts_->frame) f->setWindowTitle(detail::qs(caption));
}

Size Window::size() const {
    const QWidget* f = parts_->frame;
    if (f == nullptr) return {};
    return detail::fromQSize(f->isWindow() ? f->frameGeometry().size() : f->size());
}

namespace {

void resizeFrame(QWidget* f, QSize s, bool resizable) {
    if (resizable)
        f->resize(s);
    else
        f->setFixedSize(s);
}

}  // namespace

void Window::setSize(Size size) {
    QWidget* f = parts_->frame;
    if (f == nullptr) return;
    QSize s = detail::toQSize(size);
    if (f->isWindow()) s -= f->frameGeometry().size() - f->size();  // the desktop's decoration
    resizeFrame(f, s, resizable_);
}

Size Window::clientSize() const {
    const detail::Host* h = parts_->host;
    if (h == nullptr) return {};
    // Until it is shown the widget has no size of its own yet (Qt's default); the window will
    // be shown with the size its form asked for, and that is what its layout is made for.
    if (!h->isVisible() && h->preferredSize().isValid())
        return detail::fromQSize(h->preferredSize());
    return detail::fromQSize(h->size());
}

void Window::setClientSize(Size size) {
    detail::WindowParts& p = *parts_;
    if (!p.host) return;
    const QSize s = detail::toQSize(size);
    p.host->setPreferredSize(s);
    if (p.frame.data() == p.host.data()) {
        resizeFrame(p.host, s, resizable_);
        return;
    }
    p.host->resize(s);
    if (p.frame) {
        if (QLayout* l = p.frame->layout()) l->activate();
        resizeFrame(p.frame, p.frame->sizeHint(), resizable_);
    }
}

Point Window::origin() const {
    const QWidget* f = parts_->frame;
    return f != nullptr ? detail::fromQPoint(f->pos()) : Point{};
}

void Window::setOrigin(Point origin) {
    if (QWidget* f = parts_->frame) f->move(detail::toQPoint(origin));
}

Size Window::areaSize() const {
    const detail::WindowParts& p = *parts_;
    if (p.kind == detail::FrameKind::MdiChild && p.subWindow && p.subWindow->mdiArea())
        return detail::fromQSize(p.subWindow->mdiArea()->viewport()->size());
    if (p.kind == detail::FrameKind::Embedded && p.host && p.host->parentWidget())
        return detail::fromQSize(p.host->parentWidget()->size());
    return {screenWidth(), screenHeight()};
}

void Window::center() {
    setOrigin(centredOrigin(areaSize(), size()));
}

void Window::keepInsideArea() {
    const Size area = areaSize();
    if (area.width <= 0 || area.height <= 0) return;
    Size own = size();
    if (resizable_ && (own.width > area.width || own.height > area.height)) {
        own = {std::min(own.width, area.width), std::min(own.height, area.height)};
        setSize(own);
        own = size();
    } else if (fitToArea(*this)) {
        own = size();
    }
    const Point at = origin();
    const Point inside{std::max(0, std::min(at.x, area.width - own.width)),
                       std::max(0, std::min(at.y, area.height - own.height))};
    if (!(inside == at)) setOrigin(inside);
}

void Window::setResizable(bool resizable) {
    resizable_ = resizable;
    QWidget* f = parts_->frame;
    if (f == nullptr) return;
    if (resizable) {
        f->setMinimumSize(0, 0);
        f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        f->setFixedSize(f->size());
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f))
        sub->setWindowFlag(Qt::WindowMaximizeButtonHint, resizable);
}

void Window::setEnabled(bool enabled) {
    if (QWidget* f = parts_->frame) f->setEnabled(enabled);
}

bool Window::isEnabled() const {
    const QWidget* f = parts_->frame;
    return f != nullptr && f->isEnabled();
}

void Window::setCursor(Cursor cursor) {
    if (QWidget* s = parts_->surface) s->setCursor(detail::toQtCursor(cursor));
}

void Window::setFocus() {
    if (currentControl_ != nullptr && currentControl_->widget() != nullptr)
        currentControl_->setFocus();
    else if (QWidget* s = parts_->surface)
        s->setFocus(Qt::OtherFocusReason);
}

// --- controls ------------------------------------------------------------------------------------

Control& Window::addControl(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
    return *controls_.back();
}

Control* Window::control(int id) const {
    for (const auto& c : controls_)
        if (c->id() == id) return c.get();
    return nullptr;
}

Control* Window::control(std::string_view name) const {
    const std::string key = rt::upper(name);
    for (const auto& c : controls_)
        if (rt::upper(c->name()) == key) return c.get();
    return nullptr;
}

std::vector<Control*> Window::controls() const {
    std::vector<Control*> list;
    list.reserve(controls_.size());
    for (const auto& c : controls_) list.push_back(c.get());
    return list;
}

void Window::controlFocusChanged(Control& control, bool gotFocus) {
    if (gotFocus) currentControl_ = &control;
    if (control.isEdit()) EDITFOCUSCHANGE(FocusChangeEvent{&control, gotFocus});
    if (!gotFocus) controlFocusLost(control);
}

void Window::controlFocusLost(Control&) {}

// --- menu and commands --------------------------------------------------------------------------

void Window::setMenu(std::unique_ptr<Menu> menu) {
    // The old menu goes once the menu bar shows the new one (its Qt parts later still, when the
    // event in hand is done: this may be the command of one of its items).
    const std::unique_ptr<Menu> old = std::exchange(menu_, std::move(menu));
    if (old) old->setWindow(nullptr);
    if (menu_) menu_->setWindow(this);
    if (auto* s = dynamic_cast<ShellWindow*>(this))
        s->refreshMenu();
    else if (ShellWindow* sh = shell(); sh != nullptr && placement() == Placement::MdiChild)
        sh->refreshMenu();
}

namespace {

// Runs a window's method by name, marked in the activation stack as CLASS:METHOD for as long
// as it runs, so that an error log names the command that was running.
void runMethod(const CommandTable::Handler& method, Window& w, std::string_view name) {
    RT_ACTIVATION(w.className() + ":" + rt::upper(name));
    method(w);
}

// The window whose control has the keyboard focus, when it is `w` or lies inside it.
Window* editingWindowWithin(Window* w) {
    Window* focused = Window::of(QApplication::focusWidget());
    for (Window* f = focused; f != nullptr; f = f->owner())
        if (f == w) return focused;
    return nullptr;
}

}  // namespace

bool Window::writeEditing(std::string_view command) {
    // A write that fails is logged under the command it was made for.
    RT_ACTIVATION(className() + ":" + rt::upper(command));
    bool written = commitEdits();
    if (Window* editing = editingWindowWithin(this); editing != nullptr && editing != this)
        written = editing->commitEdits() && written;
    return written;
}

bool Window::runCommand(std::string_view name) {
    // An entry refused on its way into the record was told; the command waits for it to be
    // corrected, rather than working on what the record held before.
    if (!writeEditing(name)) return false;
    return runWritten(name);
}

bool Window::runWritten(std::string_view name) {
    std::weak_ptr<int> alive = parts_->alive;
    for (Window* w = this; w != nullptr; w = w->owner_) {
        if (const CommandTable::Handler* h = w->commands().find(name)) {
            runMethod(*h, *w, name);
            return true;
        }
    }
    if (alive.expired()) return false;
    ShellWindow* main = mainWindow();
    if (main == nullptr) return false;
    for (Window* w = this; w != nullptr; w = w->owner_)
        if (w == main) return false;  // asked already
    if (const CommandTable::Handler* h = main->commands().find(name)) {
        runMethod(*h, *main, name);
        return true;
    }
    return false;
}

void Window::runMenuItem(int itemId, Menu* menu) {
    Menu* m = menu != nullptr ? menu : menu_.get();
    const std::string name = m != nullptr ? m->commandName(itemId) : std::string();
    if (!name.empty()) {
        if (!writeEditing(name)) return;
        if (runWritten(name)) return;
    }
    RT_ACTIVATION(className() + ":MENUCOMMAND");
    MENUCOMMAND(MenuCommandEvent{itemId, name, m});
}

// --- Qt ------------------------------------------------------------------------------------------

bool Window::fieldKeysInEffect() const {
    for (const Window* w = this; w != nullptr; w = w->owner_) {
        if (w->fieldKeys_) return true;
        if (w->parts_->kind != detail::FrameKind::Embedded) return false;
    }
    return false;
}

QWidget* Window::frameWidget() const {
    return parts_->frame;
}
QWidget* Window::clientWidget() const {
    return parts_->host;
}
QWidget* Window::surface() const {
    return parts_->surface;
}

Window* Window::of(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kWindowProperty);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the property holds the window's address
        if (v.isValid()) return reinterpret_cast<Window*>(v.value<quintptr>());
    }
    return nullptr;
}

// --- events --------------------------------------------------------------------------------------

bool Window::QUERYCLOSE(const Event&) {
    return true;
}
void Window::CLOSE(const Event&) {}
void Window::RESIZE(const ResizeEvent&) {}

void Window::MOVE(const Event&) {}
void Window::ACTIVATE(const Event&) {}
void Window::DEACTIVATE(const Event&) {}

void Window::BUTTONCLICK(const ControlEvent& event) {
    if (event.control == nullptr) return;
    if (const CommandTable::Handler* h = commands().find(event.control->name())) {
        if (!writeEditing(event.control->name())) return;
        runMethod(*h, *this, event.control->name());
    } else if (placement() == Placement::Embedded && owner_ != nullptr) {
        owner_->BUTTONCLICK(event);
    }
}

void Window::EDITCHANGE(const ControlEvent&) {}
void Window::EDITFOCUSCHANGE(const FocusChangeEvent&) {}
void Window::LISTBOXSELECT(const ControlEvent&) {}
void Window::LISTBOXCLICK(const ControlEvent&) {}
void Window::TABSELECT(const ControlEvent&) {}
void Window::LISTVIEWITEMCHANGED(const ListViewEvent&) {}
void Window::LISTVIEWCOLUMNCLICK(const ListViewEvent&) {}
void Window::LISTVIEWMOUSEBUTTONDOUBLECLICK(const ListViewEvent&) {}
void Window::TREEVIEWSELECTIONCHANGED(const ControlEvent&) {}
void Window::MENUCOMMAND(const MenuCommandEvent&) {}
void Window::MENUINIT(const Event&) {}
void Window::MOUSEBUTTONDOWN(const MouseEvent&) {}
void Window::MOUSEBUTTONUP(const MouseEvent&) {}
void Window::MOUSEBUTTONDOUBLECLICK(const MouseEvent&) {}
void Window::MOUSEMOVE(const MouseEvent&) {}
void Window::KEYDOWN(KeyEvent&) {}
void Window::KEYUP(KeyEvent&) {}
void Window::FOCUSCHANGE(const FocusChangeEvent&) {}

}  // namespace gui
