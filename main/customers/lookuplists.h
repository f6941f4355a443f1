#pragma once
// Field aids shared by the customer pages and dialogs:
// - lookup lists: an editable combo box whose entries are the rows of a one-field lookup table
//   (field TABINHALT, one index), refilled when the page is made and after the maintenance
//   dialog DLGDATENTABELLE, which its "..." button opens, was closed with OK;
// - the birth-date check;
// - the folders of the program's tables as the program settled them at start.

#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"
#include "main/shell/programvariables.h"
#include "platform/runtime/date.h"

namespace gui {
class ComboBox;
class Window;
}  // namespace gui

namespace customers {

using shell::programFolders;

// The entries of a lookup table ("TabTitel" names TabTitel.DBF with TabTitel.NTX in the
// program folder): TABINHALT of every row in index order, trimmed, and one entry of a single
// blank last, so that the user can choose no value. A missing table gives the blank alone.
std::vector<std::string> lookupEntries(const fw::TableFolders& folders, std::string_view table);

// Refills the combo box with the table's entries and puts its text back.
void refillLookup(gui::ComboBox& box, const fw::TableFolders& folders, std::string_view table);

// Typing in the combo box stops at that many characters (the width of the field it goes to).
void limitInput(gui::ComboBox& box, int width);

// Opens the maintenance dialog of a lookup table kind ("TITEL", "RFORM", "FUNKTION" ...) with
// the window as owner; OK there runs the owner's refill method (TITELREFRESH ...). The dialog
// belongs to the window layer and is deleted after it ends.
void openLookupMaintenance(gui::Window& owner, std::string_view kind,
                           const fw::TableFolders& folders);

// A birth date is plausible when it is empty or lies from 01.01.1890 up to today (the
// injectable clock's).
bool DATUMPRUEFEN(rt::Date date);

// The birth-date check of a date field that lost the focus: an implausible date shows
// "Bitte überprüfen Sie das eingegebene Geburtsdatum!" (title "Hinweis") and answers false;
// the caller puts the focus back. The value is not changed.
bool checkBirthDate(gui::Window* owner, rt::Date date);

}  // namespace customers
