#pragma once
// DLGLADEZEIT: the small wait box that a window shows while it builds itself in several slow
// steps — a message chosen by the kind of window, and a bar the window moves on after each step.
//
//   fw::DLGLADEZEIT wait(this, 1, 16, "MEMO");
//   wait.show();
//   for (...) { build a page; wait.UPDATE(++step); }
//   wait.ENDDIALOG();
//
// It has no close box: only the opener ends it. The opener owns the object.

#include <string_view>

#include "platform/gui/dialogwindow.h"

namespace gui {
class FixedText;
class ProgressBar;
}  // namespace gui

namespace fw {

// The layout: form "dlgLadezeit_vo", 344 x 33 dialog units, caption "Information", placed at
// 78,52 dialog units from the owner's client area (from the screen's corner without owner).
class DLGLADEZEIT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGLADEZEIT_VO(gui::Window* owner);

protected:
    gui::FixedText* message_;  // 100 TXTMELDUNG
    gui::ProgressBar* bar_;    // 101 BALKEN
};

class DLGLADEZEIT : public DLGLADEZEIT_VO {
    TARVIK_COMMANDS
public:
    // kind (any case): "GESELL" for the insurer window's contacts, "MEMO" for the memo window;
    // any other kind shows a general message.
    DLGLADEZEIT(gui::Window* owner, int minimum, int maximum, std::string_view kind);

    // Moves the bar (a position beyond the range shows as its end), then lets the box handle its
    // events; every other window's wait until the box is gone (fw::processProgressEvents).
    void UPDATE(int position);
    void ENDDIALOG();
};

}  // namespace fw
