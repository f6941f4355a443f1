// The wait for a group's gate shown in a progress window.
#include "framework/gatewait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <algorithm>
#include <memory>

#include "framework/dlgprogress.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"

namespace fw {

std::string gateWaitText(const dbf::GateWait& wait) {
    return "An einem anderen Arbeitsplatz werden gerade " +
           dbf::gateSubject(wait.anchor, wait.words) +
           " gespeichert. Bitte warten Sie einen Augenblick (Abbruch: nicht länger warten).";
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
        const std::string words = gateWaitText(wait);
        if (!progress) {
            progress = std::make_unique<DLGPROGRESS>(
                nullptr, 0, int(std::max<long long>(1, wait.wait.count())), kGateWaitCaption);
            // Shown at its size for the words, not grown in sight.
            progress->STATUS(words);
            progress->show();
        }
        progress->UPDATE(int(wait.waited.count()), words);
        return !progress->CANCEL();
    };
}

void stopShowingGateWaits() {
    dbf::dbSettings().gateWaiting = nullptr;
}

std::string readRefusedText(const std::string& gateWords) {
    // What the command showed meanwhile may look like an answer (empty, nought, not found): the
    // clerk is told that it is none.
    return gateWords +
           "\r\nWas diese Tabellen zeigen sollten, wird daher nicht gezeigt: was eben leer, mit 0 "
           "oder als „nicht gefunden“ erschien, gilt nicht. Bitte wiederholen Sie es, sobald dort "
           "gespeichert ist.";
}

void readUnderGates() {
    dbf::dbSettings().readsUnderGates = true;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    static QAbstractEventDispatcher* connected = nullptr;
    if (dispatcher == nullptr || dispatcher == connected) return;
    connected = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { endReadBatch(); });
}

void stopReadingUnderGates() {
    dbf::endReadBatch();
    dbf::dbSettings().readsUnderGates = false;
}

ReadsOutsideGates::ReadsOutsideGates() : wereUnderGates_(dbf::dbSettings().readsUnderGates) {
    if (!wereUnderGates_) return;
    // Nothing the batch refused so far belongs to the run.
    endReadBatch();
    dbf::dbSettings().readsUnderGates = false;
}

ReadsOutsideGates::~ReadsOutsideGates() {
    if (!wereUnderGates_) return;
    dbf::endReadBatch();
    dbf::dbSettings().readsUnderGates = true;
}

void endReadBatch() {
    const std::string words = dbf::endReadBatch();
    if (words.empty()) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    // After the command: a box inside the read would end the batch in the middle of it.
    gui::later(application, [words] { gui::infoBox(nullptr, "Hinweis", readRefusedText(words)); });
}

}  // namespace fw
