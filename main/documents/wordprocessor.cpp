// Opens a file in the word processor, through the main window when there is one.
#include "main/documents/wordprocessor.h"

#include "main/documents/rtfeditor.h"
#include "main/shell/winshell.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/strings.h"

namespace documents {

std::string letterTitle(std::string_view recipient, std::string_view subject) {
    std::string title = "Brief an " + rt::alltrim(recipient);
    // The subject is trimmed before the test, so one made only of blanks adds no dash.
    if (const std::string about = rt::alltrim(subject); !about.empty()) title += " - " + about;
    return title;
}

gui::Window* openInWordProcessor(gui::Window& caller, const std::string& path,
                                 const std::string& title) {
    if (WINSHELL* main = mainShell()) {
        main->DATEITEXTVERARBEITUNG(path, title);
        // The command returns no window, so the children are searched from the end; with several
        // editors open, the last one in the list is taken.
        const std::vector<gui::Window*> children = main->mdiChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->isA("RTFEDITOR")) return *it;
        return nullptr;
    }
    // The editor hangs on the topmost owner, so it does not depend on an intermediate dialog that
    // may close.
    gui::Window* top = &caller;
    while (top->owner() != nullptr) top = top->owner();
    auto* editor = new RTFEDITOR(top, path, false, title);
    // Nothing here deletes the editor; it frees itself when its window is destroyed, so callers
    // must not delete the returned pointer.
    editor->deleteWhenDestroyed();
    editor->show();
    return editor;
}

}  // namespace documents
