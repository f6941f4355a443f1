// What a finished backup tells the clerk.
#include "main/backup/backupoutcome.h"

#include "main/backup/backupmessages.h"
#include "platform/gui/modaldriver.h"

namespace schema {

void tellBackupOutcome(gui::Window* owner, bool ok, const std::string& told,
                       const std::vector<std::string>& notCarried, bool sayDone) {
    if (ok && notCarried.empty()) {
        if (sayDone) gui::infoBox(owner, backuptext::kOutcomeTitle, backuptext::kBackupDoneText);
        return;
    }
    if (ok) {
        // In place, but not whole: what it left out, each file in the box's list.
        gui::MessageBoxRequest box;
        box.kind = gui::BoxKind::Warning;
        box.title = std::string(backuptext::kOutcomeTitle);
        box.text = std::string(backuptext::kBackupIncompleteText);
        box.items = notCarried;
        for (std::string& item : box.items)
            for (std::size_t at = item.find("\r\n"); at != std::string::npos;
                 at = item.find("\r\n"))
                item.replace(at, 2, " ");
        gui::modalDriver().messageBox(owner, box);
        return;
    }
    // Which file stood in the way and why; the weekday's previous backup is still there.
    std::string text(backuptext::kBackupFailedText);
    if (!told.empty()) text.append("\r\n\r\n").append(told);
    gui::infoBox(owner, backuptext::kOutcomeTitle, text);
}

}  // namespace schema
