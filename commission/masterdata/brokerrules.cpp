// The broker agreements merged with the main program's brokers, their checks and the write-back.

#include "commission/masterdata/brokerrules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Builds the broker rows a grid edits and later writes the edits back to the agreement table. The
// merge returns two parallel lists, the rows themselves and one record per row with its table
// position and the values last read. The save compares each row with its record to find the user's
// edits, then compares the record with the table to notice edits made by others. Neither list may
// be reordered or shortened on its own between the two steps, since the save pairs them by
// position. The small helpers treat a value of an unexpected type as empty text, zero or false.
std::string text(const rt::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

// A broker of the main program as the merge needs it.
struct MainBroker {
    std::string key;  // upper-cased number, the order of the old VTemp.ntx
    rt::Value number;
    std::string name;
};

// Visits every record in table order, calling step once for each, and sorts afterwards. Blank
// numbers are kept here; the merge drops them.
std::vector<MainBroker> readBrokers(dbf::DbServer& brokers, const std::function<void()>& step) {
    std::vector<MainBroker> list;
    const int numberField = brokers.fieldPos("VermittNr");
    const int firstName = brokers.fieldPos("Vname");
    const int lastName = brokers.fieldPos("Nname");
    for (brokers.goTop(); !brokers.eof(); brokers.skip(1)) {
        const rt::Value number = brokers.fieldGet(numberField);
        std::string name;
        // A position of 0 or less means the table lacks that column, and the name is then built
        // from the other one.
        if (firstName > 0) name = rt::alltrim(text(brokers.fieldGet(firstName)));
        if (lastName > 0) {
            const std::string last = rt::alltrim(text(brokers.fieldGet(lastName)));
            // The blank goes in only between two non-empty parts: "Anna" and "Berg" give "Anna
            // Berg", while a missing first name gives "Berg" without a leading blank.
            name += (name.empty() || last.empty() ? "" : " ") + last;
        }
        list.push_back({rt::upper(text(number)), number, name});
        step();
    }
    // The stable sort leaves brokers with equal keys in table order, which fixes which of them the
    // merge takes first.
    std::stable_sort(list.begin(), list.end(),
                     [](const MainBroker& a, const MainBroker& b) { return a.key < b.key; });
    return list;
}

// Whether two values of one field are the same for the table: texts without trailing blanks,
// numbers to the cent.
bool sameStored(const rt::Value& a, const rt::Value& b) {
    // One number is enough for a numeric comparison, and the other side then counts as 0. An empty
    // value therefore equals 0.00 and does not register as an edit.
    if (a.isNumber() || b.isNumber()) {
        const double x = a.isNumber() ? a.asNumber() : 0.0;
        const double y = b.isNumber() ? b.asNumber() : 0.0;
        // Comparing whole cents avoids false differences from binary fractions: 12.341 and 12.34
        // both become 1234.
        return rt::toCents(rt::round(x, 2)) == rt::toCents(rt::round(y, 2));
    }
    if (a.isLogic() || b.isLogic())
        return (a.isLogic() && a.asLogic()) == (b.isLogic() && b.asLogic());
    // The blank scheme choice " " and an empty stored scheme are equal here, so picking it for a
    // row without a scheme changes nothing.
    return rt::trim(text(a)) == rt::trim(text(b));
}

// Puts a value into one row of the row set, which stays where it was.
void putRowValue(grid::ArrayServer& rows, std::uint32_t recno, int pos, const rt::Value& value) {
    // fieldPut writes to the current row, so the position is moved to the target and put back
    // afterwards.
    const std::uint32_t current = rows.recNo();
    rows.goTo(recno);
    rows.fieldPut(pos, value);
    rows.goTo(current);
}

// Separates the numbers with a comma and a blank, as in "10, 20"; an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& brokers) {
    std::string list;
    for (const std::string& broker : brokers) list += (list.empty() ? "" : ", ") + broker;
    return list;
}

}  // namespace

// The order is binding: the first kBrokerStoredFields entries are written to the table by name,
// and entry n describes column n + 1 of the row set. A new stored field has to go before Name,
// with the constant, the merge and the header changed along with it.
const std::vector<grid::ArrayField>& brokerFields() {
    static const std::vector<grid::ArrayField> fields = {
        {"Vermittler", 'C', 15, 0}, {"Provision", 'L', 1, 0}, {"Schema", 'C', 8, 0},
        {"StornoRes", 'N', 5, 2},   {"StornoMax", 'N', 8, 2}, {"StornoKto", 'N', 8, 2},
        {"Name", 'C', 66, 0},
    };
    return fields;
}

