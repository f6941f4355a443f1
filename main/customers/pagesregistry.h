#pragma once
// The data pages of the customer window, made by class name through the framework's page
// registry (fw::registerPageClass): the window's tab rows name TABFAMILIE, TABBANK,
// TABBETRIEB, TABSTEUERBERATER and TABNOTIZ and the tab control makes the page on first
// selection. The program calls this once at start, before the first customer window opens;
// calling it again does no harm.

namespace customers {

void registerPageClasses();

}  // namespace customers
