// Letters from RTF templates: placeholders filled with a party's data, written to a letter file.
#include "main/documents/rtfreplace.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "framework/firmname.h"
#include "framework/officefolder.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/folder/diskpath.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtf/rtfplaceholder.h"
#include "platform/rtf/rtfreader.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace documents {
namespace {

std::string folderOf(std::string_view key) {
    return GETSETGLOBAL(key).asString();
}

// The user's cache folder as the clerk's own: reached as the system names it, each missing step
// below its nearest existing folder made through that folder's handle.
std::optional<os::Folder> userFolderMade(const std::string& path) {
    if (std::optional<os::Folder> there = os::Folder::openFollowing(path)) return there;
    const std::vector<std::string> steps = os::pathParts(path);
    for (std::size_t kept = steps.size(); kept-- > 0;) {
        std::string base = "/";
        for (std::size_t i = 0; i < kept; ++i) base = os::joinOnDisk(base, steps[i]);
        std::optional<os::Folder> at = os::Folder::openFollowing(base);
        if (!at) continue;
        for (std::size_t i = kept; at && i < steps.size(); ++i) at = at->childMade(steps[i]);
        return at;
    }
    return std::nullopt;
}

// The user's private letter folder, held (made when missing, for the user alone), and its path.
std::optional<os::Folder> lettersFolderHeld(std::string& path) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const std::string base = cache.isEmpty() ? std::string("/tmp") : cache.toStdString();
    path = os::joinOnDisk(base, "Briefe");
    std::optional<os::Folder> cacheFolder = userFolderMade(base);
    std::optional<os::Folder> letters =
        cacheFolder ? cacheFolder->childMade("Briefe") : std::nullopt;
    // Letters name the clerk's customers: the folder is the user's alone.
    if (letters) ::fchmod(letters->fd(), 0700);
    return letters;
}

// The most of a template or text block a letter reads: far more than any letter's text with its
// pictures.
constexpr std::size_t kTemplateReadLimit = 64u << 20;

// The bytes of a regular file of one name, read through its folder; nothing for a link, a FIFO,
// a folder, a second name of another file or a file that cannot be read.
std::optional<std::string> readBytes(const std::string& path) {
    return fw::readFileAt(os::resolvePath(path), kTemplateReadLimit);
}

std::string today() {
    return rt::dtoc(rt::today());
}

// [title + " "] + first name + " " + surname, each trimmed.
std::string namesLine(const LetterAddress& a) {
    const std::string t = rt::trim(a.titel);
    return (t.empty() ? "" : t + " ") + rt::trim(a.vname) + " " + rt::trim(a.nname);
}

// [country code + " "] + postcode + " " + place, each trimmed.
std::string placeLine(std::string_view land, std::string_view plz, std::string_view ort) {
    const std::string l = rt::trim(land);
    return (l.empty() ? "" : l + " ") + rt::trim(plz) + " " + rt::trim(ort);
}

