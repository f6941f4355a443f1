#pragma once
// Backup and restore of the office's data: one backup a weekday, in the folder the user chose, a
// log of every run in Backup.dbf, and the restore of one weekday's backup.
//
// Layout below the backup folder (created by the backup dialog, never by a run):
//
//   <backup folder>/1Montag/ … 7Sonntag/    the tables (*.dbf), memo files (*.dbt), settings
//                                           (*.ini) and register counters (*.num) of the
//                                           program folder, except SteuB.dbf (the user
//                                           counter), Backup.dbf (the log) and Backup.ini (the
//                                           backup's own settings), which a restore must never
//                                           replace
//                   <weekday>/Prov/         the same of the commission folder
//                   <weekday>/Texte/        the texts folder as it stands, sub-folders and all:
//                                           the letters and documents filed for customers,
//                                           insurers and brokers and the text templates; no
//                                           symbolic link in it is followed
//                   <weekday>/Ablage/       the documents the registers (DokVW, TextVor) file
//                                           outside the texts folder that are the office's
//                                           (restorelist.h, documentsToCarry: no private or
//                                           hidden file), each below its absolute path
//                                           ("Ablage/home/…/Scan.pdf"), which a restore puts
//                                           back in place when the backup's own registers name
//                                           it: inside the data folders never among the
//                                           program's own files, outside them where the clerk
//                                           confirmed the place (restorelist.h)
//                   <weekday>/Adressdaten/  when the address data lies in a folder of its own:
//                                           its Adressen, GesellA and Steuer tables (the
//                                           program folder has a Steuer.dbf of its own, so they
//                                           are kept apart)
//
//                   <weekday>/Herkunft.txt  the folders the backup was made from, by which a
//                                           restore into another folder reads the places its
//                                           registers give below them as the office's own
//                                           (backuporigin.h)
//
//                   <weekday>/Beiseitegelegt/
//                                           the files the programs set aside in the office's
//                                           folders (a table engine's .tarvik-beiseitegelegt, a
//                                           start's .tarvik-restore-beiseitegelegt), each below
//                                           its path in the program folder (the address folder's
//                                           below "Adressdaten"); a restore never writes them
//                                           back, they are there to be found
//
//   <backup folder>/.1Montag.neu/ …         a backup while it is written, swapped in whole
//                                           (backupswap.h)
//
// Only regular files of one name are read: what stands at a name a backup would carry and is
// anything else (a link, a FIFO, a socket, a second name of another file), and a table whose
// memo file is such an entry, is left out and named, and so is a file named like a table that the
// table engine takes for none of the program's tables and that does not read as a table.
//
// Index files are not copied: a restore rebuilds every index. Names are carried as they are on
// disk (a backslash or a colon is part of a name, backuppaths.h) and restored so; two names that
// differ only in case are two files, carried and restored as two. A name the backup's disk cannot
// keep apart from another (it does not tell case apart) is not carried: it is named, and the
// backup is not called successful. A name with a control character fails the backup, named. A
// backup is called successful only when the restore's own checks take what it wrote. Sizes are
// kilobytes of 1024 bytes in 64 bits; the space a backup needs is the sum of exactly the files it
// copies.
//
// A restore is all or nothing: the backup's files are named and its tables checked first, then
// copied into staging folders beside their targets, and only when every copy is complete are
// they moved over the live files together; when one move fails the files moved so far go back.
// A live file the backup does not hold (a letter written since) is left alone. It runs the
// reorganisation guard before it copies anything and builds every index of the tables it put
// back anew afterwards, in every folder it restored (the commission folder's included).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "framework/buildcontext.h"
#include "framework/officefolders.h"
#include "main/backup/backupfiles.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}
namespace os {
class Folder;
}
namespace gui {
class Window;
}

namespace schema {

// The folders of a backup, and where the free space of a folder comes from.
struct BackupContext {
    BuildContext data;
    // Free bytes of the file system that holds the folder (native path); nothing when unknown.
    // Unset: the system's figure for the folder, or for its nearest existing parent.
    std::function<std::optional<std::uint64_t>(const std::string& folder)> freeBytes;
    // The backup folder the clerk confirmed while this context lives (backuptarget.h,
    // backupFolderPlace), so that a run after the question does not ask again where the
    // confirmation could not be kept.
    std::string confirmedFolder;
    // The backup may ask the clerk about the documents the registers name outside the office at
    // places not confirmed yet (the backup dialog); without it (a run at the program's end) they
    // are left out and named. The places the clerk confirmed while this context lives are kept
    // here too, so that the run after the question carries them where the confirmation could not
    // be kept.
    bool askAboutDocuments = false;
    std::vector<std::string> confirmedDocuments;

