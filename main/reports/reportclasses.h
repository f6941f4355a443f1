#pragma once
// What the printouts offer the rest of the program by name: the reports, the print-choice
// dialogs and the letter dialogs that the customer, contract, insurer and broker windows open
// through the class registry. The program's main calls it after the line classes; calling it
// again does no harm.

namespace reports {

void registerReportClasses();

}  // namespace reports
