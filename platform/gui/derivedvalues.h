#pragma once
// Values a window works out from others and stores beside them: the tax amount from the rate
// and the net premium, a claim's total from its reported amounts, an insured value from the
// value of 1914 and the factor. While an input shows a stored value that could not be read
// (showUnreadable), nothing is worked out from it and the value stays as stored; then no other
// input of it may be stored changed either, or the row would hold a rate beside an amount of
// another rate. Rate and amount change together or not at all: a save that would store a
// changed input beside such a value is refused in words, naming the box to type anew.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gui {

class Control;
class Window;

struct DerivedValue {
    // The value as the clerk knows it, in a German sentence's subject: "Die Vers.-Steuer".
    std::string name;
    // The boxes it is worked out from.
    std::vector<const Control*> inputs;
};

using ControlTest = std::function<bool(const Control&)>;
using ControlName = std::function<std::string(const Control&)>;

// Whether the value can be worked out: none of its inputs shows a value that could not be read.
bool workable(const DerivedValue& value, const ControlTest& unreadable);

// The rule before a save: true when each value can be worked out, or none of its inputs was
// changed since the window read its row (changed). Otherwise the clerk is told which value
// cannot be worked out, from which unreadable box, and which change would stand beside the old
// value; the focus goes to the first unreadable box, and the answer is false: nothing may be
// stored. Boxes are named by label (controlLabel unless given).
bool acceptDerivedValues(Window& window, std::span<const DerivedValue> values,
                         const ControlTest& changed, const ControlTest& unreadable,
                         const ControlName& label = {});

// The same rule where the save cannot be refused (a page saved with the window that holds it):
// the clerk's change of `input` is refused at once while the value cannot be worked out, in the
// same words; the caller puts the input back as it was. True when the change may stand (typed
// over the unreadable box itself, when no other input of the value still shows so).
bool acceptDerivedInput(Window& window, const DerivedValue& value, const Control& input,
                        const ControlTest& unreadable, const ControlName& label = {});

// acceptDerivedInput for a page that puts a refused change back: it keeps what each input of
// the value last showed and puts that back (the unreadable mark as such) when a change is
// refused.
class DerivedInputs {
public:
    // What the inputs show now (after the window showed its row).
    void take(const DerivedValue& value);
    // The clerk may have changed `input` (EDITCHANGE, or leaving it): true when the change
    // stands (also when it shows what it showed, for a control that is no input of the value,
    // and while a refused change is being put back); false when it was refused and put back.
    bool accept(Window& window, const DerivedValue& value, Control& input,
                const ControlTest& unreadable, const ControlName& label = {});

private:
    std::vector<std::pair<const Control*, std::string>> taken_;
    bool puttingBack_ = false;
};

// The German notice for one value: its unreadable inputs, the changed ones, and what becomes of
// the change (saved: nothing is saved; else the entry is not taken).
std::string derivedValueNotice(const std::string& value, const std::vector<std::string>& unreadable,
                               const std::vector<std::string>& changed, bool saved = true);

}  // namespace gui
