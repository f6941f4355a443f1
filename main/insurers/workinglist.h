#pragma once
// The working insurer list GesTemp.dbf: the shipped insurer list Gesell.dbf with the firm's own
// insurers of GesellEi.dbf appended, indexed on "Gesell+Sparte" (GesTemp.ntx); and the agency
// records of GesellA.dbf, one per insurer name and category.
//
// The list is rebuilt only when nobody holds it (an exclusive open succeeds). The new list is
// built in a file of its own beside the old one and checked at every step (copy, append, index);
// only a complete list replaces the old file. A failed step leaves the old list as it was, so a
// failed copy can never append the own insurers to a list that already holds them.
//
// When the insurer window closes, the own rows (EIGENE true) of the list are written back into
// GesellEi.dbf, again through a file of its own that replaces the old one only when complete.

#include <cstdint>
#include <string>

namespace dbf {
class DbServer;
}

namespace insurers {

struct BuildResult {
    bool ok = true;        // false: the list could not be built (error says why)
    bool rebuilt = false;  // false: the list was in use elsewhere and was taken as it stood
    std::string error;     // German text for a message box
};

// Builds GesTemp.dbf and GesTemp.ntx in the program folder (closing '/' or not). With the list held
// elsewhere the existing list is used. Without Gesell.dbf nothing is built.
BuildResult EIGENEEINLESEN(const std::string& programFolder);

// Writes the rows of the list with EIGENE true (whatever filter the list has; deleted rows
// excluded) into GesellEi.dbf of the program folder and indexes it on "GesNr". The list keeps
// its position and filter. False with the reason in error when the file could not be replaced
// (the old file then stays).
bool writeBackOwnInsurers(dbf::DbServer& list, const std::string& programFolder,
                          std::string& error);

// Finds the agency record of the list's current row (same trimmed GESELL and SPARTE, at most
// 100 records of that name looked at) and stands the agency server on it; appends one with
// GESNR, GESELL, GKURZ and SPARTE of the row when there is none. True when one was appended.
bool GESELLAANLEGEN(dbf::DbServer& list, dbf::DbServer& agencies);

// Whether the agency server stands on the agency record of the list's current row.
bool agencyMatches(dbf::DbServer& list, dbf::DbServer& agencies);

// Clean-up of the agency records of the folder (GesellA.dbf): of several rows with the same
// trimmed GESNR, GESELL and SPARTE only the first stays; the table is packed. Needs the table
// to itself; false when it cannot have it.
bool GESELLDOPPEL(const std::string& folder);

// The category codes of the office page's filter list ("alle" gives "").
std::string categoryCode(const std::string& entry);
// The window caption for a category code ("" gives "Gesellschaften").
std::string categoryCaption(const std::string& code);
// Sets the list's filter to SPARTE beginning with the code (an empty code: every category).
// Either way the shipped list's placeholder row (record 1, no name) stays hidden.
void setCategoryFilter(dbf::DbServer& list, const std::string& code);

// The value-store keys of the insurer in front: TERMINADRESSE, DOKAUFRUF, DOKNAMENEU.
void setDocumentKeys(dbf::DbServer& list);

}  // namespace insurers
