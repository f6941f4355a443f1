// The error dialog: every detail of a runtime error with its call stack; ignore, retry or abort.
#include "main/shell/dlgerrorhandler.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include "framework/aatarvik.h"
#include "framework/superprinter.h"
#include "main/shell/dlgerroroscode.h"
#include "main/shell/errorreport.h"
#include "main/shell/usererrortext.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/listbox.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace {

using gui::ControlKind;
using gui::ControlRow;

// Needs static lifetime, because the rows store its address and not a copy of the font.
constexpr gui::FontSpec kDlgerrorhandlerBold{
    .family = "MS Sans Serif", .pointSize = 8, .bold = true};

// Without a font argument the row's font pointer stays null and the row asks for no font of its
// own. The section headings pass the bold font.
constexpr ControlRow text(int id, const char* name, const char* caption, int x, int y, int width,
                          int height, const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .font = font};
}

// The fixed 58 x 14 size keeps the push buttons equal. Rows carry no enabled state here; the
// constructor of DLGERRORHANDLER switches off the choices that are not offered.
constexpr ControlRow button(int id, const char* name, const char* caption, int x, int y) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = 58,
            .height = 14};
}

// Group captions are bold without the caller asking for it, unlike text(), where the font is an
// argument.
constexpr ControlRow groupDlgerrorhandler(int id, const char* name, const char* caption, int x,
                                          int y, int width, int height) {
    return {.id = id,
            .kind = ControlKind::GroupBox,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .font = &kDlgerrorhandlerBold};
}

// The names are the keys that control() is called with further down, so renaming a row means
// changing those calls and the command table too. Most captions repeat the control's name as a
// placeholder, so a text that is neither filled nor cleared would show that name to the user. The
// stack list has the sorted style: the order on screen follows the row texts, not the order in
// which they are added.
constexpr ControlRow kDlgerrorhandlerRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTSTACK",
     .x = 6,
     .y = 25,
     .width = 226,
     .height = 64,
     .style = gui::style::Sorted},
    button(101, "PSHPRINT", "&Drucken", 6, 264),
    text(102, "TXTNETUSER", "txtNetUser", 246, 55, 160, 12),
    text(103, "TXTNETVERSION", "txtNetVersion", 353, 77, 53, 12),
    groupDlgerrorhandler(104, "GRPERRORMAIN", "Fehlerbeschreibung", 4, 3, 232, 88),
    groupDlgerrorhandler(105, "GRP1", "Fehlersystem", 240, 3, 172, 36),
    {.id = 106,
     .kind = ControlKind::FixedIcon,
     .name = "ICOAPP",
     .x = 372,
     .y = 11,
     .width = 26,
     .height = 24,
     .bitmap = "ICOERROR"},
    text(107, "TXTDATETXT", "Fehler vom", 8, 13, 38, 11),
    text(108, "TXTDATETIME", "txtDateTime", 48, 13, 68, 11),
    text(109, "TXTLOGFILE", "txtLogFile", 118, 13, 115, 11),
    text(110, "TXTAPPVER", "txtAppVer", 244, 14, 112, 11),
    text(111, "TXTAPPVERDATUM", "txtAppVerDatum", 244, 25, 112, 11),
    groupDlgerrorhandler(112, "GRPWORKSTATION", "Arbeitsstation", 240, 44, 172, 48),
    text(113, "TXTARBEITSSTATION", "txtArbeitsstation", 246, 67, 160, 11),
    text(114, "TXTNETZWERK", "txtNetzwerk", 246, 78, 100, 11),
    text(115, "TXTGENCODE", "txtGenCode", 93, 98, 320, 11),
    text(116, "TXTSEVERITY", "txtSeverity", 8, 100, 84, 11, &kDlgerrorhandlerBold),
    text(117, "TXTSUBSYSTEM", "txtSubSystem", 93, 110, 320, 11),
    text(118, "TXTSUBCODE", "txtSubCode", 93, 123, 320, 11),
    text(119, "TXTFUNCSYM", "txtFuncSym", 93, 135, 320, 11),
    text(120, "TXTDESCRIPTIONTXT", "Beschreibung", 8, 145, 83, 12, &kDlgerrorhandlerBold),
    text(121, "TXTDESCRIPTION", "txtDescription", 93, 147, 151, 24),
    text(122, "TXTFILENAME", "txtFileName", 253, 147, 159, 11),
    text(123, "TXTCANRETRY", "txtCanRetry", 253, 160, 159, 11),
    text(124, "TXTOPERATION", "txtOperation", 93, 172, 151, 11),
    text(125, "TXTFILEHANDLE", "txtFileHandle", 253, 172, 160, 11),
    text(126, "TXTOSCODE", "txtOsCode", 93, 184, 151, 11),
    text(127, "TXTARGUMENTSTXT", "Argumente", 6, 196, 83, 11, &kDlgerrorhandlerBold),
    text(128, "TXTARGNUM", "txtArgNum", 93, 196, 320, 11),
    text(129, "TXTARGNUM2", "txtArgNum2", 93, 209, 320, 11),
    button(130, "PSHOSCODE", "&OS Code", 6, 215),
    text(131, "TXTARGTYPEIS", "txtArgTypeIs", 93, 221, 151, 11),
    text(132, "TXTARGTYPEREQ", "txtArgTypeReq", 253, 221, 160, 11),
    text(133, "TXTMAXSIZE", "txtMaxSize", 93, 233, 151, 11),
    text(134, "TXTCANSUBSTITUTE", "txtCanSubstitute", 253, 233, 160, 11),
    text(135, "TXTMETHODSELF", "txtMethodSelf", 93, 246, 320, 12),
    button(136, "PSHIGNORE", "&Ignorieren", 120, 264),
    button(137, "PSHRETRY", "&Wiederholen", 206, 264),
    button(138, "PSHCANCEL", "&Abbruch", 293, 264),
};

