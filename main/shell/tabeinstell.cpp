// The settings window: six pages behind tabs, of which the one in front is stored.
#include "main/shell/tabeinstell.h"

#include <string>

#include "framework/shellhooks.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/settingspage.h"
#include "main/shell/shellpictures.h"
#include "main/shell/tabextras.h"
#include "main/shell/tabland.h"
#include "main/shell/tablizenz.h"
#include "main/shell/tabmemooption.h"
#include "main/shell/tabpfade.h"
#include "main/shell/tabwerte.h"
#include "framework/inifile.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/tabcontrol.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

// Runs the settings window: the constructor builds the form, creates the six pages and hangs them
// on the tab control, and the three commands work on the page in front. Each command goes through
// storePage(), and the two that close the window keep it open when the page refuses. Closing with
// PSHOK may first run a reorganisation, for which the pages give up their tables and reopen them
// afterwards. destroy() closes the tables and takes the window off the main window's list before
// the base class ends it.
shell::SettingsWindowHost::~SettingsWindowHost() = default;

namespace {

// The names tie the rows to the code: TAB1 and TXTGESPEICHERT are looked up by name, and the
// button names recur in the command table.
constexpr gui::ControlRow kTabeinstellRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 253,
     .y = 238,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHSPEICHERN",
     .text = "Speichern",
     .x = 196,
     .y = 238,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = gui::ControlKind::TabControl,
     .name = "TAB1",
     .x = 4,
     .y = 9,
     .width = 301,
     .height = 221},
    // Says which page the last "Speichern" stored: the window steps on to the next page, and
    // without a word the user could not tell that anything was stored.
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTGESPEICHERT",
     .x = 4,
     .y = 240,
     .width = 188,
     .height = 10},
};

constexpr gui::FormSpec kTabeinstellForm{.name = "tabEinstell_vo",
                                         .caption = "Einstellungen",
                                         .width = 309,
                                         .height = 254,
                                         .font = {"MS Shell Dlg", 8},
                                         .controls = kTabeinstellRows};

// Same order as kPages, since one index serves both. The blanks widen the tabs; storePage() strips
// them for its message.
constexpr const char* kCaptions[] = {"  Pfade  ",  "  Werte  ",   "  Lizenznehmer  ",
                                     "  Extras  ", "  Währung  ", " Memo "};

}  // namespace

TARVIK_COMMAND_TABLE(TABEINSTELL_VO, gui::DataWindow)
TARVIK_COMMAND_TABLE(TABEINSTELL, TABEINSTELL_VO, {"PSHOK", &TABEINSTELL::PSHOK},
                     {"PSHSPEICHERN", &TABEINSTELL::PSHSPEICHERN},
                     {"FENSTERSCHLIESSEN", &TABEINSTELL::FENSTERSCHLIESSEN})

const gui::FormSpec& TABEINSTELL_VO::form() {
    return kTabeinstellForm;
}

TABEINSTELL_VO::TABEINSTELL_VO(gui::Window* owner) : gui::DataWindow(owner) {
    shell::registerShellPictures();
    gui::buildForm(*this, kTabeinstellForm);
    ATARVIK().applyTo(*this);
}

TABEINSTELL::TABEINSTELL(gui::Window* owner) : TABEINSTELL_VO(owner) {
    if (owner != nullptr) {
        const gui::Size area = owner->size();
        const gui::Size own = size();
        // Centred in the owner but 10 units higher, and never at a negative position: an owner of
        // 800 by 600 and a window of 500 by 400 give (150, 90).
        const int x = (area.width - own.width) / 2;
        const int y = (area.height - own.height) / 2 - 10;
        setOrigin({x > 0 ? x : 0, y > 0 ? y : 0});
    }
    using PageFactory = shell::SettingsPage* (*)(gui::Window&);
    // The order must match kPages and kCaptions, because the loop below takes all three by the
    // same index.
    const PageFactory factories[] = {
        [](gui::Window& w) -> shell::SettingsPage* { return new TABPFADE(w); },
        [](gui::Window& w) -> shell::SettingsPage* { return new TABWERTE(w); },
        [](gui::Window& w) -> shell::SettingsPage* { return new TABLIZENZ(w); },
        [](gui::Window& w) -> shell::SettingsPage* { return new TABEXTRAS(w); },
        [](gui::Window& w) -> shell::SettingsPage* { return new TABLAND(w); },
        [](gui::Window& w) -> shell::SettingsPage* { return new TABMEMOOPTION(w); },
    };
    gui::TabControl& tab = tabs();
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        shell::SettingsPage* p = factories[i](*this);
        p->deleteWhenDestroyed();  // deleted with the window
        tab.appendTab(kPages[i], kCaptions[i], p);
        // The first page is brought to the front as soon as it is attached, before the others are
        // created.
        if (i == 0) tab.selectTab(kPages[0]);
    }
    // Registered once it is complete: a page whose table error ended the opening leaves no
    // half-made window in the main window's list.
    if (fw::ShellHooks* hooks = fw::shellHooks(owner)) {
        hooks->REGISTERCHILD(this);
        registered_ = true;
    }
}

// Covers a window deleted without destroy(); after destroy() this does nothing, as registered_ is
// already false.
TABEINSTELL::~TABEINSTELL() {
    unregister();
}

gui::TabControl& TABEINSTELL::tabs() const {
    return *control<gui::TabControl>("TAB1");
}

