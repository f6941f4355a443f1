// Profession codes from status A and B texts, with the master, family and children code tables.
#include "main/customers/professioncodes.h"

#include "main/shell/sharedlists.h"
#include "platform/runtime/strings.h"

namespace customers {

// Copies the rows of BERUFE in their order, because GETBERUFNR takes the first match. Rows whose
// trimmed code is longer than two characters are left out; group and subgroup become status A and
// status B.
ProfessionTable masterProfessionCodes() {
    // The shell builds the list at start; a window made before that (a test) builds it here.
    if (BERUFE.empty()) BERUFEEINLESEN();
    ProfessionTable table;
    for (const BerufRow& row : BERUFE) {
        const std::string code = rt::alltrim(row.code);
        if (code.size() > 2) continue;
        table.push_back({code, row.group, row.subgroup});
    }
    return table;
}

ProfessionTable familyProfessionCodes() {
    ProfessionTable table;
    for (ProfessionCode& row : masterProfessionCodes()) {
        if (row.code == "_") continue;
        // A one-letter code marks a group row. GETBERUFNR trims both sides, so one blank or two
        // make no difference there, but statusBEntries hands the text out untrimmed.
        if (row.code.size() == 1) row.statusB = row.code == "B" ? "  " : " ";
        table.push_back(std::move(row));
    }
    return table;
}

ProfessionTable childProfessionCodes() {
    ProfessionTable table;
    for (ProfessionCode& row : familyProfessionCodes()) {
        // The first letter decides, so a group row and its two-letter subdivisions stay or go
        // together.
        if (std::string_view("IJKM").find(row.code.front()) == std::string_view::npos) continue;
        table.push_back(std::move(row));
    }
    return table;
}

const std::vector<std::string>& childStatusA() {
    static const std::vector<std::string> list{" ", "Kind", "Schüler", "Azubi", "Student"};
    return list;
}

std::string GETBERUFNR(std::string_view statusA, std::string_view statusB,
                       const ProfessionTable& table) {
    const std::string a = rt::alltrim(statusA);
    const std::string b = rt::alltrim(statusB);
    for (const ProfessionCode& row : table)
        if (rt::alltrim(row.statusA) == a && rt::alltrim(row.statusB) == b)
            return rt::alltrim(row.code);
    return {};
}

// Only as many characters as the trimmed text has are compared: "Beam" would select the rows of
// "Beamter".
std::vector<std::string> statusBEntries(std::string_view statusA, const ProfessionTable& table) {
    const std::string a = rt::alltrim(statusA);
    std::vector<std::string> entries;
    for (const ProfessionCode& row : table)
        if (row.statusA.compare(0, a.size(), a) == 0) entries.push_back(row.statusB);
    return entries;
}

}  // namespace customers
