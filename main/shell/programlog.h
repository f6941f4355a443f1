#pragma once
// The program's log file: "Tarvik.log" in the program folder, one line per note of the
// program's log (os::logNote), each with the date and time in front. Qt's other messages keep
// going where Qt sends them by default (the standard error output).

#include <string>

namespace shell {

// The log file's path: PROGRAMMPFAD + "Tarvik.log" (the current folder before start-up has
// set the program folder).
std::string programLogPath();

// Sends the program's log into the log file from now on, for the whole run.
void installProgramLog();

}  // namespace shell
