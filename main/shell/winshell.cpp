// WINSHELL: construction, SHOW, the registry, availability of the commands and the status bar.
// The command methods are in winshellcommands.cpp.

#include "main/shell/winshell.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>

#include "framework/inifile.h"
#include "main/schema/dateien.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "main/shell/mdiclientbackground.h"
#include "main/shell/menshell.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/sharedlists.h"
#include "main/shell/tabpfade.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/childfit.h"
#include "platform/gui/cursor.h"
#include "platform/gui/menu.h"
#include "platform/gui/screen.h"
#include "platform/gui/statusbar.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace {

WINSHELL*& currentShell() {
    static WINSHELL* shell = nullptr;
    return shell;
}

// What a command needs before it can do its work: a registered window, dialog or routine.
struct Requirement {
    const char* command;
    const char* windowClass;
    const char* dialog;
    const char* routine;
};

constexpr Requirement kRequirements[] = {
    {"DATEIADRESSEN", "DTAADRESS", nullptr, nullptr},
    {"DATEIADRESSENSELEKTION", "DTAADRESS", nullptr, nullptr},
    {"DATEIGESELLSCHAFTEN", "DTAGESELL", nullptr, nullptr},
    {"DATEITERMIN", "DTATERMIN", nullptr, nullptr},
    {"DATEIVERMITTLER", "DTAVERMITTLER", nullptr, nullptr},
    {"DATEISCHNELLSUCHE", nullptr, "DLGSCHNELLSUCHE", nullptr},
    {"DATEIVEXPORT", nullptr, "DLGVEXPORT", nullptr},
    {"DATEIEINSTELLUNGEN", "TABEINSTELL", nullptr, nullptr},
    {"DATEIVERGLEICH", nullptr, "DLGMELDUNG", nullptr},
    {"DATEIAUSWERTUNGEN", nullptr, "DLGAUSWERTUNGEN", nullptr},
    {"DATEIMEMO", "DTAMEMO", "DLGMEMODATENABFRAGE", "MEMODATENERZEUGEN"},
    {"DATEIMEMO2", "DTAMEMO", nullptr, nullptr},
    {"DATEIMEMONEU", nullptr, nullptr, "MEMODATENERZEUGEN"},
    {"DATEIMEMOKALENDER", "DTAMEMO", "DLGMEMOKALENDER", "MEMODATENERZEUGEN"},
    {"DATEIIMPORT", nullptr, "DLGBACKUP", nullptr},
    {"DATEIBACKUP", nullptr, "DLGBACKUP", nullptr},
    {"DATEINEU", "RTFEDITOR", nullptr, nullptr},
    {"DATEIRTFOEFFNEN", "RTFEDITOR", nullptr, nullptr},
    {"DATEITEXTVERARBEITUNG", "RTFEDITOR", nullptr, nullptr},
    {"SCHNELLSUCHEAUSWAHL", "DTASCHNELLSUCHEAUSWAHL", nullptr, nullptr},
};

// Where the main window opens in its normal state: three quarters of the part of the screen
// that windows may cover, or more where `wanted` asks for it, never more than that part, and
// centred in it.
gui::Rect shellPlacement(const gui::Rect& screen, gui::Size wanted) {
    const int width = std::min(screen.width, std::max(wanted.width, screen.width * 3 / 4));
    const int height = std::min(screen.height, std::max(wanted.height, screen.height * 3 / 4));
    return {screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2, width,
            height};
}

}  // namespace

struct WINSHELL::Timer {
    QTimer clock;
};

WINSHELL* mainShell() {
    return currentShell();
}

