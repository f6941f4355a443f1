// The commission proposal of one contract: its commission base, the broker's scheme, percentages.

#include "commission/allocation/allocationscheme.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The lines of business whose commission is paid on the valuation sum.
constexpr std::array<std::string_view, 9> kValuationLines = {
    "Kranken-PKV",  "Kranken-GKV",           "Leben",
    "Rente-privat", "Spezialversicherungen", "Bausparen",
    "Fonds",        "Berufsunfähigkeit",     "Fremd = keine Vers.",
};

const rt::Symbol& ohne() {
    static const rt::Symbol symbol("OHNE");
    return symbol;
}

std::string upperTrim(std::string_view text) {
    return rt::upper(rt::alltrim(text));
}

}  // namespace

bool isValuationLine(std::string_view line) {
    const std::string trimmed = rt::alltrim(line);
    for (std::string_view valuation : kValuationLines)
        if (trimmed == valuation) return true;
    return false;
}

double commissionBase(std::string_view line, double valuationSum, double netPremium) {
    return isValuationLine(line) ? valuationSum : netPremium;
}

int schemeNumber(const rt::Symbol& scheme) {
    if (scheme == ohne()) return 0;
    const std::string name = rt::alltrim(scheme.name());
    if (name.empty()) return 0;
    const char last = name.back();
    return last >= '1' && last <= '9' ? last - '0' : 0;
}

rt::Symbol ERMITTELNSCHEMAVERMITTLER(dbf::DbServer& agreements, std::string_view broker) {
    // The seek finds a longer number that begins with the broker's ("V10" finds "V100" when
    // there is no "V10"): only the broker's own row counts.
    const std::string wanted = upperTrim(broker);
    agreements.goTop();
    if (!agreements.seek(rt::Value(wanted))) return ohne();
    if (upperTrim(agreements.fieldGet("Vermittler").asString()) != wanted) return ohne();
    const std::string scheme = rt::alltrim(agreements.fieldGet("Schema").asString());
    return scheme.empty() ? ohne() : rt::Symbol(scheme);
}

double HOLESCHEMAPROZENT(dbf::DbServer& scheme, const rt::Symbol& brokerScheme) {
    const int number = schemeNumber(brokerScheme);
    if (number == 0) return 0;
    return scheme.fieldGet("VProvP" + std::to_string(number)).asNumber();
}

double HOLESCHEMAWERT(std::string_view line, double percentage, double valuationSum,
                      double netPremium) {
    return amountOnBase(commissionBase(line, valuationSum, netPremium), percentage);
}

double amountOnBase(double base, double percentage) {
    if (base == 0) return 0;
    return rt::round(base / 100 * percentage, 2);
}

bool rateGivesAmount(double base, double percentage, double amount) {
    return rt::toCents(amountOnBase(base, percentage)) == rt::toCents(amount);
}

DerivedRate rateForAmount(double base, double amount, std::span<const double> kept) {
    DerivedRate rate;
    rate.base = base;
    rate.amount = rt::round(amount, 2);
    if (base == 0) {
        rate.exact = rt::toCents(rate.amount) == 0;
        return rate;
    }
    // A rate the row already has stays while it gives the amount: on a base of a few hundred
    // several rates of three decimals give the same cent, and taking another would change a
    // rate nobody changed.
    for (const double p : kept) {
        if (rateGivesAmount(base, p, rate.amount)) {
            rate.percentage = rt::round(p, 3);
            return rate;
        }
    }
    rate.percentage = rt::round(rate.amount * 100 / base, 3);
    // The rounded quotient, or one of its neighbours where the rounding of the quotient went the
    // other way, gives the amount when any percentage of three decimals does.
    constexpr double kStep = 0.001;
    for (const double p : {rate.percentage, rt::round(rate.percentage - kStep, 3),
                           rt::round(rate.percentage + kStep, 3)}) {
        if (rateGivesAmount(base, p, rate.amount)) {
            rate.percentage = p;
            return rate;
        }
    }
    rate.exact = false;
    return rate;
}

bool figuresAgree(double base, double percentage, double amount) {
    if (rateGivesAmount(base, percentage, amount)) return true;
    return std::llround(rateForAmount(base, amount).percentage * 1000) ==
           std::llround(percentage * 1000);
}

std::string rateText(double base, double percentage, double amount) {
    const std::string shown = rt::germanAmount(percentage, 3);
    return rateGivesAmount(base, percentage, amount) ? shown : "≈ " + shown;
}

bool seekSchemeRow(dbf::DbServer& scheme, std::string_view insurer, std::string_view line,
                   std::string_view riskKey) {
    const std::string key = schemeKey(insurer, line, riskKey);
    scheme.goTop();
    if (!scheme.seek(rt::Value(key))) return false;
    // The key without its trailing blanks sorts before every longer key it begins: the first
    // row found is the exact one when there is one.
    return rt::rtrim(scheme.fieldGet("Schluessel").asString()) == key;
}

std::optional<SchemeRates> readSchemeRates(dbf::DbServer& scheme, std::string_view insurer,
                                           std::string_view line, std::string_view riskKey) {
    scheme.setOrder("TabSch3");
    if (!seekSchemeRow(scheme, insurer, line, riskKey)) return std::nullopt;
    SchemeRates rates;
    rates.agProvP = scheme.fieldGet("AGProvP").asNumber();
    for (int n = 1; n <= 9; ++n)
        rates.vProvP[n - 1] = scheme.fieldGet("VProvP" + std::to_string(n)).asNumber();
    return rates;
}

Provision proposalOf(const std::optional<SchemeRates>& rates, const rt::Symbol& brokerScheme,
                     std::string_view line, double valuationSum, double netPremium) {
    if (!rates) return {};
    Provision result;
    result.AGProvP = rates->agProvP;
    const int number = schemeNumber(brokerScheme);
    result.VProvP = number == 0 ? 0.0 : rates->vProvP[number - 1];
    result.AGProvW = HOLESCHEMAWERT(line, result.AGProvP, valuationSum, netPremium);
    result.VProvW = HOLESCHEMAWERT(line, result.VProvP, valuationSum, netPremium);
    return result;
}

Provision ERMITTELNPROVISION(dbf::DbServer& scheme, const rt::Symbol& brokerScheme,
                             std::string_view insurer, std::string_view line,
                             std::string_view riskKey, double valuationSum, double netPremium) {
    return proposalOf(readSchemeRates(scheme, insurer, line, riskKey), brokerScheme, line,
                      valuationSum, netPremium);
}

void SCHREIBESCHEMAVPROZENT(dbf::DbServer& scheme, const rt::Symbol& brokerScheme,
                            double percentage) {
    const int number = schemeNumber(brokerScheme);
    if (number == 0) return;
    scheme.fieldPut("VProvP" + std::to_string(number), rt::Value(percentage));
}

}  // namespace prov
