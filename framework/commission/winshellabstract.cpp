// The commission main window's base: the registry of its child windows, and closing them all.

#include "framework/commission/winshellabstract.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QWidget>

#include <algorithm>

#include "framework/commission/fwctlbackground.h"
#include "framework/dtaabstract.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/control.h"
#include "platform/gui/datawindow.h"

namespace fwc {

// Manages the child windows, control groups and client-area background of a multiple-document main
// window. The child registry comes from the shell hooks base, and every query, broadcast and
// closing loop here reads it; windows and controls are held as plain pointers and not owned.
// Because closing a window or running one of its commands can change the registry, the loops doing
// so look at it again before going on. Background choices all pass through selectBackground, which
// records them and hands them to the painter. CLOSE and destroy both empty the control lists
// before the base class takes over.
TARVIK_COMMAND_TABLE(WINSHELLABSTRACT, gui::ShellWindow)

namespace {

// Removes one entry only, so a control registered twice stays in the list until it is unregistered
// twice. A control that is not listed changes nothing.
void removeFirst(std::vector<gui::Control*>& list, gui::Control* control) {
    const auto it = std::find(list.begin(), list.end(), control);
    if (it != list.end()) list.erase(it);
}

// Every pointer in the list is dereferenced, so a control has to be unregistered before it is
// destroyed.
void enableAll(const std::vector<gui::Control*>& list, bool enabled) {
    for (gui::Control* control : list) control->setEnabled(enabled);
}

}  // namespace

WINSHELLABSTRACT::WINSHELLABSTRACT(gui::Window* owner) : gui::ShellWindow(owner) {}

WINSHELLABSTRACT::~WINSHELLABSTRACT() = default;

// --- children ----------------------------------------------------------------------------------

void WINSHELLABSTRACT::UNREGISTERCHILD(gui::Window* window) {
    fw::ShellHooks::UNREGISTERCHILD(window);
    // Compared by address after the base class has removed the entry; the window itself is not
    // accessed here.
    if (window == currentChild_) currentChild_ = nullptr;
}

void WINSHELLABSTRACT::SETCHILD(gui::Window* window) {
    currentChild_ = window;
}

int WINSHELLABSTRACT::COUNTCHILD() const {
    return int(registeredChildren().size());
}

int WINSHELLABSTRACT::COUNTCHILD(std::string_view className) const {
    return int(std::count_if(registeredChildren().begin(), registeredChildren().end(),
                             [&](gui::Window* w) { return w->className() == className; }));
}

gui::Window* WINSHELLABSTRACT::FIRSTCHILD(std::string_view className) const {
    // An empty name is answered before the search, so it cannot match a window whose class name is
    // empty.
    if (className.empty()) return nullptr;
    for (gui::Window* w : registeredChildren())
        if (w->className() == className) return w;
    return nullptr;
}

gui::Window* WINSHELLABSTRACT::LASTCHILD() const {
    return registeredChildren().empty() ? nullptr : registeredChildren().back();
}

gui::Window* WINSHELLABSTRACT::LASTCHILD(std::string_view className) const {
    // Walked from the back, so the most recently registered window of the class is found first.
    const auto& list = registeredChildren();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->className() == className) return *it;
    return nullptr;
}

bool WINSHELLABSTRACT::CLOSECHILDREN() {
    // Example with A, B and C where B refuses: A closes and B moves to position 0, B refuses and
    // position becomes 1, C closes there. B remains and the result is false.
    std::size_t position = 0;
    while (position < registeredChildren().size()) {
        gui::Window* child = registeredChildren()[position];
        const bool closed = child->close();
        // Pending events run before the registry is read again, so removals they cause are taken
        // into account.
        QCoreApplication::processEvents();
        // A child that refused, or that agreed but stayed registered, is passed over; a child
        // that closed has taken itself out and the next one moved up.
        const auto& list = registeredChildren();
        // The child may be destroyed by now, so its pointer is only compared, not followed. The
        // size check comes first because the list may have shrunk to this position.
        if (!closed || (position < list.size() && list[position] == child)) ++position;
    }
    return registeredChildren().empty();
}

void WINSHELLABSTRACT::SENDTOCHILDREN(std::string_view method) {
    // A method may close its window: walk a copy and skip what has gone meanwhile.
    const std::vector<gui::Window*> list = registeredChildren();
    for (gui::Window* w : list) {
        const auto& now = registeredChildren();
        // The test uses the address alone and must come before the calls on the window, which may
        // no longer exist.
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;
        if (w->hasCommand(method)) w->runCommand(method);
    }
}

