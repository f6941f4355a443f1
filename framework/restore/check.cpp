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
// Comes to 3124 bytes a line, so with four lines an entry each entry adds 12496 bytes to
// restoreListBound.
constexpr std::uint64_t kBoundLine = 3 * 4 * 255 + 64;
// The header, the index plan of every declared table and the folders named below it.
constexpr std::uint64_t kBoundBase = 1024 * 1024;

// The length test comes first because the subtraction would wrap for a text shorter than the
// ending; such a text gives false.
bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           rt::upper(std::string(text.substr(text.size() - end.size()))) ==
               rt::upper(std::string(end));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return rt::upper(std::string(a)) == rt::upper(std::string(b));
}

}  // namespace

// Compares the paths as exact text, so folder must be spelled as in office. The program folder is
// tested first: a commission or address folder with the same path gets the program's role.
RestoreFolderRole restoreFolderRole(const OfficeFolders& office, const std::string& folder) {
    if (folder == office.program)
        return office.separateAddress() ? RestoreFolderRole::Program
                                        : RestoreFolderRole::ProgramWithAddress;
    if (folder == office.commission) return RestoreFolderRole::Commission;
    if (folder == office.address) return RestoreFolderRole::Address;
    return RestoreFolderRole::Other;
}

// The largest size in bytes a list for this folder can plausibly have, grown from the entries of
// the folder and of its staging and set-aside folders; one that is not there adds nothing. Ten
// entries in all give 1048576 + 10 * 12496 = 1173536 bytes.
std::uint64_t restoreListBound(const RestoreFolder& folder) {
    std::uint64_t entries = folder.entries();
    for (const std::string_view own : {kRestoreStagingFolder, kRestoreSetAsideFolder})
        if (const std::optional<RestoreFolder> inside = folder.child(own))
            entries += inside->entries();
    return kBoundBase + entries * kBoundLinesPerEntry * kBoundLine;
}

// Counts the same entries as restoreListBound but bounds the number of lines: ten entries allow 40
// lines on top of kMostRestoreAreas. The two counts must stay alike, or a list could pass one
// bound and fail the other.
std::uint64_t restoreListLineBound(const RestoreFolder& folder) {
    std::uint64_t entries = folder.entries();
    for (const std::string_view own : {kRestoreStagingFolder, kRestoreSetAsideFolder})
        if (const std::optional<RestoreFolder> inside = folder.child(own))
            entries += inside->entries();
    return kMostRestoreAreas + entries * kBoundLinesPerEntry;
}

// Makes text read from a file fit to show in a message: control characters become words in angle
// brackets and the length is limited. The limit counts characters of the source, so a line end
// counts as one although its replacement is longer.
std::string quotedFromFile(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    bool cut = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A UTF-8 sequence's later bytes belong to the character begun before them.
        const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // Tested only where a new character begins, so a multi-byte character is not cut in half,
        // and a text of exactly kShownFromFile characters is shown whole without the ellipsis.
        if (!continues && characters == kShownFromFile) {
            cut = true;
            break;
        }
        if (!continues) ++characters;
        if (c == '\n' || c == '\r') {
            shown += "<Zeilenende>";
        } else if (c == '\t') {
            shown += "<Tabulator>";
        } else if (os::isControlCharacter(c)) {
            // The cast keeps the number from coming out negative where char is signed; byte 7
            // shows as <Zeichen 7>. Line ends and tabs are handled above, so they get their own
            // words instead of a number.
            shown += "<Zeichen " + std::to_string(static_cast<unsigned char>(c)) + ">";
        } else {
            shown += c;
        }
    }
    return "„" + shown + (cut ? "…" : "") + "“";
}

