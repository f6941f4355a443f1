// The premium block in whole cents: net to gross, and from the gross the tax it contains and the
// net whose amount before tax is the rest.
#include "framework/premiumblock.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

using Cents = std::int64_t;

// How far round the first net reaching a gross the search looks for a better one, in cents.
constexpr Cents kNeighbourhood = 30;

// A percentage in hundredths of a percent (14.75 -> 1475).
Cents hundredths(double percent) {
    return rt::toCents(percent);
}

// num / den rounded half away from zero; den > 0.
Cents roundDiv(Cents num, Cents den) {
    const Cents q = num / den;
    const Cents r = num % den;
    if (2 * std::llabs(r) >= den) return num < 0 ? q - 1 : q + 1;
    return q;
}

// The share `rate` (hundredths of a percent) of an amount in cents, rounded to a cent.
Cents share(Cents amount, Cents rate) {
    return roundDiv(amount * rate, 10000);
}

struct CentRates {
    std::array<Cents, 3> discount{};
    Cents surcharge = 0;
    Cents surcharge2 = 0;
    Cents fee = 0;
    Cents instalment = 0;
    Cents tax = 0;
    int payments = 1;
};

CentRates centRates(const PremiumRates& r) {
    CentRates c;
    for (std::size_t k = 0; k < 3; ++k) c.discount[k] = hundredths(r.discountRates[k]);
    c.surcharge = hundredths(r.surchargeRate);
    c.surcharge2 = rt::toCents(r.surcharge2);
    c.fee = rt::toCents(r.fee);
    c.instalment = hundredths(r.instalmentRate);
    c.tax = hundredths(r.taxRate);
    c.payments = r.paymentsPerYear;
    return c;
}

struct CentBlock {
    Cents net = 0;
    std::array<Cents, 3> discounts{};
    Cents surcharge1 = 0;
    Cents instalment = 0;
    Cents beforeTax = 0;  // N + instalment
    Cents tax = 0;
    Cents gross = 0;
};

CentBlock forward(Cents net, const CentRates& r) {
    CentBlock b;
    b.net = net;
    Cents n = net;
    for (std::size_t k = 0; k < 3; ++k) {
        b.discounts[k] = -share(net, r.discount[k]);
        n += b.discounts[k];
    }
    b.surcharge1 = share(net, r.surcharge);
    n += b.surcharge1 + r.surcharge2 + r.fee;
    b.instalment = share(n, r.instalment);
    b.beforeTax = n + b.instalment;
    b.tax = share(b.beforeTax, r.tax);
    b.gross = b.beforeTax + b.tax;
    return b;
}

PremiumBlock toBlock(const CentBlock& b, const CentRates& r) {
    PremiumBlock out;
    out.net = rt::fromCents(b.net);
    Cents discountSum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        out.discounts[k] = rt::fromCents(b.discounts[k]);
        discountSum += b.discounts[k];
    }
    out.discountSum = rt::fromCents(discountSum);
    out.surcharge1 = rt::fromCents(b.surcharge1);
    out.surcharge2 = rt::fromCents(r.surcharge2);
    out.surchargeSum = rt::fromCents(b.surcharge1 + r.surcharge2);
    out.fee = rt::fromCents(r.fee);
    out.instalment = rt::fromCents(b.instalment);
    out.tax = rt::fromCents(b.tax);
    out.gross = rt::fromCents(b.gross);
    out.yearlyNet = rt::fromCents(b.net * r.payments);
    return out;
}

Cents beforeTaxOf(Cents net, const CentRates& r) {
    return forward(net, r).beforeTax;
}

// The insurance tax contained in a gross premium: gross / (100 + rate) x rate, rounded to a
// cent. Of the gross of a net entry it is that entry's tax again.
Cents containedTax(Cents gross, Cents rate) {
    if (rate == 0 || 10000 + rate <= 0) return 0;
    return roundDiv(gross * rate, 10000 + rate);
}

