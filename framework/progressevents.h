#pragma once
// The events a long job lets run while it shows progress. A job (a save, a run) works in the
// program's one message loop, so its progress window repaints and takes its own clicks only
// when the job hands the loop a turn: at every update, through processProgressEvents. Nothing
// meant for another window runs inside the job:
// - the user's input there (keys, clicks, the wheel, a close box, a drop) is dropped, so that no
//   command can start in the middle of the job;
// - its relayouts and repaints, activation and focus changes, the program's deferred calls
//   (gui::later) and its timers' ticks are held back and come in their order once the progress
//   window has gone (each timer ticks once then, so that the status bar's clock is right at
//   once), and nothing of it is painted meanwhile; a part of it the window system shows again
//   (a menu or box closed over it, the progress window moved away) shows its last painted image
//   at once, so that nothing stays drawn over it.
// The hold starts with the first update and lasts until the progress window hides or goes,
// also inside the loop of a message box the job shows (the box itself takes its input). An
// update asked for while another update handles its events makes no loop of its own. Only Qt's
// own queued calls within a window and deferred deletions run, by Qt's rules.

class QWidget;

namespace fw {

// Whether the progress window takes the user's input (a cancel button, its close box) or shows
// progress only, as a dialog that shows its own bar while its buttons must wait.
enum class ProgressInput { Taken, Dropped };

// Handles the application's pending events for the progress window dialog (its frame and
// everything in it), holding back or dropping what is meant for any other window.
void processProgressEvents(QWidget* dialog, ProgressInput input = ProgressInput::Taken);

}  // namespace fw
