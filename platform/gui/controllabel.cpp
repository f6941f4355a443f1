// Finding the label the form shows for a control.
#include "platform/gui/controllabel.h"

#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

// A caption as a name: without access marks, surrounding blanks and a closing colon.
std::string asName(std::string_view caption) {
    std::string text = withoutAccessMarks(caption);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    const auto blank = [](char c) { return c == ' '; };
    while (!text.empty() && (blank(text.back()) || text.back() == ':' || text.back() == '='))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    return std::string(first, text.end());
}

// A label that names something: one letter at least (not "-", "%", "=").
bool namesSomething(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 || (c & 0x80) != 0;
    });
}

// What may stand as a box's label: a label, and the caption of a check box or button that the
// box follows ("Vertrag wird gekündigt zum [date]", "[Beitrag =] [amount]").
bool labels(ControlKind kind) {
    return kind == ControlKind::FixedText || kind == ControlKind::CheckBox ||
           kind == ControlKind::PushButton;
}

bool ownCaption(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
           kind == ControlKind::PushButton;
}

}  // namespace

std::string labelName(std::string_view caption) {
    std::string joined;
    std::size_t start = 0;
    while (start <= caption.size()) {
        std::size_t end = caption.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = caption.size();
        const std::string line = asName(caption.substr(start, end - start));
        if (!line.empty()) {
            // A word split at a line's end ("Storno-" over "reserve %") is one word again; a
            // hyphen before a capital stays ("Kfz-" over "Steuer").
            const bool lower = std::islower(static_cast<unsigned char>(line.front())) != 0;
            if (!joined.empty() && joined.back() == '-' && lower)
                joined.pop_back();
            else if (!joined.empty() && joined.back() != '-')
                joined += ' ';
            joined += line;
        }
        start = end + 1;
    }
    std::string name = asName(joined);
    return namesSomething(name) ? name : std::string();
}

namespace {

// A control's place in the coordinates of the window it is shown in, so that a box of a panel
// and a label of the page the panel sits in are measured alike.
Rect placeOf(const Control& control) {
    const QWidget* w = control.widget();
    if (w == nullptr) return control.geometry();
    const QPoint at = w->parentWidget() != nullptr ? w->mapTo(w->window(), QPoint(0, 0)) : w->pos();
    return {at.x(), at.y(), w->width(), w->height()};
}

// The controls that may label a box of that window: its own, then those of each window it is
// shown inside (a panel's page, a page's data window), nearest first.
std::vector<std::vector<const Control*>> labelSources(const Control& control) {
    std::vector<std::vector<const Control*>> sources;
    const QWidget* box = control.widget();
    for (const Window* w = &control.owner(); w != nullptr; w = w->owner()) {
        if (w != &control.owner()) {
            const QWidget* frame = w->frameWidget();
            if (box == nullptr || frame == nullptr || !frame->isAncestorOf(box)) break;
        }
        std::vector<const Control*> controls;
        for (const Control* c : w->controls()) controls.push_back(c);
        sources.push_back(std::move(controls));
    }
    return sources;
}

// The label of the box among the controls: the nearest before it on its line, else the one
// right above it.
std::string labelAmong(const Control& control, const std::vector<const Control*>& controls) {
    const Rect box = placeOf(control);
    const int middle = box.y + box.height / 2;
    const auto onTheLine = [&](const Rect& r) { return r.y <= middle && middle < r.y + r.height; };
    std::optional<std::string> left;
    int leftGap = std::numeric_limits<int>::max();
    std::optional<std::string> above;
    int aboveGap = std::numeric_limits<int>::max();
    for (const Control* c : controls) {
        if (c == &control || !labels(c->kind())) continue;
        const std::string text = asName(c->text());
        if (!namesSomething(text)) continue;
        const Rect r = placeOf(*c);
        // On the box's line, before it: the label's height spans the box's middle.
        if (onTheLine(r) && r.x < box.x) {
            const int gap = box.x - (r.x + r.width);
            if (gap >= -box.height && gap < leftGap) {
                leftGap = gap;
                left = text;
            }
        }
        // Right above: a label overlapping the box across, ending at most a line over it.
        const int below = box.y - (r.y + r.height);
        if (c->kind() == ControlKind::FixedText && r.x < box.x + box.width &&
            box.x < r.x + r.width && below >= -box.height / 2 && below <= box.height &&
            below < aboveGap) {
            // A heading over the whole line (a day's title over its time lists and boxes) heads
            // the line, not the box: another control of the line stands under it before the box.
            const bool headsTheLine = std::any_of(controls.begin(), controls.end(), [&](auto* o) {
                if (o == &control || o == c || labels(o->kind()) ||
                    o->kind() == ControlKind::GroupBox)
                    return false;
                const Rect other = placeOf(*o);
                return onTheLine(other) && other.x + other.width <= box.x && other.x >= r.x - 2;
            });
            if (!headsTheLine) {
                aboveGap = below;
                above = text;
            }
        }
    }
    if (left) return *left;
    if (above) return *above;
    // Else the frame it stands in: the innermost group box around it that has a caption.
    std::optional<std::string> group;
    int groupArea = std::numeric_limits<int>::max();
    for (const Control* c : controls) {
        if (c->kind() != ControlKind::GroupBox) continue;
        const std::string text = asName(c->text());
        const Rect r = placeOf(*c);
        const bool around = r.x <= box.x && r.y <= box.y && box.x + box.width <= r.x + r.width &&
                            box.y + box.height <= r.y + r.height;
        if (!around || !namesSomething(text) || r.width * r.height >= groupArea) continue;
        groupArea = r.width * r.height;
        group = text;
    }
    return group.value_or(std::string());
}

}  // namespace

std::string controlLabel(const Control& control) {
    if (ownCaption(control.kind())) return asName(control.text());
    if (std::string own = asName(control.hyperLabel().caption); namesSomething(own)) return own;
    for (const std::vector<const Control*>& controls : labelSources(control))
        if (std::string label = labelAmong(control, controls); !label.empty()) return label;
    return {};
}

}  // namespace gui
