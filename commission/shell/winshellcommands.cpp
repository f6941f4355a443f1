// prov::WINSHELL: the command methods, login and logoff, and the program end.

#include <QPrinter>

#include <optional>

#include "commission/shell/helpfiles.h"
#include "commission/shell/dlgauswahl.h"
#include "commission/shell/dtastart.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellmenus.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tabeinstell.h"
#include "commission/shell/winshell.h"
#include "framework/globalstore.h"
#include "framework/inifile.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/statusbar.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// A command that finds or creates a data window of another part: its window class and the
// right (area, kind) it checks, with the action text of the refusal.
struct WindowCommand {
    // The lookup key. It must equal, case included, the name the command method passes to
    // runWindowCommand, which also hands it to commandAvailable.
    const char* command;
    // Serves twice: findOrCreate first searches the open children for this class, then creates a
    // window of it. A misspelt name would therefore break both steps.
    const char* windowClass;
    const char* area;
    // "FR" on every row except the last, which asks for "FW".
    const char* kind;
    const char* refusal;
};

// The area is not always the command's name: STAMMVERMITTLER checks "STAMMVERMITT".
// ABRECHNUNGGESELLPA and ABRECHNUNGGESELLZUORDNEN share the area "PROVGESELLPA" and differ only in
// the kind. A row here does not make the command callable by name; classCommands does that.
constexpr WindowCommand kWindowCommands[] = {
    {"STAMMANWENDER", "DTASTAMMANWENDER", "STAMMANWENDER", "FR", "Anwenderstammdaten"},
    {"STAMMKONTO", "DTASTAMMKONTO", "STAMMKONTO", "FR", "Kontostammdaten"},
    {"STAMMGESELL", "DTASTAMMGESELL", "STAMMGESELL", "FR", "Gesellschaftsstammdaten"},
    {"STAMMVERMITTLER", "DTASTAMMVERMITTLER", "STAMMVERMITT", "FR", "Vermittlerstammdaten"},
    {"STAMMAGENTURPROVISIONSSCHEMA", "DTAPROVSCHEMA", "STAMMAGENTUR", "FR",
     "Agentur [Provisionsschema]"},
    {"ABRECHNUNGGESELLPA", "DTAPROVGESELLPA", "PROVGESELLPA", "FR",
     "Gesellschaft [Provisionsabrechnung]"},
    {"ABRECHNUNGGESELLPE", "DTAPROVGESELLPE", "PROVGESELLPE", "FR",
     "Gesellschaft [Provisionseingang buchen]"},
    {"ABRECHNUNGVERMITTLER", "DTAPROVVERMITTLERPA", "PROVVERMITTPA", "FR", "Vermittlerabrechnung"},
    {"ABRECHNUNGGESELLAUS", "DTAPROVGESELLAUS", "PROVGESELLAUS", "FR", "Gesellschaft [Auswertung]"},
    {"ABRECHNUNGGESELLSEL", "DTAPROVGESELLSEL", "PROVGESELLSEL", "FR", "Gesellschaft [Selektion]"},
    {"ABRECHNUNGGESELLZUORDNEN", "DTAPROVGESELLZUORDNEN", "PROVGESELLPA", "FW",
     "Ändern von Gesellschafts-Provisionsabrechnungen"},
};

// The two tables that one program at a time may edit: tested by an exclusive open before their
// window opens.
struct ExclusiveTable {
    // Same spelling as in kWindowCommands. A command without a row here passes exclusiveTestPassed
    // untested.
    const char* command;
    const char* table;
    // The routine run before the test, under the name fw::runRoutine knows it by.
    const char* creator;
    // Shown whenever the exclusive open returns false; the cause is not told apart.
    const char* lockedText;
};

constexpr ExclusiveTable kExclusiveTables[] = {
    {"STAMMVERMITTLER", "ProvSV.dbf", "STAMMPROVVERMITTLER",
     "Die Vermittlerstammdaten wurden durch einen anderen Benutzer\r\n"
     "gesperrt und können daher nicht bearbeitet werden!"},
    {"STAMMAGENTURPROVISIONSSCHEMA", "TabSchem.dbf", "TABPROVSCHEMA",
     "Das Provisionsschema wurde durch einen anderen Benutzer\r\n"
     "gesperrt und kann daher nicht bearbeitet werden!"},
};

