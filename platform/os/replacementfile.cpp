// Writing a file through a synced temporary and a rename, with test faults at each step.
#include "platform/os/replacementfile.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace os {
namespace {

// Replaces a file by filling a temporary beside it, syncing that and renaming it over the target.
// writeFileAtomically resolves the path and runs open, write and commit in this order, stopping at
// the first failure; failWith then keeps the errno and removes the temporary. A test fault strikes
// just before the real call of its step. The counter is shared by the whole process, so that
// replacements running side by side try different names.
std::atomic<unsigned> temporaryCounter{0};

// Syncs the folder because the rename changes its entries, not the file's content. An empty folder
// stands for the current one.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

}  // namespace

namespace detail {

ReplacementFile::ReplacementFile(std::string target, int mode)
    : target_(std::move(target)), mode_(mode) {}

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::failWith(int errnum) {
    error_ = errnum;
    discard();
    return false;
}

// Runs after a failure and again from the destructor, so it resets both members; after a commit
// both are already reset and the new file stays.
void ReplacementFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacementFile::open() {
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace the file the link points to, not the link.
            char real[PATH_MAX];
            if (::realpath(target_.c_str(), real) != nullptr) target_ = real;
            if (::stat(target_.c_str(), &st) != 0) st.st_mode = S_IFREG | 0666;
        }
        if (S_ISDIR(st.st_mode)) return failWith(EISDIR);
        // The rename needs write permission on the folder only, so the file's own bits must be
        // tested here: 0444 is refused, 0644 passes.
        if ((st.st_mode & 0222) == 0) return failWith(EACCES);
        if (mode_ < 0) mode_ = static_cast<int>(st.st_mode & 07777);
        keepOwner_ = ::geteuid() == 0;
        ownerUid_ = st.st_uid;
        ownerGid_ = st.st_gid;
    } else if (errno != ENOENT) {
        return failWith(errno);
    }

    if (int e = injectedFault(WriteStep::CreateTemporary)) return failWith(e);
    std::string folder = parentFolder(target_);
    // For target "a.ini", process 42 and counter 7 the name is ".a.ini.~42-7". O_EXCL refuses a
    // name already taken, and the next number is tried.
    std::string prefix = "." + fileName(target_) + ".~" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + std::to_string(temporaryCounter.fetch_add(1));
        std::string candidate = folder.empty() ? name : joinPath(folder, name);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        mode_ >= 0 ? mode_ : 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) return failWith(errno);
    }
    return failWith(EEXIST);
}

bool ReplacementFile::write(std::string_view bytes) {
    if (fd_ < 0) return failWith(EBADF);
    if (int e = injectedFault(WriteStep::WriteData)) return failWith(e);
    // The system may take fewer bytes than offered, so the rest is offered again.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWith(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacementFile::commit() {
    if (fd_ < 0) return failWith(EBADF);
    if (int e = injectedFault(WriteStep::Sync)) return failWith(e);
    if (::fsync(fd_) != 0) return failWith(errno);
    // The temporary file was created under the umask; an existing target keeps its own mode and,
    // when we may, its owner (an administrator's run must not take the firm's files away).
    if (mode_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) return failWith(errno);
    if (keepOwner_ && ::fchown(fd_, ownerUid_, ownerGid_) != 0) return failWith(errno);
    int fd = fd_;
    // Cleared before the close, so that discard after a failed close does not close the same
    // number twice.
    fd_ = -1;
    if (::close(fd) != 0) return failWith(errno);
    if (int e = injectedFault(WriteStep::Rename)) return failWith(e);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failWith(errno);
    // The temporary name is gone after the rename; forgetting it keeps discard from unlinking
    // anything.
    temporary_.clear();
    syncFolder(parentFolder(target_));
    return true;
}

}  // namespace detail

bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string_view what) {
    std::string target = resolvePath(path);
    detail::ReplacementFile file(target);
    if (file.open() && file.write(bytes) && file.commit()) {
        detail::clearError();
        return true;
    }
    std::string text =
        what.empty() ? "Die Datei " + detail::inQuotes(target) + " konnte nicht geschrieben werden"
                     : std::string(what);
    return detail::fail(text, file.error());
}

}  // namespace os
