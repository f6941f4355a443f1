#pragma once
// ScriptedModalDriver: a modal driver that answers from a script instead of the user, and
// records everything it was asked to show. Tests use it through gui::test::ModalScript
// (modalscript.h), which also installs it and turns its complaints into test failures.
//
// The script is a queue of expectations, answered in order: a message box and the button to
// answer it with, a file or folder to choose (or a cancel), a printer set-up to accept or
// cancel, a colour, a modal dialog with a function that fills its controls and ends it (by
// clicking a button, say). Whatever comes that the script does not expect next — another kind,
// a box whose text does not contain what the script names, a dialog of another class, or
// anything at all once the queue is empty — is reported to the failure reporter and answered
// as cancel, so that the code under test ends instead of waiting.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/modaldriver.h"

namespace gui {

enum class ModalKind { MessageBox, OpenFile, SaveFile, Folder, PrinterSetup, Color, Dialog };

// What the driver was asked to show.
struct ShownModal {
    ModalKind kind = ModalKind::MessageBox;
    std::string title;               // box title, dialog caption, file dialog caption
    std::string text;                // box text, folder instruction
    std::vector<std::string> items;  // the lines a box lists below its text
    BoxKind boxKind = BoxKind::Information;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer onReturn = BoxAnswer::Ok;  // the button a box's Return presses
    std::string dialogClass;             // class name of a dialog
    std::string folder;                  // the folder a folder dialog starts at
    std::uint16_t options = 0;           // the option bits of a folder dialog (os::folderoption)
    std::string file;                    // the PDF file a printer set-up offers
};

class ScriptedModalDriver : public ModalDriver {
public:
    using FailureReporter = std::function<void(const std::string& message)>;
    using DialogScript = std::function<void(DialogWindow& dialog)>;

    explicit ScriptedModalDriver(FailureReporter report);
    ~ScriptedModalDriver() override;

    // --- the script ------------------------------------------------------------------------------
    // The next box, answered with `answer`; textContains: a part of its title, its text or one
    // of its items that it must show (empty: any box). whileShown runs while the box is up, before
    // it is answered (what a real box does to the window behind it, such as taking the focus).
    ScriptedModalDriver& expectBox(BoxAnswer answer, std::string textContains = {},
                                   std::function<void()> whileShown = {});
    // The next open-file / save-file / folder dialog chooses this (nothing: cancel).
    ScriptedModalDriver& expectOpenFile(std::optional<std::string> path);
    ScriptedModalDriver& expectSaveFile(std::optional<std::string> path);
    ScriptedModalDriver& expectFolder(std::optional<std::string> folder);
    // The next printer set-up; adjust (when given) changes the printer as the user would.
    ScriptedModalDriver& expectPrinterSetup(bool accept,
                                            std::function<void(QPrinter&)> adjust = {});
    ScriptedModalDriver& expectColor(std::optional<Color> color);
    // The next modal dialog: its class name or caption must be `name` (any case); script runs
    // while the dialog is shown and must end it.
    ScriptedModalDriver& expectDialog(std::string name, DialogScript script);

    const std::vector<ShownModal>& shown() const { return shown_; }
    // Expectations not used yet.
    std::size_t pending() const { return script_.size(); }
    // A readable list of the pending expectations, for failure messages.
    std::string describePending() const;

    // --- ModalDriver ---------------------------------------------------------------------------
    BoxAnswer messageBox(Window* owner, const MessageBoxRequest& request) override;
    std::optional<std::string> openFile(Window* owner, const FileRequest& request) override;
    std::optional<std::string> saveFile(Window* owner, const FileRequest& request) override;
    std::optional<std::string> chooseFolder(Window* owner,
                                            const os::FolderRequest& request) override;
    using ModalDriver::printerSetup;
    bool printerSetup(Window* owner, QPrinter& printer, const std::string& pdfFile) override;
    std::optional<Color> chooseColor(Window* owner, Color initial) override;
    int runDialog(DialogWindow& dialog) override;
    // Reported as a failure of the test.
    void programFault(const std::string& what) override;

private:
    struct Expectation {
        ModalKind kind = ModalKind::MessageBox;
        BoxAnswer answer = BoxAnswer::Ok;
        std::string match;
        std::optional<std::string> path;
        std::optional<Color> color;
        bool accept = false;
        std::function<void(QPrinter&)> adjust;
        DialogScript dialog;
        std::function<void()> whileShown;
    };

    // The next expectation when it is of the kind asked and matches; otherwise reports and
    // gives nothing (the caller then cancels).
    std::optional<Expectation> take(const ShownModal& shown);

    FailureReporter report_;
    std::deque<Expectation> script_;
    std::vector<ShownModal> shown_;
};

// "message box", "open-file dialog" ...
std::string describe(ModalKind kind);

}  // namespace gui