// Compares contents, not pointers, because the argument is a string_view. The result points into
// the constant table and so stays valid for the whole run; null means the command has no row.
const WindowCommand* windowCommand(std::string_view command) {
    for (const auto& entry : kWindowCommands)
        if (command == entry.command) return &entry;
    return nullptr;
}

}  // namespace

const gui::CommandTable& WINSHELL::classCommands() {
    using M = void (WINSHELL::*)();
    // Built on the first call and shared by all later ones. The base class's table is passed along
    // as the parent. SYSTEMREORGANISATION has two overloads, so its entry needs the cast to M to
    // pick the one without a parameter; the others are unambiguous.
    static const gui::CommandTable table = gui::CommandTable::of<WINSHELL>(
        "WINSHELL", &fwc::WINSHELLABSTRACT::classCommands(),
        {
            {"DATEIOEFFNEN", &WINSHELL::DATEIOEFFNEN},
            {"FENSTERALLESCHLIESSEN", &WINSHELL::FENSTERALLESCHLIESSEN},
            {"FENSTERNEBENEINANDER", &WINSHELL::FENSTERNEBENEINANDER},
            {"FENSTERUNTEREINANDER", &WINSHELL::FENSTERUNTEREINANDER},
            {"HILFEINDEX", &WINSHELL::HILFEINDEX},
            {"HILFEUEBER", &WINSHELL::HILFEUEBER},
            {"HILFEUPDATE", &WINSHELL::HILFEUPDATE},
            {"SYSTEMENDE", &WINSHELL::SYSTEMENDE},
            {"SYSTEMPRINTERSETUP", &WINSHELL::SYSTEMPRINTERSETUP},
            {"SYSTEMANMELDEN", &WINSHELL::SYSTEMANMELDEN},
            {"SYSTEMSTART", &WINSHELL::SYSTEMSTART},
            {"SYSTEMREORGANISATION", static_cast<M>(&WINSHELL::SYSTEMREORGANISATION)},
            {"OPTIONENFARBEEINGABE", &WINSHELL::OPTIONENFARBEEINGABE},
            {"OPTIONENFARBEBROWSER", &WINSHELL::OPTIONENFARBEBROWSER},
            {"OPTIONENEINSTELLUNGEN", &WINSHELL::OPTIONENEINSTELLUNGEN},
            {"SYSTEMEINSTELLUNGEN", &WINSHELL::SYSTEMEINSTELLUNGEN},
            {"DATEISTAMMDATEN", &WINSHELL::DATEISTAMMDATEN},
            {"DATEIABRECHNUNG", &WINSHELL::DATEIABRECHNUNG},
            {"STAMMANWENDER", &WINSHELL::STAMMANWENDER},
            {"STAMMKONTO", &WINSHELL::STAMMKONTO},
            {"STAMMGESELL", &WINSHELL::STAMMGESELL},
            {"STAMMVERMITTLER", &WINSHELL::STAMMVERMITTLER},
            {"STAMMAGENTURPROVISIONSSCHEMA", &WINSHELL::STAMMAGENTURPROVISIONSSCHEMA},
            {"ABRECHNUNGGESELLPA", &WINSHELL::ABRECHNUNGGESELLPA},
            {"ABRECHNUNGGESELLPE", &WINSHELL::ABRECHNUNGGESELLPE},
            {"ABRECHNUNGVERMITTLER", &WINSHELL::ABRECHNUNGVERMITTLER},
            {"ABRECHNUNGGESELLAUS", &WINSHELL::ABRECHNUNGGESELLAUS},
            {"ABRECHNUNGGESELLSEL", &WINSHELL::ABRECHNUNGGESELLSEL},
            {"EINSTELLUNGENSTORNORESERVE", &WINSHELL::EINSTELLUNGENSTORNORESERVE},
            {"FARBENDEFINIEREN", &WINSHELL::FARBENDEFINIEREN},
            {"SYSTEMGRUNDLAGEN", &WINSHELL::SYSTEMGRUNDLAGEN},
        });
    return table;
}

// --- find or create ----------------------------------------------------------------------------

