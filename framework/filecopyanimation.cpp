// The sheet flying from folder to folder in the progress dialogs, drawn frame by frame.
#include "framework/filecopyanimation.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>

#include <cmath>

namespace fw::detail {

namespace {

// The animation's own size; it is centred in its control and clipped by it.
constexpr int kFrameWidth = 272;
constexpr int kFrameHeight = 60;
constexpr int kFrameCount = 16;
constexpr int kFrameMilliseconds = 70;

// One picture of the animation: a sheet on its way from the left folder to the right one.
QImage drawFrame(int frame) {
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto folder = [&p](qreal x) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(235, 195, 50));
        p.drawRect(QRectF(x, 22.5, 44, 30));
        p.drawRect(QRectF(x, 18.5, 16, 4));
    };
    folder(20.5);
    folder(kFrameWidth - 64.5);
    const qreal t = qreal(frame) / kFrameCount;
    const qreal x = 40 + t * (kFrameWidth - 100);
    const qreal y = 30 - std::sin(t * M_PI) * 24;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.translate(x + 10, y + 7);
    p.rotate(std::sin(t * 2 * M_PI) * 20);
    p.drawPolygon(QPolygonF() << QPointF(-9, -7) << QPointF(9, -7) << QPointF(9, 7)
                              << QPointF(-9, 7));
    return image;
}

}  // namespace

// The timer is the widget's child: a job's progress hold lets the ticks of its own window run.
FileCopyAnimation::FileCopyAnimation() : timer_(this) {
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(kFrameMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (frames_.empty()) return;
        current_ = (current_ + 1) % int(frames_.size());
        update();
    });
}

FileCopyAnimation::~FileCopyAnimation() = default;

bool FileCopyAnimation::open() {
    frames_.clear();
    for (int i = 0; i < kFrameCount; ++i) frames_.push_back(drawFrame(i));
    current_ = 0;
    return true;
}

void FileCopyAnimation::play() {
    if (!frames_.empty()) timer_.start();
}

void FileCopyAnimation::release() {
    timer_.stop();
    frames_.clear();
    update();
}

void FileCopyAnimation::paintEvent(QPaintEvent*) {
    if (frames_.empty()) return;
    QPainter p(this);
    const QImage& f = frames_[std::size_t(current_)];
    p.drawImage(QPoint((width() - f.width()) / 2, (height() - f.height()) / 2), f);
}

}  // namespace fw::detail
