// The main program's manual and release notes, as the help window shows them.
#include "main/shell/helpfiles.h"

namespace shell {
namespace {

constexpr fw::HelpFile kMainHelpFiles[] = {
    {kManualFile, ":/help/Tarvik.html"},
    {kReleaseNotesFile, ":/help/Tarvik_up.html"},
};

// Help contexts and the manual's chapters they lead to.
struct ManualChapter {
    std::string_view helpContext;
    std::string_view anchor;
};

// The word processor's menu: the contexts its items carry, and "ChildMenu" for an item
// without one.
constexpr ManualChapter kManualChapters[] = {
    {"ChildMenu", "menue-textverarbeitung"},
    {"File", "menue-textverarbeitung"},
    {"File_Print", "menue-textverarbeitung"},
    {"File_Printer_Setup", "menue-textverarbeitung"},
    {"File_Exit", "menue-textverarbeitung"},
    {"Edit", "menue-textverarbeitung"},
    {"Cut", "menue-textverarbeitung"},
    {"Copy", "menue-textverarbeitung"},
    {"Text einfügen...", "menue-textverarbeitung"},
    {"Text suchen...", "menue-textverarbeitung"},
};

// The program's windows and their chapters.
constexpr ManualChapter kWindowChapters[] = {
    {"DTAADRESS", "kachel-kunden"},
    {"DTAGESELL", "kachel-gesellschaften"},
    {"DTAVERMITTLER", "kachel-vermittler"},
    {"DTATERMIN", "kachel-termine"},
    {"DTAMEMO", "kachel-memo"},
    {"DTASCHNELLSUCHEAUSWAHL", "kachel-schnellsuche"},
    {"TABEINSTELL", "kachel-einstellungen"},
    {"RTFEDITOR", "textverarbeitung"},
};

}  // namespace

std::string windowChapter(std::string_view windowClass) {
    for (const ManualChapter& c : kWindowChapters)
        if (c.helpContext == windowClass) return std::string(c.anchor);
    return {};
}

std::string manualChapter(std::string_view helpContext) {
    for (const ManualChapter& c : kManualChapters)
        if (c.helpContext == helpContext) return std::string(c.anchor);
    return {};
}

std::string builtInHelp(std::string_view fileName) {
    return fw::builtInHelp(kMainHelpFiles, fileName);
}

void installHelpFiles(const std::string& folder) {
    fw::installHelpFiles(folder, kMainHelpFiles);
}

fw::HelpWindow* showHelpFile(gui::Window* owner, const std::string& folder,
                             std::string_view fileName, std::string_view caption,
                             std::string_view anchor) {
    return fw::showHelpFile(owner, folder, kMainHelpFiles, fileName, caption, anchor);
}

}  // namespace shell
