// The stored form of a restore's journals and undo lists: escaped fields, the header.
#include "framework/restore/lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dbf/dberror.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/runtime/error.h"

namespace fw::restorelines {

namespace {

// Only the capital digits that escape() writes count. A lower-case "a" gives -1, so "\x1f" is
// refused while "\x1F" is read, and each escaped byte keeps a single stored form.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What the system said, in the table engine's German words.
std::string systemWords(int error) {
    return rt::dosErrString(dbf::detail::osCodeOf(error));
}

}  // namespace

std::string escape(std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(field.size());
    for (const char c : field) {
        // The backslash and the three named characters are tested before the general control test,
        // so a tab is stored as "\t" and not as "\x09", which unescape() would refuse.
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (os::isControlCharacter(c)) {
            // The cast comes before the shift because char may be signed, and a negative value
            // would index outside kHex. Byte 0x1F gives 1 for the high half and 15 for the low
            // half, so "\x1F" is written.
            const auto byte = static_cast<unsigned char>(c);
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<std::string> unescape(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        // escape() leaves no raw control character behind, so one found here means the field was
        // not written by it.
        if (os::isControlCharacter(c)) return std::nullopt;
        if (c != '\\') {
            text += c;
            continue;
        }
        // Steps onto the character after the backslash. A backslash that ends the field escapes
        // nothing, and the field is refused.
        if (++i >= stored.size()) return std::nullopt;
        switch (stored[i]) {
            case '\\':
                text += '\\';
                break;
            case 't':
                text += '\t';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 'x': {
                // Here i stands on the "x", so both digits must still lie inside the field. For
                // "\x1F" i is 1 and the size 4: index 3 is the last one and the test passes.
                if (i + 2 >= stored.size()) return std::nullopt;
                const int high = hexDigit(stored[i + 1]);
                const int low = hexDigit(stored[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                const char byte = static_cast<char>(high * 16 + low);
                // Only what escape() writes so: the other control characters, never NUL.
                if (!os::isControlCharacter(byte) || byte == '\0' || byte == '\t' || byte == '\n' ||
                    byte == '\r')
                    return std::nullopt;
                text += byte;
                // Skips the two digits; the loop's own step then moves on to the next character.
                i += 2;
                break;
            }
            // An unknown escape refuses the field instead of being taken literally, so a misread
            // name cannot reach the callers.
            default:
                return std::nullopt;
        }
    }
    return text;
}

// A tab goes before every field, and escaping keeps further tabs and line feeds out of the fields.
// So 'W' with the one field "a.tmp" gives "W", tab, "a.tmp", line feed, and a letter without
// fields gives just the letter and the line feed.
std::string line(char letter, const std::vector<std::string>& fields) {
    std::string text(1, letter);
    for (const std::string& field : fields) text += "\t" + escape(field);
    return text + "\n";
}

std::string header(std::string_view kind, const std::string& folder) {
    struct stat info {};
    // A folder that cannot be examined gets inode number 0; the header is written all the same and
    // no error is raised.
    const std::uint64_t inode =
        ::stat(folder.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
    return line(
        'T', {std::string(kind), std::string(kVersion), normalPath(folder), std::to_string(inode)});
}

// Works on the text alone and does not ask the disk, so symbolic links stay unresolved.
// "/a/./b/../c/" becomes "/a/c", and "a/.." becomes ".". An empty path stays empty.
std::string normalPath(const std::string& path) {
    if (path.empty()) return {};
    // As written: "." goes, ".." takes the part before it (none above the root), each separator
    // is single, and none closes it.
    const bool absolute = path.front() == '/';
    std::vector<std::string> parts;
    for (std::string& part : os::pathParts(path)) {
        if (part == ".") continue;
        if (part == "..") {
            // A ".." removes the part before it unless that part is itself a kept "..". So the
            // relative "../../x" stays as it is, while "/../x" becomes "/x".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(std::move(part));
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string text = absolute ? "/" : "";
    for (const std::string& part : parts) text = os::joinOnDisk(text, part);
    return text.empty() ? std::string(".") : text;
}

// Splits at raw tabs first and unescapes afterwards, so an escaped tab inside a name does not
// split it. The letter becomes fields[0], and an empty line gives one empty field. The caller must
// have set line.number, which the refusal text names.
std::string parseLine(std::string_view raw, StoredLine& line) {
    line.fields.clear();
    std::size_t fieldFrom = 0;
    for (;;) {
        const std::size_t tab = raw.find('\t', fieldFrom);
        const std::string_view field = raw.substr(
            fieldFrom, tab == std::string_view::npos ? std::string_view::npos : tab - fieldFrom);
        std::optional<std::string> value = unescape(field);
        if (!value) {
            // unescape() does not say why it failed, so the field is searched again to tell a raw
            // control character from a bad escape.
            bool control = false;
            for (const char c : field) control = control || os::isControlCharacter(c);
            return "Zeile " + std::to_string(line.number) +
                   (control ? " enthält ein Steuerzeichen"
                            : " ist keine Zeile der Datenwiederherstellung");
        }
        line.fields.push_back(std::move(*value));
        // No further tab means this was the last field; the empty text reports success.
        if (tab == std::string_view::npos) return {};
        fieldFrom = tab + 1;
    }
}

ListRead readLines(const os::Folder& folder, std::string_view name, std::uint64_t bound,
                   std::uint64_t maxLines,
                   const std::function<std::string(const StoredLine&)>& take) {
    ListRead read;
    os::OpenedEntry opened = folder.openForReading(name);
    // A missing list is no refusal: exists stays false and the text empty, which callers read as
    // nothing to do.
    if (opened.problem == os::EntryProblem::Missing) return read;
    // Set before the other problems are sorted out, so a link or a folder at the name is reported
    // as an entry that exists and was refused.
    read.exists = true;
    switch (opened.problem) {
        case os::EntryProblem::None:
            break;
        case os::EntryProblem::Link:
            read.refusal = "Sie ist eine symbolische Verknüpfung.";
            return read;
        case os::EntryProblem::NotRegular:
            read.refusal = "Sie ist keine gewöhnliche Datei.";
            return read;
        case os::EntryProblem::SeveralNames:
            read.refusal =
                "Sie hat mehr als einen Namen (sie ist mit einer anderen Datei verknüpft).";
            return read;
        default:
            read.refusal = "Sie kann nicht gelesen werden (" + systemWords(opened.error) + ").";
            return read;
    }
    struct stat info {};
    // Asks the open file and not the name, so size and inode number belong to the very file that
    // is read below, even if the name is given to another one meanwhile.
    if (::fstat(opened.file.get(), &info) != 0) {
        read.refusal = "Sie kann nicht gelesen werden (" + systemWords(errno) + ").";
        return read;
    }
    read.inode = static_cast<std::uint64_t>(info.st_ino);
    if (static_cast<std::uint64_t>(info.st_size) > bound) {
        read.refusal =
            "Sie ist mit " + std::to_string(info.st_size) +
            " Bytes größer, als eine Datenwiederherstellung dieses Ordners sie schreibt.";
        return read;
    }
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece(kPiece, '\0');
    std::string pending;  // the line begun and not yet ended
    std::uint64_t total = 0;
    StoredLine line;
    for (;;) {
        const ssize_t got = ::read(opened.file.get(), piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            read.refusal = "Sie kann nicht gelesen werden.";
            return read;
        }
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // The size was checked before reading, but the file may grow while it is read, so the
        // bytes that really arrive are counted against the bound too.
        if (total > bound) {
            read.refusal =
                "Sie ist größer, als eine Datenwiederherstellung dieses Ordners sie "
                "schreibt.";
            return read;
        }
        std::string_view rest(piece.data(), static_cast<std::size_t>(got));
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end);
            // Checked before anything is appended, so pending does not grow past kLongestLine (3 *
            // 4 * 255 + 64 = 3124 bytes), even when a file holds no line feed at all.
            if (pending.size() + part.size() > kLongestLine) {
                read.refusal = "Zeile " + std::to_string(read.lines + 1) +
                               " ist länger, als eine Datenwiederherstellung sie schreibt.";
                return read;
            }
            pending.append(part);
            // The piece ended inside a line. Its beginning waits in pending, and the next piece
            // completes it.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
            // Tested before the new line is counted: with maxLines 5 the sixth complete line ends
            // the reading. A tail without a line feed does not count here.
            if (read.lines == maxLines) {
                read.refusal =
                    "Sie hat mehr Zeilen, als eine Datenwiederherstellung dieses "
                    "Ordners schreibt.";
                return read;
            }
            line.number = ++read.lines;
            std::string why = parseLine(pending, line);
            pending.clear();
            if (why.empty()) {
                // The callback sees each line before the rest of the file has been checked. What
                // it gathers is therefore provisional until the whole reading ends without a
                // refusal.
                why = take(line);
            } else {
                // parseLine() leaves its sentence open, while take delivers a finished one, so the
                // full stop is added on this branch alone.
                why += ".";
            }
            if (!why.empty()) {
                read.refusal = std::move(why);
                return read;
            }
        }
    }
    // Text left over at the end of the file had no line feed. It was not handed to take, and the
    // caller decides what a cut list means.
    read.cut = !pending.empty();
    return read;
}

}  // namespace fw::restorelines
