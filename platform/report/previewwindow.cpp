// The print preview pane with zoom and paging, in its modal dialog or its child window.
#include "platform/report/previewwindow.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/report/pagerenderer.h"
#include "platform/report/units.h"
#include "platform/runtime/error.h"

namespace report {

namespace {

// Shows the pages of a session one at a time. PreviewPane keeps the page number and the zoom;
// paging, zooming and a resize of the viewport in whole-page zoom lead to refresh(), which draws
// the current page afresh into an image. The dialog and the child window add a caption and a first
// size around one pane. runChildPreview() holds its caller until the child window is gone, through
// an installed runner or a local event loop that destroy() ends.
constexpr int kZoomSteps[] = {50, 75, 100, 150, 200};

// One runner for the whole program, empty until a ScopedChildPreviewRunner fills it. It is
// returned by reference so that the runner can be swapped in place.
ChildPreviewRunner& installedRunner() {
    static ChildPreviewRunner runner;
    return runner;
}

// A size that fits the screen's free area, at most `wanted`.
gui::Size fitting(gui::Size wanted) {
    // Without a screen the wanted size stands as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // The lower bounds keep a tiny screen from giving a useless or negative size. With 1280 x
        // 800 free, a wanted 760 x 900 becomes 760 x 720.
        wanted.width = std::min(wanted.width, std::max(320, free.width() - 40));
        wanted.height = std::min(wanted.height, std::max(240, free.height() - 80));
    }
    return wanted;
}

// Puts the pane into the window's surface, filling it.
void fill(gui::Window& window, QWidget* pane) {
    QWidget* surface = window.surface();
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
}

}  // namespace

// The pane is a child of the host's surface, which deletes it; the windows keep only plain
// pointers to it. The host is held by reference and must outlive the pane.
PreviewPane::PreviewPane(gui::Window& host, std::shared_ptr<PreviewSession> session)
    : QWidget(host.surface()), host_(host), session_(std::move(session)) {
    setFocusPolicy(Qt::StrongFocus);
    auto* printButton = new QPushButton(QStringLiteral("Drucken..."), this);
    auto* first = new QPushButton(QStringLiteral("|<"), this);
    previous_ = new QPushButton(QStringLiteral("<"), this);
    label_ = new QLabel(this);
    next_ = new QPushButton(QStringLiteral(">"), this);
    auto* last = new QPushButton(QStringLiteral(">|"), this);
    zoomBox_ = new QComboBox(this);
    auto* closeButton = new QPushButton(QStringLiteral("Schließen"), this);
    first->setToolTip(QStringLiteral("Erste Seite"));
    previous_->setToolTip(QStringLiteral("Vorige Seite"));
    next_->setToolTip(QStringLiteral("Nächste Seite"));
    last->setToolTip(QStringLiteral("Letzte Seite"));
    // Each entry carries its percentage as item data, so a choice goes straight to setZoom() and
    // setZoom() can find the entry again.
    zoomBox_->addItem(QStringLiteral("Ganze Seite"), kWholePage);
    for (int step : kZoomSteps)
        zoomBox_->addItem(QString::number(step) + QStringLiteral(" %"), step);

    auto* bar = new QHBoxLayout;
    bar->addWidget(printButton);
    bar->addSpacing(12);
    bar->addWidget(first);
    bar->addWidget(previous_);
    bar->addWidget(label_);
    bar->addWidget(next_);
    bar->addWidget(last);
    bar->addSpacing(12);
    bar->addWidget(zoomBox_);
    bar->addStretch(1);
    bar->addWidget(closeButton);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(image_);
    // The label grows with the viewport, which keeps a small page centred; a page larger than the
    // viewport gets scroll bars.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // Printing runs the report again, which reads the program's tables.
    connect(printButton, &QPushButton::clicked, this,
            [this] { rt::runFromLoop([this] { print(); }); });
    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous_, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    // activated comes only from the user's choice, not from setCurrentIndex(), so setZoom() can
    // move the box without calling itself again.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    connect(closeButton, &QPushButton::clicked, this,
            [this] { rt::runFromLoop([this] { host_.close(); }); });

    // Page 0 stands for an empty session. The viewport is not laid out yet, so this first drawing
    // is provisional; the event filter redraws it once the size is known.
    current_ = pageCount() > 0 ? 1 : 0;
    refresh();
}

// Numbers beyond either end stop at the first or last page, so paging on from the last page stays
// there. The early return also keeps std::clamp from getting an upper bound below its lower one.
void PreviewPane::showPage(int n) {
    if (pageCount() == 0) return;
    current_ = std::clamp(n, 1, pageCount());
    refresh();
}

void PreviewPane::setZoom(int percent) {
    zoom_ = std::max(0, percent);
    const int index = zoomBox_->findData(zoom_);
    // A percentage that is not in the list, such as 120, still applies; the box then keeps its
    // former entry.
    if (index >= 0) zoomBox_->setCurrentIndex(index);
    refresh();
}

std::string PreviewPane::pageLabel() const {
    return label_->text().toStdString();
}

bool PreviewPane::print() {
    return session_->print ? session_->print(&host_) : false;
}

QImage PreviewPane::renderedPage() const {
    return shown_;
}

