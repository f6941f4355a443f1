// The two shared libraries export exactly the names the main program binds to, and nothing
// else: read from the dynamic symbol table of the library files themselves.

#include <dlfcn.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/pellow/pellow.h"
#include "support/skarn/skarn.h"

namespace {

// The file a loaded function lives in.
std::string libraryOf(const void* function) {
    // dladdr maps a code address back to the file it was loaded from, so the tests inspect the
    // very library this program is bound to, wherever the build put it. Failure gives an empty
    // path, which the callers' check for the library name rejects.
    Dl_info info{};
    if (::dladdr(function, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

// The defined global and weak symbols of an ELF64 shared library's dynamic symbol table.
std::set<std::string> exportedNames(const std::string& path) {
    // A file that cannot be opened reads as zero bytes, so the size check below returns an empty
    // set and the caller's comparison fails.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    // Headers and symbols are copied out of the byte buffer because their offsets in it need not
    // be aligned for the ELF structures.
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    // Steps by the entry size stated in the file's own header: section i starts at e_shoff + i *
    // e_shentsize.
    const auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, file.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        // For a symbol table, sh_link is the index of the string table that its st_name offsets
        // point into.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // Entry 0 is the reserved null symbol. An Elf64_Sym takes 24 bytes, so a table of 96 bytes
        // holds four entries and k runs from 1 to 3.
        for (std::size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + symbols.sh_offset + k * sizeof sym, sizeof sym);
            const int bind = ELF64_ST_BIND(sym.st_info);
            // SHN_UNDEF marks names the library imports from elsewhere; they stand in the same
            // table but are not exports.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
            names.insert(file.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

TEST(SharedLibraries, SkarnExportsItsTwentyFiveFunctionsAndNothingElse) {
    // If the function were linked into the test program itself, the path would name that program
    // and the next assertion would stop the test.
    const std::string path = libraryOf(reinterpret_cast<const void*>(&SizeOfFiles));
    ASSERT_NE(path.find("libskarn.so"), std::string::npos) << path;
    const std::set<std::string> expected = {"SizeOfOpenFile",
                                            "AllFilesExistsInArray",
                                            "FileExistsInArray",
                                            "SetDateTimeOfFile",
                                            "Date2Word",
                                            "Time2Word",
                                            "Word2Time",
                                            "Word2Date",
                                            "SizeOfAllFiles",
                                            "SizeOfFiles",
                                            "GetWindowsDirAsString",
                                            "GetSystemDirAsString",
                                            "GetCurrentDirAsString",
                                            "GetCurrentPathAsString",
                                            "IsDirectoryExist",
                                            "DirectoryFromUnix2Dos",
                                            "GetDiskCap",
                                            "GetFreeDiskSpace",
                                            "IsDriveWriteable",
                                            "GetDiskLabel",
                                            "SetDiskLabel",
                                            "BuildArrayWithLogicalDrives",
                                            "DeleteAllFiles",
                                            "MakeATempFile",
                                            "Psz2Psz"};
    // The set drops duplicates, so a name typed twice in the list shows up here as a smaller
    // count.
    ASSERT_EQ(expected.size(), 25u);
    EXPECT_EQ(exportedNames(path), expected);

    // Bound by name at run time too, as a program that loads it itself would.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle only for a library already in the process, so null would mean
    // that the path is not the loaded copy. The handle holds a reference, which dlclose gives
    // back.
    ASSERT_NE(handle, nullptr);
    for (const std::string& name : expected)
        EXPECT_NE(::dlsym(handle, name.c_str()), nullptr) << name;
    ::dlclose(handle);
}

TEST(SharedLibraries, PellowExportsTheStartBitmapClassItsConstructorAndDoNothing) {
    const std::string path = libraryOf(reinterpret_cast<const void*>(&DoNothing));
    ASSERT_NE(path.find("libpellow.so"), std::string::npos) << path;
    // One name contains a colon, which no C++ identifier can, so the symbol differs from the name
    // used in code. The dlsym checks below show that both lead to the same address.
    EXPECT_EQ(exportedNames(path),
              (std::set<std::string>{"bmpStartBS:Init", "bmpStartBS", "DoNothing"}));
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(::dlsym(handle, "bmpStartBS:Init"), reinterpret_cast<void*>(&pellowStartBitmapInit));
    EXPECT_EQ(::dlsym(handle, "bmpStartBS"), static_cast<const void*>(&pellowStartBitmapClass));
    ::dlclose(handle);
}

}  // namespace
