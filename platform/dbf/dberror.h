#pragma once
// Failures of the table engine as the program's error objects. Every IoError, FormatError and
// refused lock of a table operation becomes an rt::ErrorObject (subsystem "DBFNTX") that goes to
// the one installed handler: Retry repeats the operation, Default makes it fail with its default
// result, Abort throws rt::AbortError, which is left to propagate.

#include "platform/runtime/error.h"

#include <chrono>
#include <exception>
#include <string>
#include <type_traits>

namespace dbf::detail {

// The operating-system code of OSCODE for an errno value, whose words (rt::dosErrString) say
// what happened: ENOENT 2 "Datei nicht gefunden", EACCES 5 "Zugriff verweigert", EIO 1117
// "Ein-/Ausgabefehler des Datenträgers", EBUSY (a file in use) the sharing violation 32, a lock
// conflict 33, a full disk 112 ... (the table in dberror.cpp). An errno the table does not know
// becomes rt::kOsSystemError + errno, "Fehler N des Systems": it never passes as it is, where
// it would take the words of another code (EIO is 5, the code of "Zugriff verweigert").
int osCodeOf(int err);

// The words for the person at the screen of why a table operation failed: a notice the engine
// words for the clerk itself (hiddenrecords.h) as it stands, else the system's words for its
// OSCODE ("Datenträger voll", "Zugriff verweigert"), else those of its GENCODE
// ("Schreibfehler"); never the description, which is for the error log.
std::string causeWords(const rt::ErrorObject& e);
// The same for a failure of the file layer: the system's words for its errno.
std::string causeWords(const std::exception& failure);
// Whether the file layer's failure says the disk is full (no space, a quota, the size limit).
bool diskFull(const std::exception& failure);

// An error object of the table engine with the fields every such object carries.
rt::ErrorObject tableError(int genCode, const std::string& operation, const std::string& fileName,
                           const std::string& description, int osCode = 0, bool canRetry = false,
                           bool canDefault = true);

// The error object for a std::exception other than IoError and FormatError (std::bad_alloc,
// std::out_of_range, std::length_error ...): a memory error (11) for std::bad_alloc, else an
// error of genCode with the exception's text; default allowed, no retry. The caller of a table
// operation sees the engine's errors only.
rt::ErrorObject unexpectedError(int genCode, const std::string& operation,
                                const std::string& fileName, const std::exception& failure);

// A reference to a callable, for the operations handed to guarded(): unlike std::function it
// never allocates, so the calls of the hot paths (a skip, a seek) stay free of allocations. It
// must not outlive the callable it refers to.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>>>
    FunctionRef(F&& f)  // NOLINT: converts implicitly from any callable, as std::function does
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* o, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(args...);
          }) {}
    R operator()(Args... args) const { return call_(object_, args...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

// Runs op until it succeeds. An IoError becomes an error of genCode (OSCODE from its errno,
// retry and default allowed), a FormatError a corruption error (32, default allowed),
// std::bad_alloc a memory error (11), any other std::exception (std::out_of_range,
// std::invalid_argument, std::length_error ...) an error of genCode with its text, all through
// the handler; only rt::AbortError passes through. Returns true on success, false when the
// handler answered Default; Retry runs op again.
bool guarded(int genCode, const char* operation, const std::string& fileName,
             FunctionRef<void()> op);

// Tries attempt (which returns false while another writer holds a short-lived lock) at once and
// then with brief pauses, for at most `wait`. True when it succeeded.
bool waitFor(FunctionRef<bool()> attempt, std::chrono::milliseconds wait);

// waitFor for at most dbSettings().lockWaitMilliseconds.
bool waitBriefly(FunctionRef<bool()> attempt);

// As guarded, for an operation that first needs such a lock: when the wait runs out, the
// handler gets an error of lockGenCode (OSCODE 33, retry and default allowed).
bool guardedWait(int genCode, int lockGenCode, const char* operation, const std::string& fileName,
                 const char* lockDescription, FunctionRef<bool()> attempt);

// Raises e once (after filling TRIES) and answers: true for Retry, false for Default.
bool raiseTableError(rt::ErrorObject& e);

}  // namespace dbf::detail
