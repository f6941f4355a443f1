#pragma once
// The names of a table's companion files: the memo file (.dbt) and the change marker (.dbj) are
// the table's path with its extension replaced, before case-insensitive resolution.

#include <string>

namespace dbf::detail {

inline std::string companionPath(const std::string& tablePath, const char* extension) {
    std::size_t slash = tablePath.rfind('/');
    std::size_t dot = tablePath.rfind('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? tablePath.substr(0, dot) : tablePath) + extension;
}

}  // namespace dbf::detail
