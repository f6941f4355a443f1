#pragma once
// DLGPROGRESS: the modeless progress dialog of a long job that may be cancelled (the table
// creation and reorganisation): a bar, a status line, the button "Abbruch" and a running
// animation of pages flying from folder to folder.
//
// The job runs in the program's one message loop, so the dialog reacts only while the job
// reports progress: UPDATE sets bar and status line and then lets the dialog handle its events
// — a click on "Abbruch" among them, which sets the cancel flag — while every other window's
// wait (fw::processProgressEvents). The job reads
// CANCEL where it can stop, and ends the dialog itself with ENDDIALOG.
//
//   fw::DLGPROGRESS progress(owner, 0, int(tables.size()), "Reorganisation");
//   progress.show();
//   for (...) { progress.UPDATE(i, name); if (progress.CANCEL()) break; ... }
//   progress.ENDDIALOG();
//
// The job owns the dialog (on the stack or in a unique_ptr). When the user closes it through
// its close box, it disappears and, as the wish to stop is plain, the cancel flag is set; the
// object stays until the job drops it, so that the job's further UPDATE calls are harmless.

#include <string_view>

#include "platform/gui/dialogwindow.h"
#include "platform/runtime/value.h"

namespace gui {
class CustomControl;
class FixedText;
class ProgressBar;
class PushButton;
}  // namespace gui

namespace fw {

// The layout: form "dlgProgress_vo", 262 x 80 dialog units, centred on the screen.
class DLGPROGRESS_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    // extra: handed over by the window editor's convention; the layout does not use it.
    explicit DLGPROGRESS_VO(gui::Window* owner, const rt::Value& extra = {});

protected:
    gui::ProgressBar* bar_;          // 100 BAR1
    gui::PushButton* cancelButton_;  // 101 PSHCANCEL
    gui::FixedText* placeholder_;    // 102 TXT1, the animation's place
    gui::FixedText* statusLine_;     // 103 TXTDATEIEN
};

class DLGPROGRESS : public DLGPROGRESS_VO {
    TARVIK_COMMANDS
public:
    // The bar runs from minimum to maximum; caption: the dialog's title.
    DLGPROGRESS(gui::Window* owner, int minimum, int maximum, std::string_view caption);
    ~DLGPROGRESS() override;

    // Sets the bar (a position outside the range shows as the nearest end) and the status line,
    // then lets the dialog handle its events (fw::processProgressEvents). Returns the dialog.
    DLGPROGRESS& UPDATE(int position, std::string_view text);
    // Sets the status line alone, the dialog sized and centred for it while it is not shown yet,
    // so that it shows at once as it stays; handles no event.
    void STATUS(std::string_view text);
    // The user asked to stop: set by the first click on "Abbruch" (or by closing the dialog),
    // never reset.
    bool CANCEL() const { return cancel_; }
    // The cancel button's handler: sets the cancel flag; the dialog stays open.
    void PSHCANCEL();
    // Releases the animation, then closes the dialog.
    void ENDDIALOG();

    // The animation's pictures are loaded (from the constructor until ENDDIALOG).
    bool animationLoaded() const;
    bool animationRunning() const;

    bool QUERYCLOSE(const gui::Event& event) override;

private:
    // Gives the status line the room its text needs to be read whole.
    void fitStatusLine();

    gui::CustomControl* animation_ = nullptr;  // control 5000 in the place of TXT1
    bool cancel_ = false;
};

}  // namespace fw
