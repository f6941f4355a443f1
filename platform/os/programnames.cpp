// The one table mapping the programs' Windows file names to the executables here.
#include "platform/os/programnames.h"

#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace os {
namespace {

struct ProgramName {
    std::string_view programFile;
    std::string_view executable;
};

constexpr ProgramName kPrograms[] = {
    {"Tarvik.exe", "tarvik"},    // launcher of the main program
    {"Brimsel.exe", "brimsel"},  // the main program
    {"Moravel.exe", "moravel"},  // launcher of the commission program
    {"Dornet.exe", "dornet"},    // the commission program
};

}  // namespace

std::string executableFor(std::string_view programFile) {
    for (const ProgramName& p : kPrograms)
        if (sameNameIgnoringCase(programFile, p.programFile)) return std::string(p.executable);
    std::string name = rt::lower(programFile);
    if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
    return name;
}

}  // namespace os