// Pixels per device unit. At 96 dpi and 100 percent, with 600 units to the inch, this is 0.16, so
// paper 5100 units wide takes 816 pixels.
double PreviewPane::pixelsPerUnit() const {
    if (current_ == 0) return 0.1;
    const PageSetup& setup = session_->pages[std::size_t(current_ - 1)].setup();
    if (zoom_ == kWholePage) {
        // The margin keeps the page smaller than a viewport of ordinary size. Scroll bars would
        // otherwise appear, shrink the viewport and set off another refresh.
        const QSize room = scroll_->viewport()->size() - QSize(16, 16);
        const double fitX = double(std::max(50, room.width())) / std::max(1, setup.paperWidth);
        const double fitY = double(std::max(50, room.height())) / std::max(1, setup.paperLength);
        // The smaller scale lets both sides fit. For 600 x 800 pixels of room and paper of 5100 x
        // 6600 units, the width decides, and the page becomes 600 x 776.
        return std::min(fitX, fitY);
    }
    return logicalDpiX() * zoom_ / 100.0 / kUnitsPerInch;
}

void PreviewPane::refresh() {
    previous_->setEnabled(current_ > 1);
    next_->setEnabled(current_ < pageCount());
    if (current_ == 0) {
        label_->setText(QStringLiteral("Keine Seiten"));
        shown_ = QImage();
        image_->clear();
        return;
    }
    label_->setText(QStringLiteral("Seite %1 von %2").arg(current_).arg(pageCount()));
    const Page& page = session_->pages[std::size_t(current_ - 1)];
    const double scale = pixelsPerUnit();
    // At least one pixel each way, since a QImage of size zero is null and cannot be painted on.
    const QSize size(std::max(1, int(std::lround(page.setup().paperWidth * scale))),
                     std::max(1, int(std::lround(page.setup().paperLength * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the paper is laid down before the page.
    image.fill(Qt::white);
    {
        // The scope ends the painter before the image is copied and turned into a pixmap.
        QPainter painter(&image);
        painter.scale(scale, scale);
        renderPage(painter, page);
        // Back to plain pixels, so that the frame is one pixel wide at every zoom. drawRect()
        // reaches one pixel past the given size, hence the minus one.
        painter.resetTransform();
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    }
    shown_ = image;
    image_->setPixmap(QPixmap::fromImage(image));
}

void PreviewPane::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            nextPage();
            break;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            previousPage();
            break;
        case Qt::Key_Home:
            showPage(1);
            break;
        case Qt::Key_End:
            showPage(pageCount());
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

// Other zooms do not depend on the viewport's size and need no redraw. The event is passed on, so
// the scroll area still handles its own resize.
bool PreviewPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ == kWholePage)
        refresh();
    return QWidget::eventFilter(watched, event);
}

// --- the windows --------------------------------------------------------------------------------

const gui::CommandTable& PreviewDialog::classCommands() {
    static const gui::CommandTable table("RPPRINTPREVIEW", &gui::DialogWindow::classCommands(), {});
    return table;
}

PreviewDialog::PreviewDialog(gui::Window* owner, std::shared_ptr<PreviewSession> session)
    : gui::DialogWindow(owner, true) {
    // The title is read before the session is moved into the pane; afterwards the pointer is
    // empty.
    setCaption(session->title);
    pane_ = new PreviewPane(*this, std::move(session));
    fill(*this, pane_);
    setClientSize(fitting({760, 900}));
}

const gui::CommandTable& PreviewChildWindow::classCommands() {
    static const gui::CommandTable table("RPPRINTPREVIEWMDI", &gui::ChildAppWindow::classCommands(),
                                         {});
    return table;
}

PreviewChildWindow::PreviewChildWindow(gui::Window* owner, std::shared_ptr<PreviewSession> session)
    : gui::ChildAppWindow(owner) {
    setCaption(session->title);
    pane_ = new PreviewPane(*this, std::move(session));
    fill(*this, pane_);
    // Inside the main window's area, as a child window should open: never partly outside it.
    gui::Size wanted = fitting({560, 760});
    const gui::Size area = areaSize();
    // The screen's limit is narrowed further by the main window's area: 500 x 600 there gives 460
    // x 540.
    wanted.width = std::min(wanted.width, std::max(320, area.width - 40));
    wanted.height = std::min(wanted.height, std::max(240, area.height - 60));
    setClientSize(wanted);
    center();
}

PreviewChildWindow::~PreviewChildWindow() = default;

void PreviewChildWindow::destroy() {
    // Asked before the base class destroys the window, so that a repeated call does not report
    // again.
    const bool first = !isDestroyed();
    gui::ChildAppWindow::destroy();
    if (first && onDestroyed_) {
        // The callback is taken out and cleared before it runs, so nothing it does can start it a
        // second time.
        auto f = std::move(onDestroyed_);
        onDestroyed_ = nullptr;
        f();
    }
}

void runChildPreview(PreviewChildWindow& window) {
    if (const ChildPreviewRunner& runner = installedRunner()) {
        window.show();
        runner(window);
        // A runner may leave the window open; it is destroyed here, so the wait ends the same way.
        if (!window.isDestroyed()) window.destroy();
        return;
    }
    QEventLoop loop;
    window.setOnDestroyed([&loop] { loop.quit(); });
    // A second way out, for a frame widget that is deleted without destroy() being called.
    if (QWidget* frame = window.frameWidget())
        QObject::connect(frame, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    // quit() has no effect before exec(), so a window already destroyed while being shown would
    // leave the loop waiting forever.
    if (!window.isDestroyed()) loop.exec();
    // The callback refers to the local loop and must not outlive it.
    window.setOnDestroyed(nullptr);
}

// Keeps the former runner, possibly an empty one, for the destructor to put back. Nested instances
// must therefore end in reverse order, as scopes do.
ScopedChildPreviewRunner::ScopedChildPreviewRunner(ChildPreviewRunner runner)
    : previous_(std::move(installedRunner())) {
    installedRunner() = std::move(runner);
}

ScopedChildPreviewRunner::~ScopedChildPreviewRunner() {
    installedRunner() = std::move(previous_);
}

}  // namespace report