// Returns an empty string for a header that is accepted, otherwise the sentence for the user. The
// five fields are "T", the kind, the version, the folder's path and its inode number; the count is
// tested first, so the later accesses stay in range.
std::string restoreHeaderRefusal(const std::vector<std::string>& header, std::string_view kind,
                                 const RestoreFolder& folder) {
    if (header.size() != 5 || header[0] != "T" || header[1] != kind)
        return "Sie stammt nicht von der Datenwiederherstellung dieses Programms.";
    if (header[2] != restorelines::kVersion) return "Sie stammt von einer anderen Programmversion.";
    if (header[3] == restorelines::normalPath(folder.path())) return {};
    // A folder now reached by another path is still accepted when its inode number matches. A
    // header holding "0" carries no usable number and can match by path alone.
    if (header[4] != "0" && header[4] == std::to_string(folder.inode())) return {};
    return "Sie wurde für einen anderen Ordner geschrieben (" + quotedFromFile(header[3]) + ").";
}

// An empty result means the name may be used. The results are sentence ends without a subject, for
// the caller to put one in front. A name with a control character is refused without being quoted.
std::string restoreNameRefusal(const std::string& name) {
    if (os::isPlainName(name)) return {};
    if (os::holdsControlCharacter(name)) return "nennt einen Namen mit einem Steuerzeichen";
    return "nennt keinen einfachen Namen dieses Ordners (" + quotedFromFile(name) + ")";
}

// Accepts an index only if the program's own declarations have it for this table in a folder of
// this role. The answer holds either the index and an empty reason, or no index and the reason.
// Both names are checked before pathOf joins them to the folder.
RestoreIndexAnswer declaredRestoreIndex(RestoreFolderRole role, const RestoreFolder& folder,
                                        const std::string& table, const std::string& index,
                                        const std::string& key) {
    for (const std::string& name : {table, index})
        if (std::string why = restoreNameRefusal(name); !why.empty()) return {{}, why};
    const schema::TableDecl* declared = nullptr;
    if (role == RestoreFolderRole::Commission) {
        declared = schema::findCommissionTable(table);
    } else if (const schema::TableDecl* main = schema::findTable(table); main != nullptr) {
        // A table declared for another folder leaves declared null and is refused, as is every
        // table under the role Other. ProgramWithAddress takes tables of both folders, since there
        // they lie together.
        const bool address = main->folder == schema::Folder::AddressData;
        const bool program = main->folder == schema::Folder::Program;
        if ((role == RestoreFolderRole::ProgramWithAddress && (address || program)) ||
            (role == RestoreFolderRole::Program && program) ||
            (role == RestoreFolderRole::Address && address))
            declared = main;
    }
    if (declared != nullptr) {
        // The file name may differ in case, but the key expression must match exactly. The paths
        // keep the spelling of the names passed in, while the key is taken from the declaration.
        for (const schema::IndexDecl& decl : declared->indexes)
            if (sameIgnoringCase(decl.fileName, index) && decl.key == key)
                return {RestoredIndex{folder.pathOf(table), folder.pathOf(index),
                                      std::string(decl.key)},
                        {}};
    }
    return {{},
            "nennt einen Index, den die Tabellenvereinbarungen so nicht vorsehen (" +
                quotedFromFile(index) + " der Tabelle " + quotedFromFile(table) + " in " +
                folder.path() + ")"};
}

// Recognises names of the form table.dbf.number.extension, read from the end. "kunden.dbf.12.tmp"
// splits into ".tmp", the slot "12" and the table "kunden.dbf"; "kunden.tmp" has no slot and gives
// false.
bool isTableReplacementWorkName(std::string_view name) {
    const std::size_t last = name.rfind('.');
    if (last == std::string_view::npos) return false;
    const std::string extension = rt::upper(std::string(name.substr(last)));
    if (extension != ".TMP" && extension != ".DBT" && extension != ".DBJ") return false;
    const std::string_view rest = name.substr(0, last);
    const std::size_t slotDot = rest.rfind('.');
    // Refuses an empty slot, as in "kunden.dbf..tmp", which the digit loop below would let through
    // because it has nothing to test.
    if (slotDot == std::string_view::npos || slotDot + 1 == rest.size()) return false;
    for (const char c : rest.substr(slotDot + 1))
        if (c < '0' || c > '9') return false;
    const std::string_view table = rest.substr(0, slotDot);
    // More than four characters means that a name stands before the extension, so ".dbf.1.tmp" is
    // no work name.
    return table.size() > 4 && endsWithIgnoringCase(table, ".dbf");
}

