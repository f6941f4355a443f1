#pragma once
// SLEDATUM: a date field with the date typing of datetyping.h and a test of the text typed so
// far (ISVALIDDATUM). Its type code is "D"; a field made with any other type code is a plain
// edit: it types as the platform edit does and every text counts as valid.

#include <string>
#include <string_view>

#include "framework/winmessage.h"
#include "platform/gui/singlelineedit.h"

namespace fw {

class SLEDATUM : public gui::SingleLineEdit {
public:
    // INIT: the platform edit (tab stop, scrolling text); a "D" field shows the empty date and
    // its value is a date.
    SLEDATUM(gui::Window& owner, int id, std::string_view name = {}, std::string_view type = "D");
    ~SLEDATUM() override;

    const std::string& typeCode() const { return type_; }

    // For the type "D" the date typing; other types leave every message to the edit.
    long DISPATCH(WinEvent& event);
    long DATEDISPATCH(WinEvent& event);
    // A text set by the program leaves the caret at the start, where typing begins.
    void setText(std::string_view text) override;
    // Type "D": the text without trailing blanks has 8 or 10 characters and is a date. Any
    // other type: true.
    bool ISVALIDDATUM() const;

private:
    std::string type_;
    MessageHook hook_;
};

}  // namespace fw
