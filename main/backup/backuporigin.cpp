// The folders a backup was made from, and the register places a restore maps to its office.
#include "main/backup/backuporigin.h"

#include <map>
#include <memory>
#include <vector>

#include "main/backup/restorelist.h"
#include "main/schema/backuppaths.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/folder/namecase.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

namespace {

// Far more than three folders' names: a larger record is none of ours.
constexpr std::size_t kLargestOriginRecord = 64 * 1024;
// The register field a place is kept in, and its width.
constexpr std::string_view kPlaceField = "ABLAGE";
// Compared with rt::length of the mapped place, not with the width the table itself gives, so this
// number has to change together with the field.
constexpr std::size_t kPlaceWidth = 60;

// backupOriginText writes these keys and readBackupOrigin looks for them at the start of a line;
// with a key changed, the records of existing backups would no longer be understood.
constexpr std::string_view kProgramKey = "Programmordner=";
constexpr std::string_view kTextsKey = "Textordner=";
constexpr std::string_view kAddressKey = "Adressordner=";

// An absolute folder of plain parts, as a record may name it.
bool plainFolder(const std::string& folder) {
    if (!os::isAbsolute(folder) || os::holdsControlCharacter(folder)) return false;
    // partsBelow compares names and resolves nothing, so a folder with ".." in it would be matched
    // by its spelling and not by where it leads.
    for (const std::string& part : os::pathParts(folder))
        if (part == "." || part == "..") return false;
    return true;
}

// The parts of the path below the folder, compared part by part ignoring case as the office's
// names are; nothing when it does not lie below it.
std::optional<std::vector<std::string>> partsBelow(const std::string& path,
                                                   const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    const std::vector<std::string> inner = os::pathParts(path);
    const std::vector<std::string> outer = os::pathParts(folder);
    // A path with as many parts as the folder is at best the folder itself, so a result always
    // holds at least one part.
    if (inner.size() <= outer.size()) return std::nullopt;
    // Whole parts have to match: "/alt/Texte2/a.doc" does not lie below "/alt/Texte", though the
    // text begins alike.
    for (std::size_t i = 0; i < outer.size(); ++i)
        if (!os::sameNameIgnoringCase(inner[i], outer[i])) return std::nullopt;
    // These parts are appended to a folder of the office; a ".." among them would lead out of it
    // again.
    for (std::size_t i = outer.size(); i < inner.size(); ++i)
        if (inner[i] == "." || inner[i] == ".." || inner[i].empty()) return std::nullopt;
    return std::vector<std::string>(inner.begin() + static_cast<std::ptrdiff_t>(outer.size()),
                                    inner.end());
}

std::string joinedParts(std::string folder, const std::vector<std::string>& parts,
                        const char* separator) {
    for (const std::string& part : parts) {
        // An empty folder gets no separator, so the result stays relative ("Briefe/a.doc"), and
        // the root "/" does not become "//".
        if (!folder.empty() && folder.back() != '/') folder += separator;
        folder += part;
    }
    return folder;
}

}  // namespace

std::string backupOriginText(const fw::OfficeFolders& office) {
    std::string text = std::string(kProgramKey) + office.program + "\n" + std::string(kTextsKey) +
                       office.texts + "\n";
    // Without this line readBackupOrigin leaves address empty, and restoredPlace then skips the
    // address folder.
    if (office.separateAddress()) text += std::string(kAddressKey) + office.address + "\n";
    return text;
}

std::optional<BackupOrigin> readBackupOrigin(const std::string& weekday) {
    const std::optional<os::Folder> folder = os::Folder::open(weekday);
    if (!folder) return std::nullopt;
    const os::ReadEntry read = folder->readAll(kBackupOriginFile, kLargestOriginRecord);
    if (!read) return std::nullopt;
    BackupOrigin origin;
    std::size_t from = 0;
    while (from < read.bytes.size()) {
        std::size_t end = read.bytes.find('\n', from);
        // A last line without a line end still counts; from then passes the size and the loop
        // ends.
        if (end == std::string::npos) end = read.bytes.size();
        std::string line = read.bytes.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines may come in any order and unknown ones are passed over. Of two usable lines with
        // the same key the later wins; an unusable one leaves the earlier value standing.
        for (const auto& [key, into] :
             {std::pair{kProgramKey, &origin.program}, std::pair{kTextsKey, &origin.texts},
              std::pair{kAddressKey, &origin.address}}) {
            if (line.rfind(key, 0) != 0) continue;
            std::string named = line.substr(key.size());
            while (named.size() > 1 && named.back() == '/') named.pop_back();
            if (plainFolder(named)) *into = std::move(named);
        }
    }
    if (origin.program.empty()) return std::nullopt;
    // A record without a usable texts line is read as if the texts folder lay in its usual place
    // below the program folder.
    if (origin.texts.empty()) origin.texts = os::joinOnDisk(origin.program, fw::kTextsFolderName);
    return origin;
}

