// The checks a restore's journal and undo lists pass before a start acts on them, and what
// becomes of one that fails.
#include "framework/restorecheck.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "framework/restorelines.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

namespace stdfs = std::filesystem;

// The restore's own folders and files (restoreundo.h, restorejournal.h), which no path of a line
// passes through but where the kinds say so.
constexpr std::string_view kCheckStaging = ".tarvik-restore";
constexpr std::string_view kCheckSetAside = ".tarvik-restore-old";
// Matched by undoCopy as an exact name, so a list under another name or in other letter case is
// refused.
constexpr std::string_view kCheckUndoList = "restore.undo";
constexpr std::string_view kCheckTexts = "Texte";

// A line's paths at their longest: two paths of four bytes a character (\xHH) and what the
// line adds, four lines a file (a table's work files, its kept file and its change marker).
constexpr std::uint64_t kBoundLinesPerFile = 4;
constexpr std::uint64_t kBoundEscape = 4;
constexpr std::uint64_t kBoundLineExtra = 64;
// The header, the index plan of every declared table and whatever else a list holds besides
// its files.
constexpr std::uint64_t kBoundBase = 1024 * 1024;

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending. Both sides go through rt::upper, so "A.DBF" ends with ".dbf".
bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           rt::upper(std::string(text.substr(text.size() - end.size()))) ==
               rt::upper(std::string(end));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return rt::upper(std::string(a)) == rt::upper(std::string(b));
}

// Compares whole path components, in exact case: "/o/.tarvik-restore/a" matches,
// "/o/.tarvik-restore.x" does not. livePath adds a prefix test of its own for such names.
bool holdsRestoreFolder(const std::string& path) {
    for (const stdfs::path& part : stdfs::path(path))
        if (part == kCheckStaging || part == kCheckSetAside) return true;
    return false;
}

// Raises the bound by the room each entry's lines could take. A folder that is missing or can't be
// opened sets the error code and adds nothing, and an error midway ends the walk with what was
// counted so far.
void addEntriesOf(const stdfs::path& folder, bool below, std::uint64_t& bound) {
    std::error_code error;
    const auto count = [&bound](const stdfs::path& entry) {
        // An entry whose path has 36 bytes adds 4 * (2 * 4 * (36 + 64) + 64) = 3456 bytes.
        bound += kBoundLinesPerFile *
                 (2 * kBoundEscape * (entry.string().size() + kBoundLineExtra) + kBoundLineExtra);
    };
    if (below) {
        for (stdfs::recursive_directory_iterator it(
                 folder, stdfs::directory_options::skip_permission_denied, error);
             !error && it != stdfs::recursive_directory_iterator(); it.increment(error))
            count(it->path());
    } else {
        for (stdfs::directory_iterator it(folder, error);
             !error && it != stdfs::directory_iterator(); it.increment(error))
            count(it->path());
    }
}

}  // namespace

RestoreCheck::RestoreCheck(const TableFolders& office) {
    // The one computation of the office's folders, so that the restore and every start agree.
    const OfficeFolders folders = officeFoldersWith(office.programFolder(), office.address);
    // The checks below compare these paths as plain text and put "/" behind them, so they have to
    // be spelled like the paths checked, without a closing slash.
    program_ = folders.program;
    commission_ = folders.commission;
    address_ = folders.address;
}

std::vector<std::string> RestoreCheck::dataFolders() const {
    std::vector<std::string> folders{program_, commission_};
    // An address folder equal to one of the other two is left out, so that bound() does not count
    // its entries twice.
    if (address_ != program_ && address_ != commission_) folders.push_back(address_);
    return folders;
}

// Walks the folders on the first call only and keeps the result, so entries that appear later do
// not raise the limit of this object.
std::uint64_t RestoreCheck::bound() {
    if (bound_) return *bound_;
    std::uint64_t bound = kBoundBase;
    for (const std::string& folder : dataFolders()) {
        addEntriesOf(folder, false, bound);
        addEntriesOf(stdfs::path(folder) / kCheckStaging, false, bound);
        addEntriesOf(stdfs::path(folder) / kCheckSetAside, false, bound);
    }
    // The only folder counted with its subfolders; of the others just the direct entries count.
    addEntriesOf(stdfs::path(program_) / kCheckTexts, true, bound);
    bound_ = bound;
    return bound;
}

