#pragma once
// The German sentence that tells the person at the screen what an error means: which file could
// not be used in which way, why, and what helps. The table engine and the system describe their
// failures for the error log ("open /…/Vermitt.dbf: Permission denied"); the error dialog shows
// this sentence instead, so that no English system text reaches the user.

#include <string>

#include "platform/runtime/error.h"

namespace shell {

// "Die Datei „Vermitt.dbf“ kann nicht geöffnet werden (Zugriff verweigert). Bitte prüfen Sie
// die Schreibrechte im Ordner der Datei." for a file error, "Die Datei „Adressen.dbf“: Kein
// Index aktiv." for another error about a file; the error's own description for an error that
// names no file and for the table's refusal of a character it cannot hold.
std::string userErrorText(const rt::ErrorObject& e);

// The same for a file operation of the kind genCode (rt::kGenWrite ...) on path that failed
// with the errno value err, for callers that meet the failure themselves.
std::string userFileErrorText(int genCode, const std::string& path, int err);

}  // namespace shell
