// The backup folder the clerk chose or confirmed at this workstation.
#include "main/backup/backuptarget.h"

#include "main/backup/backupmessages.h"
#include "main/backup/backuprestore.h"
#include "main/schema/backuppaths.h"
#include "framework/confirmedplaces.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace schema {

// The trimmed text is resolved first and its links are followed after that. Closing slashes are
// then cut and one is put back, so "/mnt/usb" and "/mnt/usb//" give the same text "/mnt/usb/" and
// can be compared as strings; the root stays "/".
std::string backupFolderPlace(std::string_view folder) {
    const std::string native = os::resolvePath(os::nativePath(rt::alltrim(folder)));
    if (native.empty()) return {};
    std::string place = detail::realPathOf(native);
    while (place.size() > 1 && place.back() == '/') place.pop_back();
    if (place.back() != '/') place.push_back('/');
    return place;
}

bool backupFolderConfirmed(const BackupContext& ctx, std::string_view folder) {
    const std::string place = backupFolderPlace(folder);
    if (place.empty()) return false;
    // The context is compared first, so a folder confirmed earlier in this run needs no lookup
    // among the kept places.
    return place == ctx.confirmedFolder ||
           fw::ConfirmedPlaces(ctx.office().tableFolders()).contains(place);
}

void backupFolderChosen(BackupContext& ctx, std::string_view folder) {
    const std::string place = backupFolderPlace(folder);
    if (place.empty()) return;
    fw::ConfirmedPlaces(ctx.office().tableFolders()).confirm({place});
    ctx.confirmedFolder = place;
}

bool confirmBackupFolder(BackupContext& ctx, gui::Window* owner, std::string_view folder) {
    if (backupFolderConfirmed(ctx, folder)) return true;
    const std::string place = backupFolderPlace(folder);
    // An empty folder text has no place to ask about and counts as not confirmed.
    if (place.empty()) return false;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kFolderTitle);
    // The folder as the settings name it, and where it leads when that is elsewhere.
    std::string named = os::nativePath(rt::alltrim(folder));
    while (named.size() > 1 && named.back() == '/') named.pop_back();
    std::string shown = detail::visibleName(place);
    // A folder "/mnt/usb" with the place "/mnt/usb/" is shown once. If "/home/sicherung" is a link
    // to it, the texts differ and the clerk sees both the link and where it leads.
    if (named + "/" != place) shown = detail::visibleName(named) + "\r\n(führt nach " + shown + ")";
    question.text = std::string(kBackupFolderQuestion) + "\r\n" + shown + "\r\n\r\n" +
                    std::string(kBackupFolderQuestionEnd);
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(owner, question) != gui::BoxAnswer::Yes) return false;
    // Kept before returning, so the next call for this folder returns true without a box.
    backupFolderChosen(ctx, folder);
    return true;
}

}  // namespace schema
