// The office's groups of tables changed together, declared for the table engine and settled at
// each start.
#include "framework/changegroups.h"

#include "framework/quieterrors.h"
#include "platform/dbf/changeset.h"
#include "platform/folder/diskpath.h"

namespace fw {

namespace {

std::string withoutSlash(std::string_view folder) {
    std::string text(folder);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

dbf::ChangeGroup commissionChanges(std::string_view programFolder,
                                   std::string_view commissionFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(commissionFolder), "ProvGB.dbf");
    group.otherFolders = {withoutSlash(programFolder)};
    return group;
}

namespace {

// A group of the program folder's table and the address folder.
dbf::ChangeGroup mainGroup(std::string_view anchor, std::string_view programFolder,
                           std::string_view addressFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(programFolder), anchor);
    if (!addressFolder.empty() && withoutSlash(addressFolder) != withoutSlash(programFolder))
        group.otherFolders = {withoutSlash(addressFolder)};
    return group;
}

}  // namespace

dbf::ChangeGroup contractChanges(std::string_view programFolder) {
    const OfficeFolders office = officeFolders(programFolder);
    return mainGroup("Vertrag.dbf", office.program, office.address);
}

dbf::ChangeGroup documentChanges(std::string_view programFolder) {
    const OfficeFolders office = officeFolders(programFolder);
    return mainGroup("DokVW.dbf", office.program, office.address);
}

dbf::ChangeGroup userChanges(std::string_view commissionFolder) {
    dbf::ChangeGroup group;
    group.anchor = os::joinOnDisk(withoutSlash(commissionFolder), "ProvUser.dbf");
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
    for (const dbf::ChangeGroup& group : officeChangeGroups(office)) dbf::settleChange(group, fs);
}

}  // namespace fw
