#pragma once
// The premium block of a contract: from the net payment premium forward to the gross premium
// (net entry), or from the gross premium back to the net (gross entry), with the discounts,
// surcharges, fee, instalment surcharge, insurance tax and the yearly net.
//
// Net entry, each amount rounded to cents half away from zero:
//   discount k   = -(net x rate k / 100)                      (k = 1, 2, 3)
//   surcharge 1  =  net x surcharge rate / 100; surcharge 2 is an amount
//   N            =  net + discounts + surcharges + fee
//   instalment   =  N x instalment rate / 100
//   tax          = (N + instalment) x tax rate / 100
//   gross        =  N + instalment + tax
//   yearly net   =  net x payments per year
// Gross entry takes the insurance tax contained in the gross first,
//   tax          =  gross / (100 + tax rate) x tax rate
// and the rest, gross - tax, as the amount before tax (N + instalment). It finds the net whose
// net entry gives that amount and takes every other amount from that net entry, so that both
// directions agree: entering the gross of a net entry gives that net's block back. Some
// amounts are the result of no net at all (a rounding of a rate steps over a cent); then the
// net whose amount lies nearest is taken and the net takes up the rest. Either way the block
// adds up: net + discounts + surcharges + fee + instalment + tax = gross, to the cent.
//
// All arithmetic is on whole cents and hundredths of a percent, so no binary fraction creeps
// into an amount.
//
// Both programs work the block out by these functions: the main program's premium dialog, and
// the commission program's allocation when the bookkeeper lets a typed net premium or payment
// frequency into the contract (storedPremiumRates, putPremiumBlock), so that a contract's net,
// yearly net and gross never disagree whichever program changed it.

#include <array>
#include <optional>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace fw {

// The inputs besides the net or the gross: percentages and amounts as the dialog shows them.
struct PremiumRates {
    std::array<double, 3> discountRates{};  // NACHPRO1..3, percent
    double surchargeRate = 0;               // ZUPRO1, percent
    double surcharge2 = 0;                  // ZUSCHLAG2, amount
    double fee = 0;                         // GEBUEHR
    double instalmentRate = 0;              // RATENPRO, percent
    double taxRate = 0;                     // VSTEUER, percent
    int paymentsPerYear = 1;
};

// Every amount of the block (Vertrag.dbf names in the comments).
struct PremiumBlock {
    double net = 0;                     // NETTO
    std::array<double, 3> discounts{};  // NACHLASS1..3, negative
    double discountSum = 0;             // NACHLASSSU
    double surcharge1 = 0;              // ZUSCHLAG1
    double surcharge2 = 0;              // ZUSCHLAG2
    double surchargeSum = 0;            // ZUSCHLAGSU
    double fee = 0;                     // GEBUEHR
    double instalment = 0;              // RATENZU
    double tax = 0;                     // VSTEUERDM
    double gross = 0;                   // BEITRAG
    double yearlyNet = 0;               // JAHRNETTO
};

// Payments per year of a payment period text (ZAHLWEISE, blank-padded as stored): 1 for
// "1/1 ", 2 for "1/2", 4 for "1/4", 12 for "1/12", 1 for anything else ("Einmalbeitrag",
// "beitragsfrei", empty). "1/1 " keeps its trailing blank so that "1/12" never matches it.
int paymentsPerYear(std::string_view period);

PremiumBlock premiumFromNet(double net, const PremiumRates& rates);
PremiumBlock premiumFromGross(double gross, const PremiumRates& rates);

// The rates of the contract the server stands on, as Vertrag.dbf keeps them (NACHPRO1..3,
// ZUPRO1, ZUSCHLAG2, GEBUEHR, RATENPRO, VSTEUER, ZAHLWEISE); nothing when one of the numbers
// cannot be read (another program's "**********"), as nothing is worked out from such a value.
std::optional<PremiumRates> storedPremiumRates(dbf::DbServer& contracts);

// Puts every amount of the block into the contract the server stands on (NETTO, NACHLASS1..3,
// NACHLASSSU, ZUSCHLAG1, ZUSCHLAGSU, RATENZU, VSTEUERDM, BEITRAG, JAHRNETTO; the inputs
// ZUSCHLAG2 and GEBUEHR stay), nothing committed. False, nothing put, when an amount does not
// fit its field.
bool putPremiumBlock(dbf::DbServer& contracts, const PremiumBlock& block);

}  // namespace fw
