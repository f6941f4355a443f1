// The checks a restore's journal and undo list pass before a start acts on them, and what the
// user is told of the lists refused and the files moved aside.
#include "framework/restore/check.h"

#include <sys/stat.h>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "framework/restore/lines.h"
#include "framework/restore/names.h"
#include "platform/gui/modaldriver.h"
#include "platform/folder/diskpath.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

// A line's fields at their longest: three names of 255 bytes, four bytes a character (\xHH),
// and what the line adds; four lines an entry (a table's work files, its kept file and its
// change marker).
constexpr std::uint64_t kBoundLinesPerEntry = 4;
constexpr std::uint64_t kBoundLine = 3 * 4 * 255 + 64;
// The header, the index plan of every declared table and the folders named below it.
constexpr std::uint64_t kBoundBase = 1024 * 1024;

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           rt::upper(std::string(text.substr(text.size() - end.size()))) ==
               rt::upper(std::string(end));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return rt::upper(std::string(a)) == rt::upper(std::string(b));
}

}  // namespace

RestoreFolderRole restoreFolderRole(const OfficeFolders& office, const std::string& folder) {
    if (folder == office.program)
        return office.separateAddress() ? RestoreFolderRole::Program
                                        : RestoreFolderRole::ProgramWithAddress;
    if (folder == office.commission) return RestoreFolderRole::Commission;
    if (folder == office.address) return RestoreFolderRole::Address;
    return RestoreFolderRole::Other;
}

std::uint64_t restoreListBound(const RestoreFolder& folder) {
    std::uint64_t entries = folder.entries();
    for (const std::string_view own : {kRestoreStagingFolder, kRestoreSetAsideFolder})
        if (const std::optional<RestoreFolder> inside = folder.child(own))
            entries += inside->entries();
    return kBoundBase + entries * kBoundLinesPerEntry * kBoundLine;
}

std::string restoreHeaderRefusal(const std::vector<std::string>& header, std::string_view kind,
                                 const RestoreFolder& folder) {
    if (header.size() != 5 || header[0] != "T" || header[1] != kind)
        return "Sie stammt nicht von der Datenwiederherstellung dieses Programms.";
    if (header[2] != restorelines::kVersion) return "Sie stammt von einer anderen Programmversion.";
    if (header[3] == restorelines::normalPath(folder.path())) return {};
    if (header[4] != "0" && header[4] == std::to_string(folder.inode())) return {};
    return "Sie wurde für einen anderen Ordner geschrieben (" + header[3] + ").";
}

std::string restoreNameRefusal(const std::string& name) {
    if (os::isPlainName(name)) return {};
    if (os::holdsControlCharacter(name)) return "nennt einen Namen mit einem Steuerzeichen";
    return "nennt keinen einfachen Namen dieses Ordners (" + name + ")";
}

RestoreIndexAnswer declaredRestoreIndex(RestoreFolderRole role, const RestoreFolder& folder,
                                        const std::string& table, const std::string& index,
                                        const std::string& key) {
    for (const std::string& name : {table, index})
        if (std::string why = restoreNameRefusal(name); !why.empty()) return {{}, why};
    const schema::TableDecl* declared = nullptr;
    if (role == RestoreFolderRole::Commission) {
        declared = schema::findCommissionTable(table);
    } else if (const schema::TableDecl* main = schema::findTable(table); main != nullptr) {
        const bool address = main->folder == schema::Folder::AddressData;
        const bool program = main->folder == schema::Folder::Program;
        if ((role == RestoreFolderRole::ProgramWithAddress && (address || program)) ||
            (role == RestoreFolderRole::Program && program) ||
            (role == RestoreFolderRole::Address && address))
            declared = main;
    }
    if (declared != nullptr) {
        for (const schema::IndexDecl& decl : declared->indexes)
            if (sameIgnoringCase(decl.fileName, index) && decl.key == key)
                return {RestoredIndex{folder.pathOf(table), folder.pathOf(index),
                                      std::string(decl.key)},
                        {}};
    }
    return {{},
            "nennt einen Index, den die Tabellenvereinbarungen so nicht vorsehen (" +
                folder.pathOf(index) + " der Tabelle " + folder.pathOf(table) + ")"};
}

bool isTableReplacementWorkName(std::string_view name) {
    const std::size_t last = name.rfind('.');
    if (last == std::string_view::npos) return false;
    const std::string extension = rt::upper(std::string(name.substr(last)));
    if (extension != ".TMP" && extension != ".DBT" && extension != ".DBJ") return false;
    const std::string_view rest = name.substr(0, last);
    const std::size_t slotDot = rest.rfind('.');
    if (slotDot == std::string_view::npos || slotDot + 1 == rest.size()) return false;
    for (const char c : rest.substr(slotDot + 1))
        if (c < '0' || c > '9') return false;
    const std::string_view table = rest.substr(0, slotDot);
    return table.size() > 4 && endsWithIgnoringCase(table, ".dbf");
}

bool isChangeMarkerName(std::string_view name) {
    return name.size() > 4 && endsWithIgnoringCase(name, ".dbj");
}

bool tableOfMarkerMissing(const RestoreFolder& folder, const std::string& marker) {
    const std::string table =
        os::resolvePath(folder.pathOf(marker.substr(0, marker.size() - 4) + ".dbf"));
    struct stat info {};
    return ::lstat(table.c_str(), &info) != 0;
}

std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files) {
    std::string text =
        "Hier liegen Dateien, die von einer abgebrochenen Datenwiederherstellung stammen sollen. "
        "Das Programm folgt ihnen nicht und hat nach ihnen nichts geändert:\r\n";
    for (const RefusedRestoreFile& file : files) {
        text += "\r\n" + file.path + "\r\n";
        text += file.why.empty() ? "Sie gehört zu derselben Datenwiederherstellung." : file.why;
        if (file.leftAlone) {
            text += " Das Programm folgt ihr nicht und hat dort nichts verändert.";
        } else {
            text += file.setAsideAs.empty()
                        ? " Sie konnte nicht beiseitegelegt werden."
                        : " Sie wurde beiseitegelegt als " + os::fileName(file.setAsideAs) + ".";
        }
        text += "\r\n";
    }
    return text +
           "\r\nWurde hier wirklich eine Datenwiederherstellung abgebrochen, prüfen Sie bitte die "
           "Daten, oder wiederholen Sie die Datenwiederherstellung.";
}

void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files) {
    if (files.empty()) return;
    gui::messageBox(owner, gui::BoxKind::Warning, std::string(kRefusedRestoreTitle),
                    refusedRestoreText(files));
}

std::string movedRestoreText(const std::vector<MovedRestoreFile>& files) {
    std::string text =
        "Eine abgebrochene Datenwiederherstellung wurde rückgängig gemacht. Die Dateien, die sie "
        "schon an ihren Platz gelegt hatte, wurden nicht gelöscht:\r\n";
    for (const MovedRestoreFile& file : files)
        text += "\r\n" + file.path + " wurde beiseitegelegt als " + file.movedTo + ".";
    return text +
           "\r\n\r\nDie Daten sind wieder die von vor der Datenwiederherstellung. Die "
           "beiseitegelegten Dateien bleiben liegen, bis Sie sie selbst entfernen.";
}

void tellMovedRestoreFiles(gui::Window* owner, const std::vector<MovedRestoreFile>& files) {
    if (files.empty()) return;
    gui::messageBox(owner, gui::BoxKind::Information, std::string(kRefusedRestoreTitle),
                    movedRestoreText(files));
}

}  // namespace fw
