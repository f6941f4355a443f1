// The titled frame around related controls, over a QGroupBox that ignores the mouse and draws
// its line through the middle of its title.
#include "platform/gui/groupbox.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyle>

#include "platform/gui/fixedtext.h"
#include "platform/gui/qtconvert.h"

namespace gui {

namespace {

// The title starts this far from the frame's left edge, with this gap on either side.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 2;

class FrameBox : public QGroupBox {
protected:
    void paintEvent(QPaintEvent*) override {
        const GroupFrame frame = groupFrameOf(*this);
        QPainter p(this);
        // An etched line: a dark one and a light one beside it.
        const QRect line = frame.line.adjusted(0, 0, -1, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(line.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(line.adjusted(1, 1, 0, 0));
        if (frame.title.isEmpty()) return;
        p.fillRect(frame.title, palette().color(backgroundRole()));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(frame.title.adjusted(kTitleGap, 0, -kTitleGap, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
    }
};

}  // namespace

GroupFrame groupFrameOf(const QGroupBox& box) {
    const QFontMetrics fm = box.fontMetrics();
    const int middle = fm.height() / 2;
    GroupFrame frame;
    frame.line = QRect(0, middle, box.width(), std::max(0, box.height() - middle));
    if (!box.title().isEmpty())
        frame.title = QRect(kTitleIndent - kTitleGap, 0,
                            fm.horizontalAdvance(box.title()) + 2 * kTitleGap, fm.height());
    return frame;
}

namespace detail {
QGroupBox* newGroupBoxWidget() {
    return new FrameBox;
}
}  // namespace detail

GroupBox::GroupBox(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, detail::newGroupBoxWidget()) {
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBox::setText(std::string_view text) {
    text_ = std::string(text);
    static_cast<QGroupBox*>(widget())->setTitle(detail::qs(withoutAccessMarks(text)));
}

}  // namespace gui
