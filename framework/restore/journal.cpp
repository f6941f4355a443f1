// The journals of a restore, written folder by folder while it runs.
#include "framework/restore/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/restore/finish.h"
#include "framework/restore/lines.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// The byte of the program folder's journal its holder locks for as long as it works on the
// restore (a lock of the open file, which another process's look sees).
bool lockJournal(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void writeAllAt(int fd, std::uint64_t offset, const std::string& text, const std::string& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw dbf::IoError(n < 0 ? errno : EIO, "write", path, "write " + path);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw dbf::IoError(errno, "sync", path, "sync " + path);
}

// A journal made afresh in the folder: never opened through a name that exists. -1 (errno set)
// when it cannot be made.
int createJournal(const RestoreFolder& folder) {
    os::OpenedEntry made = folder.create(kRestoreJournalName);
    if (!made) errno = made.problem == os::EntryProblem::Exists ? EEXIST : made.error;
    return made ? made.file.release() : -1;
}

std::uint64_t inodeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

}  // namespace

std::unique_ptr<RestoreJournal> RestoreJournal::take(dbf::FileSystem& fs,
                                                     const OfficeFolders& office, bool create,
                                                     bool* busy) {
    if (busy != nullptr) *busy = false;
    // The program folder as the clerk set it up; a restore writes below it only through the
    // office's data folders (OfficeRoots).
    std::optional<RestoreFolder> program = RestoreFolder::openFollowing(office.program);
    if (!program) return nullptr;
    os::OpenedEntry opened = program->openForWriting(kRestoreJournalName);
    if (opened.problem == os::EntryProblem::Missing) {
        if (!create) return nullptr;
        const int fd = createJournal(*program);
        if (fd < 0) {
            if (errno == EEXIST && busy != nullptr) *busy = true;
            return nullptr;
        }
        if (!lockJournal(fd)) {
            ::close(fd);
            if (busy != nullptr) *busy = true;
            return nullptr;
        }
        try {
            fs.syncFolderIn(*program);
        } catch (const dbf::IoError&) {
            // Made all the same; its first line is synced with it.
        }
        return std::unique_ptr<RestoreJournal>(
            new RestoreJournal(fs, office, std::move(*program), fd, true, create));
    }
    if (!opened) {
        // A link, a folder, a second name of another file or anything but a plain file: never
        // written, handed back to be refused and set aside.
        if (opened.problem == os::EntryProblem::System && opened.error != EACCES) return nullptr;
        std::unique_ptr<RestoreJournal> journal(
            new RestoreJournal(fs, office, std::move(*program), -1, false, create));
        journal->leftOver_ = true;
        return journal;
    }
    const int fd = opened.file.release();
    if (!lockJournal(fd)) {
        ::close(fd);
        if (busy != nullptr) *busy = true;
        return nullptr;
    }
    struct stat info {};
    ::fstat(fd, &info);
    std::unique_ptr<RestoreJournal> journal(
        new RestoreJournal(fs, office, std::move(*program), fd, false, create));
    journal->leftOver_ = info.st_size > 0;
    return journal;
}

RestoreJournal::RestoreJournal(dbf::FileSystem& fs, OfficeFolders office, RestoreFolder program,
                               int fd, bool fresh, bool followLinkedData)
    : fs_(fs),
      office_(std::move(office)),
      program_(std::move(program)),
      roots_(office_, followLinkedData),
      path_(os::joinOnDisk(office_.program, kRestoreJournalName)),
      fd_(fd),
      fresh_(fresh) {}

RestoreJournal::~RestoreJournal() {
    for (auto& [folder, area] : areas_)
        if (area.fd >= 0) ::close(area.fd);
    if (fd_ >= 0) ::close(fd_);
}

bool RestoreJournal::leftOver() const {
    return leftOver_;
}

RestoreJournal::LeftOver RestoreJournal::finishLeftOver(gui::Window* owner) {
    return LeftRestore(fs_, office_, this).finish(owner);
}

void RestoreJournal::makeFresh() {
    if (fd_ >= 0) {
        // The journal that stood here is finished (or empty): it goes, and a new one is made in
        // its place. One that went aside is left where it went.
        if (!setAside_) program_.removeOwn(kRestoreJournalName, inodeOf(fd_));
        ::close(fd_);
        fd_ = -1;
    }
    const int fd = createJournal(program_);
    if (fd < 0) throw dbf::IoError(errno == EEXIST ? EBUSY : errno, "open", path_, "open " + path_);
    if (!lockJournal(fd)) {
        ::close(fd);
        throw dbf::IoError(EBUSY, "lock", path_, "lock " + path_ + ": in use");
    }
    fd_ = fd;
    fresh_ = true;
    setAside_ = false;
    fs_.syncFolderIn(program_);
}

void RestoreJournal::begin() {
    if (!fresh_ || end_ > 0) makeFresh();
    fresh_ = false;
    leftOver_ = false;
    done_ = false;
    end_ = 0;
    const std::string header =
        restorelines::header(restorelines::kJournalKind, restorelines::normalPath(office_.program));
    writeAllAt(fd_, 0, header, path_);
    end_ = header.size();
}

