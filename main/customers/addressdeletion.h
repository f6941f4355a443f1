#pragma once
// Deleting an address: the checks that refuse it, the confirmation, and the cascade into the
// tables that hang off the address number.
//
//   1. A contract of the address in Vertrag.dbf refuses the deletion ("QUENDOR" box).
//   2. The only address left of a young table (numbers "200001" to "200005") stays.
//   3. The question "Den Versicherungskunden ... löschen ?" (Yes/No, No the default).
//   4. The record goes, and with it every row of its number: the links on both sides
//      (AdressV.dbf), the contact persons (AdressG.dbf) and the rows of the companion table
//      Adrw.dbf beside the address table when there is one. Every matching row goes, however
//      many there are, so that nothing of a deleted number is left for a later address that
//      gets the same number. Contact persons go for a private person too: rows under a
//      person's number are left from when the address was a firm, and once the address is
//      gone nothing shows or edits them, while the birthday reminders still list them, and
//      the next address to get the number (a deleted highest number is given again) would
//      inherit them as its own contacts.
//   5. The window moves on to the next address (the last one after deleting the last).
//
// In selection mode the window shows a copy of the address in AdrTemp.dbf. Deleting only the
// copy while the box says the customer is deleted would keep the customer; the command
// deletes the real record of Adressen.dbf instead, after the same checks on it, and the copy
// with it.

#include <string>
#include <string_view>

#include "framework/tablefolders.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class ModalDriver;
class Window;
}  // namespace gui

namespace customers {

// Whether Vertrag.dbf of the program folder holds a contract of the address.
bool hasContracts(const fw::TableFolders& folders, std::string_view number);

// What the cascade deleted.
struct DependentRows {
    int links = 0;
    int contacts = 0;
    int companions = 0;
};
// Deletes every row of the address number in the link table (the page's open instance), in
// AdressG.dbf and in Adrw.dbf of the address folder (when it exists).
DependentRows deleteDependents(const fw::TableFolders& folders, dbf::DbServer& links,
                               std::string_view number);

enum class DeleteOutcome { Deleted, HasContracts, LastAddress, NotConfirmed, Failed };

// The address page's delete command over the current record of the window's address server.
// owner: the window the boxes belong to; driver: the modal driver that shows them; links: the
// page's open AdressV.dbf; selection: the server is the selection table AdrTemp.dbf.
DeleteOutcome DATENSATZLOESCHEN(gui::Window* owner, gui::ModalDriver& driver,
                                dbf::DbServer& addresses, dbf::DbServer& links,
                                const fw::TableFolders& folders, bool selection);

}  // namespace customers
