#pragma once
// Helpers of the storage tests: a fresh scratch folder per test, fixture copies, hex bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratchfolder.h"

namespace storetest {

namespace fs = std::filesystem;

// The scratch folder of a test, under the name the storage tests know it by.
using TempDir = testsupport::ScratchFolder;

inline std::string fixture(const std::string& name) {
    // Appended step by step: GCC 12 at -O1 misreads the chained operator+ as out of bounds.
    std::string path = TARVIK_FIXTURES_DIR;
    path += "/xbase/";
    path += name;
    return path;
}

// Copies a fixture into the scratch folder (fixtures stay untouched) and returns the copy.
inline std::string copyFixture(const TempDir& dir, const std::string& name) {
    std::string target = dir.file(name);
    fs::copy_file(fixture(name), target, fs::copy_options::overwrite_existing);
    return target;
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// "03 7e 0c" → bytes; blanks and line breaks between the pairs are ignored.
inline std::vector<std::uint8_t> hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A record's text as the bytes the table file functions take.
inline const std::uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace storetest
