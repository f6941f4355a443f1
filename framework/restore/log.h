#pragma once
// What the backup log (Backup.dbf of the program folder, field Meldung) says of a restore. The
// restore writes its entry when it starts and its outcome only once its index run has ended; a
// restore that was killed leaves its entry as it stood, and the start that finishes or undoes what
// it left (finish.h) writes what became of it, so that the log never calls a restore
// successful before its indexes fit and never keeps an entry without words.

#include <string>
#include <string_view>

namespace dbf {
class FileSystem;
}

namespace fw {

// While the restore runs (and after it was killed, until the next start).
inline constexpr std::string_view kRestoreLogRunning = "Datenwiederherstellung läuft...";
// Its own outcomes: the data and every index in place; failed (nothing changed); the data in
// place, an index still to be built by the next start.
inline constexpr std::string_view kRestoreLogDone = "Daten erfolgreich wiederhergestellt";
inline constexpr std::string_view kRestoreLogFailed =
    "Fehler bei Datenwiederherstellung aufgetreten";
inline constexpr std::string_view kRestoreLogIndexesLeft =
    "Wiederhergestellt, Indizes beim nächsten Start";
// What a start made of a restore that was killed: its index run completed; completed but an
// index could not be built (the user was told which); undone; not acted on (its files did not
// pass their checks, the user was told).
inline constexpr std::string_view kRestoreLogFinishedAtStart =
    "Daten wiederhergestellt (beim Start abgeschlossen)";
inline constexpr std::string_view kRestoreLogIndexesFailedAtStart =
    "Wiederhergestellt, Indizes unvollständig";
inline constexpr std::string_view kRestoreLogUndoneAtStart =
    "Abgebrochen, beim Start rückgängig gemacht";
inline constexpr std::string_view kRestoreLogNotFinished = "Abgebrochen, nicht abgeschlossen";

// Writes the message into every restore entry of the program folder's log that a restore left
// unfinished (its message empty, running or waiting for the next start). Quiet: a log that is
// missing or cannot be written is left as it is.
void noteLeftRestoreInLog(dbf::FileSystem& fs, const std::string& programFolder,
                          std::string_view message);

}  // namespace fw
