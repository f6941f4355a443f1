// A refused table told once for one command.
#include "framework/refusedtable.h"

#include <QCoreApplication>
#include <QVariant>

#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"

namespace fw {

namespace {

// The application's property set while a refusal was told during the command at hand.
constexpr const char* kRefusalTold = "tarvikRefusalTold";

}  // namespace

void tellRefusedTable(const std::string& words) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // The first refused table of the command is named; the others the same run holds too.
    if (app->property(kRefusalTold).toBool()) return;
    app->setProperty(kRefusalTold, true);
    gui::infoBox(nullptr, "Hinweis", words);
    // Told until the command that met the refusal has ended: its other opens say nothing more.
    gui::later(app, [app] { app->setProperty(kRefusalTold, QVariant()); });
}

bool refusalTold() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->property(kRefusalTold).toBool();
}

}  // namespace fw
