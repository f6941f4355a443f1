#pragma once
// The restore's own names, the one place that knows them. In every folder a restore puts files
// into it makes these beside the office's files, and a start reads nothing else as the
// restore's:
//
//   <folder>/.tarvik-restore.journal          the folder's journal (journal.h)
//   <folder>/.tarvik-restore/                 the staging folder: the new files until they move
//   <folder>/.tarvik-restore-old/             the set-aside folder: the live files they replace,
//                                             and the restore's own leftovers a start moves; the
//                                             restore, or the start that finishes or undoes it,
//                                             removes both folders
//   <folder>/.tarvik-restore-beiseitegelegt/  what an undo took out of the folder on the word of a
//                                             list it did not write itself; nothing empties it,
//                                             and every backup carries it
//   <folder>/.tarvik-restore-old/restore.undo the folder's undo list (undo.h)
//   <folder>/.tarvik-restore.journal.ignoriert  a journal a start refused
//   <folder>/.tarvik-restore-undo.ignoriert     an undo list a start refused

#include <string_view>

namespace fw {

inline constexpr std::string_view kRestoreJournalName = ".tarvik-restore.journal";
inline constexpr std::string_view kRestoreStagingFolder = ".tarvik-restore";
inline constexpr std::string_view kRestoreSetAsideFolder = ".tarvik-restore-old";
inline constexpr std::string_view kRestoreKeptFolder = ".tarvik-restore-beiseitegelegt";
inline constexpr std::string_view kRestoreUndoListName = "restore.undo";
inline constexpr std::string_view kIgnoredJournalName = ".tarvik-restore.journal.ignoriert";
inline constexpr std::string_view kIgnoredUndoListName = ".tarvik-restore-undo.ignoriert";

// Whether the name is one of the restore's own (all begin alike).
constexpr bool isRestoreName(std::string_view name) {
    return name.substr(0, kRestoreStagingFolder.size()) == kRestoreStagingFolder;
}

}  // namespace fw
