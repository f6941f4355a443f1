#pragma once
// Small file helpers of the utility libraries' tests, beside the scratch folder each test
// writes into.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratchfolder.h"

namespace libtest {

inline void writeFile(const std::string& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

inline bool exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace libtest
