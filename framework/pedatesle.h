#pragma once
// PEDATESLE: the date field of most forms. Its text is a date in the form DD.MM.YYYY, typed
// over a mask and stepped with single keys (the date typing of datetyping.h). Beyond that:
// - the keypad's + and - keys move a valid date one day on or back and mark the field as
//   changed (an empty or invalid text stays as it is);
// - the + and - characters of the main keyboard never change the date; on a text that is no
//   date they beep;
// - a double-click opens the date picker DLGCALENDAR below the field; a day chosen there
//   becomes the field's text, any other end of the picker leaves the field as it was.
// A read-only field is changed by no key and no double-click.

#include <string_view>

#include "framework/winmessage.h"
#include "platform/gui/singlelineedit.h"

namespace fw {

class PEDATESLE : public gui::SingleLineEdit {
public:
    // INIT: PICKERLEFT true, the platform edit showing the empty date; its value is a date.
    PEDATESLE(gui::Window& owner, int id, std::string_view name = {});
    ~PEDATESLE() override;

    // The picker opens at the field's left edge (else at its right edge).
    bool PICKERLEFT() const { return pickerLeft_; }
    void PICKERLEFT(bool left) { pickerLeft_ = left; }

    // The keypad keys, the +/- characters and the double-click; everything else goes to
    // DATEDISPATCH. Answers 1 for a consumed message.
    long DISPATCH(WinEvent& event);
    // The keypad step, for the keypad's + (107) and - (109).
    void KEYDOWN(gui::KeyEvent& event) override;
    // Runs the date picker (modal) and takes over the day chosen in it.
    void MOUSEBUTTONDOUBLECLICK(const gui::MouseEvent& event);
    // The date typing (datetyping.h).
    long DATEDISPATCH(WinEvent& event);
    // A text set by the program leaves the caret at the start, where typing begins.
    void setText(std::string_view text) override;
    void SHOW() { show(); }

private:
    void stepDays(int days);

    bool pickerLeft_ = true;
    MessageHook hook_;
};

}  // namespace fw