const std::vector<std::string>& brokerSchemeChoices() {
    static const std::vector<std::string> choices = {" ",        "Schema 1", "Schema 2", "Schema 3",
                                                     "Schema 4", "Schema 5", "Schema 6", "Schema 7",
                                                     "Schema 8", "Schema 9"};
    return choices;
}

bool openBrokerAgreements(dbf::DbServer& server, const std::string& dataFolder) {
    return openMasterTable(server, dataFolder, "ProvSV.dbf");
}

bool openBrokerTable(dbf::DbServer& server, const std::string& programFolder) {
    return tryOpenTable(server, os::joinPath(programFolder, "Vermitt.dbf"));
}

std::string brokerTableMissingText() {
    return "Die Vermittlerdatei Vermitt.dbf des Hauptprogramms wurde nicht gefunden\r\n"
           "oder kann zur Zeit nicht gelesen werden.\r\n"
           "Es werden nur die bereits gespeicherten Vereinbarungen angezeigt.";
}

// Works in three passes: the brokers are read for their names, the stored agreements become the
// first rows, and brokers without an agreement follow. The set of numbers already present links
// the last two passes.
BrokerMerge mergeBrokerRows(dbf::DbServer& agreements, dbf::DbServer* brokers,
                            const BrokerProgress& progress) {
    BrokerMerge merge;
    // Counting starts at 1, so the first record read reports 2. Brokers and agreements share the
    // one count, and the final pass does not advance it.
    std::uint32_t counter = 1;
    const auto step = [&] {
        ++counter;
        if (progress) progress(counter);
    };
    std::vector<MainBroker> main;
    if (brokers != nullptr) main = readBrokers(*brokers, step);
    std::map<std::string, std::string> names;
    // emplace keeps an existing entry, so when a number occurs twice the first broker in sort
    // order supplies the name.
    for (const MainBroker& broker : main)
        names.emplace(rt::alltrim(text(broker.number)), broker.name);

    std::set<std::string> present;
    agreements.setOrder(1);
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        const rt::Value number = agreements.fieldGet("Vermittler");
        const std::string key = rt::alltrim(text(number));
        if (!key.empty()) {
            // The values stand in the order of brokerFields(), because the save compares them by
            // index.
            BrokerRecord record{
                agreements.recNo(),
                {number, agreements.fieldGet("Provision"), agreements.fieldGet("Schema"),
                 agreements.fieldGet("StornoRes"), agreements.fieldGet("StornoMax"),
                 agreements.fieldGet("StornoKto")}};
            // The row is a copy, so adding the name leaves the record with just the six stored
            // values.
            std::vector<rt::Value> row = record.values;
            const auto name = names.find(key);
            row.emplace_back(name == names.end() ? std::string() : name->second);
            merge.rows.push_back(std::move(row));
            merge.records.push_back(std::move(record));
            present.insert(key);
        }
        step();
    }
    for (const MainBroker& broker : main) {
        const std::string key = rt::alltrim(text(broker.number));
        // insert fails for a number that is stored already and for one added earlier in this loop,
        // so two broker records "10" yield a single new row.
        if (key.empty() || !present.insert(key).second) continue;
        merge.rows.push_back({broker.number, rt::Value(false), rt::Value(""), rt::Value(0.0),
                              rt::Value(0.0), rt::Value(0.0), rt::Value(broker.name)});
        // A default record has recno 0 and no values. The save must test recno before it looks at
        // the values.
        merge.records.push_back({});
    }
    return merge;
}

bool brokerHasAgreement(std::string_view scheme) {
    return !rt::alltrim(scheme).empty();
}

double brokerTypedNumber(std::string_view typed) {
    return rt::germanVal(rt::alltrim(typed));
}

bool brokerNumberFits(double value, int length, int decimals) {
    if (!std::isfinite(value)) return false;
    // Rounding comes first because it can add a digit: 99.999 with two decimals becomes 100.00,
    // which no longer fits a length of 5.
    const double rounded = rt::round(value, decimals);
    // Digits before the point, a sign for negatives, the point and the decimals.
    const int integerPlaces = length - (decimals > 0 ? decimals + 1 : 0) - (rounded < 0 ? 1 : 0);
    // Length 5 with 2 decimals leaves two integer places, so 99.99 fits and 100 does not; a minus
    // sign takes one of them, so -9.99 fits and -10 does not. With no place left only values below
    // 1 in size pass, such as 0.5 in length 3 with 2 decimals. A negative count rejects
    // everything.
    if (integerPlaces <= 0) return std::fabs(rounded) < 1.0 && integerPlaces == 0;
    return std::fabs(rounded) < std::pow(10.0, integerPlaces);
}

const char* brokerStatusIcon(bool provision) {
    return provision ? "ICOCHK_ON" : "ICOCHK_OFF";
}

