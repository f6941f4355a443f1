// The system details of an error, opened from the error dialog: codes, problem file, folders, PATH.
#include "main/shell/dlgerroroscode.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "main/shell/errorruntime.h"
#include "main/shell/osversion.h"
#include "platform/gui/form.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"

namespace {

using gui::ControlKind;
using gui::ControlRow;

// Captions are final texts here, not placeholders: no code below changes a label after the form is
// built.
constexpr ControlRow label(int id, const char* name, const char* caption, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = 12};
}

// Has no text, so an edit is empty until the constructor or REFRESH fills it. Disabled, because
// the values are for reading only.
constexpr ControlRow field(int id, const char* name, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 12,
            .style = gui::style::Disabled};
}

// The edits share one right edge: 140 + 186 and 86 + 240 both give 326; only the short error level
// field ends earlier. The PATH edit is written out instead of using field(), since it needs a
// height of 36 and must not carry the disabled style, or it could not be scrolled.
constexpr ControlRow kDlgerroroscodeRows[] = {
    label(100, "TXTERRORLEVEL", "Error Level", 6, 6, 46),
    field(101, "SLEERRORLEVEL", 140, 6, 33),
    label(102, "TXTDOSERROR", "DOS Error des Error Blocks", 6, 24, 126),
    field(103, "SLEDOSERROR", 140, 24, 186),
    label(104, "TXTGETDOSERROR", "Letzter DOS Error einer Applikation", 6, 43, 133),
    field(105, "SLEGETDOSERROR", 140, 43, 186),
    label(106, "TXTFERROR", "File Error", 6, 61, 40),
    field(107, "SLEFERROR", 86, 61, 240),
    label(108, "TXTOS", "Betriebsystem", 6, 80, 64),
    field(109, "SLEOS", 86, 80, 240),
    label(110, "TXTFPATHNAME", "Problem Datei", 6, 98, 60),
    field(111, "SLEFPATHNAME", 86, 98, 240),
    label(112, "TXTDEFAULTDIR", "ErrorLog Default Dir", 6, 116, 73),
    field(113, "SLEDEFAULTDIR", 86, 116, 240),
    label(114, "TXTDEFAULT", "Runtime Default Dir", 6, 135, 68),
    field(115, "SLEDEFAULT", 86, 135, 240),
    label(116, "TXTPATH", "Current - Path", 6, 153, 53),
    field(117, "SLEPATH", 86, 153, 240),
    label(118, "TXTDOSPATH", "DOS - Path", 6, 172, 53),
    {.id = 119,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLEDOSPATH",
     .x = 86,
     .y = 172,
     .width = 240,
     .height = 36},
    label(120, "TXTWINDOWSDIRECTORY", "Windows Dir", 5, 215, 53),
    field(121, "SLEWINDOWSDIRECTORY", 86, 215, 240),
    label(122, "TXTSYSTEMDIRECTORY", "System Dir", 6, 233, 53),
    field(123, "SLESYSTEMDIRECTORY", 86, 233, 240),
    label(124, "TXTMODULEFILENAME", "Module File", 6, 252, 53),
    field(125, "SLEMODULEFILENAME", 86, 252, 240),
    label(126, "TXTCMDLINE", "Comand Line", 6, 270, 53),
    field(127, "SLECMDLINE", 86, 270, 240),
    {.id = 128,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 133,
     .y = 289,
     .width = 66,
     .height = 18,
     .style = gui::style::DefaultButton},
};

// The OK button ends at 289 + 18 = 307, so a further row needs a greater height here as well as a
// new position for the button.
constexpr gui::FormSpec kDlgerroroscodeForm{.name = "dlgErrorOsCode_vo",
                                            .caption = "ERROR Informationen zum Betriebsystem",
                                            .width = 334,
                                            .height = 310,
                                            .controls = kDlgerroroscodeRows};

// A number right-aligned in three characters, a blank and the text of the DOS code.
std::string codeWithText(int code) {
    // Code 2 gives "  2 " and then its text, so the texts start in the same column for codes of
    // one to three digits. Code 0 is not treated specially and is passed on for its text too.
    return rt::str(code, 3) + " " + rt::dosErrString(code);
}

}  // namespace

// No commands at this level; OK is bound in the derived class.
TARVIK_COMMAND_TABLE(DLGERROROSCODE_VO, gui::DialogWindow)

DLGERROROSCODE_VO::DLGERROROSCODE_VO() : gui::DialogWindow(nullptr, true) {
    gui::buildForm(*this, kDlgerroroscodeForm);
    // Runs after buildForm, since it goes through the controls that call creates. Both edit kinds
    // get explicit colours, so the disabled fields match the PATH edit; labels and the button are
    // skipped.
    for (gui::Control* c : controls()) {
        if (c->kind() != gui::ControlKind::SingleLineEdit &&
            c->kind() != gui::ControlKind::MultiLineEdit)
            continue;
        c->setTextColor(gui::colors::black);
        c->setBackground(gui::colors::white);
    }
    // The search path is often longer than the three lines or so that fit, so the scroll bar is
    // permanently visible. The cast guards against a widget that is no scroll area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control("MLEDOSPATH")->widget()))
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

TARVIK_COMMAND_TABLE(DLGERROROSCODE, DLGERROROSCODE_VO, {"PSHOK", &DLGERROROSCODE::PSHOK})

DLGERROROSCODE::DLGERROROSCODE() {
    // Takes a snapshot: these values are read once while the dialog is constructed and are not
    // updated while it is open.
    const shell::ErrorRuntime& system = shell::errorRuntime();
    control("SLEERRORLEVEL")->setText(rt::str(shell::errorLevel(), 3));
    // This is the number the runtime holds now. It can differ from the one in SLEDOSERROR, which
    // the caller passes in for the error being shown.
    control("SLEGETDOSERROR")->setText(codeWithText(shell::dosError()));
    control("SLEOS")->setText(OSVERSION().SOSNAME());
    control("SLEFPATHNAME")->setText(shell::fPathName());
    control("SLEDEFAULTDIR")->setText(os::currentFolder());
    control("SLEDEFAULT")->setText(shell::runtimeDefault());
    control("SLEPATH")->setText(shell::runtimeSearchPath());
    // getenv returns null when the variable is not set, and a string must not be built from a null
    // pointer; the field is left empty in that case.
    const char* path = std::getenv("PATH");
    control("MLEDOSPATH")->setText(path != nullptr ? path : "");
    control("SLEWINDOWSDIRECTORY")->setText(system.windowsDirectory());
    control("SLESYSTEMDIRECTORY")->setText(system.systemDirectory());
    control("SLEMODULEFILENAME")->setText(system.moduleFileName());
    control("SLECMDLINE")->setText(system.commandLine());
    // Both numbers are still 0 here, so the two fields show code 0 with its text until the caller
    // assigns the real ones and calls REFRESH again.
    REFRESH();
}

// The setters change only the members, so this has to follow them before the new numbers can be
// seen. It may be called repeatedly; both fields are rewritten in full.
void DLGERROROSCODE::REFRESH() {
    control("SLEDOSERROR")->setText(codeWithText(dosError_));
    control("SLEFERROR")->setText(codeWithText(fileError_));
}

// There is nothing to choose, and the error dialog that opens this window does not read the
// result.
void DLGERROROSCODE::PSHOK() {
    endDialog(1);
}
