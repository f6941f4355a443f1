#pragma once
// What a text edit takes in when the user types or pastes: text as the tables can hold it,
// never cut without a word. The one-line text edits (SingleLineEdit) and the edit of an editable
// ComboBox take typed keys, an input method's commits, drops and pastes on this one road; the
// multi-line edit tells a typing key by the same rule.

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;

namespace gui {

class Control;
class EditRules;
struct EditState;

// The typed or pasted text as a text edit takes it: typographic characters as their plain
// equivalents (dbf::plainText: "–" as "-", "„" as '"', "…" as "..."); in a one-line edit each
// tab and line break (CR LF as one) as a blank.
QString typedText(const QString& text, bool oneLine);

// The German notice for a paste of which the field took only the first `taken` characters
// because it holds no more than `width`. The field is named by its label as the form shows it
// (controlLabel: "Das Feld „PLZ“ nimmt höchstens 5 Zeichen auf."), "Dieses Feld" without one.
std::string cutPasteNotice(std::size_t width, std::size_t taken, const std::string& label);

// The German notice for a key typed into a field that holds no more than `width` characters,
// the field named by its label as above.
std::string typedPastWidthNotice(std::size_t width, const std::string& label);

// The German notice for a character a picture field does not take where it was typed (a letter
// in a postcode's digits), the field named by its label as above.
std::string typedRefusedNotice(char32_t refused, const std::string& label);

// What a key or a paste did to a one-line text edit.
struct TextInput {
    bool changed = false;
    // The German notice when not all of it was taken.
    std::optional<std::string> notice;
};

// The text a key types, as a line edit would insert it itself: whatever modifier made the
// character. Shift, and AltGr of a German keyboard, which an X server sends as
// Qt::GroupSwitchModifier with the character's own key ("€" as Qt::Key_EuroSign after a press
// of Qt::Key_AltGr), other desktops as Ctrl+Alt; a keypad key. Empty for a key that types
// nothing: a command (Ctrl or Ctrl+Shift with a letter), Backspace, Return, Tab, a caret key.
// Every edit asks this, so that no key reaches a field past the road that checks its width.
QString keyTypedText(const QKeyEvent& e);

// An input method's event as a one-line edit takes it (line, the edit it reaches): what it
// commits, over the characters it replaces around the caret, is given to `type` (with those
// characters selected), as a typed key's text is; the composition it shows goes to `show` as an
// event that commits nothing, the one the edit showed ended first. False, and nothing done, for
// an event that commits no text (a composition going on, a deletion): the edit takes it itself.
bool takeInputCommit(QInputMethodEvent& e, QLineEdit& line,
                     const std::function<void(const QString&)>& type,
                     const std::function<void(QInputMethodEvent&)>& show);

// The text a drop brings into a one-line edit (line) from elsewhere, to be taken as a paste at
// the place it was dropped: the caret is put there and the edit's drop mark ended. Nothing for a
// drop the edit takes itself: no text, or a move of its own selection within it (which makes it
// no longer).
std::optional<QString> takeDrop(QDropEvent& e, QLineEdit& line);

// Whether the focus coming or going begins or ends the user's stay in a text edit, after which a
// key past the width is told again: any change but a pop-up or another window (a message box)
// taking the focus for a while. Both ends count, as a window taken back from a message box
// without the desktop making it active again gives the edit no leaving of its own.
bool changesStay(const QFocusEvent& e);

// A key's text typed at the caret of a one-line text edit (over its selection), under its rules
// (the maximum length; an edit without rules takes any length): made plain (typedText) and
// taken whole or not at all, also a text of several characters (an input method's commit). A
// key that does not fit the width is refused with typedPastWidthNotice, a typographic
// character whose plain form does not fit ("…" as "..." in the last two places) with a notice
// that says so; it is never taken in part. The width counts what the table will hold: one byte
// of its code page for each character of the plain text. The notices name the field (the edit
// they are typed into) by its label.
TextInput typeText(const EditRules& rules, EditState& s, const QString& key, std::size_t width,
                   const Control& field);

// A paste at the caret of a one-line text edit: its text made plain, as many whole characters
// of it as fit (a typographic character is never cut in its plain form), with cutPasteNotice
// when that is not all.
TextInput pasteText(const EditRules& rules, EditState& s, const QString& clipboard,
                    std::size_t width, const Control& field);

// "Einfügen" of a line edit's own context menu (named so by newer Qt, else known by its text),
// or nullptr.
QAction* linePasteEntry(const QMenu& menu);

}  // namespace gui
