// Folders and sizes of the backup.

#include <filesystem>

#include "main/backup/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "main/backup/restorelist.h"
#include "platform/dbf/fileio.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema {

fw::OfficeFolders BackupContext::office() const {
    return fw::officeFoldersWith(data.programFolder, data.addressFolder);
}

std::string BackupContext::commissionFolder() const {
    return office().commission;
}

std::string BackupContext::separateAddressFolder() const {
    const fw::OfficeFolders folders = office();
    return folders.separateAddress() ? folders.address : std::string();
}

std::vector<std::string> BackupContext::dataFolders() const {
    return office().dataFolders();
}

bool backupFolderInsideData(const BackupContext& ctx, std::string_view backupFolder) {
    const std::string folder = os::nativePath(rt::alltrim(backupFolder));
    if (folder.empty()) return false;
    for (const std::string& data : {os::nativePath(ctx.data.programFolder),
                                    os::nativePath(ctx.data.folder(Folder::AddressData))})
        if (!data.empty() && detail::insideFolder(folder, data)) return true;
    return false;
}

bool dataInsideBackupFolder(const BackupContext& ctx, std::string_view backupFolder, rt::Date day) {
    const std::string folder = os::nativePath(rt::alltrim(backupFolder));
    if (folder.empty()) return false;
    std::vector<std::string> holders{os::resolvePath(folder)};
    // The weekday folder may be a link to somewhere else: it is compared where it leads.
    if (const std::string weekday = weekdayFolder(folder, day); !weekday.empty())
        holders.push_back(os::resolvePath(weekday));
    for (const std::string& data : ctx.dataFolders())
        for (const std::string& holder : holders)
            if (detail::realInside(data, holder)) return true;
    return false;
}

const std::array<std::string_view, 7>& weekdayFolderNames() {
    static const std::array<std::string_view, 7> names = {
        "1Montag", "2Dienstag", "3Mittwoch", "4Donnerstag", "5Freitag", "6Samstag", "7Sonntag"};
    return names;
}

std::string weekdayFolderName(int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    // Day 1 is Sunday, the last folder; Monday (2) is the first.
    return std::string(weekdayFolderNames()[std::size_t((dayOfWeek + 5) % 7)]);
}

std::string weekdayFolder(std::string_view backupFolder, rt::Date day) {
    const std::string name = day.isEmpty() ? std::string() : weekdayFolderName(day.dow());
    if (name.empty()) return {};
    return os::joinPath(os::nativePath(backupFolder), name);
}

std::string KBGROESSE(std::uint64_t kilobytes) {
    return detail::groupedDigits(kilobytes) + " KB";
}

std::vector<detail::FileCopy> backupCopies(const BackupContext& ctx, const std::string& weekday,
                                           std::vector<std::string>* leftOut) {
    std::vector<detail::FileCopy> copies;
    std::vector<std::string> notes;
    // Names as they are on disk: a backslash in a name is part of it (backuppaths.h).
    const auto folderFiles = [&](const std::string& from, const std::string& to) {
        for (const std::string& name : detail::backupFilesOf(from))
            copies.push_back(
                detail::fileCopy(os::joinOnDisk(from, name), os::joinOnDisk(to, name)));
    };
    const std::string program = ctx.office().program;
    folderFiles(program, weekday);
    folderFiles(ctx.commissionFolder(), os::joinOnDisk(weekday, kCommissionSubfolder));
    const std::string address = ctx.separateAddressFolder();
    if (!address.empty()) {
        // Each name of the table in any case: two that differ in case are two files.
        for (std::string_view table : kAddressTables) {
            for (const char* extension : {".dbf", ".dbt"}) {
                const std::string mask = std::string(table) + extension;
                for (const std::string& name : detail::namesOnDisk(address, {mask}))
                    copies.push_back(detail::fileCopy(
                        os::joinOnDisk(address, name),
                        os::joinOnDisk(os::joinOnDisk(weekday, kAddressSubfolder), name)));
            }
        }
    }
    // The texts folder as it lies in the program folder: a link is never followed out of it.
    const std::string texts = ctx.office().texts;
    const std::string textsCopy = os::joinOnDisk(weekday, kTextsSubfolder);
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(texts, ec))) {
        notes.push_back(detail::failureText(
            texts,
            "Der Textordner ist eine symbolische Verknüpfung; was sie erreicht, wurde "
            "nicht gesichert."));
    }
    std::vector<std::string> links;
    for (const std::string& file : detail::filesBelow(texts, &links))
        copies.push_back(
            detail::fileCopy(os::joinOnDisk(texts, file), os::joinOnDisk(textsCopy, file)));
    for (const std::string& link : links)
        notes.push_back(detail::failureText(
            os::joinOnDisk(texts, link),
            "Das ist eine symbolische Verknüpfung; sie und was sie erreicht wurden nicht "
            "gesichert."));
    // What the programs set aside in the office's folders, so that it stays in reach.
    const auto setAside = [&](const std::string& root, const std::string& below) {
        for (const std::string& file : detail::setAsideFilesBelow(root)) {
            const std::string from = os::joinOnDisk(root, file);
            if (detail::holdsControlCharacter(file)) {
                notes.push_back(detail::failureText(
                    from,
                    "Der Name enthält ein Steuerzeichen; die beiseitegelegte Datei wurde "
                    "nicht gesichert."));
                continue;
            }
            copies.push_back(detail::fileCopy(
                from,
                os::joinOnDisk(os::joinOnDisk(os::joinOnDisk(weekday, kSetAsideSubfolder), below),
                               file)));
        }
    };
    setAside(program, {});
    if (!address.empty() && !detail::insideFolder(address, program))
        setAside(address, std::string(kAddressSubfolder));
    // The documents the registers file elsewhere, as far as they are the office's.
    detail::CarriedDocuments documents =
        detail::documentsToCarry(ctx, weekday.empty() ? std::string() : os::parentFolder(weekday));
    for (const std::string& document : documents.files)
        copies.push_back(detail::fileCopy(document, detail::keptDocument(weekday, document)));
    notes.insert(notes.end(), documents.leftOut.begin(), documents.leftOut.end());
    if (leftOut != nullptr) *leftOut = std::move(notes);
    return copies;
}

std::uint64_t SPEICHERBEDARF(const BackupContext& ctx) {
    std::uint64_t needed = 0;
    for (const detail::FileCopy& copy : backupCopies(ctx, std::string())) needed += copy.kilobytes;
    return needed;
}

std::uint64_t SPEICHERPLATZ(const BackupContext& ctx, std::string_view folder) {
    if (folder.empty()) return 0;
    // The drive of a folder that does not exist yet is the one of its nearest existing parent.
    std::string path = os::resolvePath(os::nativePath(folder));
    while (!os::folderExists(path)) {
        const std::string parent = os::parentFolder(path);
        if (parent.empty() || parent == path) return 0;
        path = parent;
    }
    std::optional<std::uint64_t> bytes;
    if (ctx.freeBytes) {
        bytes = ctx.freeBytes(path);
    } else if (const std::optional<os::DiskSpace> space = os::diskSpace(path)) {
        bytes = space->free;
    }
    return bytes ? *bytes / 1024 : 0;
}

}  // namespace schema
