// What every reminder collector works with: folders, currency, source reader, reminder writer.
#include "main/memo/memorun.h"

#include <cmath>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace memo {

// Gives a reminder collector its paths, converted amounts, a reader for source tables and a writer
// for Memo.dbf. Source and MemoRows address fields by name and remember each position after the
// first lookup. A reminder starts with MemoRows::add, and the setters then fill the row it
// appended, so add has to come first. finish writes the table out and closes it, at the latest
// when the writer is destroyed.
std::string MemoRun::inProgram(std::string_view fileName) const {
    return os::joinPath(programFolder, fileName);
}

std::string MemoRun::inAddress(std::string_view fileName) const {
    return os::joinPath(addressFolder.empty() ? programFolder : addressFolder, fileName);
}

std::string MemoRun::inMemo(std::string_view fileName) const {
    return os::joinPath(memoFolder, fileName);
}

double MemoRun::displayAmount(double amount, std::string_view waehrung) const {
    return currency.convert(amount, rt::upper(rt::trim(waehrung)));
}

Counts DayBuckets::counts(std::string_view prefix) const {
    const std::string p(prefix);
    // The last count includes the three days before it: 2 today, 1 tomorrow, 0 the day after and a
    // rest of 4 give "Bis" 7.
    return {{p + "Heute", today},
            {p + "Morgen", tomorrow},
            {p + "UeberMorgen", dayAfter},
            {p + "Bis", today + tomorrow + dayAfter + rest}};
}

bool Source::open(const std::string& table, const std::vector<std::string>& indexes) {
    // A table the firm does not have (the calendar of another program's address data) gives
    // no reminders of its kinds.
    if (!os::fileExists(table)) return false;
    if (!db_.open(table, true, true)) return false;
    for (const std::string& index : indexes) {
        // One index that cannot be set makes the whole open fail, even though the table itself did
        // open.
        if (!db_.setIndex(index)) return false;
    }
    return true;
}

int Source::pos(std::string_view field) {
    auto it = positions_.find(field);
    // A position of 0, for a field the table lacks, is remembered too, so that name is not looked
    // up again for every row.
    if (it == positions_.end()) it = positions_.emplace(field, db_.fieldPos(field)).first;
    return it->second;
}

std::string Source::text(std::string_view field) {
    const int p = pos(field);
    // A missing field reads as empty, as does a value of another type below; the other getters do
    // the same with an empty date, 0 or false.
    if (p == 0) return {};
    const rt::Value v = db_.fieldGet(p);
    return v.isString() ? rt::trim(v.asString()) : std::string();
}

rt::Date Source::date(std::string_view field) {
    const int p = pos(field);
    if (p == 0) return {};
    const rt::Value v = db_.fieldGet(p);
    return v.isDate() ? v.asDate() : rt::Date();
}

double Source::number(std::string_view field) {
    const int p = pos(field);
    if (p == 0) return 0;
    const rt::Value v = db_.fieldGet(p);
    return v.isNumber() ? v.asNumber() : 0;
}

bool Source::logic(std::string_view field) {
    const int p = pos(field);
    if (p == 0) return false;
    const rt::Value v = db_.fieldGet(p);
    return v.isLogic() && v.asLogic();
}

MemoRows::MemoRows(const MemoRun& run, const std::vector<std::string>& extraIndexes) {
    ok_ = db_.open(run.inMemo("Memo.dbf"), false) && db_.setIndex(run.inMemo("Memo.ntx"));
    // After the first failure the remaining indexes are not tried, and ok_ stays false: add and
    // the setters then do nothing.
    for (const std::string& index : extraIndexes) ok_ = ok_ && db_.setIndex(run.inMemo(index));
    if (ok_) db_.beginBulk();
}

MemoRows::~MemoRows() {
    finish();
}

int MemoRows::pos(std::string_view field) {
    auto it = positions_.find(field);
    if (it == positions_.end()) it = positions_.emplace(field, db_.fieldPos(field)).first;
    return it->second;
}

void MemoRows::add(int kind) {
    if (!ok_) return;
    db_.append();
    db_.fieldPut(pos("MEMOITEM"), rt::Value(kind));
}

void MemoRows::text(std::string_view field, std::string_view value) {
    if (ok_) db_.fieldPut(pos(field), rt::Value(rt::trim(value)));
}

void MemoRows::copy(Source& source, std::initializer_list<const char*> fields) {
    for (const char* field : fields) text(field, source.text(field));
}

void MemoRows::date(std::string_view field, rt::Date value) {
    if (ok_) db_.fieldPut(pos(field), rt::Value(value));
}

void MemoRows::number(std::string_view field, double value) {
    if (ok_) db_.fieldPut(pos(field), rt::Value(value));
}

void MemoRows::amount(std::string_view field, double value) {
    const double cents = rt::round(value, 2);
    // Both limits take nine characters, the minus sign costing one digit. Rounding comes first:
    // 999999.994 is written as 999999.99, while 999999.996 becomes 1000000.00 and the field is
    // left unwritten.
    if (std::fabs(cents) > (cents < 0 ? 99999.99 : 999999.99)) return;
    number(field, cents);
}

void MemoRows::finish() {
    // Lets the destructor call this again after an explicit finish. The writer must be finished
    // before replaceMemoTable runs, which needs the files closed.
    if (!db_.used()) return;
    // Pairs with beginBulk, which ran only if the table and its indexes opened; a table left open
    // by a failed index is still closed below.
    if (ok_) db_.endBulk();
    db_.commit();
    db_.close();
}

}  // namespace memo
