#pragma once
// VERTRAGSVERLAENGERUNG: the daily contract renewal as the start window's command runs it,
// with its progress dialog "Verträge überarbeiten..." and the once-a-day guard
// (contractrenewal.h). Contracts left out because another workstation held them are named in
// one information box afterwards.

namespace gui {
class Window;
}  // namespace gui

namespace contracts {

// owner: the main window, owner of the progress dialog.
void VERTRAGSVERLAENGERUNG(gui::Window& owner);

}  // namespace contracts
