// The contract statistics per line and risk key, computed in memory in one pass over contracts.
#include "main/search/evaluationstatistics.h"

#include <map>
#include <memory>
#include <utility>

#include "framework/tablefolders.h"
#include "main/customers/portfoliototals.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Filters contracts by state, risk range, insurer and broker and adds up their net and gross
// amounts per line, risk key and risk description. The innermost AUSWERTUNG1 makes the pass: each
// contract that passes the filters goes to a Group, which keeps running sums, and the groups
// become result rows at the end. An amount that cannot be read is counted as lacking and named in
// a message instead of entering a sum. The outer overloads open the contract table and supply the
// customer names those messages use.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A selection value that filters nothing.
bool isAll(std::string_view value) {
    return rt::alltrim(value) == kAlle;
}

double numberOf(dbf::DbServer& table, int pos) {
    // Position 0 stands for a field the table does not have; it and a value that is no number both
    // give 0.
    if (pos == 0) return 0;
    const rt::Value value = table.fieldGet(pos);
    return value.isNumber() ? value.asNumber() : 0;
}

// "Vertrag 12, Kunde 200001 Erika Muster: Jahresnetto und Beitrag nicht lesbar".
std::string unreadableContract(dbf::DbServer& t, bool net, bool gross,
                               const CustomerNameLookup& customerName) {
    // Callers pass at least one flag as true; with both false the text would name "Beitrag".
    const std::string number = rt::ntrim(t.fieldGet("V_NR").asNumber(), 0);
    const std::string amounts = net && gross ? "Jahresnetto und Beitrag"
                                : net        ? "Jahresnetto"
                                             : "Beitrag";
    const std::string customer = t.fieldTrimmed("ADRESSNR");
    // The lookup may be unset or find nothing; the name stored in the contract itself then takes
    // its place.
    std::string name = customerName ? customerName(customer) : std::string();
    if (name.empty()) name = t.fieldTrimmed("NNAME");
    return "Vertrag " + number + ", Kunde " + customer + " " + name + ": " + amounts +
           " nicht lesbar";
}

// The whole names of the customers in the customer table, read once when the first is asked
// for: only a contract left out of a sum asks.
CustomerNameLookup customerNamesIn(const std::string& addressTable) {
    // Copies of the returned function share this one cache through the pointer, so copying the
    // function does not cause another read of the table.
    auto names = std::make_shared<std::optional<std::map<std::string, std::string>>>();
    return [addressTable, names](const std::string& addressNumber) {
        if (!*names) {
            // The map is created before the table is opened. If opening fails it stays empty,
            // later calls do not try again, and every lookup answers an empty string.
            names->emplace();
            dbf::DbServer customers;
            if (os::fileExists(addressTable) && customers.open(addressTable, std::nullopt, true)) {
                const int fNumber = customers.fieldPos("ADRESSNR");
                const int fFirst = customers.fieldPos("VNAME");
                const int fLast = customers.fieldPos("NNAME");
                customers.clearOrder();
                // Without a number or last name field the loop ends before its first record, which
                // leaves the map empty.
                for (customers.goTop(); fNumber != 0 && fLast != 0 && !customers.eof();
                     customers.skip(1)) {
                    if (customers.deleted()) continue;
                    // A missing or blank first name leaves a leading space that alltrim removes:
                    // "" and "Muster" give "Muster". If a customer number occurs twice, the later
                    // record wins.
                    const std::string first =
                        fFirst != 0 ? customers.fieldTrimmed(fFirst) : std::string();
                    (**names)[customers.fieldTrimmed(fNumber)] =
                        rt::alltrim(first + " " + customers.fieldTrimmed(fLast));
                }
                customers.close();
            }
        }
        const auto found = (*names)->find(addressNumber);
        return found != (*names)->end() ? found->second : std::string();
    };
}

// The running sums of one group.
struct Group {
    StatisticsRow row;
    rt::CentSum netCancelled, grossCancelled, netMonth, grossMonth, netYear, grossYear;

