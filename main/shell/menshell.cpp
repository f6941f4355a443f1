// The main window's menu and function keys; every item names the main-window method it runs.
#include "main/shell/menshell.h"

#include <memory>

namespace {

// Two constant tables feed the main window's menu: rows for the entries and pairs of key text and
// id for the function keys. The id ties them together, because a key row repeats the id of the
// item it triggers, and the menshell constants repeat the same numbers for use elsewhere. A row
// with level 0 heads a menu and the rows after it, left at the default level, belong to it. An
// empty row {} separates groups, and the ids skip a number there or jump (24563, {}, 24565).
constexpr gui::MenuRow kMenshellRows[] = {
    {.level = 0,
     .id = 24561,
     .text = "&Datei",
     .command = "FILE",
     .description = "Öffnen von Dateien und Programmende"},
    {.id = 24562,
     .text = "&Datei öffnen \tSTRG+D",
     .command = "DATEIOEFFNEN",
     .description = "Öffnen eines DataWindows  *.dbf"},
    {.id = 24563, .text = "Datei neu", .command = "DATEINEU"},
    {},
    {.id = 24565,
     .text = "S&tart ",
     .command = "DATEISTART",
     .description = "den Startbildschirm öffnen"},
    {},
    {.id = 24567,
     .text = "&Interessenten und Kunden\tF3",
     .command = "DATEIADRESSEN",
     .description = "Öffnen der Interessenten und Kundenverwaltung"},
    {.id = 24568,
     .text = "Interessenten und Kunden - Selektion",
     .command = "DATEIADRESSENSELEKTION",
     .description = "Öffnen der Kundenverwaltung mit der Datei 'AdrTemp.dbf'"},
    {.id = 24569,
     .text = "&Gesellschaften\tF5",
     .command = "DATEIGESELLSCHAFTEN",
     .description = "Öffnen des Fensters der privaten Krankenversicherer"},
    {.id = 24570,
     .text = "&Terminkalender\tF7",
     .command = "DATEITERMIN",
     .description = "Öffnet den Terminkalender"},
    {.id = 24571, .text = "&Vermittler", .command = "DATEIVERMITTLER"},
    {.id = 24572, .text = "Schnellsuche\tF2", .command = "DATEISCHNELLSUCHE"},
    {.id = 24573, .text = "Datene&xport Betreuer", .command = "DATEIVEXPORT"},
    {},
    {.id = 24575,
     .text = "Ei&nstellungen\tF9",
     .command = "DATEIEINSTELLUNGEN",
     .description = "allgemeine Einstellungen zum Programm"},
    {.id = 24576,
     .text = "D&rucker-Einstellung...",
     .command = "DATEIPRINTERSETUP",
     .description = "Druckereinstellungen"},
    {},
    {.id = 24578,
     .text = "Re&organisation\tF12",
     .command = "DATEIREORGANISATION",
     .description = "Datenbanken komprimieren, Index-Dateien neu aufbauen"},
    {},
    {.id = 24580,
     .text = "&Ende\tALT+F4",
     .command = "DATEIENDE",
     .description = "Applikation beenden; zurück zu Windows"},
    {.level = 0, .id = 24581, .text = "&Hilfe", .command = "HELP"},
    {.id = 24582,
     .text = "&Index\tF1",
     .command = "HILFEINDEX",
     .description = "Index der Hilfe-Datei"},
    {},
    {.id = 32031,
     .text = "&Über...",
     .command = "HILFEUEBER",
     .description = "Nähere Informationen zur Applikation "},
};

// A key is spelled twice, here for the binding and after the tab in the item's text for the user,
// there in German: "STRG+D" and "Ctrl+D" both belong to 24562. Change both together, or the menu
// shows a key that does something else.
constexpr gui::AcceleratorRow kKeys[] = {
    {"Ctrl+D", 24562}, {"F3", 24567},  {"F5", 24569},     {"F7", 24570}, {"F2", 24572},
    {"F9", 24575},     {"F12", 24578}, {"Alt+F4", 24580}, {"F1", 24582},
};

}  // namespace

MENSHELL_VO_ACCELERATOR::MENSHELL_VO_ACCELERATOR() : gui::Accelerator(kKeys) {}

MENSHELL_VO::MENSHELL_VO(gui::Window*) : gui::Menu(kMenshellRows) {
    // The menu gets its own heap object of the base type, built from a temporary key table. Only
    // the gui::Accelerator part survives, so a member or override added to MENSHELL_VO_ACCELERATOR
    // would be lost here.
    setAccelerator(std::make_unique<gui::Accelerator>(MENSHELL_VO_ACCELERATOR()));
}
