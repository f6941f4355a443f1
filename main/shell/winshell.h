#pragma once
// WINSHELL: the multiple-document main window of the main program.
//
// The start routine (APP::START) creates it once and runs the event loop until it closes. Its
// constructor stores the pick lists and hand-over defaults in the first value store and builds
// status bar, menu and icon; SHOW runs the start-up dialogue (colours, the table creation on the
// very first start, the start window, the settings window when the address data were not
// found). Every program-wide command is a method of this class named after the command; menu
// items, keys, start tiles, data-window menus and other windows reach them by name
// (gui::Window::runCommand).
//
// Child windows register here (fw::ShellHooks): data windows in their constructor, the start
// window and the settings window by hand. A command that opens a window first looks for a
// registered window of exactly that class (FINDCHILDCLASS) and brings it to the front; only when
// there is none does it create one. Windows, dialogs and routines of later subsystems are
// reached through the service registry (serviceregistry.h); a command whose target is not
// registered is disabled in the menu and does nothing.
//
// Program end: DATEIENDE (menu, Alt+F4, start tile) makes the backup decision and then closes
// the window; the close box closes it directly. CLOSE closes every child window but the first
// registered and ends the event loop.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/shellhooks.h"
#include "framework/buildcontext.h"
#include "main/shell/tabeinstell.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/value.h"

namespace shell {
class MdiClientBackground;
}

class WINSHELL : public gui::ShellWindow, public fw::ShellHooks, public shell::SettingsWindowHost {
    TARVIK_COMMANDS
public:
    // INIT. owner: none in the program (the application object); settingsDue: the start routine
    // fell back to the program folder for the address data, so SHOW opens the settings window.
    explicit WINSHELL(gui::Window* owner = nullptr, bool settingsDue = false);
    ~WINSHELL() override;

    // Shows the window (state 1 normal, 2 minimised, 3 maximised) and runs the start-up
    // dialogue: FARBENDEFINIEREN, the first-start table creation while START of SteuB.dbf is 0,
    // DATEISTART, and DATEIEINSTELLUNGEN when the settings are due. In the normal state the
    // window opens centred on three quarters of the screen, and larger where the start window
    // needs more room, as far as the screen allows (the start window fits an 800 x 600 screen).
    void SHOW(int showState = 1);

    // --- registry (fw::ShellHooks) and the program-wide list of child windows ----------------
    const std::vector<gui::Window*>& CHILDLIST() const { return registeredChildren(); }

    // --- the texts the about box shows ---------------------------------------------------------
    const std::string& applicationName() const { return applicationName_; }
    const std::string& versionText() const { return versionText_; }
    const std::string& copyrightText() const { return copyrightText_; }
    bool settingsDue() const { return settingsDue_; }

    // --- commands (Part of the menu, the start window and the data windows) ------------------
    void CLOSE(const gui::Event& event) override;
    void DATEIADRESSEN();
    void DATEIADRESSEN(const rt::Value& page);
    void DATEIADRESSENSELEKTION();
    void DATEIEINSTELLUNGEN();
    void DATEIENDE();
    void DATEIGESELLSCHAFTEN();
    void DATEIGESELLSCHAFTEN(const rt::Value& page);
    void DATEINEU();
    void DATEIOEFFNEN();
    void DATEIPRINTERSETUP();
    void DATEIREORGANISATION();
    // With an argument of any value: the settings window asks; one more window may be open.
    void DATEIREORGANISATION(const rt::Value& argument) override;
    void DATEIRTFOEFFNEN();
    void DATEISTART();
    void DATEITERMIN();
    void DATEITEXTVERARBEITUNG();
    // title: what the document is, for the editor's title and printouts (RTFEDITOR).
    void DATEITEXTVERARBEITUNG(const std::string& fileName, const std::string& title = {});
    void DATEIVERGLEICH();
    void DATEIVERMITTLER();
    void DATEIVERMITTLER(const rt::Value& page);
    // Opens a table file (name ending in ".DBF", any case, longer than 3 characters) in the
    // plain data window; any other name is ignored.
    void DOOPENFILE(const std::string& fileName);
    // Opens an RTF file in a further word-processor window; a name not ending in ".RTF" gives
    // the box "File Open Error".
    void DOOPENFILERTF(const std::string& fileName, bool readOnly);
    void FENSTERALLESCHLIESSEN();
    void FENSTERNEBENEINANDER();
    void FENSTERUNTEREINANDER();
    // The manual at the chapter of the active window (shell::windowChapter), from its start
    // when there is none or the window has no chapter.
    void HILFEINDEX();
    // The manual at the chapter of the help context (shell::manualChapter), from its start for
    // a context without one. False when the manual is missing (which is reported).
    bool showHelp(std::string_view helpContext) override;
    void HILFEUEBER();
    void HILFEUPDATE();
    void DATEISCHNELLSUCHE();
    void DATEIIMPORT();
    void DATEIMEMO();
    void DATEIMEMO2();
    void DATEIMEMONEU();
    void DATEIMEMOKALENDER();
    void REFRESHSTATUSBAR() override;
    // The status line's entry of the folder whose customers are at work.
    static std::string dataFolderText();
    void DATEIWAEHRUNGSRECHNER();
    void DATEIAUSWERTUNGEN();
    void DATEIASSEKURANZ();
    void DATEIABRECHNUNG();
    void DATEIBACKUP();
    void FARBENDEFINIEREN();
    void SCHNELLSUCHEAUSWAHL(const rt::Value& topic, const rt::Value& field, const rt::Value& text,
                             const rt::Value& columns, const rt::Value& hits);
    void DATEIVEXPORT();
    // Paints the empty client area with the gradient and the caption ("QUENDOR" by default).
    WINSHELL& SHELLWITHGRADIENT(std::string_view caption = "QUENDOR");

    // --- availability --------------------------------------------------------------------------
    // Whether the command can do its work now: its window, dialog or routine is registered
    // (and, for DATEIOEFFNEN, the developer mode is on).
    bool commandAvailable(std::string_view command) const;
    // Enables or disables every menu item after commandAvailable.
    void updateCommandItems();
    void MENUINIT(const gui::Event& event) override;

    // The folders of the program's tables, as the start routine settled them.
    schema::BuildContext buildContext() const;
    bool lastReorganisationCompleted() const { return lastReorganisationCompleted_; }
    // The number the next untitled text gets.
    std::uint16_t untitledCounter() const { return untitledCounter_; }
    shell::MdiClientBackground* clientBackground() const { return background_; }

private:
    // Open-or-activate: brings a registered window of the class to the front, or creates it
    // with the arguments and shows it (centred on the screen when asked).
    gui::Window* openOrActivate(std::string_view className, const std::vector<rt::Value>& arguments,
                                bool centred, bool waitPointer);
    void updateTime();
    void place(const gui::Rect& frame);
    // Grows the main window until its document area holds the whole start window, as far as
    // the screen allows (on a smaller screen the start window's form scrolls), and centres the
    // start window in it again.
    void fitStartWindow();

    struct Timer;
    std::string applicationName_;
    std::string versionText_;
    std::string copyrightText_;
    bool settingsDue_ = false;
    bool developerMode_ = false;
    // The last DATEIREORGANISATION ran its creation to the end.
    bool lastReorganisationCompleted_ = false;
    std::uint16_t untitledCounter_ = 1;
    shell::MdiClientBackground* background_ = nullptr;
    std::unique_ptr<Timer> timer_;
};

// The main window of the running program, nullptr while there is none.
WINSHELL* mainShell();
