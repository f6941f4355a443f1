#include "main/reports/reportclasses.h"

#include "main/reports/listregistrations.h"
#include "main/shell/serviceregistry.h"

namespace reports {

void registerReportClasses() {
    // Each report and dialog registers itself here under its class name.
    registerListReports();
}

}  // namespace reports
