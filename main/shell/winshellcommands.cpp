// WINSHELL: the command methods and the program end.

#include <QCoreApplication>
#include <QPrinter>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/dlgabout.h"
#include "framework/dtawindow.h"
#include "framework/inifile.h"
#include "main/backup/backuprestore.h"
#include "main/schema/dateien.h"
#include "framework/dlgreorganisation.h"
#include "main/shell/dlgabout.h"
#include "main/shell/dtastart.h"
#include "main/shell/fundiv.h"
#include "main/shell/globalstore.h"
#include "main/shell/helpfiles.h"
#include "main/shell/programnames.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/winshell.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/screen.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace {

// The insurance portal the tile "Assekuranz" opens, and where the commission program can be
// had; settings of this installation.
constexpr const char* kPortalAddress = "https://portal.quendor.example/assekuranz";
// This text stands in the middle of the notice shown by DATEIABRECHNUNG: the line before it begins
// the sentence and the line after it ends it, so a new wording must still fit between the two.
constexpr const char* kDownloadLine =
    "steht im Internet unter https://www.quendor.example/download";

constexpr const char* kCrLf = "\r\n";

// The lines joined by CR LF, as the program's message texts are.
std::string joinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        // The break goes in only once there is text before it: "A" and "B" give A, CR LF, B, with
        // nothing after the last line. An empty line in the middle keeps its place, while an empty
        // first line adds neither text nor break.
        if (!text.empty()) text.append(kCrLf);
        text.append(line);
    }
    return text;
}

// Only the name is put in upper case; the extension is compared as it stands, so callers pass it
// in capitals with its dot, four characters in all. "Brief.rtf" yields ".RTF" and matches, while a
// name of three characters or fewer fails the length test.
bool endsWithIgnoringCase(const std::string& name, std::string_view extension) {
    return rt::length(name) > 3 && rt::upper(rt::right(name, 4)) == extension;
}

}  // namespace

// Ties the command names to the methods, with the table of ShellWindow handed over beside them.
// Where a method also has an overload with parameters, the cast to M picks the one without. The
// name in the table is plain text that the compiler does not check against the method, so both
// must be changed together.
const gui::CommandTable& WINSHELL::classCommands() {
    using M = void (WINSHELL::*)();
    // Built at the first call and shared by all later ones, so the reference returned stays valid
    // until the program ends.
    static const gui::CommandTable table = gui::CommandTable::of<WINSHELL>(
        "WINSHELL", &gui::ShellWindow::classCommands(),
        {
            {"DATEIADRESSEN", static_cast<M>(&WINSHELL::DATEIADRESSEN)},
            {"DATEIADRESSENSELEKTION", &WINSHELL::DATEIADRESSENSELEKTION},
            {"DATEIEINSTELLUNGEN", &WINSHELL::DATEIEINSTELLUNGEN},
            {"DATEIENDE", &WINSHELL::DATEIENDE},
            {"DATEIGESELLSCHAFTEN", static_cast<M>(&WINSHELL::DATEIGESELLSCHAFTEN)},
            {"DATEINEU", &WINSHELL::DATEINEU},
            {"DATEIOEFFNEN", &WINSHELL::DATEIOEFFNEN},
            {"DATEIPRINTERSETUP", &WINSHELL::DATEIPRINTERSETUP},
            {"DATEIREORGANISATION", static_cast<M>(&WINSHELL::DATEIREORGANISATION)},
            {"DATEIRTFOEFFNEN", &WINSHELL::DATEIRTFOEFFNEN},
            {"DATEISTART", &WINSHELL::DATEISTART},
            {"DATEITERMIN", &WINSHELL::DATEITERMIN},
            {"DATEITEXTVERARBEITUNG", static_cast<M>(&WINSHELL::DATEITEXTVERARBEITUNG)},
            {"DATEIVERGLEICH", &WINSHELL::DATEIVERGLEICH},
            {"DATEIVERMITTLER", static_cast<M>(&WINSHELL::DATEIVERMITTLER)},
            {"FENSTERALLESCHLIESSEN", &WINSHELL::FENSTERALLESCHLIESSEN},
            {"FENSTERNEBENEINANDER", &WINSHELL::FENSTERNEBENEINANDER},
            {"FENSTERUNTEREINANDER", &WINSHELL::FENSTERUNTEREINANDER},
            {"HILFEINDEX", &WINSHELL::HILFEINDEX},
            {"HILFEUEBER", &WINSHELL::HILFEUEBER},
            {"HILFEUPDATE", &WINSHELL::HILFEUPDATE},
            {"DATEISCHNELLSUCHE", &WINSHELL::DATEISCHNELLSUCHE},
            {"DATEIIMPORT", &WINSHELL::DATEIIMPORT},
            {"DATEIMEMO", &WINSHELL::DATEIMEMO},
            {"DATEIMEMO2", &WINSHELL::DATEIMEMO2},
            {"DATEIMEMONEU", &WINSHELL::DATEIMEMONEU},
            {"DATEIMEMOKALENDER", &WINSHELL::DATEIMEMOKALENDER},
            {"REFRESHSTATUSBAR", &WINSHELL::REFRESHSTATUSBAR},
            {"DATEIWAEHRUNGSRECHNER", &WINSHELL::DATEIWAEHRUNGSRECHNER},
            {"DATEIAUSWERTUNGEN", &WINSHELL::DATEIAUSWERTUNGEN},
            {"DATEIASSEKURANZ", &WINSHELL::DATEIASSEKURANZ},
            {"DATEIABRECHNUNG", &WINSHELL::DATEIABRECHNUNG},
            {"DATEIBACKUP", &WINSHELL::DATEIBACKUP},
            {"FARBENDEFINIEREN", &WINSHELL::FARBENDEFINIEREN},
            {"DATEIVEXPORT", &WINSHELL::DATEIVEXPORT},
        });
    return table;
}

