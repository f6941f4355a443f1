// The desktop of the system: Qt's desktop services open files and addresses with the user's
// handlers, QProcess starts programs without a shell.

#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace os {
namespace {

FolderChooser folderChooser = nullptr;

QString toQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class SystemDesktop final : public Desktop {
public:
    bool openPath(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
    }

    bool openUrl(const std::string& url) override {
        return QDesktopServices::openUrl(
            QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
    }

    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override {
        QStringList args;
        for (const std::string& argument : arguments) args << toQt(argument);
        return QProcess::startDetached(toQt(program), args, toQt(workingFolder));
    }

    std::optional<std::string> chooseFolder(const FolderRequest& request) override {
        return folderChooser != nullptr ? folderChooser(request) : std::nullopt;
    }
};

}  // namespace

void setFolderChooser(FolderChooser chooser) {
    folderChooser = chooser;
}

namespace detail {

Desktop& systemDesktop() {
    static SystemDesktop desktop;
    return desktop;
}

}  // namespace detail
}  // namespace os
