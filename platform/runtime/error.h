#pragma once
// Runtime errors: the error object, the one handler seam, the abort exception, the
// network-error flag and the activation records listed in an error log.
//
// A failing platform operation fills an ErrorObject and calls raiseError(). The installed
// handler (the program's dialog, or a test's script) answers:
//   Retry    the caller repeats the operation; TRIES counts the repetitions.
//   Default  the operation fails with its default result (or returns the substitute value).
//   Abort    raiseError throws rt::AbortError, which unwinds to the message loop.
// Without an installed handler the answer is Abort.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

// Generic error codes (GENCODE). The numbers are fixed: logs and the handler test them.
enum GenCode : int {
    kGenNone = 0,
    kGenArgument = 1,
    kGenBound = 2,
    kGenStringOverflow = 3,
    kGenNumericOverflow = 4,
    kGenZeroDivide = 5,
    kGenNumericError = 6,
    kGenSyntax = 7,
    kGenMemory = 11,
    kGenNoFunction = 12,
    kGenNoMethod = 13,
    kGenNoVariable = 14,
    kGenCreate = 20,
    kGenOpen = 21,
    kGenClose = 22,
    kGenRead = 23,
    kGenWrite = 24,
    kGenUnsupported = 30,
    kGenLimit = 31,
    kGenCorruption = 32,
    kGenDataType = 33,
    kGenDataWidth = 34,
    kGenNoOrder = 36,
    kGenShared = 37,
    kGenUnlocked = 38,
    kGenReadOnly = 39,
    kGenAppendLock = 40,
    kGenLock = 41,
};

enum Severity : int { kSeverityWarning = 1, kSeverityError = 2, kSeverityCatastrophic = 3 };

// Value type numbers of ARGTYPE, ARGTYPEREQ and SUBSTITUTETYPE (0 = none).
enum TypeCode : int {
    kTypeNone = 0,
    kTypeLong = 1,
    kTypeDate = 2,
    kTypeFloat = 3,
    kTypeArray = 5,
    kTypeObject = 6,
    kTypeString = 7,
    kTypeLogic = 8,
    kTypeCodeBlock = 9,
    kTypeSymbol = 10,
    kTypePtr = 18,
};

// Operating-system error codes the table layer reports in OSCODE.
inline constexpr int kOsFileNotFound = 2;
inline constexpr int kOsPathNotFound = 3;
inline constexpr int kOsAccessDenied = 5;
inline constexpr int kOsSharingViolation = 32;
inline constexpr int kOsLockViolation = 33;
inline constexpr int kOsNetworkFailure = 59;
// No space left on the disk, a quota or the file size limit reached.
inline constexpr int kOsDiskFull = 112;
inline constexpr int kOsIoDevice = 1117;
// A file the table layer does not open: no regular file (a FIFO, a device), a symbolic link,
// a second name of another file.
inline constexpr int kOsNoPlainFile = 1920;
inline constexpr int kOsSymbolicLink = 1921;
inline constexpr int kOsSeveralNames = 1922;
// An operating-system error that has no code of its own above keeps its own number N as
// kOsSystemError + N, worded "Fehler N des Systems": never the words of another code.
inline constexpr int kOsSystemError = 100000;

// The error object. Members carry the names of its properties; the handler writes only
// severity and canRetry.
struct ErrorObject {
    int genCode = kGenNone;          // GENCODE
    int subCode = 0;                 // SUBCODE: the subsystem's own code
    std::string subCodeText;         // SUBCODETEXT
    int osCode = 0;                  // OSCODE: operating-system error code
    int severity = kSeverityError;   // SEVERITY
    bool canDefault = false;         // CANDEFAULT
    bool canRetry = false;           // CANRETRY
    bool canSubstitute = false;      // CANSUBSTITUTE
    int substituteType = kTypeNone;  // SUBSTITUTETYPE
    std::string description;         // DESCRIPTION
    std::string fileName;            // FILENAME
    std::string operation;           // OPERATION
    std::string subSystem;           // SUBSYSTEM ("DBFNTX", "BASE", "EXPR" ...)
    std::string funcSym;             // FUNCSYM: the failing function
    std::string callFuncSym;         // CALLFUNCSYM: its caller
    std::string funcPtr;             // FUNCPTR, as text
    Value methodSelf;                // METHODSELF: the object whose method failed, or nil
    std::vector<Value> args;         // ARGS
    int argNum = 0;                  // ARGNUM
    int argType = kTypeNone;         // ARGTYPE
    int argTypeReq = kTypeNone;      // ARGTYPEREQ
    Value arg;                       // ARG: the offending argument
    std::int64_t maxSize = 0;        // MAXSIZE
    int tries = 0;                   // TRIES: retries so far
    std::int64_t fileHandle = 0;     // FILEHANDLE
};

