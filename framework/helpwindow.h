#pragma once
// The programs' help: HTML pages of our own (a manual and notes on the release) that a program
// carries as resources, writes into its program folder at start and shows in a help window of
// its own, since the desktop knows no handler for files of that kind. The pictures of a page
// lie beside it in the resources ("bilder/...") and are found there when the folder lacks them.
//
// The pages are the program's own files: written through the program folder's handle, whatever
// else stands at their names (a link, a FIFO, a socket, a folder, a second name of another file)
// set aside and named first (os::Folder::writeOwn); the window reads the page and its pictures
// through that handle too, never through a link and never waiting on a FIFO.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder/folder.h"
#include "platform/gui/window.h"

namespace fw {

// One help file of a program: its name in the program folder ("Tarvik.hlp") and the resource
// that holds its text (":/help/Tarvik.html").
struct HelpFile {
    std::string_view fileName;
    std::string_view resource;
};

// The program's own text of the help file named fileName; empty for a name not in files.
std::string builtInHelp(std::span<const HelpFile> files, std::string_view fileName);

// Writes each help file into the folder where it is missing or differs from the program's own
// (an older release's). A folder that cannot be written keeps what it has, without a word.
void installHelpFiles(const std::string& folder, std::span<const HelpFile> files);

// The window that shows a help file. Made by showHelpFile, owned by the layer.
class HelpWindow : public gui::Window {
    TARVIK_COMMANDS
public:
    // The page `name` of the folder, read through the folder's handle.
    HelpWindow(gui::Window* owner, os::Folder folder, std::string_view name,
               std::string_view caption);
    const std::string& path() const { return path_; }
    // Scrolls the page to the chapter that begins at the anchor (<a name="...">); an anchor the
    // page lacks leaves it where it is.
    void showChapter(std::string_view anchor);
    // The text shown, as plain text.
    std::string text() const;
    // The line of text shown at the top of the window.
    std::string textAtTop() const;
    // The pictures the page names, and of them those that could not be loaded.
    std::vector<std::string> pictures() const;
    std::vector<std::string> missingPictures() const;

private:
    std::string path_;
};

// Shows the help file fileName of the folder in its help window, which comes to the front when
// it is open already; with an anchor, at the chapter that begins there. A file that does not
// exist is reported in a box (and nothing else is shown). Where something else stands at its
// name (a link, a FIFO …), that is set aside and named, and the program's own page (of files)
// is written and shown. Returns the window, nullptr when the file is missing or unreadable.
HelpWindow* showHelpFile(gui::Window* owner, const std::string& folder,
                         std::span<const HelpFile> files, std::string_view fileName,
                         std::string_view caption, std::string_view anchor = {});

}  // namespace fw
