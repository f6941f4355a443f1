// The INI profile functions: read, write and delete entries, each a fresh read and safe write.
#include "platform/os/profile.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/os/profiledocument.h"
#include "platform/os/profilefile.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/runtime/codepage.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

namespace os {
namespace {

using detail::ProfileDocument;

// Settings files are small; anything beyond this is not one and is refused rather than read.
constexpr std::uint64_t kMaxProfileBytes = 16u << 20;

struct LoadedFile {
    std::string path;
    // The file's folder and its name there, for the read and for the write that follows it.
    std::shared_ptr<const Folder> folder;
    std::string name;
    std::string bytes;  // as the document reads them (profilefile.h)
    bool exists = false;
    int error = 0;        // errno when the file exists but cannot be read
    int folderError = 0;  // errno when its folder cannot be opened
    detail::ProfileEncoding encoding = detail::ProfileEncoding::Bytes;
};

// The folder of a settings file, found as every file act by path finds it (heldfolders.h): a
// folder the program holds for its run as it is held, one below it without following a link,
// one outside the office as the system names it. The folders' names are taken as the disk spells
// them; the file's own name as its folder spells it, so that a name looked up elsewhere (through
// a link put in place of a held folder) never decides which file is read or written.
FileInFolder placeOfFile(const std::string& native) {
    const std::string name = fileName(native);
    if (name.empty()) {
        errno = EINVAL;
        return {};
    }
    FileInFolder at = fileAt(joinOnDisk(resolvePath(parentFolder(native)), name));
    if (at.folder) at.name = spelledIn(*at.folder, at.name);
    return at;
}

LoadedFile load(std::string_view file) {
    LoadedFile loaded;
    const std::string native = nativePath(file);
    FileInFolder at = placeOfFile(native);
    if (!at.folder) {
        loaded.path = native;
        loaded.folderError = errno;
        loaded.exists = loaded.folderError != ENOENT;
        if (loaded.exists) loaded.error = loaded.folderError;
        return loaded;
    }
    loaded.folder = std::move(at.folder);
    loaded.name = std::move(at.name);
    loaded.path = loaded.folder->pathOf(loaded.name);
    const Folder& folder = *loaded.folder;
    const std::string& name = loaded.name;
    // Read as a regular file only: a link is not followed and a FIFO does not keep the program
    // waiting. (A second name is no reason to refuse it: a restore keeps the files it replaced
    // under second names in its set-aside folder.)
    ReadEntry read = folder.readAll(name, kMaxProfileBytes, /*severalNames=*/true);
    loaded.exists = read.problem != EntryProblem::Missing;
    switch (read.problem) {
        case EntryProblem::None:
            loaded.bytes = std::move(read.bytes);
            break;
        case EntryProblem::Missing:
            return loaded;
        case EntryProblem::Link:
            loaded.error = ELOOP;
            break;
        case EntryProblem::NotRegular: {
            const std::optional<struct stat> there = folder.entry(name);
            loaded.error = there && S_ISDIR(there->st_mode) ? EISDIR : EINVAL;
            break;
        }
        case EntryProblem::TooLarge:
            loaded.error = EFBIG;
            break;
        default:
            loaded.error = read.error != 0 ? read.error : EINVAL;
            break;
    }
    if (loaded.error != 0) {
        loaded.bytes.clear();
        return loaded;
    }
    std::optional<detail::ProfileText> text = detail::decodeProfileFile(loaded.bytes);
    if (!text) {
        loaded.error = EILSEQ;
        loaded.bytes.clear();
        return loaded;
    }
    loaded.bytes = std::move(text->bytes);
    loaded.encoding = text->encoding;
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

// Reads the file, lets change edit the document and writes the result back when it differs, in
// the file's encoding unless that cannot carry it (profilefile.h). change returns false when
// there is nothing to change; beyondAnsi: it holds a character Windows-1252 has no byte for.
bool modify(std::string_view file, const std::function<bool(ProfileDocument&)>& change,
            bool beyondAnsi = false) {
    LoadedFile loaded = load(file);
    // A file that exists but cannot be read must not be replaced by what we would make of it.
    if (loaded.error != 0) return detail::fail(writeFailure(loaded.path), loaded.error);
    const std::optional<std::string> written =
        detail::changedProfileFile(loaded.bytes, loaded.encoding, change, beyondAnsi);
    if (!written) {
        detail::clearError();
        return true;
    }
    // Written whole through its folder: fresh under a scratch name, synced and renamed over the
    // file itself, never written through what stands at its name. A file without any write
    // permission bit counts as read-only and is refused, as the system the data comes from
    // refuses it.
    // It goes into the folder it was read from.
    if (!loaded.folder) return detail::fail(writeFailure(loaded.path), loaded.folderError);
    const Folder& folder = *loaded.folder;
    const std::string& name = loaded.name;
    if (const std::optional<struct stat> there = folder.entry(name);
        there && S_ISREG(there->st_mode) && (there->st_mode & 0222) == 0)
        return detail::fail(writeFailure(loaded.path), EACCES);
    if (!folder.replaceWith(name, *written)) return detail::fail(writeFailure(loaded.path), errno);
    detail::clearError();
    return true;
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
    const auto beyondAnsi = [](std::string_view text) {
        return rt::firstMissingChar(text, rt::CodePage::Ansi1252) != 0;
    };
    return modify(
        file,
        [&](ProfileDocument& doc) {
            doc.set(toFile(doc, section), toFile(doc, key), convert ? toFile(doc, value) : value);
            return true;
        },
        beyondAnsi(section) || beyondAnsi(key) || (convert && beyondAnsi(value)));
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