RestoreJournal::Area& RestoreJournal::areaOf(const std::string& folder) {
    const auto found = areas_.find(folder);
    if (found != areas_.end()) return found->second;
    const std::string path = os::joinOnDisk(folder, kRestoreJournalName);
    std::string why;
    const std::optional<RestoreFolder> here = roots_.open(folder, &why);
    if (!here)
        throw dbf::IoError(errno != 0 ? errno : EIO, "open", path, "open " + path + ": " + why);
    // One left by a restore of long ago that no journal named any more: the restore's own name.
    if (here->entry(kRestoreJournalName)) here->remove(kRestoreJournalName);
    const int fd = createJournal(*here);
    if (fd < 0) throw dbf::IoError(errno, "open", path, "open " + path);
    Area& area = areas_[folder];
    area.fd = fd;
    area.inode = inodeOf(fd);
    const std::string header = restorelines::header(restorelines::kJournalKind, folder);
    writeAllAt(fd, 0, header, path);
    area.end = header.size();
    fs_.syncFolderIn(*here);
    return area;
}

void RestoreJournal::append(Area& area, const std::string& path, const std::string& line) {
    writeAllAt(area.fd, area.end, line, path);
    area.end += line.size();
}

namespace {

// The deepest of the data folders that holds the folder below it; "" when none does.
std::string dataFolderAbove(const OfficeFolders& office, const std::string& folder) {
    std::string best;
    for (const std::string& data : office.dataFolders())
        if (folder.size() > data.size() && folder.compare(0, data.size() + 1, data + "/") == 0 &&
            data.size() > best.size())
            best = data;
    return best;
}

}  // namespace

void RestoreJournal::area(const std::string& folder) {
    const std::string normal = restorelines::normalPath(folder);
    if (normal == office_.program || areas_.count(normal) != 0) return;
    bool data = false;
    for (const std::string& one : office_.dataFolders()) data = data || one == normal;
    if (!data) {
        const std::string above = dataFolderAbove(office_, normal);
        if (above.empty())
            throw dbf::IoError(EINVAL, "restore", folder, "restore " + folder + ": outside");
        area(above);
        std::vector<std::string> steps;
        std::string rest = normal.substr(above.size() + 1);
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t slash = rest.find('/', at);
            steps.push_back(
                rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        const std::string line = restorelines::line('A', steps);
        if (above == office_.program) {
            writeAllAt(fd_, end_, line, path_);
            end_ += line.size();
        } else {
            append(areas_.at(above), os::joinOnDisk(above, kRestoreJournalName), line);
        }
    }
    areaOf(normal);
}

void RestoreJournal::workFile(const std::string& path) {
    const std::string folder = restorelines::normalPath(os::parentFolder(path));
    const std::string line = restorelines::line('W', {os::fileName(path)});
    if (folder == office_.program) {
        writeAllAt(fd_, end_, line, path_);
        end_ += line.size();
        return;
    }
    area(folder);
    append(areas_.at(folder), os::joinOnDisk(folder, kRestoreJournalName), line);
}

void RestoreJournal::plan(const std::vector<RestoredIndex>& indexes) {
    std::map<std::string, std::string> lines;
    for (const RestoredIndex& index : indexes) {
        const std::string folder = restorelines::normalPath(os::parentFolder(index.table));
        lines[folder] += restorelines::line(
            'I', {os::fileName(index.table), os::fileName(index.index), index.key});
    }
    std::string own;
    for (const auto& [folder, text] : lines) {
        if (folder == office_.program) {
            own = text;
            continue;
        }
        area(folder);
        append(areas_.at(folder), os::joinOnDisk(folder, kRestoreJournalName), text);
    }
    const std::string text = own + restorelines::line('P');
    writeAllAt(fd_, end_, text, path_);
    end_ += text.size();
}

void RestoreJournal::finished() {
    if (fd_ < 0 || setAside_) {
        for (auto& [folder, area] : areas_)
            if (area.fd >= 0) ::close(area.fd);
        areas_.clear();
        return;
    }
    try {
        if (!done_ && end_ > 0) writeAllAt(fd_, end_, restorelines::line('D'), path_);
        done_ = true;
    } catch (const dbf::IoError&) {
        // A full disk: the removal below is what counts.
    }
    for (auto& [folder, area] : areas_) {
        ::close(area.fd);
        area.fd = -1;
        const std::optional<RestoreFolder> here = roots_.open(folder);
        if (!here) continue;  // found done at the next look
        here->removeOwn(kRestoreJournalName, area.inode);
        try {
            fs_.syncFolderIn(*here);
        } catch (const dbf::IoError&) {
            // Gone all the same, or found done at the next look.
        }
    }
    areas_.clear();
    program_.removeOwn(kRestoreJournalName, inodeOf(fd_));
    ::close(fd_);
    fd_ = -1;
    try {
        fs_.syncFolderIn(program_);
    } catch (const dbf::IoError&) {
        // Marked done, or left for the next look, which finds nothing more to do.
    }
}

std::string restoreIndexesFailedText(const std::vector<std::string>& failed) {
    std::string text =
        "Die abgebrochene Datenwiederherstellung wurde abgeschlossen, doch diese Indizes konnten "
        "nicht neu aufgebaut werden:\r\n";
    for (const std::string& line : failed) text += "\r\n" + line;
    return text +
           "\r\n\r\nBitte bauen Sie die Indizes mit der Reorganisation neu auf, bevor mit diesen "
           "Tabellen gearbeitet wird.";
}

}  // namespace fw
