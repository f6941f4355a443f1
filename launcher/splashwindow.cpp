// The frameless splash window that stays on top and shows the picture drawn onto its canvas.
#include "launcher/splashwindow.h"

#include <QPainter>
#include <QWidget>

#include <string>

#include "launcher/dispatch.h"

namespace launcher {
namespace {

// Shows a picture that is kept in memory. Others draw into the image through canvas() and then
// call updateCanvas(); each paint event copies the image to the screen, so an uncovered window
// needs no new drawing.
class Canvas : public QWidget {
public:
    // The image is at least 1 x 1, as a QPainter cannot begin on a null image; the widget itself
    // keeps the size asked for.
    Canvas(QWidget* parent, QSize size)
        : QWidget(parent), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setGeometry(0, 0, size.width(), size.height());
    }
    QImage& image() { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

}  // namespace

SplashWindow::SplashWindow(std::string_view className, std::string_view title,
                           const gui::Rect& rect)
    : gui::Window(nullptr, gui::Placement::TopLevel), className_(className) {
    QWidget* frame = frameWidget();
    frame->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    frame->setObjectName(QString::fromStdString(className_));
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    setCaption(title);
    setClientSize({rect.width, rect.height});
    setOrigin({rect.x, rect.y});
    setResizable(false);
    canvasWidget_ = new Canvas(surface(), QSize(rect.width, rect.height));
}

// The cast holds because the constructor stores nothing but a Canvas here.
QImage& SplashWindow::canvas() {
    return static_cast<Canvas*>(canvasWidget_)->image();
}

// Only schedules the repaint: the picture appears once events are handled.
void SplashWindow::updateCanvas() {
    canvasWidget_->update();
}

// The base class ends the window first, then WNDPROC hears of it; a window already destroyed sends
// no second message.
void SplashWindow::destroy() {
    if (isDestroyed()) return;
    gui::Window::destroy();
    WNDPROC(this, kWmDestroy, 0, 0);
}

}  // namespace launcher
