// The main program's program-wide variables with their start values, and their reset for tests.
#include "main/shell/programvariables.h"

#include <filesystem>

#include "platform/os/paths.h"

std::string PROGRAMMPFAD;
std::string DATENPFAD;
std::string PROVPFAD;
std::string MAILPFAD;
bool MAILERVORHANDEN = false;
std::string LANDNAME = "Deutschland";
std::string WAEHRUNGSANZEIGE = "EURO";
bool INFOANZEIGE = true;
std::string URSPRUNG;
int MASTERPWAKTIV = 0;
int SCHNELLSUCHEADRESSE = 0;
int SCHNELLSUCHEVERTRAG = 0;
int SCHNELLSUCHESCHADEN = 0;
std::string VERSIONKURZ;
bool ERSTSTART = false;

namespace shell {

// The start values stand here a second time: a variable added or changed above needs the same
// change here, or a test would begin with what an earlier one left behind.
void resetProgramVariables() {
    PROGRAMMPFAD.clear();
    DATENPFAD.clear();
    PROVPFAD.clear();
    MAILPFAD.clear();
    MAILERVORHANDEN = false;
    LANDNAME = "Deutschland";
    WAEHRUNGSANZEIGE = "EURO";
    INFOANZEIGE = true;
    URSPRUNG.clear();
    MASTERPWAKTIV = 0;
    SCHNELLSUCHEADRESSE = 0;
    SCHNELLSUCHEVERTRAG = 0;
    SCHNELLSUCHESCHADEN = 0;
    VERSIONKURZ.clear();
    ERSTSTART = false;
}

fw::TableFolders programFolders() {
    fw::TableFolders folders;
    folders.program = PROGRAMMPFAD;
    // Filled even when it is the program folder, unlike addressFolder in programBuildContext,
    // which is then left empty.
    folders.address = DATENPFAD;
    folders.mail = MAILPFAD;
    return folders;
}

schema::BuildContext programBuildContext() {
    schema::BuildContext ctx;
    ctx.programFolder = PROGRAMMPFAD;
    ctx.addressFolder = isProgramFolder(DATENPFAD) ? std::string() : os::nativePath(DATENPFAD);
    ctx.mailFolder = MAILPFAD;
    return ctx;
}

bool isProgramFolder(const std::string& folder) {
    if (folder.empty()) return true;
    const auto resolved = [](const std::string& f) {
        // The two paths are compared as text first, so closing slashes must go: "/opt/tarvik/" and
        // "/opt/tarvik" are one folder. A lone "/" is kept.
        std::string path = os::resolvePath(os::nativePath(f));
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    const std::string a = resolved(folder);
    const std::string b = resolved(PROGRAMMPFAD);
    if (a == b) return true;
    // One folder reached by two names (a link, "..") is still the one folder.
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when a folder does not
    // exist, so a missing folder counts as a different one unless the texts were equal.
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace shell