// Looks for a child of the class first and makes a window only when there is none. For a window
// that is already open, the arguments and the centring go unused, so a page asked for then does
// not reach it through this call. The result is nullptr when no window could be created.
gui::Window* WINSHELL::openOrActivate(std::string_view className,
                                      const std::vector<rt::Value>& arguments, bool centred,
                                      bool waitPointer) {
    // The guard sits in an optional because it has to last until the method returns; declared
    // inside the if, it would end there, before the window is made.
    std::optional<gui::ScopedWaitCursor> wait;
    if (waitPointer) wait.emplace();
    if (gui::Window* open = FINDCHILDCLASS(className)) {
        // An open window keeps its page; a window with TOTOP of its own positions itself.
        if (open->hasCommand("TOTOP")) {
            open->runCommand("TOTOP");
        } else {
            open->toTop();
        }
        return open;
    }
    gui::Window* created = shell::createWindow(className, *this, arguments);
    if (created == nullptr) return nullptr;
    created->show();
    if (centred) {
        // A DTAWINDOW brings a centring of its own, CENTER2; the cast tells it apart from other
        // windows, which take the general center().
        if (auto* dataWindow = dynamic_cast<fw::DTAWINDOW*>(created)) {
            dataWindow->CENTER2();
        } else {
            created->center();
        }
    }
    return created;
}

// The form the command table reaches; a nil page stands for none asked for. DATEIGESELLSCHAFTEN
// and DATEIVERMITTLER are split in the same way.
void WINSHELL::DATEIADRESSEN() {
    DATEIADRESSEN(rt::Value());
}

void WINSHELL::DATEIADRESSEN(const rt::Value& page) {
    if (!commandAvailable("DATEIADRESSEN")) return;
    GETSETGLOBAL("ADRTEMP", false);
    // Must be asked before openOrActivate, since afterwards a window of the class is found whether
    // it was there before or has just been made. Only one that was there before is told to refresh
    // its search.
    const bool wasOpen = FINDCHILDCLASS("DTAADRESS") != nullptr;
    gui::Window* window = openOrActivate("DTAADRESS", {page}, /*centred=*/true, true);
    if (wasOpen && window != nullptr && SCHNELLSUCHEADRESSE == 1 &&
        window->hasCommand("REFRESHSUCHE")) {
        window->runCommand("REFRESHSUCHE");
    }
}

// Works with the same DTAADRESS window as DATEIADRESSEN, but sets ADRTEMP to true and passes 1 as
// the argument. Of these two commands the one run last decides ADRTEMP, even when the window was
// already open and got no new argument.
void WINSHELL::DATEIADRESSENSELEKTION() {
    if (!commandAvailable("DATEIADRESSENSELEKTION")) return;
    GETSETGLOBAL("ADRTEMP", true);
    openOrActivate("DTAADRESS", {1}, /*centred=*/false, true);
}

void WINSHELL::DATEIEINSTELLUNGEN() {
    if (!commandAvailable("DATEIEINSTELLUNGEN")) return;
    openOrActivate("TABEINSTELL", {}, /*centred=*/false, /*waitPointer=*/false);
}

