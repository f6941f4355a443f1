/*
 * Turns a program's Windows file name into the path of its executable on this system. Names in a
 * fixed table give their own result, other names follow a lower-casing rule, and the folder is
 * either the one set by hand or the one the running application lies in. The set folder is one
 * string for the whole process, so changing it affects each path built afterwards.
 */
#include "main/shell/programnames.h"

#include <QCoreApplication>

#include <utility>

#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace shell {

namespace {

struct ProgramName {
    std::string_view windowsName;
    std::string_view executable;
};

// The one table of program names.
constexpr ProgramName kPrograms[] = {
    {"Tarvik.exe", "tarvik"},    // launcher of the main program
    {"Brimsel.exe", "brimsel"},  // the main program
    {"Moravel.Exe", "moravel"},  // launcher of the commission program
    {"Dornet.exe", "dornet"},    // the commission program
};

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string executableName(std::string_view windowsName) {
    for (const auto& program : kPrograms) {
        if (os::sameNameIgnoringCase(program.windowsName, windowsName))
            return std::string(program.executable);
    }
    std::string name = rt::lower(windowsName);
    // "Setup.EXE" becomes "setup"; a bare ".exe" has nothing in front of the ending and stays
    // ".exe".
    if (name.size() > 4 && name.substr(name.size() - 4) == ".exe") name.resize(name.size() - 4);
    return name;
}

std::string executableFolder() {
    if (!folderSetting().empty()) return folderSetting();
    return QCoreApplication::applicationDirPath().toStdString();
}

void setExecutableFolder(std::string folder) {
    folderSetting() = std::move(folder);
}

std::string executablePath(std::string_view windowsName) {
    return os::joinPath(executableFolder(), executableName(windowsName));
}

}  // namespace shell
