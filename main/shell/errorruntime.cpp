// What error reports read of the running program and system, replaceable so tests get fixed facts.
#include "main/shell/errorruntime.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <cerrno>
#include <iterator>
#include <optional>

#include "main/shell/osversion.h"
#include "platform/folder/folder.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace shell {
namespace {

// A command line the system keeps is at most a few pages.
constexpr std::size_t kCommandLineLimit = 256 * 1024;

// Every member has its start value here, because resetErrorState restores them all by assigning a
// fresh State. A new setting needs its initial value in this struct to be covered.
struct State {
    int dosError = 0;
    int fError = 0;
    std::string fPathName;
    int errorLevel = 0;
    bool quitRequested = false;
    std::string runtimeDefault;
    std::string runtimeSearchPath;
};

State& state() {
    static State s;
    return s;
}

// Returns a reference to the pointer itself so that ScopedErrorRuntime can assign it. Null means
// that no replacement is installed.
ErrorRuntime*& installed() {
    static ErrorRuntime* runtime = nullptr;
    return runtime;
}

// Counts the open points of this thread. It is a number and not a flag, so closing an inner point
// leaves the outer one open.
thread_local int tRecoverPoints = 0;

// The running program's path from the kernel, for a process without a Qt application.
std::string selfPath() {
    char buffer[4096];
    // readlink writes no closing NUL and returns the length, so the string is built from that
    // count.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, std::size_t(n));
}

// The leading number of a version part ("18-amd64" gives 18).
std::uint32_t leadingNumber(const std::string& part) {
    std::uint32_t n = 0;
    // Stops at the first character that is not a digit; an empty part or one that starts with a
    // letter gives 0.
    for (char c : part) {
        if (c < '0' || c > '9') break;
        n = n * 10 + std::uint32_t(c - '0');
    }
    return n;
}

}  // namespace

ErrorRuntime::~ErrorRuntime() = default;

