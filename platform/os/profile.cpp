// The INI profile functions: read, write and delete entries, each a fresh read and safe write.
#include "platform/os/profile.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/os/profiledocument.h"
#include "platform/os/replacementfile.h"
#include "platform/runtime/codepage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace os {
namespace {

using detail::ProfileDocument;

// Settings files are small; anything beyond this is not one and is refused rather than read.
constexpr std::uint64_t kMaxProfileBytes = 16u << 20;

// How the file holds its text. A file that begins with a UTF-16 byte order mark (as Windows
// editors save "Unicode" text) is read as UTF-16 and written back in the same form; inside,
// the document sees it as UTF-8 behind a UTF-8 byte order mark.
enum class FileEncoding { Bytes, Utf16Le, Utf16Be };

struct LoadedFile {
    std::string path;
    std::string bytes;  // as the document reads them (UTF-16 already turned into UTF-8)
    bool exists = false;
    int error = 0;  // errno when the file exists but cannot be read
    FileEncoding encoding = FileEncoding::Bytes;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 text behind its byte order mark to UTF-8 behind a UTF-8 mark; nothing when the text is
// not well-formed UTF-16 (an odd length, a lone surrogate), so that it is never written back
// changed.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t i) {
        const auto lo = static_cast<unsigned char>(bytes[i + (littleEndian ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (littleEndian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out(kUtf8Mark);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        rt::appendUtf8(out, c);
    }
    return out;
}

// The document's UTF-8 bytes (behind their UTF-8 mark) back to UTF-16 with its mark.
std::string utf8ToUtf16(std::string_view utf8, bool littleEndian) {
    if (utf8.substr(0, kUtf8Mark.size()) == kUtf8Mark) utf8.remove_prefix(kUtf8Mark.size());
    std::string out;
    const auto put = [&](char32_t u) {
        const auto lo = static_cast<char>(u & 0xFF);
        const auto hi = static_cast<char>((u >> 8) & 0xFF);
        out.push_back(littleEndian ? lo : hi);
        out.push_back(littleEndian ? hi : lo);
    };
    put(0xFEFF);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = rt::decodeUtf8(utf8, i);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// Turns the bytes of a UTF-16 file into the document's form.
void decodeUtf16(LoadedFile& loaded) {
    const std::string_view b = loaded.bytes;
    const bool le = b.substr(0, 2) == "\xFF\xFE";
    const bool be = b.substr(0, 2) == "\xFE\xFF";
    if (!le && !be) return;
    std::optional<std::string> text = utf16ToUtf8(b, le);
    if (!text) {
        loaded.error = EILSEQ;
        loaded.bytes.clear();
        return;
    }
    loaded.bytes = std::move(*text);
    loaded.encoding = le ? FileEncoding::Utf16Le : FileEncoding::Utf16Be;
}

// The document's bytes in the file's own encoding.
std::string encodeFor(const LoadedFile& loaded, std::string bytes) {
    if (loaded.encoding == FileEncoding::Bytes) return bytes;
    return utf8ToUtf16(bytes, loaded.encoding == FileEncoding::Utf16Le);
}

LoadedFile load(std::string_view file) {
    LoadedFile loaded;
    loaded.path = resolvePath(file);
    int fd = ::open(loaded.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) loaded.error = errno;
        return loaded;
    }
    loaded.exists = true;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        loaded.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        loaded.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxProfileBytes) {
        loaded.error = EFBIG;
    } else {
        char buffer[8192];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                loaded.error = errno;
                break;
            }
            if (n == 0) break;
            loaded.bytes.append(buffer, static_cast<std::size_t>(n));
            if (loaded.bytes.size() > kMaxProfileBytes) {
                loaded.error = EFBIG;
                break;
            }
        }
    }
    ::close(fd);
    if (loaded.error != 0) loaded.bytes.clear();
    decodeUtf16(loaded);
    return loaded;
}

// The document of a file for reading; a file that is missing or cannot be read is empty.
ProfileDocument readDocument(std::string_view file) {
    return ProfileDocument(load(file).bytes);
}

std::string toFile(const ProfileDocument& doc, std::string_view utf8) {
    return doc.isUtf8() ? std::string(utf8) : rt::fromUtf8(utf8, rt::CodePage::Ansi1252);
}

std::string fromFile(const ProfileDocument& doc, std::string_view bytes) {
    return doc.isUtf8() ? std::string(bytes) : rt::toUtf8(bytes, rt::CodePage::Ansi1252);
}

std::string withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Cuts UTF-8 text after maxChars code points.
std::string cutUtf8(std::string s, std::size_t maxChars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxChars && i < s.size(); ++n) rt::decodeUtf8(s, i);
    s.resize(i);
    return s;
}

