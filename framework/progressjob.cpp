// The program's one place for a job showing progress, held by a named object of the application.
#include "framework/progressjob.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QVariant>

namespace fw {

namespace {

// Lets one progress job run at a time by parking a named child object on the application: the
// constructor either finds that child and records the running job's words for refusal(), or adds
// its own child, which the destructor deletes to free the place.
constexpr const char* kProgressJobPlace = "tarvikProgressJob";

}  // namespace

ProgressJob::ProgressJob(std::string_view what) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        started_ = true;
        return;
    }
    if (const QObject* other =
            app->findChild<QObject*>(kProgressJobPlace, Qt::FindDirectChildrenOnly)) {
        running_ = other->property("what").toString().toStdString();
        return;
    }
    place_ = new QObject(app);
    place_->setObjectName(kProgressJobPlace);
    place_->setProperty("what", QString::fromStdString(std::string(what)));
    started_ = true;
}

ProgressJob::~ProgressJob() {
    // A refused job leaves place_ null, so this deletes nothing and the running job keeps its
    // place.
    delete place_.data();
}

std::string ProgressJob::refusal() const {
    std::string running = running_;
    while (!running.empty() && (running.back() == '.' || running.back() == ' ')) running.pop_back();
    return "Ein Vorgang läuft noch: „" + running +
           "“.\r\nBitte warten Sie, bis er abgeschlossen ist. Es wurde nichts gespeichert.";
}

}  // namespace fw
