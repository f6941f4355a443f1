// Which lines are open and paid, each line's reserve and payout, and each broker's open settlement.

#include "commission/settlement/settlementcomputation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The columns copied unchanged from a TabProZ.dbf line into a row of AlleOffenenBelege
// (columns 2 to 25 of the table, by the same names).
constexpr const char* kCopiedColumns[] = {
    "VRecord",   "BelegID",    "Adressnr", "Nname",      "V_Nr",      "Verssparte",
    "Gesell",    "VersNr",     "Beginn",   "Ende",       "Zahlweise", "Netto",
    "JahrNetto", "Beitrag",    "Vertrag",  "Risikonr",   "Risikobez", "Vermittler",
    "Waehrung",  "ProvStatus", "BewSumme", "StoReserve", "VProvP",    "VProvW"};

}  // namespace

// Rounding after each step keeps a running total from collecting binary fractions: 0.1 + 0.2 gives
// 0.3 here, so lineReserve compares balance and cap in cents.
double addAmounts(double a, double b) {
    return rt::round(a + b, 2);
}

// The order is binding, because computeOpenSettlements fills its rows by position: ZRecord, the 24
// names of kCopiedColumns, then VStoRes, Zahlung, ProvEin, Auszahl and EingangTxt. A column added
// or moved here needs the same change there, or values land under the wrong name.
std::vector<grid::ArrayField> settlementLineFields() {
    return {{"ZRecord", 'N', 7, 0},     {"VRecord", 'N', 7, 0},     {"BelegID", 'N', 7, 0},
            {"Adressnr", 'C', 6, 0},    {"Nname", 'C', 15, 0},      {"V_Nr", 'N', 6, 0},
            {"Verssparte", 'C', 21, 0}, {"Gesell", 'C', 15, 0},     {"VersNr", 'C', 25, 0},
            {"Beginn", 'D', 8, 0},      {"Ende", 'D', 8, 0},        {"Zahlweise", 'C', 14, 0},
            {"Netto", 'N', 9, 2},       {"JahrNetto", 'N', 13, 2},  {"Beitrag", 'N', 13, 2},
            {"Vertrag", 'C', 18, 0},    {"Risikonr", 'C', 5, 0},    {"Risikobez", 'C', 45, 0},
            {"Vermittler", 'C', 15, 0}, {"Waehrung", 'C', 3, 0},    {"ProvStatus", 'C', 20, 0},
            {"BewSumme", 'N', 10, 2},   {"StoReserve", 'N', 10, 2}, {"VProvP", 'N', 9, 3},
            {"VProvW", 'N', 12, 2},     {"VStoRes", 'N', 12, 2},    {"Zahlung", 'L', 1, 0},
            {"ProvEin", 'L', 1, 0},     {"Auszahl", 'N', 12, 2},    {"EingangTxt", 'C', 60, 0}};
}

// Also filled by position, at the end of computeOpenSettlements, which leaves Schluessel empty
// along with the id, number and date.
std::vector<grid::ArrayField> openSettlementFields() {
    return {{"AbrechID", 'N', 7, 0},    {"AbrNummer", 'N', 7, 0},   {"AbrDatum", 'D', 8, 0},
            {"Vermittler", 'C', 15, 0}, {"VProvW", 'N', 12, 2},     {"VStoRes", 'N', 12, 2},
            {"Auszahl", 'N', 12, 2},    {"Schluessel", 'C', 22, 0}, {"VProvUnbez", 'N', 12, 2},
            {"UnbezGrund", 'C', 60, 0}};
}

std::unique_ptr<grid::ArrayServer> makeSettlementLineTable() {
    return std::make_unique<grid::ArrayServer>(settlementLineFields());
}

SettlementBrokers readSettlementBrokers(dbf::DbServer& agreements) {
    SettlementBrokers result;
    result.choices.push_back(kAlleVermittler);
    std::vector<std::string> seen;
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        if (!agreements.fieldGet("Provision").asLogic()) continue;
        const std::string name = rt::rtrim(agreements.fieldGet("Vermittler").asString());
        // The key serves the comparison only. Of "Meier" and a later "MEIER " the first row stays,
        // with its own spelling, percentage, cap and balance.
        const std::string key = rt::upper(rt::alltrim(name));
        // "<alle>" is in the list as well: a broker of that name would be taken for it.
        if (key == rt::upper(kAlleVermittler) ||
            std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        // Both lists grow in the same step, so accounts[i] belongs to choices[i + 1], "<alle>"
        // being choices[0].
        result.choices.push_back(name);
        result.accounts.push_back({name, agreements.fieldGet("StornoRes").asNumber(),
                                   agreements.fieldGet("StornoMax").asNumber(),
                                   agreements.fieldGet("StornoKto").asNumber()});
    }
    return result;
}

std::optional<std::vector<std::string>> readReserveLines(const std::string& dataFolder) {
    dbf::DbServer table;
    if (!openMasterTable(table, dataFolder, "TabSR.dbf")) return std::nullopt;
    std::vector<std::string> lines;
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet("Aktiv").asLogic())
            lines.push_back(rt::alltrim(table.fieldGet("Status").asString()));
    table.close();
    return lines;
}

