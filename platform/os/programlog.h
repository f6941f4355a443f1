#pragma once
// The program's log: notes on failures that nobody needs to be asked about while they happen
// (a picture that could not be printed, say), kept for whoever looks into a problem later.
//
// A note goes through Qt's logging as a warning of the category "tarvik". The program sends
// that category into its log file (shell::installProgramLog); a test reads the notes with a
// message handler of its own (qInstallMessageHandler), so nothing here needs replacing.

#include <string_view>

class QLoggingCategory;

namespace os {

// The category of the program's notes ("tarvik").
const QLoggingCategory& programLog();

// Writes one note (one line of text) into the program's log.
void logNote(std::string_view text);

}  // namespace os
