// The wait for a group's gate shown in a progress window.
#include "framework/gatewait.h"

#include <QApplication>

#include <algorithm>
#include <memory>

#include "framework/dlgprogress.h"
#include "platform/dbf/dbsettings.h"
#include "platform/os/paths.h"

namespace fw {

std::string gateWaitText(const std::string& anchor) {
    return "An einem anderen Arbeitsplatz wird gerade in die Tabellen zu „" +
           os::fileName(os::nativePath(anchor)) +
           "“ gespeichert. Bitte warten Sie einen Augenblick (Abbruch: nicht länger warten).";
}

void showGateWaits() {
    auto shown = std::make_shared<std::unique_ptr<DLGPROGRESS>>();
    dbf::dbSettings().gateWaiting = [shown](const dbf::GateWait& wait) {
        std::unique_ptr<DLGPROGRESS>& progress = *shown;
        if (wait.ended) {
            if (progress) progress->ENDDIALOG();
            progress.reset();
            return true;
        }
        if (wait.waited < kGateWaitShownAfter ||
            qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            return true;
        if (!progress) {
            progress = std::make_unique<DLGPROGRESS>(
                nullptr, 0, int(std::max<long long>(1, wait.wait.count())), kGateWaitCaption);
            progress->show();
        }
        progress->UPDATE(int(wait.waited.count()), gateWaitText(wait.anchor));
        return !progress->CANCEL();
    };
}

void stopShowingGateWaits() {
    dbf::dbSettings().gateWaiting = nullptr;
}

}  // namespace fw
