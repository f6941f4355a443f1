// The seek dialogs' contract search by policy number or place, the name list and full-text scan.
#include "main/search/seekcontracts.h"

#include <algorithm>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Searches contracts and addresses for the seek dialogs and returns list lines that begin with the
// address number, from which choiceNumber recovers the choice. findContracts seeks several
// spellings of the text in the controlling index and joins the runs of matches. nameLines walks
// one initial letter in name order, and fullTextLines scans the records for names that contain the
// text. The functions move the server; only findContracts goes back to a set place, its first
// match.
const char* contractField(ContractKey key) {
    return key == ContractKey::PolicyNumber ? "VERSNR" : "ORT_S_FZKZ";
}

// The contractField begins with the text, both upper-cased.
bool startsAlike(std::string_view value, std::string_view text) {
    // A value shorter than the text compares as unequal, so it never matches.
    const std::string v = rt::upperLatin1(value);
    const std::string t = rt::upperLatin1(text);
    return v.compare(0, t.size(), t) == 0;
}

std::string contractLine(dbf::DbServer& contracts, ContractKey key) {
    std::string line = contracts.fieldText("ADRESSNR") + "  " + contracts.fieldText("NNAME") + "  ";
    if (key == ContractKey::PolicyNumber) return line + rt::trim(contracts.fieldText("VERSNR"));
    // VERSNR keeps its full field width here, which lines up the places behind it.
    return line + contracts.fieldText("VERSNR") + rt::trim(contracts.fieldText("ORT_S_FZKZ"));
}

}  // namespace

std::string_view contractIndexFile(ContractKey key) {
    return schema::contractIndexFile(key == ContractKey::PolicyNumber ? 5 : 6);
}

ContractMatches findContracts(dbf::DbServer& contracts, ContractKey key, std::string_view text) {
    ContractMatches result;
    const std::string typed = rt::trim(text);
    if (typed.empty()) return result;
    // The key is the contractField as stored, so matches of another case lie elsewhere in the
    // index: each spelling is sought and its run of matches read, upper case first (it sorts
    // first).
    std::vector<std::string> spellings;
    // Equal spellings are dropped: "123" is sought once, "qx-7" as "QX-7" and "qx-7".
    for (const std::string& s : {rt::upper(typed), typed, rt::lower(typed)})
        if (std::find(spellings.begin(), spellings.end(), s) == spellings.end())
            spellings.push_back(s);
    const char* compared = contractField(key);
    std::vector<std::uint32_t> seen;
    std::vector<std::string> lines;
    for (const std::string& spelling : spellings) {
        if (!contracts.seek(rt::Value(spelling))) continue;
        // Set by the first spelling that is found and kept from then on; 0 can mark "none" because
        // record numbers start at 1.
        if (result.first == 0) {
            result.first = contracts.recNo();
            result.firstAddress = contracts.fieldText("ADRESSNR");
        }
        // The comparison ignores case, so one run can hold matches of another spelling; seen keeps
        // them from being listed twice. The limit holds for all spellings together, as they share
        // lines.
        for (; !contracts.eof() && lines.size() < kContractListLimit &&
               startsAlike(contracts.fieldText(compared), typed);
             contracts.skip(1)) {
            if (std::find(seen.begin(), seen.end(), contracts.recNo()) != seen.end()) continue;
            seen.push_back(contracts.recNo());
            lines.push_back(contractLine(contracts, key));
        }
    }
    if (lines.size() > 1) result.lines = std::move(lines);
    // Reading the runs has moved the server, so it is put back on the first match.
    if (result.first != 0) contracts.goTo(result.first);
    return result;
}

std::string choiceNumber(std::string_view line) {
    return std::string(line.substr(0, 6));
}

std::string addressLine(dbf::DbServer& addresses) {
    return addresses.fieldText("ADRESSNR") + "  " + rt::trim(addresses.fieldText("VNAME")) + " " +
           rt::trim(addresses.fieldText("NNAME")) + " " + rt::trim(addresses.fieldText("STRASSE")) +
           " " + rt::trim(addresses.fieldText("PLZ")) + " " + rt::trim(addresses.fieldText("ORT"));
}

std::vector<std::string> nameLines(dbf::DbServer& addresses, std::string_view text) {
    std::vector<std::string> lines;
    const std::string wanted = rt::upperLatin1(rt::trim(text));
    if (wanted.empty()) return lines;
    const std::string letter = rt::left(wanted, 1);
    addresses.setOrder(2);
    addresses.goTop();
    // The seek uses just the first letter, and the walk tests the whole text. For "Mei" it starts
    // at the first M, passes over "Maier", lists "Meier" and stops at the first name with another
    // initial.
    if (!addresses.seek(rt::Value(rt::upper(letter)))) return lines;
    for (; !addresses.eof(); addresses.skip(1)) {
        const std::string name = rt::upperLatin1(addresses.fieldText("NNAME"));
        if (rt::left(name, 1) != letter) break;
        if (name.compare(0, wanted.size(), wanted) == 0) lines.push_back(addressLine(addresses));
    }
    return lines;
}

std::vector<std::string> fullTextLines(dbf::DbServer& addresses, std::string_view text,
                                       bool wholeTable) {
    std::vector<std::string> lines;
    const std::string wanted = rt::upperLatin1(rt::trim(text));
    // Without wholeTable the scan begins with the current record, which is tested too. An empty
    // text is contained in every name and lists each record passed.
    if (wholeTable) addresses.goTop();
    for (; !addresses.eof(); addresses.skip(1)) {
        if (rt::upperLatin1(addresses.fieldText("VNAME")).find(wanted) != std::string::npos ||
            rt::upperLatin1(addresses.fieldText("NNAME")).find(wanted) != std::string::npos)
            lines.push_back(addressLine(addresses));
    }
    return lines;
}

}  // namespace search
