#pragma once
// What the error handler, its dialogs and the text and log file classes read of the running
// program and its system: the last DOS and file error numbers, the problem file, the exit code,
// the recover points, and the facts about the system that an error report lists.
//
// The numbers and settings are plain program-wide state (one GUI thread). The system facts and
// the two actions that reach beyond the program (tones, the orderly end) go through one
// replaceable object, ErrorRuntime, so that tests get fixed facts and keep their process:
//
//   struct FixedFacts : shell::ErrorRuntime {
//       std::string commandLine() const override { return "brimsel"; }
//   } facts;
//   shell::ScopedErrorRuntime guard(facts);

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/value.h"

namespace shell {

// The version numbers of the running system, as the version query reports them.
struct OsVersionInfo {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platformId = 0;
};

class ErrorRuntime {
public:
    virtual ~ErrorRuntime();

    // The runtime's beep and error-log settings; the program keeps their defaults (both on).
    virtual bool beepOn() const { return true; }
    virtual bool errorLogOn() const { return true; }
    // One tone of the given pitch; duration in the runtime's tone unit (one eighteenth of a
    // second). The desktop can only ring its bell, so the pitch is not kept.
    virtual void tone(int hertz, int duration);
    // Ends the program in order with the exit code: every running event loop is asked to
    // return with it, so that the start routine goes on to its shut-down and the program's
    // main returns errorLevel(). Without a running loop (an error during start-up) it does
    // nothing: the abort unwinds to the start routine, which then skips the loop.
    virtual void quit(int exitCode);

    // The path of the running program, its command line (program and arguments, separated by
    // blanks), the folder that stands for the Windows folder and the one for the system folder.
    virtual std::string moduleFileName() const;
    virtual std::string commandLine() const;
    virtual std::string windowsDirectory() const;
    virtual std::string systemDirectory() const;
    // The system's version; nothing when the query fails.
    virtual std::optional<OsVersionInfo> osVersion() const;
};

// The object in use: the installed one, else the system's.
ErrorRuntime& errorRuntime();

// Installs a replacement for its lifetime; the replacement must outlive the guard.
class ScopedErrorRuntime {
public:
    explicit ScopedErrorRuntime(ErrorRuntime& replacement);
    ~ScopedErrorRuntime();
    ScopedErrorRuntime(const ScopedErrorRuntime&) = delete;
    ScopedErrorRuntime& operator=(const ScopedErrorRuntime&) = delete;

private:
    ErrorRuntime* previous_;
};

// The last DOS error number of a failed runtime operation (DosError). It is never cleared by a
// success.
int dosError();
void setDosError(int code);
// The file error number of the last file operation (FError): 0 after a success.
int fError();
void setFError(int code);
// The path of the file of the last failed file operation (FPathName).
const std::string& fPathName();
void setFPathName(std::string path);
// The process exit code the runtime holds (ErrorLevel); 0 at start.
int errorLevel();
void setErrorLevel(int code);
// The orderly end after an error the user aborted without a recover point (_Quit): the exit
// code becomes `code`, the running event loop is asked to return (ErrorRuntime::quit), and the
// end is noted for the start routine, which does not enter its loop once the end is asked for.
void quitProgram(int code);
// quitProgram ran since start (or since resetErrorState).
bool quitRequested();
// The runtime's default-path setting (GetDefault) and search-path setting; empty unless set.
const std::string& runtimeDefault();
void setRuntimeDefault(std::string path);
const std::string& runtimeSearchPath();
void setRuntimeSearchPath(std::string path);

// Resets every number and setting above to its start value; for tests.
void resetErrorState();

// The DOS error number of an errno value (2 file not found, 3 path not found, 5 access denied,
// 32 sharing violation, 112 disk full ...).
int dosErrorOfErrno(int err);

// A recover point: while one is alive on this thread, an error the user aborts unwinds to it
// (rt::AbortError, caught by the code that opened the point) instead of ending the program.
//
//   try {
//       shell::RecoverPoint recover;
//       riskyWork();
//   } catch (const rt::AbortError& e) { ... }
class RecoverPoint {
public:
    RecoverPoint();
    ~RecoverPoint();
    RecoverPoint(const RecoverPoint&) = delete;
    RecoverPoint& operator=(const RecoverPoint&) = delete;
};
// A recover point is open on this thread (CanBreak).
bool canBreak();

// The empty value of a value type number (EmptyUsual): "" for a text, 0 for a number, the
// empty date, FALSE, an empty array; NIL for any other type.
rt::Value emptyUsual(int typeCode);

}  // namespace shell
