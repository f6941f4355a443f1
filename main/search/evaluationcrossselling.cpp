// The cross-selling figures: own contracts per customer and the combinations of their lines.
#include "main/search/evaluationcrossselling.h"

#include <algorithm>
#include <map>

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Counts how many own contracts each customer number holds and gathers the letters of their lines,
// then turns these tallies into the distribution figures. The letter table serves both directions:
// lineLetter maps a stored line to its letter during the pass, while letterText and
// combinationText map letters back to report wording. The folder overload opens the table, hands
// it to the pass and closes it.
struct Letter {
    const char* line;  // upper-cased
    char letter;
    const char* text;
};

// In the order the report prints a combination's lines.
constexpr Letter kLetters[] = {
    {"KRANKEN-PKV", 'K', " (PKV) "},      {"LEBEN", 'L', " (LV) "},
    {"RENTE-PRIVAT", 'N', " (RENTE) "},   {"UNFALL", 'U', " (UV) "},
    {"HAUSRAT", 'H', " (HR) "},           {"HAFTPFLICHT", 'P', " (PHV) "},
    {"RECHTSSCHUTZ", 'R', " (RS) "},      {"WOHNGEBÄUDE", 'W', " (WOHNG) "},
    {"KRAFTFAHRT", 'Z', " (KFZ) "},       {"REISEKRANKEN", 'E', " (REISEK) "},
    {"BERUFSUNFÄHIGKEIT", 'B', " (BU) "}, {nullptr, 'S', " (ANDERE) "},
};

struct Customer {
    std::int64_t own = 0;
    std::string letters;
};

}  // namespace

char lineLetter(std::string_view line) {
    const std::string upper = rt::upperLatin1(rt::alltrim(line));
    // The last entry has no line, so the null test must precede the comparison; comparing a string
    // with a null pointer is undefined. An unmatched line falls through to 'S', the letter of that
    // entry.
    for (const Letter& l : kLetters)
        if (l.line != nullptr && upper == l.line) return l.letter;
    return 'S';
}

std::string_view letterText(char letter) {
    for (const Letter& l : kLetters)
        if (l.letter == letter) return l.text;
    return {};
}

std::string combinationText(std::string_view combination) {
    std::string text = "Kombination: ";
    // Walks the table, not the combination, so the sorted set "HL" still prints LV before HR.
    for (const Letter& l : kLetters)
        if (combination.find(l.letter) != std::string_view::npos) text += l.text;
    return text;
}

CrossSellingFigures crossSellingFigures(dbf::DbServer& t, const EvaluationProgress& progress) {
    const int fCustomer = t.fieldPos("ADRESSNR");
    const int fState = t.fieldPos("VERTRAG");
    const int fLine = t.fieldPos("VERSSPARTE");
    // Customers in number order, as the combinations are first met in that order.
    std::map<std::string, Customer> byNumber;
    const std::uint64_t total = t.lastRec();
    std::uint64_t done = 0;
    CrossSellingFigures f;
    t.clearOrder();
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (progress && ++done % 1000 == 0) progress(done, total);
        if (t.deleted()) continue;
        // The entry is made before the state is tested, so a customer without any own contract
        // still counts, with own at 0 and no letters.
        Customer& c = byNumber[rt::rtrim(t.fieldText(fCustomer))];
        if (rt::upperLatin1(t.fieldTrimmed(fState)) != "EIGEN") continue;
        ++c.own;
        ++f.ownContracts;
        const char letter = lineLetter(t.fieldText(fLine));
        if (c.letters.find(letter) == std::string::npos) c.letters += letter;
    }
    if (progress) progress(total, total);

    f.customers = std::int64_t(byNumber.size());
    for (auto& [number, c] : byNumber) {
        // Sorting makes the letters comparable as a set: "LH" and "HL", gathered in different
        // record order, both count as "HL".
        std::sort(c.letters.begin(), c.letters.end());
        auto known = std::find_if(f.combinations.begin(), f.combinations.end(),
                                  [&](const auto& e) { return e.first == c.letters; });
        if (known != f.combinations.end())
            ++known->second;
        else
            f.combinations.emplace_back(c.letters, 1);
        // Zero and more than ten are split off first, which keeps own - 1 inside the ten slots: 1
        // goes to index 0, 10 to index 9.
        if (c.own == 0)
            ++f.withoutOwn;
        else if (c.own > 10)
            ++f.moreThanTen;
        else
            ++f.withContracts[std::size_t(c.own - 1)];
    }
    return f;
}

std::optional<CrossSellingFigures> crossSellingFigures(const std::string& programFolder,
                                                       const EvaluationProgress& progress) {
    // A missing table is told by the caller, not as an error of the table layer.
    const std::string table = os::joinPath(programFolder, "Vertrag.dbf");
    dbf::DbServer contracts;
    if (!os::fileExists(table) || !contracts.open(table, std::nullopt, true)) return std::nullopt;
    CrossSellingFigures f = crossSellingFigures(contracts, progress);
    contracts.close();
    return f;
}

}  // namespace search
