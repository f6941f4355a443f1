// Laying out a report's pages up to the one asked for, as every report's PRINTSETPAGE does.
#include "framework/pagewalk.h"

#include "framework/rpprinter.h"

namespace fw {

long runToPage(RPPRINTER& device, PageCallbacks& report, long wanted, const PageWalk& walk) {
    long done = walk.laidOut;
    if (wanted <= done || wanted <= 1) {
        walk.restart();
        done = 0;
    }
    const auto more = [&] { return !walk.more || walk.more(); };
    while (done + 1 < wanted && more()) {
        if (walk.beforePage) walk.beforePage();
        device.PROW(0);
        device.PCOL(0);
        report.PRINTPAGEHEADER(device, false);
        if (report.PRINTPAGEBODY(device, false) != -1) break;
        ++done;
    }
    if (walk.ranOut && !more()) walk.ranOut();
    return done + 1;
}

}  // namespace fw
