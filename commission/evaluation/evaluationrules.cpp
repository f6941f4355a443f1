// The evaluation run over the vouchers: counts and sums per insurer and line group, totals, trend.

#include "commission/evaluation/evaluationrules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "commission/evaluation/fundatum.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

// Turns the voucher table into one row per insurer with counts, sums and trends of two periods.
// makeSelection fixes the criteria, INITARRAYSERVER lays out the empty table, and AUSWERTUNG
// tallies the vouchers per insurer, then writes rows and totals. Totals, field layout and the
// window's field names all follow the order of these groups, so a change here must be made there
// too; the last group takes whatever fits no other. Amounts are added as whole cents, which keeps
// rounding errors out of the sums.
const std::array<LineGroup, 6> kLineGroups{{{'K', "KV", "KV"},
                                            {'L', "LV", "LV"},
                                            {'S', "Sa", "Sach"},
                                            {'I', "IV", "Invest"},
                                            {'B', "BS", "Bauspar"},
                                            {'O', "OS", "ohne Sparte"}}};

namespace {

// Index into kLineGroups of a line's first letter; a line of no other group (empty, the
// voucher dialog's default, or of another letter) is one "ohne Sparte".
std::size_t groupOf(std::string_view line) {
    // The case does not matter: "kv" and "KV" both give K. The cast to unsigned char is needed
    // because toupper is undefined for negative values, which umlauts can have.
    const char letter =
        line.empty() ? 'O'
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(line.front())));
    for (std::size_t i = 0; i < kLineGroups.size(); ++i)
        if (kLineGroups[i].letter == letter) return i;
    return kLineGroups.size() - 1;
}

// Counts and sums of one insurer: the six groups, then all lines together.
struct InsurerRow {
    std::array<GroupTotal, 7> groups;
    rt::Date lastPaid;
    // 0 means no voucher yet, as DBF record numbers start at 1.
    std::uint32_t lastRecord = 0;
};

// Leaves the trend out, since percentages cannot be added; setTrend works it out from the finished
// sums.
void add(GroupTotal& total, const GroupTotal& part) {
    total.currentCount += part.currentCount;
    total.currentCents += part.currentCents;
    total.previousCount += part.previousCount;
    total.previousCents += part.previousCents;
}

void setTrend(GroupTotal& total) {
    total.trend = TRENDPROZ(total.previousSum(), total.currentSum());
}

void appendRow(grid::ArrayServer& result, const std::string& insurer, const InsurerRow& row) {
    result.append();
    // The positions must follow INITARRAYSERVER field for field: the name, seven groups of five,
    // then the record number at 1 + 35 + 1 = 37.
    int pos = 1;
    result.fieldPut(pos++, rt::Value(insurer));
    for (const GroupTotal& g : row.groups) {
        result.fieldPut(pos++, rt::Value(double(g.currentCount)));
        result.fieldPut(pos++, rt::Value(g.currentSum()));
        result.fieldPut(pos++, rt::Value(double(g.previousCount)));
        result.fieldPut(pos++, rt::Value(g.previousSum()));
        result.fieldPut(pos++, rt::Value(g.trend));
    }
    result.fieldPut(pos, rt::Value(double(row.lastRecord)));
}

}  // namespace

double GroupTotal::currentSum() const {
    return rt::fromCents(currentCents);
}

double GroupTotal::previousSum() const {
    return rt::fromCents(previousCents);
}

EvaluationSelection makeSelection(rt::Date from, rt::Date to, int lineIndex,
                                  std::string_view lineText, int insurerIndex,
                                  std::string_view insurerText) {
    EvaluationSelection s;
    s.from = from;
    s.to = to;
    s.previousFrom = VORJAHRESDATUM(from);
    s.previousTo = VORJAHRESDATUM(to);
    // With index 0 or no choice at all, line and lineLetters keep their defaults.
    s.allLines = lineIndex <= 0;
    if (!s.allLines) {
        s.line = rt::upper(rt::alltrim(lineText));
        s.lineLetters = s.line.substr(0, 1);
    }
    s.allInsurers = insurerIndex <= 0;
    // In capitals, because the run compares the voucher's name in capitals.
    if (!s.allInsurers) s.insurer = rt::upper(rt::alltrim(insurerText));
    return s;
}

std::string TRENDPROZ(double previous, double current) {
    // Rounded to whole euros first, so 100.10 against 100.40 counts as no change.
    const double a = rt::round(previous, 0);
    const double b = rt::round(current, 0);
    // The column holds twelve characters: a trend of ten digits or more (a few euros compared
    // with millions) is shown as beyond the nine it holds, never with its digits cut off.
    auto percent = [](const char* sign, double r) {
        if (r > 999999999) return std::string(sign) + ">99999999%";
        return std::string(sign) + std::to_string(static_cast<long long>(r)) + "%";
    };
    if (a == b) return "=   0%";
    if (a == 0) return b > 0 ? "+ 100%" : "- 100%";
    if (a > 0) {
        if (b <= 0) return "- 100%";
        // From 200 to 150 this gives 75 - 100 = -25, shown as "- 25%".
        const double r = rt::round(b * 100 / a - 100, 0);
        return b > a ? percent("+ ", r) : percent("- ", std::fabs(r));
    }
    if (b >= 0) return "+ 100%";
    // Two negative sums give a positive quotient, so b > a decides the sign: from -200 to -100
    // gives 100 - 50 = 50, shown as "+ 50%".
    const double r = std::fabs(rt::round(100 - b * 100 / a, 0));
    return b > a ? percent("+ ", r) : percent("- ", r);
}

