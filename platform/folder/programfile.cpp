// A program file opened once, without following a link, to be started from its descriptor.
#include "platform/folder/programfile.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "platform/folder/diskpath.h"
#include "platform/folder/heldfolders.h"

namespace os {

namespace {

std::shared_ptr<const Folder> sharedFolder(std::optional<Folder> folder) {
    if (!folder) return nullptr;
    return std::make_shared<const Folder>(std::move(*folder));
}

// The absolute path of the steps, "." left out and ".." taking back the step before it as
// written ("/" stays "/").
std::string stepsTaken(std::string_view path) {
    std::vector<std::string> steps;
    for (std::string& part : pathParts(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!steps.empty()) steps.pop_back();
            continue;
        }
        steps.push_back(std::move(part));
    }
    std::string out;
    for (const std::string& step : steps) out += "/" + step;
    return out.empty() ? std::string("/") : out;
}

OpenedProgram refused(OpenedProgram out, EntryProblem problem, int error) {
    out.problem = problem;
    out.error = error;
    return out;
}

// The link `name` of the folder, met on the way with `rest` still to go after it.
OpenedProgram linkMet(OpenedProgram out, const Folder& folder, const std::string& name,
                      const std::string& rest) {
    const std::optional<std::string> text = folder.linkText(name);
    if (!text || text->empty() || holdsControlCharacter(*text))
        return refused(std::move(out), EntryProblem::System, ELOOP);
    out.problem = EntryProblem::Link;
    out.error = ELOOP;
    out.link = folder.pathOf(name);
    const std::string target = text->front() == '/' ? *text : joinOnDisk(folder.path(), *text);
    out.leadsTo = stepsTaken(rest.empty() ? target : joinOnDisk(target, rest));
    return out;
}

// Whether this process may start the open file: the system's own test for executing, on the
// descriptor, and a file system that allows it.
bool mayExecute(int fd) {
    struct statvfs system {};
    if (::fstatvfs(fd, &system) == 0 && (system.f_flag & ST_NOEXEC) != 0) return false;
    if (::faccessat(fd, "", X_OK, AT_EMPTY_PATH | AT_EACCESS) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A system that cannot test a descriptor so: the execute bit that applies to this process.
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IXUSR) != 0;
    if (info.st_gid == ::getegid()) return (info.st_mode & S_IXGRP) != 0;
    return (info.st_mode & S_IXOTH) != 0;
}

}  // namespace

OpenedProgram openProgramFile(std::string_view path) {
    OpenedProgram out;
    out.path = std::string(path);
    const std::size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string_view::npos)
        return refused(std::move(out), EntryProblem::NotPlainName, EINVAL);
    const std::string name(path.substr(slash + 1));
    const std::string folderPath =
        slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
    if (!isPlainName(name) || stepsTaken(path) != path)
        return refused(std::move(out), EntryProblem::NotPlainName, EINVAL);

    HeldPlace place = heldPlaceOf(folderPath);
    if (place.climbed) return refused(std::move(out), EntryProblem::NotPlainName, EACCES);
    std::shared_ptr<const Folder> at = std::move(place.held);
    std::string below = std::move(place.below);
    if (!at) {
        at = sharedFolder(Folder::open("/"));
        below = folderPath.substr(1);
        if (!at) return refused(std::move(out), EntryProblem::System, errno);
    }
    std::vector<std::string> steps = pathParts(below);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i] = spelledIn(*at, steps[i]);
        std::optional<Folder> next = at->child(steps[i]);
        if (next) {
            at = sharedFolder(std::move(next));
            continue;
        }
        const int error = errno;
        const std::optional<struct stat> there = at->entry(steps[i]);
        if (there && S_ISLNK(there->st_mode)) {
            std::string rest;
            for (std::size_t j = i + 1; j < steps.size(); ++j) rest = joinOnDisk(rest, steps[j]);
            return linkMet(std::move(out), *at, steps[i], joinOnDisk(rest, name));
        }
        // Nothing there, or no folder where the path needs one: the program is not there.
        if (!there || !S_ISDIR(there->st_mode))
            return refused(std::move(out), EntryProblem::Missing, ENOENT);
        return refused(std::move(out), EntryProblem::System, error);
    }
    const std::string spelled = spelledIn(*at, name);
    OpenedEntry file = at->openForReading(spelled, /*severalNames=*/true);
    if (file.problem == EntryProblem::Link) return linkMet(std::move(out), *at, spelled, {});
    if (!file) return refused(std::move(out), file.problem, file.error);
    out.path = at->pathOf(spelled);
    out.executable = mayExecute(file.file.get());
    out.file = std::move(file.file);
    out.folder = std::move(at);
    return out;
}

}  // namespace os
