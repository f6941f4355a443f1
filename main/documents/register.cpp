// The document and template registers: opened, numbered under the file lock, paths stored.
#include "main/documents/register.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <initializer_list>

#include "framework/namedplaces.h"
#include "framework/officefolder.h"
#include "framework/setasidenotice.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/lockwait.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

constexpr std::size_t kAblageWidth = 60;

bool openWithIndexes(dbf::DbServer& table, const fw::TableFolders& folders, const char* file,
                     std::initializer_list<const char*> indexes) {
    if (!table.open(folders.inProgram(file))) return false;
    for (const char* index : indexes)
        if (!table.setIndex(folders.inProgram(index))) return false;
    return table.setOrder(1);
}

using dbf::DeletedRowsInView;

// The highest number a register has given, kept in a small text file beside the table
// ("DokVW.num" for DokVW.dbf): a pack or a reorganisation drops deleted rows and with them the
// memory of their numbers, the file keeps it. Read and written under the table's file lock,
// through the table's folder: it is the program's own file, so whatever else stands at its name
// (a link, a FIFO, a second name of another file) is neither read nor written through, but set
// aside and named when the number is written.
std::string counterPath(const dbf::DbServer& table) {
    const std::string& path = table.path();
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".num";
}

// A counter holds a number and a line break; anything longer is no counter of ours.
constexpr std::size_t kCounterLimit = 64;

std::uint32_t readCounter(const std::optional<fw::FolderEntry>& counter) {
    if (!counter) return 0;
    const os::ReadEntry read = counter->folder.readAll(counter->name, kCounterLimit);
    if (!read) return 0;
    const char* begin = read.bytes.data();
    const char* end = begin + read.bytes.size();
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'))
        ++begin;
    unsigned long long n = 0;
    const auto [next, error] = std::from_chars(begin, end, n);
    if (error != std::errc() || next == begin || n > 0xffffffffULL) return 0;
    return static_cast<std::uint32_t>(n);
}

}  // namespace

std::string textsFolder(const fw::TableFolders& folders) {
    return os::joinPath(folders.programFolder(), "Texte/");
}

bool openDocumentRegister(dbf::DbServer& table, const fw::TableFolders& folders) {
    return openWithIndexes(table, folders, "DokVW.dbf",
                           {"DokVW.ntx", "DokVW2.ntx", "DokVW3.ntx", "DokVW4.ntx", "DokVW5.ntx",
                            "DokVW6.ntx", "DokVW7.ntx"});
}

bool openTemplateRegister(dbf::DbServer& table, const fw::TableFolders& folders) {
    return openWithIndexes(table, folders, "TextVor.dbf",
                           {"TextVor.ntx", "TextVor2.ntx", "TextVor3.ntx", "TextVor4.ntx"});
}

std::optional<std::uint32_t> appendNumbered(dbf::DbServer& table, std::string_view numberField,
                                            int numberOrder, int waitMilliseconds) {
    NumberingFailure ignored = NumberingFailure::LockHeld;
    return appendNumbered(table, numberField, numberOrder, waitMilliseconds, ignored);
}

std::optional<std::uint32_t> appendNumbered(dbf::DbServer& table, std::string_view numberField,
                                            int numberOrder, int waitMilliseconds,
                                            NumberingFailure& why) {
    why = NumberingFailure::LockHeld;
    // What is set aside at the counter's name is told once the lock is given back: a box shown
    // under the lock would keep every other workstation's numbering waiting.
    fw::SetAsideGathering setAside;
    if (!dbf::flockWithin(table, std::chrono::milliseconds(waitMilliseconds))) return std::nullopt;
    why = NumberingFailure::NotWritten;
    // Under the lock the last number is read from the files as they are now, rows that other
    // stations appended included.
    const int previousOrder = table.order();
    table.setOrder(numberOrder);
    std::uint32_t last = 0;
    {
        // Rows marked deleted keep their numbers: the highest number ever given is read with
        // them in view, so that a number freed by a delete is never given again (a resubmission
        // still names it).
        const DeletedRowsInView inView;
        table.goBottom();
        if (!table.eof()) last = static_cast<std::uint32_t>(table.fieldGet(numberField).asNumber());
    }
    const std::optional<fw::FolderEntry> counter = fw::entryAt(counterPath(table));
    last = std::max(last, readCounter(counter));
    const std::uint32_t number = last + 1;
    const bool appended = table.append();
    const bool ok = appended && table.fieldPut(numberField, rt::Value(number)) && table.commit();
    if (appended && !ok) {
        // A row without its number would take the number 0: it goes again.
        table.deleteRecord();
        table.commit();
    }
    // A counter that cannot be written costs nothing now: the new row holds the number, and only
    // a later pack would forget it again.
    if (ok && counter) counter->folder.writeOwn(counter->name, std::to_string(number) + "\r\n");
    const std::uint32_t recno = table.recNo();
    table.setOrder(previousOrder);
    table.unlock();
    setAside.told();
    if (!ok) return std::nullopt;
    table.goTo(recno);
    return number;
}

