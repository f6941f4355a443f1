#pragma once
// The managing directors list of a firm, kept under the value-store key GF: an array of
// texts. Element 1 is " " + the firm's ADRESSNR + 50 blanks (characters 2 to 7 tell whose list
// the key holds); each further element is one contact row of the firm in AdressG.dbf, in index
// order: "X" when the row's WAHL is true (else " "), the firm's ADRESSNR, the row's ANREDE as
// stored (4 characters), " ", then the trimmed TITEL and " " when there is a title, then the
// trimmed VNAME, " " and the trimmed NNAME. At start the key holds the single element
// " 000000".

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace customers {

// The list element of the contact row the server stands on.
std::string managingDirectorEntry(dbf::DbServer& contacts, std::string_view number);

// The list of the firm from its rows in the AdressG.dbf server (ordered by ADRESSNR); the
// server is left on the firm's first row (or at its end when the firm has none).
rt::Value managingDirectorsList(dbf::DbServer& contacts, std::string_view number);

}  // namespace customers