BrokerSaveOutcome saveBrokerAgreements(dbf::DbServer& table, grid::ArrayServer& rows,
                                       std::vector<BrokerRecord>& records) {
    BrokerSaveOutcome outcome;
    const std::vector<grid::ArrayField>& fields = brokerFields();
    // Row numbers start at 1 and the records at index 0, hence recno - 1 below.
    for (std::uint32_t recno = 1; recno <= rows.lastRec() && recno <= records.size(); ++recno) {
        if (rows.deletedAt(recno)) continue;
        BrokerRecord& record = records[recno - 1];
        std::vector<rt::Value> values;
        for (int pos = 1; pos <= kBrokerStoredFields; ++pos)
            values.push_back(rows.valueAt(recno, pos));
        const std::string broker = rt::alltrim(text(values[0]));

        // Rows added by the merge are appended without any comparison, even if the user left their
        // defaults untouched.
        if (record.recno == 0) {
            // The row goes into the table with its values in one step, or not at all, so that
            // the next save appends it whole.
            bool ok = table.appendOnWrite();
            for (int pos = 0; ok && pos < kBrokerStoredFields; ++pos)
                ok = table.fieldPut(fields[std::size_t(pos)].name, values[std::size_t(pos)]);
            if (ok) ANWENDERINFO(table, "NEU");
            ok = ok && table.commit();
            if (ok) {
                // Storing the new record number turns this into an ordinary stored row, so the
                // next save compares it instead of appending it again.
                const std::uint32_t appended = table.recNo();
                table.unlock(appended);
                record = {appended, values};
            } else {
                // Drops the half-filled append. The record keeps recno 0, which makes the next
                // save try again.
                table.discardChanges();
                outcome.notSaved.push_back(broker);
            }
            continue;
        }

        // Holds indexes from 0, while the row set counts columns from 1; this is why putRowValue
        // gets pos + 1.
        std::vector<int> changed;
        for (int pos = 0; pos < kBrokerStoredFields; ++pos) {
            if (!sameStored(values[std::size_t(pos)], record.values[std::size_t(pos)]))
                changed.push_back(pos);
        }
        // Unchanged rows need no lock, so they cannot fail because of another user.
        if (changed.empty()) continue;
        // The record keeps its old values on this path, so the next save finds the same edits
        // again.
        if (!table.goTo(record.recno) || !table.rlock(record.recno)) {
            outcome.notSaved.push_back(broker);
            continue;
        }
        bool elsewhere = false;
        bool ok = true;
        std::vector<int> written;
        for (const int pos : changed) {
            const std::string& name = fields[std::size_t(pos)].name;
            const rt::Value now = table.fieldGet(name);
            // Example: StornoKto was read as 100.00, the user typed 120.00 and the table now holds
            // 150.00. The 150.00 stays and goes into both record and row, so the next save sees no
            // edit there. Fields the user did not touch are not checked.
            if (!sameStored(now, record.values[std::size_t(pos)])) {
                // Someone else wrote this field since it was read: theirs stays, and shows.
                elsewhere = true;
                record.values[std::size_t(pos)] = now;
                putRowValue(rows, recno, pos + 1, now);
                continue;
            }
            ok = ok && table.fieldPut(name, values[std::size_t(pos)]);
            written.push_back(pos);
        }
        // When every edited field was changed elsewhere there is nothing to write, and the record
        // gets no new stamp.
        if (ok && !written.empty()) {
            ANWENDERINFO(table, "AEND");
            ok = table.commit();
        }
        table.unlock(record.recno);
        if (!ok) {
            outcome.notSaved.push_back(broker);
            continue;
        }
        // Only after a successful commit do the written values become the new basis for
        // comparison.
        for (const int pos : written) record.values[std::size_t(pos)] = values[std::size_t(pos)];
        if (elsewhere) outcome.changedElsewhere.push_back(broker);
    }
    return outcome;
}

std::string brokerNotSavedText(const BrokerSaveOutcome& outcome) {
    if (outcome.notSaved.empty()) return {};
    return "Die Vereinbarungen folgender Vermittler werden gerade durch einen anderen\r\n"
           "Benutzer bearbeitet und konnten daher nicht gespeichert werden:\r\n" +
           joined(outcome.notSaved) +
           "\r\n\r\nBitte versuchen Sie es mit \"OK\" später noch einmal.";
}

std::string brokerChangedElsewhereText(const BrokerSaveOutcome& outcome) {
    if (outcome.changedElsewhere.empty()) return {};
    return "Die Daten folgender Vermittler wurden inzwischen von einem anderen Benutzer\r\n"
           "geändert (z. B. durch eine Abrechnung). Diese Werte wurden beibehalten:\r\n" +
           joined(outcome.changedElsewhere);
}

}  // namespace prov
