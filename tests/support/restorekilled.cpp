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
//
//   restore_killed start PROGRAMFOLDER KILOBYTES
//
// runs a start's finishing of a restore (fw::finishInterruptedRestoreAtStart) over the office of
// PROGRAMFOLDER with its address space limited to KILOBYTES, every box answered and written to
// the standard output (its title, text and items, one a line). Exit code 0 when the start went
// on, 1 when it said a restore could not be undone; a start that dies ends otherwise.

#include <sys/resource.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/restore/finish.h"
#include "main/backup/backuprestore.h"
#include "main/backup/backuptarget.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/restoreoffice.h"
#include "tests/support/unattended.h"

namespace {

// Answers every box with its first button and writes it to the standard output.
class Writing final : public gui::ModalDriver {
public:
    gui::BoxAnswer messageBox(gui::Window*, const gui::MessageBoxRequest& request) override {
        std::printf("%s\n%s\n", request.title.c_str(), request.text.c_str());
        for (const std::string& item : request.items) std::printf("%s\n", item.c_str());
        std::fflush(stdout);
        return gui::answersOf(request.buttons).front();
    }
    std::optional<std::string> openFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(gui::Window*, const os::FolderRequest&) override {
        return std::nullopt;
    }
    bool printerSetup(gui::Window*, QPrinter&, const std::string&) override { return false; }
    std::optional<gui::Color> chooseColor(gui::Window*, gui::Color) override {
        return std::nullopt;
    }
    int runDialog(gui::DialogWindow&) override { return 0; }
};

int startWithin(const std::string& program, const std::string& kilobytes) {
    const rlim_t bytes = static_cast<rlim_t>(std::strtoull(kilobytes.c_str(), nullptr, 10)) * 1024;
    const struct rlimit limit { bytes, bytes };
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    Writing writing;
    gui::ScopedModalDriver driver(writing);
    return fw::finishInterruptedRestoreAtStart(fw::officeFolders(program)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "start") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return startWithin(argv[2], argv[3]);
    }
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
    // The backup folder is the one the clerk chose in the backup dialog the restore starts from.
    ctx.confirmedFolder = schema::backupFolderPlace(argv[2]);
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
