// Setting up the printer device for a printout and starting its preview or its print.
#include "framework/printjob.h"

namespace fw {

void preparePrintDevice(RPPRINTER& device, const PrintJobSetup& job) {
    device.UNITOFMEASURE(unit::Centimetre);
    device.LANDSCAPE(job.landscape);
    device.LEFTMARGIN(job.leftMargin);
    device.RIGHTMARGIN(job.rightMargin);
}

bool outputPrintJob(gui::Window* owner, PageCallbacks& report, int mode, const PrintJobSetup& job) {
    if (mode != 1 && mode != 2) return false;
    RPPRINTER device(owner, report);
    if (!device.ISVALID()) return false;
    preparePrintDevice(device, job);
    if (mode == 2)
        return device.PRINTPREVIEW(job.jobName, job.fileName, job.title, job.progress, false, false,
                                   false, 1, rt::Value(2));
    return device.PRINT(job.jobName, job.fileName, job.title, job.progress, false, false);
}

}  // namespace fw