// Returns a whole sentence for the user, or "" for no objection. lstat is used so that a link is
// seen as a link and not as the file behind it. The size is tested last, since the first call of
// bound() reads the folders.
std::string RestoreCheck::fileRefusal(const std::string& path) {
    struct stat info {};
    // A path lstat can't reach gets no refusal either, so an empty answer does not mean that the
    // file exists.
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return "Sie ist eine symbolische Verknüpfung.";
    if (!S_ISREG(info.st_mode)) return "Sie ist keine gewöhnliche Datei.";
    // insideRefusal gives only the end of a sentence, which is why the subject and the full stop
    // are added here.
    const std::string way = insideRefusal(restorelines::normalPath(path));
    if (!way.empty()) return "Ihr Pfad " + way + ".";
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > bound())
        return "Sie ist mit " + std::to_string(size) +
               " Bytes größer, als eine Datenwiederherstellung dieser Daten sie schreibt.";
    return {};
}

// The five fields are "T", the kind of list, the version, the folder and that folder's inode
// number. The count is tested first, as the rest is reached by index.
std::string RestoreCheck::headerRefusal(const std::vector<std::string>& header,
                                        std::string_view kind, const std::string& folder) const {
    if (header.size() != 5 || header[0] != "T" || header[1] != kind)
        return "Sie stammt nicht von der Datenwiederherstellung dieses Programms.";
    if (header[2] != restorelines::kVersion) return "Sie stammt von einer anderen Programmversion.";
    const std::string here = restorelines::normalPath(folder);
    if (header[3] == here) return {};
    struct stat info {};
    // A folder that was renamed still passes by its inode: a header naming "/old" with inode 4711
    // is accepted in "/new" when "/new" has inode 4711. An inode field of "0" never matches, so
    // such a header passes by its path alone.
    if (::stat(here.c_str(), &info) == 0 && header[4] == std::to_string(info.st_ino) &&
        header[4] != "0")
        return {};
    return "Sie wurde für einen anderen Ordner geschrieben (" + header[3] + ").";
}

// Picks the innermost data folder: with "/o/p" and "/o/p/adr", the path "/o/p/adr/x" belongs to
// "/o/p/adr". The "/" behind the folder keeps "/o/p2/x" from counting as inside "/o/p". Returns ""
// when no data folder holds the path.
std::string RestoreCheck::dataFolderOf(const std::string& path) const {
    std::string best;
    for (const std::string& folder : dataFolders()) {
        const bool inside = path == folder || path.rfind(folder + "/", 0) == 0;
        if (inside && folder.size() > best.size()) best = folder;
    }
    return best;
}

// Walks from the data folder down to the path and refuses links and files on the way. The data
// folder itself is not looked at, so it may be a link. The path must be normalised beforehand,
// because its root is found by comparing text. Like the path checks built on it, it returns a
// phrase without a subject, "" when nothing is wrong.
std::string RestoreCheck::insideRefusal(const std::string& path) const {
    const std::string root = dataFolderOf(path);
    if (root.empty()) return "führt aus den Datenverzeichnissen hinaus (" + path + ")";
    std::string at = root;
    for (const stdfs::path& part : stdfs::path(path.substr(root.size()))) {
        // The rest of the path begins with "/", which the iteration yields as a component of its
        // own. For the data folder itself the rest is empty and the loop does not run.
        if (part == "/") continue;
        at += "/" + part.string();
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) return {};  // nothing exists beyond
        if (S_ISLNK(info.st_mode)) {
            return at == path ? "ist eine symbolische Verknüpfung (" + at + ")"
                              : "führt über die symbolische Verknüpfung " + at;
        }
        // Only the last component may be something other than a folder; what it has to be is left
        // to the calling check.
        if (at != path && !S_ISDIR(info.st_mode)) return "führt durch die Datei " + at;
    }
    return {};
}

