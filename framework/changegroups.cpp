// The office's groups of tables changed together, declared for the table engine and settled at
// each start.
#include "framework/changegroups.h"

#include <algorithm>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "framework/pendingreplacements.h"
#include "framework/quieterrors.h"
#include "framework/tablewords.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/diskpath.h"

namespace fw {

namespace {

std::string withoutSlash(std::string_view folder) {
    std::string text(folder);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The declared table in a folder of the group (its number there), with its indexes.
void declareTable(dbf::ChangeGroup& group, int folder, const schema::TableDecl& table) {
    dbf::GroupTable declared{folder, std::string(table.fileName), {}};
    for (const schema::IndexDecl& index : table.indexes)
        declared.indexes.emplace_back(index.fileName);
    group.tables.push_back(std::move(declared));
}

// The declared tables that lie in a folder of the group; a table of the main program by the
// folder its declaration names.
void declare(dbf::ChangeGroup& group, int folder, const std::vector<schema::TableDecl>& tables,
             bool programFolder, bool addressFolder) {
    for (const schema::TableDecl& table : tables) {
        // The calendar's tables lie beside the address table: the reorganisation builds them only
        // where that is the program folder's.
        const bool besideAddresses =
            table.folder == schema::Folder::AddressData || table.onlyWhenAndererPfadNein;
        const bool inFolder = (table.folder == schema::Folder::Program && programFolder) ||
                              (besideAddresses && addressFolder);
        if (inFolder) declareTable(group, folder, table);
    }
}

bool sameFolder(std::string_view a, std::string_view b) {
    return a.empty() || b.empty() || withoutSlash(a) == withoutSlash(b);
}

// A group of the main program's tables of the program and the address folder, its gate in the
// program folder's table anchor.
dbf::ChangeGroup mainGroup(std::string_view anchor, std::string_view programFolder,
                           std::string_view addressFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(programFolder), anchor);
    group.words = tableWords(anchor);
    const bool beside = sameFolder(addressFolder, programFolder);
    if (!beside) group.otherFolders = {withoutSlash(addressFolder)};
    declare(group, 0, schema::allTables(), true, beside);
    if (!beside) declare(group, 1, schema::allTables(), false, true);
    // The customers' companion table some offices keep beside the address table: no table the
    // program makes, but a customer's deletion takes its rows with the rest.
    group.tables.push_back({beside ? 0 : 1, "Adrw.dbf", {"Adrwnr.ntx"}});
    // The insurer window's working list, made from the insurer list: an insurer's deletion takes
    // its row with the agency record.
    group.tables.push_back({0, "GesTemp.dbf", {"GesTemp.ntx"}});
    return group;
}

}  // namespace

dbf::ChangeGroup commissionChanges(std::string_view programFolder,
                                   std::string_view commissionFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(commissionFolder), "ProvGB.dbf");
    group.words = tableWords("ProvGB.dbf");
    group.otherFolders = {withoutSlash(programFolder)};
    // The commission tables are declared for the commission folder as their program folder. Of
    // the main program's tables a commission change writes the contracts alone (an allocation
    // writes its values back): a journal that names any other is none of this group's.
    declare(group, 0, schema::commissionTables(), true, false);
    declareTable(group, 1, schema::declaredTable("Vertrag.dbf"));
    return group;
}

dbf::ChangeGroup contractChanges(std::string_view programFolder) {
    const OfficeFolders office = officeOfRun(programFolder);
    return mainGroup("Vertrag.dbf", office.program, office.address);
}

dbf::ChangeGroup documentChanges(std::string_view programFolder) {
    const OfficeFolders office = officeOfRun(programFolder);
    return mainGroup("DokVW.dbf", office.program, office.address);
}

dbf::ChangeGroup userChanges(std::string_view commissionFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(commissionFolder), "ProvUser.dbf");
    group.words = tableWords("ProvUser.dbf");
    declare(group, 0, schema::commissionTables(), true, false);
    return group;
}

std::vector<dbf::ChangeGroup> officeChangeGroups(const OfficeFolders& office) {
    return {commissionChanges(office.program, office.commission), userChanges(office.commission),
            mainGroup("Vertrag.dbf", office.program, office.address),
            mainGroup("DokVW.dbf", office.program, office.address)};
}

void settlePendingChanges(const OfficeFolders& office, dbf::FileSystem* fs) {
    const QuietErrors quiet;
    // A group left unsettled is settled by the next one who takes its gate or opens one of
    // its tables for writing.
    const std::vector<dbf::ChangeGroup> groups = officeChangeGroups(office);
    for (const dbf::ChangeGroup& group : groups) dbf::settleChange(group, fs);
    // What the changes taken back or committed marked in their tables' change markers goes with
    // them: a marker whose every slot is clean and that nobody has open is removed.
    dbf::FileSystem& files = fs != nullptr ? *fs
                             : dbf::dbSettings().fileSystem != nullptr
                                 ? *dbf::dbSettings().fileSystem
                                 : dbf::realFileSystem();
    std::vector<std::string> folders;
    for (const dbf::ChangeGroup& group : groups)
        for (const std::string& folder : group.folders())
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
    for (const std::string& folder : folders) {
        try {
            for (const std::string& table : tablesWithMarkers(files, folder))
                dbf::settleChangeMarks(groups, table, &files);
        } catch (const dbf::IoError&) {
            // A folder that cannot be read: its markers wait for the tables' next servers.
        }
    }
}

}  // namespace fw
