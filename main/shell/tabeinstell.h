#pragma once
// TABEINSTELL: the settings window "Einstellungen", a document window of the main window with a
// tab control of six pages and the buttons "Speichern" and "&Schließen".
//
// The pages (settingspage.h) fill their controls when the window opens; only the page in front
// is stored, by "Speichern" (which then steps to the next page in the fixed cycle Pfade, Werte,
// Lizenznehmer, Extras, Währung, Memo, Pfade), by "&Schließen" and by the close command. A page
// that refuses to store (the paths page with a folder that holds no Adressen.dbf) stays in front
// and keeps the window open. Closing by the close box stores nothing.
//
// Life: INIT registers the window with the main window (REGISTERCHILD) and opens the two
// firm-settings tables of the letterhead and extras pages; a reorganisation finds them closed
// (releaseTables) and reopens them when it is done; DESTROY (the layer's destroy()) closes
// them and unregisters. Whoever makes the window with new hands it to the window layer
// (deleteWhenDestroyed).

#include <array>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace shell {
class SettingsPage;

// What the settings window asks of the main window beyond the child registry of
// fw::ShellHooks. WINSHELL implements it; with an owner that does not, the settings window runs
// the commands of these names through the owner's command table (without the argument).
class SettingsWindowHost {
public:
    virtual ~SettingsWindowHost();
    // Redraws the status bar with LANDNAME and WAEHRUNGSANZEIGE.
    virtual void REFRESHSTATUSBAR() = 0;
    // The reorganisation command; the settings window passes an argument, which lets the
    // reorganisation's guard allow one open window more (the settings window itself).
    virtual void DATEIREORGANISATION(const rt::Value& argument) = 0;
};
}  // namespace shell

namespace gui {
class TabControl;
}

class TABEINSTELL_VO : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    explicit TABEINSTELL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class TABEINSTELL : public TABEINSTELL_VO {
    TARVIK_COMMANDS
public:
    // The tab symbols, in tab order.
    static constexpr std::array<const char*, 6> kPages = {"TABPFADE",  "TABWERTE", "TABLIZENZ",
                                                          "TABEXTRAS", "TABLAND",  "TABMEMOOPTION"};

    // INIT: builds the form and the pages, places the window in the middle of the main window
    // and registers it; opens on "  Pfade  ".
    explicit TABEINSTELL(gui::Window* owner);
    ~TABEINSTELL() override;

    // "Speichern": stores the page in front and selects the next page (the currency page
    // refreshes the main window's status bar first).
    void PSHSPEICHERN();
    // "&Schließen": "Speichern"; then, while the address data lie in the program folder and the
    // paths page changed the choice or a table of those data is missing, the reorganisation
    // (nothing else that is stored wants one); then closes the window when DATENPFAD holds
    // Adressen.dbf, else says "Die Pfadangabe ist falsch!" and brings the paths page to the front.
    void PSHOK();
    // The close command: "Speichern", the status bar, and the window closes.
    void FENSTERSCHLIESSEN();
    // DESTROY: closes the pages' tables and unregisters; nothing is stored.
    void destroy() override;

    gui::TabControl& tabs() const;
    shell::SettingsPage* page(const char* symbol) const;
    shell::SettingsPage* currentPage() const;

    // A reorganisation replaces the firm settings tables that the letterhead and extras pages
    // keep open: releaseTables closes every table a page holds (false when none was open), and
    // reopenTables opens those again afterwards, the letterhead page's in the address-data
    // folder as it stands then.
    bool releaseTables();
    void reopenTables();

private:
    // Stores the page in front, which stays in front, and says so below the tabs; false when
    // the page refused.
    bool storePage();
    bool reorganisationDue() const;
    void refreshStatusBar();
    void reorganise();
    void unregister();

    bool registered_ = false;
    // The pages whose tables releaseTables closed.
    std::vector<shell::SettingsPage*> released_;
};
