#pragma once
// Writing a file so that it is never seen half-written.
//
// The new content goes into a temporary file in the target's own folder (so that the final
// rename stays on one file system); only when all of it is written and synced does a rename put
// it in place of the target, in one step. Whatever fails on the way, the target keeps its old
// content and the temporary file is removed. Readers therefore see the old file or the new one,
// never a mixture, also when the program or the machine stops in the middle.

#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// Replaces (or creates) the file at path with bytes. The path may be in stored form and is
// resolved case-insensitively. A file without any write permission bit counts as read-only and
// is refused, as a read-only file is refused on the system the data comes from. On failure
// returns false with lastError() set to "<what> (<reason>)."; what defaults to
// "Die Datei '<path>' konnte nicht geschrieben werden".
bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string_view what = {});

// The steps of a replacement, for fault injection in tests.
enum class WriteStep { CreateTemporary, WriteData, Sync, Rename };

// While alive, every replacement (writeFileAtomically, the profile writes) fails at
// the given step with the given errno, as a full disk or a read-only folder would make it fail.
// Tests only; not for use by the program.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(WriteStep step, int errnum);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    bool hadFault_;
    WriteStep previousStep_;
    int previousErrno_;
};

namespace detail {

// One replacement in progress. open() creates the temporary file beside target; write() appends;
// commit() syncs it and renames it over the target. Destroying an uncommitted one removes the
// temporary file. Each call returns false on failure and leaves the errno in error().
//
//   created --open--> open --write*--> open --commit--> committed
//        \              \___________________________\--(failure or destruction)--> removed
class ReplacementFile {
public:
    // target must already be resolved and native. With a mode (0 to 07777) the new file gets
    // that mode; without one (negative) it keeps the mode of the file it replaces, and a new
    // file gets 0666 less the umask. Either way a replaced file keeps its owner where we may.
    explicit ReplacementFile(std::string target, int mode = -1);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool open();
    bool write(std::string_view bytes);
    bool commit();
    int error() const { return error_; }
    const std::string& target() const { return target_; }

private:
    bool failWith(int errnum);
    void discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int mode_;
    bool keepOwner_ = false;
    unsigned ownerUid_ = 0;
    unsigned ownerGid_ = 0;
    int error_ = 0;
};

// The fault a ScopedWriteFault asks for at this step, or 0.
int injectedFault(WriteStep step);

}  // namespace detail
}  // namespace os
