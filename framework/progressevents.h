#pragma once
// The events a long job lets run while it reports progress. The job runs in the program's one
// message loop, so its progress dialog handles pending events at every update: painting,
// timers and the dialog's own buttons. Input meant for any other window is dropped meanwhile,
// so that no command, key or close box can close or change a window whose tables the job is
// writing.

class QWidget;

namespace fw {

// Handles the application's pending events, dropping mouse, key, wheel and close input that
// is not meant for dialog (its frame and everything in it).
void processProgressEvents(const QWidget* dialog);

}  // namespace fw
