#pragma once
// The broker settlement's computation: which allocation lines of TabProZ.dbf are open, whether
// the insurer has paid the voucher behind a line, how much of a line's broker commission is
// withheld as cancellation reserve and what is paid out, and the open settlement of each broker.
// Plain functions over the table servers that the settlement window opens; no window needed.
//
// A line is open while its Zahlung is false and its AbrechID is not greater than zero. The
// reserve is withheld only on the lines of business listed in TabSR.dbf, at the broker's
// percentage, up to his cap, and only from lines the insurer has paid (nothing is withheld from
// money not paid out): the working balance starts at his StornoKto and grows paid line by paid
// line, in record order. Amounts are kept in whole cents, so a sum that is zero in the
// decimal figures is zero here too.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/arrayserver.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace prov {

// The entry "<alle>" that heads the broker chooser.
inline constexpr const char* kAlleVermittler = "<alle>";

// One broker of StornoVermittler: his reserve percentage, cap and working balance.
struct ReserveAccount {
    std::string broker;  // Vermittler, trimmed on the right
    double percent = 0;  // StornoRes
    double cap = 0;      // StornoMax
    double balance = 0;  // StornoKto, raised by the settlement pass
};

struct SettlementBrokers {
    // "<alle>" followed by every broker with a commission agreement.
    std::vector<std::string> choices;
    // StornoVermittler: one entry per broker of `choices` after "<alle>", in the same order.
    std::vector<ReserveAccount> accounts;
};

// The brokers of ProvSV.dbf whose Provision is true, in the server's current order from the top;
// a name that equals an earlier one after trimming and upper-casing is left out (the first row
// wins).
SettlementBrokers readSettlementBrokers(dbf::DbServer& agreements);

// StornoSparten: the trimmed Status of every TabSR.dbf row whose Aktiv is true, in the order of
// TabSR1.ntx. The table is created with its default lines when its file is missing; nothing
// (not an empty list, which would withhold no reserve) when it cannot be opened.
std::optional<std::vector<std::string>> readReserveLines(const std::string& dataFolder);

// What the voucher table says of a voucher's payment receipt.
struct VoucherPayment {
    bool found = false;  // the voucher is in the table
    rt::Date paidOn;     // its ZahlDatum; empty while no payment is booked
};
// The voucher's payment, read from the voucher table (whose current order must be ProvGB_1.ntx,
// key BelegID). Moves the server's record pointer.
VoucherPayment voucherPayment(dbf::DbServer& vouchers, double voucherId);
// Paid: found, with a ZahlDatum that is not empty and not later than today.
bool isPaid(const VoucherPayment& payment);
// Whether the voucher is paid (voucherPayment, isPaid). Moves the server's record pointer.
bool ZAHLUNGSEINGANG(dbf::DbServer& vouchers, double voucherId);
// The payment receipt of a line in the settlement's words, which say why an unpaid line counts
// without commission received: "am 02.05.2026" (paid), "nicht gebucht", "gebucht zum
// 05.01.2027, liegt in der Zukunft", "Beleg 12 nicht gefunden".
std::string paymentText(const VoucherPayment& payment, double voucherId);

// UnbezGrund of a broker whose unpaid lines are unpaid for different reasons.
inline constexpr const char* kUnpaidReasonsDiffer = "verschieden, siehe Einzelbelege";
// The longest of these words (a payment booked for a day ahead), which a column showing them
// must take whole.
std::string widestPaymentText();

// The 30 columns of AlleOffenenBelege, EinzelBelege and AbgerechneteBelege (the last,
// EingangTxt, the line's paymentText), and the 10 of OffeneAbrechnungen (VProvUnbez, the
// commission of the broker's unpaid lines, and UnbezGrund, why they are unpaid: the one
// paymentText they share, else that they differ).
std::vector<grid::ArrayField> settlementLineFields();
std::vector<grid::ArrayField> openSettlementFields();
std::unique_ptr<grid::ArrayServer> makeSettlementLineTable();

// The outcome of one settlement pass.
struct SettlementPass {
    // AlleOffenenBelege: one row per open line in ascending record number, with the computed
    // reserve (VStoRes), payment flag (ProvEin), payout (Auszahl) and payment text
    // (EingangTxt).
    std::unique_ptr<grid::ArrayServer> openLines;
    // OffeneAbrechnungen: one row per broker in the order of his first open line, with the sums
    // of VProvW, VStoRes and Auszahl of all his open lines and, in VProvUnbez, the VProvW of
    // those not paid yet and in UnbezGrund why; AbrNummer and AbrDatum empty.
    std::unique_ptr<grid::ArrayServer> openSettlements;
};

// The settlement pass over the allocation lines (TabProZ.dbf with its three indexes) and the
// vouchers (ProvGB.dbf, order 1). The accounts' balances are raised as the lines are read; the
// tables themselves are only read. The lines are walked in record order; the server is left on
// order 1 at the top. progress, when given, is called with (lines read, records in the table).
SettlementPass computeOpenSettlements(dbf::DbServer& lines, dbf::DbServer& vouchers,
                                      std::vector<ReserveAccount>& accounts,
                                      const std::vector<std::string>& reserveLines,
                                      const std::function<void(unsigned, unsigned)>& progress = {});

// The reserve of one line: Round(commission / 100 x percentage, 2) (0 for a zero percentage),
// cut to what is left below the cap (negative when the balance is already above it). The
// account's balance takes the reserve; without an account percentage, cap and balance are 0.
double lineReserve(double commission, ReserveAccount* account);

// Adds two amounts in whole cents.
double addAmounts(double a, double b);

}  // namespace prov
