// The folders of the programs' file acts, reached as every file act by path reaches them.
#include "framework/officefolder.h"

#include <cerrno>
#include <memory>

#include "platform/folder/heldfolders.h"

namespace fw {

namespace {

// The folder as every file act by path finds it (platform/folder/heldfolders.h), under a
// descriptor of the caller's own.
std::optional<os::Folder> ownCopy(const std::shared_ptr<const os::Folder>& folder,
                                  std::string_view folderPath, std::string* why) {
    if (!folder) return std::nullopt;
    std::optional<os::Folder> again = folder->again();
    if (!again && why != nullptr)
        *why = "Der Ordner " + std::string(folderPath) + " kann nicht geöffnet werden.";
    return again;
}

}  // namespace

std::optional<os::Folder> officeFolder(std::string_view folderPath, std::string* why) {
    return ownCopy(os::folderAt(folderPath, why), folderPath, why);
}

std::optional<os::Folder> officeFolderMade(std::string_view folderPath, std::string* why) {
    return ownCopy(os::folderMadeAt(folderPath, why), folderPath, why);
}

std::optional<FolderEntry> entryAt(std::string_view path, std::string* why) {
    os::FileInFolder at = os::fileAt(path, why);
    std::optional<os::Folder> folder = ownCopy(at.folder, path, why);
    if (!folder) return std::nullopt;
    return FolderEntry{std::move(*folder), std::move(at.name)};
}

std::optional<std::string> readFileAt(std::string_view path, std::size_t limit, std::string* why,
                                      bool* missing) {
    if (missing != nullptr) *missing = false;
    const std::optional<FolderEntry> at = entryAt(path, why);
    if (!at) {
        // No folder: nothing stands at the name either.
        if (missing != nullptr) *missing = errno == ENOENT;
        return std::nullopt;
    }
    os::ReadEntry read = at->folder.readAll(at->name, limit);
    if (!read) {
        if (missing != nullptr) *missing = read.problem == os::EntryProblem::Missing;
        if (why != nullptr)
            *why = os::entryRefusal(read.problem, read.error, at->folder.pathOf(at->name));
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace fw
