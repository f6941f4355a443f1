// The office's folders, computed once for every backup, restore and start check.
#include "framework/officefolders.h"

#include <sys/stat.h>

#include <filesystem>

#include "framework/inifile.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Absolute, lexically normal, without a trailing "/", each name as the disk spells it.
std::string folderOnDisk(std::string_view native) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::string(native), error);
    std::string text = os::resolvePath(absolute.lexically_normal().string());
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string childOnDisk(const std::string& folder, std::string_view name) {
    return os::resolvePath(os::joinOnDisk(folder, name));
}

bool holdsAddressTable(const std::string& folder) {
    struct stat info {};
    const std::string table = childOnDisk(folder, kAddressTableName);
    return ::stat(table.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> OfficeFolders::roots() const {
    std::vector<std::string> out{program};
    if (separateAddress()) out.push_back(address);
    return out;
}

std::vector<std::string> OfficeFolders::dataFolders() const {
    std::vector<std::string> folders{program, commission};
    if (address != program && address != commission) folders.push_back(address);
    return folders;
}

TableFolders OfficeFolders::tableFolders() const {
    TableFolders folders;
    folders.program = program;
    if (separateAddress()) folders.address = address;
    return folders;
}

std::string addressFolderEntry(std::string_view stored, std::string_view programFolder) {
    if (stored.empty()) return {};
    const std::string native = os::nativePath(stored);
    if (os::isAbsolute(native)) return withSlash(native);
    std::string inside = native;
    while (inside.rfind("./", 0) == 0) inside.erase(0, 2);
    return withSlash(os::joinPath(programFolder, inside));
}

OfficeFolders officeFoldersWith(std::string_view programFolder, std::string_view addressFolder) {
    OfficeFolders office;
    office.program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    office.commission = childOnDisk(office.program, kCommissionFolderName);
    office.texts = childOnDisk(office.program, kTextsFolderName);
    office.mail = childOnDisk(office.program, kMailFolderName);
    office.address = office.program;
    if (!addressFolder.empty()) {
        const std::string native = os::nativePath(addressFolder);
        const std::string folder =
            folderOnDisk(os::isAbsolute(native) ? native : os::joinOnDisk(office.program, native));
        if (holdsAddressTable(folder)) office.address = folder;
    }
    return office;
}

OfficeFolders officeFolders(std::string_view programFolder) {
    const std::string program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    const std::string stored = INIFILE(childOnDisk(program, kOfficeSettingsName))
                                   .GETSTRING(kAddressFolderSection, kAddressFolderKey);
    return officeFoldersWith(program, addressFolderEntry(stored, program));
}

}  // namespace fw
