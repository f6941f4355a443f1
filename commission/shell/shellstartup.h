#pragma once
// The steps of the commission program's start-up that work without a window: the runtime's
// table defaults, the data folder, the main-program check, the first tables, and the settings
// of Selvane.ini (the edit and grid colours, the allocation tolerance).
//
// prov::APP runs them in order (app.h); each is a plain function over the program folder
// set in shellvariables.h, so that a test runs it on a scratch folder.

#include <string_view>

#include "framework/officefolders.h"
#include "framework/tablefolders.h"
#include "platform/gui/color.h"

namespace fw {
class INIFILE;
}
namespace gui {
class Window;
}

namespace prov {

// The colour of the focused edit and of every second grid row when Selvane.ini names none.
inline constexpr gui::Color kDefaultRowColour{230, 240, 200};
// The main program, whose folder the commission program shares.
inline constexpr const char* kMainProgramFile = "Brimsel.Exe";

// Deleted records hidden, tables opened shared.
void applyRuntimeDefaults();

// Creates the office's commission data folder below the program folder when it is missing,
// through the program folder held, and holds it from now on. False when it is missing and
// cannot be made (the start-up goes on; the tables then cannot be created).
bool prepareDataFolder(const fw::HeldOffice& office);

inline constexpr const char* kLinkedDataFolderTitle = "Provisionsordner";
// The German words why the data folder cannot be worked in: it is a symbolic link (or another
// entry that is no folder of the program folder's own), through which the commission tables
// would be written somewhere else; "" when it is a folder of its own or missing.
std::string linkedDataFolder();

// Whether the main program lies in the program folder (the name in any case).
bool mainProgramPresent();
// The information box "Hinweis" without owner when the main program is missing.
void warnWhenMainProgramMissing();

// The very first run of an installation: when the data folder holds no commission table at
// all, the user table is created (with the administrator) and the rights table with it.
// Nothing happens when ProvUser.dbf exists. When it is missing from a folder that holds other
// commission tables, nothing is created: a message without owner says so, and the answer is
// false, on which the program stops.
bool createUserTablesWhenMissing();

// The colour of a section of Selvane.ini: entries R, G and B, blanks removed, read as numbers
// (empty or missing: 0); all three 0 gives kDefaultRowColour.
gui::Color colourOfEntries(std::string_view r, std::string_view g, std::string_view b);
gui::Color settingsColour(const fw::INIFILE& ini, std::string_view section);
// The allocation tolerance of a stored text ("0.50"): trimmed and read as a number; empty: 0.
double toleranceOfText(std::string_view text);

// Reads Selvane.ini of the data folder: BRUSHFOCUS (section SleColor) and BRUSHBB (section
// BBColor) into the value store as new brushes, BUCHUNGSDIFFERENZ from Buchungen/Differenz.
void readProgramSettings();

// The main program's folders, in which the firm's settings lie: the office as the start read
// it and the clerk confirmed it (fw::officeOfRun): the address-data folder that [Verzeichnisse]
// Orvath of its Tarvik.ini named at the start, or the program folder when that holds no
// Adressen.dbf (as the main program falls back).
fw::TableFolders mainProgramFolders();
// Names the firm of the main program's settings as the author of the PDF files the program
// writes (read afresh for every file).
void nameFirmAsDocumentAuthor();

// The shipped first-start table SteuP.dbf of the program folder (numeric field START, one row
// with 0), made when an installation lacks it, so that the first start creates every
// commission table. An existing file is left alone.
void provideFirstStartTable();

}  // namespace prov
