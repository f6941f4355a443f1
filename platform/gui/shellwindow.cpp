// The main window: MDI area, menu bar of the active document, toolbar and status bar.
#include "platform/gui/shellwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "platform/gui/childfit.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/windowparts.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {

ShellWindow* theMainWindow = nullptr;
constexpr char kWindowListItem[] = "tarvik.windowlist";

QMainWindow& mainFrame(const Window& w) {
    return *static_cast<QMainWindow*>(w.frameWidget());
}

}  // namespace

ShellWindow* mainWindow() {
    return theMainWindow;
}
void setMainWindow(ShellWindow* shell) {
    theMainWindow = shell;
}

// Hears the MDI area change its size (the main window resized, a toolbar come or gone) and
// fits the document windows to it again.
class ShellWindow::AreaWatch : public QObject {
public:
    explicit AreaWatch(ShellWindow& shell) : shell_(shell) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            rt::runFromLoop([this] { shell_.fitChildrenToArea(); });
        return false;
    }

private:
    ShellWindow& shell_;
};

struct ShellWindow::ShellParts {
    explicit ShellParts(ShellWindow& shell) : areaWatch(shell) {}
    // Context of the shell's connections: they end with it, before the window's parts go.
    QObject context;
    QPointer<QToolBar> shownToolBar;
    AreaWatch areaWatch;
};

const CommandTable& ShellWindow::classCommands() {
    static const CommandTable table("SHELLWINDOW", &Window::classCommands(), {});
    return table;
}

ShellWindow::ShellWindow(Window* owner)
    : Window(owner, detail::FrameKind::Shell), shellParts_(std::make_unique<ShellParts>(*this)) {
    if (theMainWindow == nullptr) theMainWindow = this;
    connectDesktop();
    QMdiArea* area = mdiArea();
    area->viewport()->installEventFilter(&shellParts_->areaWatch);
    // Closing the active document window activates the one active before it, not the first one
    // made (the start window).
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QObject::connect(
        area, &QMdiArea::subWindowActivated, &shellParts_->context, [this](QMdiSubWindow* sub) {
            rt::runFromLoop([&] { childActivated(sub != nullptr ? Window::of(sub) : nullptr); });
        });
    mainFrame(*this).menuBar();  // the bar exists from the start, empty until a menu is set
}

ShellWindow::~ShellWindow() {
    if (theMainWindow == this) theMainWindow = nullptr;
}

QMdiArea* ShellWindow::mdiArea() const {
    return parts().mdiArea;
}

void ShellWindow::enableStatusBar(bool enable) {
    QMainWindow& mw = mainFrame(*this);
    if (enable && !statusBar_) statusBar_ = std::make_unique<StatusBar>(mw.statusBar());
    if (statusBar_) mw.statusBar()->setVisible(enable);
}

std::vector<Window*> ShellWindow::mdiChildren() const {
    std::vector<Window*> list;
    QMdiArea* area = mdiArea();
    if (area == nullptr) return list;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        Window* w = Window::of(sub);
        if (w != nullptr && w != this && !w->isDestroyed()) list.push_back(w);
    }
    return list;
}

Window* ShellWindow::activeChild() const {
    QMdiArea* area = mdiArea();
    QMdiSubWindow* sub = area != nullptr ? area->currentSubWindow() : nullptr;
    Window* w = sub != nullptr ? Window::of(sub) : nullptr;
    return w != nullptr && w != this && !w->isDestroyed() ? w : nullptr;
}

void ShellWindow::cascadeChildren() {
    if (QMdiArea* area = mdiArea()) area->cascadeSubWindows();
}

void ShellWindow::tileChildren() {
    if (QMdiArea* area = mdiArea()) area->tileSubWindows();
}

void ShellWindow::stackChildren() {
    shareArea(true);
}

void ShellWindow::sideBySideChildren() {
    shareArea(false);
}

