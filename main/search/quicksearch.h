#pragma once
// The quick search's rules: fourteen criteria over the customers, contracts, claims, insurers
// and account managers, each giving a hit list — its columns and hit rows whose
// first element is the record number of the row's main record. The tables are opened read
// only, shared, for the one search; nothing is written and no record is locked.
//
// Text comparison. Every criterion compares the typed text and the stored value case-blind,
// both sides upper-cased. Index seeks use the index's own keys: an index over Upper(...) holds
// a-z in capitals but umlauts as stored, an index over the plain field holds the letters as
// stored; the seek therefore tries every spelling of the typed text that such a key can hold
// ("müller" and "MÜLLER" in an Upper(...) index; "ab", "aB", "Ab", "AB" in a plain one) and
// walks each range, so the hits still come in index order. A text with too many letters for
// that reads the table instead and orders the hits by the index key.
//
// Contracts, claims and firm contacts whose customer is no longer in the address table are
// left out: there is no window that could show them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace search {

enum class QuickCriterion {
    PKNACHNAME,
    PKKDNR,
    PKORT,
    PKPLZ,
    FKNAME12,
    FKANSP,
    VTGVNR,
    VTGORT,
    SCHADENNR,
    INTSCHADENNR,
    GESELLNAME,
    GESELLANSP,
    GESELLBETREUER,
    BETRNACHNAME,
};

// The criterion's symbol ("PKNACHNAME") and back (any case; nothing for an unknown name).
const char* criterionName(QuickCriterion criterion);
std::optional<QuickCriterion> criterionNamed(std::string_view name);
// The topic symbol of the criterion's group: PK, FK, VTG, SCHAD, GESELL or BETR.
const char* topicName(QuickCriterion criterion);

struct QuickColumn {
    const char* name;
    char type;  // 'N' or 'C'
    int width;
};
// The columns of the criterion's hit rows, "Record" first.
const std::vector<QuickColumn>& quickColumns(QuickCriterion criterion);

// Where the search finds its tables: Adressen.dbf and GesellA.dbf in the address folder, the
// others in the program folder (both native paths ending in "/").
struct QuickFolders {
    std::string program;
    std::string address;
};

struct QuickHits {
    QuickCriterion criterion = QuickCriterion::PKNACHNAME;
    std::vector<rt::Array> rows;
    std::size_t count() const { return rows.size(); }
};

// Runs the criterion with the text (blanks around it removed; an empty text finds nothing).
// A table that cannot be opened goes to the runtime's error handler and adds no hits.
QuickHits quickSearch(QuickCriterion criterion, std::string_view text, const QuickFolders& folders);

// The program's arrays: {{name, type, width, 0}, ...} and {{value, ...}, ...}.
rt::Value columnArray(QuickCriterion criterion);
rt::Value hitArray(const QuickHits& hits);

// Whether a single hit is shown in the result window all the same (the place/plate search,
// whose hits may be further objects of one contract).
bool listsSingleHit(QuickCriterion criterion);

// What choosing a hit opens.
enum class QuickTarget { Customer, Insurer, Broker };
struct QuickHandOver {
    QuickTarget target = QuickTarget::Customer;
    // GESELLADRESSNR, GESELLSCHAFT or VERMITTLERADRESSE: the hit's value as stored.
    std::string key;
    // The page the record's window starts on (1, or 8 for the customer's contract list).
    int page = 1;
    // The contract the customer's contract list opens once; 0 for none.
    int contract = 0;
    // With a contract, its claim (SCHADZAHL) found: the list marks the contract and shows the
    // claim instead of opening the contract; 0 for none.
    int claim = 0;
    // The customer window shows the customer in name order (person and firm criteria).
    bool nameOrder = false;
};
// The hand-over of one hit; field answers the hit's value of a column (any case).
QuickHandOver handOverOf(QuickCriterion criterion,
                         const std::function<rt::Value(std::string_view)>& field);
// The hand-over of a row of quickSearch's hits.
QuickHandOver handOverOf(QuickCriterion criterion, const rt::Array& row);

// The message for a search without hit: "Der von Ihnen gesuchte Nachname «meier» wurde nicht
// gefunden!" and its kin.
std::string notFoundText(QuickCriterion criterion, std::string_view text);

}  // namespace search
