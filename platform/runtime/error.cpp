// Raising errors through the one installed handler, error texts by code, the activation stack.
#include "platform/runtime/error.h"

#include <atomic>
#include <utility>

namespace rt {
namespace {

// Takes runtime errors to one installed handler, holds its answer against what the error permits,
// and turns codes into German texts. A failing operation describes itself in an ErrorObject and
// calls raiseError, which returns for a retry or a default and throws AbortError otherwise;
// withRetry wraps that in a loop. Until a handler is installed, a raised error ends in the
// exception. The handler and the network error flag are shared by the whole process, while the
// handler depth and the activation stack belong to each thread.
ErrorHandler& handlerSlot() {
    static ErrorHandler handler;
    return handler;
}

// Above 0 while this thread runs the handler. Being per thread, it does not keep another thread's
// error from reaching the handler in the meantime.
thread_local int tHandlerDepth = 0;
thread_local std::vector<ActivationInfo> tActivations;
std::atomic<bool> gNetErr{false};

// Builds "aborted after error <code> (<text>) in <operation>: <description>", leaving out each
// part that is empty together with its punctuation. An unknown code still has a text, "Unbekannter
// Fehler".
std::string abortMessage(const ErrorObject& e) {
    std::string m = "aborted after error " + std::to_string(e.genCode);
    const std::string text = errString(e.genCode);
    if (!text.empty()) m += " (" + text + ")";
    if (!e.operation.empty()) m += " in " + e.operation;
    if (!e.description.empty()) m += ": " + e.description;
    return m;
}

// Permission to substitute a value includes permission to go on by default, since the substitute
// travels in a default answer.
bool permitsDefault(const ErrorObject& e) {
    return e.canDefault || e.canSubstitute;
}

}  // namespace

// The base class is initialised before error_, so the message is built from e before e is moved
// away.
AbortError::AbortError(ErrorObject e) : std::runtime_error(abortMessage(e)), error_(std::move(e)) {}

// The previous handler comes back to the caller, who can pass it in again to restore it. An empty
// handler uninstalls the current one.
ErrorHandler setErrorHandler(ErrorHandler handler) {
    ErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

ErrorAnswer raiseError(ErrorObject& e) {
    // Stands when no handler is installed, or when an error inside the handler permits no default.
    ErrorAnswer answer = ErrorAnswer::abort();
    if (tHandlerDepth > 0) {
        // An error inside the handler (its log file cannot be written, say) must not enter the
        // handler again: that could recurse without end.
        if (permitsDefault(e)) answer = ErrorAnswer::byDefault();
    } else if (const ErrorHandler handler = handlerSlot()) {
        // A copy: the handler may install another one while it runs.
        ++tHandlerDepth;
        // The handler may leave by an exception. The depth must go down on that path too, or later
        // errors on this thread would pass the handler by as if it were still running.
        try {
            answer = handler(e);
        } catch (...) {
            --tHandlerDepth;
            throw;
        }
        --tHandlerDepth;
    }
    // Answers the object does not permit would loop (retry) or hand back a result the caller
    // cannot use (default); they end the operation as an abort.
    if (answer.kind == ErrorAnswer::Retry && !e.canRetry) answer = ErrorAnswer::abort();
    // Runs after the retry check and needs no second look at it, since a refused retry is already
    // an abort by now.
    if (answer.kind == ErrorAnswer::Default && !permitsDefault(e)) answer = ErrorAnswer::abort();
    // An error that has canDefault but not canSubstitute may go on, but without the handler's
    // value: the caller gets an empty Value instead.
    if (answer.kind == ErrorAnswer::Default && !e.canSubstitute) answer.substitute = Value();
    switch (answer.kind) {
        case ErrorAnswer::Retry:
            // Counted in the caller's object, so the next raise of the same object shows the
            // handler how often it has been tried.
            ++e.tries;
            break;
        case ErrorAnswer::Default:
            break;
        case ErrorAnswer::Abort:
            // The exception gets its own copy of e, so it stays valid after the caller's object is
            // gone.
            throw AbortError(e);
    }
    return answer;
}

// op returns true on success; on failure it can fill in the error object before returning false.
// It may run many times, so it must be repeatable after a failed attempt. The result is false only
// when the handler chose the default, because an abort leaves as AbortError.
bool withRetry(const ErrorObject& tmpl, const std::function<bool(ErrorObject&)>& op,
               Value* substitute) {
    // One copy for all rounds: tries and whatever op writes into it last from one attempt to the
    // next, while tmpl stays untouched.
    ErrorObject e = tmpl;
    e.canRetry = true;
    for (;;) {
        if (op(e)) return true;
        ErrorAnswer answer = raiseError(e);
        if (answer.kind == ErrorAnswer::Retry) continue;
        // Only a default answer gets this far. The value is empty unless the error had
        // canSubstitute, and a caller with no use for it passes null.
        if (substitute) *substitute = std::move(answer.substitute);
        return false;
    }
}

// Only kGenNone gives an empty text, which abortMessage relies on to leave out the brackets.
std::string errString(int genCode) {
    switch (genCode) {
        case kGenNone:
            return "";
        case kGenArgument:
            return "Argumentfehler";
        case kGenBound:
            return "Bereichsüberschreitung";
        case kGenStringOverflow:
            return "Textüberlauf";
        case kGenNumericOverflow:
            return "Zahlenüberlauf";
        case kGenZeroDivide:
            return "Division durch Null";
        case kGenNumericError:
            return "Rechenfehler";
        case kGenSyntax:
            return "Syntaxfehler";
        case kGenMemory:
            return "Speicherfehler";
        case kGenNoFunction:
            return "Funktion nicht vorhanden";
        case kGenNoMethod:
            return "Methode nicht vorhanden";
        case kGenNoVariable:
            return "Variable nicht vorhanden";
        case kGenCreate:
            return "Fehler beim Anlegen";
        case kGenOpen:
            return "Fehler beim Öffnen";
        case kGenClose:
            return "Fehler beim Schließen";
        case kGenRead:
            return "Lesefehler";
        case kGenWrite:
            return "Schreibfehler";
        case kGenUnsupported:
            return "Vorgang nicht unterstützt";
        case kGenLimit:
            return "Grenze überschritten";
        case kGenCorruption:
            return "Datei beschädigt";
        case kGenDataType:
            return "Falscher Datentyp";
        case kGenDataWidth:
            return "Falsche Datenbreite";
        case kGenNoOrder:
            return "Kein Index aktiv";
        case kGenShared:
            return "Exklusiver Zugriff nötig";
        case kGenUnlocked:
            return "Sperre nötig";
        case kGenReadOnly:
            return "Schreiben nicht erlaubt";
        case kGenAppendLock:
            return "Anfügesperre fehlgeschlagen";
        case kGenLock:
            return "Sperre fehlgeschlagen";
        default:
            return "Unbekannter Fehler";
    }
}

// Some codes share a text (39 and 112 both give "Datenträger voll"), so the code cannot be
// recovered from the text.
std::string dosErrString(int osCode) {
    switch (osCode) {
        case 0:
            return "";
        case 1:
            return "Ungültige Funktion";
        case kOsFileNotFound:
            return "Datei nicht gefunden";
        case kOsPathNotFound:
            return "Pfad nicht gefunden";
        case 4:
            return "Zu viele offene Dateien";
        case kOsAccessDenied:
            return "Zugriff verweigert";
        case 6:
            return "Ungültiges Handle";
        case 8:
            return "Nicht genügend Speicher";
        case 15:
            return "Ungültiges Laufwerk";
        case 19:
            return "Datenträger schreibgeschützt";
        case 21:
            return "Laufwerk nicht bereit";
        case 29:
            return "Schreibfehler des Geräts";
        case 30:
            return "Lesefehler des Geräts";
        case kOsSharingViolation:
            return "Datei von anderem Benutzer geöffnet";
        case kOsLockViolation:
            return "Bereich von anderem Benutzer gesperrt";
        case 39:
            return "Datenträger voll";
        case 31:
            return "Allgemeiner Gerätefehler";
        case 80:
            return "Datei existiert bereits";
        case 87:
            return "Ungültiger Parameter";
        case 112:
            return "Datenträger voll";
        case 206:
            return "Dateiname zu lang";
        case kOsNetworkFailure:
            return "Unerwarteter Netzwerkfehler";
        case kOsIoDevice:
            return "Ein-/Ausgabefehler des Datenträgers";
        case kOsNoPlainFile:
            return "Keine gewöhnliche Datei";
        case kOsSymbolicLink:
            return "Datei ist eine symbolische Verknüpfung";
        case kOsSeveralNames:
            return "Datei hat einen zweiten Namen (mit einer anderen Datei verknüpft)";
        default:
            // Codes above kOsSystemError that have no case of their own carry the system's error
            // number as an offset: kOsSystemError + 28 reads "Fehler 28 des Systems".
            if (osCode > kOsSystemError)
                return "Fehler " + std::to_string(osCode - kOsSystemError) + " des Systems";
            return "Unbekannter Fehler " + std::to_string(osCode);
    }
}

std::string typeString(int typeCode) {
    switch (typeCode) {
        case kTypeNone:
            return "NIL";
        case kTypeLong:
            return "LONGINT";
        case kTypeDate:
            return "DATE";
        case kTypeFloat:
            return "FLOAT";
        case kTypeArray:
            return "ARRAY";
        case kTypeObject:
            return "OBJECT";
        case kTypeString:
            return "STRING";
        case kTypeLogic:
            return "LOGIC";
        case kTypeCodeBlock:
            return "CODEBLOCK";
        case kTypeSymbol:
            return "SYMBOL";
        case kTypePtr:
            return "PTR";
        default:
            return "UNKNOWN";
    }
}

int typeCodeOf(const Value& v) {
    switch (v.type()) {
        case ValueType::Nil:
            return kTypeNone;
        case ValueType::Logic:
            return kTypeLogic;
        case ValueType::Number:
            // Every number counts as FLOAT, whole ones too; kTypeLong is never the result here.
            return kTypeFloat;
        case ValueType::String:
            return kTypeString;
        case ValueType::Date:
            return kTypeDate;
        case ValueType::Symbol:
            return kTypeSymbol;
        case ValueType::Array:
            return kTypeArray;
        case ValueType::Object:
            return kTypeObject;
        case ValueType::Block:
            return kTypeCodeBlock;
    }
    // Reached only by a value outside the enumerators. Without a default in the switch, compilers
    // can warn when a new ValueType lacks a case.
    return kTypeNone;
}

bool netErr() {
    return gNetErr.load();
}
void setNetErr(bool on) {
    gNetErr.store(on);
}

// index_ is taken before the push and so is the position of this object's own record: with two
// records on the stack it is 2. The names are copied, so the views need not outlive the call.
Activation::Activation(std::string_view procName, std::string_view fileName, int line)
    : index_(tActivations.size()) {
    tActivations.push_back(ActivationInfo{std::string(procName), std::string(fileName), line});
}

// With five records and index_ 2, the stack is cut to two. The stack is per thread, so the object
// must end on the thread that created it.
Activation::~Activation() {
    // Scoping destroys records in reverse order; drop anything above this one as well, so that
    // a record skipped by unusual control flow cannot leave the stack inconsistent.
    if (index_ < tActivations.size()) tActivations.resize(index_);
}

void Activation::setLine(int line) {
    // The record may be gone already if one below it was destroyed first; the call then does
    // nothing.
    if (index_ < tActivations.size()) tActivations[index_].line = line;
}

std::vector<ActivationInfo> activationStack() {
    // Copied in reverse, so the innermost activation of the calling thread comes first and later
    // calls do not change the result.
    return std::vector<ActivationInfo>(tActivations.rbegin(), tActivations.rend());
}

}  // namespace rt
