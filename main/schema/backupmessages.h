#pragma once
// The texts of the backup's and restore's message boxes; lines are joined by CR LF.

#include <string_view>

namespace schema::backuptext {

inline constexpr std::string_view kSpaceTitle = "Datensicherung";
inline constexpr std::string_view kSpaceText =
    "Die Speicherplatzkapazität für die zu sichernden\r\nDaten ist nicht ausreichend!\r\n"
    "Bitte wählen Sie ein anderes Laufwerk.";
inline constexpr std::string_view kDateTitle = "Datensicherung";
inline constexpr std::string_view kDateText =
    "Das aktuelle Systemdatum konnte nicht ermittelt werden!\r\nBitte starten Sie Ihren Rechner "
    "neu!";
inline constexpr std::string_view kFolderTitle = "Sicherungsverzeichnis";
inline constexpr std::string_view kFolderBackupText =
    "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine Datensicherung kann "
    "nicht durchgeführt werden.\r\nEs werden die Standardeinstellungen gesetzt!";
inline constexpr std::string_view kFolderRestoreText =
    "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine Datenwiederherstellung "
    "kann nicht durchgeführt werden.";
inline constexpr std::string_view kHinweisTitle = "Hinweis";
inline constexpr std::string_view kDriveTooSmallText =
    "Der ausgewählte Datenträger verfügt nicht über die\r\nfür die Datensicherung notwendige "
    "Speicherkapazität!\r\nBitte wählen Sie einen anderen Datenträger, damit\r\neine "
    "Datensicherung durchgeführt werden kann.";
inline constexpr std::string_view kOtherUsersText =
    "Bei einer Datenwiederherstellung dürfen keine weiteren\r\nBenutzer an anderen Rechnern in "
    "Tarvik angemeldet sein.";
inline constexpr std::string_view kChooseBackupEntryText =
    "Bitte wählen Sie einen Eintrag mit Datensicherung.";
inline constexpr std::string_view kOutcomeTitle = "Sicherungshinweis";
inline constexpr std::string_view kBackupDoneText =
    "Die Datensicherung wurde erfolgreich durchgeführt!";
inline constexpr std::string_view kBackupFailedText =
    "Die Datensicherung konnte nicht durchgeführt werden!";
inline constexpr std::string_view kRestoreDoneText =
    "Die Datenwiederherstellung wurde erfolgreich durchgeführt!";
inline constexpr std::string_view kRestoreFailedText =
    "Die Datenwiederherstellung konnte nicht durchgeführt werden!";
// A backup folder inside the data (the backup would carry every earlier one into the next).
inline constexpr std::string_view kFolderInsideDataText =
    "Das Sicherungsverzeichnis liegt im Datenverzeichnis des Programms.\r\nEine Sicherung "
    "dort enthielte jede frühere Sicherung noch einmal.\r\nBitte wählen Sie ein Verzeichnis "
    "außerhalb der Daten, am besten auf einem anderen Datenträger.";
// Before the file a damaged backup names.
inline constexpr std::string_view kBackupDamagedText =
    "Die Sicherung ist beschädigt und wird nicht zurückgeschrieben.";
// After the reason of a failed restore: the live data were not touched.
inline constexpr std::string_view kDataKeptText = "Die vorhandenen Daten wurden nicht verändert.";
// The question before a restore replaces the data (the restore used to start without one).
inline constexpr std::string_view kRestoreQuestionTitle = "Datenwiederherstellung";
// The question at the end of the program.
inline constexpr std::string_view kEndTitle = "Datensicherung am Programmende";
inline constexpr std::string_view kEndText =
    "Soll vor dem Beenden eine Datensicherung durchgeführt werden?";

}  // namespace schema::backuptext
