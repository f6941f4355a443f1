#pragma once
// ComboBox: a drop-down list, or with an edit field (editable) in which the user may also
// type. Items carry a text and an optional value.
//
// The user's choice of an item sends LISTBOXSELECT; the program's setCurrentItem, setText and
// setValue send nothing of that kind. Typing in an editable combo box, and setText on one, send
// EDITCHANGE.
//
// The edit of an editable combo box takes typed keys (whatever their modifier: AltGr of a
// German keyboard), an input method's commits, drops and pastes (Ctrl+V, Shift+Insert, the
// context menu's "Einfügen") on the road of the one-line text edits (gui::keyTypedText,
// gui::typeText, gui::pasteText): typographic characters as plain ones, a paste that does not
// fit the edit's maximum length cut there with a notice, a key past it refused and told once
// while the user stays in the box.

#include <QString>

#include <string>
#include <string_view>

#include "platform/gui/itemcontrol.h"

namespace gui {

class ComboBox : public ItemControl {
public:
    ComboBox(Window& owner, int id, std::string_view name = {}, bool editable = false);
    ControlKind kind() const override { return ControlKind::ComboBox; }
    // The text shown: the edit's text, or the current item's.
    std::string text() const override;
    // Editable: the edit's text. Drop-down list: selects the first item with exactly that text
    // (trailing blanks ignored), none when no item has it.
    void setText(std::string_view text) override;
    // The current item's value (its text when it has none); for an editable combo box whose
    // text is no item's, the text.
    rt::Value value() const override;
    // Selects the first item whose value (or text, for items without one) equals the value;
    // an editable combo box with no such item shows the value as text.
    void setValue(const rt::Value& value) override;

    bool isEditable() const;
    // The characters the edit of an editable combo box holds (0: no limit). Typing, input
    // methods, drops and pastes stop there, told as in the one-line edits, and so does a change
    // the line edit makes its own way. An item chosen from the list or a text the program shows
    // stays whole, for the check that stores it to refuse in words rather than the box to cut it.
    void setMaxLength(int length);
    int maxLength() const;

    int currentItem() const override;
    void setCurrentItem(int position) override;
    // Chooses the item as the user does (sends LISTBOXSELECT).
    void chooseItem(int position);

private:
    class TextRoad;
    int maxLength_ = 0;
    // The edit's text before its last change, to put back what grew past the width.
    QString textBefore_;
};

}  // namespace gui
