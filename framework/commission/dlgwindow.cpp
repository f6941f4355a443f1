// The commission dialogs' base: a validity flag that holds the dialog open, keys, Escape, centring.

#include "framework/commission/dlgwindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "platform/gui/screen.h"
#include "platform/runtime/error.h"

namespace fwc {

// Escape reaches the dialog's frame when no control kept it; it becomes the cancel command
// before the dialog's own Escape handling (which would take the close road) sees it.
class DLGWINDOW::EscapeFilter : public QObject {
public:
    explicit EscapeFilter(DLGWINDOW& dialog) : dialog_(dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        fw::WinEvent command{.message = fw::wm::COMMAND, .wParam = IDCANCEL};
        rt::runFromLoop([&] { dialog_.DISPATCH(command); });
        return true;
    }

private:
    DLGWINDOW& dialog_;
};

TARVIK_COMMAND_TABLE(DLGWINDOW, gui::DialogWindow)

DLGWINDOW::DLGWINDOW(gui::Window* owner, bool modal) : gui::DialogWindow(owner, modal) {
    escapeFilter_ = new EscapeFilter(*this);
    escapeFilter_->setParent(frameWidget());
    frameWidget()->installEventFilter(escapeFilter_);
}

DLGWINDOW::~DLGWINDOW() = default;

DLGWINDOW& DLGWINDOW::ENDDIALOG(int result) {
    if (valid_) endDialog(result);
    return *this;
}

DLGWINDOW& DLGWINDOW::SETKEY(const rt::Value& key, const rt::Value& meaning) {
    keys_.emplace_back(key, meaning);
    return *this;
}

long DLGWINDOW::DISPATCH(fw::WinEvent& event) {
    if (event.message != fw::wm::COMMAND || event.wParam != IDCANCEL) return 0;
    if (isDestroyed()) return 1;
    if (hasCommand("PSHCANCEL")) {
        RT_ACTIVATION(className() + ":PSHCANCEL");
        (*commands().find("PSHCANCEL"))(*this);
    } else {
        ENDDIALOG(IDCANCEL);
    }
    return 1;
}

void DLGWINDOW::MENUINIT(const gui::Event&) {
    setCloseEnabled(valid_);
}

bool DLGWINDOW::QUERYCLOSE(const gui::Event&) {
    fw::WinEvent command{.message = fw::wm::COMMAND, .wParam = IDCANCEL};
    DISPATCH(command);
    return false;
}

DLGWINDOW& DLGWINDOW::CENTER() {
    const gui::Size own = size();
    gui::Window* o = owner();
    if (o == nullptr) {
        setOrigin(gui::centredOrigin({GETSCREENX(), GETSCREENY()}, own));
        return *this;
    }
    gui::Size area = o->clientSize();
    if (area.width < own.width || area.height < own.height) {
        o->show(gui::ShowState::Normal);
        area = o->clientSize();
    }
    // A dialog is placed on the screen: the middle of the owner's size counts from the owner's
    // client area.
    const QPoint client = o->clientWidget()->mapToGlobal(QPoint(0, 0));
    const gui::Point inside = gui::centredOrigin(area, own);
    setOrigin({client.x() + inside.x, client.y() + inside.y});
    return *this;
}

int GETSCREENX() {
    return gui::screenWidth();
}

int GETSCREENY() {
    return gui::screenHeight();
}

std::string CAST2PSZ(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

}  // namespace fwc
