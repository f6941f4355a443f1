// Raising errors through the one installed handler, error texts by code, the activation stack.
#include "platform/runtime/error.h"

#include <atomic>
#include <utility>

namespace rt {
namespace {

ErrorHandler& handlerSlot() {
    static ErrorHandler handler;
    return handler;
}

thread_local int tHandlerDepth = 0;
thread_local std::vector<ActivationInfo> tActivations;
std::atomic<bool> gNetErr{false};

std::string abortMessage(const ErrorObject& e) {
    std::string m = "aborted after error " + std::to_string(e.genCode);
    const std::string text = errString(e.genCode);
    if (!text.empty()) m += " (" + text + ")";
    if (!e.operation.empty()) m += " in " + e.operation;
    if (!e.description.empty()) m += ": " + e.description;
    return m;
}

bool permitsDefault(const ErrorObject& e) {
    return e.canDefault || e.canSubstitute;
}

}  // namespace

AbortError::AbortError(ErrorObject e) : std::runtime_error(abortMessage(e)), error_(std::move(e)) {}

ErrorHandler setErrorHandler(ErrorHandler handler) {
    ErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

ErrorAnswer raiseError(ErrorObject& e) {
    ErrorAnswer answer = ErrorAnswer::abort();
    if (tHandlerDepth > 0) {
        // An error inside the handler (its log file cannot be written, say) must not enter the
        // handler again: that could recurse without end.
        if (permitsDefault(e)) answer = ErrorAnswer::byDefault();
    } else if (const ErrorHandler handler = handlerSlot()) {
        // A copy: the handler may install another one while it runs.
        ++tHandlerDepth;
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
    if (answer.kind == ErrorAnswer::Default && !permitsDefault(e)) answer = ErrorAnswer::abort();
    if (answer.kind == ErrorAnswer::Default && !e.canSubstitute) answer.substitute = Value();
    switch (answer.kind) {
        case ErrorAnswer::Retry:
            ++e.tries;
            break;
        case ErrorAnswer::Default:
            break;
        case ErrorAnswer::Abort:
            throw AbortError(e);
    }
    return answer;
}

bool withRetry(const ErrorObject& tmpl, const std::function<bool(ErrorObject&)>& op,
               Value* substitute) {
    ErrorObject e = tmpl;
    e.canRetry = true;
    for (;;) {
        if (op(e)) return true;
        ErrorAnswer answer = raiseError(e);
        if (answer.kind == ErrorAnswer::Retry) continue;
        if (substitute) *substitute = std::move(answer.substitute);
        return false;
    }
}

std::string errString(int genCode) {
    switch (genCode) {
        case kGenNone:
            return "";
        case kGenArgument:
            return "Argument error";
        case kGenBound:
            return "Bound error";
        case kGenStringOverflow:
            return "String overflow";
        case kGenNumericOverflow:
            return "Numeric overflow";
        case kGenZeroDivide:
            return "Zero divide";
        case kGenNumericError:
            return "Numeric error";
        case kGenSyntax:
            return "Syntax error";
        case kGenMemory:
            return "Memory error";
        case kGenNoFunction:
            return "No exported function";
        case kGenNoMethod:
            return "No exported method";
        case kGenNoVariable:
            return "Variable does not exist";
        case kGenCreate:
            return "Create error";
        case kGenOpen:
            return "Open error";
        case kGenClose:
            return "Close error";
        case kGenRead:
            return "Read error";
        case kGenWrite:
            return "Write error";
        case kGenUnsupported:
            return "Operation not supported";
        case kGenLimit:
            return "Limit exceeded";
        case kGenCorruption:
            return "Corruption detected";
        case kGenDataType:
            return "Data type error";
        case kGenDataWidth:
            return "Data width error";
        case kGenNoOrder:
            return "Workarea not indexed";
        case kGenShared:
            return "Exclusive required";
        case kGenUnlocked:
            return "Lock required";
        case kGenReadOnly:
            return "Write not allowed";
        case kGenAppendLock:
            return "Append lock failed";
        case kGenLock:
            return "Lock failure";
        default:
            return "Unknown error";
    }
}

std::string dosErrString(int osCode) {
    switch (osCode) {
        case 0:
            return "";
        case 1:
            return "Invalid function";
        case kOsFileNotFound:
            return "File not found";
        case kOsPathNotFound:
            return "Path not found";
        case 4:
            return "Too many open files";
        case kOsAccessDenied:
            return "Access denied";
        case 6:
            return "Invalid handle";
        case 8:
            return "Insufficient memory";
        case 15:
            return "Invalid drive";
        case 19:
            return "Write-protected disk";
        case 21:
            return "Drive not ready";
        case 29:
            return "Write fault";
        case 30:
            return "Read fault";
        case kOsSharingViolation:
            return "Sharing violation";
        case kOsLockViolation:
            return "Lock violation";
        case 39:
            return "Disk full";
        case 80:
            return "File exists";
        case 112:
            return "Disk full";
        default:
            return "Unknown error " + std::to_string(osCode);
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
    return kTypeNone;
}

bool netErr() {
    return gNetErr.load();
}
void setNetErr(bool on) {
    gNetErr.store(on);
}

Activation::Activation(std::string_view procName, std::string_view fileName, int line)
    : index_(tActivations.size()) {
    tActivations.push_back(ActivationInfo{std::string(procName), std::string(fileName), line});
}

Activation::~Activation() {
    // Scoping destroys records in reverse order; drop anything above this one as well, so that
    // a record skipped by unusual control flow cannot leave the stack inconsistent.
    if (index_ < tActivations.size()) tActivations.resize(index_);
}

void Activation::setLine(int line) {
    if (index_ < tActivations.size()) tActivations[index_].line = line;
}

std::vector<ActivationInfo> activationStack() {
    return std::vector<ActivationInfo>(tActivations.rbegin(), tActivations.rend());
}

}  // namespace rt
