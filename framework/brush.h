#pragma once
// The graphics objects the second value store holds in both programs: BRUSH (a fill colour that
// owns a platform brush until DESTROY) and COLOR (a plain colour, nothing to release).
//
// Both are shared through rt::Value (ObjectPtr); a window that paints with a stored brush reads
// its colour each time it paints, so replacing the store entry changes the look at the next
// repaint without touching the old object.

#include <string>

#include "framework/globalstore.h"
#include "platform/gui/color.h"
#include "platform/runtime/value.h"

class BRUSH : public rt::Object, public shell::Destroyable {
public:
    explicit BRUSH(gui::Color color) : color_(color) {}
    std::string className() const override { return "BRUSH"; }
    void DESTROY() override { destroyed_ = true; }

    gui::Color color() const { return color_; }
    // TRUE once DESTROY ran; a destroyed brush must not be painted with any more.
    bool destroyed() const { return destroyed_; }

    // A new brush as a store value.
    static rt::Value make(gui::Color color);

private:
    gui::Color color_;
    bool destroyed_ = false;
};

class COLOR : public rt::Object {
public:
    explicit COLOR(gui::Color color) : color_(color) {}
    std::string className() const override { return "COLOR"; }
    gui::Color color() const { return color_; }

    static rt::Value make(gui::Color color);

private:
    gui::Color color_;
};

namespace shell {

// The colour of a stored BRUSH or COLOR value; `fallback` for NIL, other values and destroyed
// brushes (callers give their own default, as the store promises nothing for absent keys).
gui::Color colorOf(const rt::Value& value, gui::Color fallback);

}  // namespace shell
