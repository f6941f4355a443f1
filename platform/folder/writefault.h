#pragma once
// Faults a test injects into the writes of whole files, as a full disk or a read-only folder
// would make them fail: every file written whole (Folder::replaceWith, writeOwn, copy, and the
// os layer's replacements that still write by path) asks here at each step.

namespace os {

// The steps of a file written whole: its scratch file made, its bytes written, synced, renamed
// into place.
enum class WriteStep { CreateTemporary, WriteData, Sync, Rename };

// While alive, every file written whole fails at the given step with the given errno.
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

// The fault a ScopedWriteFault asks for at this step, or 0.
int injectedFault(WriteStep step);

}  // namespace detail
}  // namespace os
