#pragma once
// What the main program registers by name before its main window opens: the pictures and
// control classes its forms name, the page classes its windows' tab lists name, and the windows
// and dialogs that the main window's commands reach. The program's main calls it once; a test
// that starts as the program does calls it too. Calling it again does no harm.
//
// A tab row names its page by class (a tab TABBROWSER shows a page of class TABBROWSER, made when
// the tab is first selected); a class missing here leaves that tab an empty placeholder for
// good, so every page class a tab list of the program names is registered here.

namespace shell {

void registerProgramClasses();

}  // namespace shell
