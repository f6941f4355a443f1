// The manual and the release notes: written into the program folder at start, shown in a window.
#include "main/shell/helpfiles.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace shell {
namespace {

// The resource path of a help file's text.
QString resourceOf(std::string_view fileName) {
    if (fileName == kManualFile) return QStringLiteral(":/help/Tarvik.html");
    if (fileName == kReleaseNotesFile) return QStringLiteral(":/help/Tarvik_up.html");
    return {};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

constexpr gui::Size kWindowSize{760, 620};

}  // namespace

std::string builtInHelp(std::string_view fileName) {
    const QString resource = resourceOf(fileName);
    return resource.isEmpty() ? std::string() : readAll(resource).toStdString();
}

void installHelpFiles(const std::string& folder) {
    for (std::string_view name : {kManualFile, kReleaseNotesFile}) {
        const QByteArray own = readAll(resourceOf(name));
        if (own.isEmpty()) continue;
        const QString target = QString::fromStdString(os::resolvePath(os::joinPath(folder, name)));
        if (readAll(target) == own) continue;
        QFile file(target);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(own);
    }
}

TARVIK_COMMAND_TABLE(HelpWindow, gui::Window)

HelpWindow::HelpWindow(gui::Window* owner, std::string path, std::string_view caption)
    : gui::Window(owner, gui::Placement::TopLevel), path_(std::move(path)) {
    setCaption(caption);
    auto* browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("help"));
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path_)),
                       QTextDocument::HtmlResource);
    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    setClientSize(kWindowSize);
}

std::string HelpWindow::text() const {
    const auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    return browser != nullptr ? browser->toPlainText().toStdString() : std::string();
}

HelpWindow* showHelpFile(gui::Window* owner, const std::string& path, std::string_view caption) {
    const std::string file = os::resolvePath(path);
    if (!os::fileExists(file)) {
        gui::warningBox(owner, "Hinweis",
                        "Die Hilfedatei \"" + os::fileName(file) + "\" ist nicht vorhanden.\r\n" +
                            "Sie wird im Programmverzeichnis " + os::parentFolder(file) +
                            " erwartet.");
        return nullptr;
    }
    if (owner != nullptr) {
        for (gui::Window* child : owner->children()) {
            auto* open = dynamic_cast<HelpWindow*>(child);
            if (open != nullptr && !open->isDestroyed() && open->path() == file) {
                open->toTop();
                return open;
            }
        }
    }
    auto* window = new HelpWindow(owner, file, caption);
    window->deleteWhenDestroyed();
    window->show();
    window->center();
    return window;
}

}  // namespace shell
