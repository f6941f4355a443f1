#pragma once
// The program's own error handler (module TarvikErrorHandler). Every runtime error of the main
// program reaches TARVIKERRORHANDLER once shell::installTarvikErrorHandler() has run, which the
// program's main does before anything else.
//
// Decision path:
// - A sharing violation on open (generic code 21 with OS code 32) and a failed append lock
//   (40) that allow a default pass silently: the network-error flag is set and the operation
//   fails with its default result. No tone, no log, no dialog.
// - Every other error: three tones, one log file ERRORLOGFOLDER + GETFILENAMEASDATETIMESTRING
//   (appended to when an error of the same second already wrote it), then the question:
//   the error dialog DLGERRORHANDLER, or the runtime's plain error box for a catastrophic
//   error (severity 3, also set for a raw-pointer substitute type).
// - The answer: ignore gives the operation its default result (an empty value of the
//   substitute type where one is allowed), retry repeats it, anything else aborts: the error
//   unwinds as rt::AbortError to the innermost shell::RecoverPoint; without one, the exit code
//   becomes the generic code and the program ends in order (shell::quitProgram: the event loop
//   returns and the start routine shuts down), the AbortError still ending the failing work up
//   to the point where Qt called the program (rt::runFromLoop).
//
// Before the report is written, the failing operation's OS code and file name become the
// runtime's last DOS error and problem file (shell::dosError, shell::fPathName), which the
// report and the dialogs show.

#include <cstdint>
#include <string_view>

#include "platform/runtime/error.h"
#include "platform/runtime/value.h"

// The handler: FALSE (give up the operation), TRUE (retry it), or an empty value of the
// substitute type. On abort it does not return (throws rt::AbortError).
rt::Value TARVIKERRORHANDLER(rt::ErrorObject& error);
// A value that is no error object is first wrapped into one (shell::errorBuild).
rt::Value TARVIKERRORHANDLER(const rt::Value& notAnError);

// Writes the report of the error into the log file at logPath (appended to an existing file).
// False when it could not be written whole (a full disk): a log it started is removed again.
bool TarvikWriteLogFile(const rt::ErrorObject& error, std::string_view logPath, int dosError,
                        int fileError);

namespace shell {

inline constexpr std::uint32_t kBreakToRecoverPoint = 0x80000003u;
inline constexpr std::uint32_t kBreakQuits = 0x80000000u;

// Installs the handler as the runtime's error callback, replacing whatever was installed.
void installTarvikErrorHandler();

// The handler's work as the runtime's answer (what the installed callback returns).
rt::ErrorAnswer handleTarvikError(rt::ErrorObject& error);

// 1 when the error allows a default or a substitute, else 0.
int defaultFlag(const rt::ErrorObject& error);
// 2 when the error allows a retry and its generic code is not 14, else 0.
int retryFlag(const rt::ErrorObject& error);
// kBreakToRecoverPoint while a recover point is open, else kBreakQuits.
std::uint32_t breakCode();

// The error object the runtime's error builder makes of a value that is no error: the record
// with subcode 28 and severity 2 (error) of the runtime's default handler DEFERROR, a default
// allowed, the value as its only argument (argument number 1) and its text as description.
rt::ErrorObject errorBuild(const rt::Value& value);

// The runtime's plain error box (ErrorMessageBox): the message under the title with the
// buttons the flags allow (Ignorieren with default flag 1, Wiederholen with retry flag 2,
// always one that aborts). Answers the choice: 1 ignore, 2 retry, 0 abort.
int errorMessageBox(std::string_view message, std::string_view title, int defaultFlag,
                    int retryFlag, std::uint32_t breakCode);

}  // namespace shell