std::unique_ptr<grid::ArrayServer> INITARRAYSERVER() {
    std::vector<grid::ArrayField> fields{{"Gesell", 'C', 15, 0}};
    // The window's columns build the same names from the same infix to find their fields.
    auto block = [&fields](const std::string& g) {
        fields.push_back({"AZ" + g + "Anz", 'N', 10, 0});
        fields.push_back({"AZ" + g + "Sum", 'N', 14, 2});
        fields.push_back({"VZ" + g + "Anz", 'N', 10, 0});
        fields.push_back({"VZ" + g + "Sum", 'N', 14, 2});
        fields.push_back({"Trend" + g, 'C', 12, 0});
    };
    for (const LineGroup& group : kLineGroups) block(group.infix);
    block(kAllLinesInfix);
    fields.push_back({"BelegRec", 'N', 10, 0});
    return std::make_unique<grid::ArrayServer>(std::move(fields));
}

std::string progressText(std::uint32_t n, std::uint32_t count) {
    // The step is at least 1, which avoids a division by zero below 100 vouchers. With 250 the
    // step is 2, so voucher 100 shows 50% and from voucher 190 on it stays at 95%, leaving "100%"
    // to the end of the run.
    const std::uint32_t step = std::max<std::uint32_t>(1, count / 100);
    return std::to_string(std::min<std::uint32_t>(n / step, 95)) + "%";
}

EvaluationEnd AUSWERTUNG(dbf::DbServer& vouchers, const EvaluationSelection& selection,
                         grid::ArrayServer& result, EvaluationTotals& totals,
                         EvaluationProgress* progress) {
    const std::uint32_t count = vouchers.countVisible();
    // Returns before begin(), so an empty table opens no progress dialog.
    if (count == 0) return EvaluationEnd::NoVouchers;
    if (progress != nullptr) progress->begin(count);

    // The sums do not depend on the reading order: the table is read in record order, the
    // quickest way through it, and its own order is put back afterwards.
    const int order = vouchers.order();
    vouchers.setOrder(0);
    const int posDate = vouchers.fieldPos("ZahlDatum");
    const int posAmount = vouchers.fieldPos("ProvBetrag");

    // Ordered by the exact insurer name: names that differ only in case stay two rows.
    std::map<std::string, InsurerRow> rows;
    std::uint32_t read = 0;
    for (vouchers.goTop(); !vouchers.eof(); vouchers.skip(1)) {
        ++read;
        // An unpaid voucher's field reads as the empty date.
        const rt::Date paid = vouchers.fieldGet(posDate).asDate();
        // A payment counts in one period only, the current one first. For 2023 to 2024 the earlier
        // period is 2022 to 2023, and a payment of 2023 would otherwise count twice.
        const bool current = INNERDATEEQUAL(paid, selection.from, selection.to);
        const bool previous =
            !current && INNERDATEEQUAL(paid, selection.previousFrom, selection.previousTo);
        if (current || previous) {
            const std::string line = plainFieldGet(vouchers, "Sparte");
            const std::string insurer = plainFieldGet(vouchers, "Gesell");
            const bool selected =
                (selection.allLines || rt::upper(line) == selection.line) &&
                (selection.allInsurers || rt::upper(insurer) == selection.insurer);
            if (selected) {
                const std::int64_t cents = rt::toCents(vouchers.fieldGet(posAmount).asNumber());
                // Makes the row at the insurer's first counted voucher, so an insurer without one
                // gets none.
                InsurerRow& row = rows[insurer];
                auto tally = [&](GroupTotal& g) {
                    if (current) {
                        ++g.currentCount;
                        g.currentCents += cents;
                    } else {
                        ++g.previousCount;
                        g.previousCents += cents;
                    }
                };
                tally(row.groups[groupOf(line)]);
                tally(row.groups[6]);
                // On equal dates the later record wins, as the table is read in record order.
                if (row.lastRecord == 0 || paid >= row.lastPaid) {
                    row.lastPaid = paid;
                    row.lastRecord = vouchers.recNo();
                }
            }
        }
        if (progress != nullptr) progress->update(read, progressText(read, count));
    }
    // Put back before either return below; the table is then left past its last record.
    vouchers.setOrder(order);
    vouchers.goBottom();
    vouchers.skip(1);

    auto finish = [&] {
        if (progress == nullptr) return;
        progress->update(count + 30, "100%");
        progress->end();
    };
    if (rows.empty()) {
        finish();
        return EvaluationEnd::NothingSelected;
    }

    // Gathered apart, so a run that selects nothing leaves the caller's totals untouched.
    EvaluationTotals sums;
    result.suspendNotification();
    for (auto& [insurer, row] : rows) {
        for (GroupTotal& g : row.groups) setTrend(g);
        for (std::size_t i = 0; i < sums.groups.size(); ++i) add(sums.groups[i], row.groups[i]);
        add(sums.grand, row.groups[sums.groups.size()]);
        appendRow(result, insurer, row);
    }
    result.resetNotification();
    result.goTop();
    for (GroupTotal& g : sums.groups) setTrend(g);
    setTrend(sums.grand);
    totals = std::move(sums);
    finish();
    return EvaluationEnd::Complete;
}

}  // namespace prov
