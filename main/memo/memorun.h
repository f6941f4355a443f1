#pragma once
// What every collector of the reminder engine works with: the folders of its tables, the day
// of the run, the display currency and the reminder table being built, and two small helpers,
// a reader of source tables and the writer of reminder rows.
//
// Table locations: each table is read from one place only, the same place every other part of
// the program reads and writes it. Adressen.dbf and the calendar tables (Datermin.dbf,
// Datwv.dbf, Datodo.dbf) lie in the address-data folder; Vertrag.dbf, Schaden.dbf, AdressG.dbf,
// ProtoA.dbf and the brokers' table Vermitt.dbf lie in the program folder, where the table
// schema builds them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/customers/portfoliototals.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"

namespace memo {

struct MemoRun {
    // Native folders ending in "/"; an empty address folder is the program folder.
    std::string programFolder;
    std::string addressFolder;
    // The folder of the Memo.dbf the collectors append to (the run's private work folder).
    std::string memoFolder;
    // Today, taken once for the whole run.
    rt::Date today;
    customers::DisplayCurrency currency;
    // Memo.ini [Vertrag] Kuendigung: the notice lead time of kinds 6 and 14.
    std::string kuendigung;

    std::string inProgram(std::string_view fileName) const;
    std::string inAddress(std::string_view fileName) const;
    std::string inMemo(std::string_view fileName) const;
    // A contract amount in its currency (WAEHRUNG, any case) in the display currency.
    double displayAmount(double amount, std::string_view waehrung) const;
};

// The count keys of [Daten] one collector sets, in the order it sets them, with their values.
using Counts = std::vector<std::pair<std::string, long>>;

// The four day buckets of kinds 1 to 5: today, tomorrow, the day after, the rest up to the
// horizon. Written as the kind's keys ...Heute, ...Morgen, ...UeberMorgen and ...Bis (the total).
struct DayBuckets {
    long today = 0, tomorrow = 0, dayAfter = 0, rest = 0;
    Counts counts(std::string_view prefix) const;
};

// A source table opened shared and read-only, with field positions looked up once.
class Source {
public:
    // Opens the table with the indexes in this order (the first is the controlling order).
    // False when the table or an index cannot be opened (reported through the error handler).
    bool open(const std::string& table, const std::vector<std::string>& indexes = {});
    dbf::DbServer& db() { return db_; }

    // The text with trailing blanks removed ("" for a field the table lacks).
    std::string text(std::string_view field);
    rt::Date date(std::string_view field);
    double number(std::string_view field);
    bool logic(std::string_view field);

private:
    int pos(std::string_view field);
    dbf::DbServer db_;
    std::map<std::string, int, std::less<>> positions_;
};

// The reminder rows of one collector: Memo.dbf of the memo folder, opened exclusively (it is
// the run's private table) with Memo.ntx and the further indexes the kind keeps up to date.
class MemoRows {
public:
    // extraIndexes: "Memo2.ntx" for kinds 6 and 14, "Memo3.ntx" for kind 5.
    MemoRows(const MemoRun& run, const std::vector<std::string>& extraIndexes = {});
    ~MemoRows();
    bool ok() const { return ok_; }

    // Appends a row of the kind (MEMOITEM set first); the setters below fill it.
    void add(int kind);
    // Texts with trailing blanks removed, cut at the field width by the table.
    void text(std::string_view field, std::string_view value);
    // The text fields of these names from the source's current record.
    void copy(Source& source, std::initializer_list<const char*> fields);
    void date(std::string_view field, rt::Date value);
    void number(std::string_view field, double value);
    // An amount of N 9.2: one that does not fit (beyond 999999.99) leaves the field empty
    // instead of raising a width error in the middle of the run.
    void amount(std::string_view field, double value);
    // Commits and closes; the destructor does it when not called.
    void finish();
    dbf::DbServer& db() { return db_; }

private:
    int pos(std::string_view field);
    dbf::DbServer db_;
    std::map<std::string, int, std::less<>> positions_;
    bool ok_ = false;
};

}  // namespace memo