void ShellWindow::shareArea(bool rows) {
    QMdiArea* area = mdiArea();
    if (area == nullptr) return;
    // Topmost first, so the window in front gets the first share; minimized windows keep their
    // place.
    std::vector<QMdiSubWindow*> shares;
    const QList<QMdiSubWindow*> stacking = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized()) shares.push_back(*it);
    if (shares.empty()) return;
    const QRect space = area->viewport()->rect();
    const int count = int(shares.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = shares[std::size_t(i)];
        if (sub->isMaximized()) sub->showNormal();
        // The shares split the height (rows) or the width; the rounding goes to the later ones.
        const int length = rows ? space.height() : space.width();
        const int from = length * i / count;
        const int to = length * (i + 1) / count;
        if (rows)
            sub->setGeometry(space.left(), space.top() + from, space.width(), to - from);
        else
            sub->setGeometry(space.left() + from, space.top(), to - from, space.height());
        // A window of fixed size keeps it; at least it stays inside the area.
        const QRect got = sub->geometry();
        const int x = std::max(space.left(), std::min(got.left(), space.right() + 1 - got.width()));
        const int y = std::max(space.top(), std::min(got.top(), space.bottom() + 1 - got.height()));
        if (x != got.left() || y != got.top()) sub->move(x, y);
    }
}

void ShellWindow::fitChildrenToArea() {
    if (!keepChildrenInside_) return;
    const Size area = detail::fromQSize(mdiArea()->viewport()->size());
    for (Window* child : mdiChildren()) {
        if (!child->isVisible() || child->isResizable()) continue;
        // A window the area cuts is fitted; one fitted before follows the area back up to its
        // whole form. Any other window stays as it is and where it is.
        const Size own = child->size();
        if (formScrolls(*child) || own.width > area.width || own.height > area.height)
            child->keepInsideArea();
    }
}

void ShellWindow::childActivated(Window* child) {
    const std::vector<Window*> children = mdiChildren();
    const bool lastAlive =
        std::find(children.begin(), children.end(), lastActive_) != children.end();
    if (child != lastActive_) {
        if (lastActive_ != nullptr && lastAlive) lastActive_->DEACTIVATE(Event{});
        lastActive_ = child;
        if (child != nullptr) child->ACTIVATE(Event{});
    }
    refreshMenu();
}

void ShellWindow::refreshMenu() {
    QMainWindow& mw = mainFrame(*this);
    Window* active = activeChild();
    Menu* m = active != nullptr && active->menu() != nullptr ? active->menu() : menu();

    QMenuBar* bar = mw.menuBar();
    bar->clear();
    if (m != nullptr) {
        const std::vector<QMenu*> popups = m->popupMenus();
        for (QMenu* p : popups) bar->addMenu(p);
        const int listAt = m->windowListPopup();
        if (listAt >= 0 && listAt < int(popups.size()) &&
            !popups[std::size_t(listAt)]->property(kWindowListItem).toBool()) {
            QMenu* p = popups[std::size_t(listAt)];
            p->setProperty(kWindowListItem, true);
            QObject::connect(p, &QMenu::aboutToShow, &shellParts_->context, [this, p] {
                for (QAction* a : p->actions())
                    if (a->property(kWindowListItem).toBool()) p->removeAction(a);
                const std::vector<Window*> children = mdiChildren();
                if (children.empty()) return;
                p->addSeparator()->setProperty(kWindowListItem, true);
                const Window* current = activeChild();
                int n = 0;
                for (Window* w : children) {
                    QAction* a =
                        p->addAction(QStringLiteral("&%1 ").arg(++n) + detail::qs(w->caption()));
                    a->setProperty(kWindowListItem, true);
                    a->setCheckable(true);
                    a->setChecked(w == current);
                    QObject::connect(a, &QAction::triggered, a, [w] { w->toTop(); });
                }
            });
        }
    }

    QToolBar* wanted = m != nullptr && m->toolBar() != nullptr ? m->toolBar()->widget() : nullptr;
    QToolBar* shown = shellParts_->shownToolBar;
    if (shown != wanted) {
        if (shown != nullptr) mw.removeToolBar(shown);
        if (wanted != nullptr) {
            mw.addToolBar(Qt::TopToolBarArea, wanted);
            wanted->show();
        }
        shellParts_->shownToolBar = wanted;
    }
}

void ShellWindow::destroy() {
    const bool wasDestroyed = isDestroyed();
    Window::destroy();
    if (!wasDestroyed && theMainWindow == this) QCoreApplication::quit();
}

}  // namespace gui
