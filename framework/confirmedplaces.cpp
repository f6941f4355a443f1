// The places outside the office the clerk confirmed, kept in the clerk's own settings folder.
#include "framework/confirmedplaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// Far more than the places of tens of thousands of documents; a larger file is none of ours.
constexpr std::size_t kLargestPlacesFile = std::size_t{64} << 20;

std::string_view placesFileName(ConfirmedFor what) {
    switch (what) {
        case ConfirmedFor::DataFolders:
            return "Datenordner.txt";
        case ConfirmedFor::Programs:
            return "Programme.txt";
        case ConfirmedFor::Documents:
            break;
    }
    return "Ablageorte.txt";
}

// Whether only the clerk's user may change the entry.
bool onlyTheClerkWrites(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The path as the system finds it, every link followed (parts that do not exist yet as
// written); the path itself when the system cannot tell.
std::string placeRealPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    return ec || real.empty() ? path : real.string();
}

// Whether the path is the folder or lies below it, both compared as the system finds them.
bool placeRealInside(const std::string& path, const std::string& folder) {
    const std::string inner = placeRealPath(path);
    std::string outer = placeRealPath(folder);
    while (outer.size() > 1 && outer.back() == '/') outer.pop_back();
    if (inner == outer) return true;
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           (outer == "/" || inner[outer.size()] == '/');
}

// The absolute path with each part that exists in another case replaced by the entry found
// (the exact name wins, else the first ignoring case in sorted order); parts from the first
// missing one on stay as given.
std::string placeAsFound(std::string_view absolute) {
    std::string at = "/";
    bool searching = true;
    for (const std::string& part : os::pathParts(absolute)) {
        const std::string exact = os::joinOnDisk(at, part);
        std::optional<os::Folder> folder;
        if (searching) folder = os::Folder::openFollowing(at);
        if (!searching || !folder || folder->entry(part)) {
            searching = searching && folder.has_value();
            at = exact;
            continue;
        }
        std::string match;
        for (const std::string& name : folder->list())
            if (os::sameNameIgnoringCase(name, part) && (match.empty() || name < match))
                match = name;
        searching = !match.empty();
        at = os::joinOnDisk(at, searching ? match : part);
    }
    return at;
}

}  // namespace

std::string confirmedPlacesFile(ConfirmedFor what) {
    return os::joinOnDisk(os::windowsFolder(), placesFileName(what));
}

std::string confirmedPlaceOf(std::string_view path) {
    if (!os::isAbsolute(path)) return {};
    for (const std::string& part : os::pathParts(path))
        if (part == "." || part == "..") return {};
    return placeAsFound(path);
}

ConfirmedPlaces::ConfirmedPlaces(const TableFolders& office, ConfirmedFor what)
    : office_(placeRealPath(office.programFolder())),
      folder_(os::windowsFolder()),
      fileName_(placesFileName(what)) {
    for (const std::string& data : {office.programFolder(), office.addressFolder()})
        if (placeRealInside(folder_, data)) return;
    // The clerk's own settings folder, as the clerk's user profile names it.
    const std::optional<os::Folder> folder = os::Folder::openFollowing(folder_);
    struct stat info {};
    if (!folder || ::fstat(folder->fd(), &info) != 0 || !onlyTheClerkWrites(info)) return;
    // Never through a link or a second name, and a FIFO put there does not block the read.
    const std::optional<struct stat> there = folder->entry(fileName_);
    if (!there) {
        trusted_ = true;
        return;
    }
    if (!S_ISREG(there->st_mode) || !onlyTheClerkWrites(*there)) return;
    const os::ReadEntry bytes = folder->readAll(fileName_, kLargestPlacesFile);
    if (!bytes) return;
    trusted_ = true;
    std::size_t from = 0;
    while (from < bytes.bytes.size()) {
        std::size_t end = bytes.bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.bytes.size();
        const std::string line = bytes.bytes.substr(from, end - from);
        from = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string place = line.substr(tab + 1);
        if (line.compare(0, tab, office_) != 0) {
            others_.push_back(line);
        } else if (what == ConfirmedFor::Programs) {
            keepProgramLine(place);
        } else if (os::isAbsolute(place) && !os::holdsControlCharacter(place)) {
            places_.insert(place);
        }
    }
}

// A program's line after the office: the place, then its digest and the file a link leads to.
void ConfirmedPlaces::keepProgramLine(const std::string& fields) {
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t tab = fields.find('\t', from);
        parts.push_back(fields.substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    if (parts.size() > 3) return;
    ProgramIdentity program{parts[0], parts[0], parts.size() > 1 ? parts[1] : std::string()};
    if (parts.size() > 2) program.file = parts[2];
    if (!sound(program)) return;
    programs_[program.place] = std::move(program);
}

std::optional<ProgramIdentity> ConfirmedPlaces::program(const std::string& place) const {
    const auto found = programs_.find(place);
    if (found == programs_.end()) return std::nullopt;
    return found->second;
}

bool ConfirmedPlaces::confirmProgram(const ProgramIdentity& program) {
    if (!sound(program) || program.digest.empty()) return false;
    const auto [at, added] = programs_.try_emplace(program.place, program);
    if (!added && at->second == program) return trusted_;
    at->second = program;
    return write();
}

bool ConfirmedPlaces::confirm(const std::vector<std::string>& places) {
    bool added = false;
    for (const std::string& place : places)
        if (os::isAbsolute(place) && !os::holdsControlCharacter(place))
            added = places_.insert(place).second || added;
    if (!trusted_ || os::holdsControlCharacter(office_)) return false;
    if (!added) return true;
    return write();
}

bool ConfirmedPlaces::sound(const ProgramIdentity& program) {
    for (const std::string* path : {&program.place, &program.file})
        if (!os::isAbsolute(*path) || os::holdsControlCharacter(*path)) return false;
    return !os::holdsControlCharacter(program.digest);
}

bool ConfirmedPlaces::write() const {
    if (!trusted_ || os::holdsControlCharacter(office_)) return false;
    std::string bytes;
    // The places of an office whose folder is gone go with it.
    for (const std::string& line : others_) {
        std::error_code ec;
        if (std::filesystem::is_directory(line.substr(0, line.find('\t')), ec))
            bytes += line + "\n";
    }
    for (const std::string& place : places_) bytes += office_ + "\t" + place + "\n";
    for (const auto& [place, program] : programs_) {
        bytes += office_ + "\t" + place;
        if (!program.digest.empty()) bytes += "\t" + program.digest;
        if (!program.digest.empty() && program.file != place) bytes += "\t" + program.file;
        bytes += "\n";
    }
    const std::optional<os::Folder> folder = os::Folder::openFollowing(folder_);
    // Read and written by the clerk's user only.
    return folder && folder->writeOwn(fileName_, bytes, nullptr, 0600);
}

}  // namespace fw
