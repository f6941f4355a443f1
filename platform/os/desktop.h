#pragma once
// What the program asks of the desktop: open a document, folder or address with the handler the
// user has chosen, start a program, let the user choose a folder.
//
// All of it goes through one replaceable object, so that tests record what would have been
// opened instead of opening it: install a RecordingDesktop (recordingdesktop.h) with a
// ScopedDesktop. The program itself uses the desktop of the system, built on Qt's desktop
// services and QProcess; choosing a folder needs a dialog, which the window layer supplies
// through setFolderChooser() (this layer does not link the widgets).
//
// Nothing here passes text through a shell: addresses are encoded, program arguments are handed
// over one by one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct ProgramToStart;

// Option bits of the folder dialog, numbered as the program's folder chooser keeps them. Bits
// not named here are passed on unchanged.
namespace folderoption {
inline constexpr std::uint16_t FileSystemOnly = 0x0001;  // only folders of the file system
inline constexpr std::uint16_t StatusText = 0x0004;      // a status line under the folders
inline constexpr std::uint16_t Computers = 0x1000;       // computers of the network
inline constexpr std::uint16_t Printers = 0x2000;        // printers
}  // namespace folderoption

// What the folder dialog shows.
struct FolderRequest {
    std::string caption;        // window title; empty keeps the dialog's own
    std::string instruction;    // text above the folder tree, shown with or without a caption
    std::string startFolder;    // folder shown first; empty for the dialog's default
    std::uint16_t options = 0;  // folderoption bits
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens a local file or folder (a native path) with its registered handler.
    virtual bool openPath(const std::string& path) = 0;
    // Opens an encoded address (http:, https:, mailto:, tel:, ...).
    virtual bool openUrl(const std::string& url) = 0;
    // Starts program detached, each argument passed as one argument; workingFolder empty for
    // the current one. Only for the programs of the installation and the system (the launcher's
    // program, the calculator): a program a file of the office names is started from its file
    // as read (startProgramFile).
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) = 0;
    // Starts the program read (programstart.h) detached from what it was read from, never by
    // its path, each argument passed as one argument, in the folder it stands in.
    virtual bool startProgramFile(const ProgramToStart& program,
                                  const std::vector<std::string>& arguments) = 0;
    // The chosen folder, or nothing when the user cancels.
    virtual std::optional<std::string> chooseFolder(const FolderRequest& request) = 0;
};

// The desktop in use: the installed one, else the system's.
Desktop& desktop();

namespace detail {
// The system's desktop (Qt's desktop services and QProcess).
Desktop& systemDesktop();
}  // namespace detail

// Installs a desktop for its lifetime and puts the previous one back afterwards. The desktop
// must outlive the guard.
class ScopedDesktop {
public:
    explicit ScopedDesktop(Desktop& replacement);
    ~ScopedDesktop();
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    Desktop* previous_;
};

// The folder dialog of the window layer; the system desktop calls it. Without one, choosing a
// folder gives nothing.
using FolderChooser = std::optional<std::string> (*)(const FolderRequest& request);
void setFolderChooser(FolderChooser chooser);

// Addresses as the desktop handlers expect them.
// "mailto:" and the address, percent-encoded as UTF-8 (blanks, umlauts, "?", "&", "#", "%" are
// encoded; "@", "." and "," stay).
std::string mailUrl(std::string_view address);
// "tel:" and the number reduced to what a telephone dials: a leading "+", digits, "*" and "#"
// (encoded); blanks, "/", "-", "." and brackets are dropped, and a trunk "(0)" after an
// international prefix with it ("+49 (0)711 12 34" gives "tel:+497111234").
// Empty when the number holds no digit.
std::string telUrl(std::string_view number);
// A web address as typed ("www.firma.de") as a full, encoded address ("http://www.firma.de");
// blanks around it are dropped, international domain names are converted. Empty for an empty
// address and for anything but an http or https address.
std::string webUrl(std::string_view address);

// The program's calls. Each returns whether the desktop accepted the request.
// Opens a document or a folder; the path may be in stored form.
bool openDocument(std::string_view path);
bool openWebAddress(std::string_view address);
bool sendMail(std::string_view address);
// Dials the number through the desktop's telephone handler; false without asking anything when
// the number holds no digit.
bool dial(std::string_view number);
bool startProgram(std::string_view program, const std::vector<std::string>& arguments,
                  std::string_view workingFolder = {});
std::optional<std::string> chooseFolder(const FolderRequest& request);

}  // namespace os
