#pragma once
// The commission build's progress dialogs.
//
// DLGPROGRESS2: the modeless bar with one text line that the long jobs of the commission
// program show (preparing the broker agreements or the commission scheme, saving an
// allocation). It is the main program's layout (fw::DLGPROGRESS2_VO) with its own behaviour: a
// mode decides whether the text of INIT goes into the line (NOCHANGE) or becomes the caption
// (any other mode), UPDATEBAR replaces the line with its text only in mode CHANGE, and the
// dialog carries no window icon.
//
// DLGPROGRESS: the feedback dialog "Feedback" on DLGWINDOW: an animation, a text line, a
// percentage, a bar from 1 to 100 and the button "&Abbruch". The user's cancel request (the
// button, Escape, the close box) only sets a flag that the next update answers with false; the
// job decides whether it stops and ends the dialog itself with ENDDIALOG.
//
// Both let the dialog handle its events at every update so that it repaints, drop the user's
// input meant for any other window and hold back that window's other events meanwhile
// (fw::processProgressEvents): no command or handler of another window runs in the middle of
// the job.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/commission/dlgwindow.h"
#include "framework/dlgprogress2.h"

namespace gui {
class CustomControl;
class FixedText;
class ProgressBar;
class PushButton;
}  // namespace gui

namespace fwc {

class DLGPROGRESS2 : public fw::DLGPROGRESS2_VO {
    TARVIK_COMMANDS
public:
    // The bar runs from minimum to maximum and has the focus. mode: "NOCHANGE", "CHANGE" or
    // another symbol (any case).
    DLGPROGRESS2(gui::Window* owner, int minimum, int maximum, const rt::Symbol& mode,
                 std::string_view text);

    // Sets the bar; in mode CHANGE the line shows the text. Then lets pending events run.
    DLGPROGRESS2& UPDATEBAR(int position, std::string_view text);
    DLGPROGRESS2& ENDDIALOG();

    const rt::Symbol& mode() const { return mode_; }

private:
    rt::Symbol mode_;
};

// The layout: form "dlgProgress_vo", 203 x 74 dialog units, caption "Feedback", modeless.
class DLGPROGRESS_VO : public DLGWINDOW {
    TARVIK_COMMANDS
public:
    explicit DLGPROGRESS_VO(gui::Window* owner);

protected:
    gui::FixedText* placeholder_;    // 100 TXTAVI, the animation's place
    gui::FixedText* feedback_;       // 101 TXTFEEDBACK
    gui::FixedText* percent_;        // 102 TXTPERCENT
    gui::ProgressBar* bar_;          // 103 BARFEEDBACK
    gui::PushButton* cancelButton_;  // 104 PSHCANCEL
};

class DLGPROGRESS : public DLGPROGRESS_VO {
    TARVIK_COMMANDS
public:
    // The result ENDDIALOG ends the dialog with.
    static constexpr int kEndResult = 99;

    explicit DLGPROGRESS(gui::Window* owner);
    ~DLGPROGRESS() override;

    // false also disables the cancel button (true does not enable it again).
    DLGPROGRESS& CANCEL(bool allowed);
    bool CANCEL() const { return cancelAllowed_; }
    // The total UPDATEBAR relates its value to.
    std::uint32_t COUNT() const { return count_; }
    void COUNT(std::uint32_t count) { count_ = count; }
    bool PERCENT() const { return percentOn_; }
    void PERCENT(bool on) { percentOn_ = on; }

    // Lets pending events run, sets the bar to value x 100 / COUNT and, when the position
    // changed, the percentage. With COUNT 0 the bar stays where it is. Answers false once the
    // user asked to cancel.
    bool UPDATEBAR(double value);
    // The same with the bar at ten times the value; when the position changed and a text is
    // given, the text line shows it.
    bool UPDATE(double value, const std::optional<std::string>& text = std::nullopt);
    // Lets pending events run and sets the text line.
    bool UPDATETEXT(std::string_view text);

    // The cancel request: set, never reset; the dialog stays open.
    void PSHCANCEL();
    bool cancelRequested() const { return cancelRequested_; }

    // Escape (the cancel command) requests cancelling, whether or not the button is enabled.
    long DISPATCH(fw::WinEvent& event) override;

    // Releases the animation and ends the dialog with kEndResult, once.
    DLGPROGRESS& ENDDIALOG();

    // The animation's pictures are loaded (from INIT until ENDDIALOG).
    bool animationLoaded() const;
    bool animationRunning() const;

private:
    // Sets the bar, then shows the position when it changed.
    bool moveBar(double position, const std::optional<std::string>& text);

    std::uint32_t count_ = 0;
    std::uint32_t lastPercent_ = 0;
    bool cancelRequested_ = false;
    bool percentOn_ = true;
    bool cancelAllowed_ = true;
    gui::CustomControl* animation_ = nullptr;
};

}  // namespace fwc
