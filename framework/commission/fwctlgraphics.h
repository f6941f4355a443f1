#pragma once
// The graphics objects the commission program keeps in its second value store
// (framework/globalstore.h, SETGLOBAL / ADDGLOBAL / GETGLOBAL): BRUSH (a fill colour), FONT (a
// font description) and COLOR (a plain colour), and the readers that turn a stored entry back
// into what a control paints with.
//
// Each is shared through rt::Value. A control reads the entry each time it paints or takes the
// focus, so that replacing an entry (the start-up puts the edit colour of Selvane.ini under
// BRUSHFOCUS after the class library's default) changes the look from then on. AXITGLOBAL at
// program end sends DESTROY to the BRUSH and FONT objects it holds.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/brush.h"
#include "framework/globalstore.h"
#include "platform/gui/color.h"
#include "platform/gui/font.h"
#include "platform/runtime/value.h"

namespace fwc {

// BRUSH and COLOR are the framework's (framework/brush.h), which the main program stores too.
using ::BRUSH;
using ::COLOR;

// A font as a description. DESTROY gives back the platform's font object, not the description:
// the class library destroys the edit font right after storing it and the edits made later
// still take it, so a destroyed FONT keeps serving as a description.
class FONT : public rt::Object, public shell::Destroyable {
public:
    explicit FONT(gui::Font font) : font_(std::move(font)) {}
    std::string className() const override { return "FONT"; }
    void DESTROY() override { destroyed_ = true; }

    const gui::Font& font() const { return font_; }
    bool destroyed() const { return destroyed_; }

    static rt::Value make(const gui::Font& font);

private:
    gui::Font font_;
    bool destroyed_ = false;
};

// The colour of a stored BRUSH or COLOR; nothing for NIL, any other value and a destroyed brush.
std::optional<gui::Color> colorOf(const rt::Value& value);
// The font of a stored FONT; nothing for any other value.
std::optional<gui::Font> fontOf(const rt::Value& value);

// The same for the entry under a key of the second store.
std::optional<gui::Color> storedColor(std::string_view key);
std::optional<gui::Font> storedFont(std::string_view key);

}  // namespace fwc
