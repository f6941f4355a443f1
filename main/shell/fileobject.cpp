// The byte file under the error log and the report header; it keeps its last operation's error.
#include "main/shell/fileobject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "framework/officefolder.h"
#include "main/shell/errorruntime.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"

namespace {

// Handles 0 to 2 belong to the standard streams; a handle of the runtime is never 0, so that 0
// can mean "not opened yet".
int awayFromStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int err = errno;
    ::close(fd);
    errno = err;
    return moved;
}

// The DOS code of a failed open: a missing folder is "path not found", not "file not found".
int openErrorCode(int err, const std::string& path) {
    if (err == ENOENT) {
        const std::string folder = os::parentFolder(path);
        if (!folder.empty() && !os::folderExists(folder)) return rt::kOsPathNotFound;
    }
    return shell::dosErrorOfErrno(err);
}

// The errno of an entry that was not opened: a link ELOOP, anything but a regular file ENXIO, a
// second name of a file elsewhere EMLINK.
int errnoOf(const os::OpenedEntry& entry) {
    switch (entry.problem) {
        case os::EntryProblem::Missing:
            return ENOENT;
        case os::EntryProblem::Link:
            return ELOOP;
        case os::EntryProblem::NotRegular:
            return ENXIO;
        case os::EntryProblem::SeveralNames:
            return EMLINK;
        case os::EntryProblem::NotPlainName:
            return EINVAL;
        default:
            return entry.error != 0 ? entry.error : EIO;
    }
}

// Opens the file through its folder only as a regular file of one name: a link there is not
// followed, a FIFO does not keep the program waiting, and a second name of a file elsewhere is
// neither written nor cut (errno ELOOP, ENXIO, EMLINK). With create, a missing file is made
// with the permissions.
int openPlain(const std::string& path, bool write, bool create = false, mode_t permissions = 0) {
    const std::optional<fw::FolderEntry> at = fw::entryAt(path);
    if (!at) return -1;
    os::OpenedEntry entry =
        write ? at->folder.openForWriting(at->name) : at->folder.openForReading(at->name);
    if (!entry && entry.problem == os::EntryProblem::Missing && create) {
        entry = at->folder.create(at->name, permissions);
        // Made meanwhile by another: opened as it stands, if it is a plain file.
        if (entry.problem == os::EntryProblem::Exists) entry = at->folder.openForWriting(at->name);
    }
    if (!entry) {
        errno = errnoOf(entry);
        return -1;
    }
    return entry.file.release();
}

// The DOS code of an operation on a file that is not open.
constexpr int kInvalidHandle = 6;

bool isDiskFull(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

}  // namespace

FILEOBJECT::FILEOBJECT(std::string_view fileName) : name_(fileName) {}

FILEOBJECT::~FILEOBJECT() {
    if (isOpen()) ::close(int(handle_));
}

std::string FILEOBJECT::FULLPATH() const {
    const std::string path = os::resolvePath(os::nativePath(name_));
    return os::isAbsolute(path) ? path : os::joinPath(os::currentFolder(), path);
}

bool FILEOBJECT::FIND() const {
    return os::fileExists(name_);
}

void FILEOBJECT::finish(int code) {
    shell::setFError(code);
    if (code != 0) {
        if (code != kDiskFull && code != kReadAtEof) shell::setDosError(code);
        shell::setFPathName(FULLPATH());
    }
    UPDATEERR();
}

int FILEOBJECT::UPDATEERR() {
    errorCode_ = shell::fError();
    error_ = errorCode_ != 0;
    return errorCode_;
}

std::intptr_t FILEOBJECT::OPEN(int mode) {
    if (isOpen()) ::close(int(handle_));
    const std::string path = FULLPATH();
    const bool write = (mode & 0x03) == kWrite || (mode & 0x03) == kReadWrite;
    const int fd = awayFromStandardStreams(openPlain(path, write));
    if (fd < 0) {
        handle_ = -1;
        finish(openErrorCode(errno, path));
        return handle_;
    }
    handle_ = fd;
    finish(0);
    return handle_;
}

std::intptr_t FILEOBJECT::CREATE(int attribute) {
    if (isOpen()) ::close(int(handle_));
    const std::string path = FULLPATH();
    const mode_t permissions = (attribute & kReadOnly) != 0 ? 0444 : 0666;
    // Cut only once it is known to be a plain file of its own.
    const int fd = awayFromStandardStreams(openPlain(path, true, true, permissions));
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        handle_ = -1;
        finish(openErrorCode(err, path));
        return handle_;
    }
    if (fd < 0) {
        handle_ = -1;
        finish(openErrorCode(errno, path));
        return handle_;
    }
    handle_ = fd;
    finish(0);
    return handle_;
}

