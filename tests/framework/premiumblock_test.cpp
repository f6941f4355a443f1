// The premium block in both entry modes: the worked examples, and round trips between the two
// directions over many nets and rates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/premiumblock.h"
#include "platform/runtime/number.h"

namespace {

using fw::PremiumBlock;
using fw::PremiumRates;

std::int64_t cents(double amount) {
    return rt::toCents(amount);
}

TEST(PaymentsPerYear, PeriodTexts) {
    struct Case {
        const char* period;
        int payments;
    };
    const Case cases[] = {
        {"1/1 ", 1},           {"1/1           ", 1}, {"1/2", 2},
        {"1/4           ", 4}, {"1/12", 12},          {"1/12          ", 12},
        {"Einmalbeitrag", 1},  {"beitragsfrei", 1},   {"", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::paymentsPerYear(c.period), c.payments) << c.period;
}

struct Example {
    const char* name;
    double net;
    PremiumRates rates;
    PremiumBlock expected;  // every amount
};

const Example kExamples[] = {
    {"all zero", 0, {}, {}},
    {"tax only",
     100.00,
     {.taxRate = 16.00},
     {.net = 100.00, .tax = 16.00, .gross = 116.00, .yearlyNet = 100.00}},
    {"instalment and tax, monthly",
     250.00,
     {.instalmentRate = 5.00, .taxRate = 14.75, .paymentsPerYear = 12},
     {.net = 250.00, .instalment = 12.50, .tax = 38.72, .gross = 301.22, .yearlyNet = 3000.00}},
    {"discount, surcharges, fee, quarterly",
     100.00,
     {.discountRates = {10, 0, 0},
      .surchargeRate = 5,
      .surcharge2 = 2.00,
      .fee = 3.00,
      .instalmentRate = 3.00,
      .taxRate = 16.00,
      .paymentsPerYear = 4},
     {.net = 100.00,
      .discounts = {-10.00, 0, 0},
      .discountSum = -10.00,
      .surcharge1 = 5.00,
      .surcharge2 = 2.00,
      .surchargeSum = 7.00,
      .fee = 3.00,
      .instalment = 3.00,
      .tax = 16.48,
      .gross = 119.48,
      .yearlyNet = 400.00}},
    {"three discounts rounded half away from zero",
     33.33,
     {.discountRates = {2.5, 1.5, 7.75}, .taxRate = 19},
     {.net = 33.33,
      .discounts = {-0.83, -0.50, -2.58},
      .discountSum = -3.91,
      .tax = 5.59,
      .gross = 35.01,
      .yearlyNet = 33.33}},
};

void expectBlock(const PremiumBlock& got, const PremiumBlock& want, const std::string& what) {
    EXPECT_EQ(cents(got.net), cents(want.net)) << what << ": net";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cents(got.discounts[k]), cents(want.discounts[k])) << what << ": discount " << k;
    EXPECT_EQ(cents(got.discountSum), cents(want.discountSum)) << what << ": discount sum";
    EXPECT_EQ(cents(got.surcharge1), cents(want.surcharge1)) << what << ": surcharge 1";
    EXPECT_EQ(cents(got.surcharge2), cents(want.surcharge2)) << what << ": surcharge 2";
    EXPECT_EQ(cents(got.surchargeSum), cents(want.surchargeSum)) << what << ": surcharge sum";
    EXPECT_EQ(cents(got.fee), cents(want.fee)) << what << ": fee";
    EXPECT_EQ(cents(got.instalment), cents(want.instalment)) << what << ": instalment";
    EXPECT_EQ(cents(got.tax), cents(want.tax)) << what << ": tax";
    EXPECT_EQ(cents(got.gross), cents(want.gross)) << what << ": gross";
    EXPECT_EQ(cents(got.yearlyNet), cents(want.yearlyNet)) << what << ": yearly net";
}

TEST(PremiumFromNet, WorkedExamples) {
    for (const Example& e : kExamples)
        expectBlock(fw::premiumFromNet(e.net, e.rates), e.expected, e.name);
}

// The gross entry of each example's gross gives the whole block of the net entry back; the
// old back-computation gave net 83,40 for the gross 119,48 of the third example.
TEST(PremiumFromGross, GivesTheNetEntryBlockBack) {
    for (const Example& e : kExamples)
        expectBlock(fw::premiumFromGross(e.expected.gross, e.rates), e.expected, e.name);
}

TEST(PremiumFromGross, PeriodsWithoutInstalmentsTakeTheNetOnce) {
    for (const char* period : {"Einmalbeitrag", "beitragsfrei", ""}) {
        const PremiumRates rates{.taxRate = 0, .paymentsPerYear = fw::paymentsPerYear(period)};
        const PremiumBlock b = fw::premiumFromGross(87.65, rates);
        EXPECT_EQ(cents(b.net), 8765) << period;
        EXPECT_EQ(cents(b.tax), 0) << period;
        EXPECT_EQ(cents(b.yearlyNet), 8765) << period;
    }
}

// The sum of every amount of the block but the gross, in cents.
std::int64_t partsOf(const PremiumBlock& b) {
    return cents(b.net) + cents(b.discountSum) + cents(b.surchargeSum) + cents(b.fee) +
           cents(b.instalment) + cents(b.tax);
}

// The tax contained in the gross comes first, the net is the rest: gross 1.234,50 at 19 % once
// gave 1.037,39 + 197,10 and gross 15,00 gave 12,61 + 2,40.
TEST(PremiumFromGross, TakesTheContainedTaxFirstAndTheNetAsTheRest) {
    struct Case {
        double gross;
        double taxRate;
        std::int64_t net;
        std::int64_t tax;
    };
    const Case cases[] = {
        {15.00, 19, 1261, 239},
        {1234.50, 19, 103739, 19711},
        {15.00, 16, 1293, 207},
        {1234.50, 16, 106422, 17028},
        {15.00, 0, 1500, 0},
        {1234.50, 0, 123450, 0},
        {-1234.50, 19, -103739, -19711},
        {0.01, 19, 1, 0},
        {0.06, 19, 5, 1},
    };
    for (const Case& c : cases) {
        const PremiumBlock b = fw::premiumFromGross(c.gross, {.taxRate = c.taxRate});
        const std::string what = std::to_string(c.gross) + " at " + std::to_string(c.taxRate);
        EXPECT_EQ(cents(b.tax), c.tax) << what;
        EXPECT_EQ(cents(b.net), c.net) << what;
        EXPECT_EQ(cents(b.gross), cents(c.gross)) << what;
        EXPECT_EQ(cents(b.net) + cents(b.tax), cents(c.gross)) << what;
        EXPECT_EQ(cents(b.yearlyNet), c.net) << what;
    }
}

// With discounts of 100 % the amount before tax no longer depends on the net: the block still
// adds up to the gross entered, the net taking the rest.
TEST(PremiumFromGross, DiscountsOfAHundredPercentStillAddUp) {
    const PremiumRates rates{.discountRates = {60, 40, 0}, .fee = 5, .taxRate = 16};
    const PremiumBlock b = fw::premiumFromGross(10.00, rates);
    EXPECT_EQ(cents(b.gross), 1000);
    EXPECT_EQ(cents(b.tax), 138);
    EXPECT_EQ(cents(b.net), 362);
    EXPECT_EQ(partsOf(b), 1000);
}

// Rate sets that exercise every step: discounts, a surcharge, fee, instalment and tax.
const PremiumRates kRateSets[] = {
    {},
    {.taxRate = 19},
    {.instalmentRate = 3, .taxRate = 14.75, .paymentsPerYear = 12},
    {.discountRates = {10, 0, 0},
     .surchargeRate = 5,
     .surcharge2 = 2,
     .fee = 3,
     .instalmentRate = 3,
     .taxRate = 16,
     .paymentsPerYear = 4},
    {.discountRates = {25, 12.5, 3.33}, .taxRate = 11},
    {.discountRates = {70, 20, 0}, .surchargeRate = 0, .taxRate = 3},
    {.surchargeRate = 150, .surcharge2 = 12.34, .instalmentRate = 8, .taxRate = 19},
};

std::int64_t grossOf(std::int64_t net, const PremiumRates& rates) {
    return cents(fw::premiumFromNet(rt::fromCents(net), rates).gross);
}

// Net entry, then gross entry of its gross: the same gross again, and the same net wherever no
// other net near it makes that gross.
TEST(PremiumRoundTrip, NetThenGrossAgreesToTheCent) {
    int unique = 0;
    for (const PremiumRates& rates : kRateSets) {
        for (std::int64_t c = 0; c <= 250000; c += 997) {
            const std::int64_t gross = grossOf(c, rates);
            const PremiumBlock back = fw::premiumFromGross(rt::fromCents(gross), rates);
            ASSERT_EQ(grossOf(cents(back.net), rates), gross)
                << "net " << c << " tax " << rates.taxRate;
            bool alone = true;
            for (std::int64_t o = c - 15; o <= c + 15 && alone; ++o)
                alone = o == c || grossOf(o, rates) != gross;
            if (alone) {
                EXPECT_EQ(cents(back.net), c) << "net " << c << " tax " << rates.taxRate;
                ++unique;
            }
        }
    }
    EXPECT_GT(unique, 500);
}

// Any gross entered stays as entered and the block adds up to it; the tax is the one the gross
// contains, and the net is the one whose amount before tax lies nearest the rest.
TEST(PremiumRoundTrip, AnyGrossAddsUp) {
    for (const PremiumRates& rates : kRateSets) {
        const std::int64_t taxRate = cents(rates.taxRate);
        for (std::int64_t g = -40000; g <= 400000; g += 1013) {
            const PremiumBlock back = fw::premiumFromGross(rt::fromCents(g), rates);
            EXPECT_EQ(cents(back.gross), g);
            EXPECT_EQ(partsOf(back), g) << "gross " << g << " tax " << rates.taxRate;
            const double contained = static_cast<double>(g) * static_cast<double>(taxRate) /
                                     static_cast<double>(10000 + taxRate);
            EXPECT_EQ(cents(back.tax), std::llround(contained)) << "gross " << g;
            // The other amounts are those of the net entry of a net a cent at most from the
            // net shown: the net took up no more than the cent a rounding stepped over.
            if (rates.surchargeRate < 100) {
                bool near = false;
                for (std::int64_t d = -1; d <= 1 && !near; ++d) {
                    const PremiumBlock entry =
                        fw::premiumFromNet(rt::fromCents(cents(back.net) + d), rates);
                    near = cents(entry.discountSum) == cents(back.discountSum) &&
                           cents(entry.surchargeSum) == cents(back.surchargeSum) &&
                           cents(entry.instalment) == cents(back.instalment);
                }
                EXPECT_TRUE(near) << "gross " << g << " tax " << rates.taxRate;
            }
        }
    }
}

TEST(PremiumRoundTrip, NegativeAmountsRoundSymmetrically) {
    const PremiumRates rates{.discountRates = {10, 0, 0}, .taxRate = 16};
    const PremiumBlock b = fw::premiumFromNet(-100.05, rates);
    EXPECT_EQ(cents(b.discounts[0]), 1001);  // -(-10.005) rounds away from zero
    // The gross entry of a negative gross is the positive one's block negated (-100,05 and
    // -100,04 both give that gross; the nearer to the exact inverse is taken on either side).
    const PremiumBlock down = fw::premiumFromGross(b.gross, rates);
    const PremiumBlock up = fw::premiumFromGross(-b.gross, rates);
    EXPECT_EQ(cents(down.net), -cents(up.net));
    EXPECT_EQ(cents(down.discountSum), -cents(up.discountSum));
    EXPECT_EQ(cents(down.tax), -cents(up.tax));
    EXPECT_EQ(cents(down.gross), cents(b.gross));
    EXPECT_EQ(cents(fw::premiumFromNet(down.net, rates).gross), cents(b.gross));
}

}  // namespace
