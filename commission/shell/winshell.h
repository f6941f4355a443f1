#pragma once
// prov::WINSHELL: the multiple-document main window of the commission program.
//
// The start-up (prov::APP) creates it once and shows it; SHOW stores the grid colours and the
// voucher line groups, runs the first start of an installation (SteuP.dbf with START 0: every
// commission table is created), the login and the start page. Every window of the program is
// opened through one of its command methods, which the menu items, the start page and other
// windows name.
//
// A command that opens a data window checks the view right of its area (shellrights.h), for
// the broker agreements and the commission scheme also that no other program holds their table
// (an exclusive test open), and then brings an open window of the class to the front or creates
// it with the main window as owner. The windows of the master data, voucher, allocation and
// settlement parts, and the dialogs of login, reorganisation, cancellation reserve and about,
// are reached by class name through the service registry (fw::createWindow, fw::runDialog); a
// command whose window or dialog is not registered is disabled in the menu and does nothing.
//
// Menus: the short menu MENSHELL_VO until a user logged in, then the full menu MENDATA (greyed
// by the user's rights); the short menu again while the window closes. Closing logs the user
// off (ANGEMELDET of his ProvUser.dbf row becomes FALSE), closes the open windows and ends the
// event loop.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commission/winshellabstract.h"
#include "framework/serviceregistry.h"
#include "platform/runtime/value.h"

namespace prov {

class WINSHELL : public fwc::WINSHELLABSTRACT {
    TARVIK_COMMANDS
public:
    // INIT. owner: none in the program (the application object); settingsAfterStart: SHOW opens
    // the settings window last.
    explicit WINSHELL(gui::Window* owner = nullptr, bool settingsAfterStart = false);
    ~WINSHELL() override;

    // Shows the window (1 normal, 2 minimised, 3 maximised), then FARBENDEFINIEREN,
    // SYSTEMGRUNDLAGEN, the first start, SYSTEMANMELDEN and SYSTEMSTART.
    void SHOW(int showMode = 1);

    // --- the child list: a window is listed at most once ----------------------------------------
    void REGISTERCHILD(gui::Window* window) override;
    // The first listed window of exactly that class name, nullptr for none.
    gui::Window* FINDCHILDCLASS(std::string_view className) const override;

    // --- about texts ----------------------------------------------------------------------------
    const std::string& APPLICATION() const { return applicationText_; }
    const std::string& VERSION() const { return versionText_; }
    const std::string& COPYRIGHT() const { return copyrightText_; }
    bool settingsAfterStart() const { return settingsAfterStart_; }

    // --- commands -------------------------------------------------------------------------------
    void CLOSE(const gui::Event& event) override;
    void DATEIOEFFNEN();
    // A name longer than 3 characters ending in ".DBF" (any case) opens in a data window.
    void DOOPENFILE(const std::string& fileName);
    // Closes every open window that agrees.
    void FENSTERALLESCHLIESSEN();
    void FENSTERNEBENEINANDER();
    void FENSTERUNTEREINANDER();
    void HILFEINDEX();
    void HILFEUEBER();
    void HILFEUPDATE();
    void SYSTEMENDE();
    void SYSTEMPRINTERSETUP();
    void SYSTEMANMELDEN();
    void SYSTEMABMELDEN();
    void SYSTEMSTART();
    void SYSTEMREORGANISATION();
    void SYSTEMREORGANISATION(const rt::Value& argument);
    void OPTIONENFARBEEINGABE();
    void OPTIONENFARBEBROWSER();
    void OPTIONENEINSTELLUNGEN();
    void SYSTEMEINSTELLUNGEN();
    void DATEISTAMMDATEN();
    void DATEIABRECHNUNG();
    void STAMMANWENDER();
    void STAMMKONTO();
    void STAMMGESELL();
    void STAMMVERMITTLER();
    void STAMMAGENTURPROVISIONSSCHEMA();
    void ABRECHNUNGGESELLPA();
    void ABRECHNUNGGESELLPE();
    void ABRECHNUNGVERMITTLER();
    void ABRECHNUNGGESELLAUS();
    void ABRECHNUNGGESELLSEL();
    // The voucher list's allocation: the voucher server is handed to the allocation window as
    // it is given.
    void ABRECHNUNGGESELLZUORDNEN(const rt::Value& voucherServer);
    void EINSTELLUNGENSTORNORESERVE();
    void FARBENDEFINIEREN();
    void SYSTEMGRUNDLAGEN();
    WINSHELLABSTRACT& SHELLWITHGRADIENT(std::string_view caption = "Programmname") override;

    // --- availability ---------------------------------------------------------------------------
    // The command's window, dialog or routine is registered.
    bool commandAvailable(std::string_view command) const;
    // Sets every menu item: enabled when its command is available and the user's rights allow.
    void updateCommandItems();
    void MENUINIT(const gui::Event& event) override;
    // The start page stays centred when the window changes its size.
    void RESIZE(const gui::ResizeEvent& event) override;
    // The program's windows that are open, in the order they were made, the start page aside
    // (it holds no table).
    std::vector<gui::Window*> openWindows() const;
    // Whether the full menu is shown (a user logged in).
    bool loggedIn() const { return loggedIn_; }
    // The first start ran the table creation to its end in this run.
    bool firstStartCompleted() const { return firstStartCompleted_; }

private:
    void runWindowCommand(std::string_view command, const fw::Arguments& arguments = {});
    gui::Window* findOrCreate(std::string_view className, const fw::Arguments& arguments);
    bool exclusiveTestPassed(std::string_view command);
    void runFirstStart();
    void chooseRowColour(std::string_view section);
    void setShortMenu();
    void updateTime();

    struct Timer;
    std::string applicationText_;
    std::string versionText_;
    std::string copyrightText_;
    bool settingsAfterStart_ = false;
    bool loggedIn_ = false;
    bool firstStartCompleted_ = false;
    std::unique_ptr<Timer> timer_;
};

}  // namespace prov