gui::Window* WINSHELL::findOrCreate(std::string_view className, const fw::Arguments& arguments) {
    // An open window of the class is raised and returned as it is; the arguments are used only
    // when a window is created.
    if (gui::Window* open = FINDCHILDCLASS(className)) {
        open->toTop();
        return open;
    }
    // May be null, and the caller then gets null too, so the result has to be tested before use.
    gui::Window* created = fw::createWindow(className, *this, arguments);
    if (created != nullptr) created->show();
    return created;
}

// Finds the command's row, runs the table's creator, and then tries to open the table exclusively.
// True means the window may open; false means the user has already been told why not, so the
// caller just stops.
bool WINSHELL::exclusiveTestPassed(std::string_view command) {
    for (const ExclusiveTable& entry : kExclusiveTables) {
        if (command != entry.command) continue;
        const std::string path = dataFile(entry.table);
        // Runs before the existence check, so a table this routine creates is tested like one that
        // was there before.
        fw::runRoutine(entry.creator, *this);
        // Without the table its window makes it when it opens: nothing to hold.
        if (!os::fileExists(path)) return true;
        dbf::DbServer test;
        if (test.open(path, /*shared=*/false)) {
            // The exclusive hold is given up at once: it was only a probe, and keeping it would
            // stand in the way of the window that opens the table next.
            test.close();
            return true;
        }
        gui::infoBox(this, "Hinweis", entry.lockedText);
        return false;
    }
    // Reached by commands without a row, such as STAMMKONTO.
    return true;
}

// The common path of the window commands, with the cheap checks first. For STAMMVERMITTLER: the
// row is found, the right "STAMMVERMITT"/"FR" is checked, ProvSV.dbf is probed, and only then is
// DTASTAMMVERMITTLER raised or created. Each step that fails ends the command before a window is
// touched.
void WINSHELL::runWindowCommand(std::string_view command, const fw::Arguments& arguments) {
    const WindowCommand* entry = windowCommand(command);
    // An unknown or unavailable command ends silently; only a missing right is reported to the
    // user.
    if (entry == nullptr || !commandAvailable(command)) return;
    if (!shellMayUse(entry->area, entry->kind)) {
        shellRefuse(this, entry->refusal);
        return;
    }
    if (!exclusiveTestPassed(command)) return;
    // Set after the checks, so that their message boxes do not appear under the wait cursor. It
    // lasts until the method returns.
    gui::ScopedWaitCursor wait;
    findOrCreate(entry->windowClass, arguments);
}

void WINSHELL::STAMMANWENDER() {
    runWindowCommand("STAMMANWENDER");
}
void WINSHELL::STAMMKONTO() {
    runWindowCommand("STAMMKONTO");
}
void WINSHELL::STAMMGESELL() {
    runWindowCommand("STAMMGESELL");
}
void WINSHELL::STAMMVERMITTLER() {
    runWindowCommand("STAMMVERMITTLER");
}
void WINSHELL::STAMMAGENTURPROVISIONSSCHEMA() {
    runWindowCommand("STAMMAGENTURPROVISIONSSCHEMA");
}
void WINSHELL::ABRECHNUNGGESELLPA() {
    runWindowCommand("ABRECHNUNGGESELLPA");
}
void WINSHELL::ABRECHNUNGGESELLPE() {
    runWindowCommand("ABRECHNUNGGESELLPE");
}
void WINSHELL::ABRECHNUNGVERMITTLER() {
    runWindowCommand("ABRECHNUNGVERMITTLER");
}
void WINSHELL::ABRECHNUNGGESELLAUS() {
    runWindowCommand("ABRECHNUNGGESELLAUS");
}
void WINSHELL::ABRECHNUNGGESELLSEL() {
    runWindowCommand("ABRECHNUNGGESELLSEL");
}
// The only window command here that passes an argument on to the window it creates.
void WINSHELL::ABRECHNUNGGESELLZUORDNEN(const rt::Value& voucherServer) {
    runWindowCommand("ABRECHNUNGGESELLZUORDNEN", {voucherServer});
}

void WINSHELL::EINSTELLUNGENSTORNORESERVE() {
    if (!commandAvailable("EINSTELLUNGENSTORNORESERVE")) return;
    // This command opens a dialog, not a data window, so it has no row in kWindowCommands and
    // repeats the checks itself. It uses the same right and refusal text as ABRECHNUNGVERMITTLER.
    if (!shellMayUse("PROVVERMITTPA", "FR")) {
        shellRefuse(this, "Vermittlerabrechnung");
        return;
    }
    fw::runDialog("DLGSTORNORESERVE", this);
}

