// The data windows' menu: its rows, accelerator keys and flat button bar with tooltips.
#include "framework/mendata.h"

#include <memory>

#include "framework/bmptoolbar.h"
#include "framework/toolbar97.h"

namespace fw {

namespace {

using gui::MenuRow;

// A row of level 0 opens a top-level menu, and the rows after it belong to that menu until the
// next such row. The id ties the tables of this file together: 27002 is the menu row, the target
// of F3 in kKeys and the target of a button in kButtons, so an id has to change in all of them at
// once. The key named after the tab is only display text.
constexpr MenuRow kMendataRows[] = {
    {.level = 0, .id = mendata::FILE, .text = "&Datei", .command = "FILE"},
    {.id = 26998,
     .text = "&Filter setzen",
     .command = "DATEIFILTER",
     .description = "damit setzen Sie auf die aktuelle Datenbank einen Filter "},
    {.id = 26999,
     .text = "Selektion auf Vertragsdaten",
     .command = "DATEISELEKTION",
     .description = "damit Erstellen Sie eine Selektion auf Vertragsdaten"},
    {.id = 27000, .text = "S&tart", .command = "DATEISTART"},
    {},
    {.id = 27002,
     .text = "&Interessenten und Kunden\tF3",
     .command = "DATEIADRESSEN",
     .description = "Öffnen der Interessenten und Kundenverwaltung"},
    {.id = 27003,
     .text = "Info&system\tF4",
     .command = "DATEIINFO",
     .description = "Öffnen des Infosystem"},
    {.id = 27004,
     .text = "&Gesellschaften\tF5",
     .command = "DATEIGESELLSCHAFTEN",
     .description = "Öffnen des Fensters der Versicherer"},
    {.id = 27005,
     .text = "Termin&kalender\tF7",
     .command = "DATEITERMIN",
     .description = "Öffnet den Terminkalender"},
    {.id = 27006, .text = "&Vermittler", .command = "DATEIVERMITTLER"},
    {.id = 27007, .text = "Schnellsuche\tF2", .command = "DATEISCHNELLSUCHE"},
    {},
    {.id = 27009,
     .text = "Te&xtverarbeitung\tF8",
     .command = "DATEITEXTVERARBEITUNG",
     .description = "startet die eigene Textverarbeitung"},
    {},
    {.id = 27011,
     .text = "Ei&nstellungen\tF9",
     .command = "DATEIEINSTELLUNGEN",
     .description = "allgemeine Einstellungen zum Programm"},
    {.id = 27012,
     .text = "D&rucker-Einstellung...",
     .command = "DATEIPRINTERSETUP",
     .description = "Druckereinstellungen"},
    {},
    {.id = 27014,
     .text = "&Ende\tALT+F4",
     .command = "DATEIENDE",
     .description = "Applikation beenden; zurück zu Windows"},

    {.level = 0, .id = mendata::EDIT, .text = "Daten&satz", .command = "EDIT"},
    {.id = 27016,
     .text = "Ne&u\tF10",
     .command = "DATENSATZNEU",
     .description = "Neuen Datensatz anlegen"},
    {.id = 27017,
     .text = "Loes&chen\tSTRG+L",
     .command = "DATENSATZLOESCHEN",
     .description = "Aktuellen Datensatz löschen"},
    {.id = 27018, .text = "&Drucken", .command = "DATENSATZDRUCKEN", .description = "Druckauswahl"},
    {.id = 27019,
     .text = "&Suchen\tSTRG+S",
     .command = "DATENSATZSUCHEN",
     .description = "Einen bestimmten Datensatz suchen"},
    {},
    {.id = 27021,
     .text = "&Erster",
     .command = "GOTOP",
     .description = "Sprung zum ersten Datensatz"},
    {.id = 27022,
     .text = "&Vorheriger",
     .command = "SKIPPREVIOUS",
     .description = "Sprung zum vorherigen Datensatz"},
    {.id = 27023,
     .text = "&Naechster\tSTRG+N",
     .command = "SKIPNEXT",
     .description = "Sprung zum nächsten Datensatz"},
    {.id = 27024,
     .text = "&Letzter",
     .command = "GOBOTTOM",
     .description = "Sprung zum letzten Datensatz"},

    {.level = 0, .id = mendata::WINDOW, .text = "&Fenster", .command = "WINDOW"},
    {.id = 27026,
     .text = "&Überlappend",
     .command = "FENSTERUNTEREINANDER",
     .description = "Daten-Fenster übereinander anordnen"},
    {.id = 27027,
     .text = "&Nebeneinander\tF12",
     .command = "FENSTERNEBENEINANDER",
     .description = "Daten-Fenster nebeneinander anordnen"},
    {.id = 27028,
     .text = "Aktuelles &Schliessen\tSTRG+F4",
     .command = "FENSTERSCHLIESSEN",
     .description = "Aktuelles Daten-Fenster schließen"},
    {.id = 27029,
     .text = "&Alle schliessen",
     .command = "FENSTERALLESCHLIESSEN",
     .description = "Alle Daten-Fenster schließen"},

    {.level = 0, .id = mendata::HELP, .text = "&Hilfe", .command = "HELP"},
    {.id = 27031,
     .text = "&Index\tF1",
     .command = "HILFEINDEX",
     .description = "Index der Hilfe-Datei"},
    {},
    {.id = 32031,
     .text = "&Über...",
     .command = "HILFEUEBER",
     .description = "Nähere Informationen zur Applikation "},
};

// These rows make the keys work; each must agree with the key shown in the menu row of the same
// id. The menu writes STRG where this table writes Ctrl: "STRG+L" in row 27017 is "Ctrl+L" here.
constexpr gui::AcceleratorRow kKeys[] = {
    {"F1", 27031},     {"F2", 27007},      {"F3", 27002},     {"F4", 27003},     {"F5", 27004},
    {"F7", 27005},     {"F8", 27009},      {"F9", 27011},     {"F10", 27016},    {"F12", 27027},
    {"Alt+F4", 27014}, {"Ctrl+F4", 27028}, {"Ctrl+L", 27017}, {"Ctrl+N", 27023}, {"Ctrl+S", 27019},
};

// The buttons from left to right; {} is a separator.
constexpr gui::ToolBarRow kButtons[] = {
    {1, 27028, "Aktuelles Fenster schließen    Strg+F4"},
    {},
    {2, 27002, "Interessenten und Kundenverwaltung    F3"},
    {4, 27004, "Gesellschaften    F5"},
    {18, 27006, "Verwaltung der Vermittler"},
    {5, 27005, "Terminkalender    F7"},
    {},
    {8, 27016, "neuen Datensatz anlegen    F10"},
    {9, 27017, "aktuellen Datensatz löschen    Strg L"},
    {},
    {10, 27018, "Drucken"},
    {7, 27009, "Textverarbeitung im RTF-Format    F8"},
    {},
    {},
    {11, 27021, "Sprung zum ersten Datensatz"},
    {12, 27022, "Sprung zum vorherigen Datensatz"},
    {13, 27023, "Sprung zum nächsten Datensatz    Strg N"},
    {14, 27024, "Sprung zum letzten Datensatz"},
    {},
    {},
    {17, 27019, "bestimmten Datensatz suchen    Strg S"},
    {19, 26998, "Filter auf die Adressen setzen"},
    {20, 26999, "Selektion auf die Vertragsdaten erstellen"},
};

}  // namespace

// MENDATA_VO takes over only the gui::Accelerator part of a temporary of this class, so any state
// added to this class itself would be lost there.
MENDATA_VO_ACCELERATOR::MENDATA_VO_ACCELERATOR() : gui::Accelerator(kKeys) {}

MENDATA_VO::MENDATA_VO(gui::Window*) : gui::Menu(kMendataRows) {
    // The position counts the top-level menus from 0: Datei is 0, Datensatz 1 and Fenster 2. A
    // menu inserted before Fenster would shift it, and this number has to follow.
    setWindowListPopup(2);
    // The keys go over as a plain accelerator: the menu deletes what it holds as one.
    setAccelerator(std::make_unique<gui::Accelerator>(MENDATA_VO_ACCELERATOR()));
}

// The base constructor has set up the rows and keys before this body runs; the body adds the
// button bar, whose buttons refer to those rows by id.
MENDATA::MENDATA(gui::Window* owner) : MENDATA_VO(owner) {
    // The strip is local and ends with this constructor, so the bar must not use the pointer to it
    // after that.
    const BMPTOOLBAR strip;
    auto bar = std::make_unique<TOOLBAR97>(&strip);
    // The order of kButtons is the order on the bar. The picture number is independent of it:
    // picture 18 follows picture 4.
    for (const gui::ToolBarRow& b : kButtons) {
        // An empty row has the item id 0, which no menu row with a command uses, so it marks a
        // separator. Two empty rows in succession append two separators.
        if (b.itemId == 0)
            bar->appendSeparator();
        else
            bar->appendItem(b.picture, b.itemId, b.tooltip);
    }
    // Has to come before the handover, because bar is null once it has been moved into
    // setToolBar().
    bar->setButtonSize({20, 16});
    setToolBar(std::move(bar));
}

// The cast is unchecked and relies on the constructor having set a TOOLBAR97. If a bar of another
// type were ever set on this menu, using the result would be undefined behaviour; a null pointer
// stays null.
TOOLBAR97* MENDATA::toolBar97() const {
    return static_cast<TOOLBAR97*>(toolBar());
}

}  // namespace fw
