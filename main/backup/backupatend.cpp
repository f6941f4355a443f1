// The backup decision at the end of the program.

#include "framework/inifile.h"
#include "main/backup/backupmessages.h"
#include "main/backup/backupoutcome.h"
#include "main/backup/backupswap.h"
#include "main/backup/backuprestore.h"
#include "main/backup/backuptarget.h"
#include "main/schema/builders.h"
#include "framework/buildfiles.h"
#include "main/schema/reorgguard.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace schema {

bool openBackupLog(const BackupContext& ctx, dbf::DbServer& log) {
    const std::string table = ctx.data.pathIn(Folder::Program, "Backup.dbf");
    const std::string index = ctx.data.pathIn(Folder::Program, "Backup.ntx");
    if (!detail::fileExists(ctx.data.files(), table) ||
        !detail::fileExists(ctx.data.files(), index))
        BACKUPDBF(ctx.data, "");
    return log.open(table) && log.setIndex(index);
}

EndOfProgramBackup backupAtProgramEnd(const BackupContext& ctx, gui::Window* mainWindow) {
    // Only the last copy of the program that ends backs up: the others' users still work.
    const int copies = readUserCounter(ctx.data).value_or(0);
    const fw::INIFILE settings(ctx.data.pathIn(Folder::Program, "Backup.ini"));
    const bool automatic = rt::upper(settings.GETSTRING("Sicherung", "Auto")) == "JA";
    const bool remind =
        !automatic && rt::upper(settings.GETSTRING("Erinnerung", "Hinweis")) == "JA";
    if (copies != 1 || (!automatic && !remind)) return EndOfProgramBackup::None;

    EndOfProgramBackup outcome = EndOfProgramBackup::Automatic;
    if (!automatic) {
        gui::MessageBoxRequest question;
        question.kind = gui::BoxKind::Question;
        question.title = std::string(backuptext::kEndTitle);
        question.text = std::string(backuptext::kEndText);
        question.buttons = gui::BoxButtons::YesNo;
        if (gui::modalDriver().messageBox(mainWindow, question) != gui::BoxAnswer::Yes)
            return EndOfProgramBackup::Declined;
        outcome = EndOfProgramBackup::Offered;
    }

    // The folder Backup.ini names is written only where the clerk chose or confirms it here.
    const std::string folder = rt::alltrim(settings.GETSTRING("Backupverzeichnis", "Backup"));
    BackupContext asked = ctx;
    if (!folder.empty() && !confirmBackupFolder(asked, mainWindow, folder))
        return EndOfProgramBackup::Declined;

    // The weekday folders are made here as the backup dialog makes them when the folder is set:
    // Backup.ini may name a folder that has none yet.
    if (!folder.empty()) detail::makeWeekdayFolders(folder);

    dbf::DbServer log(&ctx.data.files());
    if (!openBackupLog(ctx, log)) return outcome;

    std::string told;
    std::vector<std::string> notCarried;
    bool ok = false;
    {
        const gui::ScopedWaitCursor wait;
        ok = DATENBACKUP(asked, mainWindow, log, folder, &told, &notCarried);
    }
    log.close();
    // A backup that failed or left files out says so before the program ends.
    tellBackupOutcome(mainWindow, ok, told, notCarried, /*sayDone=*/false);
    return outcome;
}

}  // namespace schema