// The program's own template of that name into the texts folder, where the folder has no file
// of that name (in any case). Whatever else stands at the name (a link, a FIFO, a folder, a
// second name of another file) is set aside and named, and the program's template takes its
// place: a template is read only from a regular file of the texts folder itself.
void installTemplate(const std::string& texts, const std::string& templateName) {
    const std::string resolved = os::resolvePath(os::joinPath(texts, templateName));
    const std::string name = os::fileName(resolved);
    QFile builtIn(QStringLiteral(":/letters/") + QString::fromStdString(templateName));
    if (!builtIn.exists()) return;
    // A new installation has no texts folder yet: start-up makes only the folders below it.
    const std::optional<os::Folder> folder = fw::officeFolderMade(texts);
    if (!folder) return;
    const std::optional<struct stat> there = folder->entry(name);
    if (there && S_ISREG(there->st_mode) && there->st_nlink == 1) return;
    if (!builtIn.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = builtIn.readAll();
    const std::string_view shipped(bytes.constData(), std::size_t(bytes.size()));
    // Where nothing stands, the template is made only while nothing does: a template another
    // workstation put there meanwhile (and its clerk may have changed since) stays.
    if (!there) {
        folder->createWhole(templateName, shipped);
        return;
    }
    folder->writeOwn(name, shipped);
}

// How long a filled letter stays in the private folder.
constexpr auto kLetterKept = std::chrono::hours(24 * 7);

// A new file with the letter in the private folder, under a name made exclusively so that no
// other window's letter is ever overwritten; letters older than a week go first. Everything
// through the folder's handle.
std::optional<std::string> newLetterFile(std::string_view letter) {
    std::string path;
    const std::optional<os::Folder> folder = lettersFolderHeld(path);
    if (!folder) return std::nullopt;
    const auto weekAgo = std::chrono::system_clock::now() - kLetterKept;
    for (const std::string& name : folder->list()) {
        const std::optional<struct stat> there = folder->entry(name);
        if (!there || !S_ISREG(there->st_mode)) continue;
        const auto written =
            std::chrono::system_clock::time_point(std::chrono::seconds(there->st_mtim.tv_sec));
        if (written < weekAgo) folder->removeOwn(name, there->st_ino);
    }
    const std::string stem = "Brief-" + std::to_string(::getpid()) + "-";
    for (int k = 1; k <= 100000; ++k) {
        const std::string name = stem + std::to_string(k) + ".rtf";
        const os::OpenedEntry made = folder->create(name, 0600);
        if (made.problem == os::EntryProblem::Exists) continue;
        if (!made) return std::nullopt;
        // The name is ours now: the letter is written whole beside it and renamed over it.
        if (!folder->replaceWith(name, letter)) {
            folder->remove(name);
            return std::nullopt;
        }
        return folder->pathOf(name);
    }
    return std::nullopt;
}

// A template or text block that ends before its last group is closed (a file cut short) gives
// a letter that ends early too: the clerk is told which file, before the letter is shown.
void tellWhenCutShort(gui::Window* caller, std::string_view what, const std::string& path,
                      std::string_view rtf) {
    if (!rtf::endsInsideGroup(rtf)) return;
    gui::infoBox(caller, "Hinweis",
                 std::string(what) + " " + std::filesystem::path(path).filename().string() +
                     " ist unvollständig: sie endet, bevor ihr letzter Abschnitt geschlossen "
                     "ist (die Datei ist vermutlich abgeschnitten).\r\nDer Brief kann daher am "
                     "Ende unvollständig sein. Bitte prüfen Sie die Datei.");
}

// Copies nothing and writes nothing unless the template can be read.
template <class Fill>
FilledLetter fillTemplate(gui::Window* caller, const std::string& templateName, Fill&& fill) {
    const std::string texts = folderOf("PATHTEXTE");
    installTemplate(texts, templateName);
    const std::optional<std::string> source = readBytes(os::joinPath(texts, templateName));
    if (!source || !rtf::looksLikeRtf(*source)) return std::nullopt;
    tellWhenCutShort(caller, "Die Vorlage", templateName, *source);
    const std::string filled = fill(*source);
    return newLetterFile(filled);
}

// --- text blocks ----------------------------------------------------------------------------

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// One past the brace that closes the group opening at `open` (escaped braces skipped); nothing
// for a group that is never closed.
std::optional<std::size_t> closingBrace(std::string_view s, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // Binary data is no text: a brace in it neither opens nor closes a group.
            if (const std::optional<std::size_t> data = rtf::binaryDataEnd(s, i)) {
                if (*data >= s.size()) return std::nullopt;
                i = *data - 1;
                continue;
            }
            ++i;
            continue;
        }
        if (s[i] == '{') ++depth;
        if (s[i] == '}' && --depth == 0) return i + 1;
    }
    return std::nullopt;
}

// The same, the end of the text for a group that is never closed.
std::size_t groupEnd(std::string_view s, std::size_t open) {
    return closingBrace(s, open).value_or(s.size());
}

// s with every closing brace that closes no group left out and every group left open closed at
// the end (escaped braces are text and stay); a backslash at the very end, which would escape
// whatever follows s, is left out too, and so is binary data (\binN) that runs past the end of
// s, with its word. A block put into a letter so can neither end the letter early, take the
// letter's text after it into a group of its own, nor read the letter's end as its data.
std::string balancedGroups(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            if (const std::optional<std::size_t> data = rtf::binaryDataEnd(s, i)) {
                if (*data > s.size()) break;
                out.append(s.substr(i, *data - i));
                i = *data - 1;
                continue;
            }
            if (i + 1 < s.size()) {
                out += c;
                out += s[++i];
            }
            continue;
        }
        if (c == '}') {
            if (depth == 0) continue;
            --depth;
        } else if (c == '{') {
            ++depth;
        }
        out += c;
    }
    out.append(depth, '}');
    return out;
}

// Whether s holds a brace that is not escaped.
bool holdsGroupBrace(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') {
            const std::optional<std::size_t> data = rtf::binaryDataEnd(s, i);
            i = data ? std::min(*data, s.size()) - 1 : i + 1;
        } else if (s[i] == '{' || s[i] == '}') {
            return true;
        }
    }
    return false;
}

// The largest number a control word of a text block is taken with; twice it still fits an int.
constexpr long long kLargestNumber = 1'000'000'000;

struct ControlWord {
    std::size_t begin = 0;
    std::size_t nameEnd = 0;  // where the number begins
    std::size_t end = 0;      // after the number (the delimiter not included)
    std::string name;
    std::optional<int> number;
};