long FILEOBJECT::READ(std::string& buffer, long count) {
    if (count < 0) count = long(buffer.size());
    if (buffer.size() < std::size_t(count)) buffer.resize(std::size_t(count));
    if (!isOpen()) {
        finish(kInvalidHandle);
        return 0;
    }
    if (count > 0 && ISEOF()) {
        finish(kReadAtEof);
        return 0;
    }
    long done = 0;
    while (done < count) {
        const ssize_t n = ::read(int(handle_), buffer.data() + done, std::size_t(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            finish(shell::dosErrorOfErrno(errno));
            return done;
        }
        if (n == 0) break;
        done += long(n);
    }
    finish(0);
    return done;
}

std::string FILEOBJECT::READSTR(long count) {
    std::string buffer;
    const long n = READ(buffer, std::max(0L, count));
    buffer.resize(std::size_t(std::max(0L, n)));
    const std::size_t nul = buffer.find('\0');
    if (nul != std::string::npos) buffer.resize(nul);
    return buffer;
}

long FILEOBJECT::READTEXT(std::string& buffer, long count) {
    std::string bytes;
    const long n = READ(bytes, count);
    bytes.resize(std::size_t(std::max(0L, n)));
    buffer = rt::toUtf8(bytes, rt::CodePage::Ansi1252);
    return n;
}

long FILEOBJECT::WRITE(std::string_view text, long count) {
    if (count < 0 || std::size_t(count) > text.size()) count = long(text.size());
    if (!isOpen()) {
        finish(kInvalidHandle);
        return 0;
    }
    long done = 0;
    while (done < count) {
        const ssize_t n = ::write(int(handle_), text.data() + done, std::size_t(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            if (isDiskFull(err)) {
                shell::setDosError(shell::dosErrorOfErrno(err));
                finish(kDiskFull);
            } else {
                finish(shell::dosErrorOfErrno(err));
            }
            return done;
        }
        done += long(n);
    }
    finish(0);
    return done;
}

long FILEOBJECT::WRITELINE(std::string_view text, long count) {
    if (count < 0 || std::size_t(count) > text.size()) count = long(text.size());
    std::string line(text.substr(0, std::size_t(count)));
    line += "\r\n";
    return WRITE(line);
}

long FILEOBJECT::WRITETEXT(std::string_view text, long count) {
    if (count < 0 || std::size_t(count) > text.size()) count = long(text.size());
    return WRITE(rt::fromUtf8(text.substr(0, std::size_t(count)), rt::CodePage::Ansi1252));
}

std::int16_t FILEOBJECT::PUTS(std::string_view text) {
    return std::int16_t(WRITELINE(text));
}

std::string FILEOBJECT::GETS(int maxLength) {
    if (maxLength <= 0) maxLength = kDefaultLineLength;
    if (!isOpen()) {
        finish(kInvalidHandle);
        return {};
    }
    if (ISEOF()) {
        finish(kReadAtEof);
        return {};
    }
    const std::int64_t start = TELL();
    // Two bytes more than the line may hold: room to see a CR LF right after a full line.
    std::string chunk(std::size_t(maxLength) + 2, '\0');
    ssize_t n;
    do {
        n = ::pread(int(handle_), chunk.data(), chunk.size(),
                    off_t(std::max<std::int64_t>(0, start)));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        finish(shell::dosErrorOfErrno(errno));
        return {};
    }
    chunk.resize(std::size_t(n));
    std::size_t end = 0;
    while (end < chunk.size() && end < std::size_t(maxLength) && chunk[end] != '\r' &&
           chunk[end] != '\n')
        ++end;
    std::size_t next = end;
    if (next < chunk.size() && chunk[next] == '\r') {
        ++next;
        if (next < chunk.size() && chunk[next] == '\n') ++next;
    } else if (next < chunk.size() && chunk[next] == '\n') {
        ++next;
    }
    ::lseek(int(handle_), off_t(start + std::int64_t(next)), SEEK_SET);
    finish(0);
    return chunk.substr(0, end);
}

std::int64_t FILEOBJECT::SEEK(std::int64_t offset, int origin) {
    const int whence = origin == kFromCurrent ? SEEK_CUR : origin == kFromEnd ? SEEK_END : SEEK_SET;
    const off_t position = isOpen() ? ::lseek(int(handle_), off_t(offset), whence) : off_t(-1);
    if (position < 0) {
        finish(isOpen() ? shell::dosErrorOfErrno(errno) : kInvalidHandle);
        return -1;
    }
    finish(0);
    return std::int64_t(position);
}

FILEOBJECT& FILEOBJECT::REWIND() {
    SEEK(0, kFromStart);
    return *this;
}

std::int64_t FILEOBJECT::TELL() const {
    if (!isOpen()) return 0;
    return std::int64_t(::lseek(int(handle_), 0, SEEK_CUR));
}

int FILEOBJECT::COMMIT() {
    if (!isOpen()) {
        finish(kInvalidHandle);
    } else if (::fsync(int(handle_)) != 0) {
        finish(shell::dosErrorOfErrno(errno));
    } else {
        finish(0);
    }
    return errorCode_;
}

int FILEOBJECT::CLOSE() {
    if (!isOpen()) {
        finish(kInvalidHandle);
        return errorCode_;
    }
    const int result = ::close(int(handle_));
    // The number is given up either way: the system may hand it out again at once.
    handle_ = 0;
    finish(result == 0 ? 0 : shell::dosErrorOfErrno(errno));
    return errorCode_;
}

bool FILEOBJECT::ISEOF() const {
    if (!isOpen()) return true;
    struct stat info {};
    if (::fstat(int(handle_), &info) != 0) return true;
    return TELL() >= std::int64_t(info.st_size);
}

std::string FILEOBJECT::ERRSTRING() const {
    if (errorCode_ == kDiskFull) return "Disk Full";
    if (errorCode_ == kReadAtEof) return "EOF was already reached when a read was tried";
    return rt::dosErrString(errorCode_);
}

long FILEOBJECT::LINECOUNT() {
    if (handle_ == 0) return 0;
    GOTOP();
    long lines = 0;
    while (!ISEOF()) {
        GETS();
        ++lines;
    }
    return lines;
}
