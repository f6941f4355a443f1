#pragma once
// What the customer register offers the rest of the program by name: the customer window
// DTAADRESS for the main window's "Kunden" commands and the page classes its tab rows name.
// The program's main calls it after shell::registerProgramClasses; calling it again does no
// harm. Page classes of this folder that other work adds register themselves here as well.

namespace customers {

void registerCustomerClasses();

}  // namespace customers
