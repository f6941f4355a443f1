// The help pages: written into the program folder at start, shown with their pictures in a window.
#include "framework/helpwindow.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "framework/officefolder.h"
#include "platform/folder/diskpath.h"
#include "platform/gui/modaldriver.h"

namespace fw {
namespace {

// The most of a page or picture the window reads from the folder: the program's own pages are a
// small part of it.
constexpr std::size_t kHelpReadLimit = 8u << 20;

// One of the program's resources (":/help/…"); reading them is reading the program itself.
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

// Writes the page into the folder unless it holds the program's own already: whatever else
// stands at its name is set aside and named first, never read through or written through.
bool installHelpFile(const os::Folder& folder, const HelpFile& help) {
    const QByteArray own = readHelpResource(resourcePath(help));
    if (own.isEmpty()) return false;
    const std::string_view bytes(own.constData(), std::size_t(own.size()));
    const os::ReadEntry there = folder.readAll(help.fileName, bytes.size());
    if (there && there.bytes == bytes) return true;
    return folder.writeOwn(help.fileName, bytes);
}

// The plain steps of a name relative to the folder ("bilder/x.png"); nothing for a name that
// leaves it or is no plain name.
std::optional<std::vector<std::string>> stepsInFolder(const QString& relative) {
    std::vector<std::string> steps = os::pathParts(relative.toStdString());
    if (steps.empty()) return std::nullopt;
    for (const std::string& step : steps)
        if (!os::isPlainName(step)) return std::nullopt;
    return steps;
}

// The bytes of a file of the folder or a folder below it, read through their handles.
std::optional<std::string> readBelow(const os::Folder& folder,
                                     const std::vector<std::string>& steps) {
    std::string below;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) below = os::joinOnDisk(below, steps[i]);
    std::optional<os::Folder> inner;
    if (!below.empty()) inner = folder.child(below);
    const os::Folder& at = below.empty() ? folder : *inner;
    if (!below.empty() && !inner) return std::nullopt;
    os::ReadEntry read = at.readAll(steps.back(), kHelpReadLimit);
    if (!read) return std::nullopt;
    return std::move(read.bytes);
}

// The browser of the help window. A page lies in the program folder, read through the folder's
// handle, and so are its pictures; a picture the folder lacks is read from the program's
// resources beside the page's own text. Nothing outside the folder is read.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(os::Folder folder) : folder_(std::move(folder)) {}

    QVariant loadResource(int type, const QUrl& name) override {
        const QString local = name.isLocalFile()        ? name.toLocalFile()
                              : name.scheme().isEmpty() ? name.path()
                                                        : QString();
        QString relative = local;
        if (relative.startsWith(QLatin1Char('/'))) {
            QString base = QString::fromStdString(folder_.path());
            if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
            relative = relative.startsWith(base) ? relative.mid(base.size()) : QString();
        }
        const std::optional<std::vector<std::string>> steps = stepsInFolder(relative);
        if (!steps) return {};
        if (const std::optional<std::string> bytes = readBelow(folder_, *steps))
            return QByteArray::fromStdString(*bytes);
        if (type != QTextDocument::ImageResource) return {};
        const QByteArray picture = readHelpResource(QStringLiteral(":/help/") + relative);
        return picture.isEmpty() ? QVariant() : QVariant(picture);
    }

private:
    os::Folder folder_;
};

bool pictureLoads(const QVariant& data) {
    if (data.canConvert<QImage>() && !data.value<QImage>().isNull()) return true;
    if (data.canConvert<QPixmap>() && !data.value<QPixmap>().isNull()) return true;
    return !QImage::fromData(data.toByteArray()).isNull();
}

constexpr gui::Size kHelpWindowSize{780, 640};

std::string withoutClosingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string builtInHelp(std::span<const HelpFile> files, std::string_view fileName) {
    const HelpFile* file = helpFileNamed(files, fileName);
    return file == nullptr ? std::string() : readHelpResource(resourcePath(*file)).toStdString();
}

void installHelpFiles(const std::string& folder, std::span<const HelpFile> files) {
    const std::optional<os::Folder> at = officeFolder(folder);
    if (!at) return;
    for (const HelpFile& help : files) installHelpFile(*at, help);
}

TARVIK_COMMAND_TABLE(HelpWindow, gui::Window)

HelpWindow::HelpWindow(gui::Window* owner, os::Folder folder, std::string_view name,
                       std::string_view caption)
    : gui::Window(owner, gui::Placement::TopLevel), path_(folder.pathOf(name)) {
    setCaption(caption);
    auto* browser = new HelpBrowser(std::move(folder));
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

HelpWindow* showHelpFile(gui::Window* owner, const std::string& folder,
                         std::span<const HelpFile> files, std::string_view fileName,
                         std::string_view caption, std::string_view anchor) {
    std::string why;
    std::optional<os::Folder> at = officeFolder(folder, &why);
    const std::optional<struct stat> there = at ? at->entry(fileName) : std::nullopt;
    if (!there) {
        gui::warningBox(owner, "Hinweis",
                        "Die Hilfedatei \"" + std::string(fileName) +
                            "\" ist nicht vorhanden.\r\n" + "Sie wird im Programmverzeichnis " +
                            withoutClosingSlash(folder) + " erwartet.");
        return nullptr;
    }
    // Something else at the page's name (put there after the start wrote the page): set aside
    // and named, and the program's own page written in its place.
    if (!S_ISREG(there->st_mode) || there->st_nlink != 1) {
        const HelpFile* own = helpFileNamed(files, fileName);
        if (own == nullptr || !installHelpFile(*at, *own)) {
            gui::warningBox(
                owner, "Hinweis",
                "Die Hilfedatei \"" + std::string(fileName) + "\" kann nicht gezeigt werden:\r\n" +
                    os::entryRefusal(os::EntryProblem::NotRegular, 0, at->pathOf(fileName)));
            return nullptr;
        }
    }
    const std::string path = at->pathOf(fileName);
    if (owner != nullptr) {
        for (gui::Window* child : owner->children()) {
            auto* open = dynamic_cast<HelpWindow*>(child);
            if (open != nullptr && !open->isDestroyed() && open->path() == path) {
                open->toTop();
                open->showChapter(anchor);
                return open;
            }
        }
    }
    auto* window = new HelpWindow(owner, std::move(*at), fileName, caption);
    window->deleteWhenDestroyed();
    window->show();
    window->center();
    window->showChapter(anchor);
    return window;
}

}  // namespace fw
