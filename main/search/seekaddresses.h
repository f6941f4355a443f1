#pragma once
// The rules of the customer search: which criterion a search uses, which addresses it finds and
// the rows of its hit list. Plain functions over the customer window's own address server
// (Adressen.dbf, or AdrTemp.dbf while a selection is shown); the dialog DLGSUCHADRESSE only
// drives them.
//
// Every criterion compares both sides upper-cased (umlauts included), as "begins with": a
// street stored as "am Ring 3" is found by "Am" and by "am", an e-mail address whatever case
// it was typed in. A typed text never becomes part of an expression: the records are tested
// by C++ predicates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/arrayserver.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

// In the order in which the first one given decides the search.
enum class AddressCriterion { Kundennummer, Name, Strasse, Ort, Plz, EMail };

// The six edit texts of the dialog, blanks around them removed.
struct AddressCriteria {
    std::string kundennummer;
    std::string name;
    std::string strasse;
    std::string plz;
    std::string ort;
    std::string email;
};

// The first criterion given in the order Kundennummer, Name/Firma, Strasse, Ort, PLZ, EMail
// (with PLZ and Ort both filled in, only Ort counts), and its text; nothing when none is given.
std::optional<std::pair<AddressCriterion, std::string>> firstCriterion(
    const AddressCriteria& criteria);

// The decimal character codes of the text (code page of the tables) joined: "AB" -> "6566".
// Only the characters up to the length of the text without blanks around it count.
std::string CONVSEARCH(std::string_view text);

// One row of the hit list.
struct AddressHit {
    std::uint32_t record = 0;
    std::string adressnr;
    std::string anrede;
    std::string nname;
    std::string vname;
    std::string funktion;  // "VN" or "Ehe-/Lebenspartner"
    std::string strasse;
    std::string plz;
    std::string ort;
    std::string email;
};

inline constexpr const char* kOwnRow = "VN";
inline constexpr const char* kPartnerRow = "Ehe-/Lebenspartner";

// The rows of a search by Name/Firma, Strasse, Ort, PLZ or EMail, in the server's current
// order from its first visible record: customer rows, and for Name/Firma also partner rows.
// The server is left at end of file; its filter, order and notifications are the caller's.
std::vector<AddressHit> findAddresses(dbf::DbServer& addresses, AddressCriterion criterion,
                                      std::string_view text);

// The customer-number seek: order 1, the first key that begins with the text. The record
// number, or 0 when none does.
std::uint32_t seekCustomerNumber(dbf::DbServer& addresses, std::string_view text);

// The text of the "not found" message of a criterion.
std::string notFoundText(AddressCriterion criterion, std::string_view text);

// The hit list's structure and rows for the grid kit's array server.
std::vector<grid::ArrayField> addressHitStructure();
std::vector<std::vector<rt::Value>> addressHitRows(const std::vector<AddressHit>& hits);

}  // namespace search