std::optional<std::string> rawValue(const ProfileDocument& doc, std::string_view section,
                                    std::string_view key) {
    return doc.value(toFile(doc, section), toFile(doc, key));
}

bool hasLineBreakOrNul(std::string_view s) {
    constexpr std::string_view kBreaks("\r\n\0", 3);
    return s.find_first_of(kBreaks) != std::string_view::npos;
}

bool validSection(std::string_view s) {
    std::string t = withoutTrailingBlanks(s);
    return t.find_first_not_of(" \t") != std::string::npos && t.find(']') == std::string::npos &&
           !hasLineBreakOrNul(s);
}

bool validKey(std::string_view k) {
    std::size_t first = k.find_first_not_of(" \t");
    return first != std::string_view::npos && k[first] != '[' && k[first] != ';' &&
           k.find('=') == std::string_view::npos && !hasLineBreakOrNul(k);
}

std::string writeFailure(const std::string& path) {
    return "Die Einstellungsdatei " + detail::inQuotes(path) + " konnte nicht geschrieben werden";
}

// Reads the file, lets change edit the document and writes the result back when it differs.
// change returns false when there is nothing to change.
bool modify(std::string_view file, const std::function<bool(ProfileDocument&)>& change) {
    LoadedFile loaded = load(file);
    // A file that exists but cannot be read must not be replaced by what we would make of it.
    if (loaded.error != 0) return detail::fail(writeFailure(loaded.path), loaded.error);
    ProfileDocument doc(loaded.bytes);
    if (!change(doc)) {
        detail::clearError();
        return true;
    }
    std::string bytes = doc.bytes();
    if (loaded.exists && bytes == loaded.bytes) {
        detail::clearError();
        return true;
    }
    return writeFileAtomically(loaded.path, encodeFor(loaded, std::move(bytes)),
                               writeFailure(loaded.path));
}

bool refuseEntry(std::string_view file, std::string_view section, std::string_view key) {
    detail::setError("Der Eintrag " + detail::inQuotes(key) + " im Abschnitt " +
                     detail::inQuotes(section) + " kann nicht in die Datei " +
                     detail::inQuotes(resolvePath(file)) +
                     " geschrieben werden (ungültiges Zeichen im Namen oder Wert).");
    return false;
}

bool writeEntry(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value, bool convert) {
    if (!validSection(section) || !validKey(key) || hasLineBreakOrNul(value)) {
        return refuseEntry(file, section, key);
    }
    return modify(file, [&](ProfileDocument& doc) {
        doc.set(toFile(doc, section), toFile(doc, key), convert ? toFile(doc, value) : value);
        return true;
    });
}

}  // namespace

std::string getProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t maxChars) {
    ProfileDocument doc = readDocument(file);
    std::optional<std::string> value = rawValue(doc, section, key);
    if (!value) return cutUtf8(withoutTrailingBlanks(defaultValue), maxChars);
    if (doc.isUtf8()) return cutUtf8(std::move(*value), maxChars);
    if (value->size() > maxChars) value->resize(maxChars);
    return fromFile(doc, *value);
}

std::string getProfileBytes(std::string_view file, std::string_view section, std::string_view key,
                            std::string_view defaultBytes, std::size_t maxBytes) {
    ProfileDocument doc = readDocument(file);
    std::string value = rawValue(doc, section, key).value_or(withoutTrailingBlanks(defaultBytes));
    if (value.size() > maxBytes) value.resize(maxBytes);
    return value;
}

std::uint32_t getProfileInt(std::string_view file, std::string_view section, std::string_view key,
                            std::uint32_t defaultValue) {
    std::optional<std::string> value = rawValue(readDocument(file), section, key);
    if (!value) return defaultValue;
    std::string_view v = *value;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (!v.empty() && v.front() == '-') return 0;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    std::uint32_t number = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return number;
}

std::vector<std::string> getProfileKeys(std::string_view file, std::string_view section) {
    ProfileDocument doc = readDocument(file);
    std::vector<std::string> keys = doc.keys(toFile(doc, section));
    for (std::string& key : keys) key = fromFile(doc, key);
    return keys;
}

bool writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value) {
    return writeEntry(file, section, key, value, true);
}

bool writeProfileBytes(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view bytes) {
    return writeEntry(file, section, key, bytes, false);
}

bool deleteProfileEntry(std::string_view file, std::string_view section, std::string_view key) {
    return modify(file, [&](ProfileDocument& doc) {
        return doc.removeEntry(toFile(doc, section), toFile(doc, key));
    });
}

bool deleteProfileSection(std::string_view file, std::string_view section) {
    return modify(file,
                  [&](ProfileDocument& doc) { return doc.removeSection(toFile(doc, section)); });
}

}  // namespace os
