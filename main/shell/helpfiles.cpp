// The main program's manual and release notes, as the help window shows them.
#include "main/shell/helpfiles.h"

namespace shell {
namespace {

constexpr fw::HelpFile kMainHelpFiles[] = {
    {kManualFile, ":/help/Tarvik.html"},
    {kReleaseNotesFile, ":/help/Tarvik_up.html"},
};

}  // namespace

std::string builtInHelp(std::string_view fileName) {
    return fw::builtInHelp(kMainHelpFiles, fileName);
}

void installHelpFiles(const std::string& folder) {
    fw::installHelpFiles(folder, kMainHelpFiles);
}

}  // namespace shell
