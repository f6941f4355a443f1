// Skarn's unexported helpers: C text arguments, file masks, file sizes, the mount table.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/skarn/skarn_detail.h"

namespace skarn::detail {

namespace {

// The code points of a UTF-8 text with A-Z and the Latin-1 capitals folded to small letters.
// A byte that starts no valid sequence stands for itself.
std::u32string folded(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        std::size_t len = 1;
        // The lead byte announces a sequence of two, three or four bytes, and each branch also
        // asks for that many bytes to be left, so no read runs past the end. "É", the bytes C3 89,
        // gives 3 << 6 | 9 = 0xC9.
        if (b >= 0xC0 && b < 0xE0 && i + 1 < text.size()) {
            c = char32_t(b & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b < 0xF0 && i + 2 < text.size()) {
            c = char32_t(b & 0x0F) << 12 |
                char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 |
                (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            len = 3;
        } else if (b >= 0xF0 && i + 3 < text.size()) {
            c = char32_t(b & 0x07) << 18 |
                char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 12 |
                char32_t(static_cast<unsigned char>(text[i + 2]) & 0x3F) << 6 |
                (static_cast<unsigned char>(text[i + 3]) & 0x3F);
            len = 4;
        }
        // Latin-1 capitals lie 0x20 below their small letters just as A-Z do, so 0xC9 becomes
        // 0xE9. 0xD7 is the multiplication sign, which has no small form.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
        out.push_back(c);
        i += len;
    }
    return out;
}

// Name "aab" with mask "*ab": the star first stands for nothing and "a" matches, then "b" fails
// against the second "a". The star takes in one character, matching resumes at the mask's "a", and
// "ab" fits to the end.
bool wildMatch(const std::u32string& name, std::size_t n, const std::u32string& mask,
               std::size_t m) {
    // Iterative matcher with one back-track point for the last "*".
    std::size_t starMask = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::u32string::npos) {
            // Going back only to the latest star is enough: whatever an earlier star could take
            // in, the later one can take in as well.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    // Stars left over match nothing, but another leftover mask character means that the name was
    // too short.
    return m == mask.size();
}

// The mount table writes blanks and similar characters as a backslash and three octal digits:
// "\040" is 0 * 64 + 4 * 8 + 0 = 32, a blank. A first digit of at most 3 keeps the value within
// one byte; other backslashes are copied as they are.
std::string unescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// The real path of the path or, when it does not exist, of its nearest existing folder.
std::string existingRealPath(std::string path) {
    if (path.empty()) path = ".";
    for (;;) {
        char buffer[PATH_MAX];
        if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // One component is dropped per round: with only /mnt/usb present, "/mnt/usb/new/file" is
        // tried again as "/mnt/usb/new" and then as "/mnt/usb". A relative name without a slash
        // falls back to the current folder, and an empty result means that even this has no real
        // path.
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) {
            if (path == ".") return {};
            path = ".";
        } else {
            path = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
}

// The character after the prefix must be a slash or the end, so "/mnt/a" holds "/mnt/a/x" but not
// "/mnt/ab". The root is answered first because its own slash already ends the prefix.
bool contains(const std::string& point, const std::string& path) {
    if (point == "/") return true;
    return path.compare(0, point.size(), point) == 0 &&
           (path.size() == point.size() || path[point.size()] == '/');
}

}  // namespace

std::string textArg(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

std::string withSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Returns the full length of the text even when it was cut to fit, so a result of size or more
// tells the caller that the buffer was too small. A null out or a size of 0 only asks for the
// length.
std::size_t putText(std::string_view text, char* out, std::size_t size) {
    if (out != nullptr && size > 0) {
        const std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return text.size();
}

bool matchesMask(std::string_view name, std::string_view mask) {
    if (name.empty() || name == "." || name == "..") return false;
    // Names with a leading dot stay hidden unless the mask begins with a dot too, so even "*.*"
    // passes them over.
    if (name.front() == '.' && (mask.empty() || mask.front() != '.')) return false;
    // "*.*" has to be answered here, since the matcher would demand a dot and miss names such as
    // "Makefile".
    if (mask == "*.*" || mask == "*") return true;
    std::u32string m = folded(mask);
    if (!m.empty() && m.back() == U'.') {
        // "*." and "name.": names without an extension.
        if (name.find('.') != std::string_view::npos) return false;
        m.pop_back();
    }
    return wildMatch(folded(name), 0, m, 0);
}

std::vector<std::string> matchingFiles(std::string_view pathWithMask) {
    const std::string path = withSlashes(pathWithMask);
    const std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // A path such as "/x*" leaves nothing before its slash, which means the root and not the
    // current folder.
    if (folder.empty()) folder = "/";
    const std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    if (mask.empty()) return {};
    // The prefix keeps the caller's own folder spelling, slash included, so results can be opened
    // as they are; a bare mask gives bare names.
    const std::string prefix =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!matchesMask(name, mask)) continue;
        struct stat st {};
        // stat follows links, so a link to an ordinary file is listed as well.
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(dir);
    // Matching ignores case, so "readme.txt" may also find "README.TXT". The exact spelling is
    // sorted first because callers that want a single file take the front entry; the rest follow
    // in byte order.
    std::sort(names.begin(), names.end(), [&mask](const std::string& a, const std::string& b) {
        if ((a == mask) != (b == mask)) return a == mask;
        return a < b;
    });
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(prefix + name);
    return paths;
}

std::optional<std::uint64_t> fileBytes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::vector<Mount> mountTable() {
    std::vector<Mount> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root point options [optional fields] - type source options
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options, word;
        if (!(fields >> id >> parent >> device >> root >> point >> options)) continue;
        // The number of optional fields varies, so they are read up to the lone "-". If there is
        // none, the stream has failed by then and the next read drops the line.
        while (fields >> word && word != "-") {
        }
        Mount m;
        if (!(fields >> m.type >> m.source)) continue;
        m.point = unescapeMountField(point);
        m.source = unescapeMountField(m.source);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

std::optional<Mount> mountHolding(std::string_view path) {
    const std::string real = existingRealPath(withSlashes(path));
    if (real.empty()) return std::nullopt;
    std::optional<Mount> best;
    for (Mount& m : mountTable()) {
        if (!contains(m.point, real)) continue;
        // The longest mount point is the innermost one: for "/home/a", "/home" beats "/". With
        // equal lengths the later line wins, since it is mounted over the earlier one.
        if (!best || m.point.size() >= best->point.size()) best = std::move(m);
    }
    return best;
}

}  // namespace skarn::detail
