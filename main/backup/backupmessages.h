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
// A data folder inside the backup folder (a backup there would replace and clean up the data).
inline constexpr std::string_view kDataInsideFolderText =
    "Das Datenverzeichnis des Programms liegt im Sicherungsverzeichnis.\r\nEine Sicherung "
    "dort würde die Daten selbst ersetzen oder entfernen.\r\nBitte wählen Sie ein Verzeichnis "
    "außerhalb der Daten, am besten auf einem anderen Datenträger.";
// Another workstation backs up into (or restores from) the same backup folder right now.
inline constexpr std::string_view kBackupFolderBusyText =
    "An einem anderen Arbeitsplatz läuft gerade eine Datensicherung oder "
    "Datenwiederherstellung mit diesem Verzeichnis.";
// A live file whose name a restore would refuse.
inline constexpr std::string_view kControlCharacterBackupText =
    "Der Dateiname enthält ein Steuerzeichen (etwa ein Zeilenende oder einen Tabulator); eine "
    "Sicherung mit diesem Namen ließe sich nicht zurückschreiben. Bitte benennen Sie die Datei "
    "um.";
// Before the files of a backup just written that a restore would refuse: the weekday's previous
// backup stays.
inline constexpr std::string_view kBackupNotRestorableText =
    "Die Sicherung ließe sich nicht zurückschreiben; die bisherige Sicherung dieses Wochentags "
    "bleibt erhalten:";
// Before the files a backup in place did not carry.
inline constexpr std::string_view kBackupLeftOutText = "Diese Dateien wurden nicht gesichert:";
// The outcome of such a backup, its files in the box's list.
inline constexpr std::string_view kBackupIncompleteText =
    "Die Datensicherung wurde durchgeführt, ist aber nicht vollständig: die Dateien der Liste "
    "wurden nicht gesichert. Die Sicherung dieses Wochentags enthält alle übrigen Daten.";
// The question before documents are written outside the data folders where the office's own
// registers do not place them; the paths follow the first part, the second ends the text.
inline constexpr std::string_view kOutsideQuestionText =
    "Die Sicherung legt Dokumente außerhalb der Datenverzeichnisse ab, an Stellen, die an "
    "diesem Arbeitsplatz noch nicht bestätigt wurden:";
inline constexpr std::string_view kOutsideQuestionEnd =
    "Sollen diese Dateien dort geschrieben werden? Vorhandene Dateien gleichen Namens werden "
    "ersetzt.\r\nMit „Nein“ werden sie ausgelassen; alle übrigen Daten werden "
    "wiederhergestellt.";
// The backup dialog's question about documents outside the office at places not confirmed yet,
// the places in the box's list.
inline constexpr std::string_view kCarryQuestionTitle = "Datensicherung";
inline constexpr std::string_view kCarryQuestionText =
    "Die Dokumentenregister nennen Dokumente außerhalb der Ordner dieses Büros, an Stellen, die "
    "an diesem Arbeitsplatz noch nicht bestätigt wurden:";
inline constexpr std::string_view kCarryQuestionEnd =
    "Sollen diese Dateien gelesen und mitgesichert werden? Ihre Orte gelten dann an diesem "
    "Arbeitsplatz als bestätigt.\r\nMit „Nein“ werden sie weder gelesen noch gesichert; die "
    "Sicherung nennt sie.";
// Why such a document was left out.
inline constexpr std::string_view kCarryNotConfirmedText =
    "Das Dokument liegt außerhalb der Ordner dieses Büros, und sein Ort wurde an diesem "
    "Arbeitsplatz nicht bestätigt; es wurde weder gelesen noch gesichert.";
// Before the paths of the documents the clerk did not confirm.
inline constexpr std::string_view kOutsideDeclinedText =
    "Diese Dokumente außerhalb der Datenverzeichnisse wurden nicht zurückgeschrieben, weil ihre "
    "Ablage dort nicht bestätigt wurde. Die Register und Wiedervorlagen nennen sie weiterhin; "
    "beim Öffnen wird nach ihrem Ort gefragt:";
// Before the documents that were left out for another reason.
inline constexpr std::string_view kOutsideLeftOutText =
    "Diese Dokumente wurden nicht zurückgeschrieben:";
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
