#pragma once
// DLGLAUFZEITBALKEN: the modeless progress window "Status..." of a long job that runs in the
// program's one message loop (the table reorganisation, the evaluation of received
// commissions): the job's text, a bar and a percent text.
//
//   prov::DLGLAUFZEITBALKEN bar(owner, 1, 11, "Dateien Reorganisieren/Indizieren...");
//   bar.show();
//   for (...) bar.UPDATE(step, "");   // lets the window handle its events
//   bar.ENDDIALOG();
//
// No button or key of the dialog ends or cancels the job; while UPDATE lets its events run,
// input meant for other windows is dropped and their other events wait (fw::processProgressEvents),
// so no window whose tables the job writes can be changed or closed meanwhile.

#include <memory>
#include <string_view>

#include "platform/gui/dialogwindow.h"

namespace gui {
class FixedText;
class ProgressBar;
}  // namespace gui

namespace prov {

// Form "dlgLaufzeitbalken_vo", 296 x 30 dialog units, caption "Status...".
class DLGLAUFZEITBALKEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGLAUFZEITBALKEN_VO(gui::Window* owner);

protected:
    gui::FixedText* txtAnzeige_;     // 100 TXTANZEIGE
    gui::ProgressBar* prgLaufzeit_;  // 101 PRGLAUFZEIT
    gui::FixedText* txtProzent_;     // 102 TXTPROZENT
};

class DLGLAUFZEITBALKEN : public DLGLAUFZEITBALKEN_VO {
    TARVIK_COMMANDS
public:
    // The bar's range is lowest to highest; the job text goes into text 100, the percent text
    // shows "0%".
    DLGLAUFZEITBALKEN(gui::Window* owner, int lowest, int highest, std::string_view text);

    // Sets the bar (outside the range: the nearest end) and the percent text (empty empties
    // it), then lets pending events run.
    void UPDATE(int position, std::string_view percentText);
    void ENDDIALOG();
};

// Opens the progress window with its first UPDATE and keeps it until ENDE.
class LAUFZEIT {
public:
    LAUFZEIT();
    ~LAUFZEIT();
    LAUFZEIT(const LAUFZEIT&) = delete;
    LAUFZEIT& operator=(const LAUFZEIT&) = delete;

    // The first call creates and shows the window with owner, range and job text; every call
    // passes position and percent text on. Later calls ignore the first four arguments.
    void UPDATE(gui::Window* owner, int lowest, int highest, std::string_view text, int position,
                std::string_view percentText);
    // Ends the window; nothing before the first UPDATE.
    void ENDE();

    DLGLAUFZEITBALKEN* ODLGLAUFZEITBALKEN() const { return dialog_.get(); }

private:
    std::unique_ptr<DLGLAUFZEITBALKEN> dialog_;
    bool first_ = true;
};

}  // namespace prov
