// The program's error handler: sharing errors pass quietly; others are logged and put to the user.
#include "main/shell/tarvikerrorhandler.h"

#include <QApplication>

#include <sys/stat.h>

#include <cfenv>
#include <optional>
#include <string>

#include "framework/officefolder.h"
#include "main/shell/dlgerrorhandler.h"
#include "main/shell/errorreport.h"
#include "main/shell/errorruntime.h"
#include "main/shell/logfile.h"
#include "framework/refusedtable.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace shell {
namespace {

// The runtime's count of its own instances in this process (_GetRTCount): one program, one
// runtime.
int runtimeInstanceCount() {
    return 1;
}

// Step 5 of the decision path: the message of the plain box, with up to five activation levels
// of the failing code (level 0 is the handler itself).
std::string boxMessage(const rt::ErrorObject& e) {
    std::string message = ERRORMESSAGE(e);
    const std::vector<rt::ActivationInfo> stack = rt::activationStack();
    if (stack.size() > 1 && stack[1].line != 0) {
        message += "CallStack: ";
        message += kCrLf;
        for (std::size_t level = 1; level < stack.size() && level <= 5 && stack[level].line != 0;
             ++level)
            message += stack[level].procName + " (Line: " + std::to_string(stack[level].line) +
                       ")" + kCrLf;
    }
    return message;
}

// Without a window system (a program run without its desktop) nobody can answer, and the
// error aborts.
bool canAsk() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int askWithDialog(const rt::ErrorObject& e, int defaults, int retries, std::uint32_t breaks,
                  const std::string& logPath, bool logWritten) {
    DLGERRORHANDLER dialog(e, defaults, retries, breaks, logPath, logWritten);
    dialog.SIDOSERROR(dosError());
    dialog.SIFERROR(fError());
    dialog.show();
    return dialog.result();
}

}  // namespace

int defaultFlag(const rt::ErrorObject& e) {
    return e.canDefault || e.canSubstitute ? 1 : 0;
}

int retryFlag(const rt::ErrorObject& e) {
    return e.canRetry && e.genCode != rt::kGenNoVariable ? 2 : 0;
}

std::uint32_t breakCode() {
    return canBreak() ? kBreakToRecoverPoint : kBreakQuits;
}

rt::ErrorObject errorBuild(const rt::Value& value) {
    rt::ErrorObject e;
    e.subCode = 28;
    e.severity = rt::kSeverityError;
    e.funcSym = "DEFERROR";
    e.canDefault = true;
    e.args = {value};
    e.argNum = 1;
    e.description = rt::toDisplayText(value);
    return e;
}

int errorMessageBox(std::string_view message, std::string_view title, int defaults, int retries,
                    std::uint32_t breaks) {
    (void)breaks;
    const bool ignore = defaults == 1;
    const bool retry = retries == 2;
    const gui::BoxButtons buttons = ignore && retry ? gui::BoxButtons::AbortRetryIgnore
                                    : retry         ? gui::BoxButtons::RetryCancel
                                    : ignore        ? gui::BoxButtons::OkCancel
                                                    : gui::BoxButtons::Ok;
    const gui::BoxAnswer answer =
        gui::messageBox(nullptr, gui::BoxKind::Error, title, message, buttons);
    switch (answer) {
        case gui::BoxAnswer::Ignore:
            return 1;
        case gui::BoxAnswer::Ok:
            return ignore ? 1 : 0;
        case gui::BoxAnswer::Retry:
            return 2;
        default:
            return 0;
    }
}

