// Showing a dialog modally through the modal driver or modeless, and ending it with a result.
#include "platform/gui/dialogwindow.h"

#include <QDialog>

#include "platform/gui/dialogfit.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/windowparts.h"

namespace gui {

const CommandTable& DialogWindow::classCommands() {
    static const CommandTable table("DIALOGWINDOW", &Window::classCommands(), {});
    return table;
}

DialogWindow::DialogWindow(Window* owner, bool modal)
    : Window(owner, detail::FrameKind::Dialog), modal_(modal) {}

void DialogWindow::show(ShowState state) {
    if (isDestroyed()) return;
    if (!modal_) {
        // Fitted only while hidden, so showing it again keeps the place and size the user gave it.
        if (!isVisible()) fitToScreen(*this);
        Window::show(state);
        return;
    }
    modalDriver().runDialog(*this);
}

void DialogWindow::endDialog(int result) {
    // The first result stands; a dialog already destroyed keeps its 0.
    if (ended_) return;
    result_ = result;
    destroy();
}

void DialogWindow::destroy() {
    if (isDestroyed()) return;
    // Set before done(), whose signals may run code that calls endDialog() again; that call then
    // returns at once.
    ended_ = true;
    if (running_) static_cast<QDialog*>(frameWidget())->done(result_);
    Window::destroy();
}

int DialogWindow::execModal() {
    if (ended_) return result_;
    auto* dialog = static_cast<QDialog*>(frameWidget());
    // Taken before the loop, because afterwards the members may be gone and only this local can
    // tell.
    const std::weak_ptr<int> alive = parts().alive;
    fitToScreen(*this);
    running_ = true;
    const int result = dialog->exec();
    if (alive.expired()) return result;  // deleted while it ran
    running_ = false;
    // The stored value, not the loop's, so that the caller gets what result() answers.
    return result_;
}

}  // namespace gui
