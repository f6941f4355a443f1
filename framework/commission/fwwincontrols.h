#pragma once
// The commission build's refinements of the platform's controls:
// - CMBSTANDARD, a combo box in the program's edit font whose background shows the focus;
// - CHKSTANDARD, a check box that can be made read-only while its caption stays readable;
// - HASSTYLE, the test of a control's window style bits;
// - the status-bar clicks: a left or right click on a status-bar item tells the owner window
//   the item's name, when the owner wants to hear it (StatusBarClickOwner);
// - FLAT for toolbars, accepted without effect.
//
// The edit look (font EDITFONT, backgrounds BRUSHFOCUS and BRUSHNOTFOCUS) is the framework's
// one record of those value-store entries (fw::editLook); the start-up defaults fill it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fixedtext.h"
#include "platform/runtime/value.h"

namespace gui {
class ShellWindow;
class StatusBar;
class ToolBar;
struct MouseEvent;
}  // namespace gui

namespace fwc {

// Window style bits HASSTYLE knows.
namespace ws {
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20;
inline constexpr std::uint32_t ES_READONLY = 0x800;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
}  // namespace ws

// TRUE when the control's window style has any of the bits: BS_LEFTTEXT for a check box or
// radio button with its text left of the box, ES_READONLY for a read-only edit, WS_TABSTOP for
// a control reached by Tab, WS_DISABLED and WS_VISIBLE after its state. Changes nothing.
bool HASSTYLE(const gui::Control& control, std::uint32_t styleBits);

class CMBSTANDARD : public gui::ComboBox {
public:
    // The platform combo box, in the font EDITFONT (when the start-up set one), an edit part of
    // 15 pixels and a drop-down list of 200 pixels; its place stays where the form put it.
    CMBSTANDARD(gui::Window& owner, int id, std::string_view name = {}, bool editable = false);

    int EDITHEIGHT() const { return editHeight_; }
    // The height of the opened list, in pixels.
    int dropDownHeight() const { return dropDownHeight_; }

    // The platform's handling, then the background: BRUSHFOCUS while it has the focus and its
    // window is not read-only (a window without a read-only state counts as writable),
    // BRUSHNOTFOCUS otherwise.
    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;

private:
    int editHeight_ = 15;
    int dropDownHeight_ = 200;
};

namespace detail {
// The label laid over a read-only button's caption, so that it does not show greyed: made in
// the button's owner the first time it is needed (id -1), kept afterwards.
class ReadOnlyCaption {
public:
    // Switches the button: read-only disables it and shows the label, writable enables it and
    // hides the label.
    void apply(gui::Control& button, bool readOnly);
    void setText(std::string_view text);
    gui::FixedText* label() const { return label_; }

private:
    gui::FixedText* label_ = nullptr;
};
}  // namespace detail

namespace detail {
// A check box or radio button with the read-only switch of the commission build.
template <class Button>
class ReadOnlyButton : public Button {
public:
    ReadOnlyButton(gui::Window& owner, int id, std::string_view name = {})
        : Button(owner, id, name) {}

    bool READONLY() const { return readOnly_; }
    // Answers the stored flag.
    bool READONLY(bool readOnly) {
        readOnly_ = readOnly;
        caption_.apply(*this, readOnly);
        return readOnly_;
    }
    // The caption of the button and, when it exists, of the label over it.
    void CAPTION(std::string_view caption) { setText(caption); }
    void setText(std::string_view text) override {
        Button::setText(text);
        caption_.setText(text);
    }
    // The label over the caption; nullptr until the first switch to read-only.
    gui::FixedText* captionLabel() const { return caption_.label(); }

private:
    bool readOnly_ = false;
    ReadOnlyCaption caption_;
};
}  // namespace detail

class CHKSTANDARD : public detail::ReadOnlyButton<gui::CheckBox> {
public:
    using ReadOnlyButton::ReadOnlyButton;
};

// The owner window of a status bar that wants to hear of clicks on its items; each method is
// asked for only when the owner offers it (a window that derives from these).
class StatusBarLeftClickOwner {
public:
    virtual ~StatusBarLeftClickOwner() = default;
    virtual void ONLEFTMOUSEBUTTONDOWNINSTATUSBAR(const rt::Symbol& item) = 0;
};
class StatusBarRightClickOwner {
public:
    virtual ~StatusBarRightClickOwner() = default;
    virtual void ONRIGHTMOUSEBUTTONDOWNINSTATUSBAR(const rt::Symbol& item) = 0;
};

// A mouse button went down on the status bar at the event's position (pixels of the bar): the
// first item, in the order they were added, whose rectangle holds the position is reported to
// the owner for the left or the right button; a position outside every item reports nothing.
void STATUSBARMOUSEBUTTONDOWN(gui::StatusBar& bar, gui::Window& owner,
                              const gui::MouseEvent& event);

// Every status bar of the commission program passes its clicks on: routes the mouse presses on
// the shell's status bar (enabled first when it is not) to STATUSBARMOUSEBUTTONDOWN with the
// shell as owner.
void enableStatusBarClicks(gui::ShellWindow& shell);

// The toolbar's FLAT setting: accepted, nothing changes.
gui::ToolBar& FLAT(gui::ToolBar& toolbar, const rt::Value& value);

}  // namespace fwc
