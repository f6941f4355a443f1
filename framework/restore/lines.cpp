// The stored form of a restore's journals and undo lists: escaped fields, the header.
#include "framework/restore/lines.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/folder/diskpath.h"

namespace fw::restorelines {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string escape(std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(field.size());
    for (const char c : field) {
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (os::isControlCharacter(c)) {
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
        if (os::isControlCharacter(c)) return std::nullopt;
        if (c != '\\') {
            text += c;
            continue;
        }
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
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return text;
}

std::string line(char letter, const std::vector<std::string>& fields) {
    std::string text(1, letter);
    for (const std::string& field : fields) text += "\t" + escape(field);
    return text + "\n";
}

std::string header(std::string_view kind, const std::string& folder) {
    struct stat info {};
    const std::uint64_t inode =
        ::stat(folder.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
    return line(
        'T', {std::string(kind), std::string(kVersion), normalPath(folder), std::to_string(inode)});
}

std::string normalPath(const std::string& path) {
    if (path.empty()) return {};
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

StoredLines parse(std::string_view text) {
    StoredLines stored;
    std::size_t from = 0;
    std::size_t number = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) break;  // cut by a kill: never written
        const std::string_view raw = text.substr(from, end - from);
        ++number;
        from = end + 1;
        StoredLine entry{number, {}};
        std::size_t fieldFrom = 0;
        for (;;) {
            const std::size_t tab = raw.find('\t', fieldFrom);
            const std::string_view field =
                raw.substr(fieldFrom, tab == std::string_view::npos ? std::string_view::npos
                                                                    : tab - fieldFrom);
            std::optional<std::string> value = unescape(field);
            if (!value) {
                if (stored.refusal.empty()) {
                    bool control = false;
                    for (const char c : field) control = control || os::isControlCharacter(c);
                    stored.refusal = "Zeile " + std::to_string(number) +
                                     (control ? " enthält ein Steuerzeichen"
                                              : " ist keine Zeile der Datenwiederherstellung");
                }
                break;
            }
            entry.fields.push_back(std::move(*value));
            if (tab == std::string_view::npos) break;
            fieldFrom = tab + 1;
        }
        stored.lines.push_back(std::move(entry));
    }
    stored.end = from;
    return stored;
}

}  // namespace fw::restorelines