// Null when the tab control's page is not a SettingsPage, so callers have to test the result.
shell::SettingsPage* TABEINSTELL::page(const char* symbol) const {
    return dynamic_cast<shell::SettingsPage*>(tabs().page(symbol));
}

shell::SettingsPage* TABEINSTELL::currentPage() const {
    return dynamic_cast<shell::SettingsPage*>(tabs().currentPage());
}

// False only when the page in front refuses to store; the caller must then leave the window open.
// Having no page in front counts as success.
bool TABEINSTELL::storePage() {
    const int index = tabs().selectedIndex();
    shell::SettingsPage* front = currentPage();
    if (index < 0 || front == nullptr) return true;
    if (!front->PSHOK()) return false;
    // The caption "  Pfade  " is trimmed, so the text reads: Die Seite „Pfade“ wurde gespeichert.
    control("TXTGESPEICHERT")
        ->setText("Die Seite „" + rt::alltrim(kCaptions[std::size_t(index)]) +
                  "“ wurde gespeichert.");
    // The page saved stays in front: the user goes on where he was. The country and currency,
    // and the data folder in use, are shown in the status line.
    if (const std::string stored = kPages[std::size_t(index)];
        stored == "TABLAND" || stored == "TABPFADE")
        refreshStatusBar();
    return true;
}

void TABEINSTELL::PSHSPEICHERN() {
    storePage();
}

// Stores first, then reorganises if needed, and closes only if the data folder holds Adressen.dbf.
// Otherwise the window stays open with the first page, the paths, in front.
void TABEINSTELL::PSHOK() {
    if (!storePage()) return;
    const fw::INIFILE ini(shell::settingsFile(shell::kTarvikIni));
    if (ini.GETSTRING("Start", "AndererPfad") == "Nein" && reorganisationDue()) {
        // The run rebuilds the firm settings table that two pages hold open.
        const bool released = releaseTables();
        reorganise();
        // Only if something was closed before; reopenTables() itself copes with a window destroyed
        // during the run.
        if (released) reopenTables();
    }
    if (os::fileExists(os::joinPath(DATENPFAD, "Adressen.dbf"))) {
        destroy();
        return;
    }
    gui::messageBox(nullptr, gui::BoxKind::Information, "QUENDOR", "Die Pfadangabe ist falsch!");
    tabs().selectTab(kPages[0]);
}

// Either reason is enough: a changed choice on the path page or a single one of the four tables
// missing from the program folder.
bool TABEINSTELL::reorganisationDue() const {
    if (const auto* paths = dynamic_cast<const TABPFADE*>(page("TABPFADE"));
        paths != nullptr && paths->choiceChanged())
        return true;
    // A table of the program's own address data that is not there yet.
    for (const char* table : {"Adressen.dbf", "Datermin.dbf", "Datwv.dbf", "Datodo.dbf"})
        if (!os::fileExists(os::joinPath(PROGRAMMPFAD, table))) return true;
    return false;
}

bool TABEINSTELL::releaseTables() {
    bool any = false;
    for (const char* symbol : kPages) {
        shell::SettingsPage* p = page(symbol);
        // A page without an open table is passed over and not remembered, so reopenTables() opens
        // just what was closed here.
        if (p == nullptr || p->OSTEUER() == nullptr) continue;
        p->closeTable();
        released_.push_back(p);
        any = true;
    }
    return any;
}

void TABEINSTELL::reopenTables() {
    std::vector<shell::SettingsPage*> pages;
    // Empties released_ before the check below, so that the list starts afresh for the next run
    // even if the window is gone.
    pages.swap(released_);
    if (isDestroyed()) return;
    for (shell::SettingsPage* p : pages) p->openTable();
}

// Unlike PSHOK() this neither reorganises nor checks the data folder. The status line is refreshed
// while the window still exists.
void TABEINSTELL::FENSTERSCHLIESSEN() {
    if (!storePage()) return;
    refreshStatusBar();
    destroy();
}

void TABEINSTELL::destroy() {
    // Makes a second call harmless, such as the one in PSHOK() after a run that already destroyed
    // the window.
    if (isDestroyed()) return;
    for (const char* symbol : kPages)
        if (shell::SettingsPage* p = page(symbol)) p->closeTable();
    unregister();
    TABEINSTELL_VO::destroy();
}

void TABEINSTELL::unregister() {
    if (!registered_) return;
    // Cleared before the hook is called, so a call coming back from there cannot unregister twice.
    registered_ = false;
    if (fw::ShellHooks* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

// Prefers the typed host interface and otherwise sends the command by name; without an owner
// nothing happens.
void TABEINSTELL::refreshStatusBar() {
    if (auto* host = dynamic_cast<shell::SettingsWindowHost*>(owner()))
        host->REFRESHSTATUSBAR();
    else if (owner() != nullptr)
        owner()->runCommand("REFRESHSTATUSBAR");
}

// Same choice of route as refreshStatusBar(), but only the host interface receives the argument
// "1"; the named command is sent without one.
void TABEINSTELL::reorganise() {
    if (auto* host = dynamic_cast<shell::SettingsWindowHost*>(owner()))
        host->DATEIREORGANISATION(rt::Value("1"));
    else if (owner() != nullptr)
        owner()->runCommand("DATEIREORGANISATION");
}
