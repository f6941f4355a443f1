// The documents a restore puts back outside the data folders: asked about, then written last.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "main/schema/backupfiles.h"
#include "main/schema/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "framework/confirmedplaces.h"
#include "main/schema/restorelist.h"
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
    std::string paths;
    std::vector<std::string> asked;
    for (const OutsideDocument& document : list.outside) {
        if (!document.toConfirm) continue;
        paths += "\r\n" + visibleName(document.path);
        asked.push_back(document.path);
    }
    if (asked.empty()) return {};
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kRestoreQuestionTitle);
    question.text = std::string(backuptext::kOutsideQuestionText) + "\r\n" + paths + "\r\n\r\n" +
                    std::string(backuptext::kOutsideQuestionEnd);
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
    return std::string(backuptext::kOutsideDeclinedText) + paths;
}

namespace {

// A path as it is spelt, with "." and ".." taken away and each separator single.
std::string spelt(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

// Whether the ABLAGE of a register leads to the place: the same path ignoring case however it is
// written, or the same file as the system finds both.
bool leadsTo(const std::string& ablage, const std::string& textsFolder, const std::string& place) {
    std::string path = os::nativePath(ablage);
    if (!os::isAbsolute(path)) path = os::joinOnDisk(textsFolder, path);
    return os::sameNameIgnoringCase(spelt(path), spelt(place)) ||
           realPathOf(os::resolvePath(spelt(path))) == realPathOf(place);
}

}  // namespace

bool forgetDeclinedPlaces(dbf::FileSystem& fs, const std::string& stagedRegister,
                          const std::string& textsFolder, const std::vector<std::string>& declined,
                          std::string* failure) {
    if (declined.empty()) return true;
    // The records are found as the program reads the registers, then marked in the file itself:
    // the staged copy is this restore's own.
    std::vector<std::uint32_t> records;
    {
        dbf::DbServer registered(&fs);
        if (!registered.open(stagedRegister, true, true) || registered.fieldPos("ABLAGE") == 0)
            return true;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            const std::string ablage = rt::alltrim(registered.fieldText("ABLAGE"));
            if (ablage.empty()) continue;
            if (std::any_of(declined.begin(), declined.end(), [&](const std::string& place) {
                    return leadsTo(ablage, textsFolder, place);
                }))
                records.push_back(registered.recNo());
        }
        registered.close();
    }
    if (records.empty()) return true;
    try {
        dbf::TableOptions options;
        options.access = dbf::Access::Exclusive;
        const std::unique_ptr<dbf::DbfFile> table = dbf::DbfFile::open(fs, stagedRegister, options);
        std::vector<std::uint8_t> record(table->recordLength());
        for (const std::uint32_t recno : records) {
            table->readRecord(recno, record.data());
            record[0] = dbf::layout::kFlagDeleted;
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
        note +=
            std::string(backuptext::kOutsideLeftOutText) + "\r\n" + listedFailures(list.leftOut);
    }
    return note;
}

}  // namespace schema::detail
