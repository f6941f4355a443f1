// The main window's short and full menus with their keys, and greying entries by the user's rights.

#include "commission/shell/shellmenus.h"

#include <algorithm>
#include <memory>
#include <string>

#include "commission/shell/shellrights.h"
#include "platform/gui/fixedtext.h"

namespace prov {

namespace {

// Holds the rows and keys of the short and the full menu as constant tables and greys the full
// menu by the user's rights. Each menu class hands its rows to gui::Menu and sets an accelerator
// made from its own key table. MENDATA then asks shellMayUse for the area of each entry in
// kAreaEntries, collects the refused ids in greyed_ and disables them with a reason. Rows, keys
// and greying meet only through the item ids, so an id has to be the same in these tables and in
// the constants of the header.
constexpr gui::MenuRow kShortRows[] = {
    {.level = 0, .id = 20917, .text = "&System", .command = "_SYSTEM"},
    {.id = 20918, .text = "&Anmelden", .command = "SYSTEMANMELDEN"},
    {},
    {.id = 20920, .text = "&Programmende\tALT+F4", .command = "SYSTEMENDE"},
    {.level = 0, .id = 20921, .text = "&Hilfe", .command = "_HILFE"},
    {.id = 20922,
     .text = "&Dokumentation\tF1",
     .command = "HILFEINDEX",
     .description = "Index der Hilfedatei"},
    {.id = 20923, .text = "Up&dateinformationen", .command = "HILFEUPDATE"},
    {},
    {.id = 20925,
     .text = "&Über...",
     .command = "HILFEUEBER",
     .description = "Nähere Informationen zur Applikation"},
};

// A key is named twice, after the tab in the item's caption and here with the item's id; changing
// it means changing both.
constexpr gui::AcceleratorRow kShortKeys[] = {{"Alt+F4", 20920}, {"F1", 20922}};

// Greying goes by the mendata constants, not by these rows: an id changed only here would leave
// its item out of the greying. The level 0 rows are also counted for kWindowListPosition, so a new
// one before Fenster shifts that number.
constexpr gui::MenuRow kFullRows[] = {
    {.level = 0, .id = 26672, .text = "&System", .command = "_SYSTEM"},
    {.id = 26673, .text = "&Anmelden", .command = "SYSTEMANMELDEN"},
    {},
    {.id = 26675, .text = "&Druckereinstellungen", .command = "SYSTEMPRINTERSETUP"},
    {.id = 26676, .text = "&Reorganisation", .command = "SYSTEMREORGANISATION"},
    {},
    {.id = 26678, .text = "&Programmende\tALT+F4", .command = "SYSTEMENDE"},
    {.level = 0, .id = 26679, .text = "Stamm&daten", .command = "_STAMMDATEN"},
    {.id = 26680, .text = "&Anwender", .command = "STAMMANWENDER"},
    {.id = 26681, .text = "&Konten", .command = "STAMMKONTO"},
    {.id = 26682, .text = "&Gesellschaften", .command = "STAMMDATEN_GESELLSCHAFTEN"},
    {.level = 2, .id = 26683, .text = "Provisions&vereinbarungen", .command = "STAMMGESELL"},
    {.id = 26684, .text = "&Vermittler", .command = "STAMMDATEN_VERMITTLER"},
    {.level = 2, .id = 26685, .text = "Provisions&vereinbarungen", .command = "STAMMVERMITTLER"},
    {.id = 26686, .text = "&Agentur", .command = "STAMMDATEN_AGENTUR"},
    {.level = 2,
     .id = 26687,
     .text = "&Provisionsschema",
     .command = "STAMMAGENTURPROVISIONSSCHEMA"},
    {.level = 0, .id = 26688, .text = "&Abrechnungen", .command = "_ABRECHNUNGEN"},
    {.id = 26689, .text = "&Gesellschaften", .command = "ABRECHNUNGEN_GESELLSCHAFTEN"},
    {.level = 2, .id = 26690, .text = "Provisions&abrechnung", .command = "ABRECHNUNGGESELLPA"},
    {.level = 2, .id = 26691, .text = "Provisions&eingang buchen", .command = "ABRECHNUNGGESELLPE"},
    {.id = 26692, .text = "&Vermittler", .command = "ABRECHNUNGEN_VERMITTLER"},
    {.level = 2,
     .id = 26693,
     .text = "Provisionsabrechnung &erstellen",
     .command = "ABRECHNUNGVERMITTLER"},
    {.level = 0, .id = 26694, .text = "Aus&wertungen", .command = "_AUSWERTUNGEN"},
    {.id = 26695, .text = "&Gesellschaften", .command = "AUSWERTUNGEN_GESELLSCHAFTEN"},
    {.level = 2, .id = 26696, .text = "Er&haltene Provisionen", .command = "ABRECHNUNGGESELLAUS"},
    {.level = 0, .id = 26697, .text = "&Einstellungen", .command = "_EINSTELLUNGEN"},
    {.id = 26698, .text = "&Allgemein", .command = "OPTIONENEINSTELLUNGEN"},
    {.id = 26699, .text = "&Farben", .command = "DATEIFARBEINSTELLUNGEN"},
    {.level = 2, .id = 26700, .text = "&Eingabefelder", .command = "OPTIONENFARBEEINGABE"},
    {.level = 2, .id = 26701, .text = "&Tabellen", .command = "OPTIONENFARBEBROWSER"},
    {.id = 26702, .text = "&Stornoreserve", .command = "EINSTELLUNGENSTORNORESERVE"},
    {.level = 0, .id = 26703, .text = "&Fenster", .command = "_FENSTER"},
    {.id = 26704, .text = "&Nebeneinander", .command = "FENSTERNEBENEINANDER"},
    {.id = 26705, .text = "&Untereinander", .command = "FENSTERUNTEREINANDER"},
    {.id = 26706, .text = "&Alle schliessen", .command = "FENSTERALLESCHLIESSEN"},
    {.level = 0, .id = 26707, .text = "&Hilfe", .command = "HELP"},
    {.id = 26708,
     .text = "&Dokumentation\tF1",
     .command = "HILFEINDEX",
     .description = "Index der Hilfe-Datei"},
    {.id = 26709, .text = "Up&dateinformationen", .command = "HILFEUPDATE"},
    {},
    {.id = 32031,
     .text = "&Über...",
     .command = "HILFEUEBER",
     .description = "Nähere Informationen zur Applikation "},
};

// The keys are those of the short menu, but the ids are the full menu's own, so the two menus
// cannot share one key table.
constexpr gui::AcceleratorRow kFullKeys[] = {{"Alt+F4", 26678}, {"F1", 26708}};

// The entries greyed for a user without the view right of their area, in this order.
struct AreaEntry {
    // The code of the rights area, which can differ from the command of the item: STAMMVERMITT
    // governs the item that runs STAMMVERMITTLER.
    const char* area;
    int id;
};
// An item without an entry here, such as those under Einstellungen, stays enabled whatever rights
// the user has.
constexpr AreaEntry kAreaEntries[] = {
    {"STAMMANWENDER", mendata::STAMMANWENDER},
    {"STAMMKONTO", mendata::STAMMKONTO},
    {"STAMMGESELL", mendata::STAMMGESELL},
    {"STAMMVERMITT", mendata::STAMMVERMITTLER},
    // The whole pop-up "&Agentur", not only its item.
    {"STAMMAGENTUR", mendata::STAMMDATEN_AGENTUR},
    {"PROVGESELLPA", mendata::ABRECHNUNGGESELLPA},
    {"PROVGESELLPE", mendata::ABRECHNUNGGESELLPE},
    // The item follows the selection right, while its command checks the evaluation right.
    {"PROVGESELLSEL", mendata::ABRECHNUNGGESELLAUS},
};

}  // namespace

MENSHELL_VO_ACCELERATOR::MENSHELL_VO_ACCELERATOR() : gui::Accelerator(kShortKeys) {}

MENSHELL_VO::MENSHELL_VO(gui::Window*) : gui::Menu(kShortRows) {
    // The object is turned into a plain gui::Accelerator here. The derived class adds no fields,
    // so nothing is lost; a field added to it would be cut off.
    setAccelerator(std::make_unique<gui::Accelerator>(MENSHELL_VO_ACCELERATOR()));
}

MENDATA_VO_ACCELERATOR::MENDATA_VO_ACCELERATOR() : gui::Accelerator(kFullKeys) {}

MENDATA_VO::MENDATA_VO(gui::Window*) : gui::Menu(kFullRows) {
    // The position counts the level 0 rows from 0: System 0, Stammdaten 1, Abrechnungen 2,
    // Auswertungen 3, Einstellungen 4, Fenster 5.
    setWindowListPopup(mendata::kWindowListPosition);
    setAccelerator(std::make_unique<gui::Accelerator>(MENDATA_VO_ACCELERATOR()));
}

MENDATA::MENDATA(gui::Window* owner) : MENDATA_VO(owner) {
    // The rights have to be loaded before the menu is built. If they change while it stands, this
    // method must be called again, since nothing here repeats it.
    INITMENUEANZEIGE();
}

void MENDATA::INITMENUEANZEIGE() {
    // The list starts anew with Anmelden as its one fixed entry, so a repeated call does not pile
    // up ids from the call before.
    greyed_ = {mendata::SYSTEMANMELDEN};
    // FR is the view right; the other kinds of right have no influence on the menu.
    for (const AreaEntry& entry : kAreaEntries)
        if (!shellMayUse(entry.area, "FR")) greyed_.push_back(entry.id);
    // Everything is enabled first, so an entry greyed by an earlier call comes back once the user
    // has the right.
    for (int id : itemIds()) enableItem(id);
    // Agentur is greyed as a whole pop-up, so it is enabled by its own id as well.
    enableItem(mendata::STAMMDATEN_AGENTUR);
    // A click on a grey entry says why.
    disableItem(mendata::SYSTEMANMELDEN,
                "Sie sind bereits angemeldet. Ein anderer Anwender meldet sich nach dem "
                "Programmende beim nächsten Start an.");
    for (int id : greyed_) {
        // Anmelden already has its own reason; without this skip the text about the missing right
        // would replace it.
        if (id == mendata::SYSTEMANMELDEN) continue;
        std::string area = gui::withoutAccessMarks(itemText(id));
        // Drops a key named after a tab. Without a tab, find gives npos and substr keeps the whole
        // caption, so &Konten ends up as Konten in the message.
        area = area.substr(0, area.find('\t'));
        disableItem(id, "Für den Bereich „" + area +
                            "“ haben Sie keine Berechtigung.\r\nWenden Sie sich hierzu an Ihren "
                            "Administrator.");
    }
}

// Also true for Anmelden, which is on the list whatever the user's rights are. The answer is that
// of the last INITMENUEANZEIGE; the rights are not asked again.
bool MENDATA::greyedByRights(int id) const {
    return std::find(greyed_.begin(), greyed_.end(), id) != greyed_.end();
}

}  // namespace prov
