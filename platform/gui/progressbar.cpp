// The progress bar over QProgressBar: its range, position and steps.
#include "platform/gui/progressbar.h"

#include <algorithm>

#include <QProgressBar>

namespace gui {

namespace {
// The cast is unchecked and holds because the constructor hands Control a QProgressBar.
QProgressBar& bar(QWidget* w) {
    return *static_cast<QProgressBar*>(w);
}
}  // namespace

ProgressBar::ProgressBar(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QProgressBar) {
    bar(widget()).setTextVisible(false);
    bar(widget()).setRange(0, 100);
    // A new QProgressBar stands at -1, so without this the first advance() by 1 would only reach
    // 0.
    bar(widget()).setValue(0);
}

void ProgressBar::setValue(const rt::Value& value) {
    setPosition(int(value.asNumber()));
}

void ProgressBar::setRange(int lowest, int highest) {
    // A reversed range shrinks to one point, (10, 5) giving 10..10, which keeps the bounds
    // std::clamp needs in setPosition in order.
    bar(widget()).setRange(lowest, std::max(lowest, highest));
}

int ProgressBar::lowest() const {
    return bar(widget()).minimum();
}
int ProgressBar::highest() const {
    return bar(widget()).maximum();
}

void ProgressBar::setPosition(int position) {
    // QProgressBar ignores a value outside its range; clamped, 95 advanced by 10 in 0..100 ends at
    // 100.
    bar(widget()).setValue(std::clamp(position, lowest(), highest()));
}

int ProgressBar::position() const {
    return bar(widget()).value();
}

void ProgressBar::advance() {
    advance(step_);
}
void ProgressBar::advance(int step) {
    setPosition(position() + step);
}

}  // namespace gui
