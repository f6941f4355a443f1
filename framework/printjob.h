#pragma once
// How a printout drawn on RPPRINTER starts: the page set-up in centimetres and the names its job
// shows, then the preview in a child window of the program or the print without preview.

#include "framework/rpprinter.h"

namespace fw {

struct PrintJobSetup {
    const char* jobName;   // the report's name, e.g. "rptAbrechnungVermittler"
    const char* fileName;  // the print file, e.g. "Abrechnung.PRN"
    const char* title;     // the job's title, e.g. "Druck Abrechnung"
    const char* progress;  // shown while printing, e.g. "Drucke Abrechnung ..."
    bool landscape = false;
    double leftMargin = 1.0;
    double rightMargin = 1.0;
};

// Centimetres, the orientation and the margins of the job.
void preparePrintDevice(RPPRINTER& device, const PrintJobSetup& job);
// mode 2 preview, 1 print without preview, anything else nothing. False when nothing was output.
bool outputPrintJob(gui::Window* owner, PageCallbacks& report, int mode, const PrintJobSetup& job);

}  // namespace fw