// The widest detail rows end at 93 + 320 = 413 and the bottom buttons at 264 + 14 = 278, so the
// 416 x 279 form leaves almost no room for larger rows.
constexpr gui::FormSpec kDlgerrorhandlerForm{.name = "dlgErrorHandler_vo",
                                             .caption = "QUENDOR Tarvik-Fehlermeldung",
                                             .width = 416,
                                             .height = 279,
                                             .controls = kDlgerrorhandlerRows};

// Starts with a blank because it is appended directly to the closing bracket of the dimensions.
constexpr const char* kArrayNote = " - Inhalt von Arrays wird nicht angezeigt";

// "[3]" for an array of three elements, "[3][2]" when its first element is an array of two.
std::string dimensionPicture(const rt::Value& value) {
    // Follows the first element of each level, so an array whose rows differ in length is
    // described by its first row. An array of three pairs gives "[3]", then "[2]", and ends when
    // the next first element is no array. An empty array adds "[0]" and stops there, since it has
    // no front element to follow. The limit of 16 levels ends the walk for an array that contains
    // itself.
    std::string picture;
    const rt::Value* level = &value;
    for (int depth = 0; depth < 16 && level->isArray() && level->asArray(); ++depth) {
        const rt::Array& elements = *level->asArray();
        picture += "[" + std::to_string(elements.size()) + "]";
        if (elements.empty()) break;
        level = &elements.front();
    }
    return picture;
}

}  // namespace

namespace shell {

// Used while an error is already being shown, so a failure here must not open a further error
// dialog. The error handler is swapped for the length of the conversion and put back before
// returning; the result is usable text in every case.
std::string safeArgumentText(const rt::Value& argument) {
    // Forming the text may fail for an object of another subsystem; any error it raises ends
    // the attempt instead of reaching the error handler a second time.
    const rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::abort(); });
    // Declared outside the try block so that the value, or the replacement text from the catch
    // block, outlives it.
    std::string text;
    try {
        // Arrays are described by their dimensions and not converted. An array of three pairs
        // reads " [3][2]" followed by the note, and this text is not cut to 40 characters. A nil
        // argument gives an empty text without a conversion.
        if (argument.isArray())
            text = " " + dimensionPicture(argument) + kArrayNote;
        else
            text = rt::left(argument.isNil() ? std::string() : rt::toDisplayText(argument), 40);
    } catch (...) {
        // Catching everything lets control reach the restore below whatever the conversion throws.
        text = kArgumentTextFailed;
    }
    // Runs after success and after failure alike. Left out, the aborting handler would stay in
    // force and later errors in the program would no longer reach the handler that was set before.
    rt::setErrorHandler(previous);
    return text;
}

}  // namespace shell

