// The error report's texts for the log file, the printout and the plain error box; the log folder.
#include "main/shell/errorreport.h"

#include <cstdio>
#include <cstdlib>

#include "main/shell/errorruntime.h"
#include "main/shell/fileobject.h"
#include "main/shell/osversion.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace shell {
namespace {

// The folder is a static inside the function, so it is built on first use. Both ERRORLOGFOLDER
// functions reach this one string by reference.
std::string& logFolder() {
    static std::string folder = "c:/temp/";
    return folder;
}

// Pads with a zero up to two digits: 7 gives "07", 12 stays "12". GETFILENAMEASDATETIMESTRING
// relies on this to keep every part of the name in its place.
std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

std::string number(std::int64_t n) {
    return std::to_string(n);
}

// "WARNUNG", "Fehler (CAT)" or "Fehler".
std::string severityWord(int severity) {
    // Two severities have a word of their own; any other value, an unset one included, falls
    // through to "Fehler".
    if (severity == rt::kSeverityWarning) return "WARNUNG";
    if (severity == rt::kSeverityCatastrophic) return "Fehler (CAT)";
    return "Fehler";
}

}  // namespace

std::string reportRule() {
    return std::string(70, '-');
}

// The three labels are padded to ten characters, so the values stand under one another.
std::vector<std::string> programLines() {
    const std::pair<const char*, const char*> items[] = {{"Programm: ", kProgramName},
                                                         {"Version:  ", kProgramVersion},
                                                         {"Release:  ", kProgramRelease}};
    std::vector<std::string> lines;
    for (const auto& [label, value] : items) {
        std::string line = label;
        line += value;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string stackRow(int level, const rt::ActivationInfo& info) {
    const std::string levelText = level < 10 ? "0" + std::to_string(level) : std::to_string(level);
    return levelText + ": " + rt::str(info.line, 6) + " - " + os::fileName(info.fileName) + " - " +
           info.procName;
}

ArgumentDetail argumentDetail(const rt::ErrorObject& e) {
    ArgumentDetail detail;
    detail.type = e.argType;
    // NIL is tested first and leaves the text empty, which makes GETERRORDESCRIPTION drop its
    // "Arg" part. Other values are cut to 40 characters before trimming, so leading blanks count
    // towards the 40.
    detail.text =
        e.arg.isNil() ? std::string() : rt::alltrim(rt::left(rt::toDisplayText(e.arg), 40));
    // ARGNUM counts from 1: with three arguments, 3 reads args[2], while 4, 0 or a negative number
    // keeps the type and text set above.
    if (e.argNum != 0 && e.argNum > 0 && std::size_t(e.argNum) <= e.args.size()) {
        detail.type = rt::typeCodeOf(e.args[std::size_t(e.argNum - 1)]);
        detail.text = "is in ArgNum ->";
    }
    return detail;
}

}  // namespace shell

using shell::kCrLf;

// Hands out the live string, not a copy: a reference kept by the caller shows the new folder after
// the setter has run.
const std::string& ERRORLOGFOLDER() {
    return shell::logFolder();
}

void ERRORLOGFOLDER(std::string folder) {
    shell::logFolder() = std::move(folder);
}

std::string ERRORMESSAGE(const rt::ErrorObject& e) {
    std::string m = e.severity == rt::kSeverityWarning ? "WARNING : " : "Error Code: ";
    m += " ";
    // Without a general code the description serves as the headline. With one, the code's text in
    // capitals is the headline and the description follows on a line of its own.
    if (e.genCode == 0) {
        m += e.description;
    } else {
        m += rt::upperLatin1(rt::errString(e.genCode));
        if (!e.description.empty()) m += kCrLf + e.description;
    }
    m += kCrLf;
    if (!e.subSystem.empty()) m += "Subsystem: " + e.subSystem + kCrLf;
    if (e.subCode != 0) {
        m += "Error Subcode: " + std::to_string(e.subCode);
        if (!e.subCodeText.empty()) m += " (" + e.subCodeText + ")";
        m += kCrLf;
    }
    if (!e.operation.empty()) m += "Operation: " + e.operation + kCrLf;
    if (!e.funcSym.empty()) m += "Function: " + e.funcSym + kCrLf;
    if (!e.fileName.empty()) m += "Filename: " + rt::left(e.fileName, 40) + kCrLf;
    // A NIL argument and a value whose text is empty are treated alike: the "Type" line is left
    // out together with the "Argument" line.
    const std::string argText = e.arg.isNil() ? std::string() : rt::toDisplayText(e.arg);
    if (!argText.empty()) {
        m += "Argument: " + argText + kCrLf;
        if (e.argType != 0) m += "Type: " + rt::typeString(e.argType) + kCrLf;
    }
    if (e.argNum != 0) m += "Argument Number: " + std::to_string(e.argNum) + kCrLf;
    // The requested type is listed only when it differs from the one given; equal types would
    // explain nothing.
    if (e.argTypeReq != 0 && e.argTypeReq != e.argType)
        m += "Requested type: " + rt::typeString(e.argTypeReq) + kCrLf;
    if (!e.description.empty()) m += "Description: " + e.description + kCrLf;
    return m;
}

std::string GETLOGHEADER(std::string_view logPath) {
    const std::string name = shell::kHeaderFileName;
    std::string head;
    FILEOBJECT header(name);
    if (header.EXISTS()) {
        header.OPEN();
        // OPEN leaves its result in the object, so it is asked before any read. A failed open
        // holds no handle, which is why CLOSE stands in the other branch alone.
        if (header.ERROR()) {
            head = "Tarvik - Header file " + name + " error " + rt::str(header.ERRORCODE()) +
                   "during open !";
        } else {
            // Takes at most 1000 bytes, and READSTR ends the text at the first NUL byte.
            head = header.READSTR(1000);
            header.CLOSE();
        }
        head += kCrLf;
    } else {
        head = "Tarvik - Header file " + name + " not found !";
    }
    head += "Tarvik-Fehlersystem 32bit";
    head += kCrLf;
    head += "Fehler vom " + rt::dtoc(rt::today()) + "-" + rt::timeOfDay().text() +
            " Logfilename : " + std::string(logPath);
    return head;
}

std::string GETCALLINGSTACK() {
    // Has to come before the stack is taken, so that this function is level 0 of the listing.
    RT_ACTIVATION("GETCALLINGSTACK");
    std::string text = "Calling Stack :";
    const std::vector<rt::ActivationInfo> stack = rt::activationStack();
    // The listing ends at the first level without a file name, even if named levels follow. The
    // break is written in front of each row, so the text itself ends without one.
    for (std::size_t level = 0; level < stack.size() && !stack[level].fileName.empty(); ++level)
        text += kCrLf + std::string(5, ' ') + shell::stackRow(int(level), stack[level]);
    return text;
}

std::string GETERRORDESCRIPTION(const rt::ErrorObject& e) {
    const std::string indent(5, ' ');
    std::string t = "Fehlerbeschreibung :";
    t += kCrLf;
    t += indent + "Grad: " + shell::severityWord(e.severity) + kCrLf;
    if (e.genCode != 0)
        t += indent + "GenCode " + std::to_string(e.genCode) + " -> " + rt::errString(e.genCode) +
             kCrLf;
    if (!e.subSystem.empty()) t += indent + "SubSystem -> " + e.subSystem + kCrLf;
    if (e.subCode != 0) {
        t += indent + "SubCode " + std::to_string(e.subCode);
        if (!e.subCodeText.empty()) t += " -> " + e.subCodeText;
        t += kCrLf;
    }
    if (!e.funcSym.empty()) {
        t += indent + "FuncSym -> " + rt::alltrim(e.funcSym) + " FuncPtr " + e.funcPtr;
        // The caller is named only when it is known and is not the failing function itself.
        if (!e.callFuncSym.empty() && e.callFuncSym != e.funcSym)
            t += " called from : " + e.callFuncSym;
        t += kCrLf;
    }
    if (!e.description.empty()) t += indent + "Runtime-Description -> " + e.description + kCrLf;
    if (!e.fileName.empty()) t += indent + "File name -> " + rt::left(e.fileName, 40) + kCrLf;
    if (!e.operation.empty()) t += indent + "Operation -> " + e.operation + kCrLf;
    // The number of tries is shown only for an error that can be retried.
    if (e.canRetry) t += indent + "CanRetry YES Tries : " + std::to_string(e.tries) + kCrLf;
    if (e.osCode != 0)
        t += indent + "OsCode " + std::to_string(e.osCode) + " = " + rt::dosErrString(e.osCode) +
             kCrLf;
    if (e.fileHandle != 0) t += indent + "FileHandle " + shell::number(e.fileHandle) + kCrLf;
    if (e.argNum != 0) t += indent + "ArgNum -> " + std::to_string(e.argNum) + kCrLf;
    const shell::ArgumentDetail arg = shell::argumentDetail(e);
    // The "Arg" line has no line break of its own: the type continues it.
    if (!arg.text.empty()) t += indent + "Arg -> " + arg.text;
    // With ARGNUM naming an argument, the line reads "Arg -> is in ArgNum ->", then the indent and
    // "ist Typ -> " with that argument's type. With no argument text, the type has a line to
    // itself.
    if (arg.type != 0) t += indent + "ist Typ -> " + rt::typeString(arg.type) + kCrLf;
    if (e.argTypeReq != 0 && e.argTypeReq != e.argType)
        t += indent + "muss Typ -> " + rt::typeString(e.argTypeReq) + kCrLf;
    // A bound error shows the size even when it is 0, since 0 can be the very limit that was
    // exceeded.
    if (e.maxSize != 0 || e.genCode == rt::kGenBound)
        t += indent + "MaxSize -> " + shell::number(e.maxSize) + kCrLf;
    if (!e.methodSelf.isNil())
        t += indent + "MethodSelf -> " + rt::toDisplayText(e.methodSelf) + kCrLf;
    if (e.canSubstitute)
        t += indent + "CanSubstitute -> " + rt::typeString(e.substituteType) + kCrLf;
    return t;
}

// The two error numbers come from the caller, but the problem file is read from the shared error
// state at this moment. A FILEOBJECT operation that fails before the call therefore changes that
// line.
std::string GETOSINFO(int dosError, int fileError) {
    // The folders, the program name and the command line come through the replaceable object, so
    // an installed ScopedErrorRuntime decides what these lines show.
    const shell::ErrorRuntime& system = shell::errorRuntime();
    const std::string indent(5, ' ');
    std::string t = "Operating system :";
    t += kCrLf;
    t += indent + "OS Name/Version -> " + OSVERSION().SOSNAME() + kCrLf;
    t += indent + "DOS Error -> " + rt::str(dosError, 3) + " " + rt::dosErrString(dosError) + kCrLf;
    t += indent + "DOS File error -> " + rt::str(fileError, 3) + " " + rt::dosErrString(fileError) +
         kCrLf;
    t += indent + "Problem file -> " + shell::fPathName() + kCrLf;
    t += indent + "Default DIR -> " + os::currentFolder() + kCrLf;
    t += indent + "Runtime default DIR -> " + shell::runtimeDefault() + kCrLf;
    t += indent + "Runtime current path -> " + shell::runtimeSearchPath() + kCrLf;
    t += indent + "Windows directory -> " + system.windowsDirectory() + kCrLf;
    t += indent + "System directory -> " + system.systemDirectory() + kCrLf;
    t += indent + "Programm name -> " + system.moduleFileName() + kCrLf;
    t += indent + "Command line -> " + system.commandLine() + kCrLf;
    t += indent + "DOS environment SET PATH :" + kCrLf;
    const char* path = std::getenv("PATH");
    const std::string prefix(10, ' ');
    // The prefix takes 10 of the 80 columns and leaves 70 for the path. When PATH is not set,
    // getenv gives null; the empty text used instead yields no lines, and the heading stands
    // alone.
    t += DOSTRLENFORMAT(path != nullptr ? path : "", 80 - int(prefix.size()), prefix);
    return t;
}

std::string DOSTRLENFORMAT(std::string_view text, int length, std::string_view prefix) {
    std::string rest(text);
    if (rest.empty()) return {};
    // Must return before the loop: a length below 1 would take nothing off the rest, and the loop
    // would not end.
    if (length < 1) return std::string(prefix) + rest + kCrLf;
    std::string lines;
    while (!rest.empty()) {
        lines += std::string(prefix) + rt::left(rest, length) + kCrLf;
        // Positions count from 1, so the next piece starts at length + 1. "ABCDE" with length 2
        // gives "AB", "CD" and "E"; after the last piece the rest is empty and the loop stops.
        rest = rt::substr(rest, length + 1);
    }
    return lines;
}

std::string GETFILENAMEASDATETIMESTRING() {
    const rt::Date today = rt::today();
    const rt::TimeOfDay now = rt::timeOfDay();
    // 14 December, 17:30:59 gives "12141730.E59". The name holds neither the year nor fractions of
    // a second, so two calls within one second return the same name.
    return shell::twoDigits(today.month()) + shell::twoDigits(today.day()) +
           shell::twoDigits(now.hour) + shell::twoDigits(now.minute) + ".E" +
           shell::twoDigits(now.second);
}
