// Checks at start that the utility library exports every function the program imports from it.
#include "main/shell/skarnimports.h"

#include <dlfcn.h>

#include "platform/gui/modaldriver.h"

namespace shell {
namespace {

// Compares a fixed list of function names with what a lookup can find and reports the gaps.
// checkSkarnImports() collects them through missingSkarnImports() and shows one message for all;
// the lookup is passed in, so the check does not depend on how names are resolved.
constexpr const char* kImports[] = {
    "SizeOfOpenFile",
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
    "MakeATempFile",
    "Psz2Psz",
};

// Puts "und" before the last name and commas between the others: A, B and C become "A", "B" und
// "C". One name stands alone, and an empty list gives an empty text.
std::string quotedList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " und " : ", ";
        text += "\"" + names[i] + "\"";
    }
    return text;
}

}  // namespace

std::span<const char* const> skarnImports() {
    return kImports;
}

SymbolLookup loadedLibraryLookup() {
    // dlsym compares plain symbol names, so a C++ function is found only when exported with C
    // linkage.
    return [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
}

std::vector<std::string> missingSkarnImports(const SymbolLookup& lookup) {
    std::vector<std::string> missing;
    for (const char* name : skarnImports())
        if (lookup(name) == nullptr) missing.emplace_back(name);
    return missing;
}

bool checkSkarnImports(const SymbolLookup& lookup) {
    const std::vector<std::string> missing = missingSkarnImports(lookup);
    if (missing.empty()) return true;
    // The verb and noun follow the count: one missing name takes the singular.
    const std::string what = missing.size() == 1 ? "fehlt die Funktion " : "fehlen die Funktionen ";
    gui::errorBox(nullptr, "Tarvik",
                  "Tarvik kann nicht gestartet werden.\r\n"
                  "Der Programmbibliothek libskarn.so " +
                      what + quotedList(missing) +
                      ".\r\n"
                      "Bitte installieren Sie das Programm neu.");
    return false;
}

}  // namespace shell
