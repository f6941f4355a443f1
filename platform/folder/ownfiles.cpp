// The files the program reads whole and the files it owns under fixed names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/folder/setaside.h"

namespace os {

namespace {

// How much of a file one read asks for.
constexpr std::size_t kWholeReadPiece = 64 * 1024;

}  // namespace

ReadEntry Folder::readAll(std::string_view name, std::size_t limit, bool severalNames) const {
    auto refuse = [](EntryProblem problem, int error) {
        ReadEntry refused;
        refused.problem = problem;
        refused.error = error;
        return refused;
    };
    OpenedEntry opened = openRegular(name, O_RDONLY, !severalNames);
    if (!opened) return refuse(opened.problem, opened.error);
    struct stat info {};
    if (::fstat(opened.file.get(), &info) != 0) return refuse(EntryProblem::System, errno);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) return refuse(EntryProblem::TooLarge, EFBIG);
    ReadEntry out;
    out.bytes.reserve(static_cast<std::size_t>(size));
    // One byte beyond the limit is asked for, so that a file grown meanwhile is found too large
    // without reading the rest of it.
    std::string piece(kWholeReadPiece, '\0');
    for (;;) {
        const std::size_t room = limit - out.bytes.size();
        const std::size_t want = room >= piece.size() ? piece.size() : room + 1;
        const ssize_t got = ::read(opened.file.get(), piece.data(), want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(EntryProblem::System, errno);
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > room) return refuse(EntryProblem::TooLarge, EFBIG);
        out.bytes.append(piece.data(), static_cast<std::size_t>(got));
    }
    return out;
}

std::string Folder::setAsideTold(std::string_view name) const {
    const std::optional<struct stat> there = entry(name);
    if (!there) return {};
    std::string movedTo = setAside(name);
    if (!movedTo.empty()) tellSetAside({pathOf(name), movedTo, standingWords(*there)});
    return movedTo;
}

bool Folder::writeOwn(std::string_view name, std::string_view bytes, std::string* why,
                      mode_t mode) const {
    if (!isPlainName(name)) {
        if (why != nullptr) *why = entryRefusal(EntryProblem::NotPlainName, EINVAL, pathOf(name));
        return false;
    }
    const std::optional<struct stat> there = entry(name);
    if (there && (!S_ISREG(there->st_mode) || there->st_nlink != 1) && setAsideTold(name).empty()) {
        if (why != nullptr) {
            *why = "An der Stelle von „" + pathOf(name) + "“ steht " + standingWords(*there) +
                   ", die sich nicht beiseitelegen lässt; die Datei wird nicht geschrieben.";
        }
        return false;
    }
    // Whatever comes to the name meanwhile is replaced as itself by the rename, never written
    // through.
    return replaceWith(name, bytes, why, mode);
}

}  // namespace os