    // net, gross: none when the stored amount cannot be read.
    void add(bool cancelled, bool inMonth, std::optional<double> net, std::optional<double> gross) {
        // Counted whether or not the amounts can be read, so the lacking counters tell how many of
        // these contracts each sum leaves out.
        ++row.contracts;
        StatisticsLacking& l = row.lacking;
        // Takes the sum and its counter as a pair, so an amount goes to exactly one of them.
        const auto sum = [](rt::CentSum& s, std::int64_t& lacking, std::optional<double> amount) {
            if (amount)
                s.add(*amount);
            else
                ++lacking;
        };
        if (cancelled) {
            ++row.cancelled;
            sum(netCancelled, l.netCancelled, net);
            sum(grossCancelled, l.grossCancelled, gross);
        }
        if (inMonth) {
            ++row.inMonth;
            sum(netMonth, l.netMonth, net);
            sum(grossMonth, l.grossMonth, gross);
        }
        // The three pairs of sums overlap: a cancelled contract beginning in the selected month
        // enters the cancelled, month and year sums alike.
        sum(netYear, l.netYear, net);
        sum(grossYear, l.grossYear, gross);
    }
    StatisticsRow result() const {
        // The running row holds only texts, counts and messages; the sums are filled into a copy
        // here, so the group itself stays unchanged.
        StatisticsRow r = row;
        r.netCancelled = netCancelled.total();
        r.grossCancelled = grossCancelled.total();
        r.netMonth = netMonth.total();
        r.grossMonth = grossMonth.total();
        r.netYear = netYear.total();
        r.grossYear = grossYear.total();
        return r;
    }
};

}  // namespace

RiskBounds riskBounds(std::string_view lineGroup) {
    // The group's text is the selection dialog's entry: its beginning names the range.
    if (beginsWith(lineGroup, "Bausp")) return {23, 23};
    // The ranges overlap: key 22 belongs to "Invest" and also to "Leben", which spans 20 to 39.
    // The comparison is case-sensitive, and any other text selects the full range 0 to 99.
    if (beginsWith(lineGroup, "Invest")) return {22, 22};
    if (beginsWith(lineGroup, "Kranken")) return {10, 19};
    if (beginsWith(lineGroup, "Leben")) return {20, 39};
    if (beginsWith(lineGroup, "Sach")) return {40, 99};
    return {0, 99};
}

int riskNumber(std::string_view riskKey) {
    // Only the first two characters after trimming count: "4711" gives 47, which lies in the
    // "Sach" range 40 to 99.
    return int(rt::val(rt::left(rt::alltrim(riskKey), 2)));
}

int paymentsPerYear(std::string_view zahlweise) {
    // Four characters hold the longest known mode, "1/12"; a shorter one such as "1/2" followed by
    // a space is trimmed before comparing. Anything else, including an empty mode, counts as one
    // payment a year.
    const std::string mode = rt::alltrim(rt::left(zahlweise, 4));
    if (mode == "1/2") return 2;
    if (mode == "1/4") return 4;
    if (mode == "1/12") return 12;
    return 1;
}

