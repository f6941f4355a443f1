#pragma once
// DATEIORDNER: lets the user pick a folder in the desktop's folder dialog and hands back the
// chosen folder's display name (FOLDER) and full path (PATH).
//
//   fw::DATEIORDNER chooser(this);
//   chooser.WANTFOLDERS(true);
//   chooser.SHOW();
//   if (!chooser.FOLDER().empty()) use(chooser.PATH());
//
// The dialog runs through the window layer's modal driver (gui::modalDriver().chooseFolder),
// modal to the owner window, with the caption, the HELP text and the option bits of the
// browse; tests answer it with gui::test::ModalScript::expectFolder. The
// object can browse any number of times; each confirmed choice replaces the last, a cancelled
// one leaves FOLDER and PATH as they were (empty on first use), which callers take for "nothing
// chosen".
//
// Start folders keep the numbers of the desktop's special folders (startfolder::...). Setting
// one of the options WANTFOLDERS, WANTCOMPUTERS, WANTPRINTERS replaces STARTFOLDER, so a start
// folder wanted with an option is set after it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/desktop.h"

class QWidget;

namespace gui {
class Window;
}

namespace fw {

// Special folders a browse can start at. Desktop: the user's home folder, where the desktop's
// own file manager starts; Drives: the root of the file system. Printers has no place in the
// file system: a browse that starts there shows nothing.
namespace startfolder {
inline constexpr std::int32_t Desktop = 0;
inline constexpr std::int32_t Printers = 4;
inline constexpr std::int32_t Personal = 5;
inline constexpr std::int32_t DesktopDirectory = 16;
inline constexpr std::int32_t Drives = 17;
inline constexpr std::int32_t Profile = 40;
}  // namespace startfolder

// Option bits of BIFLAGS: the folder dialog's own (os::folderoption), which a browse hands on
// to it. WANTFOLDERS sets OnlyFileSystemFolders, WANTCOMPUTERS Computers, WANTPRINTERS
// Printers; SHOWSTATUS adds StatusText.
namespace browseflag {
inline constexpr std::uint16_t OnlyFileSystemFolders = os::folderoption::FileSystemOnly;
inline constexpr std::uint16_t StatusText = os::folderoption::StatusText;
inline constexpr std::uint16_t Computers = os::folderoption::Computers;
inline constexpr std::uint16_t Printers = os::folderoption::Printers;
}  // namespace browseflag

class DATEIORDNER {
public:
    // owner: the window the dialog is modal to; nullptr: the window active at this moment.
    explicit DATEIORDNER(gui::Window* owner = nullptr,
                         std::int32_t startFolder = startfolder::Drives);

    // The display name of the last chosen folder: its last path element ("/" for the root).
    const std::string& FOLDER() const { return folderName_; }
    // The full path of the last chosen folder, without a closing "/" except for the root.
    const std::string& PATH() const { return folderPath_; }

    // Shows the dialog (BROWSE) and returns when it closes.
    DATEIORDNER& SHOW() { return BROWSE(); }
    // Shows the dialog and keeps a confirmed choice. Nothing is shown when the start folder is
    // one the file system has no place for.
    DATEIORDNER& BROWSE();

    // Assigning an option sets or clears its bit and returns the bit; it also moves the start
    // folder: to the desktop (folders, computers), or to the printers while printers are wanted.
    bool WANTFOLDERS() const { return (flags_ & browseflag::OnlyFileSystemFolders) != 0; }
    bool WANTFOLDERS(bool on);
    bool WANTCOMPUTERS() const { return (flags_ & browseflag::Computers) != 0; }
    bool WANTCOMPUTERS(bool on);
    bool WANTPRINTERS() const { return (flags_ & browseflag::Printers) != 0; }
    bool WANTPRINTERS(bool on);

    std::uint16_t BIFLAGS() const { return flags_; }
    void BIFLAGS(std::uint16_t flags) { flags_ = flags; }
    std::int32_t STARTFOLDER() const { return startFolder_; }
    void STARTFOLDER(std::int32_t folder) { startFolder_ = folder; }
    bool SHOWSTATUS() const { return showStatus_; }
    void SHOWSTATUS(bool on) { showStatus_ = on; }
    // The dialog's title; empty keeps the dialog's own.
    const std::string& CAPTION() const { return caption_; }
    void CAPTION(std::string_view caption) { caption_ = std::string(caption); }
    // The instruction shown above the folders.
    const std::string& HELP() const { return help_; }
    void HELP(std::string_view help) { help_ = std::string(help); }

    // The flags a browse asks for: BIFLAGS, plus the status line when SHOWSTATUS.
    std::uint16_t browseFlags() const;
    // The window the dialog belongs to (nullptr: none was active).
    gui::Window* ownerWindow() const { return owner_; }

    // The dialog's callback: on the initialisation message (1) it gives the dialog window the
    // caption when one was handed over. Always answers 0.
    static int _DATEIORDNERCALLBACKPROC(QWidget* dialog, unsigned message, std::intptr_t param,
                                        const std::string* caption);

private:
    gui::Window* owner_;
    std::uint16_t flags_ = 0;
    std::int32_t startFolder_;
    bool showStatus_ = false;
    std::string caption_;
    std::string help_;
    std::string folderName_;
    std::string folderPath_;
};

}  // namespace fw
