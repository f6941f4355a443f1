#include "framework/dlgprogress.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <vector>

#include "framework/progressevents.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"

namespace fw {

namespace {

using gui::ControlKind;

constexpr gui::ControlRow kRows[] = {
    {.id = 100,
     .kind = ControlKind::ProgressBar,
     .name = "BAR1",
     .x = 1,
     .y = 59,
     .width = 198,
     .height = 12},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHCANCEL",
     .text = "Abbruch",
     .x = 206,
     .y = 59,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Fixed Text",
     .x = 5,
     .y = 0,
     .width = 252,
     .height = 38},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTDATEIEN",
     .text = "Dateien...",
     .x = 6,
     .y = 44,
     .width = 135,
     .height = 12},
};

constexpr gui::FormSpec kForm{
    .name = "dlgProgress_vo", .caption = "", .width = 262, .height = 80, .controls = kRows};

constexpr int kAnimationId = 5000;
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

namespace detail {

// The animation control: plays its pictures centred on a transparent background, round and
// round while the application handles events, until it is released.
class FileCopyAnimation : public QWidget {
public:
    FileCopyAnimation() {
        setAttribute(Qt::WA_TranslucentBackground);
        timer_.setInterval(kFrameMilliseconds);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (frames_.empty()) return;
            current_ = (current_ + 1) % int(frames_.size());
            update();
        });
    }
    // Loads the pictures; false when they cannot be had.
    bool open() {
        frames_.clear();
        for (int i = 0; i < kFrameCount; ++i) frames_.push_back(drawFrame(i));
        current_ = 0;
        return true;
    }
    void play() {
        if (!frames_.empty()) timer_.start();
    }
    void release() {
        timer_.stop();
        frames_.clear();
        update();
    }
    bool loaded() const { return !frames_.empty(); }
    bool running() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (frames_.empty()) return;
        QPainter p(this);
        const QImage& f = frames_[std::size_t(current_)];
        p.drawImage(QPoint((width() - f.width()) / 2, (height() - f.height()) / 2), f);
    }

private:
    QTimer timer_;
    std::vector<QImage> frames_;
    int current_ = 0;
};

}  // namespace detail

namespace {

detail::FileCopyAnimation* view(gui::CustomControl* control) {
    return control != nullptr ? static_cast<detail::FileCopyAnimation*>(control->widget())
                              : nullptr;
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGPROGRESS_VO, gui::DialogWindow)

DLGPROGRESS_VO::DLGPROGRESS_VO(gui::Window* owner, const rt::Value&)
    : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, kForm);
    bar_ = control<gui::ProgressBar>("BAR1");
    cancelButton_ = control<gui::PushButton>("PSHCANCEL");
    placeholder_ = control<gui::FixedText>("TXT1");
    statusLine_ = control<gui::FixedText>("TXTDATEIEN");
    setCaption("");
    const QPixmap icon = gui::bitmap("AATARVIK");
    if (!icon.isNull()) frameWidget()->setWindowIcon(QIcon(icon));
    center();
}

TARVIK_COMMAND_TABLE(DLGPROGRESS, DLGPROGRESS_VO, {"PSHCANCEL", &DLGPROGRESS::PSHCANCEL})

DLGPROGRESS::DLGPROGRESS(gui::Window* owner, int minimum, int maximum, std::string_view caption)
    : DLGPROGRESS_VO(owner) {
    bar_->setRange(minimum, maximum);
    setCaption(caption);
    bar_->setFocus();

    auto animation =
        std::make_unique<gui::CustomControl>(*this, kAnimationId, "ANIMATION", "SysAnimate32");
    auto* player = new detail::FileCopyAnimation;
    animation->setWidget(player);
    animation->setGeometry(placeholder_->geometry());
    animation->hide();
    animation_ = static_cast<gui::CustomControl*>(&addControl(std::move(animation)));
    placeholder_->hide();
    player->open();
    player->play();
    animation_->show();

    cancelButton_->setText("Abbruch");
    cancelButton_->setFocus();
    cancel_ = false;
}

DLGPROGRESS::~DLGPROGRESS() = default;

DLGPROGRESS& DLGPROGRESS::UPDATE(int position, std::string_view text) {
    bar_->setPosition(position);
    statusLine_->setText(text);
    processProgressEvents(frameWidget());
    return *this;
}

void DLGPROGRESS::PSHCANCEL() {
    cancel_ = true;
}

void DLGPROGRESS::ENDDIALOG() {
    if (auto* player = view(animation_)) player->release();
    endDialog();
}

bool DLGPROGRESS::animationLoaded() const {
    const auto* player = view(animation_);
    return player != nullptr && player->loaded();
}

bool DLGPROGRESS::animationRunning() const {
    const auto* player = view(animation_);
    return player != nullptr && player->running();
}

bool DLGPROGRESS::QUERYCLOSE(const gui::Event&) {
    cancel_ = true;
    return true;
}

}  // namespace fw
