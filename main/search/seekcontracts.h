#pragma once
// The rules of the index seek dialogs (DLGSEEK) that go beyond a plain seek: the contract
// search by policy number or by place, thing or licence plate, the name list of the address
// context and the full-text scan of DLGSEEK2. Plain functions over table servers.
//
// A list line begins with the six-character address number, which is what a choice hands
// back (choiceNumber).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

// The contract index a search uses: Vertrag5.ntx ("Versnr+Gesell+Adressnr", field VERSNR) or
// Vertrag6.ntx ("Ort_S_FZKz", field ORT_S_FZKZ).
enum class ContractKey { PolicyNumber, Place };

std::string_view contractIndexFile(ContractKey key);

inline constexpr std::size_t kContractListLimit = 100;

struct ContractMatches {
    // The first match in index order: its record and its customer; 0 / "" when nothing matched.
    std::uint32_t first = 0;
    std::string firstAddress;
    // A line per consecutive match from the first one on, at most kContractListLimit; listed
    // only when there are two or more.
    std::vector<std::string> lines;
};

// Seeks the text in the contracts' controlling order (the index of the key) and reads the
// consecutive matches. Policy numbers and plates are compared upper-cased on both sides: the
// text is sought upper-cased, as typed and lower-cased, and the runs of matches found from
// each are joined (each contract once), so "qx-7" lists "QX-7A" and "qx-7b" alike.
ContractMatches findContracts(dbf::DbServer& contracts, ContractKey key, std::string_view text);

// The address number a list line carries (its first six characters).
std::string choiceNumber(std::string_view line);

// A line of the address lists: ADRESSNR, two blanks, then VNAME, NNAME, STRASSE, PLZ and ORT
// without trailing blanks, separated by one blank.
std::string addressLine(dbf::DbServer& addresses);

// The name list of the address context, in name order (order 2) from the first record whose
// name begins with the text's first letter, up to the first of another letter: a line for each
// record whose upper-cased NNAME begins with the upper-cased text. The server is left where the
// walk ended.
std::vector<std::string> nameLines(dbf::DbServer& addresses, std::string_view text);

// The full-text scan: every record from the first (wholeTable) or from the current one to the
// end whose upper-cased VNAME or NNAME contains the upper-cased text. The server is left at
// end of file.
std::vector<std::string> fullTextLines(dbf::DbServer& addresses, std::string_view text,
                                       bool wholeTable);

}  // namespace search