// Calls f for every control word of s, in order; the data of \binN is not read for words.
template <class F>
void forEachControlWord(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) continue;
        if (const std::optional<std::size_t> data = rtf::binaryDataEnd(s, i)) {
            i = std::min(*data, s.size()) - 1;
            continue;
        }
        if (!isLetter(s[i + 1])) {
            ++i;  // \\ \{ \} \'xx and the other symbols
            continue;
        }
        ControlWord w;
        w.begin = i;
        std::size_t k = i + 1;
        while (k < s.size() && isLetter(s[k])) ++k;
        w.name = std::string(s.substr(i + 1, k - i - 1));
        w.nameEnd = k;
        std::size_t n = k;
        if (n < s.size() && s[n] == '-') ++n;
        const std::size_t digits = n;
        while (n < s.size() && isDigit(s[n])) ++n;
        if (n > digits) {
            // A number beyond what any font or page value can be is no number: the control
            // word is kept as it stands, and renumbering the fonts cannot run past the range.
            long long number = 0;
            for (std::size_t d = digits; d < n && number <= kLargestNumber; ++d)
                number = number * 10 + (s[d] - '0');
            if (number <= kLargestNumber) w.number = int(s[k] == '-' ? -number : number);
            w.end = n;
        } else {
            w.end = k;
        }
        f(w);
        i = w.end - 1;
    }
}

// s with the number of every control word that `change` gives a new one for (name, number ->
// optional new number) replaced.
template <class Change>
std::string renumberWords(std::string_view s, Change&& change) {
    std::string out;
    std::size_t copied = 0;
    forEachControlWord(s, [&](const ControlWord& w) {
        if (!w.number) return;
        const std::optional<int> to = change(w.name, *w.number);
        if (!to) return;
        out.append(s.substr(copied, w.nameEnd - copied));
        out += std::to_string(*to);
        copied = w.end;
    });
    out.append(s.substr(copied));
    return out;
}

// Where the block's numbers go in the letter: its fonts and list overrides follow the
// letter's, and ids of its lists that the letter uses too get new ones.
struct BlockNumbers {
    int fontOffset = 0;
    // With a colour table of the block: its colour numbers in the letter; a number without an
    // entry is the automatic colour.
    bool blockHasColours = false;
    std::map<int, int> colours;
    int lsOffset = 0;
    std::map<int, int> listIds;
};