VoucherPayment voucherPayment(dbf::DbServer& vouchers, double voucherId) {
    VoucherPayment payment;
    vouchers.goTop();
    if (!vouchers.seek(rt::Value(voucherId))) return payment;
    payment.found = true;
    const rt::Value paidOn = vouchers.fieldGet("ZahlDatum");
    // A ZahlDatum that does not come back as a date leaves paidOn empty: the voucher is found but
    // counts as not booked.
    if (paidOn.isDate()) payment.paidOn = paidOn.asDate();
    return payment;
}

bool isPaid(const VoucherPayment& payment) {
    // Written as "not before" so that a payment dated today already counts: on 5 May a ZahlDatum
    // of 5 May is paid, one of 6 May is not.
    return payment.found && !payment.paidOn.isEmpty() && !(rt::today() < payment.paidOn);
}

bool ZAHLUNGSEINGANG(dbf::DbServer& vouchers, double voucherId) {
    return isPaid(voucherPayment(vouchers, voucherId));
}

std::string paymentText(const VoucherPayment& payment, double voucherId) {
    // The order of the tests matters: a voucher not found has an empty date too and would
    // otherwise read as not booked. Only a date after today reaches the last return.
    if (!payment.found) return "Beleg " + rt::ntrim(voucherId, 0) + " nicht gefunden";
    if (payment.paidOn.isEmpty()) return "nicht gebucht";
    if (isPaid(payment)) return "am " + rt::dtoc(payment.paidOn);
    return "gebucht zum " + rt::dtoc(payment.paidOn) + ", liegt in der Zukunft";
}

std::string widestPaymentText() {
    // Tomorrow's date forces the branch for a future payment, which does not use the voucher
    // number, so 0 will do.
    return paymentText({.found = true, .paidOn = rt::today() + 1}, 0);
}

// With 10 percent, a cap of 500 and a balance of 490, a commission of 200 asks for 20 but gets 10,
// and the balance stands at 500. At a balance of 520 the reserve becomes -20, which raises the
// payout by 20. A negative commission gives a negative reserve and makes room below the cap again.
double lineReserve(double commission, ReserveAccount* account) {
    const double percent = account != nullptr ? account->percent : 0.0;
    const double cap = account != nullptr ? account->cap : 0.0;
    const double balance = account != nullptr ? account->balance : 0.0;
    double reserve = percent != 0.0 ? rt::round(commission / 100.0 * percent, 2) : 0.0;
    // Also with a zero percentage: a balance above the cap is brought down to it.
    if (addAmounts(balance, reserve) > cap) reserve = rt::round(cap - balance, 2);
    // The next line of the same broker starts from this balance, so the result depends on the
    // order of the calls.
    if (account != nullptr) account->balance = addAmounts(balance, reserve);
    return reserve;
}

