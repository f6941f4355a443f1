#pragma once
// TABEINSTELL: the settings window "Einstellungen" of the commission program with two pages:
// "  Extras  " (TABEXTRAS: the word-processor version for serial letters, entry Office of
// section Textverarbeitung in the main program's Tarvik.ini) and "  Beträge  " (TABWERTE: the
// allocation tolerance BUCHUNGSDIFFERENZ, entry Differenz of section Buchungen in Selvane.ini).
//
// Each page reads its setting when it is made; "Speichern" stores both pages and keeps the
// window open, "&Schließen" stores both and closes it; closing by the frame stores nothing.
// Opening the window reads the tolerance again from Selvane.ini into BUCHUNGSDIFFERENZ.

#include "framework/tabwindow.h"
#include "platform/gui/window.h"

namespace gui {
class TabControl;
}

namespace prov {

// Page "  Extras  ": three radio buttons Word 6.0/95, Word 97, Word 2000.
class TABEXTRAS_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit TABEXTRAS_VO(gui::Window* owner);
};

class TABEXTRAS : public TABEXTRAS_VO {
    TARVIK_COMMANDS
public:
    // Presses the button of the stored Office value ("95", "97"; anything else: Word 2000).
    explicit TABEXTRAS(gui::Window* owner);
    // Writes "95", "97" or "2000" after the pressed button.
    void PSHOK();
    // The same; false when Tarvik.ini could not be written (the reason in os::lastError()).
    bool store();
};

// Page "  Beträge  ": the tolerance in a numeric edit of 7 places with 2 decimals.
class TABWERTE_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit TABWERTE_VO(gui::Window* owner);
};

class TABWERTE : public TABWERTE_VO {
    TARVIK_COMMANDS
public:
    // Reads Differenz into BUCHUNGSDIFFERENZ (blank: 0) and shows it.
    explicit TABWERTE(gui::Window* owner);
    // BUCHUNGSDIFFERENZ := the edit's number, written to Selvane.ini ("0.50").
    void PSHOK();
    // The same; false when Selvane.ini could not be written (the reason in os::lastError()),
    // and BUCHUNGSDIFFERENZ then stays as it was.
    bool store();
};

class TABEINSTELL_VO : public fw::TABWINDOW {
    TARVIK_COMMANDS
public:
    explicit TABEINSTELL_VO(gui::Window* owner);
};

class TABEINSTELL : public TABEINSTELL_VO {
    TARVIK_COMMANDS
public:
    // Centred horizontally over the owner, 10 pixels below its middle; registered with the
    // main window; fixed size; the Extras page in front.
    explicit TABEINSTELL(gui::Window* owner);
    ~TABEINSTELL() override;

    gui::TabControl& TAB1() const;
    TABEXTRAS* extrasPage() const { return extras_; }
    TABWERTE* amountsPage() const { return amounts_; }

    // Stores both pages; the window stays. A file that cannot be written is named in a
    // message, and what was typed stays in the window.
    void PSHSPEICHERN();
    // Stores both pages, then closes the window; after a failed store it stays open.
    void PSHOK();
    void FENSTERSCHLIESSEN();
    // Leaves the main window's list, then goes.
    void destroy() override;

private:
    void leaveOwner();
    bool save();

    TABEXTRAS* extras_ = nullptr;
    TABWERTE* amounts_ = nullptr;
    bool registered_ = false;
};

}  // namespace prov