// Also true for a work name such as "kunden.dbf.1.dbj", so a caller that must tell the two apart
// has to ask isTableReplacementWorkName as well.
bool isChangeMarkerName(std::string_view name) {
    return name.size() > 4 && endsWithIgnoringCase(name, ".dbj");
}

// The marker must have passed isChangeMarkerName, because its last four characters are cut off
// unseen: "KUNDEN.DBJ" looks for "KUNDEN.dbf".
bool tableOfMarkerMissing(const RestoreFolder& folder, const std::string& marker) {
    // Looked up in the folder as the table engine finds a table: the exact name, else one that
    // differs only in case.
    const std::string table = marker.substr(0, marker.size() - 4) + ".dbf";
    // The exact name is tried first, so the folder is listed only when that fails.
    if (folder.entry(table)) return false;
    for (const std::string& entry : folder.list())
        if (os::sameNameIgnoringCase(entry, table)) return false;
    return true;
}

namespace {

constexpr std::string_view kRefusedRestoreIntro =
    "Hier liegen Dateien, die von einer abgebrochenen Datenwiederherstellung stammen sollen. Das "
    "Programm folgt ihnen nicht und hat nach ihnen nichts geändert.";
constexpr std::string_view kRefusedRestoreEnd =
    "Wurde hier wirklich eine Datenwiederherstellung abgebrochen, prüfen Sie bitte die Daten, "
    "oder wiederholen Sie die Datenwiederherstellung.";

// One line a file, used by both the box and the plain text so that they say the same. A file
// without a reason of its own is described as part of the same restore.
std::string refusedRestoreLine(const RefusedRestoreFile& file) {
    std::string text =
        file.path + ": " +
        (file.why.empty() ? std::string("Sie gehört zu derselben Datenwiederherstellung.")
                          : file.why);
    // leftAlone takes precedence over setAsideAs; for a file that was not left alone, an empty
    // setAsideAs means that moving it aside failed.
    if (file.leftAlone) {
        text += " Das Programm folgt ihr nicht und hat dort nichts verändert.";
    } else {
        text += file.setAsideAs.empty()
                    ? " Sie konnte nicht beiseitegelegt werden."
                    : " Sie wurde beiseitegelegt als " + os::fileName(file.setAsideAs) + ".";
    }
    return text;
}

}  // namespace

// The files go into the box's items and the text holds just the fixed sentences, so its length
// does not depend on how many files there are.
gui::MessageBoxRequest refusedRestoreBox(const std::vector<RefusedRestoreFile>& files) {
    gui::MessageBoxRequest box;
    box.kind = gui::BoxKind::Warning;
    box.title = std::string(kRefusedRestoreTitle);
    box.text = std::string(kRefusedRestoreIntro) + "\r\n\r\n" + std::string(kRefusedRestoreEnd);
    for (const RefusedRestoreFile& file : files) box.items.push_back(refusedRestoreLine(file));
    return box;
}

// The same message as refusedRestoreBox in one string, with the file lines between the opening and
// the closing sentences.
std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files) {
    std::string text = std::string(kRefusedRestoreIntro) + "\r\n";
    for (const RefusedRestoreFile& file : files) text += "\r\n" + refusedRestoreLine(file);
    return text + "\r\n\r\n" + std::string(kRefusedRestoreEnd);
}

void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files) {
    if (files.empty()) return;
    gui::modalDriver().messageBox(owner, refusedRestoreBox(files));
}