std::string pathInTextsFolder(std::string_view path, const fw::TableFolders& folders) {
    if (!os::isAbsolute(os::nativePath(path))) return {};
    return fw::placeNamed(path, fw::officeOf(folders)).inTexts;
}

std::optional<std::string> storedDocumentPath(std::string_view path,
                                              const fw::TableFolders& folders) {
    if (std::string relative = pathInTextsFolder(path, folders); !relative.empty())
        return rt::length(relative) <= kAblageWidth ? std::optional(std::move(relative))
                                                    : std::nullopt;
    if (rt::length(path) <= kAblageWidth) return std::string(path);
    return std::nullopt;
}

std::string unstorablePathNotice(std::string_view path, const fw::TableFolders& folders) {
    const std::string width = std::to_string(kAblageWidth);
    const std::string relative = pathInTextsFolder(path, folders);
    if (!relative.empty())
        return "Die Datei liegt im Textordner unter\r\n" + relative + "\r\nDieser Pfad ist " +
               std::to_string(rt::length(relative)) + " Zeichen lang; die Ablage nimmt höchstens " +
               width +
               " Zeichen auf.\r\nBitte speichern Sie das Dokument unter einem kürzeren Namen.";
    return "Der Pfad der Datei ist " + std::to_string(rt::length(path)) + " Zeichen lang:\r\n" +
           std::string(path) + "\r\nDie Ablage nimmt höchstens " + width +
           " Zeichen auf. Bitte speichern Sie das Dokument im Textordner oder unter einem "
           "kürzeren Pfad.";
}

std::optional<std::string> documentToUse(gui::Window* owner, std::string_view ablage,
                                         const fw::TableFolders& folders, std::string_view source) {
    fw::NameRequest request;
    request.stored = ablage;
    request.source = source;
    request.owner = owner;
    const fw::PlaceToUse place = fw::placeToUse(fw::officeOf(folders), request);
    if (place.used()) return place.path;
    if (place.refusal.empty()) return std::string();
    gui::infoBox(owner, "Hinweis", place.refusal);
    return std::nullopt;
}

std::string templateTitleOf(std::string_view path, const fw::TableFolders& folders) {
    const std::string file = rt::alltrim(DATEINAME(path));
    if (file.empty()) return {};
    dbf::DbServer templates;
    const std::string table = folders.inProgram("TextVor.dbf");
    if (os::fileExists(os::resolvePath(table)) && templates.open(table, true, true)) {
        for (templates.goTop(); !templates.eof(); templates.skip()) {
            if (rt::upper(rt::alltrim(DATEINAME(templates.fieldText("TXTVLDATEI")))) !=
                rt::upper(file))
                continue;
            if (std::string title = rt::alltrim(templates.fieldText("TXTVLTITEL")); !title.empty())
                return title;
        }
    }
    return std::filesystem::path(file).stem().string();
}

std::string DATEINAME(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) return std::string(path.substr(slash + 1));
    const std::size_t colon = path.find(':');
    if (colon != std::string_view::npos) return std::string(path.substr(colon + 1));
    return std::string(path);
}

bool seekCustomer(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number) {
    return table.open(folders.inAddress("Adressen.dbf")) &&
           table.setIndex(folders.inAddress("Adressnr.ntx")) &&
           table.seek(rt::Value(std::string(number)));
}

bool openBetreuer(dbf::DbServer& table, const fw::TableFolders& folders) {
    const std::string file = folders.inProgram("Vermitt.dbf");
    return os::fileExists(file) && table.open(file) &&
           table.setIndex(folders.inProgram("Vermitt.ntx")) &&
           table.setIndex(folders.inProgram("Vermitt2.ntx")) && table.setOrder(2);
}

bool seekBetreuer(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number) {
    return openBetreuer(table, folders) && table.seek(rt::Value(std::string(number)));
}

std::string personText(dbf::DbServer& table) {
    return rt::trim(table.fieldGet("ANREDE").asString()) + " " +
           rt::trim(table.fieldGet("TITEL").asString()) + " " +
           rt::trim(table.fieldGet("VNAME").asString()) + " " +
           rt::trim(table.fieldGet("NNAME").asString());
}

}  // namespace documents
