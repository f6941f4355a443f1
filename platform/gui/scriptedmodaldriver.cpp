// The test modal driver that answers each box and dialog from a script of expectations.
#include "platform/gui/scriptedmodaldriver.h"

#include <QWidget>

#include <algorithm>

#include "platform/gui/dialogwindow.h"
#include "platform/runtime/strings.h"

namespace gui {

// Answers modal requests from a queue that the expect methods fill. Each request is written down
// as a ShownModal and handed to take, which records it, removes the front expectation and compares
// the two. The answering method then turns that expectation into its reply, or into a cancel when
// take gives nothing. Expectations must therefore be queued in the order the tested code will ask,
// and before it asks; mismatches go to the reporter given at construction.
std::string describe(ModalKind kind) {
    switch (kind) {
        case ModalKind::MessageBox:
            return "message box";
        case ModalKind::OpenFile:
            return "open-file dialog";
        case ModalKind::SaveFile:
            return "save-file dialog";
        case ModalKind::Folder:
            return "folder dialog";
        case ModalKind::PrinterSetup:
            return "printer set-up";
        case ModalKind::Color:
            return "colour dialog";
        case ModalKind::Dialog:
            return "dialog";
    }
    return "modal";
}

namespace {

// Leaves out empty parts: a message box titled Save with the text Sure? reads: message box "Save":
// "Sure?".
std::string describe(const ShownModal& s) {
    std::string d = describe(s.kind);
    if (!s.dialogClass.empty()) d += " " + s.dialogClass;
    if (!s.title.empty()) d += " \"" + s.title + "\"";
    if (!s.text.empty()) d += ": \"" + s.text + "\"";
    return d;
}

// Case counts here, unlike in the comparison of dialog names in take.
bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace

// The reporter is called without a check, so it must hold a function; an empty std::function
// throws when called.
ScriptedModalDriver::ScriptedModalDriver(FailureReporter report) : report_(std::move(report)) {}

ScriptedModalDriver::~ScriptedModalDriver() = default;

ScriptedModalDriver& ScriptedModalDriver::expectBox(BoxAnswer answer, std::string textContains,
                                                    std::function<void()> whileShown) {
    Expectation e;
    e.kind = ModalKind::MessageBox;
    e.answer = answer;
    e.match = std::move(textContains);
    e.whileShown = std::move(whileShown);
    script_.push_back(std::move(e));
    // Returning the driver lets a test chain its expectations in the order they will be used.
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectOpenFile(std::optional<std::string> path) {
    Expectation e;
    e.kind = ModalKind::OpenFile;
    // An empty optional is kept as it is and later becomes the reply itself, which means cancel.
    e.path = std::move(path);
    script_.push_back(std::move(e));
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectSaveFile(std::optional<std::string> path) {
    Expectation e;
    e.kind = ModalKind::SaveFile;
    e.path = std::move(path);
    script_.push_back(std::move(e));
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectFolder(std::optional<std::string> folder) {
    Expectation e;
    e.kind = ModalKind::Folder;
    e.path = std::move(folder);
    script_.push_back(std::move(e));
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectPrinterSetup(
    bool accept, std::function<void(QPrinter&)> adjust) {
    Expectation e;
    e.kind = ModalKind::PrinterSetup;
    e.accept = accept;
    // Runs only when accept is true; for a cancelled set-up it is ignored.
    e.adjust = std::move(adjust);
    script_.push_back(std::move(e));
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectColor(std::optional<Color> color) {
    Expectation e;
    e.kind = ModalKind::Color;
    e.color = color;
    script_.push_back(std::move(e));
    return *this;
}

ScriptedModalDriver& ScriptedModalDriver::expectDialog(std::string name, DialogScript script) {
    Expectation e;
    e.kind = ModalKind::Dialog;
    e.match = std::move(name);
    e.dialog = std::move(script);
    script_.push_back(std::move(e));
    return *this;
}

// Lists what take has not yet removed, for example: message box "Save", folder dialog.
std::string ScriptedModalDriver::describePending() const {
    std::string list;
    for (const Expectation& e : script_) {
        if (!list.empty()) list += ", ";
        list += describe(e.kind);
        if (!e.match.empty()) list += " \"" + e.match + "\"";
    }
    return list;
}

std::optional<ScriptedModalDriver::Expectation> ScriptedModalDriver::take(const ShownModal& s) {
    // Recorded before any check, so shown() also holds the requests that were not expected.
    shown_.push_back(s);
    if (script_.empty()) {
        report_("unexpected " + describe(s) + " (the script expects nothing more)");
        return std::nullopt;
    }
    Expectation e = std::move(script_.front());
    // The expectation is used up even when it does not fit. With a box and then a folder queued, a
    // folder request uses up the box and is reported; a second folder request then fits.
    script_.pop_front();
    if (e.kind != s.kind) {
        report_("unexpected " + describe(s) + " (the script expects a " + describe(e.kind) + ")");
        return std::nullopt;
    }
    if (!e.match.empty()) {
        // A dialog must match by its whole class name or caption, in any case; a box needs just a
        // part of its title, text or one item. The file, folder, printer and colour expectations
        // set no match and are compared by kind alone.
        const bool matches =
            s.kind == ModalKind::Dialog
                ? rt::upper(e.match) == rt::upper(s.dialogClass) ||
                      rt::upper(e.match) == rt::upper(s.title)
                : contains(s.title, e.match) || contains(s.text, e.match) ||
                      std::any_of(s.items.begin(), s.items.end(),
                                  [&](const std::string& item) { return contains(item, e.match); });
        if (!matches) {
            report_("unexpected " + describe(s) + " (the script expects \"" + e.match + "\")");
            return std::nullopt;
        }
    }
    return e;
}

BoxAnswer ScriptedModalDriver::messageBox(Window*, const MessageBoxRequest& request) {
    ShownModal s;
    s.kind = ModalKind::MessageBox;
    s.title = request.title;
    s.text = request.text;
    s.items = request.items;
    s.boxKind = request.kind;
    s.buttons = request.buttons;
    // Without a default button Return presses the first one offered, so answersOf must give at
    // least one answer.
    s.onReturn = request.defaultButton.value_or(answersOf(request.buttons).front());
    const std::optional<Expectation> e = take(s);
    if (!e) return escapeAnswer(request.buttons);
    // Runs before the answer is looked up, so its effects happen even if the box lacks the
    // expected button.
    if (e->whileShown) e->whileShown();
    // The scripted answer counts only if the box offers it: Yes on a box with just Ok is reported,
    // and the escape answer is returned.
    for (BoxAnswer offered : answersOf(request.buttons))
        if (offered == e->answer) return e->answer;
    report_(describe(s) + " has no button \"" + buttonText(e->answer) + "\"");
    return escapeAnswer(request.buttons);
}

std::optional<std::string> ScriptedModalDriver::openFile(Window*, const FileRequest& request) {
    ShownModal s;
    s.kind = ModalKind::OpenFile;
    s.title = request.caption;
    const std::optional<Expectation> e = take(s);
    // No value means cancel in both cases, but only a request that take refused has been reported.
    return e ? e->path : std::nullopt;
}

std::optional<std::string> ScriptedModalDriver::saveFile(Window*, const FileRequest& request) {
    ShownModal s;
    s.kind = ModalKind::SaveFile;
    s.title = request.caption;
    const std::optional<Expectation> e = take(s);
    return e ? e->path : std::nullopt;
}

std::optional<std::string> ScriptedModalDriver::chooseFolder(Window*,
                                                             const os::FolderRequest& request) {
    ShownModal s;
    s.kind = ModalKind::Folder;
    s.title = request.caption;
    s.text = request.instruction;
    s.folder = request.startFolder;
    s.options = request.options;
    const std::optional<Expectation> e = take(s);
    return e ? e->path : std::nullopt;
}

bool ScriptedModalDriver::printerSetup(Window*, QPrinter& printer, const std::string& pdfFile) {
    ShownModal s;
    s.kind = ModalKind::PrinterSetup;
    s.file = pdfFile;
    const std::optional<Expectation> e = take(s);
    // On a cancel the printer is left untouched.
    if (!e || !e->accept) return false;
    if (e->adjust) e->adjust(printer);
    return true;
}

// The initial colour is neither recorded nor used in the reply.
std::optional<Color> ScriptedModalDriver::chooseColor(Window*, Color) {
    ShownModal s;
    s.kind = ModalKind::Color;
    const std::optional<Expectation> e = take(s);
    return e ? e->color : std::nullopt;
}

int ScriptedModalDriver::runDialog(DialogWindow& dialog) {
    ShownModal s;
    s.kind = ModalKind::Dialog;
    s.title = dialog.caption();
    s.dialogClass = dialog.className();
    const std::optional<Expectation> e = take(s);
    // The dialog is ended before its result is read, here with 0, so that the caller gets a
    // finished dialog even without a script.
    if (!e || !e->dialog) {
        dialog.endDialog(0);
        return dialog.result();
    }
    // Shown as the user would see it, but without a loop of its own: the script acts now.
    if (QWidget* frame = dialog.frameWidget()) frame->show();
    // The expectation has already left the queue, so the script may open further boxes or dialogs;
    // they take the expectations queued behind this one.
    e->dialog(dialog);
    // A script that returns with the dialog still open is reported, and the dialog ends with 0
    // instead of waiting.
    if (!dialog.isEnded()) {
        report_(describe(s) + " was not ended by its script");
        dialog.endDialog(0);
    }
    return dialog.result();
}

void ScriptedModalDriver::programFault(const std::string& what) {
    report_("program fault: " + what);
}

}  // namespace gui
