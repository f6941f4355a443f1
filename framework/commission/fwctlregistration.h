#pragma once
// The one registration of this part of the commission program's class library, called once at
// start-up before the first form is built (calling it again does no harm):
// - form rows that name "SLESTANDARD" build the commission program's edit (fwc::SLESTANDARD);
// - form rows that name one of the owner-drawn push buttons ("MLPUSHBUTTONBMP",
//   "MLPUSHBUTTONICON", "OKPUSHBUTTON", ...) build that button;
// - the program's own pictures (fwctlresources.h) become known to the window layer by name, so
//   that form rows, buttons and icons find "ATARVIK", "bmpPWKey", ... .

namespace fwc {

void registerCtlClasses();

}  // namespace fwc