    // The office's folders (framework/officefolders.h), the one answer the methods below read.
    fw::OfficeFolders office() const;
    // The commission program's folder: "Prov" below the program folder.
    std::string commissionFolder() const;
    // The address-data folder when it is not the program folder; empty when it is.
    std::string separateAddressFolder() const;
    // The data folders: the program folder, the address-data folder and the commission folder
    // (native, resolved), which no step of a backup may remove anything from.
    std::vector<std::string> dataFolders() const;
};

// The weekday folders and their sub-folders.
inline constexpr std::string_view kCommissionSubfolder = fw::kCommissionFolderName;
inline constexpr std::string_view kAddressSubfolder = "Adressdaten";
inline constexpr std::string_view kTextsSubfolder = fw::kTextsFolderName;
inline constexpr std::string_view kDocumentsSubfolder = "Ablage";
inline constexpr std::string_view kSetAsideSubfolder = "Beiseitegelegt";
// "1Montag" … "6Samstag", "7Sonntag" for the day-of-week numbers 2 … 7, 1 (1 = Sunday); empty
// for any other number.
std::string weekdayFolderName(int dayOfWeek);
// The weekday folder of the day below the backup folder (stored or native form), native;
// empty for the empty date.
std::string weekdayFolder(std::string_view backupFolder, rt::Date day);
// The seven weekday folders in the order Monday to Sunday.
const std::array<std::string_view, 7>& weekdayFolderNames();

// Whether the backup folder (stored or native form) lies inside a data folder: the program
// folder (with the commission and texts folders below it) or the address-data folder. A backup
// there would carry every earlier backup into the next one; backup and restore refuse it.
bool backupFolderInsideData(const BackupContext& ctx, std::string_view backupFolder);
// Whether a data folder lies inside the backup folder, or inside the weekday folder of the day
// (when given) as the system finds it: a backup there would replace and clean up the data
// itself. Backup and restore refuse it too, before anything is written or removed.
bool dataInsideBackupFolder(const BackupContext& ctx, std::string_view backupFolder,
                            rt::Date day = {});

// The address tables that travel with a backup when the address data lies elsewhere.
inline constexpr std::string_view kAddressTables[] = {"Adressen", "GesellA", "Steuer"};

// "0 KB", "999 KB", "1.000 KB", "1.234.567 KB".
std::string KBGROESSE(std::uint64_t kilobytes);

// Every file one backup copies (see the layout above), from the live folders into the weekday
// folder (native path), in the order they are copied. leftOut (when given) gets what is told of
// each document the backup does not carry (restorelist.h, documentsToCarry) and of each symbolic
// link in the texts folder, or the texts folder itself when it is one: a backup never follows a
// link out of it.
std::vector<detail::FileCopy> backupCopies(const BackupContext& ctx, const std::string& weekday,
                                           std::vector<std::string>* leftOut = nullptr);
// The space a backup needs: the sizes of backupCopies, each rounded up to whole kilobytes.
std::uint64_t SPEICHERBEDARF(const BackupContext& ctx);
// The free kilobytes (rounded down) of the file system holding the folder; 0 for an empty
// folder text or when the system cannot tell.
std::uint64_t SPEICHERPLATZ(const BackupContext& ctx, std::string_view folder);

enum class CopyMode { BACKUP, RESTORE };

// Where a copy run writes: the folder that is to hold a file (its path), held open and made
// where missing, reached without following a link; nothing (why says why) when it cannot be had.
using CopyFolder =
    std::function<std::optional<os::Folder>(const std::string& folder, std::string* why)>;

// Copies the files in list order behind a progress dialog owned by owner, each into the folder
// folderOf gives for its target's folder, under exactly its own name: no entry whose name differs
// in case is looked up or replaced, and none that stands is replaced. 1 when every file was
// copied, 0 when the target folder cannot be written, the list holds no table or memo file, or a
// copy failed (the run stops there); failure (when given) then tells which file or folder and
// why. In a backup a name that stands already in its folder (a disk that does not tell upper and
// lower case apart) is not copied: what is told of it goes to notCarried, and the run goes on.
int COPYALLFILES(const BackupContext& ctx, gui::Window* owner,
                 const std::vector<detail::FileCopy>& files, std::string_view target, CopyMode mode,
                 const CopyFolder& folderOf, std::string* failure = nullptr,
                 std::vector<std::string>* notCarried = nullptr);

// One backup into today's weekday folder below folder; log: Backup.dbf with Backup.ntx. True
// on success. Refused with the message "Sicherungsverzeichnis" when the folder lies inside a
// data folder or a data folder inside it (or inside today's weekday folder), and with the
// message "Datensicherung" when the space needed is not less than the free space (nothing
// logged either way). A folder the clerk did not choose or confirm at this workstation is asked
// about first (backuptarget.h): on "Nein" nothing is written there, told says so, and nothing is
// logged. The backup is written into a hidden work folder beside the weekday folder,
// checked by the restore's own checks (restorelist.h, restoreRefusals: nothing written) and
// swapped in only when complete and restorable (backupswap.h): a backup that fails, or that the
// restore would refuse, leaves the weekday's previous backup as it was; told (when given) then
// tells which file and why (a name with a control character among them). After a success told
// names the files the backup did not carry and why (the first twenty; notCarried, when given,
// gets each), empty when it carried all; a backup that left a file out is logged as incomplete,
// never as successful. Logs the run, keeps the log to the last seven days (packed), and sends
// REFRESHBACKUPDATEN to the owner when its class has that method.
bool DATENBACKUP(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                 std::string_view folder, std::string* told = nullptr,
                 std::vector<std::string>* notCarried = nullptr);

// Restores the backup of the date's weekday folder below folder (see above and restorelist.h)
// and builds every index of every table it put back anew. False without a word for the empty
// date; false with told (when given) saying why, the live files as before, when the folder
// lies inside a data folder or a data folder inside it, when the clerk declines a folder not
// chosen or confirmed at this workstation (backuptarget.h; asked before its lock is taken), or
// another workstation restores or backs up into it right now (nothing logged), after the guard's
// warning when it refuses, and (logged)
// when the backup names a file out of its folders, a name with a control character, a document
// no register of its own names or one placed among the program's own files, when a table of the
// backup is damaged (named, before anything is copied), or when a copy or the swap failed.
// Documents the backup places outside the data folders at places the clerk of this workstation
// has not confirmed before (confirmedplaces.h) are written only when the clerk confirms the list
// of them (asked before anything is replaced, the places in the box's scrolled list); they are
// written after every file of the data folders is in place.
// On success told says what was left out (documents not confirmed, or whose place runs through a
// symbolic link or could not be written) and what was set aside where a restored file or index
// took its place (stagedrestore.h, framework/restore/indexes.h), empty when nothing was. A
// journal in the
// program folder (framework/restore/journal.h) lets the next start of either program finish or
// undo a restore that was killed, its index run included.
bool DATENRESTORE(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                  std::string_view folder, rt::Date date, std::string* told = nullptr);

// Opens the log as the runs want it: Backup.dbf of the program folder with Backup.ntx, shared.
// The reorganisation creates both; a folder that lost them gets them back here (BACKUPDBF)
// rather than going without a log. False when the table cannot be opened (reported through
// the error handler).
bool openBackupLog(const BackupContext& ctx, dbf::DbServer& log);

// What the end of the program did about the backup (WINSHELL:DATEIENDE before the main window
// ends).
enum class EndOfProgramBackup { None, Automatic, Offered, Declined };

// The backup decision at the end of the program. Reads the user counter (SteuB.dbf), opens the
// log and reads Backup.ini of the program folder. [Sicherung] Auto "JA" (any case) and exactly
// one running copy: backs up without asking. Otherwise [Erinnerung] Hinweis "JA" and exactly
// one copy: asks "Datensicherung am Programmende" and backs up on Yes. Either way a backup folder
// the clerk did not choose or confirm at this workstation is asked about before anything is
// written there (backuptarget.h); "Nein" is Declined, and the folder stays as it was. The
// weekday folders are made as the backup dialog makes them; a backup that failed or left files
// out says so before the program ends (backupoutcome.h), a whole one goes quietly.
EndOfProgramBackup backupAtProgramEnd(const BackupContext& ctx, gui::Window* mainWindow);

}  // namespace schema
