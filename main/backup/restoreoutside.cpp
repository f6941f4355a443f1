// The documents a restore puts back outside the data folders: asked about, then written last.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "main/backup/backupfiles.h"
#include "main/backup/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "framework/confirmedplaces.h"
#include "main/backup/restorelist.h"
#include "platform/dbf/dbffile.h"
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
    question.text = backuptext::kOutsideQuestionText;
    question.text += "\r\n\r\n";
    question.text += backuptext::kOutsideQuestionEnd;
    for (const std::string& place : asked) question.items.push_back(visibleName(place));
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes) {
        // The clerk's word makes these places the office's own for this workstation: a later
        // restore writes there without asking again.
        fw::ConfirmedPlaces(ctx.office().tableFolders()).confirm(asked);
        return {};
    }
    std::erase_if(list.outside, [](const OutsideDocument& document) { return document.toConfirm; });
    // The outcome names the first of them, so that its box stays readable.
    std::string told(backuptext::kOutsideDeclinedText);
    told += "\r\n";
    told += listedFailures(question.items);
    return told;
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