// The backup call has to return before close() is reached, since it works with this window and its
// data context. The inner block ends the wait pointer before the window closes.
void WINSHELL::DATEIENDE() {
    schema::BackupContext ctx;
    ctx.data = buildContext();
    {
        gui::ScopedWaitCursor wait;
        schema::backupAtProgramEnd(ctx, this);
    }
    close();
}

void WINSHELL::DATEIGESELLSCHAFTEN() {
    DATEIGESELLSCHAFTEN(rt::Value());
}

void WINSHELL::DATEIGESELLSCHAFTEN(const rt::Value& page) {
    if (!commandAvailable("DATEIGESELLSCHAFTEN")) return;
    openOrActivate("DTAGESELL", {page}, /*centred=*/true, true);
}

void WINSHELL::DATEINEU() {
    if (!commandAvailable("DATEINEU")) return;
    gui::infoBox(this, "Hinweis zu Textvorlagen",
                 joinLines({"Bei der Erstellung einer Textvorlage ist es nicht notwendig",
                            "zusätzliche Einstellungen für Adressfelder oder ähnliches zu",
                            "berücksichtigen. Somit können Sie Ihren Vorlagetext direkt am",
                            "Seitenanfang beginnen. Wenn Sie zukünftig einen Brief mit Hilfe",
                            "einer Textvorlage erstellen, wird die jeweils aktuelle Adresse",
                            "automatisch eingefügt. "}));
    // Two places wide, leading blank removed; from the hundredth text on the whole number.
    const std::string number = untitledCounter_ < 100 ? rt::ltrim(rt::str(untitledCounter_, 2))
                                                      : rt::ntrim(untitledCounter_, 0);
    // A counter of 7 is padded to two places, loses its blank and gives "Unbenannt 7"; 100 takes
    // the other branch and gives "Unbenannt 100".
    if (gui::Window* editor =
            shell::createWindow("RTFEDITOR", *this, {rt::Value("Unbenannt " + number)})) {
        editor->show();
    }
    // Counts on even when no editor could be made, so the next new text gets another number in
    // either case.
    ++untitledCounter_;
}

void WINSHELL::DATEIOEFFNEN() {
    if (!commandAvailable("DATEIOEFFNEN")) return;
    gui::FileRequest request;
    request.folder = PROGRAMMPFAD;
    request.filters = {{"Tabellen", "*.dbf"}};
    const auto chosen = gui::modalDriver().openFile(this, request);
    // Two cases open nothing: no value at all, and a value that is an empty name.
    if (chosen && !chosen->empty()) DOOPENFILE(*chosen);
}

// Tests the extension itself, because the filter of the file dialog does not bind other callers.
// Any other file is passed over without a word, whereas DOOPENFILERTF tells the user.
void WINSHELL::DOOPENFILE(const std::string& fileName) {
    if (endsWithIgnoringCase(fileName, ".DBF")) NEWDATAWINDOW(fileName);
}

void WINSHELL::DATEIRTFOEFFNEN() {
    if (!commandAvailable("DATEIRTFOEFFNEN")) return;
    gui::FileRequest request;
    request.folder = GETSETGLOBAL("PATHTEXTE").asString();
    request.filters = {{"RTF-Dokumente", "*.rtf"}};
    const auto chosen = gui::modalDriver().openFile(this, request);
    if (chosen && !chosen->empty()) DOOPENFILERTF(*chosen, false);
}

// The read-only wish is passed on to the editor as its second argument; DATEIRTFOEFFNEN asks for
// false. A name with another extension ends in the message box, before an editor is made.
void WINSHELL::DOOPENFILERTF(const std::string& fileName, bool readOnly) {
    if (!endsWithIgnoringCase(fileName, ".RTF")) {
        gui::messageBox(this, gui::BoxKind::Information, "File Open Error",
                        "Cannot open " + fileName + " - Not a RTF file");
        return;
    }
    if (gui::Window* editor = shell::createWindow("RTFEDITOR", *this, {fileName, readOnly})) {
        editor->show();
    }
}

void WINSHELL::DATEIPRINTERSETUP() {
    QPrinter printer;
    gui::modalDriver().printerSetup(this, printer);
}

void WINSHELL::DATEIREORGANISATION() {
    DATEIREORGANISATION(rt::Value());
}

