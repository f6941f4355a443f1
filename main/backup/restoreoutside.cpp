// The documents a restore puts back outside the data folders: asked about, then written last.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "main/backup/backupfiles.h"
#include "main/backup/backupmessages.h"
#include "main/backup/namefinder.h"
#include "main/schema/backuppaths.h"
#include "framework/confirmedplaces.h"
#include "main/backup/restorelist.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/folder/folder.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

std::string confirmOutsideDocuments(const BackupContext& ctx, gui::Window* owner,
                                    RestoreList& list) {
    std::vector<std::string> asked;
    for (const OutsideDocument& document : list.outside)
        if (document.toConfirm) asked.push_back(document.path);
    if (asked.empty()) return {};
    // The places in the box's scrolled list: a restore may name thousands.
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kRestoreQuestionTitle);
    question.text = std::string(backuptext::kOutsideQuestionText) + "\r\n\r\n" +
                    std::string(backuptext::kOutsideQuestionEnd);
    for (const std::string& place : asked) question.items.push_back(visibleName(place));
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes) {
        // The clerk's word makes these places the office's own for this workstation: a later
        // restore writes there without asking again.
        fw::ConfirmedPlaces(ctx.office().tableFolders()).confirm(asked);
        return {};
    }
    list.declined.insert(list.declined.end(), asked.begin(), asked.end());
    std::erase_if(list.outside, [](const OutsideDocument& document) { return document.toConfirm; });
    // The outcome names the first of them, so that its box stays readable.
    return std::string(backuptext::kOutsideDeclinedText) + "\r\n" + listedFailures(question.items);
}

namespace {

// A path as it is spelt, with "." and ".." taken away and each separator single (a ".." above the
// root stays at the root).
std::string spelt(const std::string& path) {
    std::vector<std::string> parts;
    for (std::string& part : pathParts(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!os::isAbsolute(path)) {
                parts.push_back(std::move(part));
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string joined = os::isAbsolute(path) ? "/" : "";
    for (const std::string& part : parts) joined = os::joinOnDisk(joined, part);
    return joined;
}

// The declined places, each resolved once: as spelt ignoring case, and as the system finds it.
class DeclinedPlaces {
public:
    DeclinedPlaces(const std::vector<std::string>& places, NameFinder& finder) : finder_(finder) {
        for (const std::string& place : places) {
            spelt_.insert(os::foldedName(spelt(place)));
            real_.insert(realPathOf(place));
        }
    }

    // Whether the ABLAGE of a register leads to one of them: the same path ignoring case however
    // it is written, or the same file as the system finds both.
    bool leadsThere(const std::string& ablage, const std::string& textsFolder) {
        std::string path = os::nativePath(ablage);
        if (!os::isAbsolute(path)) path = os::joinOnDisk(textsFolder, path);
        path = spelt(path);
        return spelt_.contains(os::foldedName(path)) ||
               real_.contains(finder_.real(finder_.found(path)));
    }

private:
    NameFinder& finder_;
    std::set<std::u32string> spelt_;
    std::set<std::string> real_;
};

}  // namespace

bool forgetDeclinedPlaces(dbf::FileSystem& fs, const std::string& stagedRegister,
                          const std::string& textsFolder, const std::vector<std::string>& declined,
                          std::string* failure) {
    if (declined.empty()) return true;
    // The records are found as the program reads the registers, then marked in the file itself:
    // the staged copy is this restore's own. Each record is looked at once.
    NameFinder finder;
    DeclinedPlaces places(declined, finder);
    std::vector<std::uint32_t> records;
    {
        dbf::DbServer registered(&fs);
        if (!registered.open(stagedRegister, true, true) || registered.fieldPos("ABLAGE") == 0)
            return true;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            const std::string ablage = rt::alltrim(registered.fieldText("ABLAGE"));
            if (!ablage.empty() && places.leadsThere(ablage, textsFolder))
                records.push_back(registered.recNo());
        }
        registered.close();
    }
    return changeStagedRecords(
        fs, stagedRegister, records,
        [](const dbf::DbfFile&, std::uint32_t, std::uint8_t* record) {
            record[0] = dbf::layout::kFlagDeleted;
        },
        failure);
}

bool changeStagedRecords(
    dbf::FileSystem& fs, const std::string& stagedRegister,
    const std::vector<std::uint32_t>& records,
    const std::function<void(const dbf::DbfFile&, std::uint32_t, std::uint8_t*)>& change,
    std::string* failure) {
    if (records.empty()) return true;
    try {
        dbf::TableOptions options;
        options.access = dbf::Access::Exclusive;
        const std::unique_ptr<dbf::DbfFile> table = dbf::DbfFile::open(fs, stagedRegister, options);
        std::vector<std::uint8_t> record(table->recordLength());
        for (const std::uint32_t recno : records) {
            table->readRecord(recno, record.data());
            change(*table, recno, record.data());
            table->writeRecord(recno, record.data());
        }
        table->sync();
        return true;
    } catch (const dbf::IoError& error) {
        if (failure != nullptr) *failure = failureText(stagedRegister, error);
    } catch (const dbf::FormatError&) {
        if (failure != nullptr)
            *failure = failureText(stagedRegister,
                                   "Die Datei ist beschädigt und kann nicht "
                                   "gelesen werden.");
    }
    return false;
}

void writeOutsideDocuments(dbf::FileSystem& fs, RestoreList& list) {
    const std::optional<os::Folder> root = os::Folder::open("/");
    for (const OutsideDocument& document : list.outside) {
        // The place may have changed since the list was made: the folders are made and entered
        // from the root without following a link, and the document is written through the
        // folder that holds it.
        if (const auto link = linkOnTheWay(document.path)) {
            list.leftOut.push_back(failureText(
                document.path, "Der Weg dorthin führt über die symbolische Verknüpfung " +
                                   visibleName(*link) + "."));
            continue;
        }
        const std::string folder = os::parentFolder(document.path);
        std::string why;
        const std::optional<os::Folder> into =
            root ? fw::folderBelow(*root, std::string_view(folder).substr(1), true, &why)
                 : std::nullopt;
        if (!into) {
            list.leftOut.push_back(failureText(
                folder, why.empty() ? "Das Verzeichnis kann nicht angelegt werden." : why));
            continue;
        }
        if (!copyQuietly(fs, document.from, *into, os::fileName(document.path), /*replace=*/true,
                         &why))
            list.leftOut.push_back(why);
    }
}

std::string leftOutNote(const std::string& declined, const RestoreList& list) {
    std::string note = declined;
    if (!list.leftOut.empty()) {
        if (!note.empty()) note += "\r\n\r\n";
        note += backuptext::kOutsideLeftOutText;
        note += "\r\n" + listedFailures(list.leftOut);
    }
    return note;
}

}  // namespace schema::detail
