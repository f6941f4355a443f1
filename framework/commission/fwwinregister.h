#pragma once
// What area of the commission build's class library offers by name: the control classes forms
// may name in their rows (CMBSTANDARD, CHKSTANDARD, MLESTANDARD, RDBSTANDARD) and the printer
// choice dialog DLGPRINTER (fw::runDialog, answering its result). Call once at start-up,
// before the first form is built; calling it again does no harm.

namespace fwc {

void registerWinClasses();

}  // namespace fwc
