// The per-thread German failure text of the file functions, built from errno and the path.
#include "platform/os/oserror.h"

#include <cerrno>
#include <cstdio>

namespace os {
namespace {

// Keeps one failure text per thread, so a failure on one thread cannot replace the text another is
// about to show. fail() joins what was attempted with the reason for the errno value and stores it
// through setError(); clearError() empties it after a success.
thread_local std::string tlsLastError;

}  // namespace

// The reference follows the thread's text, so a caller that needs it beyond the next file function
// must copy it.
const std::string& lastError() {
    return tlsLastError;
}

namespace detail {

void clearError() {
    tlsLastError.clear();
}

void setError(std::string text) {
    tlsLastError = std::move(text);
}

// The new text is complete before the old one is replaced, so what may itself be a view of
// lastError().
bool fail(std::string_view what, int errnum) {
    std::string text(what);
    text += " (";
    text += reasonText(errnum);
    text += ").";
    setError(std::move(text));
    return false;
}

std::string reasonText(int errnum) {
    switch (errnum) {
        case ENOENT:
            return "Datei oder Ordner nicht gefunden";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case EROFS:
            return "Datenträger ist schreibgeschützt";
        case ENOSPC:
        case EDQUOT:
            return "Datenträger ist voll";
        case EEXIST:
            return "Ziel ist bereits vorhanden";
        case EISDIR:
            return "Ziel ist ein Ordner";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Ordner";
        case ENOTEMPTY:
            return "Ordner ist nicht leer";
        case EBUSY:
        case ETXTBSY:
            return "Datei ist in Benutzung";
        case ENAMETOOLONG:
            return "Name ist zu lang";
        case EIO:
            return "Ein-/Ausgabefehler";
        case EMFILE:
        case ENFILE:
            return "zu viele offene Dateien";
        // Other values show their number, for example "Systemfehler 110"; 32 characters hold the
        // words and any int.
        default: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "Systemfehler %d", errnum);
            return buffer;
        }
    }
}

std::string inQuotes(std::string_view path) {
    std::string text = "'";
    text += path;
    text += "'";
    return text;
}

}  // namespace detail
}  // namespace os
