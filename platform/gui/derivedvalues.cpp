// The rule for values worked out from boxes one of which could not be read.
#include "platform/gui/derivedvalues.h"

#include <algorithm>

#include "platform/gui/control.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"

namespace gui {

namespace {

// Keeps the order of first appearance. Two inputs with the same label give one name, which also
// decides between singular and plural in the notice.
void addOnce(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

}  // namespace

// Null inputs are passed over, so a value with no inputs, or only null ones, is workable.
bool workable(const DerivedValue& value, const ControlTest& unreadable) {
    return std::none_of(value.inputs.begin(), value.inputs.end(),
                        [&](const Control* c) { return c != nullptr && unreadable(*c); });
}

std::string derivedValueNotice(const std::string& value, const std::vector<std::string>& unreadable,
                               const std::vector<std::string>& changed, bool saved) {
    // Counts names, not controls: two unreadable boxes that share a label are spoken of in the
    // singular.
    const bool one = unreadable.size() == 1;
    return value + " kann nicht berechnet werden, solange " + quotedNames(unreadable) +
           (one ? " keinen lesbaren Wert enthält" : " keine lesbaren Werte enthalten") +
           " (\"########\"). Ihre Änderung an " + quotedNames(changed) +
           " stünde sonst neben dem alten Wert.\r\nBitte geben Sie für " + quotedNames(unreadable) +
           (one ? " einen Wert" : " Werte") + " ein. " +
           (saved ? "Es wird nichts gespeichert." : "Die Eingabe wird nicht übernommen.");
}

namespace {

// The caller's label wins, then the control's own label, then its name, so that a box without a
// label can still be named.
std::string nameOf(const Control& c, const ControlName& label) {
    std::string text = label ? label(c) : std::string();
    if (text.empty()) text = controlLabel(c);
    return text.empty() ? c.name() : text;
}

}  // namespace

bool acceptDerivedInput(Window& window, const DerivedValue& value, const Control& input,
                        const ControlTest& unreadable, const ControlName& label) {
    std::vector<std::string> unread;
    // The input being changed is left out, since its new entry is what the user is supplying. Only
    // the other inputs can block it.
    for (const Control* c : value.inputs)
        if (c != nullptr && c != &input && unreadable(*c)) addOnce(unread, nameOf(*c, label));
    if (unread.empty()) return true;
    infoBox(&window, "Hinweis",
            derivedValueNotice(value.name, unread, {nameOf(input, label)}, false));
    return false;
}

// Records the texts that accept compares with and puts back. Call it again whenever the boxes are
// filled anew, or accept would restore texts of the earlier filling. The controls are held by
// pointer and must outlive the use of these entries.
void DerivedInputs::take(const DerivedValue& value) {
    taken_.clear();
    for (const Control* c : value.inputs)
        if (c != nullptr) taken_.emplace_back(c, c->text());
}

bool DerivedInputs::accept(Window& window, const DerivedValue& value, Control& input,
                           const ControlTest& unreadable, const ControlName& label) {
    // Putting a text back below may lead into this method again; that inner call must not ask or
    // restore a second time.
    if (puttingBack_) return true;
    const auto it = std::find_if(taken_.begin(), taken_.end(),
                                 [&input](const auto& t) { return t.first == &input; });
    if (it == taken_.end() || it->second == input.text()) return true;
    if (acceptDerivedInput(window, value, input, unreadable, label)) {
        // The accepted text becomes the one to return to: after 10 is changed to 12 and taken, a
        // refused 15 goes back to 12, not to 10.
        it->second = input.text();
        return true;
    }
    puttingBack_ = true;
    // A box that was unreadable before gets that display back through showUnreadable, instead of
    // the marker as an ordinary text.
    if (it->second == kUnreadableText)
        showUnreadable(input);
    else
        input.setText(it->second);
    puttingBack_ = false;
    return false;
}

// A value is refused only when it has both an unreadable input and a changed, readable one.
// Unreadable inputs alone do not hold the user up, as nothing the value depends on was altered.
bool acceptDerivedValues(Window& window, std::span<const DerivedValue> values,
                         const ControlTest& changed, const ControlTest& unreadable,
                         const ControlName& label) {
    const auto name = [&](const Control& c) { return nameOf(c, label); };
    for (const DerivedValue& value : values) {
        std::vector<std::string> unread;
        std::vector<std::string> touched;
        Control* first = nullptr;
        for (const Control* c : value.inputs) {
            if (c == nullptr) continue;
            if (unreadable(*c)) {
                addOnce(unread, name(*c));
                // The inputs are const, so the control that takes the focus is looked up by name
                // in the window; it stays null when the window has none of that name.
                if (first == nullptr) first = window.control(c->name());
            } else if (changed(*c)) {
                addOnce(touched, name(*c));
            }
        }
        if (unread.empty() || touched.empty()) continue;
        infoBox(&window, "Hinweis", derivedValueNotice(value.name, unread, touched));
        if (first != nullptr) first->setFocus();
        return false;
    }
    return true;
}

}  // namespace gui
