#pragma once
// SLESTANDARD: the framework's general single-line edit.
//
// Beyond the platform edit it brings:
// - the look of the value store: the font EDITFONT, the backgrounds BRUSHFOCUS (while it has
//   the focus) and BRUSHNOTFOCUS (see EditLook);
// - an entry check (WHENBLOCK, run when the field gains the focus) and an exit check
//   (VALIDBLOCK, run when it loses the focus): while the exit check fails the field keeps the
//   focus, the owner's VALID is false and the field is the owner's current control;
// - keyboard navigation: Down and Return move to the next field, Up to the previous one (the
//   requests are posted, so they take effect after the key has been handled);
// - a context menu (Control::setContextMenu) whose entries paste their caption into the field,
//   shown by a right click, the application key or Shift+F1;
// - code blocks for single keys (SETKEY, run on key-up) and for the right mouse button (the
//   edit's own reaction to the right-button press is suppressed, the block runs);
// - the binding helpers __SCATTER and __GATHER for a window that fills its fields itself.
//
// A failing exit check consumes the loss of the focus: neither the window layer nor the owner
// hear of it (no EDITFOCUSCHANGE, no write into the record buffer) until the check passes.
//
// The blocks get the control as their only argument. Ownership: the owner window holds the
// control (gui::Window::addControl); the control holds its blocks.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/winmessage.h"
#include "platform/dbf/dbffile.h"
#include "platform/gui/color.h"
#include "platform/gui/font.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/value.h"

namespace fw {

// The value store's entries for the edits (keys EDITFONT, BRUSHFOCUS, BRUSHNOTFOCUS of the
// second store). The main program stores none of them: an empty entry means the edit keeps the
// form's font and the platform's own background. The program sets them once at start-up.
struct EditLook {
    std::optional<gui::Font> EDITFONT;
    std::optional<gui::Color> BRUSHFOCUS;
    std::optional<gui::Color> BRUSHNOTFOCUS;
};
void setEditLook(const EditLook& look);
const EditLook& editLook();

// The caption a context-menu entry pastes: its text without access-key marks ("&&" shows one
// "&") and without the key text behind a tab.
std::string captionOf(std::string_view itemText);

class SLESTANDARD : public gui::SingleLineEdit {
public:
    using Block = std::function<rt::Value(SLESTANDARD&)>;

    // INIT: the platform edit on the owner's surface, an empty key table, the font EDITFONT.
    SLESTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~SLESTANDARD() override;

    // Appends {key, block} to the key table; a later pair for the same key is never reached.
    SLESTANDARD& SETKEY(int keyCode, Block block);
    SLESTANDARD& SETRIGHTMOUSEKEY(Block block);
    void WHENBLOCK(Block block) { whenBlock_ = std::move(block); }
    void VALIDBLOCK(Block block) { validBlock_ = std::move(block); }

    // The platform edit's read-only state; the background becomes BRUSHNOTFOCUS either way.
    void READONLY(bool readOnly);
    bool READONLY() const { return isReadOnly(); }
    // The platform edit's picture; the field then counts as unchanged.
    void PICTURE(std::string_view picture);

    // The field spec: its type decides the overwrite mode on focus ("N" and "D"
    // overwrite) and the empty value of an unbound field. Also sets the value type.
    void FIELDSPEC(const std::optional<dbf::FieldSpec>& spec);
    const std::optional<dbf::FieldSpec>& FIELDSPEC() const { return fieldSpec_; }

    // The messages of the control (see winmessage.h): context-menu commands, focus, the
    // navigation keys, Return, the right button. Answers 1 for a consumed message.
    long DISPATCH(WinEvent& event);

    void KEYUP(gui::KeyEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    // Background and overwrite mode by focus and field type; the caret goes to the start on
    // entering the field unless the field is numeric. The focus coming back with the window (a
    // box about what was typed closed, another window left) is no entering: the caret stays
    // where the user left it, so that Backspace takes the last character typed.
    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    // Table to field: a field bound to its window's server shows the field's value, a text
    // without its trailing blanks, and counts as unchanged; an unbound field without a value
    // but with a field spec gets the empty value of that field spec's type.
    void __SCATTER();  // NOLINT(bugprone-reserved-identifier): the program's own name
    // Field to table: a changed field bound to its window's server writes its value into the
    // record buffer and answers whether the server took it; an unchanged or unbound field
    // writes nothing and answers true.
    bool __GATHER();  // NOLINT(bugprone-reserved-identifier): the program's own name

    // Shows the context menu (when one is set) with its top-left corner at a screen position.
    void showContextMenu(gui::Point screenPosition);

protected:
    // The look the edit takes its backgrounds from on each focus change and read-only switch:
    // editLook(). A program that keeps the look elsewhere (the commission program: in the
    // value store) answers its own; its constructor applies the font.
    virtual EditLook look() const { return editLook(); }

private:
    // The type letter of the field: its spec's, else its bound field's; 0 for none.
    char fieldType() const;
    void pasteCaption(int itemId);
    void postNextField(bool forward);

    std::vector<std::pair<int, Block>> keys_;
    Block rightMouseBlock_;
    Block whenBlock_;
    Block validBlock_;
    std::optional<dbf::FieldSpec> fieldSpec_;
    // The field was entered once, and the focus it got last came back with the window.
    bool entered_ = false;
    bool windowReturn_ = false;
    MessageHook hook_;
};

}  // namespace fw