WINSHELL::WINSHELL(gui::Window* owner, bool settingsDue)
    : gui::ShellWindow(owner), settingsDue_(settingsDue), timer_(std::make_unique<Timer>()) {
    currentShell() = this;
    // The customer, insurer and broker windows, the word processor and the previews open
    // inside the main window, however small the user made it.
    setKeepChildrenInside(true);

    applicationName_ = "Finanzdienstleistungsprogramme";
    versionText_ = "Vertragsverwaltung  Version 3.2 Release 3";
    copyrightText_ = "Copyright © 1997-2024 Quendor Software";
    VERSIONKURZ = "V 3.2 R3";

    GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
    GETSETGLOBAL("VERSFENSTER2", shell::versFenster2List());
    GETSETGLOBAL("VERTRAG", shell::vertragList());
    GETSETGLOBAL("VERSANDART", shell::versandartList());

    GETSETGLOBAL("PATH2", PROGRAMMPFAD);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("GESELLSCHAFT", "");
    GETSETGLOBAL("VERMITTLERADRESSE", "");
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GF", rt::Value::array({" 000000"}));
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("DOKAUFRUF", "");
    GETSETGLOBAL("DOKNAMENEU", "");
    GETSETGLOBAL("GEDRUCKT", false);

    enableStatusBar(true);
    statusBar()->addItem("LAND", 120, "Land: " + rt::trim(LANDNAME));
    statusBar()->addItem("WAEHRUNG", 120, "Währung: " + rt::trim(WAEHRUNGSANZEIGE));
    // Which folder's customers are at work: a copied folder could still name the original's.
    statusBar()->addItem("DATEN", 320, dataFolderText());
    statusBar()->addItem("ZEIT", 0, rt::timeOfDay().text());
    QObject::connect(&timer_->clock, &QTimer::timeout, [this] { updateTime(); });
    timer_->clock.start(1000);

    setMenu(std::make_unique<MENSHELL_VO>(this));
    ICOTARVIK().applyTo(*this);

    // The developer mode: only the presence of the marker file counts, never its content.
    developerMode_ = os::fileExists(os::joinPath(PROGRAMMPFAD, "qjw.exe"));
    if (developerMode_) GETSETGLOBAL("ENTWICKLER", true);
    updateCommandItems();
}

WINSHELL::~WINSHELL() {
    timer_->clock.stop();
    if (currentShell() == this) currentShell() = nullptr;
}

void WINSHELL::updateTime() {
    if (statusBar() != nullptr) statusBar()->setItemText("ZEIT", rt::timeOfDay().text());
}

void WINSHELL::SHOW(int showState) {
    const bool normal = showState != 2 && showState != 3;
    if (normal) place(shellPlacement(gui::availableScreen(), {}));
    show(showState == 3   ? gui::ShowState::Maximized
         : showState == 2 ? gui::ShowState::Minimized
                          : gui::ShowState::Normal);
    FARBENDEFINIEREN();

    const std::string steuB = os::joinPath(PROGRAMMPFAD, "SteuB.dbf");
    if (os::fileExists(steuB)) {
        bool firstStart = false;
        {
            dbf::DbServer table;
            if (table.open(steuB)) {
                table.goTop();
                firstStart = !table.eof() && table.fieldGet("START").asNumber() == 0;
                table.close();
            }
        }
        if (firstStart) {
            {
                // The address data's place decides whether the run creates the calendar
                // tables; a new installation has its own.
                fw::INIFILE tarvikIni(shell::settingsFile(shell::kTarvikIni));
                shell::settleAddressChoice(tarvikIni);
            }
            {
                gui::ScopedWaitCursor wait;
                ERSTSTART = true;
                DATEIREORGANISATION();
                ERSTSTART = false;
            }
            // The flag is set only when the creation really ran to its end: a refused or
            // cancelled run leaves the first start for the next start to try again.
            if (lastReorganisationCompleted_) {
                fw::INIFILE tarvikIni(shell::settingsFile(shell::kTarvikIni));
                fw::WININIFILE winIni;
                shell::settleBrowseSettings(tarvikIni, winIni);
                dbf::DbServer table;
                if (table.open(steuB)) {
                    table.goTop();
                    if (!table.eof() && table.rlock(table.recNo())) {
                        table.fieldPut("START", 1);
                        table.commit();
                        table.unlock(table.recNo());
                    }
                    table.close();
                }
                // The lists read at start found no tables yet.
                EINLESENVERMITTLER();
                EINLESENGESELLSCHAFTEN();
                // Without areas and a horizon the memo window would count nothing.
                shell::runRoutine("MEMOEINSTELLUNGENVORSCHLAGEN", *this);
            }
        }
    }
    setCursor(gui::Cursor::Arrow);

    DATEISTART();
    if (normal) fitStartWindow();
    if (settingsDue_) DATEIEINSTELLUNGEN();
}