// --- the shell's own windows -------------------------------------------------------------------

void WINSHELL::SYSTEMSTART() {
    gui::ScopedWaitCursor wait;
    // Keeps the start page single: a second call raises the one already open.
    if (gui::Window* open = FINDCHILDCLASS("DTASTART")) {
        open->toTop();
        return;
    }
    auto* page = new DTASTART(this);
    // No pointer to the page is kept here, so it has to free itself once it is destroyed.
    // TABEINSTELL below is handled the same way.
    page->deleteWhenDestroyed();
    page->show();
}

void WINSHELL::OPTIONENEINSTELLUNGEN() {
    if (gui::Window* open = FINDCHILDCLASS("TABEINSTELL")) {
        open->toTop();
        return;
    }
    auto* settings = new TABEINSTELL(this);
    settings->deleteWhenDestroyed();
    settings->show();
}

void WINSHELL::SYSTEMEINSTELLUNGEN() {
    OPTIONENEINSTELLUNGEN();
}

void WINSHELL::DATEISTAMMDATEN() {
    runAreaChooser(*this, "STAMM");
}

void WINSHELL::DATEIABRECHNUNG() {
    runAreaChooser(*this, "ABRECHNUNG");
}

// --- login and logoff --------------------------------------------------------------------------

void WINSHELL::SYSTEMANMELDEN() {
    if (!commandAvailable("SYSTEMANMELDEN")) return;
    const std::optional<int> result = fw::runDialog("DLGPASSWORT", this);
    // A dismissed dialog or any result other than 1 leaves the status bar, the menu and loggedIn_
    // as they were.
    if (!result || *result != 1) return;
    // The name comes from the global USERNAME, read only after the dialog has succeeded. If it is
    // not a string, the user name is empty and the status bar shows just "User:".
    const rt::Value name = GETGLOBAL("USERNAME");
    const std::string user = name.isString() ? rt::trim(name.asString()) : std::string();
    statusBar()->setItemText("USER", rt::alltrim("User: " + user));
    setMenu(std::make_unique<MENDATA>(this));
    loggedIn_ = true;
    // Comes last, so that the refresh meets the new menu and the login flag already set.
    updateCommandItems();
}

void WINSHELL::SYSTEMABMELDEN() {
    // Taken before setShortMenu, so that the decision to log off rests on the state at entry,
    // whatever that call changes.
    const bool wasLoggedIn = loggedIn_;
    setShortMenu();
    // Without a login in this window there is nobody to log off: the user table is left alone.
    if (wasLoggedIn) ABMELDEN(dataFolder());
}

// --- reorganisation, colours, printer ----------------------------------------------------------

void WINSHELL::SYSTEMREORGANISATION() {
    // The form the command table calls. The value it passes is ignored by the overload below.
    SYSTEMREORGANISATION(rt::Value());
}

void WINSHELL::SYSTEMREORGANISATION(const rt::Value&) {
    if (!commandAvailable("SYSTEMREORGANISATION")) return;
    // An open window holds its tables: their rebuild would fail half-way.
    if (const std::vector<gui::Window*> open = openWindows(); !open.empty()) {
        std::string names;
        for (gui::Window* w : open) names += "\r\n- " + w->caption();
        gui::infoBox(this, "Reorganisation",
                     "Bitte schließen Sie alle Fenster des Programms, bevor Sie die "
                     "Reorganisation starten.\r\n\r\nNoch geöffnet:" +
                         names);
        return;
    }
    // The dialog puts its mode ("Index" or "Voll") into the array it is given.
    rt::Value mode = rt::Value::array();
    // A copy of the value goes to the dialog, yet both refer to one array, which is how the choice
    // comes back in mode.
    const std::optional<int> result = fw::runDialog("DLGREORGANISATION", this, {mode});
    if (!result || *result != 1) return;
    const rt::Array& chosen = *mode.asArray();
    // Only a first element reading "Voll" selects the full run. An empty array, a value that is
    // not a string, or any other text falls back to the index run.
    const bool full = !chosen.empty() && chosen.front().isString() &&
                      rt::trim(chosen.front().asString()) == "Voll";
    gui::ScopedWaitCursor wait;
    fw::runRoutine(full ? "DATEIEN:ANLEGEN" : "DATEIEN:ANLEGEN:INDEX", *this);
}

