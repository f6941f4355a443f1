// The clerk's message about an entry the table engine moved out of the way.
#include "framework/setasidenotice.h"

#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"

namespace fw {

std::string setAsideText(const dbf::SetAsideNotice& notice) {
    if (notice.copyKept) {
        return "„" + notice.path + "“ war " + notice.why + ".\r\n\r\nEine Kopie liegt in „" +
               notice.movedTo + "“.";
    }
    return "An der Stelle von „" + notice.path + "“ stand " + notice.why +
           ". Es wurde weder geöffnet noch beschrieben, sondern nach „" + notice.movedTo +
           "“ beiseitegelegt.\r\n\r\nEs bleibt dort liegen, bis Sie es selbst entfernen.";
}

void tellSetAsideEntries() {
    dbf::dbSettings().setAsideNotice = [](const dbf::SetAsideNotice& notice) {
        gui::messageBox(nullptr, gui::BoxKind::Warning, kSetAsideTitle, setAsideText(notice));
    };
}

void stopTellingSetAsideEntries() {
    dbf::dbSettings().setAsideNotice = nullptr;
}

}  // namespace fw