// The function-local static registers the picture on the first construction; later ones do
// nothing. An object has no state of its own: constructing it is what makes the name "ICOERROR"
// known, so this must happen before a form that uses the name is built.
ICOERROR::ICOERROR() {
    static const bool registered = [] {
        gui::registerBitmap("ICOERROR", fw::AATARVIK().pixmap());
        return true;
    }();
    (void)registered;
}

// The layout class has no commands of its own; the button handlers are bound in the table of the
// derived class.
TARVIK_COMMAND_TABLE(DLGERRORHANDLER_VO, gui::DialogWindow)

DLGERRORHANDLER_VO::DLGERRORHANDLER_VO() : gui::DialogWindow(nullptr, true) {
    (void)ICOERROR();
    // Comes after the icon registration, because the form's ICOAPP row refers to the bitmap by
    // name.
    gui::buildForm(*this, kDlgerrorhandlerForm);
    // Keeps the vertical scroll bar visible even when the stack is short. The cast gives null for
    // a widget that is no scroll area, and the setting is then skipped.
    for (const char* name : {"LSTSTACK"}) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control(name)->widget()))
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

// Ties control names to handlers; a name here has to match a push button in the rows of the form.
TARVIK_COMMAND_TABLE(DLGERRORHANDLER, DLGERRORHANDLER_VO,
                     {"PSHIGNORE", &DLGERRORHANDLER::PSHIGNORE},
                     {"PSHRETRY", &DLGERRORHANDLER::PSHRETRY},
                     {"PSHCANCEL", &DLGERRORHANDLER::PSHCANCEL},
                     {"PSHOSCODE", &DLGERRORHANDLER::PSHOSCODE},
                     {"PSHPRINT", &DLGERRORHANDLER::PSHPRINT})

DLGERRORHANDLER::DLGERRORHANDLER(const rt::ErrorObject& error, int defaultFlag, int retryFlag,
                                 std::uint32_t breakCode, std::string logPath, bool logWritten)
    : error_(error), logPath_(std::move(logPath)) {
    RT_ACTIVATION("DLGERRORHANDLER:INIT");
    // The form is built with both buttons usable, so they are switched off here when the flags do
    // not allow them. The tests are for exact values: a retry flag of 1 leaves retry disabled just
    // as 0 does.
    if (defaultFlag != 1) control("PSHIGNORE")->disable();
    if (retryFlag != 2) control("PSHRETRY")->disable();
    // Abort keeps its caption whether it ends the program or returns to a recover point.
    (void)breakCode;
    gui::Control* cancel = control("PSHCANCEL");
    cancel->enable();
    cancel->setText("&Abbruch");
    cancel->setFocus();

    // The version texts that follow are literals, not read from the program, and have to be edited
    // here for a new release.
    setCaption(" Tarvik-Fehlersystem 32bit");
    control("TXTAPPVER")->setText("Version 3.2 Rel. 1");
    control("TXTAPPVERDATUM")->setText("Version vom 01.12.2002");
    // This is the moment the dialog is built, which can be later than the moment the error was
    // raised.
    control("TXTDATETIME")->setText(rt::dtoc(rt::today()) + "-" + rt::timeOfDay().text());
    // Only the label depends on logWritten. The path is kept in either case, because the printed
    // report uses it for its header and its last line.
    control("TXTLOGFILE")
        ->setText(logWritten ? "Log : " + logPath_ : std::string("Log : nicht geschrieben"));
    // No network is queried: the station field gets a constant text, and the three remaining
    // network fields are emptied so that their placeholder captions do not show.
    control("TXTARBEITSSTATION")->setText("NO NOVELL NETWORK");
    for (const char* name : {"TXTNETUSER", "TXTNETZWERK", "TXTNETVERSION"})
        control(name)->setText("");

    auto* stack = control<gui::ListBox>("LSTSTACK");
    const std::vector<rt::ActivationInfo> levels = rt::activationStack();
    // The list ends at the first level without a source file name, even if deeper levels have one.
    // With names at levels 0 and 1 and none at level 2, two rows are added; with none at level 0
    // the list stays empty.
    for (std::size_t level = 0; level < levels.size() && !levels[level].fileName.empty(); ++level)
        stack->addItem(shell::stackRow(int(level), levels[level]));

    // Reads the dialog's own copy of the error, which the initializer list has already set. The
    // DOS and file error numbers are not needed here; they are assigned after construction.
    fillDetails();
}

