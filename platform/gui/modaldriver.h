#pragma once
// ModalDriver: the one seam through which the program waits for the user — message boxes,
// the standard dialogs (open and save a file, choose a folder, printer set-up, colour) and its
// own modal dialogs.
//
// The program asks modalDriver(); in the program that is the desktop driver, which runs the
// real dialogs (message boxes with the German buttons "OK", "Abbrechen", "Ja", "Nein",
// "Wiederholen", "Ignorieren"). Tests install a ScriptedModalDriver (through
// gui::test::ModalScript) that answers from a script and records what was shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/color.h"
#include "platform/os/desktop.h"

class QDateTime;
class QDialog;
class QFileDialog;
class QMessageBox;
class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

namespace gui {

class DialogWindow;
class Window;

enum class BoxKind { Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxRequest {
    BoxKind kind = BoxKind::Information;
    std::string title;
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    // The button Return presses; none: the box's first button.
    std::optional<BoxAnswer> defaultButton;
    // Lines shown below the text in a list of their own (files a box names, one a line),
    // scrolled where they do not fit: the box fits the screen however many there are.
    std::vector<std::string> items;
};

struct FileFilter {
    std::string description;  // "Textdateien"
    std::string patterns;     // "*.rtf *.txt"
};

struct FileRequest {
    std::string caption;
    std::string folder;    // the folder shown first; empty for the current one
    std::string fileName;  // the name proposed
    std::vector<FileFilter> filters;
};

class ModalDriver {
public:
    virtual ~ModalDriver();
    // owner: the window the box belongs to (nullptr: the program).
    virtual BoxAnswer messageBox(Window* owner, const MessageBoxRequest& request) = 0;
    // The chosen file, nothing when the user cancels. A save dialog asks nothing about a file
    // that exists: its caller does, once.
    virtual std::optional<std::string> openFile(Window* owner, const FileRequest& request) = 0;
    virtual std::optional<std::string> saveFile(Window* owner, const FileRequest& request) = 0;
    virtual std::optional<std::string> chooseFolder(Window* owner,
                                                    const os::FolderRequest& request) = 0;
    // Lets the user set up the printer; false when cancelled (the printer is then unchanged).
    // pdfFile: the file offered should the user print into a PDF file instead (empty: the
    // dialog's own proposal).
    virtual bool printerSetup(Window* owner, QPrinter& printer, const std::string& pdfFile) = 0;
    bool printerSetup(Window* owner, QPrinter& printer) {
        return printerSetup(owner, printer, std::string());
    }
    virtual std::optional<Color> chooseColor(Window* owner, Color initial) = 0;
    // Runs a modal dialog until it ends and returns its result.
    virtual int runDialog(DialogWindow& dialog) = 0;
    // A fault of the program that the clerk cannot act on (a control stored into a field whose
    // width it was not held to while typing, a text the table refused because it is longer than
    // its field). The desktop names it in the program's log (os::logNote); a scripted driver
    // fails the test that caused it.
    virtual void programFault(const std::string& what);
};

// The driver in use: the installed one, else the desktop's.
ModalDriver& modalDriver();
// The desktop's driver, which runs the real dialogs.
ModalDriver& desktopModalDriver();

// Installs a driver for its lifetime and puts the previous one back afterwards.
class ScopedModalDriver {
public:
    explicit ScopedModalDriver(ModalDriver& driver);
    ~ScopedModalDriver();
    ScopedModalDriver(const ScopedModalDriver&) = delete;
    ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

private:
    ModalDriver* previous_;
};

// Lets the os layer's folder choice (os::chooseFolder) ask through the modal driver, and the
// table servers' program faults (dbf::DbSettings::programFault) reach it.
void connectDesktop();

// The program's message boxes.
BoxAnswer messageBox(Window* owner, BoxKind kind, std::string_view title, std::string_view text,
                     BoxButtons buttons = BoxButtons::Ok);
void infoBox(Window* owner, std::string_view title, std::string_view text);
void warningBox(Window* owner, std::string_view title, std::string_view text);
void errorBox(Window* owner, std::string_view title, std::string_view text);
BoxAnswer questionBox(Window* owner, std::string_view title, std::string_view text,
                      BoxButtons buttons = BoxButtons::YesNo);
// A Yes/No question with No on Return, for questions before a deletion or a change that a hasty
// Return must not set off.
BoxAnswer questionBoxNo(Window* owner, std::string_view title, std::string_view text);

// The answers a box offers, in the order of its buttons.
std::vector<BoxAnswer> answersOf(BoxButtons buttons);
// The button text of an answer ("Ja", "Nein", "Abbrechen", "OK", ...).
std::string buttonText(BoxAnswer answer);
// What closing the box without a button (Escape, close box) answers: Cancel when the box has
// it, else No, else Ignore, else its only button.
BoxAnswer escapeAnswer(BoxButtons buttons);

namespace detail {
// The box the desktop driver shows for a request, built but not shown; its items (when it has
// any) in a read-only list named "items" between the text and the buttons.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const MessageBoxRequest& request);
// The answer of a button of such a box.
BoxAnswer answerOfButton(const QMessageBox& box);
// The folder dialog the desktop driver shows for a request, built but not shown: the caption
// as its title ("Ordner suchen" without one), the instruction above the folders in any case,
// a status line naming the current folder when the request asks for one
// (os::folderoption::StatusText). Only folders of the file system are listed and can be
// chosen, which is what FileSystemOnly asks for; computers and printers have no place in the
// file system and are not offered.
std::unique_ptr<QDialog> makeFolderDialog(QWidget* parent, const os::FolderRequest& request);
// The folder chosen in such a dialog after it was accepted; empty when none was.
std::string chosenFolder(const QDialog& dialog);
// The file dialog the desktop driver shows for a request to open (save false) or save a file,
// built but not shown: Qt's own dialog with the caption, starting in the folder with the file
// name chosen, the filters offered; its list's columns German and as wide as what they show
// (showGermanFileColumns).
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request, bool save);
// The file chosen in such a dialog after it was accepted; empty when none was.
std::string chosenFile(const QFileDialog& dialog);
// Sizes ("379 Bytes", "1,5 kB") and dates ("16.12.2025 10:00") in a file dialog's list, where Qt
// writes those of the desktop's language, and the size, type and date columns as wide as what
// they show, the name taking the rest.
// Only a dialog that is Qt's own (not the desktop's) has such a list; once per dialog.
void showGermanFileColumns(QFileDialog& dialog);
// The same for every file dialog the running application shows, also those Qt opens itself
// (the print dialog's choice of its output file). Once per application.
void showGermanFileColumnsEverywhere();
QString fileSizeText(std::int64_t bytes);
QString fileDateText(const QDateTime& modified);
// The print dialog the desktop driver shows, built but not shown: for `printer`, offering
// pdfFile (when not empty) as the file to print into.
std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer,
                                              const std::string& pdfFile);
// The file the print dialog offers to print into.
std::string offeredPdfFile(const QPrintDialog& dialog);
}  // namespace detail

}  // namespace gui
