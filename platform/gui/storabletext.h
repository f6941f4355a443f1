#pragma once
// Texts a window puts into a table itself (not through a bound field): a character the table
// cannot hold is refused before anything is written, in words, and the user stays in the edit
// with the text to correct it, instead of the put failing and the text being lost.

#include <span>
#include <string_view>

namespace gui {

class Window;

// When the edit's text holds a character the table at tablePath cannot hold: tells the user so
// ("Das Zeichen „✓“ kann in der Tabelle … nicht gespeichert werden."), puts the focus on the
// edit and answers false. A missing edit or a text the table holds answer true.
bool acceptStorableText(Window& window, std::string_view edit, std::string_view tablePath);
// The edits in order; false at the first that is refused.
bool acceptStorableTexts(Window& window, std::span<const std::string_view> edits,
                         std::string_view tablePath);

// Whether the edit's text holds only characters the tables hold (a missing edit: true).
bool storableText(const Window& window, std::string_view edit);

}  // namespace gui
