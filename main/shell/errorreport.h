#pragma once
// The error report of the program's error handler: the texts of the log file, of the printed
// report and of the runtime's plain error box, and the folder the logs go to.
//
// A report is, in this order: the head (GETLOGHEADER), a rule, the title, a rule, program,
// version and release, a rule, the call stack (GETCALLINGSTACK), a rule, the error section
// (GETERRORDESCRIPTION), a rule, the operating-system section (GETOSINFO), a rule and the end
// line. Lines end in CR LF; texts are kept as they stand in memory (UTF-8), without any
// conversion. Numbers are written without blanks unless a width is named.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"

namespace shell {

inline constexpr const char* kProgramName = "Tarvik";
inline constexpr const char* kProgramVersion = "3.2";
inline constexpr const char* kProgramRelease = "3";
// The optional header file, looked up by its bare name in the current folder (the program
// folder once start-up has run).
inline constexpr const char* kHeaderFileName = "TarvikE.ECF";
inline constexpr const char* kCrLf = "\r\n";
// A rule of the report: 70 "-".
std::string reportRule();
// The report's lines "Programm: Tarvik", "Version:  3.2" and "Release:  3".
std::vector<std::string> programLines();

// One row of a call-stack listing: the level (two digits at least), ": ", the line number
// right-aligned in six characters, " - ", the source file's name, " - ", the procedure.
std::string stackRow(int level, const rt::ActivationInfo& info);

// The offending argument's type and text as the error section shows them: ARGTYPE and the
// argument as text (cut to 40 characters, trimmed; "" for NIL), or, when ARGNUM names one of
// ARGS, that argument's type and the text "is in ArgNum ->".
struct ArgumentDetail {
    int type = 0;
    std::string text;
};
ArgumentDetail argumentDetail(const rt::ErrorObject& e);

}  // namespace shell

// The folder that receives the error logs, ending in a separator; "c:/temp/" until start-up
// sets it to the program folder. Any stored form is accepted; the log path is built with
// os::joinPath, which maps it.
const std::string& ERRORLOGFOLDER();
void ERRORLOGFOLDER(std::string folder);

// The short message of the runtime's plain error box.
std::string ERRORMESSAGE(const rt::ErrorObject& e);
// The head of the report: the header file's text (or the line that says it is missing or could
// not be opened), "Tarvik-Fehlersystem 32bit", and the line with date, time and log path.
std::string GETLOGHEADER(std::string_view logPath);
// "Calling Stack :" and one line per activation level, level 0 being this function.
std::string GETCALLINGSTACK();
// "Fehlerbeschreibung :", the severity and every detail of the error object that is set.
std::string GETERRORDESCRIPTION(const rt::ErrorObject& e);
// "Operating system :", the system, the error numbers, the folders, the program and its
// command line, and the search path PATH in lines of 70 characters.
std::string GETOSINFO(int dosError, int fileError);
// The text cut into lines of `length` characters, each with the prefix in front and CR LF
// behind; an empty text gives "". A length below 1 keeps the text on one line.
std::string DOSTRLENFORMAT(std::string_view text, int length = 80, std::string_view prefix = {});
// The log file's name for the current date and time: month, day, hour and minute (two digits
// each), ".E" and the seconds ("03030905.E07" for 09:05:07 on 3 March).
std::string GETFILENAMEASDATETIMESTRING();
