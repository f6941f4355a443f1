// The restore of the killed-restore tests (restoreoffice.h) in a process of its own, over a file
// system that ends it at the n-th rename or folder sync. A test program cannot fork it: the
// child of a program that has painted waits forever for drawing threads it does not have.
//
//   restore_killed PROGRAMFOLDER BACKUPFOLDER RENAME SYNC [ANSWER]
//
// restores the backup of Monday, 11 March 2024 below BACKUPFOLDER into PROGRAMFOLDER (its log
// Backup.dbf there), dying at the RENAME-th rename or the SYNC-th folder sync (0: never). ANSWER
// ("ja" or "nein"), when given, answers the restore's question about documents outside the data
// folders. Exit code: 9 killed, 0 restored, 1 the restore failed, 2 wrong arguments, 3 another
// message box or an error of the table layer came up (nobody is there to answer it).

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/schema/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/restoreoffice.h"
#include "tests/support/unattended.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testsupport::Unattended nobody("restore_killed");
    if (argc == 6) {
        const std::string answer = argv[5];
        if (answer != "ja" && answer != "nein") return 2;
        nobody.script().expectBox(answer == "ja" ? gui::BoxAnswer::Yes : gui::BoxAnswer::No,
                                  "außerhalb der Datenverzeichnisse");
    }

    const std::string program = argv[1];
    // The clerk's settings folder is none the test's user has: no place counts as confirmed
    // before, and none is kept.
    os::setWindowsFolder(program + "/.kein-benutzerordner");
    testsupport::KillingFileSystem killing;
    killing.renameToDieAt = std::atoi(argv[3]);
    killing.folderSyncToDieAt = std::atoi(argv[4]);
    schema::BackupContext ctx;
    ctx.data.programFolder = program;
    ctx.data.fileSystem = &killing;
    ctx.freeBytes = [](const std::string&) -> std::optional<std::uint64_t> { return 1ull << 40; };
    dbf::DbServer log;
    bool ok = log.open(program + "/Backup.dbf") && log.setIndex(program + "/Backup.ntx");
    ok = ok && schema::DATENRESTORE(
                   ctx, nullptr, log, argv[2],
                   rt::makeDate(restoreoffice::kRestoreYear, restoreoffice::kRestoreMonth,
                                restoreoffice::kRestoreDay));
    log.close();
    if (nobody.troubled()) return 3;
    return ok ? 0 : 1;
}
