#pragma once
// The evaluation of received commissions: per insurer and per line group, how many vouchers
// were paid in a chosen period and in the same period one year earlier, how much they paid
// out, and the trend between the two. Plain functions over the voucher table; the window
// (DTAPROVGESELLAUS) only collects the selection and shows the result.
//
// One run (AUSWERTUNG):
//   1 no visible voucher            -> EvaluationEnd::NoVouchers (nothing else happens)
//   2 progress begins (count)       -> every voucher is read once, its two scrambled texts
//                                      unscrambled, its payment date tested: current period
//                                      first, else the comparison period, else not counted
//   3 nothing counted               -> EvaluationEnd::NothingSelected, result and totals
//                                      untouched
//   4 otherwise                     -> the result table gets one row per insurer (exactly equal
//                                      names, ascending), the totals are replaced:
//                                      EvaluationEnd::Complete
// The run only reads; the table's current order is kept, its record pointer ends past the last
// voucher.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}
namespace grid {
class ArrayServer;
}

namespace prov {

// One line group of the vouchers: the first letter of a voucher's line selects it.
struct LineGroup {
    char letter;         // K, L, S, I, B, O
    const char* infix;   // the part of the result's field names: AZ<infix>Anz ...
    const char* prefix;  // the grid's caption prefix
};

// The six groups in the grid's order. The last, "ohne Sparte" (letter O, the line "ohne
// Spartentrennung"), also takes every voucher whose line belongs to none of the five lines of
// business: an empty line (the voucher dialog's default) or one of another letter. So each
// voucher counts in exactly one group, and the six groups add up to the insurer's "Se" fields
// and to the grand total: the window's side box ("ohne Spartenzuordnung"), the grid's footers
// and the printout's "Gesamtsumme" agree.
extern const std::array<LineGroup, 6> kLineGroups;
// The infix of all lines together.
inline constexpr const char* kAllLinesInfix = "Se";

// What the user chose.
struct EvaluationSelection {
    rt::Date from, to;                  // current period, both days included
    rt::Date previousFrom, previousTo;  // the same days one year earlier
    bool allLines = true;
    std::string line;  // trimmed, upper case; only without allLines
    std::string lineLetters = "KLSIBO";
    bool allInsurers = true;
    std::string insurer;  // trimmed, upper case; only without allInsurers
};

// The selection of the window's choices: lineIndex / insurerIndex 0 is "<alle>" / "<Alle>".
EvaluationSelection makeSelection(rt::Date from, rt::Date to, int lineIndex,
                                  std::string_view lineText, int insurerIndex,
                                  std::string_view insurerText);

// Counts and sums of one group, current ("AZ") and comparison period ("VZ"). Sums are kept in
// whole cents so that long runs add without binary artefacts.
struct GroupTotal {
    std::int64_t currentCount = 0;
    std::int64_t currentCents = 0;
    std::int64_t previousCount = 0;
    std::int64_t previousCents = 0;
    std::string trend;

    double currentSum() const;
    double previousSum() const;
};

// The footer line: one total per line group (in kLineGroups order), the sum of that group's
// column, and the grand total, the sum of the rows' "Gesamt": every voucher counted, which is
// also the sum of the six groups.
struct EvaluationTotals {
    std::array<GroupTotal, 6> groups;
    GroupTotal grand;
};

enum class EvaluationEnd { NoVouchers, NothingSelected, Complete };

// What the run reports while it reads; the window shows it in its progress dialog.
class EvaluationProgress {
public:
    virtual ~EvaluationProgress() = default;
    // Before the first voucher: the range is 1 to count + 30.
    virtual void begin(std::uint32_t count) = 0;
    virtual void update(std::uint32_t position, std::string_view percentText) = 0;
    // After the last report (count + 30, "100%").
    virtual void end() = 0;
};

// The trend from the comparison amount to the current one: "=   0%", "+ 50%", "- 33%",
// "+ 100%", "- 100%" (both amounts rounded to whole numbers first); a trend of more than nine
// digits "+ >99999999%", as the result's column of twelve characters holds it.
std::string TRENDPROZ(double previous, double current);

// The empty result table: Gesell (C 15), then for each group KV, LV, Sa, IV, BS, OS, Se the
// fields AZ<g>Anz (N 10), AZ<g>Sum (N 14.2), VZ<g>Anz, VZ<g>Sum, Trend<g> (C 12, a trend of up to
// nine digits), and BelegRec (N 10): the record of the insurer's counted voucher
// paid last, which a double-click on the row opens.
std::unique_ptr<grid::ArrayServer> INITARRAYSERVER();

// The percent text after the n-th of count vouchers: n divided by the step (count / 100, at
// least 1), at most 95, followed by "%".
std::string progressText(std::uint32_t n, std::uint32_t count);

// One run over the voucher table (ProvGB.dbf) with the selection. result: a fresh table of
// INITARRAYSERVER; its rows are appended, and the totals replaced, only on
// EvaluationEnd::Complete. progress may be null.
EvaluationEnd AUSWERTUNG(dbf::DbServer& vouchers, const EvaluationSelection& selection,
                         grid::ArrayServer& result, EvaluationTotals& totals,
                         EvaluationProgress* progress = nullptr);

}  // namespace prov