// Builds the message paragraph by paragraph in the order moved, not put back, removed, stayed, set
// aside. Paragraphs go into the text, the files they speak of into the one item list, in the same
// order.
gui::MessageBoxRequest leftRestoreBox(const LeftRestoreNotice& notice) {
    gui::MessageBoxRequest box;
    box.title = std::string(kRefusedRestoreTitle);
    // Files that could not be put back or removed make it a warning; index entries set aside do
    // not by themselves.
    box.kind = notice.notPutBack.empty() && notice.stayed.empty() ? gui::BoxKind::Information
                                                                  : gui::BoxKind::Warning;
    // A reference, so the paragraphs that part adds through box are seen by the text.empty() test
    // further down.
    std::string& text = box.text;
    if (!notice.moved.empty()) {
        // Whoever can write a folder can write such a list: the program cannot tell whether it
        // is the restore's, and says only what it did on its word.
        text =
            "Im Datenverzeichnis lag die Liste einer abgebrochenen Datenwiederherstellung. Auf "
            "ihr Wort hat das Programm " +
            (notice.moved.size() == 1 ? std::string("eine Datei")
                                      : groupedNumber(notice.moved.size()) + " Dateien") +
            " aus ihrem Ordner genommen und beiseitegelegt, nicht gelöscht (siehe Liste). Ob "
            "die Daten damit die von vor der Datenwiederherstellung sind, kann das Programm "
            "nicht prüfen: bitte prüfen Sie sie. Die beiseitegelegten Dateien bleiben liegen, "
            "bis Sie sie selbst entfernen, und die Datensicherung nimmt sie mit.";
        for (const MovedRestoreFile& file : notice.moved)
            box.items.push_back(file.path + " wurde beiseitegelegt als " + file.movedTo + ".");
    }
    // A paragraph of the text, and the files it names in the list.
    const auto part = [&box](std::string_view words, const std::vector<std::string>& files) {
        // An empty list adds neither words nor a blank line, so each call can be made without a
        // test.
        if (files.empty()) return;
        if (!box.text.empty()) box.text += "\r\n\r\n";
        box.text += words;
        box.items.insert(box.items.end(), files.begin(), files.end());
    };
    part(
        "Diese Dateien konnten nicht an ihren Platz zurückgelegt werden; die Liste wurde "
        "beiseitegelegt und wird nicht noch einmal ausgeführt (siehe Liste).",
        notice.notPutBack);
    // The removed copies are mentioned only if moved files or files not put back have already
    // filled the text. This step must stay before the calls for stayed and setAside, whose
    // paragraphs would otherwise count too.
    if (notice.removed.files > 0 && !text.empty())
        text += "\r\n\r\nDie Zwischenkopien der abgebrochenen Datenwiederherstellung (" +
                restoreTreeSizeText(notice.removed) + ") wurden entfernt.";
    part(
        "Die Zwischenkopien der abgebrochenen Datenwiederherstellung konnten nicht ganz "
        "entfernt werden; sie liegen noch hier (siehe Liste) und können gelöscht werden.",
        notice.stayed);
    // Turned into plain lines first, because part takes strings: each names the path, what stood
    // there and its new name.
    std::vector<std::string> setAside;
    for (const SetAsideIndexEntry& entry : notice.setAside)
        setAside.push_back(entry.path + ": " + entry.what + "; beiseitegelegt als " +
                           entry.movedTo + ".");
    part(
        "Wo die Indizes der zurückgeschriebenen Tabellen neu aufgebaut wurden, stand etwas "
        "anderes als eine Datei des Programms; es wurde weder geöffnet noch beschrieben, sondern "
        "beiseitegelegt (siehe Liste).",
        setAside);
    return box;
}

void tellLeftRestore(gui::Window* owner, const LeftRestoreNotice& notice) {
    if (notice.empty()) return;
    gui::modalDriver().messageBox(owner, leftRestoreBox(notice));
}

}  // namespace fw
