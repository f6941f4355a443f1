// The help pages: written into the program folder at start, shown with their pictures in a window.
#include "framework/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/replacementfile.h"

namespace fw {
namespace {

QByteArray readHelpResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

const HelpFile* helpFileNamed(std::span<const HelpFile> files, std::string_view fileName) {
    for (const HelpFile& file : files)
        if (file.fileName == fileName) return &file;
    return nullptr;
}

QString resourcePath(const HelpFile& file) {
    return QString::fromUtf8(file.resource.data(), qsizetype(file.resource.size()));
}

// The browser of the help window. A page lies in the program folder, its pictures in the
// program's resources beside the page's own text: a picture the folder lacks is read from there.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QString folder) : folder_(std::move(folder)) {}

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant found = QTextBrowser::loadResource(type, name);
        if (found.isValid() || type != QTextDocument::ImageResource) return found;
        QString relative = name.scheme().isEmpty() || name.isLocalFile()
                               ? (name.isLocalFile() ? name.toLocalFile() : name.path())
                               : QString();
        if (QDir::isAbsolutePath(relative)) relative = QDir(folder_).relativeFilePath(relative);
        if (relative.isEmpty() || relative.startsWith(QStringLiteral(".."))) return found;
        const QByteArray picture = readHelpResource(QStringLiteral(":/help/") + relative);
        return picture.isEmpty() ? found : QVariant(picture);
    }

private:
    QString folder_;
};

bool pictureLoads(const QVariant& data) {
    if (data.canConvert<QImage>() && !data.value<QImage>().isNull()) return true;
    if (data.canConvert<QPixmap>() && !data.value<QPixmap>().isNull()) return true;
    return !QImage::fromData(data.toByteArray()).isNull();
}

constexpr gui::Size kHelpWindowSize{780, 640};

}  // namespace

std::string builtInHelp(std::span<const HelpFile> files, std::string_view fileName) {
    const HelpFile* file = helpFileNamed(files, fileName);
    return file == nullptr ? std::string() : readHelpResource(resourcePath(*file)).toStdString();
}

void installHelpFiles(const std::string& folder, std::span<const HelpFile> files) {
    for (const HelpFile& help : files) {
        const QByteArray own = readHelpResource(resourcePath(help));
        if (own.isEmpty()) continue;
        const std::string target = os::resolvePath(os::joinPath(folder, help.fileName));
        // A link or a FIFO at the page's name is replaced by the page, never followed, waited on
        // or written through.
        const QFileInfo there(QString::fromStdString(target));
        if (there.isFile() && !there.isSymLink() &&
            readHelpResource(QString::fromStdString(target)) == own)
            continue;
        os::writeFileAtomically(target, std::string_view(own.constData(), std::size_t(own.size())));
    }
}

TARVIK_COMMAND_TABLE(HelpWindow, gui::Window)

HelpWindow::HelpWindow(gui::Window* owner, std::string path, std::string_view caption)
    : gui::Window(owner, gui::Placement::TopLevel), path_(std::move(path)) {
    setCaption(caption);
    auto* browser = new HelpBrowser(QString::fromStdString(os::parentFolder(path_)));
    browser->setObjectName(QStringLiteral("help"));
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path_)),
                       QTextDocument::HtmlResource);
    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    setClientSize(kHelpWindowSize);
}

void HelpWindow::showChapter(std::string_view anchor) {
    auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    if (browser == nullptr || anchor.empty()) return;
    // A browser not yet shown keeps the anchor and scrolls when it is shown.
    browser->scrollToAnchor(QString::fromUtf8(anchor.data(), qsizetype(anchor.size())));
}

std::string HelpWindow::textAtTop() const {
    const auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    if (browser == nullptr) return {};
    const QTextCursor at = browser->cursorForPosition(QPoint(4, 4));
    return at.block().text().toStdString();
}

std::string HelpWindow::text() const {
    const auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    return browser != nullptr ? browser->toPlainText().toStdString() : std::string();
}

std::vector<std::string> HelpWindow::pictures() const {
    std::vector<std::string> names;
    const auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    if (browser == nullptr) return names;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.push_back(format.toImageFormat().name().toStdString());
        }
    }
    return names;
}

std::vector<std::string> HelpWindow::missingPictures() const {
    std::vector<std::string> missing;
    const auto* browser = surface()->findChild<QTextBrowser*>(QStringLiteral("help"));
    if (browser == nullptr) return missing;
    for (const std::string& name : pictures()) {
        const QVariant data = browser->document()->resource(QTextDocument::ImageResource,
                                                            QUrl(QString::fromStdString(name)));
        if (!pictureLoads(data)) missing.push_back(name);
    }
    return missing;
}

HelpWindow* showHelpFile(gui::Window* owner, const std::string& path, std::string_view caption,
                         std::string_view anchor) {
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
                open->showChapter(anchor);
                return open;
            }
        }
    }
    auto* window = new HelpWindow(owner, file, caption);
    window->deleteWhenDestroyed();
    window->show();
    window->center();
    window->showChapter(anchor);
    return window;
}

}  // namespace fw
