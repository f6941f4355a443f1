#pragma once
// The backup folder a run writes into, as the clerk of this workstation chose or confirmed it.
//
// Backup.ini lies in the office's program folder: it may come from a backup, another workstation
// or another program, and the folder it names may be anybody's. A backup makes and replaces the
// weekday folders there and removes what a killed one left; a restore takes the folder's lock and
// settles it the same way. So a folder is written only once the clerk chose it in the backup
// dialog, or confirmed it when asked, at this workstation: until then each run asks in German,
// naming the folder ("Nein" preselected), and on "Nein" creates, replaces and removes nothing
// there. A confirmed folder is kept with the places confirmed for documents
// (framework/confirmedplaces.h), as the system finds it with a closing "/", which no document's
// place has: a link named in Backup.ini that leads elsewhere since is asked about again.

#include <string>
#include <string_view>

namespace gui {
class Window;
}

namespace schema {

struct BackupContext;

// The backup folder (stored or native form, a closing "/" or none) as it is kept confirmed: the
// folder as the system finds it, every link followed, with a closing "/". Empty for an empty
// folder text.
std::string backupFolderPlace(std::string_view folder);

// Whether the clerk of this workstation chose or confirmed the folder for the office's backups
// (kept, or in the context's confirmedFolder).
bool backupFolderConfirmed(const BackupContext& ctx, std::string_view folder);

// The clerk chose the folder at this workstation (the backup dialog's folder choice): it is kept
// as confirmed, and in the context.
void backupFolderChosen(BackupContext& ctx, std::string_view folder);

// True when the folder is confirmed; otherwise asks the clerk (owner's box, "Nein" preselected)
// and on "Ja" keeps it confirmed, and in the context. False on "Nein": nothing may be made or
// changed there.
bool confirmBackupFolder(BackupContext& ctx, gui::Window* owner, std::string_view folder);

// The question's words around the folder, and what a run declined so tells.
inline constexpr std::string_view kBackupFolderQuestion =
    "Die Einstellungen der Datensicherung (Backup.ini) nennen als Sicherungsverzeichnis";
inline constexpr std::string_view kBackupFolderQuestionEnd =
    "Dieses Verzeichnis wurde an diesem Arbeitsplatz noch nicht als Sicherungsverzeichnis "
    "gewählt oder bestätigt. Eine Datensicherung legt dort die Wochentagsordner an und ersetzt "
    "sie; eine Datenwiederherstellung liest daraus.\r\n\r\nSoll dieses Verzeichnis für die "
    "Datensicherung verwendet werden?";
inline constexpr std::string_view kBackupFolderDeclined =
    "Das Sicherungsverzeichnis wurde nicht bestätigt; dort wurde nichts angelegt oder verändert.";

}  // namespace schema
