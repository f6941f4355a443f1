#pragma once
// The commission build's multi-line edit and radio button.
//
// MLESTANDARD: a multi-line edit in the font EDITFONT whose background shows the focus
// (BRUSHFOCUS while it has the focus and can be edited, BRUSHNOTFOCUS otherwise). An entry
// chosen from its context menu inserts the entry's caption at the caret, each ";" a line
// break, after a blank when the character before the caret is none of blank, tab or line
// break. The context-menu key, and Shift+F1, open the menu at the edit's top-left corner; the
// key then reaches the edit as well.
//
// RDBSTANDARD: a radio button that can be made read-only: it is disabled and a plain label
// with its caption lies over it, so that the caption does not show greyed.
//
// Both answer the read-only switching of the data windows (READONLY).

#include <string_view>

#include "framework/commission/fwwincontrols.h"
#include "framework/winmessage.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/radiobutton.h"

namespace fwc {

class MLESTANDARD : public gui::MultiLineEdit {
public:
    MLESTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~MLESTANDARD() override;

    // The platform edit's read-only switch; the background becomes BRUSHNOTFOCUS either way,
    // also while the edit has the focus (the focus colour returns with the next focus change).
    void READONLY(bool readOnly);
    bool READONLY() const { return isReadOnly(); }

    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    // The messages of the edit (see winmessage.h): a menu command (high word of wParam and
    // lParam 0) inserts the caption of the context-menu entry with the command's id; the
    // context-menu key (93) or Shift+F1 (112) shows the context menu. Answers 0: every message
    // goes on to the edit.
    long DISPATCH(fw::WinEvent& event);

    // Shows the context menu (when one is set) at a screen position; the chosen entry comes
    // back to DISPATCH as a menu command.
    void showContextMenu(gui::Point screenPosition);

private:
    void insertCaption(int itemId);

    fw::MessageHook hook_;
};

class RDBSTANDARD : public detail::ReadOnlyButton<gui::RadioButton> {
public:
    using ReadOnlyButton::ReadOnlyButton;
};

}  // namespace fwc
