#pragma once
// BRWSTANDARD: the framework's data browser — the grid of the grid kit as a data window's
// browse view (CREATEBROWSER puts it there), which hands double-clicks, the Return key, other
// keys and the request for a context menu on to the window that owns it, and answers
// questions about the pixel geometry of its columns.
//
// Owner protocol. The browser reports to its owner window, each time only when the window has
// a method of that name:
//   CELLDOUBLECLICK  a double-click on a row (or Return, see below); when the owner has none,
//                    the owner's owner gets it. A window has it when it derives from
//                    grid::BrowserOwner or has a command CELLDOUBLECLICK.
//   ONRETURNKEYUP    Return released in the grid: ReturnKeyUpOwner, or a command of the name.
//                    A window without it gets CELLDOUBLECLICK instead, so that Return acts like
//                    a double-click.
//   ONKEYUP          any other key released in the grid, with the character it types as a
//                    text of one character: KeyUpOwner. Keys that type no character are not
//                    reported.
// A window that wants none of these defines none of them.
//
// Columns are numbered from 1 in display order in every geometry operation.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/grid/browser.h"
#include "platform/gui/geometry.h"

namespace fw {

// A window that wants to hear that Return was released in its browser.
class ReturnKeyUpOwner {
public:
    virtual ~ReturnKeyUpOwner() = default;
    virtual void ONRETURNKEYUP() = 0;
};

// A window that wants to hear of the other keys released in its browser.
class KeyUpOwner {
public:
    virtual ~KeyUpOwner() = default;
    // character: the typed character as UTF-8 text of one character.
    virtual void ONKEYUP(const std::string& character) = 0;
};

// What the browser's DISPATCH answers itself; everything else reaches the grid unchanged.
struct BrowserMessage {
    enum class Kind {
        SetFocus,     // the grid got the keyboard focus
        ReturnKeyUp,  // Return was released in the grid
        KeyUp,        // another key was released in the grid
        ContextMenu,  // the user asked for a context menu
        Other,
    };
    Kind kind = Kind::Other;
    // KeyUp: the character the key types (0 for none).
    char32_t character = 0;
    // ContextMenu: where, on the screen.
    gui::Point screenPosition;
    // ReturnKeyUp, KeyUp: the key event, which the grid's own handling passes on; may be null.
    gui::KeyEvent* key = nullptr;
};

class BRWSTANDARD : public grid::Browser {
public:
    // Made like the grid: on the owner window, with a control id and name.
    BRWSTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~BRWSTANDARD() override;

    // The owner's CELLDOUBLECLICK when it has one, else the owner's owner's, else nothing.
    // Returns the browser.
    BRWSTANDARD& CELLDOUBLECLICK();

    // Answers the messages above, then lets the grid's own handling run with the same message
    // and returns what that answers (true when it told the owner window).
    //   SetFocus     the owner window repaints at once;
    //   ReturnKeyUp  the owner's ONRETURNKEYUP, or else CELLDOUBLECLICK();
    //   KeyUp        the owner's ONKEYUP with the character;
    //   ContextMenu  the browser's context menu, when it has one, pops up with the owner's
    //                owner (the owner when it has none) receiving its commands.
    bool DISPATCH(const BrowserMessage& message);

    // Pixels: the sum of the widths of columns 1 .. n-1 (0 for the first column).
    std::uint32_t GETXPOS(int column) const;
    // Pixels: the width of the column; without a column the sum of all column widths.
    std::uint32_t GETWIDTH(int column) const;
    std::uint32_t GETWIDTH() const;
    // x: the owner window's origin plus GETXPOS; y: 0.
    gui::Point GETCOLORIGIN(int column) const;
    // The column's width and a height of 20 pixels.
    gui::Size GETCOLSIZE(int column) const;

    // The grid's events, routed through DISPATCH and CELLDOUBLECLICK.
    void KEYUP(gui::KeyEvent& event) override;
    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;

protected:
    void cellDoubleClicked(const grid::BrowserEvent& event) override;
    void contextMenuRequested(const grid::BrowserEvent& event, gui::Point screenPosition) override;

private:
    // The grid's own handling of a message.
    bool baseDispatch(const BrowserMessage& message);
    grid::BrowserEvent currentEvent();
};

}  // namespace fw
