// The write check of the program folder at start and its German message.
#include "main/shell/foldercheck.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "framework/collectederrors.h"
#include "main/shell/errorruntime.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"

namespace shell {
namespace {

// Every message ends with this sentence. Its promise of unchanged data holds only if the check
// runs before start-up writes anything.
constexpr const char* kFolderCheckEnd =
    "Tarvik wird jetzt beendet. Ihre Daten wurden nicht verändert.";

// Asked anew for each check, so a file system set in the settings by then is the one probed; with
// none set, the real one is used.
dbf::FileSystem& folderCheckFiles() {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return fs != nullptr ? *fs : dbf::realFileSystem();
}

// Sorts an errno value by the advice the user needs, not by its exact cause. A read-only mount
// (EROFS) counts like a missing right (EACCES), while a code not listed, such as ENOENT for a
// missing folder, becomes Other, whose text quotes the system's reason.
FolderCheck::Trouble troubleOf(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS:
            return FolderCheck::ReadOnly;
        case ENOSPC:
        // An exhausted quota can refuse data while the disk itself still has room; deleting files
        // helps there too.
        case EDQUOT:
        case EFBIG:
            return FolderCheck::DiskFull;
        default:
            return FolderCheck::Other;
    }
}

}  // namespace

FolderCheck checkProgramFolder(const std::string& folder) {
    dbf::FileSystem& fs = folderCheckFiles();
    // The process id keeps two instances starting at once on one machine from writing and removing
    // each other's probe.
    const std::string probe =
        os::joinPath(folder, ".tarvik-schreibprobe-" + std::to_string(::getpid()));
    FolderCheck check;
    try {
        // A block's worth, synced: a full disk may refuse data only when it must store it.
        const std::string bytes(512, ' ');
        // The file belongs to this block, so its handle is released before the removal below, also
        // when writeAt or sync throws.
        std::unique_ptr<dbf::File> file = fs.open(probe, dbf::OpenMode::Create);
        file->writeAt(0, bytes.data(), bytes.size());
        file->sync();
    } catch (const dbf::IoError& e) {
        check.trouble = troubleOf(e.osCode());
        check.osCode = dosErrorOfErrno(e.osCode());
    }
    // Runs after a failure too: a full disk may let the file be created and refuse only its
    // contents, which leaves a probe behind. If opening failed, there may be nothing to remove,
    // hence the question first. An error here does not alter the result.
    try {
        if (fs.exists(probe)) fs.remove(probe);
    } catch (const dbf::IoError&) {
        // A probe that cannot be removed is harmless: it holds blanks only.
    }
    return check;
}

std::string folderCheckTitle(const FolderCheck& check) {
    return check.trouble == FolderCheck::DiskFull ? "Tarvik - Datenträger voll"
                                                  : "Tarvik - Programmordner schreibgeschützt";
}

// Meant for a check that found trouble: None would land in the default branch and give a reason
// for code 0.
std::string folderCheckText(const FolderCheck& check, const std::string& folder) {
    const std::string shown = os::nativePath(folder);
    std::string text;
    switch (check.trouble) {
        case FolderCheck::DiskFull:
            text = "Auf dem Datenträger des Programmordners ist kein Platz mehr frei:\r\n" + shown +
                   "\r\n\r\nTarvik kann dort weder seine Tabellen noch seine Einstellungen "
                   "speichern.\r\n\r\n" +
                   std::string(fw::kMakeRoomWords) +
                   ", zum Beispiel indem Sie nicht mehr benötigte Dateien löschen, und starten "
                   "Sie Tarvik dann erneut.";
            break;
        case FolderCheck::ReadOnly:
            text = "Tarvik kann im Programmordner nicht schreiben:\r\n" + shown +
                   "\r\n\r\nDer Ordner ist schreibgeschützt, oder Ihnen fehlt das Recht, darin zu "
                   "schreiben. Tarvik braucht es für seine Tabellen und Einstellungen.\r\n\r\n"
                   "Bitte lassen Sie den Ordner zum Schreiben freigeben (fragen Sie ggf. Ihren "
                   "Netzwerkadministrator) und starten Sie Tarvik dann erneut.";
            break;
        // Only this branch uses osCode; the other two explain the cause in words of their own.
        default:
            text = "Tarvik kann im Programmordner nicht schreiben:\r\n" + shown +
                   "\r\n\r\nGrund: " + rt::dosErrString(check.osCode) +
                   ".\r\n\r\nBitte prüfen Sie, ob der Ordner vorhanden und erreichbar ist, und "
                   "starten Sie Tarvik dann erneut.";
            break;
    }
    return text + "\r\n\r\n" + kFolderCheckEnd;
}

}  // namespace shell
