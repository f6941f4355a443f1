#pragma once
// What a text edit takes in when the user types or pastes: text as the tables can hold it,
// never cut without a word. The one-line text edits (SingleLineEdit) and the edit of an editable
// ComboBox take typed keys and pastes on this one road.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

class QAction;
class QMenu;

namespace gui {

class EditRules;
struct EditState;

// The typed or pasted text as a text edit takes it: typographic characters as their plain
// equivalents (dbf::plainText: "–" as "-", "„" as '"', "…" as "..."); in a one-line edit each
// tab and line break (CR LF as one) as a blank.
QString typedText(const QString& text, bool oneLine);

// The German notice for a paste of which the field took only the first `taken` characters
// because it holds no more than `width`.
std::string cutPasteNotice(std::size_t width, std::size_t taken);

// The German notice for a key typed into a field that holds no more than `width` characters.
std::string typedPastWidthNotice(std::size_t width);

// What a key or a paste did to a one-line text edit.
struct TextInput {
    bool changed = false;
    // The German notice when not all of it was taken.
    std::optional<std::string> notice;
};

// A key's text typed at the caret of a one-line text edit (over its selection), under its rules
// (the maximum length; an edit without rules takes any length): made plain (typedText) and
// taken whole or not at all. A key that does not fit the width is refused with
// typedPastWidthNotice, a typographic character whose plain form does not fit ("…" as "..."
// in the last two places) with a notice that says so; it is never taken in part.
TextInput typeText(const EditRules& rules, EditState& s, const QString& key, std::size_t width);

// A paste at the caret of a one-line text edit: its text made plain, as many whole characters
// of it as fit (a typographic character is never cut in its plain form), with cutPasteNotice
// when that is not all.
TextInput pasteText(const EditRules& rules, EditState& s, const QString& clipboard,
                    std::size_t width);

// "Einfügen" of a line edit's own context menu (named so by newer Qt, else known by its text),
// or nullptr.
QAction* linePasteEntry(const QMenu& menu);

}  // namespace gui