void ErrorRuntime::tone(int hertz, int duration) {
    (void)hertz;
    (void)duration;
    // The cast gives null without an application and for a plain QCoreApplication, so a program
    // without a GUI stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

void ErrorRuntime::quit(int exitCode) {
    // Every running loop returns, a modal dialog's as well as the main loop; the start routine
    // then shuts down and the program's main ends with the exit code.
    if (QCoreApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

std::string ErrorRuntime::moduleFileName() const {
    // Qt knows the path only once its application object exists; an error before that point takes
    // it from the kernel.
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath().toStdString();
    return selfPath();
}

std::string ErrorRuntime::commandLine() const {
    // The system's own file of this process, read within a limit through its folder.
    const std::optional<os::Folder> self = os::Folder::openFollowing("/proc/self");
    std::string raw;
    // If the folder cannot be opened, raw stays empty and so does the result.
    if (self) raw = self->readAll("cmdline", kCommandLineLimit).bytes;
    while (!raw.empty() && raw.back() == '\0') raw.pop_back();
    // The kernel ends each argument with a NUL. The closing ones are already gone, so only
    // separators become blanks: "prog", NUL, "-x", NUL gives "prog -x".
    for (char& c : raw)
        if (c == '\0') c = ' ';
    return raw;
}

std::string ErrorRuntime::windowsDirectory() const {
    return os::windowsFolder();
}

std::string ErrorRuntime::systemDirectory() const {
    return "/usr/lib";
}

std::optional<OsVersionInfo> ErrorRuntime::osVersion() const {
    struct utsname names {};
    if (::uname(&names) != 0) return std::nullopt;
    // "6.1.0-18-amd64": major 6, minor 1, build 0.
    const std::string release = names.release;
    OsVersionInfo info;
    std::size_t start = 0;
    std::uint32_t* parts[] = {&info.major, &info.minor, &info.build};
    // For "6.1.0-18-amd64" the parts start at 0, 2 and 4. The third finds no further dot, takes
    // "0-18-amd64" and gives 0. A release with fewer parts leaves the remaining numbers at 0.
    for (std::uint32_t* part : parts) {
        if (start >= release.size()) break;
        const std::size_t dot = release.find('.', start);
        *part = leadingNumber(
            release.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    info.platformId = OSVERSION::kPlatformLinux;
    return info;
}

ErrorRuntime& errorRuntime() {
    static ErrorRuntime system;
    // Decided anew at each call, so a reference kept from inside a ScopedErrorRuntime's lifetime
    // still points to the replacement afterwards.
    return installed() != nullptr ? *installed() : system;
}

// The former object is saved before the body overwrites the pointer. Nested guards must therefore
// end in reverse order of their creation, or an older replacement is put back.
ScopedErrorRuntime::ScopedErrorRuntime(ErrorRuntime& replacement) : previous_(installed()) {
    installed() = &replacement;
}

ScopedErrorRuntime::~ScopedErrorRuntime() {
    installed() = previous_;
}

int dosError() {
    return state().dosError;
}
void setDosError(int code) {
    state().dosError = code;
}
int fError() {
    return state().fError;
}
void setFError(int code) {
    state().fError = code;
}
const std::string& fPathName() {
    return state().fPathName;
}
void setFPathName(std::string path) {
    state().fPathName = std::move(path);
}
int errorLevel() {
    return state().errorLevel;
}
void setErrorLevel(int code) {
    state().errorLevel = code;
}
void quitProgram(int code) {
    // The exit code and the request are stored before the loops are told to return, so whoever
    // runs next finds both. Without a running loop these two values are all that remains of the
    // request.
    setErrorLevel(code);
    state().quitRequested = true;
    errorRuntime().quit(code);
}
bool quitRequested() {
    return state().quitRequested;
}
const std::string& runtimeDefault() {
    return state().runtimeDefault;
}
void setRuntimeDefault(std::string path) {
    state().runtimeDefault = std::move(path);
}
const std::string& runtimeSearchPath() {
    return state().runtimeSearchPath;
}
void setRuntimeSearchPath(std::string path) {
    state().runtimeSearchPath = std::move(path);
}

// An installed replacement and the open recover points are not part of State and stay as they are.
void resetErrorState() {
    state() = State{};
}

int dosErrorOfErrno(int err) {
    switch (err) {
        case 0:
            return 0;
        case ENOENT:
            return rt::kOsFileNotFound;
        case ENOTDIR:
            return rt::kOsPathNotFound;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return rt::kOsAccessDenied;
        case EBADF:
            return 6;
        case ENOMEM:
            return 8;
        case EBUSY:
        case ETXTBSY:
            return rt::kOsSharingViolation;
        case EAGAIN:
            return rt::kOsLockViolation;
        // The same three values that FILEOBJECT's isDiskFull tests; the two lists have to agree.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 112;
        case EEXIST:
            return 80;
        case EINVAL:
            return 87;
        case ENAMETOOLONG:
            return 206;
        case EIO:
            return 29;
        // FILEOBJECT's errnoOf sets ELOOP, EMLINK and ENXIO itself for a link, a file with several
        // names and an entry that is not a regular file.
        case ELOOP:
            return rt::kOsSymbolicLink;
        case EMLINK:
            return rt::kOsSeveralNames;
        case ENXIO:
            return rt::kOsNoPlainFile;
        // An unlisted errno must still give a number other than 0, because FILEOBJECT's finish
        // takes 0 for success.
        default:
            return 31;  // a general failure of the device
    }
}

RecoverPoint::RecoverPoint() {
    ++tRecoverPoints;
}

// Runs during unwinding too, so the point is already closed when the catch block behind it starts.
RecoverPoint::~RecoverPoint() {
    --tRecoverPoints;
}

bool canBreak() {
    return tRecoverPoints > 0;
}

rt::Value emptyUsual(int typeCode) {
    switch (typeCode) {
        case rt::kTypeString:
            return rt::Value(std::string());
        // Both number types get the integer 0.
        case rt::kTypeLong:
        case rt::kTypeFloat:
            return rt::Value(0);
        case rt::kTypeDate:
            return rt::Value(rt::Date());
        case rt::kTypeLogic:
            return rt::Value(false);
        case rt::kTypeArray:
            return rt::Value::array();
        default:
            return {};
    }
}

}  // namespace shell