// Goes through the error once and gives every detail field either its text or an empty one, so no
// placeholder caption remains. A zero number or an empty string counts as not given. The exception
// is MaxSize, which is shown even as 0 for a bound error, where 0 is a meaningful size.
void DLGERRORHANDLER::fillDetails() {
    const rt::ErrorObject& e = error_;
    gui::Control* severity = control("TXTSEVERITY");
    // Any severity that is neither a warning nor catastrophic is shown as a plain "FEHLER". Red is
    // set for everything but a warning, which keeps the control's normal colour.
    if (e.severity == rt::kSeverityWarning) {
        severity->setText("WARNUNG");
    } else {
        severity->setTextColor(gui::colors::red);
        severity->setText(e.severity == rt::kSeverityCatastrophic ? "FEHLER(CAT)" : "FEHLER");
    }

    // The text is formed before the call, even when the condition is false, and is then thrown
    // away. Each text expression must therefore also work for a missing value; this is why the
    // MethodSelf text tests for nil a second time.
    const auto set = [this](const char* name, bool condition, const std::string& text) {
        control(name)->setText(condition ? text : std::string());
    };
    set("TXTGENCODE", e.genCode != 0,
        "GenCode " + std::to_string(e.genCode) + " -> " + rt::errString(e.genCode));
    set("TXTSUBSYSTEM", !e.subSystem.empty(), "SubSystem -> " + e.subSystem);
    set("TXTSUBCODE", e.subCode != 0,
        "SubCode " + std::to_string(e.subCode) +
            (e.subCodeText.empty() ? std::string() : " -> " + e.subCodeText));
    std::string funcSym;
    if (!e.funcSym.empty())
        funcSym = "FuncSym -> " + rt::alltrim(e.funcSym) + " FuncPtr " + e.funcPtr;
    // The caller is named only when it differs from the failing function. With funcSym "A" and
    // callFuncSym "B" the line ends in " called from : B"; with both "A" that part is left out.
    // With funcSym empty, the caller part stands alone.
    if (!e.callFuncSym.empty() && e.callFuncSym != e.funcSym)
        funcSym += " called from : " + e.callFuncSym;
    set("TXTFUNCSYM", true, funcSym);
    // The engine's description goes to the log; the user reads what it means, in German.
    const std::string description = shell::userErrorText(e);
    set("TXTDESCRIPTION", !description.empty(), description);
    set("TXTFILENAME", !e.fileName.empty(), rt::left(e.fileName, 40));
    set("TXTOPERATION", !e.operation.empty(), e.operation);
    set("TXTCANRETRY", e.canRetry, "CanRetry YES Tries : " + std::to_string(e.tries));
    set("TXTOSCODE", e.osCode != 0,
        "OsCode " + std::to_string(e.osCode) + " = " + rt::dosErrString(e.osCode));
    set("TXTFILEHANDLE", e.fileHandle != 0, "FileHandle " + std::to_string(e.fileHandle));
    set("TXTARGNUM", e.argNum != 0, "ArgNum -> " + std::to_string(e.argNum));

    // Type and text start from the error's own argument. They are replaced below when the argument
    // number leads to an entry in the argument list.
    int type = e.argType;
    std::string argText =
        e.arg.isNil() ? std::string() : rt::alltrim(rt::left(rt::toDisplayText(e.arg), 40));
    // ArgNum counts from 1, so 2 selects args[1]. The test rejects 0, negative numbers and numbers
    // beyond the list before the index is formed; the error's own argument then stays in use. A
    // value found this way has a text even if it is nil, because the " is in ArgNum ->" part is
    // never empty.
    if (e.argNum > 0 && std::size_t(e.argNum) <= e.args.size()) {
        const rt::Value& named = e.args[std::size_t(e.argNum - 1)];
        type = rt::typeCodeOf(named);
        argText = " is in ArgNum ->" + shell::safeArgumentText(named);
    }
    set("TXTARGNUM2", !argText.empty(), "Arg -> " + argText);
    set("TXTARGTYPEIS", type != 0, "ist Typ -> " + rt::typeString(type));
    set("TXTARGTYPEREQ", e.argTypeReq != 0 && e.argTypeReq != e.argType,
        "muß Typ -> " + rt::typeString(e.argTypeReq));
    set("TXTMAXSIZE", e.maxSize != 0 || e.genCode == rt::kGenBound,
        "MaxSize -> " + std::to_string(e.maxSize));
    set("TXTMETHODSELF", !e.methodSelf.isNil(),
        "MethodSelf -> " +
            (e.methodSelf.isNil() ? std::string() : rt::toDisplayText(e.methodSelf)));
    set("TXTCANSUBSTITUTE", e.canSubstitute,
        "CanSubstitute -> " + rt::typeString(e.substituteType));
}

