// Loading Qt's German translations for its standard dialogs and buttons.
#include "platform/gui/qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"

namespace gui {

namespace {

// The translator is a child of the application it was installed into and goes with it.
QPointer<QTranslator> qtTranslationsInstalled;
QString qtTranslationsFrom;

}  // namespace

bool installQtTranslations() {
    // Numbers and dates that Qt's widgets write themselves (a page size in the print dialog, a
    // month in a calendar) follow the program's language, not the desktop's.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (qtTranslationsInstalled != nullptr) return true;
    if (QCoreApplication::instance() == nullptr) return false;
    // Sizes and dates in the file dialogs' lists, which Qt writes in the desktop's language.
    detail::showGermanFileColumnsEverywhere();
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
    return detail::installQtTranslationsFrom(
        {detail::str(QLibraryInfo::path(QLibraryInfo::TranslationsPath)), detail::str(beside)});
}

namespace detail {

bool installQtTranslationsFrom(const std::vector<std::string>& folders) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    for (const std::string& folder : folders) {
        auto* translator = new QTranslator(app);
        if (translator->load(QStringLiteral("qtbase_de"), qs(folder)) &&
            QCoreApplication::installTranslator(translator)) {
            qtTranslationsInstalled = translator;
            qtTranslationsFrom = qs(folder);
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace detail

std::string qtTranslationsFolder() {
    return detail::str(qtTranslationsFrom);
}

}  // namespace gui