// The smallest net in [lo, hi] whose amount before tax is at least `amount`; that amount
// grows with the net.
Cents firstNetReaching(Cents amount, Cents lo, Cents hi, const CentRates& r) {
    while (lo < hi) {
        const Cents mid = lo + (hi - lo) / 2;
        if (beforeTaxOf(mid, r) >= amount)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

int paymentsPerYear(std::string_view period) {
    if (rt::equalsPrefix(period, "1/1 ")) return 1;
    if (rt::equalsPrefix(period, "1/2")) return 2;
    if (rt::equalsPrefix(period, "1/4")) return 4;
    if (rt::equalsPrefix(period, "1/12")) return 12;
    return 1;
}

PremiumBlock premiumFromNet(double net, const PremiumRates& rates) {
    const CentRates r = centRates(rates);
    return toBlock(forward(rt::toCents(net), r), r);
}

PremiumBlock premiumFromGross(double gross, const PremiumRates& rates) {
    const CentRates r = centRates(rates);
    const Cents target = rt::toCents(gross);
    const Cents tax = containedTax(target, r.tax);
    const Cents beforeTax = target - tax;
    // How much of the net reaches the amount before instalment and tax; with discounts of
    // 100 % or more that amount no longer depends on the net, and the net found is 0.
    const double factor =
        1.0 - static_cast<double>(r.discount[0] + r.discount[1] + r.discount[2]) / 10000.0 +
        static_cast<double>(r.surcharge) / 10000.0;
    Cents net = 0;
    if (factor > 0.0) {
        const double beforeInstalment =
            static_cast<double>(beforeTax) / (1.0 + static_cast<double>(r.instalment) / 10000.0);
        const double estimate =
            (beforeInstalment - static_cast<double>(r.surcharge2 + r.fee)) / factor;
        const Cents guess = std::llround(estimate);

        // Bracket the amount between two nets, then search the first net that reaches it.
        Cents lo = guess - 2;
        Cents hi = guess + 2;
        for (Cents step = 4; beforeTaxOf(lo, r) > beforeTax && step < (Cents{1} << 50); step *= 2)
            lo -= step;
        for (Cents step = 4; beforeTaxOf(hi, r) < beforeTax && step < (Cents{1} << 50); step *= 2)
            hi += step;
        const Cents first = firstNetReaching(beforeTax, lo, hi, r);
        // Each discount is rounded on its own, so the amount can step back by a cent where the
        // net steps on: look round the first net found for the one whose amount is the one
        // wanted (or nearest to it), and among several the one nearest the estimate.
        net = first;
        Cents distance = std::llabs(beforeTaxOf(first, r) - beforeTax);
        for (Cents c = first - kNeighbourhood; c <= first + kNeighbourhood; ++c) {
            const Cents d = std::llabs(beforeTaxOf(c, r) - beforeTax);
            if (d < distance ||
                (d == distance && std::llabs(c - guess) < std::llabs(net - guess))) {
                net = c;
                distance = d;
            }
        }
    }
    // Where no net gives the amount to the cent (a rounding steps over it), the net takes up
    // the rest, so that the block always adds up to the gross entered.
    CentBlock block = forward(net, r);
    block.net += beforeTax - block.beforeTax;
    block.beforeTax = beforeTax;
    block.tax = tax;
    block.gross = target;
    return toBlock(block, r);
}

std::optional<PremiumRates> storedPremiumRates(dbf::DbServer& contracts) {
    constexpr const char* kRateFields[] = {"NACHPRO1",  "NACHPRO2", "NACHPRO3", "ZUPRO1",
                                           "ZUSCHLAG2", "GEBUEHR",  "RATENPRO", "VSTEUER"};
    for (const char* field : kRateFields)
        if (!contracts.fieldReadable(field)) return std::nullopt;
    const auto number = [&contracts](const char* field) {
        return contracts.fieldGet(field).asNumber();
    };
    PremiumRates rates;
    rates.discountRates = {number("NACHPRO1"), number("NACHPRO2"), number("NACHPRO3")};
    rates.surchargeRate = number("ZUPRO1");
    rates.surcharge2 = number("ZUSCHLAG2");
    rates.fee = number("GEBUEHR");
    rates.instalmentRate = number("RATENPRO");
    rates.taxRate = number("VSTEUER");
    const rt::Value period = contracts.fieldGet("ZAHLWEISE");
    rates.paymentsPerYear = paymentsPerYear(period.isString() ? period.asString() : "");
    return rates;
}

bool putPremiumBlock(dbf::DbServer& contracts, const PremiumBlock& block) {
    const std::pair<const char*, double> amounts[] = {
        {"NETTO", block.net},
        {"NACHLASS1", block.discounts[0]},
        {"NACHLASS2", block.discounts[1]},
        {"NACHLASS3", block.discounts[2]},
        {"NACHLASSSU", block.discountSum},
        {"ZUSCHLAG1", block.surcharge1},
        {"ZUSCHLAGSU", block.surchargeSum},
        {"RATENZU", block.instalment},
        {"VSTEUERDM", block.tax},
        {"BEITRAG", block.gross},
        {"JAHRNETTO", block.yearlyNet},
    };
    // All or nothing: a gross too wide for its field must not leave the net changed beside the
    // old gross.
    for (const auto& [field, amount] : amounts) {
        const std::optional<dbf::FieldSpec> spec = contracts.fieldInfo(contracts.fieldPos(field));
        if (spec && spec->type == 'N' && !rt::fitsWidth(amount, spec->length, spec->decimals))
            return false;
    }
    for (const auto& [field, amount] : amounts)
        if (contracts.fieldPos(field) != 0) contracts.fieldPut(field, rt::Value(amount));
    return true;
}

}  // namespace fw
