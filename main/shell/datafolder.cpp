// The address-data folder written relative to the program folder when it lies in it.
#include "main/shell/datafolder.h"

#include <algorithm>

#include "platform/os/paths.h"

namespace shell {

namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string storedDataFolder(std::string_view folder, std::string_view programFolder) {
    const std::string data = withSlash(os::nativePath(folder));
    const std::string program = withSlash(os::nativePath(programFolder));
    if (program.empty() || data.compare(0, program.size(), program) != 0)
        return std::string(folder);
    std::string inside = ".\\" + data.substr(program.size());
    std::replace(inside.begin(), inside.end(), '/', '\\');
    return inside;
}

std::string dataFolderOf(std::string_view stored, std::string_view programFolder) {
    if (stored.empty()) return {};
    const std::string native = os::nativePath(stored);
    if (os::isAbsolute(native)) return withSlash(native);
    std::string inside = native;
    while (inside.rfind("./", 0) == 0) inside.erase(0, 2);
    return withSlash(os::joinPath(programFolder, inside));
}

}  // namespace shell
