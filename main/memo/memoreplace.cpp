// Puts a newly built reminder table in place of the shared one, only while nobody has it open.
#include "main/memo/memoreplace.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "framework/officefolder.h"
#include "main/shell/usererrortext.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/folder/setaside.h"
#include "platform/os/paths.h"

namespace memo {

namespace {

dbf::FileSystem& files() {
    return dbf::dbSettings().fileSystem != nullptr ? *dbf::dbSettings().fileSystem
                                                   : dbf::realFileSystem();
}

bool busy(const dbf::IoError& e) {
    return e.osCode() == EBUSY;
}

}  // namespace

ReplaceResult replaceMemoTable(const std::string& workFolder, const std::string& programFolder) {
    dbf::FileSystem& fs = files();
    auto target = [&](const char* name) { return fs.resolve(os::joinPath(programFolder, name)); };
    const std::string table = target("Memo.dbf");
    const std::string mainIndex = target("Memo.ntx");
    const std::string parkedIndex = os::joinPath(workFolder, "Memo.alt.ntx");
    bool parked = false;
    // 0. Whatever stands at a name of the set and is no file of one name was put there by
    //    somebody else: set aside and named, never opened or renamed over.
    std::string why;
    const std::optional<os::Folder> folder = fw::officeFolder(programFolder, &why);
    if (!folder) return {Replacement::Failed, why};
    for (const char* name : {"Memo.dbf", "Memo.ntx", "Memo2.ntx", "Memo3.ntx"}) {
        const std::string onDisk = os::fileName(target(name));
        const std::optional<struct stat> there = folder->entry(onDisk);
        if (!there || (S_ISREG(there->st_mode) && there->st_nlink == 1)) continue;
        if (folder->setAsideTold(onDisk).empty()) {
            return {Replacement::Failed, "An der Stelle von „" + folder->pathOf(onDisk) +
                                             "“ steht " + os::standingWords(*there) +
                                             ", die sich nicht beiseitelegen lässt."};
        }
    }
    try {
        // 1. Nobody may hold the shared table.
        if (fs.exists(table)) {
            dbf::DbServer probe;
            if (!probe.open(table, false)) return {Replacement::Busy, {}};
            probe.close();
        }
        // 2. The old main index out of the way.
        if (fs.exists(mainIndex)) {
            try {
                fs.rename(mainIndex, parkedIndex);
            } catch (const dbf::IoError& e) {
                if (busy(e)) return {Replacement::Busy, {}};
                throw;
            }
            parked = true;
        }
        // 3. The table.
        try {
            fs.rename(os::joinPath(workFolder, "Memo.dbf"), table);
        } catch (const dbf::IoError& e) {
            if (parked) fs.rename(parkedIndex, mainIndex);
            if (busy(e)) return {Replacement::Busy, {}};
            throw;
        }
        // 4. The further indexes, and the main index last.
        fs.rename(os::joinPath(workFolder, "Memo2.ntx"), target("Memo2.ntx"));
        fs.rename(os::joinPath(workFolder, "Memo3.ntx"), target("Memo3.ntx"));
        fs.rename(os::joinPath(workFolder, "Memo.ntx"), mainIndex);
        fs.syncFolder(programFolder);
        if (parked) fs.remove(parkedIndex);
    } catch (const dbf::IoError& e) {
        return {Replacement::Failed, shell::userFileErrorText(rt::kGenWrite, e.path(), e.osCode())};
    }
    return {Replacement::Replaced, {}};
}

}  // namespace memo
