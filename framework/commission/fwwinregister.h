#pragma once
// What area of the commission build's class library offers by name: the control classes forms
// may name in their rows (CMBSTANDARD, CHKSTANDARD, MLESTANDARD, RDBSTANDARD) and the printer
// choice dialog DLGPRINTER (fw::runDialog, answering its result). Call once at start-up,
// before the first form is built; calling it again does no harm.

namespace fwc {

void registerWinClasses();
// The control classes alone, for a window whose form names them: its form then never depends
// on what the start-up registered, and no other registration (DLGPRINTER) is touched.
void registerWinControls();

}  // namespace fwc