std::string RestoreCheck::folderPath(const std::string& path) {
    if (std::string way = insideRefusal(path); !way.empty()) return way;
    if (holdsRestoreFolder(path)) return "nennt keinen Ordner der Daten (" + path + ")";
    struct stat info {};
    // A folder that does not exist passes; only an existing entry of another kind is refused.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return "nennt keinen Ordner (" + path + ")";
    return {};
}

std::string RestoreCheck::workFile(const std::string& path) {
    if (std::string way = insideRefusal(path); !way.empty()) return way;
    const std::string name = os::fileName(path);
    const std::string folder = os::parentFolder(path);
    bool dataFolder = false;
    for (const std::string& data : dataFolders()) dataFolder = dataFolder || data == folder;
    // The length test refuses a bare ".dbj", which has no table name before it.
    const bool workName =
        isTableReplacementWorkName(name) || (name.size() > 4 && endsWithIgnoringCase(name, ".dbj"));
    // The file has to lie directly in a data folder; one in a subfolder is refused even with a
    // fitting name.
    if (!dataFolder || !workName)
        return "nennt keine Arbeitsdatei der Datenwiederherstellung (" + path + ")";
    return {};
}

std::string RestoreCheck::livePath(const std::string& path) {
    if (std::string way = insideRefusal(path); !way.empty()) return way;
    const std::string name = os::fileName(path);
    // The prefix test catches names that merely begin like the restore's folders, which
    // holdsRestoreFolder lets through.
    if (holdsRestoreFolder(path) || name.rfind(".tarvik-restore", 0) == 0 ||
        os::parentFolder(path).empty())
        return "nennt keine Datei der Daten (" + path + ")";
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return "nennt keine gewöhnliche Datei (" + path + ")";
    return {};
}