std::optional<std::string> restoredPlace(std::string_view stored, const BackupOrigin& origin,
                                         const fw::OfficeFolders& office) {
    // The program folders alone decide whether it is the same office: when only the texts or
    // address folder differs, nothing is mapped.
    if (origin.program.empty() || os::sameNameIgnoringCase(origin.program, office.program))
        return std::nullopt;
    const std::string path = os::nativePath(rt::alltrim(stored));
    if (!os::isAbsolute(path)) return std::nullopt;
    // The texts folder goes first because it may lie inside the program folder, which would match
    // too and give an absolute place. With origin "/alt" and texts "/alt/Texte",
    // "/alt/Texte/Briefe/a.doc" becomes "Briefe/a.doc".
    if (const auto below = partsBelow(path, origin.texts)) return joinedParts({}, *below, "/");
    // The address folder may lie inside the program folder: the deeper one first.
    const bool addressFirst =
        !origin.address.empty() && origin.address.size() > origin.program.size();
    for (int pass = 0; pass < 2; ++pass) {
        // With addressFirst the passes take address, then program; without it, program, then
        // address. For "/alt/Adr" inside "/alt" the longer name wins, so "/alt/Adr/x.doc" lands in
        // the office's address folder and not in "Adr" below its program folder.
        const bool address = (pass == 0) == addressFirst;
        const std::string& from = address ? origin.address : origin.program;
        if (from.empty()) continue;
        if (const auto below = partsBelow(path, from))
            return joinedParts(address ? office.address : office.program, *below, "/");
    }
    return std::nullopt;
}

std::optional<std::string> restoredPath(std::string_view stored, const BackupOrigin& origin,
                                        const fw::OfficeFolders& office) {
    std::optional<std::string> place = restoredPlace(stored, origin, office);
    // Only a place below the origin's texts folder comes back relative.
    if (place && !os::isAbsolute(*place)) place = os::joinOnDisk(office.texts, *place);
    return place;
}

bool mapRestoredPlaces(dbf::FileSystem& fs, const std::string& stagedRegister,
                       const BackupOrigin& origin, const fw::OfficeFolders& office,
                       std::string* failure) {
    // The records are read as the program reads the registers, then written in the file itself:
    // the staged copy is this restore's own.
    std::map<std::uint32_t, std::string> changes;
    {
        dbf::DbServer registered(&fs);
        // A register that does not open or has no such field holds no places to map, which does
        // not fail the restore.
        if (!registered.open(stagedRegister, true, true) ||
            registered.fieldPos(std::string(kPlaceField)) == 0)
            return true;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            const std::string ablage = rt::alltrim(registered.fieldText(kPlaceField));
            const std::optional<std::string> place = restoredPlace(ablage, origin, office);
            // A place too long for the field is left out whole, since a shortened path would name
            // another file.
            if (place && *place != ablage && rt::length(*place) <= kPlaceWidth)
                changes.emplace(registered.recNo(), *place);
        }
        // The table is closed before changeStagedRecords works on the same file.
        registered.close();
    }
    std::vector<std::uint32_t> records;
    records.reserve(changes.size());
    // The map is sorted by its keys, so the record numbers are passed on in ascending order, each
    // once.
    for (const auto& [recno, place] : changes) records.push_back(recno);
    return changeStagedRecords(
        fs, stagedRegister, records,
        [&changes](const dbf::DbfFile& table, std::uint32_t recno, std::uint8_t* record) {
            // The field is known to exist here: a register without it returned before any change
            // was collected.
            const dbf::Field& field =
                table.fields().at(static_cast<std::size_t>(table.fieldIndex(kPlaceField)));
            // Only the bytes of this field are encoded anew, at its offset in the record; at()
            // finds the place because records was filled from the keys of changes.
            dbf::detail::encodeField(field, rt::Value(changes.at(recno)), record + field.offset);
        },
        failure);
}

}  // namespace schema::detail
