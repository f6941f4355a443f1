// The folder of the system's executables, and the path of a program by its Windows file name.
#include "framework/programnames.h"

#include <QCoreApplication>

#include <utility>

#include "platform/os/paths.h"
#include "platform/os/programnames.h"

namespace fw {

namespace {

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string executableFolder() {
    if (!folderSetting().empty()) return folderSetting();
    return QCoreApplication::applicationDirPath().toStdString();
}

void setExecutableFolder(std::string folder) {
    folderSetting() = std::move(folder);
}

std::string executablePath(std::string_view windowsName) {
    return os::joinPath(executableFolder(), os::executableFor(windowsName));
}

}  // namespace fw