void WINSHELL::place(const gui::Rect& frame) {
    setSize(frame.size());
    setOrigin(frame.origin());
}

void WINSHELL::fitStartWindow() {
    gui::Window* start = FINDCHILDCLASS("DTASTART");
    if (start == nullptr) return;
    const gui::Size area = start->areaSize();
    // The start window's whole form, though it scrolls in a main window too small for it.
    const gui::Size need = gui::wholeSize(*start);
    const gui::Size outer = size();
    const gui::Size wanted{outer.width + std::max(0, need.width - area.width),
                           outer.height + std::max(0, need.height - area.height)};
    if (wanted == outer) return;
    place(shellPlacement(gui::availableScreen(), wanted));
    start->center();
}

schema::BuildContext WINSHELL::buildContext() const {
    return shell::programBuildContext();
}

bool WINSHELL::commandAvailable(std::string_view command) const {
    const std::string name = rt::upper(command);
    if (name == "DATEIOEFFNEN") return developerMode_;
    for (const Requirement& need : kRequirements) {
        if (name != need.command) continue;
        if (need.windowClass && !shell::hasWindowClass(need.windowClass)) return false;
        if (need.dialog && !shell::hasDialog(need.dialog)) return false;
        if (need.routine && !shell::hasRoutine(need.routine)) return false;
    }
    // With a master password the broker window and the evaluations ask for it first; without
    // the password dialogs they stay closed.
    if (MASTERPWAKTIV != 0) {
        if (name == "DATEIVERMITTLER" && !shell::hasDialog("DLGPASSWORTABFRAGEVM")) return false;
        if (name == "DATEIAUSWERTUNGEN" && !shell::hasDialog("DLGPASSWORTABFRAGE")) return false;
    }
    return true;
}

void WINSHELL::updateCommandItems() {
    gui::Menu* bar = menu();
    if (bar == nullptr) return;
    for (int id : bar->itemIds()) {
        const std::string command = bar->commandName(id);
        if (command.empty()) continue;
        bar->setItemEnabled(id, commandAvailable(command));
    }
}

void WINSHELL::MENUINIT(const gui::Event& event) {
    gui::ShellWindow::MENUINIT(event);
    updateCommandItems();
}

void WINSHELL::REFRESHSTATUSBAR() {
    if (statusBar() == nullptr) return;
    statusBar()->setItemText("LAND", "Land: " + rt::trim(LANDNAME));
    statusBar()->setItemText("WAEHRUNG", "Währung: " + rt::trim(WAEHRUNGSANZEIGE));
    statusBar()->setItemText("DATEN", dataFolderText());
}

std::string WINSHELL::dataFolderText() {
    return "Daten: " + (DATENPFAD.empty() ? PROGRAMMPFAD : DATENPFAD);
}

void WINSHELL::FARBENDEFINIEREN() {
    SETGLOBAL("COLORFGHEADLINE", COLOR::make({0, 0, 147}));
    SETGLOBAL("COLORFGSORTIERUNG", COLOR::make({255, 0, 0}));
    SETGLOBAL("COLORBGFOOTER", BRUSH::make({222, 222, 222}));
    SETGLOBAL("COLORFGFOOTER", COLOR::make({0, 0, 147}));
}

WINSHELL& WINSHELL::SHELLWITHGRADIENT(std::string_view caption) {
    if (background_ == nullptr) background_ = new shell::MdiClientBackground(mdiArea()->viewport());
    background_->setCaption(caption);
    return *this;
}