void WINSHELL::chooseRowColour(std::string_view section) {
    const std::optional<gui::Color> colour = gui::modalDriver().chooseColor(this, {});
    // Cancelling and choosing pure black (0, 0, 0) both leave the file unchanged. A colour such as
    // (0, 0, 1) is stored.
    if (!colour || (colour->red == 0 && colour->green == 0 && colour->blue == 0)) return;
    // Takes effect at the next start, when the start-up reads the colours.
    fw::INIFILE ini(dataFile("Selvane.ini"));
    // Each part is written as decimal text under its own key: (255, 128, 0) becomes R=255, G=128,
    // B=0 in the given section.
    ini.WRITESTRING(section, "R", std::to_string(colour->red));
    ini.WRITESTRING(section, "G", std::to_string(colour->green));
    ini.WRITESTRING(section, "B", std::to_string(colour->blue));
}

void WINSHELL::OPTIONENFARBEEINGABE() {
    chooseRowColour("SLECOLOR");
}

void WINSHELL::OPTIONENFARBEBROWSER() {
    chooseRowColour("BBCOLOR");
}

void WINSHELL::SYSTEMPRINTERSETUP() {
    QPrinter printer;
    gui::modalDriver().printerSetup(this, printer);
}

// --- files, windows, help ----------------------------------------------------------------------

void WINSHELL::DATEIOEFFNEN() {
    gui::FileRequest request;
    request.folder = programFolder();
    request.filters = {{"Datenbanken", "*.dbf"}};
    if (const std::optional<std::string> name = gui::modalDriver().openFile(this, request))
        DOOPENFILE(*name);
}

void WINSHELL::DOOPENFILE(const std::string& fileName) {
    // The length test ensures there are four characters to compare, and upper-casing accepts
    // "Kunden.dbf" as well as "KUNDEN.DBF". Any other name is ignored without a message.
    if (rt::length(fileName) > 3 && rt::upper(rt::right(fileName, 4)) == ".DBF")
        NEWDATAWINDOW(fileName);
}

void WINSHELL::FENSTERALLESCHLIESSEN() {
    CLOSECHILDREN();
}

void WINSHELL::FENSTERNEBENEINANDER() {
    sideBySideChildren();
}

void WINSHELL::FENSTERUNTEREINANDER() {
    stackChildren();
}

void WINSHELL::HILFEINDEX() {
    showHelpFile(this, programFolder(), kManualFile, "Quessa - Handbuch");
}

void WINSHELL::HILFEUPDATE() {
    showHelpFile(this, programFolder(), kReleaseNotesFile, "Quessa - Updateinformationen");
}

void WINSHELL::HILFEUEBER() {
    if (!commandAvailable("HILFEUEBER")) return;
    fw::runDialog("DLGABOUT", this, {applicationText_, versionText_, copyrightText_});
}

fwc::WINSHELLABSTRACT& WINSHELL::SHELLWITHGRADIENT(std::string_view caption) {
    return fwc::WINSHELLABSTRACT::SHELLWITHGRADIENT(caption);
}

// --- the end -----------------------------------------------------------------------------------

void WINSHELL::SYSTEMENDE() {
    // Only starts the closing; logging off and taking down the children belong to CLOSE.
    close();
}

void WINSHELL::CLOSE(const gui::Event& event) {
    // Logs off first, while the child windows still exist and before the base class handles the
    // close.
    SYSTEMABMELDEN();
    // The open windows end with the main window; none is asked.
    for (gui::Window* child : std::vector<gui::Window*>(registeredChildren())) {
        // Unregistering changes the shell's list, which is why the loop walks a copy of it. A
        // child already destroyed is only taken off the list, never destroyed twice.
        UNREGISTERCHILD(child);
        if (!child->isDestroyed()) child->destroy();
    }
    // Last, so that the base class closes a shell whose children are already gone.
    fwc::WINSHELLABSTRACT::CLOSE(event);
}

}  // namespace prov