// The three choices differ only in the number handed to endDialog, which the caller reads as
// result(). Nothing is ignored or retried here; that is left to the caller.
void DLGERRORHANDLER::PSHIGNORE() {
    endDialog(1);
}

void DLGERRORHANDLER::PSHRETRY() {
    endDialog(2);
}

// Shares its 0 with the close box, so closing the window counts as an abort.
void DLGERRORHANDLER::PSHCANCEL() {
    endDialog(0);
}

// The order matters: the setters only store the numbers, and the constructor has already filled
// both fields from zeros. Without REFRESH the details would show code 0 instead of this dialog's
// numbers. The window is modal, so the local object lasts until the user closes it.
void DLGERRORHANDLER::PSHOSCODE() {
    DLGERROROSCODE details;
    details.SIDOSERROR(dosError_);
    details.SIFERROR(fileError_);
    details.REFRESH();
    details.show();
}

// Only queues the lines; the caller must have a valid printer and start the job afterwards. Frame,
// line thickness and font are set before the first text so that they apply to the whole report.
// The call stack is requested at this point and is not taken from the list in the dialog, while
// the error and its two system numbers come from the dialog's members.
void DLGERRORHANDLER::queueReport(fw::SUPERPRINTER& printer) const {
    printer.LINETHICK(10);
    printer.PRINTFRAME(true);
    printer.SETFONT("FONTMODERN12", report::predefinedPrinterFont(2));
    printer.QCRLFOUT(GETLOGHEADER(logPath_));
    printer.DRAWLINE();
    printer.QCRLFOUT("Dokumenation zur F E H L E R M E L D U N G ");
    printer.DRAWLINE();
    for (const std::string& line : shell::programLines()) printer.QCRLFOUT(line);
    printer.DRAWLINE();
    printer.QCRLFOUT(GETCALLINGSTACK());
    printer.DRAWLINE();
    printer.QCRLFOUT(GETERRORDESCRIPTION(error_));
    printer.DRAWLINE();
    printer.QCRLFOUT(GETOSINFO(dosError_, fileError_));
    printer.DRAWLINE();
    printer.QOUT("End logfile " + logPath_);
}

// The log path is also what the printer object is constructed with. The report is sent to the
// device in one START after all its lines are queued.
void DLGERRORHANDLER::PSHPRINT() {
    RT_ACTIVATION("DLGERRORHANDLER:PSHPRINT");
    // A printing device of its own: the printer set-up is shown first.
    fw::SUPERPRINTER printer(logPath_);
    // An invalid printer skips both queueing and starting, and the error dialog simply stays open.
    if (printer.isValid()) {
        queueReport(printer);
        printer.START();
    }
    // Outside the condition, so that the printer object is also closed down when no valid printer
    // was set up.
    printer.DESTROY();
}
