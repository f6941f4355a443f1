// Joining names as they stand on disk.
#include "platform/folder/diskpath.h"

#include <algorithm>

namespace os {

// Pure string work with "/" as the only separator; nothing here looks at the disk. Only
// isPlainName refuses "..": joining and splitting pass it through unchanged.
bool holdsControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), isControlCharacter);
}

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !holdsControlCharacter(name);
}

std::string joinOnDisk(std::string_view folder, std::string_view name) {
    std::string path(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    if (start == name.size()) return path;
    if (path.empty()) return std::string(name.substr(start));
    // The root already ends in its slash; another would give "//a".
    if (path != "/") path.push_back('/');
    path.append(name.substr(start));
    return path;
}

std::vector<std::string> pathParts(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // For "a//b" the rounds start at 0, 2 and 3: "a", then an empty part left out, then "b".
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > from) parts.emplace_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

}  // namespace os
