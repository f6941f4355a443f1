#pragma once
// The Qt side of a window; for the layer's own sources only.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

#include <memory>
#include <unordered_map>

#include "platform/gui/geometry.h"
#include "platform/gui/window.h"

class QMdiArea;
class QMdiSubWindow;

namespace gui::detail {

// The client area: the surface (page 0) and, for a data window, the browse view (page 1).
// Its size hint is the client size the window asked for, so that frames fit around it.
class Host : public QWidget {
public:
    explicit Host(QWidget* parent);
    QSize sizeHint() const override;
    void setPreferredSize(QSize size);
    QSize preferredSize() const { return preferred_; }
    QStackedLayout* pages() const { return pages_; }

private:
    QStackedLayout* pages_;
    QSize preferred_;
};

// A dialog frame: Escape and the close box go through the window's close road.
class DialogFrame : public QDialog {
public:
    DialogFrame(Window* window, QWidget* parent);
    void reject() override;
    void forget() { window_ = nullptr; }

private:
    Window* window_;
};

// Routes Qt events of a window's frame, surface and controls to the window's and controls'
// event methods. One per window; forget() cuts it off when the window goes.
// A control whose widget scrolls (a list, a tree, a multi-line edit) gets its mouse presses
// from the widget's viewport, where Qt delivers them, as presses on the widget itself.
class EventBridge : public QObject {
public:
    explicit EventBridge(Window* window);
    void watchControl(QObject* object, Control* control);
    void unwatchControl(Control* control);
    void forget() { window_ = nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool routeEvent(QObject* watched, QEvent* event);
    bool controlEvent(Control& control, QEvent* event);
    bool viewportPress(Control& control, QObject* viewport, QEvent* event);
    bool surfaceEvent(QEvent* event);
    bool frameEvent(QEvent* event);

    Window* window_;
    std::unordered_map<QObject*, Control*> controls_;
    // The press last passed on from a viewport: should the viewport leave it, Qt hands the same
    // press on to the widget, which must not report it a second time.
    struct Press {
        quint64 timestamp = 0;
        QPoint global;
        int button = 0;
        bool operator==(const Press&) const = default;
    };
    Press lastViewportPress_;
};

struct WindowParts {
    FrameKind kind = FrameKind::TopLevel;
    QPointer<QWidget> frame;
    QPointer<Host> host;
    QPointer<QWidget> surface;
    QPointer<QMdiSubWindow> subWindow;  // MDI children
    QPointer<QMdiArea> mdiArea;         // shells
    std::unique_ptr<EventBridge> bridge;
    // Expires with the window; deferred work checks it before touching the window.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace gui::detail