// The handler's answer. substitute is the result a Default answer gives the failing operation
// when the object allows substitution (nil otherwise).
struct ErrorAnswer {
    enum Kind { Retry, Default, Abort };
    Kind kind = Abort;
    Value substitute;

    static ErrorAnswer retry() { return {Retry, {}}; }
    static ErrorAnswer byDefault(Value substitute = {}) { return {Default, std::move(substitute)}; }
    static ErrorAnswer abort() { return {Abort, {}}; }
};

using ErrorHandler = std::function<ErrorAnswer(ErrorObject&)>;

// Thrown by raiseError on Abort; unwinds to the message loop, which ends the current command.
class AbortError : public std::runtime_error {
public:
    explicit AbortError(ErrorObject e);
    const ErrorObject& error() const { return error_; }

private:
    ErrorObject error_;
};

// Runs work that the message loop started: an event, a signal, a timer, a deferred call. An
// abort ends that work here, as the loop ends a command, and goes no further: the loop belongs
// to Qt, which does not let exceptions pass through its event handling. Every place where Qt
// calls into the program's code runs that code through this function. Returns false when the
// work ended by an abort. What the abort means for the program (ending it, say) is the
// installed handler's business: it has decided before the exception was thrown.
template <class Work>
bool runFromLoop(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const AbortError&) {
        return false;
    }
}

// Installs the handler (an empty function removes it) and returns the previous one.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Calls the installed handler and returns its answer.
// - Retry: tries is raised by one before returning. Retry when canRetry is false, and Default
//   when neither canDefault nor canSubstitute is set, are answers the object does not permit;
//   they count as Abort.
// - Abort (also without a handler): throws AbortError with the object.
// - An error raised while the handler itself runs (on the same thread) does not enter the
//   handler again: it is answered Default when permitted, else Abort.
ErrorAnswer raiseError(ErrorObject& e);

// Runs op until it succeeds or the handler gives up. op returns true on success; on failure it
// may fill details into the error object (osCode, description) before returning false. The
// object starts as a copy of tmpl with canRetry set. Returns true on success, false when the
// handler answered Default (its substitute, if any, goes to *substitute); throws AbortError on
// Abort.
bool withRetry(const ErrorObject& tmpl, const std::function<bool(ErrorObject&)>& op,
               Value* substitute = nullptr);

// The texts are German, as every text the user may see: they reach the error dialog, its
// printed report and the error log.
// The text of a generic code ("Division durch Null", "Fehler beim Öffnen" ...); "" for 0,
// "Unbekannter Fehler" for a code without text.
std::string errString(int genCode);
// The text of an operating-system error code (2 "Datei nicht gefunden", 5 "Zugriff verweigert",
// 112 "Datenträger voll" ..., kOsSystemError + N "Fehler N des Systems").
std::string dosErrString(int osCode);
// The name of a value type number ("STRING", "FLOAT" ...).
std::string typeString(int typeCode);
// The value type number of a value (numbers are FLOAT).
int typeCodeOf(const Value& v);

// The network-error flag: set when an operation failed because another user holds the file or
// record; the caller reads it after a failed open or append.
bool netErr();
void setNetErr(bool on);

// One entry of the activation stack.
struct ActivationInfo {
    std::string procName;
    std::string fileName;
    int line = 0;
};

// Marks a function for the call stack of an error log for as long as it runs. Per thread;
// records must be destroyed in reverse order of creation, which scoping guarantees.
class Activation {
public:
    Activation(std::string_view procName, std::string_view fileName, int line);
    ~Activation();
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;
    // Updates the line shown for this activation (the line the function is at now).
    void setLine(int line);

private:
    std::size_t index_;
};

// The current thread's activation stack, innermost first (level 0 is the latest record).
std::vector<ActivationInfo> activationStack();

}  // namespace rt

// Marks the enclosing function in the activation stack with its name, file and line.
#define RT_ACTIVATION(procName) ::rt::Activation rtActivation_(procName, __FILE__, __LINE__)