void WINSHELL::DATEIREORGANISATION(const rt::Value& argument) {
    // Called with any argument at all (the settings window passes one), one further window may
    // stay open; nil stands for "no argument".
    const int tolerance = argument.isNil() ? 0 : 1;
    // Cleared before the dialog, so that a cancelled run counts as not completed and the success
    // of an earlier run does not linger.
    lastReorganisationCompleted_ = false;
    std::string kind;
    // The first start asks nothing and takes the kind "Voll". Otherwise a dialog result other than
    // 1 ends the method here, before the settings window is touched or a run is made.
    if (ERSTSTART) {
        kind = "Voll";
    } else {
        schema::DLGREORGANISATION dialog(this);
        dialog.show();
        if (dialog.result() != 1) return;
        kind = dialog.CART();
    }
    gui::ScopedWaitCursor wait;
    // The settings window may stay open during a run; it lets go of its tables meanwhile.
    auto* settings = dynamic_cast<TABEINSTELL*>(FINDCHILDCLASS("TABEINSTELL"));
    // True only when a settings window was found and releaseTables() reported success; only then
    // are its tables reopened after the run.
    const bool released = settings != nullptr && settings->releaseTables();
    schema::DATEIEN run(this, buildContext());
    run.ANLEGEN(this, tolerance, kind);
    lastReorganisationCompleted_ = run.outcome() == schema::DATEIEN::Outcome::Completed;
    // The window is looked up anew because it may have gone during the run. The old pointer is
    // merely compared until the match is certain, and only then followed.
    if (released && FINDCHILDCLASS("TABEINSTELL") == settings) settings->reopenTables();
    // The progress dialog closes without a word; a run the user started is told its end (the
    // first start's own run ends in the start window). Tables whose hidden records stayed
    // hidden are named after any run that worked on them, and a run that left tables as they
    // were names them instead of calling itself done, the first start's too.
    const std::string& kept = run.keptRecordsNotice();
    const std::string notBuilt = run.notBuiltNotice();
    // The blank line belongs to the notice, so that without kept records the texts below end
    // without trailing breaks.
    const std::string keptLines = kept.empty() ? std::string() : "\r\n\r\n" + kept;
    // The first case that fits wins. Tables left unbuilt bring the warning even when the outcome
    // is Completed; next comes the success message, except on the first start; last, kept records
    // alone are still named. A run that did not complete and has neither notice ends here without
    // a message.
    if (!notBuilt.empty()) {
        gui::warningBox(this, "Reorganisation", notBuilt + keptLines);
    } else if (lastReorganisationCompleted_ && !ERSTSTART) {
        gui::infoBox(this, "Reorganisation",
                     "Die Reorganisation der Daten ist abgeschlossen." + keptLines);
    } else if (!kept.empty()) {
        gui::infoBox(this, "Reorganisation", kept);
    }
}

// Opens the start window, then the reminders if the settings want them, then runs the contract
// renewal if it is due. When the start window is already open it is only brought to the front, and
// neither of the other two steps is repeated.
void WINSHELL::DATEISTART() {
    fw::INIFILE ini(shell::settingsFile(shell::kTarvikIni));
    const std::string mode = shell::startDisplayMode(ini.GETSTRING("Grafik", "Hoch"),
                                                     gui::screenWidth(), gui::screenHeight());
    if (gui::Window* open = FINDCHILDCLASS("DTASTART")) {
        open->toTop();
        return;
    }
    const std::string memoStart = ini.GETSTRING("Memo", "Start");
    auto* start = new DTASTART(this, rt::Value(), mode);
    start->deleteWhenDestroyed();
    start->show();
    // DATEIMEMO tests its own availability, so the "Ja" in the settings does not open the
    // reminders where that command is barred.
    if (memoStart == "Ja") DATEIMEMO();

    const rt::Date last = rt::ctod(ini.GETSTRING("Vertragspruefung", "LetzterZugriff"));
    // Compared for inequality, so a stored date in the future starts the renewal too. With
    // yesterday stored it runs and today is written; a second start on the same day finds today
    // and skips it. If the routine did not run, the old date stays and the next start tries again.
    if (last != rt::today()) {
        // The date is written only when the renewal really ran, so that a program without it
        // does not claim a check that never happened.
        if (shell::runRoutine("VERTRAGSVERLAENGERUNG", *this))
            ini.WRITESTRING("Vertragspruefung", "LetzterZugriff", rt::dtoc(rt::today()));
    }
}