rt::ErrorAnswer handleTarvikError(rt::ErrorObject& e) {
    RT_ACTIVATION("TARVIKERRORHANDLER");
    // Network conflicts: the caller sees an ordinary failure and the flag tells it why.
    if (e.canDefault && ((e.genCode == rt::kGenOpen && e.osCode == rt::kOsSharingViolation) ||
                         e.genCode == rt::kGenAppendLock)) {
        rt::setNetErr(true);
        return rt::ErrorAnswer::byDefault();
    }
    // A text with a character the tables cannot hold is the user's to change, and records a
    // table's header does not count are no fault of the program either: one plain box says it
    // in the table's own words, nothing is logged, and the put or append fails.
    if (dbf::isClerkNotice(e) && e.canDefault) {
        if (canAsk()) {
            // A reorganisation elsewhere refuses every table a window or a start tries: once.
            if (e.subCode == dbf::kSubCodeTableRefused)
                fw::tellRefusedTable(e.description);
            else
                gui::infoBox(nullptr, "Hinweis", e.description);
        }
        return rt::ErrorAnswer::byDefault();
    }

    const std::string title = e.severity == rt::kSeverityWarning ? "WARNING" : "ERROR";
    if (e.substituteType == rt::kTypePtr) e.severity = rt::kSeverityCatastrophic;
    const std::string message = boxMessage(e);

    ErrorRuntime& system = errorRuntime();
    if (system.beepOn()) {
        system.tone(440, 1);
        system.tone(494, 1);
        system.tone(523, 1);
    }

    const int defaults = defaultFlag(e);
    const int retries = retryFlag(e);
    if (e.genCode == rt::kGenNoVariable) e.canRetry = false;
    const std::uint32_t breaks = breakCode();

    if (e.osCode != 0) setDosError(e.osCode);
    if (!e.fileName.empty()) setFPathName(e.fileName);

    // The log is complete before the user is asked, so that it survives an abort.
    std::string logPath;
    bool logWritten = true;
    if (system.errorLogOn()) {
        logPath = os::joinPath(ERRORLOGFOLDER(), GETFILENAMEASDATETIMESTRING());
        logWritten = TarvikWriteLogFile(e, logPath, dosError(), fError());
    }

    const int choice = !canAsk() ? 0
                       : e.severity == rt::kSeverityCatastrophic
                           ? errorMessageBox(message, title, defaults, retries, breaks)
                           : askWithDialog(e, defaults, retries, breaks, logPath, logWritten);

    if (choice == 1) {
        if (e.canSubstitute) return rt::ErrorAnswer::byDefault(emptyUsual(e.substituteType));
        return rt::ErrorAnswer::byDefault();
    }
    if (choice == 2) return rt::ErrorAnswer::retry();

    std::feclearexcept(FE_ALL_EXCEPT);
    // Without a recover point the program ends: the event loop is asked to return now, and the
    // exception ends the failing work up to where Qt called the program (rt::runFromLoop).
    if (!canBreak()) quitProgram(e.genCode);
    throw rt::AbortError(e);
}

void installTarvikErrorHandler() {
    if (runtimeInstanceCount() != 1) return;
    rt::setErrorHandler([](rt::ErrorObject& e) { return handleTarvikError(e); });
}

}  // namespace shell

rt::Value TARVIKERRORHANDLER(rt::ErrorObject& error) {
    const rt::ErrorAnswer answer = shell::handleTarvikError(error);
    if (answer.kind == rt::ErrorAnswer::Retry) return rt::Value(true);
    if (error.canSubstitute) return answer.substitute;
    return rt::Value(false);
}

rt::Value TARVIKERRORHANDLER(const rt::Value& notAnError) {
    rt::ErrorObject e = shell::errorBuild(notAnError);
    return TARVIKERRORHANDLER(e);
}

namespace {

// Removes the log this error started and could not finish, through its folder: only the regular
// file the log wrote, never anything else that came to its name.
void removeUnfinishedLog(std::string_view logPath) {
    const std::optional<fw::FolderEntry> at = fw::entryAt(logPath);
    if (!at) return;
    const std::optional<struct stat> there = at->folder.entry(at->name);
    if (there && S_ISREG(there->st_mode) && there->st_nlink == 1)
        at->folder.removeOwn(at->name, there->st_ino);
}

}  // namespace

bool TarvikWriteLogFile(const rt::ErrorObject& error, std::string_view logPath, int dosError,
                        int fileError) {
    RT_ACTIVATION("TARVIKWRITELOGFILE");
    const std::string rule = shell::reportRule();
    // A log this error started and could not finish (a full disk) is no report: it goes again,
    // so that no empty or cut log is left in the program folder.
    const bool existed = os::fileExists(logPath);
    LOGFILE log(std::string(logPath), true, false, false);
    bool complete = true;
    const auto write = [&](std::string_view text) { complete = log.WRITE(text) && complete; };
    write(GETLOGHEADER(logPath));
    write(rule);
    // The title carries a line break of its own, so an empty line follows it.
    std::string title = " Dokumenation zur F E H L E R M E L D U N G ";
    title += shell::kCrLf;
    write(title);
    write(rule);
    for (const std::string& line : shell::programLines()) write(line);
    write(rule);
    write(GETCALLINGSTACK());
    write(rule);
    write(GETERRORDESCRIPTION(error));
    write(rule);
    write(GETOSINFO(dosError, fileError));
    write(rule);
    write("Ende Logdatei " + std::string(logPath));
    complete = log.CLOSE() && complete;
    if (!complete && !existed) removeUnfinishedLog(logPath);
    return complete;
}
