#pragma once
// Profession codes of the persons of a customer record: a status-A text names the group
// ("Beamter"), a status-B text its subdivision ("Bayern"), and the pair gives a code of one or
// two letters ("E", "EB") that is stored beside the two texts.
//
// Three code tables are in use. The master table is the shell's occupation list (BERUFE,
// built at start) without its three-letter professions. The family page's table is the master
// table without the blank row "_", its group rows carrying a blank status B (two blanks for
// group "B", as the stored data have it). The children's table holds only the groups a child
// can be in (Azubi, Student, Schüler, Kind) with their subdivisions.

#include <string>
#include <string_view>
#include <vector>

namespace customers {

struct ProfessionCode {
    std::string code;
    std::string statusA;
    std::string statusB;
};
using ProfessionTable = std::vector<ProfessionCode>;

// 61 rows: the groups and their subdivisions in the shell's order, the blank group "_" first.
ProfessionTable masterProfessionCodes();
// 60 rows, for the partner on the family page.
ProfessionTable familyProfessionCodes();
// 15 rows, for the children.
ProfessionTable childProfessionCodes();
// What a child's status-A list offers: " ", "Kind", "Schüler", "Azubi", "Student".
const std::vector<std::string>& childStatusA();

// The code of the first row whose trimmed status A and status B equal the trimmed texts
// exactly (case counts); "" when no row holds the pair.
std::string GETBERUFNR(std::string_view statusA, std::string_view statusB,
                       const ProfessionTable& table);

// The status-B texts, in table order, of the rows whose status A begins with the trimmed
// stored status A; an empty one selects every row.
std::vector<std::string> statusBEntries(std::string_view statusA, const ProfessionTable& table);

}  // namespace customers