void WINSHELLABSTRACT::UPDATECHILDREN(gui::DataWindow& window) {
    // Counted before saving, which limits the walk to that many entries: with three windows before
    // and a fourth appended during the save, only the first three are visited.
    const std::size_t count = registeredChildren().size();
    if (window.save()) {
        const std::vector<gui::Window*> list = registeredChildren();
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            if (list[i] == &window) continue;
            // The registry can hold windows of other kinds; the cast yields null for them and they
            // are passed over.
            if (auto* peer = dynamic_cast<fw::DTAABSTRACT*>(list[i])) peer->REFRESH(&window);
        }
    }
    // Stands outside the save branch, so the record is shown again after a failed save too. A
    // window without a server, or whose server is not in use, is left as it is.
    if (dbf::DbServer* server = window.server(); server != nullptr && server->used()) {
        server->goTo(server->recNo());
        window.refreshControls();
    }
}

// --- control groups ----------------------------------------------------------------------------

void WINSHELLABSTRACT::REGISTERTOOLBARCONTROL(gui::Control* control) {
    toolbarControls_.push_back(control);
}

void WINSHELLABSTRACT::UNREGISTERTOOLBARCONTROL(gui::Control* control) {
    removeFirst(toolbarControls_, control);
}

void WINSHELLABSTRACT::ENABLETOOLBARCONTROLS() {
    enableAll(toolbarControls_, true);
}

void WINSHELLABSTRACT::DISABLETOOLBARCONTROLS() {
    enableAll(toolbarControls_, false);
}

void WINSHELLABSTRACT::REGISTERSTATUSBARCONTROL(gui::Control* control) {
    statusBarControls_.push_back(control);
}

void WINSHELLABSTRACT::UNREGISTERSTATUSBARCONTROL(gui::Control* control) {
    removeFirst(statusBarControls_, control);
}

void WINSHELLABSTRACT::ENABLESTATUSBARCONTROLS() {
    enableAll(statusBarControls_, true);
}

void WINSHELLABSTRACT::DISABLESTATUSBARCONTROLS() {
    enableAll(statusBarControls_, false);
}

// --- background --------------------------------------------------------------------------------

void WINSHELLABSTRACT::selectBackground(Background mode, std::string_view caption) {
    // Recorded before the area is checked, so background() and backgroundCaption() report the
    // choice even when there is no client area to paint.
    background_ = mode;
    backgroundCaption_ = std::string(caption);
    QMdiArea* area = mdiArea();
    if (area == nullptr) return;
    // The client area's painter draws the chosen background from now on.
    MdiClientPainter* painter = SUBCLASSWINDOW(area->viewport());
    switch (mode) {
        case Background::Standard:
            break;
        case Background::Gradient:
            painter->GRADIENTCAPTION(backgroundCaption_);
            break;
        case Background::TiledBitmap:
            painter->TILEDBITMAP(backgroundBitmap_);
            painter->TILEDCAPTION(backgroundCaption_);
            break;
        case Background::CentredBitmap:
            painter->CENTREDBITMAP(backgroundBitmap_);
            break;
    }
    // Only schedules a repaint; Qt paints when control returns to the event loop.
    area->viewport()->update();
}

WINSHELLABSTRACT& WINSHELLABSTRACT::SHELLWITHGRADIENT(std::string_view caption) {
    selectBackground(Background::Gradient, caption);
    return *this;
}

WINSHELLABSTRACT& WINSHELLABSTRACT::SHELLWITHTEXTUREDBITMAP(std::string_view caption) {
    // Loaded first, because selectBackground passes this member on to the painter.
    backgroundBitmap_ = gui::bitmap("bmpBackground");
    selectBackground(Background::TiledBitmap, caption);
    return *this;
}

WINSHELLABSTRACT& WINSHELLABSTRACT::SHELLWITHCENTREDBITMAP() {
    backgroundBitmap_ = gui::bitmap("bmpBackground");
    // The empty caption replaces one left by an earlier gradient or tiled background.
    selectBackground(Background::CentredBitmap, {});
    return *this;
}

// --- end ---------------------------------------------------------------------------------------

void WINSHELLABSTRACT::releaseLists() {
    // Running this twice does no harm, so CLOSE followed by destroy is fine. Clearing the lists
    // drops the pointers without deleting the controls, and the child registry is not touched.
    backgroundBitmap_ = QPixmap();
    currentChild_ = nullptr;
    toolbarControls_.clear();
    statusBarControls_.clear();
}

void WINSHELLABSTRACT::CLOSE(const gui::Event& event) {
    releaseLists();
    gui::ShellWindow::CLOSE(event);
}

void WINSHELLABSTRACT::destroy() {
    releaseLists();
    gui::ShellWindow::destroy();
}

}  // namespace fwc
