// Folders and sizes of the backup.

#include <sys/stat.h>

#include <optional>
#include <set>

#include "framework/commissiontables.h"
#include "main/backup/backupcheck.h"
#include "main/backup/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "main/backup/restorelist.h"
#include "framework/restore/folder.h"
#include "platform/folder/folder.h"
#include "main/schema/tabledecl.h"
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

namespace {

// Why a table file of a data folder is left out of the backup: the table engine takes it for none
// of the program's tables (its name is declared for no table there, or differs from a declared
// table's only in case while that table stands beside it under its exact name), and it does not
// read as a table, which the backup's check would refuse. Empty when it is carried.
std::string strayTable(const BackupContext& ctx, const std::string& folder, const std::string& name,
                       const std::set<std::string>& beside) {
    if (!os::matchesMask(name, "*.DBF") || detail::declaredIn(ctx, folder, name, beside) != nullptr)
        return {};
    const std::string path = os::joinOnDisk(folder, name);
    if (detail::backupTableDamage(ctx.data.files(), path, nullptr).empty()) return {};
    const TableDecl* other = findTable(name);
    if (other == nullptr) other = findCommissionTable(name);
    const std::string what =
        other != nullptr
            ? "Der Name unterscheidet sich von dem der Tabelle „" + std::string(other->fileName) +
                  "“ nur in der Groß- und Kleinschreibung: die Datei ist nicht diese Tabelle, "
                  "und sie lässt sich nicht als Tabelle lesen."
            : "Die Datei ist keine Tabelle des Programms und lässt sich nicht als Tabelle lesen.";
    return detail::failureText(path, what + " Sie wurde nicht gesichert.");
}

// The name without its extension ("Schaden" of "Schaden.dbt").
std::string stemOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::vector<detail::FileCopy> backupCopies(const BackupContext& ctx, const std::string& weekday,
                                           std::vector<std::string>* leftOut) {
    std::vector<detail::FileCopy> copies;
    std::vector<std::string> notes;
    // Names as they are on disk: a backslash in a name is part of it (backuppaths.h).
    // What stands at a name the backup would read and is no file of one name is never read.
    const auto oddOnes = [&](const std::string& from, const std::vector<detail::OddEntry>& odd) {
        for (const detail::OddEntry& entry : odd)
            notes.push_back(detail::failureText(
                os::joinOnDisk(from, entry.name),
                S_ISLNK(entry.info.st_mode)
                    ? std::string("Das ist eine symbolische Verknüpfung; sie und was sie "
                                  "erreicht wurden nicht gesichert.")
                    : "Das ist " + fw::entryWords(entry.info) +
                          ", keine gewöhnliche Datei; es wurde weder gelesen noch gesichert."));
    };
    const auto folderFiles = [&](const std::string& from, const std::string& to,
                                 const std::vector<std::string>& names,
                                 const std::vector<detail::OddEntry>& odd) {
        const std::set<std::string> beside(names.begin(), names.end());
        // A table whose memo file is none is not carried either: the restore would refuse it.
        std::set<std::u32string> memoless;
        for (const detail::OddEntry& entry : odd)
            if (os::matchesMask(entry.name, "*.DBT"))
                memoless.insert(os::foldedName(stemOf(entry.name)));
        for (const std::string& name : names) {
            if (std::string why = strayTable(ctx, from, name, beside); !why.empty()) {
                notes.push_back(std::move(why));
                continue;
            }
            if (os::matchesMask(name, "*.DBF") && memoless.contains(os::foldedName(stemOf(name)))) {
                notes.push_back(detail::failureText(
                    os::joinOnDisk(from, name),
                    "An der Stelle ihrer Memodatei steht keine gewöhnliche Datei (siehe dort); die "
                    "Tabelle wurde ohne sie nicht gesichert."));
                continue;
            }
            copies.push_back(
                detail::fileCopy(os::joinOnDisk(from, name), os::joinOnDisk(to, name)));
        }
        oddOnes(from, odd);
    };
    const fw::OfficeFolders office = ctx.office();
    const std::string& program = office.program;
    std::vector<detail::OddEntry> odd;
    std::vector<std::string> names = detail::backupFilesOf(program, &odd);
    folderFiles(program, weekday, names, odd);
    odd.clear();
    const std::string& commission = office.commission;
    names = detail::backupFilesOf(commission, &odd);
    folderFiles(commission, os::joinOnDisk(weekday, kCommissionSubfolder), names, odd);
    odd.clear();
    const std::string address = office.separateAddress() ? office.address : std::string();
    if (!address.empty()) {
        // Each name of the table in any case: two that differ in case are two files.
        names.clear();
        for (std::string_view table : kAddressTables) {
            for (const char* extension : {".dbf", ".dbt"}) {
                const std::string mask = std::string(table) + extension;
                for (std::string& name : detail::namesOnDisk(address, {mask}, &odd))
                    names.push_back(std::move(name));
            }
        }
        folderFiles(address, os::joinOnDisk(weekday, kAddressSubfolder), names, odd);
        odd.clear();
    }
    // The texts folder as it lies in the program folder: a link is never followed out of it.
    const std::string& texts = office.texts;
    const std::string textsCopy = os::joinOnDisk(weekday, kTextsSubfolder);
    if (const std::optional<os::Folder> holder = os::Folder::open(os::parentFolder(texts))) {
        const std::optional<struct stat> entry = holder->entry(os::fileName(texts));
        if (entry && S_ISLNK(entry->st_mode))
            notes.push_back(detail::failureText(
                texts,
                "Der Textordner ist eine symbolische Verknüpfung; was sie erreicht, wurde "
                "nicht gesichert."));
    }
    for (const std::string& file : detail::filesBelow(texts, &odd))
        copies.push_back(
            detail::fileCopy(os::joinOnDisk(texts, file), os::joinOnDisk(textsCopy, file)));
    oddOnes(texts, odd);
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
    // The record of the folders it was made from (backuporigin.h), a few hundred bytes.
    return needed + (detail::backupOriginText(ctx.office()).size() + 1023) / 1024;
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
