// The frame of the list reports and the customer sheet: the job, its start and its page walk.
#include "main/reports/listframe.h"

#include <QString>

#include <algorithm>
#include <utility>

#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

std::string currencyWordOf(dbf::DbServer& server) {
    // The field test comes first so that fieldGet is asked only for a field the table has; at the
    // end of the data there is no current record to read. A value that is no string goes to
    // currencyWord as an empty text.
    if (server.fieldPos("WAEHRUNG") == 0 || server.eof()) return "DM";
    const rt::Value value = server.fieldGet("WAEHRUNG");
    return currencyWord(value.isString() ? value.asString() : std::string());
}

// --- ReportJob ------------------------------------------------------------------------------

ReportJob::ReportJob(gui::Window* owner, Frame frame) : owner_(owner), frame_(std::move(frame)) {}

void ReportJob::start(int mode) {
    startJob(owner_, *this, mode, frame_);
}

bool ReportJob::record(report::PageTarget& target, report::OutputKind kind) {
    return runJob(*this, frame_, target, kind, {}, owner_);
}

bool ReportJob::exportPdf(const std::string& path, std::string* error) {
    return exportJobPdf(*this, frame_, path, error, owner_);
}

// noted starts at the current record and is renewed before each page walked, so ranOut goes back
// to where the last page began. The callbacks hold it by reference and are valid only during this
// call.
long ReportJob::PRINTSETPAGE(fw::RPPRINTER& device, long page) {
    std::uint32_t noted = position();
    return runToPage(device, *this, page,
                     {.laidOut = device.CURRENTPAGENUMBER(),
                      .restart = [this] { rewind(); },
                      .more = [this] { return !dataAtEnd(); },
                      .beforePage = [&] { noted = position(); },
                      .ranOut = [&] { returnTo(noted); }});
}

long ReportJob::endForLackOfRoom() {
    reportPageTooSmall(owner_, roomMessageShown_);
    return -2;
}

}  // namespace reports