// Only the kept path is walked and looked up on disk. The live path serves just for its folder and
// name, so it needs its own check by livePath.
std::string RestoreCheck::keptPath(const std::string& kept, const std::string& live) {
    if (std::string way = insideRefusal(kept); !way.empty()) return way;
    const std::string name = os::fileName(kept);
    const std::string liveName = os::fileName(live);
    const bool besideLive =
        os::parentFolder(kept) == os::parentFolder(live) + "/" + std::string(kCheckSetAside);
    // A table's memo file is kept as <table>.dbf.dbt.
    const bool memoOfTable =
        endsWithIgnoringCase(name, ".dbf.dbt") && endsWithIgnoringCase(liveName, ".dbt") &&
        sameIgnoringCase(name.substr(0, name.size() - 8), liveName.substr(0, liveName.size() - 4));
    // The names must agree exactly, except for a memo file: "kunden.dbf.dbt" belongs to
    // "KUNDEN.DBT", since cutting 8 and 4 characters leaves "kunden" and "KUNDEN", compared
    // without regard to case.
    if (!besideLive || (name != liveName && !memoOfTable))
        return "nennt keine beiseitegelegte Datei der Datenwiederherstellung (" + kept + ")";
    struct stat info {};
    if (::lstat(kept.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return "nennt keine gewöhnliche Datei (" + kept + ")";
    return {};
}

// Accepts only <folder>/.tarvik-restore-old/restore.undo, where <folder> is a data folder or lies
// below one and is not itself within a restore folder.
std::string RestoreCheck::undoCopy(const std::string& path) {
    if (std::string way = insideRefusal(path); !way.empty()) return way;
    const std::string aside = os::parentFolder(path);
    if (os::fileName(path) != kCheckUndoList || os::fileName(aside) != kCheckSetAside ||
        holdsRestoreFolder(os::parentFolder(aside)))
        return "nennt keine Liste der Datenwiederherstellung (" + path + ")";
    return {};
}

// Answers with either the index to build or the reason for refusing it. A line can thus only name
// an index that the table declarations hold for that folder.
RestoreCheck::IndexAnswer RestoreCheck::declaredIndex(const std::string& table,
                                                      const std::string& index,
                                                      const std::string& key) {
    for (const std::string& path : {table, index})
        if (std::string way = insideRefusal(path); !way.empty()) return {{}, way};
    const std::string folder = os::parentFolder(table);
    const std::string tableName = os::fileName(table);
    const schema::TableDecl* declared = nullptr;
    if (folder == commission_) {
        declared = schema::findCommissionTable(tableName);
    } else if (const schema::TableDecl* main = schema::findTable(tableName);
               main != nullptr && main->folder != schema::Folder::MailTemplate) {
        // A known table name in the wrong folder leaves `declared` null and ends in the refusal
        // below.
        const std::string& home = main->folder == schema::Folder::AddressData ? address_ : program_;
        if (folder == home) declared = main;
    }
    if (declared != nullptr && os::parentFolder(index) == folder) {
        // File names are compared without regard to case, but the key must match exactly.
        for (const schema::IndexDecl& decl : declared->indexes)
            if (sameIgnoringCase(decl.fileName, os::fileName(index)) && decl.key == key)
                return {RestoredIndex{table, index, std::string(decl.key)}, {}};
    }
    return {{},
            "nennt einen Index, den die Tabellenvereinbarungen so nicht vorsehen (" + index +
                " der Tabelle " + table + ")"};
}

// The form is <table>.dbf.<digits>.<tmp, dbt or dbj>, taken apart from the end:
// "kunden.dbf.12.tmp" gives ".TMP", then "12", then "kunden.dbf". A kept memo file
// "kunden.dbf.dbt" is no work name, because "dbf" stands where the digits belong.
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

// For a link this is the inode of the link itself, not of its target.
std::optional<std::uint64_t> restoreFileInode(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_ino);
}

// The marker must end in a four-character extension, which is replaced: "kunden.dbj" leads to
// "kunden.dbf". A link standing at the table's name counts as the table being there, even if its
// target is gone.
bool tableOfMarkerMissing(const std::string& marker) {
    const std::string table = os::resolvePath(marker.substr(0, marker.size() - 4) + ".dbf");
    std::error_code error;
    return !stdfs::exists(stdfs::symlink_status(table, error));
}

// Whatever stands at `aside` is removed first, a folder with all its contents, so the caller must
// choose a name whose old entry may go.
std::string setAsideRestoreFile(const std::string& path, const std::string& aside) {
    std::error_code error;
    if (stdfs::exists(stdfs::symlink_status(aside, error))) stdfs::remove_all(aside, error);
    // The rename sets the error code anew, so the returned path depends on the move alone.
    stdfs::rename(path, aside, error);
    return error ? std::string() : aside;
}

std::string refusedRestoreText(const std::vector<RefusedRestoreFile>& files) {
    std::string text =
        "Hier liegen Dateien, die von einer abgebrochenen Datenwiederherstellung stammen sollen. "
        "Das Programm folgt ihnen nicht und hat nach ihnen nichts geändert:\r\n";
    for (const RefusedRestoreFile& file : files) {
        text += "\r\n" + file.path + "\r\n";
        // An empty reason marks a file that goes with another refused one and has no fault of its
        // own.
        text += file.why.empty() ? "Sie gehört zu derselben Datenwiederherstellung." : file.why;
        text += file.setAsideAs.empty()
                    ? " Sie konnte nicht beiseitegelegt werden."
                    : " Sie wurde beiseitegelegt als " + os::fileName(file.setAsideAs) + ".";
        text += "\r\n";
    }
    return text +
           "\r\nWurde hier wirklich eine Datenwiederherstellung abgebrochen, prüfen Sie bitte die "
           "Daten, oder wiederholen Sie die Datenwiederherstellung.";
}

void tellRefusedRestoreFiles(gui::Window* owner, const std::vector<RefusedRestoreFile>& files) {
    // Callers may pass their list unconditionally, as no box appears for an empty one.
    if (files.empty()) return;
    gui::messageBox(owner, gui::BoxKind::Warning, std::string(kRefusedRestoreTitle),
                    refusedRestoreText(files));
}

}  // namespace fw
