#pragma once
// DLGPROGRESS2: the modeless progress dialog of a long job that cannot be cancelled (the
// backup's copying, the automatic contract renewal, the rebuilding of the reminder data): a bar
// and a status line.
//
// As with DLGPROGRESS, the job runs in the program's one message loop and the dialog reacts
// only inside UPDATE, which lets it handle its events while every other window's wait
// (fw::processProgressEvents). The job owns the dialog
// and ends it with ENDDIALOG; a user who closes it through its close box only hides it, and the
// job's further UPDATE calls are harmless.

#include <string_view>

#include "platform/gui/dialogwindow.h"
#include "platform/runtime/value.h"

namespace gui {
class FixedText;
class ProgressBar;
}  // namespace gui

namespace fw {

// The layout: form "dlgProgress2_vo", 262 x 36 dialog units, centred on the screen.
class DLGPROGRESS2_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    // extra: handed over by the window editor's convention; the layout does not use it.
    explicit DLGPROGRESS2_VO(gui::Window* owner, const rt::Value& extra = {});

protected:
    gui::ProgressBar* bar_;       // 100 BAR1
    gui::FixedText* statusLine_;  // 101 TXTDATEIEN
};

class DLGPROGRESS2 : public DLGPROGRESS2_VO {
    TARVIK_COMMANDS
public:
    DLGPROGRESS2(gui::Window* owner, int minimum, int maximum, std::string_view caption);

    // Sets the bar (a position outside the range shows as the nearest end) and the status line,
    // then lets the dialog handle its events (fw::processProgressEvents). Returns the dialog.
    DLGPROGRESS2& UPDATE(int position, std::string_view text);
    void ENDDIALOG();
};

}  // namespace fw