void WINSHELL::DATEITERMIN() {
    if (!commandAvailable("DATEITERMIN")) return;
    openOrActivate("DTATERMIN", {}, /*centred=*/false, true);
}

void WINSHELL::DATEITEXTVERARBEITUNG() {
    DATEITEXTVERARBEITUNG(std::string());
}

void WINSHELL::DATEITEXTVERARBEITUNG(const std::string& fileName, const std::string& title) {
    if (!commandAvailable("DATEITEXTVERARBEITUNG")) return;
    gui::ScopedWaitCursor wait;
    shell::runRoutine("BUILDTOOLBAR", *this);
    // An empty file name is handed on as nil rather than as an empty text, while the title is
    // passed as text even when it is empty.
    const rt::Value name = fileName.empty() ? rt::Value() : rt::Value(fileName);
    if (gui::Window* editor =
            shell::createWindow("RTFEDITOR", *this, {name, rt::Value(false), rt::Value(title)}))
        editor->show();
}

void WINSHELL::DATEIVERGLEICH() {
    if (!commandAvailable("DATEIVERGLEICH")) return;
    shell::runDialog("DLGMELDUNG", nullptr);
}

void WINSHELL::DATEIVERMITTLER() {
    DATEIVERMITTLER(rt::Value());
}

void WINSHELL::DATEIVERMITTLER(const rt::Value& page) {
    if (!commandAvailable("DATEIVERMITTLER")) return;
    // With the master password active, only a dialog result of 1 leads on; a dialog that gives no
    // result counts as a refusal. The test comes before openOrActivate, so it is also asked when
    // the window is already open.
    if (MASTERPWAKTIV != 0) {
        const auto result = shell::runDialog("DLGPASSWORTABFRAGEVM", this);
        if (!result || *result != 1) return;
    }
    openOrActivate("DTAVERMITTLER", {page}, /*centred=*/true, true);
}

// Closes every child but the first. It takes index 1 each time because the list closes up behind a
// window that is gone: from A, B, C first B goes, then C, which has moved up to index 1, and A
// stays.
void WINSHELL::FENSTERALLESCHLIESSEN() {
    while (CHILDLIST().size() > 1) {
        gui::Window* second = CHILDLIST()[1];
        second->destroy();
        // A window that does not take itself out of the list would keep this loop going for
        // ever: take it out here.
        if (CHILDLIST().size() > 1 && CHILDLIST()[1] == second) UNREGISTERCHILD(second);
    }
}

void WINSHELL::FENSTERNEBENEINANDER() {
    tileChildren();
}

void WINSHELL::FENSTERUNTEREINANDER() {
    cascadeChildren();
}

void WINSHELL::HILFEINDEX() {
    // F1 and "Index" in a window lead to that window's chapter.
    const gui::Window* window = activeChild();
    shell::showHelpFile(this, PROGRAMMPFAD, shell::kManualFile, "Tarvik - Handbuch",
                        window != nullptr ? shell::windowChapter(window->className()) : "");
}

// Opens the same manual as HILFEINDEX, but finds the chapter by a help context instead of the
// class of the active window. True means that showHelpFile returned a window.
bool WINSHELL::showHelp(std::string_view helpContext) {
    return shell::showHelpFile(this, PROGRAMMPFAD, shell::kManualFile, "Tarvik - Handbuch",
                               shell::manualChapter(helpContext)) != nullptr;
}

void WINSHELL::HILFEUPDATE() {
    shell::showHelpFile(this, PROGRAMMPFAD, shell::kReleaseNotesFile, "Tarvik - Neuerungen");
}

void WINSHELL::HILFEUEBER() {
    // The dialog is a local object and gone when the method returns, so its texts are set before
    // show(), the last step.
    fw::DLGABOUT about(this, shell::aboutForm());
    about.APPLICATION(applicationName_);
    about.VERSION(versionText_);
    about.COPYRIGHT(copyrightText_);
    about.show();
}

void WINSHELL::DATEISCHNELLSUCHE() {
    if (!commandAvailable("DATEISCHNELLSUCHE")) return;
    shell::runDialog("DLGSCHNELLSUCHE", this);
}

// Leads to the same dialog as the backup command, so its availability is tested under the name
// DATEIBACKUP and not under its own.
void WINSHELL::DATEIIMPORT() {
    DATEIBACKUP();
}

