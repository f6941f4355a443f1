// The clerk's message about records a table's header does not count.
#include "framework/hiddenrecordsnotice.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/dbf/dbsettings.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"

namespace fw {

void tellHiddenRecords() {
    auto told = std::make_shared<std::set<std::string>>();
    dbf::dbSettings().hiddenRecordsNotice = [told](const dbf::HiddenRecordsNotice& notice) {
        // Every window opens the table anew: once is enough.
        if (!told->insert(notice.table).second) return;
        gui::messageBox(nullptr, gui::BoxKind::Warning, kHiddenRecordsTitle,
                        dbf::hiddenRecordsText(notice.table, notice.count));
    };
}

void stopTellingHiddenRecords() {
    dbf::dbSettings().hiddenRecordsNotice = nullptr;
}

HiddenRecordsNoticeSilenced::HiddenRecordsNoticeSilenced()
    : saved_(std::exchange(dbf::dbSettings().hiddenRecordsNotice, nullptr)) {}

HiddenRecordsNoticeSilenced::~HiddenRecordsNoticeSilenced() {
    dbf::dbSettings().hiddenRecordsNotice = std::move(saved_);
}

}  // namespace fw
