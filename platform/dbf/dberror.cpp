// Table operations under the error handler: failures become error objects, Retry repeats them.
#include "platform/dbf/dberror.h"

#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/hiddenrecords.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <new>
#include <memory>
#include <stdexcept>
#include <thread>

namespace dbf::detail {

namespace {

// Each errno value a table operation may meet, with the code whose words (rt::dosErrString)
// say what it is; the words stand behind each group.
struct ErrnoCode {
    int err;
    int osCode;
};

constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, rt::kOsFileNotFound},   // "Datei nicht gefunden"
    {ENOTDIR, rt::kOsPathNotFound},  // "Pfad nicht gefunden"
    {EMFILE, 4},
    {ENFILE, 4},  // "Zu viele offene Dateien"
    {EACCES, rt::kOsAccessDenied},
    {EPERM, rt::kOsAccessDenied},
    {EISDIR, rt::kOsAccessDenied},  // "Zugriff verweigert"
    {EBADF, 6},                     // "Ungültiges Handle"
    {ENOMEM, 8},                    // "Nicht genügend Speicher"
    {EROFS, 19},                    // "Datenträger schreibgeschützt"
    {EIO, rt::kOsIoDevice},         // "Ein-/Ausgabefehler des Datenträgers"
    {ENXIO, 21},
    {ENODEV, 21},  // "Laufwerk nicht bereit"
    {EBUSY, rt::kOsSharingViolation},
    {ETXTBSY, rt::kOsSharingViolation},  // "Datei von anderem Benutzer geöffnet"
    {EAGAIN, rt::kOsLockViolation},
    {EDEADLK, rt::kOsLockViolation},  // "Bereich von anderem Benutzer gesperrt"
    {ENETDOWN, rt::kOsNetworkFailure},
    {ENETUNREACH, rt::kOsNetworkFailure},
    {EHOSTUNREACH, rt::kOsNetworkFailure},
    {ECONNRESET, rt::kOsNetworkFailure},
    {ETIMEDOUT, rt::kOsNetworkFailure},
    {ESTALE, rt::kOsNetworkFailure},
    {ENOLINK, rt::kOsNetworkFailure},
    {EREMOTEIO, rt::kOsNetworkFailure},  // "Unerwarteter Netzwerkfehler"
    {ENOSPC, rt::kOsDiskFull},
    {EDQUOT, rt::kOsDiskFull},
    {EFBIG, rt::kOsDiskFull},  // "Datenträger voll"
    {EEXIST, 80},              // "Datei existiert bereits"
    {EINVAL, 87},              // "Ungültiger Parameter"
    {ENAMETOOLONG, 206},       // "Dateiname zu lang"
    // What the real file system refuses to open at a name (fileio.h).
    {EBADFD, rt::kOsNoPlainFile},   // "Keine gewöhnliche Datei"
    {ELOOP, rt::kOsSymbolicLink},   // "Datei ist eine symbolische Verknüpfung"
    {EMLINK, rt::kOsSeveralNames},  // "Datei hat einen zweiten Namen …"
};

}  // namespace

int osCodeOf(int err) {
    if (err == 0) return 0;
    for (const ErrnoCode& known : kErrnoCodes) {
        if (known.err == err) return known.osCode;
    }
    return rt::kOsSystemError + err;
}

std::string causeWords(const rt::ErrorObject& e) {
    if (isClerkNotice(e)) return e.description;
    if (e.osCode != 0) return rt::dosErrString(e.osCode);
    return rt::errString(e.genCode);
}

std::string causeWords(const std::exception& failure) {
    const auto* io = dynamic_cast<const IoError*>(&failure);
    if (io != nullptr) return rt::dosErrString(osCodeOf(io->osCode()));
    if (const auto* abort = dynamic_cast<const rt::AbortError*>(&failure))
        return causeWords(abort->error());
    return rt::errString(rt::kGenWrite);
}

bool diskFull(const std::exception& failure) {
    const auto* io = dynamic_cast<const IoError*>(&failure);
    if (io != nullptr) return osCodeOf(io->osCode()) == rt::kOsDiskFull;
    const auto* abort = dynamic_cast<const rt::AbortError*>(&failure);
    return abort != nullptr && abort->error().osCode == rt::kOsDiskFull;
}

rt::ErrorObject tableError(int genCode, const std::string& operation, const std::string& fileName,
                           const std::string& description, int osCode, bool canRetry,
                           bool canDefault) {
    rt::ErrorObject e;
    e.genCode = genCode;
    e.subSystem = "DBFNTX";
    e.operation = operation;
    e.fileName = fileName;
    e.description = description;
    e.osCode = osCode;
    e.canRetry = canRetry;
    e.canDefault = canDefault;
    e.severity = rt::kSeverityError;
    return e;
}

rt::ErrorObject unexpectedError(int genCode, const std::string& operation,
                                const std::string& fileName, const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return tableError(rt::kGenMemory, operation, fileName, "not enough memory", 0, false, true);
    }
    return tableError(genCode, operation, fileName, failure.what(), 0, false, true);
}

bool raiseTableError(rt::ErrorObject& e) {
    return rt::raiseError(e).kind == rt::ErrorAnswer::Retry;
}

bool waitFor(FunctionRef<bool()> attempt, std::chrono::milliseconds wait) {
    if (attempt()) return true;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    auto pause = std::chrono::microseconds(200);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        if (attempt()) return true;
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
    return false;
}

bool waitBriefly(FunctionRef<bool()> attempt) {
    return waitFor(attempt,
                   std::chrono::milliseconds(std::max(0, dbSettings().lockWaitMilliseconds)));
}

bool guardedWait(int genCode, int lockGenCode, const char* operation, const std::string& fileName,
                 const char* lockDescription, FunctionRef<bool()> attempt) {
    int tries = 0;
    for (;;) {
        bool locked = false;
        bool ok = guarded(genCode, operation, fileName, [&] { locked = waitBriefly(attempt); });
        if (!ok) return false;
        if (locked) return true;
        rt::ErrorObject e = tableError(lockGenCode, operation, fileName, lockDescription,
                                       rt::kOsLockViolation, true, true);
        e.tries = tries;
        if (!raiseTableError(e)) return false;
        tries = e.tries;
    }
}

namespace {

// The error of the exception being handled (called inside a catch block), as guarded() hands it
// to the handler.
rt::ErrorObject caughtError(int genCode, const char* operation, const std::string& fileName) {
    try {
        throw;
    } catch (const IoError& io) {
        return tableError(genCode, operation, io.path().empty() ? fileName : io.path(), io.what(),
                          osCodeOf(io.osCode()), true, true);
    } catch (const FormatError& bad) {
        return tableError(rt::kGenCorruption, operation, bad.path().empty() ? fileName : bad.path(),
                          "damaged file: " + bad.reason(), 0, false, true);
    } catch (const std::exception& other) {
        return unexpectedError(genCode, operation, fileName, other);
    }
}

}  // namespace

bool guarded(int genCode, const char* operation, const std::string& fileName,
             FunctionRef<void()> op) {
    int tries = 0;
    for (;;) {
        // The error object is made only when something failed: most calls succeed, and room for
        // it on every call would cost more than the call itself.
        std::unique_ptr<rt::ErrorObject> e;
        try {
            op();
            return true;
        } catch (const rt::AbortError&) {
            throw;  // the handler's own answer, on its way to the message loop
        } catch (const std::exception&) {
            e = std::make_unique<rt::ErrorObject>(caughtError(genCode, operation, fileName));
        }
        e->tries = tries;
        if (!raiseTableError(*e)) return false;
        tries = e->tries;
    }
}

}  // namespace dbf::detail
