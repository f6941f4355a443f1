// Letting the user pick a folder through the modal driver, starting at a special folder.
#include "framework/dateiordner.h"

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>

#include <filesystem>
#include <optional>

#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/os/desktop.h"

namespace fw {

namespace {

constexpr unsigned kInitializedMessage = 1;

// The place of a special folder in the file system; nothing for one that has none.
std::optional<std::string> placeOf(std::int32_t folder) {
    // The location can come back empty when the system knows none. That still counts as a place,
    // so BROWSE() opens the dialog; only nullopt holds it back.
    const auto location = [](QStandardPaths::StandardLocation l) {
        return QStandardPaths::writableLocation(l).toStdString();
    };
    switch (folder) {
        case startfolder::Desktop:
        case startfolder::Profile:
            return location(QStandardPaths::HomeLocation);
        case startfolder::Personal:
            return location(QStandardPaths::DocumentsLocation);
        case startfolder::DesktopDirectory:
            return location(QStandardPaths::DesktopLocation);
        case startfolder::Drives:
            return std::string("/");
        // Printers (4) lands here, as does any number without a case above.
        default:
            return std::nullopt;
    }
}

}  // namespace

DATEIORDNER::DATEIORDNER(gui::Window* owner, std::int32_t startFolder)
    : owner_(owner != nullptr ? owner : gui::Window::of(QApplication::activeWindow())),
      startFolder_(startFolder) {}

bool DATEIORDNER::WANTFOLDERS(bool on) {
    flags_ = on ? flags_ | browseflag::OnlyFileSystemFolders
                : flags_ & ~browseflag::OnlyFileSystemFolders;
    // Switching the option off moves the start folder too, so even WANTFOLDERS(false) discards an
    // earlier STARTFOLDER(startfolder::Personal).
    startFolder_ = startfolder::Desktop;
    return WANTFOLDERS();
}

bool DATEIORDNER::WANTCOMPUTERS(bool on) {
    flags_ = on ? flags_ | browseflag::Computers : flags_ & ~browseflag::Computers;
    startFolder_ = startfolder::Desktop;
    return WANTCOMPUTERS();
}

bool DATEIORDNER::WANTPRINTERS(bool on) {
    flags_ = on ? flags_ | browseflag::Printers : flags_ & ~browseflag::Printers;
    // After WANTPRINTERS(true), BROWSE() returns without a dialog until a start folder with a
    // place is set; WANTPRINTERS(false) goes back to the desktop.
    startFolder_ = on ? startfolder::Printers : startfolder::Desktop;
    return WANTPRINTERS();
}

std::uint16_t DATEIORDNER::browseFlags() const {
    // The status bit is added to the result only, never stored in flags_. SHOWSTATUS(false) thus
    // takes it away again, unless BIFLAGS was given the bit itself.
    return showStatus_ ? std::uint16_t(flags_ | browseflag::StatusText) : flags_;
}

DATEIORDNER& DATEIORDNER::BROWSE() {
    const std::optional<std::string> root = placeOf(startFolder_);
    // Returns before anything is asked, so FOLDER and PATH keep the previous choice, just as after
    // a cancelled dialog.
    if (!root) return *this;
    os::FolderRequest request;
    request.caption = caption_;
    request.instruction = help_;
    request.startFolder = *root;
    request.options = browseFlags();
    const std::optional<std::string> chosen = gui::modalDriver().chooseFolder(owner_, request);
    // Cancelled, or nothing with a place in the file system: the last choice stays.
    if (!chosen || chosen->empty()) return *this;
    // Named as chosen, written plainly: no "." or ".." steps, no closing "/".
    std::string path = std::filesystem::path(*chosen).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/srv/akten/" has become "/srv/akten" by now, with its last slash at 4, so the name is
    // "akten". For "/" nothing follows the slash, and the empty name is replaced by the path
    // below.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Path and name are set together and only here, so they always belong to the same choice.
    folderPath_ = path;
    folderName_ = name.empty() ? folderPath_ : name;
    return *this;
}

int DATEIORDNER::_DATEIORDNERCALLBACKPROC(QWidget* dialog, unsigned message, std::intptr_t,
                                          const std::string* caption) {
    // Without a caption the dialog keeps its own title, and other messages pass with no effect.
    if (message == kInitializedMessage && dialog != nullptr && caption != nullptr)
        dialog->setWindowTitle(QString::fromStdString(*caption));
    return 0;
}

}  // namespace fw