// Reminder data is used again only when it is dated today and both the table and its index are
// there. With yesterday in StandTag, or with Memo.NTX gone, it is made anew and the memo window
// opens without a question.
void WINSHELL::DATEIMEMO() {
    if (!commandAvailable("DATEIMEMO")) return;
    fw::INIFILE memo(os::joinPath(PROGRAMMPFAD, "Memo.ini"));
    const rt::Date stand = rt::ctod(rt::trim(memo.GETSTRING("Daten", "StandTag")));
    if (stand == rt::today() && os::fileExists(os::joinPath(PROGRAMMPFAD, "Memo.DBF")) &&
        os::fileExists(os::joinPath(PROGRAMMPFAD, "Memo.NTX"))) {
        const auto result = shell::runDialog("DLGMEMODATENABFRAGE", this, {0});
        // Only the answer 2 opens the window. Any other result, or none, ends the command, and
        // this method does not rebuild the data then.
        if (result && *result == 2) DATEIMEMO2();
        return;
    }
    shell::runRoutine("MEMODATENERZEUGEN", *this);
    DATEIMEMO2();
}

void WINSHELL::DATEIMEMO2() {
    if (!commandAvailable("DATEIMEMO2")) return;
    openOrActivate("DTAMEMO", {}, /*centred=*/true, true);
}

// Rebuilds the reminder data without opening the memo window. Unlike DATEIMEMO it looks neither at
// the date of the data nor at the availability of the command.
void WINSHELL::DATEIMEMONEU() {
    shell::runRoutine("MEMODATENERZEUGEN", *this);
}

void WINSHELL::DATEIMEMOKALENDER() {
    if (!commandAvailable("DATEIMEMOKALENDER")) return;
    const auto result = shell::runDialog("DLGMEMOKALENDER", this, {0});
    // The dialog's OK has rebuilt the reminder data already; only the memo window is left.
    if (result && *result == 2) DATEIMEMO2();
}

void WINSHELL::DATEIWAEHRUNGSRECHNER() {}

void WINSHELL::DATEIAUSWERTUNGEN() {
    if (!commandAvailable("DATEIAUSWERTUNGEN")) return;
    // The same rule as in DATEIVERMITTLER, but with a password dialog of its own: only the result
    // 1 opens the evaluations.
    if (MASTERPWAKTIV != 0) {
        const auto result = shell::runDialog("DLGPASSWORTABFRAGE", this);
        if (!result || *result != 1) return;
    }
    shell::runDialog("DLGAUSWERTUNGEN", this);
}

void WINSHELL::DATEIASSEKURANZ() {
    OPENWWW(kPortalAddress);
}

void WINSHELL::DATEIABRECHNUNG() {
    const std::string launcher = shell::executablePath("Moravel.Exe");
    // Looked for first, so that a missing program leads to the notice with the download line
    // instead of an attempt to start it.
    if (os::fileExists(launcher)) {
        os::startProgram(launcher, {}, PROGRAMMPFAD);
        return;
    }
    gui::infoBox(this, "Hinweis",
                 joinLines({"Das Tarvik-Provisionsprogramm konnte nicht im aktuellen",
                            "Tarvik-Verzeichnis gefunden werden. Eine aktuelle Version",
                            kDownloadLine, "zum 'download' bereit."}));
}

void WINSHELL::DATEIBACKUP() {
    if (!commandAvailable("DATEIBACKUP")) return;
    shell::runDialog("DLGBACKUP", this);
}

// Makes a new list at each call instead of going through openOrActivate, since each search brings
// its own hits. The window gets the five values by position, so their order here must match what
// it expects.
void WINSHELL::SCHNELLSUCHEAUSWAHL(const rt::Value& topic, const rt::Value& field,
                                   const rt::Value& text, const rt::Value& columns,
                                   const rt::Value& hits) {
    if (!commandAvailable("SCHNELLSUCHEAUSWAHL")) return;
    if (gui::Window* list = shell::createWindow("DTASCHNELLSUCHEAUSWAHL", *this,
                                                {topic, field, text, columns, hits})) {
        list->show();
    }
}

void WINSHELL::DATEIVEXPORT() {
    if (!commandAvailable("DATEIVEXPORT")) return;
    shell::runDialog("DLGVEXPORT", this);
}

// The base class handles the event first, then the child windows go while the application still
// runs, and the end of the event loop is asked for last. quit() does not end the program on the
// spot; control returns from here to the loop.
void WINSHELL::CLOSE(const gui::Event& event) {
    gui::ShellWindow::CLOSE(event);
    FENSTERALLESCHLIESSEN();
    QCoreApplication::quit();
}