// One walk over the lines builds the rows of the open lines and the sums per broker together; both
// tables are made from them at the end. The account balances change in place, so a second pass
// needs freshly read accounts, or it would count the same reserves twice.
SettlementPass computeOpenSettlements(dbf::DbServer& lines, dbf::DbServer& vouchers,
                                      std::vector<ReserveAccount>& accounts,
                                      const std::vector<std::string>& reserveLines,
                                      const std::function<void(unsigned, unsigned)>& progress) {
    SettlementPass pass;

    // The first five members are filled by position when a broker first appears, so their order
    // must match that call.
    struct BrokerSums {
        std::string broker;
        double commission = 0;
        double reserve = 0;
        double payout = 0;
        double unpaid = 0;      // commission of the lines the insurer has not paid yet
        std::string unpaidWhy;  // their paymentText, when they share one
        bool unpaidDiffer = false;
    };
    std::vector<BrokerSums> sums;
    // Maps a broker to his index in sums, which keeps the order of first appearance. An index
    // stays valid when the vector grows; a pointer would not.
    std::map<std::string, std::size_t> sumOf;
    struct KnownVoucher {
        bool paid;
        std::string text;
    };
    std::map<double, KnownVoucher> knownVouchers;

    // Field positions once, not per line.
    const int zahlung = lines.fieldPos("Zahlung");
    const int abrechId = lines.fieldPos("AbrechID");
    const int belegId = lines.fieldPos("BelegID");
    const int vermittler = lines.fieldPos("Vermittler");
    const int verssparte = lines.fieldPos("Verssparte");
    const int vprovw = lines.fieldPos("VProvW");
    std::vector<int> copied;
    for (const char* name : kCopiedColumns) copied.push_back(lines.fieldPos(name));
    const std::size_t columns = settlementLineFields().size();

    std::vector<std::vector<rt::Value>> rows;
    // Record order: the open lines come in ascending record number, as a walk through an index
    // on Zahlung would give them, without a temporary index file in the shared folder.
    lines.clearOrder();
    const unsigned total = lines.lastRec();
    unsigned read = 0;
    for (lines.goTop(); !lines.eof(); lines.skip(1)) {
        // Counted before closed lines are skipped, so the progress also moves through long
        // stretches of them.
        ++read;
        if (progress && (read % 500 == 0)) progress(read, total);
        if (lines.fieldGet(zahlung).asLogic() || lines.fieldGet(abrechId).asNumber() > 0) continue;
        std::vector<rt::Value> row;
        row.reserve(columns);
        row.emplace_back(static_cast<double>(lines.recNo()));
        // A column the table lacks still gets an empty value; leaving it out would shift the
        // columns after it.
        for (int pos : copied) row.push_back(pos > 0 ? lines.fieldGet(pos) : rt::Value());
        // Many lines share a voucher: each voucher is looked up once per pass.
        const double voucher = lines.fieldGet(belegId).asNumber();
        auto known = knownVouchers.find(voucher);
        if (known == knownVouchers.end()) {
            const VoucherPayment payment = voucherPayment(vouchers, voucher);
            known =
                knownVouchers
                    .emplace(voucher, KnownVoucher{isPaid(payment), paymentText(payment, voucher)})
                    .first;
        }
        const bool paid = known->second.paid;
        // Trimmed on both sides, then matched exactly, both for the sums and for the reserve
        // account.
        const std::string broker = rt::alltrim(lines.fieldGet(vermittler).asString());
        const std::string line = rt::alltrim(lines.fieldGet(verssparte).asString());
        const double commission = lines.fieldGet(vprovw).asNumber();

        // Only what is paid out can be withheld: an unpaid line keeps no reserve and leaves the
        // balance alone, so that the paid lines after it are not cut short by money never held.
        double reserve = 0;
        if (paid &&
            std::find(reserveLines.begin(), reserveLines.end(), line) != reserveLines.end()) {
            auto account =
                std::find_if(accounts.begin(), accounts.end(),
                             [&](const ReserveAccount& a) { return a.broker == broker; });
            // A broker without an account gets a null pointer, which makes percentage, cap and
            // balance 0 and so the reserve 0.
            reserve = lineReserve(commission, account != accounts.end() ? &*account : nullptr);
        }
        // Commission 200 with reserve 10 pays out 190. An unpaid line has reserve and payout 0 and
        // its whole commission in unpaid, so for each line commission equals reserve plus payout
        // plus unpaid.
        const double payout = paid ? rt::round(commission - reserve, 2) : 0.0;
        const double unpaid = paid ? 0.0 : commission;
        row.emplace_back(reserve);
        // This is Zahlung, false for each row here because lines with a true one were skipped
        // above.
        row.emplace_back(false);
        row.emplace_back(paid);
        row.emplace_back(payout);
        row.emplace_back(known->second.text);
        rows.push_back(std::move(row));

        // Stays null for a line without a broker: its row is still among the open lines, but it
        // enters no settlement.
        BrokerSums* s = nullptr;
        if (auto found = sumOf.find(broker); found != sumOf.end()) {
            s = &sums[found->second];
            s->commission = addAmounts(s->commission, commission);
            s->reserve = addAmounts(s->reserve, reserve);
            s->payout = addAmounts(s->payout, payout);
            s->unpaid = addAmounts(s->unpaid, unpaid);
        } else if (!broker.empty()) {
            sumOf.emplace(broker, sums.size());
            sums.push_back({broker, commission, reserve, payout, unpaid});
            // Valid only until the next push_back, hence fetched anew for each line.
            s = &sums.back();
        }
        // Why the broker's unpaid part is unpaid: the payment text of its lines.
        if (s != nullptr && !paid) {
            // paymentText never returns an empty text, so empty means that no unpaid line has come
            // yet. Two missing vouchers count as different reasons, since the text carries the
            // number: "Beleg 12 nicht gefunden" against "Beleg 13 nicht gefunden".
            if (s->unpaidWhy.empty())
                s->unpaidWhy = known->second.text;
            else if (s->unpaidWhy != known->second.text)
                s->unpaidDiffer = true;
        }
    }
    // Brings the display to its end: with 1200 lines the loop reports at 500 and 1000 only. An
    // empty table gives 0 of 0, so the callback must not divide by the total unchecked.
    if (progress) progress(total, total);

    pass.openLines = std::make_unique<grid::ArrayServer>(settlementLineFields(), std::move(rows));
    std::vector<std::vector<rt::Value>> settlements;
    settlements.reserve(sums.size());
    // A broker whose lines are all paid gets an unpaid sum of 0 and an empty reason.
    for (const BrokerSums& s : sums)
        settlements.push_back(
            {rt::Value(), rt::Value(), rt::Value(), rt::Value(s.broker), rt::Value(s.commission),
             rt::Value(s.reserve), rt::Value(s.payout), rt::Value(), rt::Value(s.unpaid),
             rt::Value(s.unpaidDiffer ? std::string(kUnpaidReasonsDiffer) : s.unpaidWhy)});
    pass.openSettlements =
        std::make_unique<grid::ArrayServer>(openSettlementFields(), std::move(settlements));
    pass.openLines->goTop();
    pass.openSettlements->goTop();

    lines.setOrder(1);
    lines.goTop();
    return pass;
}

}  // namespace prov
