#pragma once
// DLGWINDOW: the base of the commission program's own dialogs (the feedback dialog, the
// printer choice).
//
// Beyond the layer's gui::DialogWindow it brings:
// - a validity flag (VALID): while it is false ENDDIALOG does nothing, so the dialog can be
//   ended neither by code nor by Escape, and the close entry is grey when the menu opens
//   (MENUINIT). The commission build's single-line edit drives it through fw::FieldOwner and
//   names itself the dialog's CURRENTCONTROL while its value fails its check;
// - the cancel command: Escape and the close box reach DISPATCH as the command with the
//   identifier 2, which runs the dialog's method PSHCANCEL when its class has one and ends the
//   dialog with 2 otherwise;
// - a key list (SETKEY) that records pairs for the dialog's subclasses; the class reads none;
// - CENTER over the owner's size, or on the screen.
//
// The screen helpers GETSCREENX and GETSCREENY and CAST2PSZ live here too.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/fieldowner.h"
#include "framework/winmessage.h"
#include "platform/gui/dialogwindow.h"
#include "platform/runtime/value.h"

class QObject;

namespace fwc {

// The identifier of the cancel command (Escape, a button with that id).
inline constexpr int IDCANCEL = 2;

class DLGWINDOW : public gui::DialogWindow, public fw::FieldOwner {
    TARVIK_COMMANDS
public:
    // owner: nullptr for none. modal: shown through the modal driver (true) or modeless.
    explicit DLGWINDOW(gui::Window* owner, bool modal = true);
    ~DLGWINDOW() override;

    gui::Control* CURRENTCONTROL() const { return currentControl(); }
    void CURRENTCONTROL(gui::Control* control) { setCurrentControl(control); }

    bool VALID() const override { return valid_; }
    // Stores the flag and nothing else; the close entry follows it at the next MENUINIT.
    void VALID(bool valid) override { valid_ = valid; }
    bool FIELDKEYS() const override { return fieldKeys(); }
    void FIELDKEYS(bool on) override { setFieldKeys(on); }

    // Ends the dialog with the result, only while it is valid.
    DLGWINDOW& ENDDIALOG(int result = 0);

    // Appends {key, meaning}; the same key twice gives two entries.
    DLGWINDOW& SETKEY(const rt::Value& key, const rt::Value& meaning);
    const std::vector<std::pair<rt::Value, rt::Value>>& SETKEY() const { return keys_; }

    // The messages of the dialog: the command message with wParam exactly IDCANCEL runs
    // PSHCANCEL when the class has it, else ENDDIALOG(2). A command that carries a
    // notification code in its high word is not the cancel command. Answers 1 when it handled
    // the message.
    virtual long DISPATCH(fw::WinEvent& event);

    // Greys (VALID false) or enables the close entry: the close box and Alt+F4.
    void MENUINIT(const gui::Event& event) override;
    // The close box and Alt+F4 are the cancel command; the dialog itself decides whether it
    // ends, so the answer is always false.
    bool QUERYCLOSE(const gui::Event& event) override;

    // Centres the dialog over its owner's size: an owner smaller than the dialog is shown in
    // its normal state first. Without an owner the dialog is centred on the screen. A dialog
    // larger than the area starts at its top-left corner; odd differences round down.
    DLGWINDOW& CENTER();

private:
    class EscapeFilter;
    bool valid_ = true;
    std::vector<std::pair<rt::Value, rt::Value>> keys_;
    EscapeFilter* escapeFilter_ = nullptr;
};

// Width and height of the screen in pixels.
int GETSCREENX();
int GETSCREENY();

// The same characters as a zero-terminated text for a platform function that takes a text
// pointer (c_str()); the text ends at the first NUL character, as that function would read it.
std::string CAST2PSZ(std::string_view text);

}  // namespace fwc
