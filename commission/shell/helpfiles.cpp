// The commission program's manual and release notes, as the help window shows them.
#include "commission/shell/helpfiles.h"

namespace prov {
namespace {

constexpr fw::HelpFile kCommissionHelpFiles[] = {
    {kManualFile, ":/help/Selvane.html"},
    {kReleaseNotesFile, ":/help/Selvup.html"},
};

}  // namespace

std::string builtInHelp(std::string_view fileName) {
    return fw::builtInHelp(kCommissionHelpFiles, fileName);
}

void installHelpFiles(const std::string& folder) {
    fw::installHelpFiles(folder, kCommissionHelpFiles);
}

fw::HelpWindow* showHelpFile(gui::Window* owner, const std::string& folder,
                             std::string_view fileName, std::string_view caption,
                             std::string_view anchor) {
    return fw::showHelpFile(owner, folder, kCommissionHelpFiles, fileName, caption, anchor);
}

}  // namespace prov
