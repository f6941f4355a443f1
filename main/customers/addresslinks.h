#pragma once
// Links between addresses in AdressV.dbf (KENNZ, ADRESSNR1, NAME1, ADRESSNR2, NAME2; index
// AdressV.ntx on "Adressnr1+Name1"). A link between A and B is two rows, one per direction:
// (A, name of A, B, name of B) and (B, name of B, A, name of A). The names are those of the
// time of linking and only shown; a row is identified by its two numbers alone, so that a
// renamed address keeps links that can still be found and deleted, and no duplicate appears.
//
// The functions work on an open AdressV.dbf server (the address page's own instance) and move
// its record pointer; they send no notifications of their own beyond the server's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace customers {

// An address as it takes part in a link: its six-character number and its name text.
struct LinkParty {
    std::string number;
    std::string name;
};

// The address text of the current record: ADRESSNR, a blank, trimmed VNAME, a blank, trimmed
// NNAME.
std::string addressText(dbf::DbServer& addresses);
// The number (characters 1 to 6) and name text (from the eighth character, at most 45
// characters) of an address text.
LinkParty partyOf(std::string_view addressText);

// The entries the link list shows for an address: ADRESSNR2, a blank and NAME2 as stored, one
// per row whose ADRESSNR1 is the number, sorted.
std::vector<std::string> linkEntries(dbf::DbServer& links, std::string_view number);
// Whether the address has a link row of its own.
bool hasLinks(dbf::DbServer& links, std::string_view number);

// Record numbers of the rows that link `from` to `to` (ADRESSNR1 and ADRESSNR2), not deleted.
std::vector<std::uint32_t> linkRows(dbf::DbServer& links, std::string_view from,
                                    std::string_view to);

// Busy: another workstation's save kept the office's tables for the whole wait, nothing written.
// Failed: nothing written either; failure (when given) holds why in the clerk's words where the
// change could not begin or a write failed for a full disk (else the table layer told it).
enum class LinkResult { Made, SameAddress, Exists, Failed, Busy };
// Writes the two rows of a link between the current address and the remembered one, unless
// they are the same address or a row from current to remembered exists already. The two rows
// are one change of the office's tables (framework/changegroups.h): both or neither. Failed:
// the change was given up, its words for the clerk in givenUp (when given).
LinkResult makeLink(dbf::DbServer& links, const LinkParty& current, const LinkParty& remembered,
                    std::string* givenUp = nullptr);
// Deletes every row between the two addresses, in both directions, as one change; returns how
// many (0 when nothing could be deleted: the words for the clerk in givenUp, when given).
int deleteLink(dbf::DbServer& links, std::string_view a, std::string_view b,
               std::string* givenUp = nullptr);
// Deletes every row in which the address takes part, on either side; returns how many.
int deleteLinksOf(dbf::DbServer& links, std::string_view number);

}  // namespace customers
