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

}  // namespace shell
