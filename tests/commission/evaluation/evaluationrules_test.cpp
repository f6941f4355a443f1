// The evaluation of received commissions as plain functions: the date helpers, the trend text
// and one run over a real voucher table.

#include <gtest/gtest.h>

#include <cmath>

#include "commission/evaluation/evaluationrules.h"
#include "commission/evaluation/fundatum.h"
#include "commission/shell/tablescreators.h"
#include "evaluationtest.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"

namespace {

using evaltest::day;
using evaltest::Voucher;
using prov::EvaluationEnd;

// Both bounds belong to the period, so a one-day period such as 5 May to 5 May still holds its
// day. The empty date counts as earlier than every real one: it falls outside a period that starts
// on 1 March 2024, but inside one whose start is empty too.
TEST(EvaluationDates, APeriodHoldsItsBoundsAndTheEmptyDateLiesBeforeIt) {
    struct Case {
        rt::Date date, from, to;
        bool inside;
    };
    // The rejected real dates sit directly beside the bounds: 29 February 2024 is the day before 1
    // March, and 1 April the day after 31 March. A comparison that is off by one day therefore
    // fails here.
    const Case cases[] = {
        {day(1, 3, 2024), day(1, 3, 2024), day(31, 3, 2024), true},
        {day(31, 3, 2024), day(1, 3, 2024), day(31, 3, 2024), true},
        {day(29, 2, 2024), day(1, 3, 2024), day(31, 3, 2024), false},
        {day(1, 4, 2024), day(1, 3, 2024), day(31, 3, 2024), false},
        {day(5, 5, 2024), day(5, 5, 2024), day(5, 5, 2024), true},
        {rt::Date(), day(1, 3, 2024), day(31, 3, 2024), false},
        // An empty start reaches back before every date, unpaid vouchers included.
        {rt::Date(), rt::Date(), day(31, 3, 2024), true},
        {day(1, 1, 1900), rt::Date(), day(31, 3, 2024), true},
    };
    // The dates are streamed into the message because EXPECT carries on after a failure, and the
    // loop alone would not show which row was wrong.
    for (const Case& c : cases)
        EXPECT_EQ(prov::INNERDATEEQUAL(c.date, c.from, c.to), c.inside)
            << rt::dtoc(c.date) << " in " << rt::dtoc(c.from) << ".." << rt::dtoc(c.to);
}

// Only 29 February needs a rule of its own, since the year before has no such day. The reverse
// does not hold: 28 February 2025 goes to 28 February 2024 and is not moved up to the 29th. An
// empty date stays empty instead of turning into some early real date.
TEST(EvaluationDates, TheComparisonDayIsTheSameDayAYearEarlierAndLeapDayFallsBackToThe28th) {
    EXPECT_EQ(prov::VORJAHRESDATUM(day(5, 3, 2024)), day(5, 3, 2023));
    EXPECT_EQ(prov::VORJAHRESDATUM(day(31, 3, 2024)), day(31, 3, 2023));
    EXPECT_EQ(prov::VORJAHRESDATUM(day(1, 1, 2024)), day(1, 1, 2023));
    EXPECT_EQ(prov::VORJAHRESDATUM(day(29, 2, 2024)), day(28, 2, 2023));
    EXPECT_EQ(prov::VORJAHRESDATUM(day(28, 2, 2025)), day(28, 2, 2024));
    EXPECT_TRUE(prov::VORJAHRESDATUM(rt::Date()).isEmpty());
}

// Both amounts are first rounded to whole units, then the change is taken as a percentage of the
// previous amount's absolute value. So -200 to -100 is a rise: 100 / 200 gives + 50%. From zero,
// or across zero, the text stays at 100%, as for -100 to 50, where the plain quotient would be
// 150%.
TEST(EvaluationTrend, ComparesRoundedAmounts) {
    struct Case {
        double previous, current;
        const char* text;
    };
    // Halves round away from zero before the division. 300 to 100.5 compares 300 with 101, and 199
    // / 300 = 66.3 gives 66%; with 100 it would be 66.7 and so 67%. The sign comes from the
    // rounded amounts and not from the percentage, so 1000 to 999 reads "- 0%", while 199.5 to
    // 200.4 is equal. Beyond nine digits the ">" form keeps the text at twelve characters.
    const Case cases[] = {
        {200, 300, "+ 50%"},
        {300, 200, "- 33%"},
        {100, 0, "- 100%"},
        {0, 250, "+ 100%"},
        {0, -250, "- 100%"},
        {0.40, 0.30, "=   0%"},
        {-200, -100, "+ 50%"},
        {-100, -200, "- 100%"},
        {-100, 0, "+ 100%"},
        {-100, 50, "+ 100%"},
        {100, -50, "- 100%"},
        {100, 1250, "+ 1150%"},
        {199.5, 200.4, "=   0%"},  // both round to 200
        {200, 201, "+ 1%"},
        {200, 199, "- 1%"},
        {300, 199.5, "- 33%"},
        {1000, 999, "- 0%"},
        {300, 299.49, "- 0%"},
        {300, 100.5, "- 66%"},
        {1, 10000000, "+ 999999900%"},  // nine digits: the column's twelve characters
        {1, 99999999999.99, "+ >99999999%"},
        {-1, -99999999999.99, "- >99999999%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::TRENDPROZ(c.previous, c.current), c.text)
            << c.previous << " -> " << c.current;
}

// The step is the count divided by 100 in whole numbers: 250 vouchers give a step of 2, so
// position 189 shows 189 / 2 = 94%. Because the remainder is dropped, position 250 would come to
// 125%, which the stop at 95 prevents.
TEST(EvaluationProgressText, StepsByAHundredthAndStopsAt95) {
    EXPECT_EQ(prov::progressText(1, 250), "0%");
    EXPECT_EQ(prov::progressText(2, 250), "1%");
    EXPECT_EQ(prov::progressText(189, 250), "94%");
    EXPECT_EQ(prov::progressText(190, 250), "95%");
    EXPECT_EQ(prov::progressText(250, 250), "95%");
    EXPECT_EQ(prov::progressText(7, 50), "7%");  // fewer than 100: a step of one
    EXPECT_EQ(prov::progressText(99, 50), "95%");
}

// Index 0 means no restriction, whatever text comes with it; a higher index makes the text count,
// trimmed and in upper case.
TEST(EvaluationSelectionOf, OneLineGivesItsLetterAndUpperCaseTexts) {
    const auto all =
        prov::makeSelection(day(1, 3, 2024), day(31, 3, 2024), 0, "<alle>", 0, "<Alle>");
    EXPECT_TRUE(all.allLines);
    EXPECT_TRUE(all.allInsurers);
    // One letter per group, in the same order as the groups of the totals: K is group 0 and S is
    // group 2.
    EXPECT_EQ(all.lineLetters, "KLSIBO");
    EXPECT_EQ(all.previousFrom, day(1, 3, 2023));
    EXPECT_EQ(all.previousTo, day(31, 3, 2023));

    // The end is a leap day on purpose: the comparison end must fall back to 28 February 2027,
    // here through the selection and not through the date helper alone.
    const auto one = prov::makeSelection(day(1, 3, 2024), day(29, 2, 2028), 1,
                                         "ohne Spartentrennung ", 2, " Alsenia ");
    EXPECT_FALSE(one.allLines);
    EXPECT_EQ(one.line, "OHNE SPARTENTRENNUNG");
    EXPECT_EQ(one.lineLetters, "O");
    EXPECT_FALSE(one.allInsurers);
    EXPECT_EQ(one.insurer, "ALSENIA");
    EXPECT_EQ(one.previousTo, day(28, 2, 2027));
}

// --- one run over ProvGB.dbf --------------------------------------------------------------------

class Recorder final : public prov::EvaluationProgress {
public:
    // Keeps what the run reports so that a test can look at it afterwards. Use a new recorder for
    // each run, because the positions, texts and ends pile up.
    void begin(std::uint32_t n) override { count = n; }
    void update(std::uint32_t position, std::string_view text) override {
        positions.push_back(position);
        // The view is copied into a string of its own, as the text behind it need not outlive the
        // call.
        texts.emplace_back(text);
    }
    // Counted rather than flagged, so that a second end of the same run would show.
    void end() override { ++ends; }

    std::uint32_t count = 0;
    std::vector<std::uint32_t> positions;
    std::vector<std::string> texts;
    int ends = 0;
};

// Each test writes its vouchers first and then calls run(), which fills the result and the totals
// that the reading helpers and the checks use.
class EvaluationRun : public evaltest::EvaluationTest {
protected:
    // Opens the table afresh for each run, so vouchers added between two runs are seen. The checks
    // in here are EXPECT because ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EvaluationEnd run(const prov::EvaluationSelection& selection, Recorder* progress = nullptr) {
        dbf::DbServer vouchers;
        EXPECT_TRUE(vouchers.open(os::joinPath(data(), "ProvGB.dbf"), true));
        for (int i = 1; i <= 6; ++i)
            vouchers.setIndex(os::joinPath(data(), "ProvGB_" + std::to_string(i) + ".ntx"));
        // An order is set beforehand so that the check after the run can tell that the evaluation
        // leaves the caller's order as it found it.
        vouchers.setOrder(3);
        // A new result table for each run, so no rows of an earlier run remain. The totals are not
        // cleared here and keep their values until an evaluation writes them.
        result = prov::INITARRAYSERVER();
        const EvaluationEnd end = prov::AUSWERTUNG(vouchers, selection, *result, totals, progress);
        EXPECT_EQ(vouchers.order(), 3);
        EXPECT_TRUE(vouchers.eof());
        vouchers.close();
        return end;
    }
    // The result rows' insurers, in order.
    std::vector<std::string> insurers() {
        std::vector<std::string> names;
        for (result->goTop(); !result->eof(); result->skip(1))
            names.push_back(result->fieldGet("Gesell").asString());
        return names;
    }
    // A field of the insurer's row.
    rt::Value cell(const std::string& insurer, const std::string& field) {
        // Compares with regard to case, since "Alsenia" and "ALSENIA" are separate rows. A missing
        // row is reported as a failure, and the test goes on with an empty value.
        for (result->goTop(); !result->eof(); result->skip(1))
            if (result->fieldGet("Gesell").asString() == insurer) return result->fieldGet(field);
        ADD_FAILURE() << "no row " << insurer;
        return {};
    }
    double value(const std::string& insurer, const std::string& field) {
        return cell(insurer, field).asNumber();
    }
    std::string text(const std::string& insurer, const std::string& field) {
        return cell(insurer, field).asString();
    }

    // March 2024 against March 2023; without arguments both indexes are 0 and every line and
    // insurer is taken.
    static prov::EvaluationSelection march(int lineIndex = 0, const char* line = "",
                                           int insurerIndex = 0, const char* insurer = "") {
        return prov::makeSelection(day(1, 3, 2024), day(31, 3, 2024), lineIndex, line, insurerIndex,
                                   insurer);
    }

    // Null until the first run(), so the reading helpers may only be called after one.
    std::unique_ptr<grid::ArrayServer> result;
    prov::EvaluationTotals totals;
};

// The rows cover both periods, their edges, an unpaid voucher, a deleted one and a line that
// belongs to no group. Amounts are chosen so that a voucher counted in the wrong place changes a
// sum.
TEST_F(EvaluationRun, CountsPerInsurerAndGroupInBothPeriods) {
    addVouchers({
        {"Alsenia", "KV", 100.10, day(5, 3, 2024)},
        {"Alsenia", "KV", 0.20, day(31, 3, 2024)},
        {"Alsenia", "LV", 50.5, day(1, 3, 2023)},
        {"Alsenia", "Sach", 70, day(15, 3, 2023)},
        {"ALSENIA", "Sach", 10, day(10, 3, 2024)},  // another row: names differ in case
        {"Borsum", "Zusatz", 7, day(10, 3, 2024)},  // of no line: "ohne Sparte"
        {"Borsum", "Bauspar", 40, day(10, 3, 2024)},
        {"Corvin", "Invest", 30, rt::Date()},        // unpaid: never counts
        {"Corvin", "Invest", 30, day(1, 4, 2024)},   // after the period
        {"Corvin", "Invest", 30, day(28, 2, 2023)},  // before the comparison period
        {"Deleted", "KV", 99, day(10, 3, 2024), true},
        {"Ermo", "ohne Spartentrennung", 12.34, day(2, 3, 2023)},
    });
    Recorder progress;
    ASSERT_EQ(run(march(), &progress), EvaluationEnd::Complete);

    // Capitals sort before small letters, so ALSENIA comes first. Corvin has no row at all, as
    // none of his vouchers falls into either period, and neither has the deleted voucher's
    // insurer.
    EXPECT_EQ(insurers(), (std::vector<std::string>{"ALSENIA", "Alsenia", "Borsum", "Ermo"}));
    EXPECT_EQ(value("Alsenia", "AZKVAnz"), 2);
    EXPECT_DOUBLE_EQ(value("Alsenia", "AZKVSum"), 100.30);
    EXPECT_EQ(value("Alsenia", "VZLVAnz"), 1);
    EXPECT_DOUBLE_EQ(value("Alsenia", "VZLVSum"), 50.5);
    EXPECT_EQ(value("Alsenia", "VZSaAnz"), 1);
    EXPECT_EQ(value("Alsenia", "AZSeAnz"), 2);
    EXPECT_DOUBLE_EQ(value("Alsenia", "AZSeSum"), 100.30);
    EXPECT_EQ(value("Alsenia", "VZSeAnz"), 2);
    // The "Se" columns add up the row over its groups: 50.5 from LV and 70 from Sach.
    EXPECT_DOUBLE_EQ(value("Alsenia", "VZSeSum"), 120.5);
    EXPECT_EQ(text("Alsenia", "TrendKV"), "+ 100%");
    EXPECT_EQ(text("Alsenia", "TrendLV"), "- 100%");
    EXPECT_EQ(text("Alsenia", "TrendSe"), "- 17%");  // 121 -> 100
    EXPECT_EQ(text("Alsenia", "TrendIV"), "=   0%");
    EXPECT_EQ(value("ALSENIA", "AZSaAnz"), 1);
    EXPECT_EQ(value("Borsum", "AZSeAnz"), 2);
    EXPECT_DOUBLE_EQ(value("Borsum", "AZSeSum"), 47);
    EXPECT_EQ(value("Borsum", "AZBSAnz"), 1);
    // The Zusatz voucher lands in this group instead of being dropped; otherwise the row total of
    // 47 would not match its groups.
    EXPECT_EQ(value("Borsum", "AZOSAnz"), 1);
    EXPECT_DOUBLE_EQ(value("Borsum", "AZOSSum"), 7);
    EXPECT_DOUBLE_EQ(value("Ermo", "VZOSSum"), 12.34);
    EXPECT_EQ(text("Ermo", "TrendOS"), "- 100%");

    // The totals: per group the sum of its column; the grand total the sum of the rows'
    // "Gesamt", "Zusatz" (of no line) included, and so the sum of the six groups.
    EXPECT_EQ(totals.groups[0].currentCount, 2);  // KV
    EXPECT_EQ(totals.groups[2].currentCount, 1);  // Sach: ALSENIA
    EXPECT_EQ(totals.groups[2].previousCount, 1);
    // 60 / 70 is 85.7, so the percentage itself is rounded to the nearest whole number and not cut
    // off.
    EXPECT_EQ(totals.groups[2].trend, "- 86%");  // 70 -> 10
    EXPECT_EQ(totals.grand.currentCount, 5);
    // 100.30 of Alsenia, 10 of ALSENIA and 47 of Borsum.
    EXPECT_DOUBLE_EQ(totals.grand.currentSum(), 157.30);
    EXPECT_EQ(totals.grand.previousCount, 3);
    EXPECT_DOUBLE_EQ(totals.grand.previousSum(), 132.84);
    EXPECT_EQ(totals.grand.trend, "+ 18%");  // 133 -> 157
    prov::GroupTotal rowsTogether;
    for (result->goTop(); !result->eof(); result->skip(1)) {
        rowsTogether.currentCount += std::llround(result->fieldGet("AZSeAnz").asNumber());
        // Added up in whole cents, so that the comparison with the grand total can be exact.
        rowsTogether.currentCents += rt::toCents(result->fieldGet("AZSeSum").asNumber());
        rowsTogether.previousCount += std::llround(result->fieldGet("VZSeAnz").asNumber());
        rowsTogether.previousCents += rt::toCents(result->fieldGet("VZSeSum").asNumber());
    }
    EXPECT_EQ(totals.grand.currentCount, rowsTogether.currentCount);
    EXPECT_EQ(totals.grand.currentCents, rowsTogether.currentCents);
    EXPECT_EQ(totals.grand.previousCount, rowsTogether.previousCount);
    EXPECT_EQ(totals.grand.previousCents, rowsTogether.previousCents);
    prov::GroupTotal groupsTogether;
    for (const prov::GroupTotal& g : totals.groups) {
        groupsTogether.currentCount += g.currentCount;
        groupsTogether.currentCents += g.currentCents;
        groupsTogether.previousCount += g.previousCount;
        groupsTogether.previousCents += g.previousCents;
    }
    EXPECT_EQ(groupsTogether.currentCount, totals.grand.currentCount);
    EXPECT_EQ(groupsTogether.currentCents, totals.grand.currentCents);
    EXPECT_EQ(groupsTogether.previousCount, totals.grand.previousCount);
    EXPECT_EQ(groupsTogether.previousCents, totals.grand.previousCents);

    // Twelve vouchers were written, but the deleted one is not counted.
    EXPECT_EQ(progress.count, 11u);
    ASSERT_FALSE(progress.positions.empty());
    // The last report lies 30 beyond the number of vouchers: 11 + 30.
    EXPECT_EQ(progress.positions.back(), 41u);
    EXPECT_EQ(progress.texts.back(), "100%");
    EXPECT_EQ(progress.positions[10], 11u);
    EXPECT_EQ(progress.ends, 1);
}

TEST_F(EvaluationRun, ChosenInsurerAndLineMatchWholeAndWithoutRegardToCase) {
    addVouchers({
        {"Alsenia", "KV", 10, day(5, 3, 2024)},
        {"ALSENIA", "LV", 20, day(5, 3, 2024)},
        {"Alsenia Leben", "KV", 40, day(5, 3, 2024)},
        {"Borsum", "KV", 80, day(5, 3, 2024)},
        {"Borsum", "Kfz", 160, day(5, 3, 2024)},  // begins with K, but is not the line KV
    });
    // Small letters in the selection find both spellings, while "Alsenia Leben" stays out because
    // the whole name has to match.
    ASSERT_EQ(run(march(0, "", 1, "alsenia")), EvaluationEnd::Complete);
    EXPECT_EQ(insurers(), (std::vector<std::string>{"ALSENIA", "Alsenia"}));

    ASSERT_EQ(run(march(2, "KV")), EvaluationEnd::Complete);
    EXPECT_EQ(insurers(), (std::vector<std::string>{"Alsenia", "Alsenia Leben", "Borsum"}));
    EXPECT_DOUBLE_EQ(value("Borsum", "AZKVSum"), 80);
    // 10 + 40 + 80; the LV voucher and the Kfz voucher are left out.
    EXPECT_DOUBLE_EQ(totals.grand.currentSum(), 130);

    ASSERT_EQ(run(march(2, "KV", 1, "Borsum")), EvaluationEnd::Complete);
    EXPECT_EQ(insurers(), (std::vector<std::string>{"Borsum"}));
}

// The comparison period runs from 1 January 2022 to 31 December 2023 and so shares the year 2023
// with the chosen one. The voucher of June 2023 lies in both and must not be counted twice.
TEST_F(EvaluationRun, APeriodLongerThanAYearCountsTheOverlapOnlyAsCurrent) {
    addVouchers({{"Alsenia", "KV", 10, day(1, 6, 2023)}, {"Alsenia", "KV", 5, day(1, 6, 2022)}});
    ASSERT_EQ(run(prov::makeSelection(day(1, 1, 2023), day(31, 12, 2024), 0, "", 0, "")),
              EvaluationEnd::Complete);
    EXPECT_EQ(value("Alsenia", "AZKVAnz"), 1);
    EXPECT_EQ(value("Alsenia", "VZKVAnz"), 1);
    EXPECT_DOUBLE_EQ(value("Alsenia", "VZKVSum"), 5);
}

// Both comparison bounds become 28 February 2023. The unpaid amount of 1000 is large enough to
// stand out in either sum.
TEST_F(EvaluationRun, ALeapDayPeriodComparesWithThe28thAndLeavesUnpaidVouchersOut) {
    addVouchers({{"Alsenia", "KV", 10, day(29, 2, 2024)},
                 {"Alsenia", "KV", 7, day(28, 2, 2023)},
                 {"Alsenia", "KV", 1000, rt::Date()}});
    ASSERT_EQ(run(prov::makeSelection(day(29, 2, 2024), day(29, 2, 2024), 0, "", 0, "")),
              EvaluationEnd::Complete);
    EXPECT_EQ(value("Alsenia", "AZKVAnz"), 1);
    EXPECT_EQ(value("Alsenia", "VZKVAnz"), 1);
    EXPECT_DOUBLE_EQ(value("Alsenia", "VZKVSum"), 7);
}

// 0.10 has no exact binary form, so adding it 300 times as a floating-point number can drift. The
// sum is therefore compared with EXPECT_EQ and not with the tolerant form.
TEST_F(EvaluationRun, ManyCentAmountsAddUpExactly) {
    std::vector<Voucher> vouchers(300, {"Alsenia", "Sach", 0.10, day(5, 3, 2024)});
    vouchers.push_back({"Alsenia", "Sach", 0.20, day(5, 3, 2023)});
    addVouchers(vouchers);
    ASSERT_EQ(run(march()), EvaluationEnd::Complete);
    EXPECT_EQ(value("Alsenia", "AZSaSum"), 30.0);
    EXPECT_EQ(totals.grand.currentCents, 3000);
    EXPECT_EQ(text("Alsenia", "TrendSa"), "+ 100%");  // 0 -> 30
}

TEST_F(EvaluationRun, EndsWithoutResultOnAnEmptyTableOrWhenNothingMatches) {
    Recorder quiet;
    EXPECT_EQ(run(march(), &quiet), EvaluationEnd::NoVouchers);
    EXPECT_EQ(quiet.count, 0u);
    EXPECT_TRUE(quiet.positions.empty());

    addVouchers({{"Alsenia", "KV", 10, day(5, 3, 2024)}});
    ASSERT_EQ(run(march()), EvaluationEnd::Complete);
    // A copy, because the next run is handed the same totals object.
    const prov::EvaluationTotals before = totals;

    Recorder progress;
    EXPECT_EQ(run(march(0, "", 1, "Borsum"), &progress), EvaluationEnd::NothingSelected);
    EXPECT_EQ(result->lastRec(), 0u);
    // A run that selects nothing leaves the totals of the run before untouched, although its
    // result table is empty.
    EXPECT_EQ(totals.grand.currentCount, before.grand.currentCount);
    // One voucher was looked at, so the closing report is 1 + 30; progress is brought to its end
    // even without a result.
    EXPECT_EQ(progress.positions.back(), 31u);
    EXPECT_EQ(progress.texts.back(), "100%");
    EXPECT_EQ(progress.ends, 1);
}

// After the name each block takes five fields and ends with its trend: KV fills 2 to 6, and the
// third block starts at 12. Seven blocks, the row total last, end at 1 + 7 * 5 = 36.
TEST_F(EvaluationRun, TheResultTableHasTheFieldsTheGridReads) {
    const auto table = prov::INITARRAYSERVER();
    EXPECT_EQ(table->fieldPos("Gesell"), 1);
    EXPECT_EQ(table->fieldPos("AZKVAnz"), 2);
    EXPECT_EQ(table->fieldPos("TrendKV"), 6);
    EXPECT_EQ(table->fieldPos("AZSaAnz"), 12);
    EXPECT_EQ(table->fieldPos("TrendSe"), 36);
    // A trend of six digits fits its field.
    addVouchers({{"Alsenia", "KV", 1, day(5, 3, 2023)}, {"Alsenia", "KV", 2000, day(5, 3, 2024)}});
    ASSERT_EQ(run(march()), EvaluationEnd::Complete);
    EXPECT_EQ(text("Alsenia", "TrendKV"), "+ 199900%");
}

}  // namespace
