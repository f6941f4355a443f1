// The date field with date typing and a check of the text typed so far.
#include "framework/sledatum.h"

#include <QString>

#include "framework/datetyping.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace fw {

// The member order matters: type_ is initialised before hook_, whose callback runs DISPATCH, and
// DISPATCH reads type_.
SLEDATUM::SLEDATUM(gui::Window& owner, int id, std::string_view name, std::string_view type)
    : gui::SingleLineEdit(owner, id, name),
      type_(type),
      hook_(*this, [this](WinEvent& e) { return DISPATCH(e); }) {
    if (type_ == "D") {
        setValueType('D');
        // The guard lasts to the end of this block, so it covers the setText below, which also
        // puts the caret at the start.
        const gui::Window::QuietEvents quiet(owner);
        setText(QString::fromStdU32String(std::u32string(kBlankDate)).toStdString());
    }
}

SLEDATUM::~SLEDATUM() = default;

long SLEDATUM::DISPATCH(WinEvent& e) {
    return type_ == "D" ? DATEDISPATCH(e) : 0;
}

void SLEDATUM::setText(std::string_view text) {
    gui::SingleLineEdit::setText(text);
    setSelection(0, 0);
}

long SLEDATUM::DATEDISPATCH(WinEvent& e) {
    return dispatchDateTyping(*this, e);
}

bool SLEDATUM::ISVALIDDATUM() const {
    if (type_ != "D") return true;
    // Counted in code points, not UTF-8 bytes: "01.02.2024 " is trimmed to 10 and goes on to
    // isDateText, while "01.02.202" has 9 and fails on length alone, as empty text does.
    const std::u32string t = QString::fromStdString(rt::rtrim(text())).toStdU32String();
    return (t.size() == 8 || t.size() == 10) && isDateText(t);
}

}  // namespace fw