StatisticsResult AUSWERTUNG1(dbf::DbServer& t, const StatisticsSelection& selection,
                             const customers::DisplayCurrency& currency,
                             const EvaluationProgress& progress,
                             const CustomerNameLookup& customerName) {
    const RiskBounds bounds = riskBounds(selection.lineGroup);
    std::string state = rt::alltrim(selection.state);
    // "Without state" is compared as an empty state, so contracts with a blank state field then
    // match like any other selection.
    if (state == kOhneStatus) state.clear();
    const std::string insurer = rt::alltrim(selection.insurer);
    const std::string broker = rt::alltrim(selection.broker);
    const bool allInsurers = isAll(insurer);
    const bool allBrokers = isAll(broker);

    const int fLine = t.fieldPos("VERSSPARTE");
    const int fBegin = t.fieldPos("BEGINN");
    const int fCancelled = t.fieldPos("GEKUENDIGT");
    const int fCurrency = t.fieldPos("WAEHRUNG");
    const int fNet = t.fieldPos("JAHRNETTO");
    const int fGross = t.fieldPos("BEITRAG");
    const int fKey = t.fieldPos("RISIKONR");
    const int fText = t.fieldPos("RISIKOBEZ");
    const int fInsurer = t.fieldPos("GESELL");
    const int fBroker = t.fieldPos("VERMITTLER");
    const int fMode = t.fieldPos("ZAHLWEISE");
    const int fState = t.fieldPos("VERTRAG");

    // Groups by the padded line and key (the order the rows are printed in); a key's
    // descriptions in the order first met.
    std::map<std::string, std::vector<Group>> groups;
    StatisticsResult result;
    const std::uint64_t total = t.lastRec();
    std::uint64_t done = 0;
    // Records are read in table order, which decides the order of descriptions within one risk
    // key.
    t.clearOrder();
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (progress && ++done % 1000 == 0) progress(done, total);
        if (t.deleted()) continue;
        const std::string rowState = t.fieldTrimmed(fState);
        // A contract with a blank state is let through here even when another state is selected,
        // so that the remaining filters can decide whether it is counted below.
        if (rowState != state && !rowState.empty()) continue;
        const std::string key = rt::rtrim(t.fieldText(fKey));
        const int number = riskNumber(key);
        if (number < bounds.lowest || number > bounds.highest) continue;
        if (!allInsurers && t.fieldTrimmed(fInsurer) != insurer) continue;
        if (!allBrokers && t.fieldTrimmed(fBroker) != broker) continue;
        // Only blank states can still differ at this point. They are counted after all filters, so
        // withoutState covers just the contracts that would otherwise belong to the selection.
        if (rowState != state) {
            ++result.withoutState;
            continue;
        }

        const std::string stored = rt::upper(t.fieldTrimmed(fCurrency));
        // An amount whose stored bytes are no number is none, not 0,00.
        std::optional<double> net;
        std::optional<double> gross;
        // A field missing from the table enters as 0, while an unreadable stored amount leaves net
        // empty and is reported.
        if (fNet == 0 || t.fieldReadable(fNet)) net = currency.convert(numberOf(t, fNet), stored);
        if (fGross == 0 || t.fieldReadable(fGross)) {
            const double instalment = currency.convert(numberOf(t, fGross), stored);
            // The stored amount is one instalment: 25.50 paid with mode "1/4" becomes 25.50 * 4 =
            // 102.00 a year. Conversion comes first, rounding to cents last.
            gross = rt::round(instalment * paymentsPerYear(t.fieldText(fMode)), 2);
        }
        const rt::Value begin = fBegin != 0 ? t.fieldGet(fBegin) : rt::Value();
        // Only the month is compared, not the year: with month 3 selected, a contract begun in any
        // March counts. An empty or missing date is in no month.
        const bool inMonth = begin.isDate() && !begin.asDate().isEmpty() &&
                             begin.asDate().month() == selection.month;
        const rt::Value cancelledValue = fCancelled != 0 ? t.fieldGet(fCancelled) : rt::Value();
        const bool cancelled = cancelledValue.isLogic() && cancelledValue.asLogic();

        const std::string line = t.fieldTrimmed(fLine);
        const std::string text = t.fieldTrimmed(fText);
        // Fixed widths keep line and key apart; unpadded, "AB" with "1" and "A" with "B1" would
        // share one entry.
        std::vector<Group>& ofKey = groups[rt::padR(line, 21) + rt::padR(key, 5)];
        Group* group = nullptr;
        for (Group& g : ofKey)
            if (g.row.riskText == text) group = &g;
        if (group == nullptr) {
            ofKey.emplace_back();
            // Taken after the insertion, because growing the vector can move its elements and
            // leave earlier pointers dangling.
            group = &ofKey.back();
            group->row.line = line;
            group->row.riskKey = key;
            group->row.riskText = text;
        }
        group->add(cancelled, inMonth, net, gross);
        // One message covers both amounts of a contract. This is the only place that asks for a
        // customer name, so a run with readable amounts never opens the customer table.
        if (!net || !gross)
            group->row.unreadable.push_back(unreadableContract(t, !net, !gross, customerName));
    }
    // The loop reports only every 1000 records, so this call brings the progress to its end for
    // other table sizes too.
    if (progress) progress(total, total);

    // The map yields its padded keys in ascending order, and the groups of one key follow in the
    // order they were created.
    for (const auto& [key, ofKey] : groups)
        for (const Group& g : ofKey) result.rows.push_back(g.result());
    return result;
}

std::optional<StatisticsResult> AUSWERTUNG1(const fw::TableFolders& folders,
                                            const StatisticsSelection& selection,
                                            const customers::DisplayCurrency& currency,
                                            const EvaluationProgress& progress) {
    // A missing table is told by the caller, not as an error of the table layer.
    const std::string table = folders.inProgram("Vertrag.dbf");
    dbf::DbServer contracts;
    if (!os::fileExists(table) || !contracts.open(table, std::nullopt, true)) return std::nullopt;
    StatisticsResult result = AUSWERTUNG1(contracts, selection, currency, progress,
                                          customerNamesIn(folders.inAddress("Adressen.dbf")));
    contracts.close();
    return result;
}

std::optional<StatisticsResult> AUSWERTUNG1(const std::string& programFolder,
                                            const StatisticsSelection& selection,
                                            const customers::DisplayCurrency& currency,
                                            const EvaluationProgress& progress) {
    return AUSWERTUNG1(fw::TableFolders{.program = programFolder}, selection, currency, progress);
}

}  // namespace search
