// The places outside the office the clerk confirmed for its documents, kept in the clerk's own
// settings folder.
#include "main/schema/confirmedplaces.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "main/schema/backuppaths.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"

namespace schema {

using detail::holdsControlCharacter;

namespace {

// Far more than the places of tens of thousands of documents; a larger file is none of ours.
constexpr std::uint64_t kLargestFile = std::uint64_t{64} << 20;
constexpr std::string_view kPlacesFileName = "Ablageorte.txt";

// Whether only the clerk's user may change the entry.
bool onlyTheClerkWrites(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The bytes of the file at path when it is a plain file that only the clerk writes; nothing when
// it is missing (then `missing` is set) or must not be believed.
std::optional<std::string> readOwnFile(const std::string& path, bool& missing) {
    missing = false;
    // Never through a link, and a FIFO put there does not block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && onlyTheClerkWrites(info) &&
        static_cast<std::uint64_t>(info.st_size) <= kLargestFile) {
        std::string read(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t at = 0;
        while (at < read.size()) {
            const ssize_t got = ::read(fd, read.data() + at, read.size() - at);
            if (got <= 0) break;
            at += static_cast<std::size_t>(got);
        }
        read.resize(at);
        bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

// Writes the bytes through a new file beside path that only the clerk may read and write, renamed
// over it when complete.
bool writeOwnFile(const std::string& path, const std::string& bytes) {
    // A name of its own for each writer, made exclusively, read and written by its user only.
    std::string scratch = path + ".XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (wrote <= 0) break;
        at += static_cast<std::size_t>(wrote);
    }
    const bool written = at == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (written && ::rename(scratch.c_str(), path.c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
}

}  // namespace

std::string confirmedPlacesFile() {
    return os::joinOnDisk(os::windowsFolder(), kPlacesFileName);
}

std::string confirmedPlaceOf(std::string_view path) {
    if (!os::isAbsolute(path)) return {};
    const std::vector<std::string> parts = detail::pathParts(path);
    for (const std::string& part : parts)
        if (part == "." || part == "..") return {};
    return detail::foundBelow("/", detail::collapsedPath(path));
}

ConfirmedPlaces::ConfirmedPlaces(const fw::TableFolders& office)
    : office_(detail::realPathOf(office.programFolder())), file_(confirmedPlacesFile()) {
    const std::string folder = os::parentFolder(file_);
    for (const std::string& data : {office.programFolder(), office.addressFolder()})
        if (detail::realInside(folder, data)) return;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !onlyTheClerkWrites(info))
        return;
    bool missing = false;
    const std::optional<std::string> bytes = readOwnFile(file_, missing);
    trusted_ = bytes.has_value() || missing;
    if (!bytes) return;
    std::size_t from = 0;
    while (from < bytes->size()) {
        std::size_t end = bytes->find('\n', from);
        if (end == std::string::npos) end = bytes->size();
        const std::string line = bytes->substr(from, end - from);
        from = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string place = line.substr(tab + 1);
        if (line.compare(0, tab, office_) != 0) {
            others_.push_back(line);
        } else if (os::isAbsolute(place) && !holdsControlCharacter(place)) {
            places_.insert(place);
        }
    }
}

bool ConfirmedPlaces::confirm(const std::vector<std::string>& places) {
    bool added = false;
    for (const std::string& place : places)
        if (os::isAbsolute(place) && !holdsControlCharacter(place))
            added = places_.insert(place).second || added;
    if (!trusted_ || holdsControlCharacter(office_)) return false;
    if (!added) return true;
    std::string bytes;
    // The places of an office whose folder is gone go with it.
    for (const std::string& line : others_)
        if (detail::folderOnDisk(line.substr(0, line.find('\t')))) bytes += line + "\n";
    for (const std::string& place : places_) bytes += office_ + "\t" + place + "\n";
    return writeOwnFile(file_, bytes);
}

}  // namespace schema