// Control words that refer to an entry of the colour table.
bool isColourWord(const std::string& name) {
    static constexpr std::string_view kNames[] = {
        "cf",     "cb",      "highlight", "chcbpat",    "chcfpat",    "cbpat",   "cfpat",  "ulc",
        "brdrcf", "clcbpat", "clcfpat",   "clcbpatraw", "clcfpatraw", "trcbpat", "trcfpat"};
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

// Every font number of s (\fN, and \afN for the fonts of other scripts), list override (\lsN)
// and list id as it is in the letter.
std::string renumberBlock(std::string_view s, const BlockNumbers& to) {
    return renumberWords(s, [&to](const std::string& name, int n) -> std::optional<int> {
        if (name == "f" || name == "af") return n + to.fontOffset;
        if (name == "ls") return n + to.lsOffset;
        if (isColourWord(name) && to.blockHasColours) {
            const auto it = to.colours.find(n);
            return it != to.colours.end() ? it->second : 0;
        }
        if (name == "listid") {
            const auto it = to.listIds.find(n);
            if (it != to.listIds.end()) return it->second;
        }
        return std::nullopt;
    });
}

struct Group {
    std::size_t begin = std::string::npos;  // its "{"
    std::size_t end = 0;                    // after its closing brace
    bool found() const { return begin != std::string::npos; }
};

// Whether the group that opens s is closed (in a damaged file it may run to the end).
bool isClosedGroup(std::string_view s) {
    return closingBrace(s, 0).has_value();
}

// Whether byte `at` of s lies in the data of a \binN.
bool inBinaryData(std::string_view s, std::size_t at) {
    for (std::size_t i = s.find("\\bin"); i != std::string_view::npos && i < at;
         i = s.find("\\bin", i + 1)) {
        std::size_t slashes = 0;
        while (slashes < i && s[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1) continue;
        const std::optional<std::size_t> data = rtf::binaryDataEnd(s, i);
        if (!data) continue;
        if (at < *data) return true;
        i = std::min(*data, s.size()) - 1;
    }
    return false;
}

// Whether s begins with opener ("{\fonttbl") as a control word of its own: "{\fonttblc" is
// another word, which no reader takes for the font table.
bool opensWith(std::string_view s, std::string_view opener) {
    if (s.substr(0, opener.size()) != opener) return false;
    return opener.empty() || !isLetter(opener.back()) || s.size() == opener.size() ||
           !isLetter(s[opener.size()]);
}

// The first group of s opening with `opener` ("{\fonttbl"), not counting escaped braces or
// bytes of binary data.
Group findGroup(std::string_view s, std::string_view opener) {
    Group g;
    for (std::size_t at = s.find(opener); at != std::string_view::npos;
         at = s.find(opener, at + 1)) {
        // "\{\fonttbl" is text: a brace behind an odd number of backslashes is escaped.
        std::size_t slashes = 0;
        while (slashes < at && s[at - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1 || inBinaryData(s, at) || !opensWith(s.substr(at), opener)) continue;
        g.begin = at;
        g.end = groupEnd(s, at);
        return g;
    }
    return g;
}

Group findFontTable(std::string_view s) {
    return findGroup(s, "{\\fonttbl");
}

// The list table and the list override table (which gives the lists the numbers \lsN of
// the paragraphs refer to), starred as word processors write them or not.
Group findListTable(std::string_view s) {
    const Group starred = findGroup(s, "{\\*\\listtable");
    return starred.found() ? starred : findGroup(s, "{\\listtable");
}
Group findListOverrides(std::string_view s) {
    const Group starred = findGroup(s, "{\\*\\listoverridetable");
    return starred.found() ? starred : findGroup(s, "{\\listoverridetable");
}

bool isHeaderGroup(std::string_view group) {
    static constexpr std::string_view kNames[] = {
        "{\\colortbl",  "{\\stylesheet",        "{\\info",   "{\\*",
        "{\\listtable", "{\\listoverridetable", "{\\rsidtbl"};
    for (std::string_view n : kNames)
        if (opensWith(group, n)) return true;
    return false;
}

// Control words of the block's document that would change the letter's page, or its code page
// (the block's text is recoded for the letter's first, recodeText).
bool isDocumentWord(const std::string& name) {
    static constexpr std::string_view kNames[] = {
        "paperw", "paperh",  "margl", "margr", "margt", "margb", "deftab",  "viewkind",
        "ansi",   "ansicpg", "pc",    "pca",   "mac",   "deff",  "deflang", "landscape"};
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

// The text without the control words that work on the whole document (isDocumentWord). A
// word's delimiting blank goes with it, unless a control word stands right before it: that one
// keeps the blank as its own delimiter ("\fnil\pc Greek" becomes "\fnil Greek", never
// "\fnilGreek"). plain: called with each \plain, which the caller may extend.
template <class Plain>
std::string withoutDocumentWords(std::string_view text, Plain&& plain) {
    std::string out;
    std::size_t copied = 0;
    // Where the last control word of what is kept ends (a removed word right behind one counts
    // as ending there too): a word beginning there follows it without a delimiter.
    std::size_t lastWordEnd = std::string_view::npos;
    forEachControlWord(text, [&](const ControlWord& w) {
        const bool afterWord = lastWordEnd == w.begin;
        if (w.name == "plain") {
            out.append(text.substr(copied, w.end - copied));
            plain(out);
            copied = w.end;
        }
        if (!isDocumentWord(w.name)) {
            lastWordEnd = w.end;
            return;
        }
        out.append(text.substr(copied, w.begin - copied));
        copied = w.end;
        lastWordEnd = afterWord ? w.end : std::string_view::npos;
        if (copied < text.size() && text[copied] == ' ' && !afterWord) ++copied;
    });
    out.append(text.substr(copied));
    return out;
}

// The groups of a document's header after its font table (colours, styles, lists, document
// information), up to the first paragraph, section or text: the ranges of `rest` they take.
std::vector<Group> headerGroups(std::string_view rest) {
    std::vector<Group> groups;
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (c == ' ' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '{') {
            if (!isHeaderGroup(rest.substr(i))) break;
            const std::size_t end = groupEnd(rest, i);
            groups.push_back(Group{i, end});
            i = end;
        } else if (c == '\\' && i + 1 < rest.size() && isLetter(rest[i + 1])) {
            std::size_t k = i + 1;
            while (k < rest.size() && isLetter(rest[k])) ++k;
            const std::string_view name = rest.substr(i + 1, k - i - 1);
            if (name == "pard" || name == "plain" || name == "sectd" || name == "par") break;
            if (k < rest.size() && rest[k] == '-') ++k;
            while (k < rest.size() && isDigit(rest[k])) ++k;
            i = k;
        } else {
            break;  // text
        }
    }
    return groups;
}

// The inside of a group: without its opening words ("{\*\listtable") and closing brace.
std::string_view groupContent(std::string_view group) {
    std::size_t at = 1;
    if (group.substr(at, 2) == "\\*") at += 2;
    if (at < group.size() && group[at] == '\\') ++at;
    while (at < group.size() && isLetter(group[at])) ++at;
    if (at < group.size() && group[at] == ' ') ++at;
    if (group.size() < at + 1) return {};
    return group.substr(at, group.size() - at - 1);
}

// Adds the block's colours to the letter's colour table (made behind its font table where it
// has none), so that the block's text keeps its colours; sets where the block's colour numbers
// go. The block's colours follow every entry the letter has or refers to. Its automatic colour
// (an empty entry) becomes the letter's first, which is automatic: other word processors do
// not count an empty entry that is not the first.
void mergeColours(std::string& letter, std::string_view blockColours, BlockNumbers& numbers) {
    if (blockColours.empty()) return;
    numbers.blockHasColours = true;
    const Group table = findGroup(letter, "{\\colortbl");
    int entries = 0;
    if (table.found()) {
        for (std::size_t i = table.begin; i < table.end; ++i)
            if (letter[i] == ';') ++entries;
    }
    int referred = 0;
    forEachControlWord(letter, [&](const ControlWord& w) {
        if (w.number && isColourWord(w.name)) referred = std::max(referred, *w.number + 1);
    });
    // A reference far beyond the table is damage and refers to no colour anyway.
    const int first = std::max({entries, std::min(referred, entries + 1000), 1});
    std::string added;
    for (int i = entries; i < first; ++i) added += i == 0 ? ";" : "\\red0\\green0\\blue0;";
    const std::string_view content = groupContent(blockColours);
    int next = first;
    int index = 0;
    for (std::size_t at = 0; at < content.size(); ++index) {
        const std::size_t end = content.find(';', at);
        if (end == std::string_view::npos) break;  // text after the last entry is none
        const std::string_view entry = content.substr(at, end - at);
        // An entry with a group in it is damage; the table of the letter must keep its braces.
        if (entry.find_first_not_of(" \r\n") == std::string_view::npos || holdsGroupBrace(entry)) {
            numbers.colours[index] = 0;
        } else {
            numbers.colours[index] = next++;
            added.append(entry);
            added += ';';
        }
        at = end + 1;
    }
    if (table.found()) {
        letter.insert(table.end - 1, added);
    } else if (const Group fonts = findFontTable(letter); fonts.found()) {
        letter.insert(fonts.end, "{\\colortbl" + added + "}");
    } else if (const std::size_t start = letter.find("{\\rtf1"); start != std::string::npos) {
        letter.insert(start + 6, "{\\colortbl" + added + "}");
    }
}

// Adds the block's lists to the letter, so that the paragraphs of the block that refer to them
// (\lsN) keep their bullets and numbers; sets the block's override offset and new list ids.
void mergeLists(std::string& letter, std::string_view blockLists, std::string_view blockOverrides,
                BlockNumbers& numbers) {
    if (blockLists.empty() && blockOverrides.empty()) return;
    std::set<int> used;  // list ids of the letter and the block
    auto collect = [&](std::string_view part, bool letterPart) {
        forEachControlWord(part, [&](const ControlWord& w) {
            if (!w.number) return;
            if (w.name == "listid") used.insert(*w.number);
            if (w.name == "ls" && letterPart)
                numbers.lsOffset = std::max(numbers.lsOffset, *w.number);
        });
    };
    const Group letterLists = findListTable(letter);
    const Group letterOverrides = findListOverrides(letter);
    for (const Group& g : {letterLists, letterOverrides})
        if (g.found()) collect(std::string_view(letter).substr(g.begin, g.end - g.begin), true);
    const std::set<int> letterIds = used;
    collect(blockLists, false);
    collect(blockOverrides, false);
    int fresh = 1;
    forEachControlWord(blockLists, [&](const ControlWord& w) {
        if (w.name != "listid" || !w.number || !letterIds.count(*w.number)) return;
        if (numbers.listIds.count(*w.number)) return;
        while (used.count(fresh)) ++fresh;
        used.insert(fresh);
        numbers.listIds[*w.number] = fresh;
    });
    // Into the letter's tables where it has them, else as tables of their own behind its
    // font, colour and style tables.
    auto place = [&](std::string_view blockGroup, Group letterGroup, std::size_t elsewhere) {
        if (blockGroup.empty()) return;
        if (letterGroup.found())
            letter.insert(letterGroup.end - 1, renumberBlock(groupContent(blockGroup), numbers));
        else
            letter.insert(elsewhere, renumberBlock(blockGroup, numbers));
    };
    std::size_t behindHeader = 0;
    if (const Group fonts = findFontTable(letter); fonts.found()) {
        behindHeader = fonts.end;
        for (const std::string_view name : {"{\\colortbl", "{\\stylesheet"}) {
            std::size_t at = behindHeader;
            while (at < letter.size() &&
                   (letter[at] == ' ' || letter[at] == '\r' || letter[at] == '\n'))
                ++at;
            if (letter.compare(at, name.size(), name) == 0) behindHeader = groupEnd(letter, at);
        }
    } else if (const std::size_t start = letter.find("{\\rtf1"); start != std::string::npos) {
        behindHeader = start + 6;
    }
    place(blockLists, letterLists, behindHeader);
    const Group lists = findListTable(letter);
    place(blockOverrides, findListOverrides(letter), lists.found() ? lists.end : behindHeader);
}

}  // namespace

std::string ANREDETEXT(std::string_view anrede, std::string_view titel, std::string_view nname) {
    const std::string t = rt::trim(titel);
    const std::string title = t.empty() ? "" : t + " ";
    const std::string surname = rt::trim(nname);
    const std::string word = rt::trim(anrede);
    if (word == "Herr") return "Sehr geehrter Herr " + title + surname;
    if (word == "Frau") return "Sehr geehrte Frau " + title + surname;
    if (word == "Eheleute")
        return "Sehr geehrte Frau " + surname + ", sehr geehrter Herr " + title + surname;
    if (word == "An" || word == "Firma") return "Sehr geehrte Damen und Herren";
    if (word == "Fräulein") return "Sehr geehrtes Fräulein " + title + surname;
    return {};
}

std::string fillQuoted(const std::string& rtf, const std::vector<QuotedValue>& values) {
    std::vector<std::string> tokens;
    tokens.reserve(values.size());
    for (const QuotedValue& v : values) tokens.push_back("\"" + v.word + "\"");
    return rtf::replaceTokens(rtf, tokens, [&](std::size_t i, const rtf::TokenMatch& m) {
        return rtf::escapeText(values[i].value, m.codePage, m.standIns);
    });
}

std::string fillFramed(std::string rtf, const std::vector<FramedStep>& steps) {
    for (const FramedStep& s : steps) {
        if (const auto m = rtf::findFramedToken(rtf, s.word, s.before, s.after))
            rtf::replaceMatch(rtf, *m, rtf::escapeText(s.value, m->codePage, m->standIns),
                              m->prefix);
    }
    return rtf;
}

std::string mergeTextBlock(std::string letter, std::string_view rtfBlock) {
    // Nothing of the block goes into a letter without its place.
    const std::optional<rtf::TokenMatch> place = rtf::findToken(letter, "\"VORLAGE\"");
    if (!place) return letter;
    std::string body;
    // The block's text as the letter's code page reads it: its own code page stays with it.
    const std::string recoded = rtf::looksLikeRtf(rtfBlock)
                                    ? rtf::recodeText(rtfBlock, place->documentCodePage)
                                    : std::string();
    const std::string_view block = recoded.empty() ? rtfBlock : std::string_view(recoded);
    if (!rtf::looksLikeRtf(block)) {
        // Plain text: as it stands, without trailing blanks and line ends.
        std::string text(block);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        body = rtf::escapeText(text, place->codePage, place->standIns);
    } else {
        const std::size_t open = block.find('{');
        const std::size_t close = groupEnd(block, open);
        // The document's own closing brace is not part of the body.
        std::string_view inner = block.substr(open + 1, close - open - 1);
        if (close <= block.size() && close > open && block[close - 1] == '}')
            inner = block.substr(open + 1, close - open - 2);
        const Group blockFonts = findFontTable(inner);
        const Group letterFonts = findFontTable(letter);
        BlockNumbers numbers;
        int blockDefault = 0;
        std::string_view rest = inner;
        if (blockFonts.found()) {
            forEachControlWord(inner.substr(0, blockFonts.begin), [&](const ControlWord& w) {
                if (w.name == "deff" && w.number) blockDefault = *w.number;
            });
            // The letter's fonts keep their numbers; the block's follow them.
            if (letterFonts.found()) {
                const std::string_view table(letter.data() + letterFonts.begin,
                                             letterFonts.end - letterFonts.begin);
                forEachControlWord(table, [&](const ControlWord& w) {
                    if (w.name == "f" && w.number)
                        numbers.fontOffset = std::max(numbers.fontOffset, *w.number + 1);
                });
            }
            const std::string_view entries = inner.substr(
                blockFonts.begin + 9, blockFonts.end - blockFonts.begin - 10);  // "{\fonttbl" … "}"
            // An entry's code page words (\ansicpg, \pc) would be the letter's: its fonts' own
            // \fcharset stays.
            const std::string added = balancedGroups(
                withoutDocumentWords(renumberBlock(entries, numbers), [](std::string&) {}));
            if (letterFonts.found())
                letter.insert(letterFonts.end - 1, added);
            else if (const std::size_t start = letter.find("{\\rtf1"); start != std::string::npos)
                letter.insert(start + 6, "{\\fonttbl" + added + "}");
            rest = inner.substr(blockFonts.end);
        } else {
            // No font table: the body is what follows the header words ("\rtf1\ansi"); an
            // escaped brace ("\{") is text and begins the body.
            std::size_t words = 0;
            while (words + 1 < inner.size() && inner[words] == '\\' && isLetter(inner[words + 1])) {
                ++words;
                while (words < inner.size() && isLetter(inner[words])) ++words;
                if (words < inner.size() && inner[words] == '-') ++words;
                while (words < inner.size() && isDigit(inner[words])) ++words;
            }
            rest = inner.substr(words);
        }
        // Header groups of the block (colours, styles, lists, document information) are not
        // text; its colours and lists go into the letter's tables.
        std::string content;
        std::string_view blockLists;
        std::string_view blockOverrides;
        std::string_view blockColours;
        std::size_t copiedRest = 0;
        for (const Group& g : headerGroups(rest)) {
            const std::string_view group = rest.substr(g.begin, g.end - g.begin);
            // Only whole tables go into the letter's, whose braces must still pair.
            if (isClosedGroup(group)) {
                if (findListTable(group).begin == 0) blockLists = group;
                if (findListOverrides(group).begin == 0) blockOverrides = group;
                if (findGroup(group, "{\\colortbl").begin == 0) blockColours = group;
            }
            content.append(rest.substr(copiedRest, g.begin - copiedRest));
            copiedRest = g.end;
        }
        content.append(rest.substr(copiedRest));
        content.erase(0, content.find_first_not_of(" \r\n"));
        mergeColours(letter, blockColours, numbers);
        mergeLists(letter, blockLists, blockOverrides, numbers);
        const std::string fontWord = "\\f" + std::to_string(blockDefault + numbers.fontOffset);
        // \plain sets the document's default font, which in the letter is the letter's: the
        // block's own follows it.
        std::string cleaned = withoutDocumentWords(renumberBlock(content, numbers),
                                                   [&](std::string& out) { out += fontWord; });
        while (!cleaned.empty() &&
               (cleaned.back() == ' ' || cleaned.back() == '\r' || cleaned.back() == '\n'))
            cleaned.pop_back();
        // \uc1: the block's characters written as \uN carry the stand-ins its own groups
        // expect, one at its outer level, whatever the letter set around the place.
        body = "{\\plain" + fontWord + "\\uc1 " + balancedGroups(cleaned) + "}";
    }
    return rtf::replaceTokens(letter, {"\"VORLAGE\""},
                              [&](std::size_t, const rtf::TokenMatch&) { return body; });
}

std::string contactLine(const std::string& programFolder, const std::string& vermittNr) {
    if (rt::trim(vermittNr).empty()) return {};
    const std::string table = os::joinPath(programFolder, "Vermitt.dbf");
    if (!os::fileExists(table)) return {};
    dbf::DbServer db;
    if (!db.open(table)) return {};
    std::string line;
    if (db.setIndex(os::joinPath(programFolder, "Vermitt.ntx")) && db.seek(rt::Value(vermittNr)) &&
        !rt::trim(db.fieldText("TELEFONC")).empty()) {
        const std::string titel = rt::trim(db.fieldText("TITEL"));
        line = "Ihr Ansprechpartner: " + db.fieldText("ANREDE") +
               (titel.empty() ? "" : titel + " ") + rt::trim(db.fieldText("VNAME")) + " " +
               rt::trim(db.fieldText("NNAME")) + ", Tel.:" + rt::trim(db.fieldText("TELEFONC"));
        if (!rt::trim(db.fieldText("TELEFOND")).empty())
            line += ", Tel.:" + rt::trim(db.fieldText("TELEFOND"));
    }
    db.close();
    return line;
}

namespace {

// The firm's letterhead on a letter: its name on top and under the closing, its sender line
// above the address in the envelope's window. Filled last, so that nothing in the firm's own
// texts is taken for a placeholder.
fw::FirmLetterhead letterFirm() {
    return fw::firmLetterhead(shell::programFolders());
}

std::vector<FramedStep> framedFirmSteps() {
    const fw::FirmLetterhead firm = letterFirm();
    return {{"LIZENZNEHMER", firm.name, 1},
            {"ABSENDER", firm.senderLine(), 1},
            {"LIZENZNEHMER", firm.name, 1}};
}

}  // namespace

FilledLetter RTFREPLACE(gui::Window* caller, const GeneralLetter& l) {
    const std::string contact = contactLine(folderOf("PATH"), l.vermittNr);
    const fw::FirmLetterhead firm = letterFirm();
    return fillTemplate(caller, l.templateName, [&](std::string rtf) {
        std::string blockText;
        bool withBlock = false;
        if (!rt::alltrim(l.textBlock).empty()) {
            // A block that cannot be read leaves the placeholder empty.
            blockText = readBytes(l.textBlock).value_or(std::string());
            withBlock = true;
            if (rtf::looksLikeRtf(blockText))
                tellWhenCutShort(caller, "Die Textvorlage", l.textBlock, blockText);
        }
        const std::string anrede = rt::trim(l.anrede);
        std::vector<QuotedValue> values = {
            {"ANREDE", anrede == "Herr" ? anrede + "n" : anrede},
            {"NAMEN", namesLine(l.address)},
        };
        if (!l.geschaeftsfuehrer.empty()) {
            std::string gf = l.geschaeftsfuehrer;
            if (const std::size_t at = gf.find("Herr"); at != std::string::npos)
                gf.insert(at + 4, "n");
            values.push_back({"GESCHAEFTSFUEHRER", gf});
        }
        values.insert(
            values.end(),
            {{"STRASSE", rt::trim(l.address.strasse)},
             {"ORT", placeLine(l.address.land, l.address.plz, l.address.ort)},
             {"DATUM", today()},
             {"KUNDENNUMMER", rt::trim(l.customerNumber)},
             {"ANREDETEXT", rt::trim(ANREDETEXT(l.anrede, l.address.titel, l.address.nname))},
             {"ANSPRECHPARTNER", rt::trim(contact)},
             {"LIZENZNEHMER", rt::trim(l.lizenznehmer.empty() ? firm.name : l.lizenznehmer)},
             {"ABSENDER", firm.senderLine()}});
        rtf = fillQuoted(rtf, values);
        // Last, so that placeholders inside the block stay as they are.
        return withBlock ? mergeTextBlock(std::move(rtf), blockText)
                         : fillQuoted(rtf, {{"VORLAGE", ""}});
    });
}

namespace {

FilledLetter fillMandate(gui::Window* caller, const MandateLetter& l, bool secondForm) {
    const fw::FirmLetterhead head = letterFirm();
    const std::string names = namesLine(l.address);
    const std::string place = placeLine(l.address.land, l.address.plz, l.address.ort);
    std::vector<FramedStep> steps = {
        {"NAMEN", names, 2},
        {"STRASSE", rt::trim(l.address.strasse), 2},
        {"ORT", place, secondForm ? 2 : 1},
        {"PRIVATGEWERBLICH", l.privatGewerblich, 2},
    };
    for (int i = 0; i < (secondForm ? 16 : 15); ++i)
        steps.push_back({"LIZENZNEHMER", head.name, 1});
    steps.insert(steps.end(), {{"LIZENZZEILE2", head.name2, 1},
                               {"LIZENZSTRASSE", head.street, 2},
                               {"LIZENZORT", placeLine(head.country, head.postcode, head.town), 2},
                               {"NATIONAL", rt::trim(l.national), 2}});
    // A firm table of an older structure has no court: the place prints empty rather than
    // showing the placeholder in the mandate.
    steps.push_back({"GERICHT", head.court, 2});
    steps.insert(steps.end(), {{"HAFTUNG", rt::trim(l.haftung), 2},
                               {"HAFTUNGTEXT", "(" + rt::trim(l.haftungText) + ")", 2},
                               {"NAMEN", names, 2},
                               {"STRASSE", rt::trim(l.address.strasse), 2},
                               {"ORT", place, 2}});
    return fillTemplate(caller, l.templateName,
                        [&](std::string rtf) { return fillFramed(std::move(rtf), steps); });
}

}  // namespace

FilledLetter RTFREPLACEMAKLER(gui::Window* caller, const MandateLetter& letter) {
    return fillMandate(caller, letter, false);
}

FilledLetter RTFREPLACEMAKLER2(gui::Window* caller, const MandateLetter& letter) {
    return fillMandate(caller, letter, true);
}

FilledLetter RTFREPLACEBETRIEB(gui::Window* caller, const EmployerLetterValues& l) {
    const std::vector<FramedStep> firm = framedFirmSteps();
    std::vector<FramedStep> steps = {
        {"ANREDE", rt::trim(l.anrede), 2},
        {"NAMEN", l.namen, 2},
        {"BETRIEB", l.betrieb, 2},
        {"ANSPRECHPARTNER", l.ansprechpartner, 2},
        {"STRASSE", rt::trim(l.strasse), 2},
        {"ORT", l.ort, 2},
        {"DATUM", today(), 2},
        {"ANREDETEXT", l.anredeText, 1},
    };
    steps.insert(steps.end(), firm.begin(), firm.end());
    return fillTemplate(caller, l.templateName,
                        [&](std::string rtf) { return fillFramed(std::move(rtf), steps); });
}

FilledLetter RTFREPLACEGESELL(gui::Window* caller, const InsurerLetter& l) {
    const std::vector<FramedStep> firm = framedFirmSteps();
    std::vector<FramedStep> steps = {
        {"FELD1", rt::trim(l.feld1), 2},
        {"FELD2", rt::trim(l.feld2), 2},
        {"STRASSE", rt::trim(l.strasse), 2},
        {"ORT", rt::trim(l.ort), 2},
        {"DATUM", today(), 2},
        {"ANREDETEXT", rt::trim(l.anredeText), 1},
        {"VORLAGE", "", 0, 2},
    };
    steps.insert(steps.end(), firm.begin(), firm.end());
    return fillTemplate(caller, l.templateName,
                        [&](std::string rtf) { return fillFramed(std::move(rtf), steps); });
}

std::string lettersFolder() {
    std::string path;
    lettersFolderHeld(path);
    return path;
}

}  // namespace documents
