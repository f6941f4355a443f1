// The documents the registers file outside the texts folder, which a backup carries as well.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>

#include "framework/confirmedplaces.h"
#include "framework/namedplaces.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "main/backup/restorelist.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema::detail {

const std::array<std::string_view, 2>& documentRegisters() {
    static const std::array<std::string_view, 2> registers = {"DokVW.dbf", "TextVor.dbf"};
    return registers;
}

bool isDocumentRegister(std::string_view name) {
    return std::any_of(
        documentRegisters().begin(), documentRegisters().end(),
        [name](std::string_view table) { return os::sameNameIgnoringCase(name, table); });
}

std::vector<std::string> registeredNames(const std::string& folder) {
    std::vector<std::string> names;
    for (std::string_view table : documentRegisters()) {
        const std::string path = os::resolvePath(os::joinPath(folder, table));
        if (!os::fileExists(path)) continue;
        dbf::DbServer registered;
        if (!registered.open(path, true, true) || registered.fieldPos("ABLAGE") == 0) continue;
        for (registered.goTop(); !registered.eof(); registered.skip()) {
            std::string stored = os::nativePath(rt::alltrim(registered.fieldText("ABLAGE")));
            if (!stored.empty()) names.push_back(std::move(stored));
        }
    }
    return names;
}

std::vector<std::string> registeredDocuments(const std::string& folder) {
    std::vector<std::string> files = registeredNames(folder);
    std::erase_if(files, [](const std::string& stored) { return stored.front() != '/'; });
    return files;
}

namespace {

constexpr std::string_view kNotBackedUp = "; es wurde nicht gesichert.";

// Why a document outside the office's folders is not the office's to carry: anything but a
// regular file, or one that only its owner may read (a key, a private note). Empty when it is.
std::string privateOrSpecial(const std::string& file) {
    const std::optional<struct stat> info = entryOnDisk(file);
    if (!info || !S_ISREG(info->st_mode)) return "Das Dokument ist keine gewöhnliche Datei";
    if ((info->st_mode & (S_IRGRP | S_IROTH)) == 0)
        return "Nur sein Besitzer darf das Dokument lesen: es gilt als privat";
    return {};
}

}  // namespace

CarriedDocuments documentsToCarry(const BackupContext& ctx, const std::string& backupFolder) {
    CarriedDocuments carried;
    DocumentPlaces places(ctx, backupFolder);
    const fw::OfficeFolders office = ctx.office();
    const std::string texts = realPathOf(office.texts);
    // Read when the first document outside the office asks for it: most offices file none.
    std::optional<fw::ConfirmedPlaces> confirmed;
    for (const std::string& stored : registeredNames(office.program)) {
        // A relative name lies in the texts folder, which travels whole; one whose ".." leaves
        // it names no document of the office and is told with why.
        if (stored.front() != '/') {
            const fw::NamedPlace named = fw::placeNamed(stored, office);
            if (named.where == fw::NamedPlace::Where::Refused)
                carried.leftOut.push_back(failureText(stored, named.why));
            continue;
        }
        const std::vector<std::string> parts = pathParts(stored);
        if (std::any_of(parts.begin(), parts.end(),
                        [](const std::string& part) { return part == "." || part == ".."; })) {
            carried.leftOut.push_back(
                failureText(stored, "Der Pfad im Dokumentenregister enthält „.“ oder „..“" +
                                        std::string(kNotBackedUp)));
            continue;
        }
        // Outside the office only at a place the clerk confirmed here: anything else is named,
        // and nothing of it is read.
        const fw::NamedPlace named = fw::placeNamed(stored, office);
        if (named.where == fw::NamedPlace::Where::Refused) {
            carried.leftOut.push_back(failureText(stored, named.why));
            continue;
        }
        if (named.where == fw::NamedPlace::Where::Outside && !confirmed)
            confirmed.emplace(office.tableFolders());
        if (named.where == fw::NamedPlace::Where::Outside && !confirmed->contains(named.path) &&
            std::find(ctx.confirmedDocuments.begin(), ctx.confirmedDocuments.end(), named.path) ==
                ctx.confirmedDocuments.end()) {
            carried.unconfirmed.push_back(named.path);
            carried.leftOut.push_back(
                failureText(named.path, std::string(backuptext::kCarryNotConfirmedText)));
            continue;
        }
        const std::string file = places.names().found(collapsedPath(stored));
        // A document no longer there has nothing to carry; one inside the texts folder travels
        // with it.
        if (!entryOnDisk(file) || realPathInside(places.names().real(file), texts)) continue;
        const DocumentPlace place = places.place(file);
        std::string why = place.why;
        if (place.kind == DocumentPlace::Kind::Outside) why = privateOrSpecial(file);
        if (why.empty()) {
            carried.files.push_back(place.kind == DocumentPlace::Kind::Outside ? place.path : file);
        } else {
            carried.leftOut.push_back(failureText(file, why + std::string(kNotBackedUp)));
        }
    }
    for (std::vector<std::string>* list :
         {&carried.files, &carried.leftOut, &carried.unconfirmed}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return carried;
}

void confirmCarriedDocuments(BackupContext& ctx, gui::Window* owner,
                             const std::string& backupFolder) {
    if (!ctx.askAboutDocuments) return;
    const std::vector<std::string> asked = documentsToCarry(ctx, backupFolder).unconfirmed;
    if (asked.empty()) return;
    // The places in the box's scrolled list: the registers may name many.
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kCarryQuestionTitle);
    question.text = std::string(backuptext::kCarryQuestionText) + "\r\n\r\n" +
                    std::string(backuptext::kCarryQuestionEnd);
    for (const std::string& place : asked) question.items.push_back(visibleName(place));
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(owner, question) != gui::BoxAnswer::Yes) return;
    fw::ConfirmedPlaces(ctx.office().tableFolders()).confirm(asked);
    ctx.confirmedDocuments.insert(ctx.confirmedDocuments.end(), asked.begin(), asked.end());
}

std::string keptDocument(const std::string& weekday, const std::string& document) {
    return os::joinOnDisk(os::joinOnDisk(weekday, kDocumentsSubfolder), document.substr(1));
}

}  // namespace schema::detail
