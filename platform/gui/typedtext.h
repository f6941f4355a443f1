#pragma once
// What a text edit takes in when the user types or pastes: text as the tables can hold it,
// never cut without a word.

#include <QString>

#include <cstddef>
#include <string>

namespace gui {

// The typed or pasted text as a text edit takes it: typographic characters as their plain
// equivalents (dbf::plainText: "–" as "-", "„" as '"', "…" as "..."); in a one-line edit each
// tab and line break (CR LF as one) as a blank.
QString typedText(const QString& text, bool oneLine);

// The German notice for a paste of which the field took only the first `taken` characters
// because it holds no more than `width`.
std::string cutPasteNotice(std::size_t width, std::size_t taken);

}  // namespace gui
