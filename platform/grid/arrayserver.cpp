// Rows of values in memory that move, sort, filter and notify clients as a table server does.
#include "platform/grid/arrayserver.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tabletext.h"
#include "platform/grid/rowexpr.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/strings.h"

namespace grid {

namespace {

// Whether a text column takes the text whole, measured as the table its rows go into measures
// it (dbf::fitsField). A longer text is a fault of the program, which should have held the
// clerk to the width or shortened what it composed visibly: the program's fault hook hears of
// it (else the handler, as a data width error), and nothing of it is put, as a table server
// does, so that no text is cut here without a word and later stored cut.
bool arrayTextFits(const ArrayField& field, const std::string& text) {
    if (dbf::fitsField(text, std::size_t(field.length))) return true;
    const std::string what = "the text \"" + text + "\" of " +
                             std::to_string(dbf::fieldLength(text)) +
                             " characters was put into column " + field.name +
                             " of an array server, which holds " + std::to_string(field.length);
    if (dbf::dbSettings().programFault) {
        dbf::dbSettings().programFault(what);
        return false;
    }
    detail::raiseGridError(rt::kGenDataWidth, "bArrayServer:FieldPut", what, rt::Value(text));
    return false;
}

// Notifications that set off further moves end at this depth, as in the table server.
constexpr int kMaxNotifyDepth = 16;

// The columns as the expression compiler wants them, in column order, so that a position it
// resolves is the position valueAt is asked for later.
std::vector<detail::FieldDesc> describe(const std::vector<ArrayField>& fields) {
    std::vector<detail::FieldDesc> out;
    out.reserve(fields.size());
    for (const ArrayField& f : fields) out.push_back({f.name, f.type, f.length, f.decimals});
    return out;
}

// Sort rank of a key's type: keys of different types (nil among them) sort by type.
int typeRank(const rt::Value& v) {
    switch (v.type()) {
        case rt::ValueType::Nil:
            return 0;
        case rt::ValueType::Logic:
            return 1;
        case rt::ValueType::Number:
            return 2;
        case rt::ValueType::Date:
            return 3;
        case rt::ValueType::String:
            return 4;
        default:
            return 5;
    }
}

// A strict weak order of keys: texts by code point (UTF-8 bytes), numbers by value, dates with
// the empty date first, false before true.
int compareKeys(const rt::Value& a, const rt::Value& b) {
    const int ra = typeRank(a), rb = typeRank(b);
    // Keys of unlike type never reach the value comparison below: nil (0) against a number (2)
    // gives -1 whatever the number is, so the accessors further down are asked of two values of
    // the same type.
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (a.type()) {
        case rt::ValueType::Logic:
            return int(a.asLogic()) - int(b.asLogic());
        case rt::ValueType::Number:
            return a.asNumber() < b.asNumber() ? -1 : (b.asNumber() < a.asNumber() ? 1 : 0);
        case rt::ValueType::Date:
            return a.asDate() < b.asDate() ? -1 : (b.asDate() < a.asDate() ? 1 : 0);
        case rt::ValueType::String: {
            const int c = a.asString().compare(b.asString());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            // Two nils, or two values of the types not ranked singly, count as equal; the stable
            // sort then leaves them in row order.
            return 0;
    }
}

// Any letter but N, D and L wants a text, so C and M columns are checked alike. Nil fits no
// numeric, date or logic column; fieldPut turns it into the column's empty value before it asks.
bool typeFits(char fieldType, const rt::Value& v) {
    switch (fieldType) {
        case 'N':
            return v.isNumber();
        case 'D':
            return v.isDate();
        case 'L':
            return v.isLogic();
        default:
            return v.isString();
    }
}

// Counts one level of notification for as long as it lives. The destructor takes the level back on
// every way out of notify, the early return on a refused move included; a level left behind would
// bring all servers nearer to the depth at which nobody is told any more.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// One count for all array servers, not one for each: a client of one server that moves another one
// is still in the same chain, and two servers that set each other off come to an end.
int notifyDepth = 0;

}  // namespace

// One sort order. Rows and position are each other's inverse and are rebuilt together by
// sortOrder: rows {3, 1, 2} go with position {1, 2, 0}. Both may be read only while stale is
// false; sequence and indexOf see to that by sorting first.
struct ArrayServer::Order {
    std::string text;
    rt::Expression key;
    bool descending = false;
    std::vector<std::uint32_t> rows;      // record numbers in key order
    std::vector<std::uint32_t> position;  // position[recno - 1]: index in rows
    // True from the start, so a new order is sorted at its first use and not when it is made.
    bool stale = true;
};

struct ArrayServer::Filter {
    rt::Expression expression;
};

// The values of one row for order keys and filters.
class ArrayServer::Values final : public detail::RowValues {
public:
    explicit Values(const ArrayServer& server) : server_(server) {}
    // Must be called before an expression is evaluated and again for each further row: the
    // expression reads the row and the deleted mark set here, not the server's current position.
    void at(std::uint32_t recno, std::uint32_t keyNumber) {
        recNo = recno;
        keyNo = keyNumber;
        keyCount = server_.lastRec();
        deleted = server_.deletedAt(recno);
    }

protected:
    rt::Value fieldValue(int pos) const override { return server_.valueAt(recNo, pos); }

private:
    const ArrayServer& server_;
};

// Takes the rows over. A row shorter than the columns is filled up with empty values, a longer one
// is cut to them, so that each stored row has exactly one value for each column and can be indexed
// without asking. The values given are not checked against the column types.
ArrayServer::ArrayServer(std::vector<ArrayField> fields, std::vector<std::vector<rt::Value>> rows)
    : fields_(std::move(fields)) {
    rows_.reserve(rows.size());
    for (auto& values : rows) {
        // The row's own values become the stored row: large tables are not copied value by value.
        Row row;
        // Counted before the move, as the moved vector no longer tells its size.
        const std::size_t given = values.size();
        row.values = std::move(values);
        row.values.resize(fields_.size());
        // The resize left nils behind the given values; they become the columns' empty values.
        // With 2 values given for 4 columns, indexes 2 and 3 are filled from positions 3 and 4.
        for (std::size_t i = given; i < fields_.size(); ++i) row.values[i] = emptyOf(int(i) + 1);
        rows_.push_back(std::move(row));
    }
    natural_.resize(rows_.size());
    // Record numbers count from 1, so the natural order of three rows is {1, 2, 3} and record r
    // lies at index r - 1.
    std::iota(natural_.begin(), natural_.end(), 1u);
    topRaw();
}

// Builds the columns first, as the rows are laid out by their number. A faulty column description
// is reported and left out, and the remaining ones are still read; what a description does not
// give keeps the default of ArrayField. Unlike the other constructor this one copies the values.
ArrayServer::ArrayServer(const rt::Value& structure, const rt::Value& rows, int mode)
    : mode_(mode) {
    if (structure.isArray()) {
        for (const rt::Value& entry : *structure.asArray()) {
            const rt::ArrayPtr& e = entry.asArray();
            if (!entry.isArray() || e->empty() || !(*e)[0].isString()) {
                detail::raiseGridError(rt::kGenArgument, "bArrayServer:Init",
                                       "a column description needs {name, type, length, "
                                       "decimals}",
                                       entry);
                continue;
            }
            ArrayField f;
            f.name = rt::alltrim((*e)[0].asString());
            // The first letter alone decides, in upper case: "numeric" gives N.
            if (e->size() > 1 && (*e)[1].isString() && !(*e)[1].asString().empty())
                f.type = static_cast<char>(rt::upper((*e)[1].asString())[0]);
            if (e->size() > 2) f.length = static_cast<int>((*e)[2].asNumber());
            if (e->size() > 3) f.decimals = static_cast<int>((*e)[3].asNumber());
            fields_.push_back(std::move(f));
        }
    } else {
        detail::raiseGridError(rt::kGenArgument, "bArrayServer:Init",
                               "the column description must be an array", structure);
    }
    if (rows.isArray()) {
        for (const rt::Value& r : *rows.asArray()) {
            Row row;
            row.values.resize(fields_.size());
            // A row that is no array stays in the table as a row of empty values, so the rows
            // after it keep their record numbers.
            const rt::Array* values = r.isArray() ? r.asArray().get() : nullptr;
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                row.values[i] =
                    values != nullptr && i < values->size() ? (*values)[i] : emptyOf(int(i) + 1);
            }
            rows_.push_back(std::move(row));
        }
    }
    natural_.resize(rows_.size());
    std::iota(natural_.begin(), natural_.end(), 1u);
    topRaw();
}

// Defined here because Order and Filter are complete types only in this file, and the pointers
// that own them need the complete types to delete them.
ArrayServer::~ArrayServer() = default;

// --- fields ----------------------------------------------------------------------------------

rt::Value ArrayServer::emptyOf(int pos) const {
    // The position must be one of 1 to fCount(); callers check it or count through the columns
    // themselves.
    const ArrayField& f = fields_[static_cast<std::size_t>(pos - 1)];
    switch (f.type) {
        case 'N':
            return rt::Value(0.0);
        case 'D':
            return rt::Value(rt::Date());
        case 'L':
            return rt::Value(false);
        case 'M':
            return rt::Value("");
        default:
            // A text column's empty value is as wide as the column: length 5 gives five spaces. A
            // negative length counts as 0.
            return rt::Value(rt::space(std::max(0, f.length)));
    }
}

namespace {

// Field names are plain ASCII: compared letter by letter in any case, without making copies, as
// a long pass asks for a field by name for every row.
bool sameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upperOf = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upperOf(a[i]) != upperOf(b[i])) return false;
    }
    return true;
}

}  // namespace

// Spaces around the name do not count. The answer starts at 1, and 0 means no such field; of two
// columns with the same name the first is found.
int ArrayServer::fieldPos(std::string_view name) const {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (sameFieldName(fields_[i].name, name)) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string ArrayServer::fieldName(int pos) const {
    if (pos < 1 || pos > fCount()) return {};
    return fields_[static_cast<std::size_t>(pos - 1)].name;
}

rt::Symbol ArrayServer::fieldSym(int pos) const {
    return rt::Symbol(fieldName(pos));
}

// A wrong position is raised as an error, but standing behind the last row is not: there the
// column's empty value is returned, since recno_ then names no stored row.
rt::Value ArrayServer::fieldGet(int pos) const {
    if (pos < 1 || pos > fCount()) {
        detail::raiseGridError(rt::kGenArgument, "bArrayServer:FieldGet", "no such field",
                               rt::Value(pos));
        return {};
    }
    if (eof_) return emptyOf(pos);
    return rows_[recno_ - 1].values[static_cast<std::size_t>(pos - 1)];
}

rt::Value ArrayServer::fieldGet(std::string_view name) const {
    const int pos = fieldPos(name);
    if (pos == 0) {
        detail::raiseGridError(rt::kGenArgument, "bArrayServer:FieldGet",
                               "no field " + std::string(name), rt::Value(name));
        return {};
    }
    return fieldGet(pos);
}

// Everything that can refuse the value comes before the first change, so a false answer leaves the
// row, the orders and the serial as they were. Behind the last row it refuses without raising an
// error.
bool ArrayServer::fieldPut(int pos, const rt::Value& value) {
    if (pos < 1 || pos > fCount()) {
        detail::raiseGridError(rt::kGenArgument, "bArrayServer:FieldPut", "no such field",
                               rt::Value(pos));
        return false;
    }
    if (eof_) return false;
    const ArrayField& f = fields_[static_cast<std::size_t>(pos - 1)];
    // Nil empties the field: a numeric column gets 0, a text column its spaces.
    rt::Value v = value.isNil() ? emptyOf(pos) : value;
    if (!typeFits(f.type, v)) {
        detail::raiseGridError(rt::kGenDataType, "bArrayServer:FieldPut",
                               "the value does not fit the type of field " + f.name, value);
        return false;
    }
    // Only C columns with a length above 0 are measured; a memo takes a text of any length.
    if (f.type == 'C' && f.length > 0 && !arrayTextFits(f, v.asString())) return false;
    rows_[recno_ - 1].values[static_cast<std::size_t>(pos - 1)] = std::move(v);
    // Any field may be part of an order's key, so all orders are marked. The sorting itself waits
    // until a sequence is next asked for, and many puts in a row cost one sort.
    markOrdersStale();
    ++serial_;
    // Told last, so that a client that reads the field back gets the new value and the new serial.
    notify(dbf::Notification::FieldChange, rt::Value(rt::Symbol(f.name)));
    return true;
}

bool ArrayServer::fieldPut(std::string_view name, const rt::Value& value) {
    const int pos = fieldPos(name);
    if (pos == 0) {
        detail::raiseGridError(rt::kGenArgument, "bArrayServer:FieldPut",
                               "no field " + std::string(name), rt::Value(name));
        return false;
    }
    return fieldPut(pos, value);
}

// Reads any row without moving the server, as order keys and filters need while they pass over the
// rows. A wrong row or column gives nil and raises nothing, unlike fieldGet.
rt::Value ArrayServer::valueAt(std::uint32_t recno, int pos) const {
    if (recno < 1 || recno > lastRec() || pos < 1 || pos > fCount()) return {};
    return rows_[recno - 1].values[static_cast<std::size_t>(pos - 1)];
}

bool ArrayServer::deletedAt(std::uint32_t recno) const {
    return recno >= 1 && recno <= lastRec() && rows_[recno - 1].deleted;
}

bool ArrayServer::deleted() const {
    return !eof_ && deletedAt(recno_);
}

// --- rows ------------------------------------------------------------------------------------

bool ArrayServer::append() {
    // Clients are asked first, since the new row becomes the current one; a refusal leaves the
    // table untouched.
    if (!beginMove()) return false;
    Row row;
    row.values.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) row.values[i] = emptyOf(int(i) + 1);
    rows_.push_back(std::move(row));
    // Taken after the row was added, so the number is the new row's own.
    natural_.push_back(lastRec());
    markOrdersStale();
    // The server stands on the new row even where the filter would hide it; visibility is asked
    // for only by moves that search.
    recno_ = lastRec();
    eof_ = bof_ = false;
    ++serial_;
    notify(dbf::Notification::Append);
    return true;
}

// Marks the row and keeps it, so no record number changes. The server stays on it even when
// deleted rows are hidden; the next search passes over it.
bool ArrayServer::deleteRecord() {
    if (eof_) return false;
    rows_[recno_ - 1].deleted = true;
    ++serial_;
    notify(dbf::Notification::Delete);
    return true;
}

bool ArrayServer::recall() {
    if (eof_) return false;
    rows_[recno_ - 1].deleted = false;
    // The recalled row may lie among the leading rows that topRaw has learned to pass over, so
    // that knowledge is dropped.
    hiddenLead_ = 0;
    ++serial_;
    return true;
}

// --- visibility and the order's sequence -------------------------------------------------------

bool ArrayServer::visible(std::uint32_t recno) {
    // The record number must be a valid one. The deleted mark is asked first because it is cheaper
    // than evaluating the filter.
    if (dbf::dbSettings().hideDeleted && rows_[recno - 1].deleted) return false;
    if (!filter_) return true;
    Values values(*this);
    // The filter is told the row's place in the order in force, counted from 1. Finding it can
    // sort a stale order, so loops over a sequence fetch that sequence before they call this.
    values.at(recno, static_cast<std::uint32_t>(indexOf(recno)) + 1);
    return filter_->expression.evalLogic(values);
}

// Moves the values out and leaves an empty table, at its end and its beginning at once, with
// columns, orders and filter kept. Rows marked deleted are handed over too, without their mark, in
// record order and not in the order in force. Clients are not told.
std::vector<std::vector<rt::Value>> ArrayServer::takeRows() {
    std::vector<std::vector<rt::Value>> taken;
    taken.reserve(rows_.size());
    for (Row& row : rows_) taken.push_back(std::move(row.values));
    rows_.clear();
    natural_.clear();
    hiddenLead_ = 0;
    markOrdersStale();
    setEof();
    bof_ = true;
    ++serial_;
    return taken;
}

void ArrayServer::markOrdersStale() {
    for (auto& o : orders_) o->stale = true;
}

void ArrayServer::sortOrder(Order& order) {
    const std::uint32_t n = lastRec();
    // Each key is evaluated once for each row and then looked up by record number, so the
    // comparisons of the sort evaluate no expression.
    std::vector<rt::Value> keys(n);
    Values values(*this);
    for (std::uint32_t r = 1; r <= n; ++r) {
        // The places in this order are only being worked out, so the record number stands in as
        // the key number.
        values.at(r, r);
        keys[r - 1] = order.key.eval(values);
    }
    order.rows.resize(n);
    std::iota(order.rows.begin(), order.rows.end(), 1u);
    // Stable: equal keys keep their row order, in both directions. Keys that are all dates (a
    // column of dates, the order the grids open with) compare as dates, without asking each
    // value for its type at every comparison.
    if (n > 0 &&
        std::all_of(keys.begin(), keys.end(), [](const rt::Value& key) { return key.isDate(); })) {
        std::vector<rt::Date> days(n);
        for (std::uint32_t r = 0; r < n; ++r) days[r] = keys[r].asDate();
        std::stable_sort(
            order.rows.begin(), order.rows.end(), [&](std::uint32_t a, std::uint32_t b) {
                return order.descending ? days[b - 1] < days[a - 1] : days[a - 1] < days[b - 1];
            });
    } else {
        std::stable_sort(order.rows.begin(), order.rows.end(),
                         [&](std::uint32_t a, std::uint32_t b) {
                             const int c = compareKeys(keys[a - 1], keys[b - 1]);
                             // Descending turns the comparison round instead of reversing the
                             // result, which would also reverse equal keys: keys 5, 7, 5 give rows
                             // {2, 1, 3}, and record 1 stays before record 3.
                             return order.descending ? c > 0 : c < 0;
                         });
    }
    order.position.assign(n, 0);
    // For rows {2, 1, 3} this gives position {1, 0, 2}: record 2 is found at index 0.
    for (std::uint32_t i = 0; i < n; ++i) order.position[order.rows[i] - 1] = i;
    order.stale = false;
    // The lead is an index into the sequence and means nothing in a newly sorted one.
    hiddenLead_ = 0;
}

// The record numbers in the order in force, hidden rows included. The reference points at the
// server's own vector: an append or a new sort changes it, so it must not be kept across a
// notification, in which a client may do either.
const std::vector<std::uint32_t>& ArrayServer::sequence() {
    if (order_ == 0) return natural_;
    Order& o = *orders_[static_cast<std::size_t>(order_ - 1)];
    if (o.stale) sortOrder(o);
    return o.rows;
}

// The index of a record in sequence(), from 0. The record number must be that of a stored row;
// behind the last row there is none, so callers ask eof_ first.
std::size_t ArrayServer::indexOf(std::uint32_t recno) {
    if (order_ == 0) return recno - 1;
    Order& o = *orders_[static_cast<std::size_t>(order_ - 1)];
    if (o.stale) sortOrder(o);
    return o.position[recno - 1];
}

// Asks for every row in turn, so with a filter each call evaluates it once for each row that is
// not hidden as deleted. The server's position does not change.
std::vector<std::uint32_t> ArrayServer::visibleRecNos() {
    const std::vector<std::uint32_t>& seq = sequence();
    std::vector<std::uint32_t> out;
    out.reserve(seq.size());
    for (std::uint32_t r : seq) {
        if (visible(r)) out.push_back(r);
    }
    return out;
}

std::uint32_t ArrayServer::countVisible() {
    return static_cast<std::uint32_t>(visibleRecNos().size());
}

// --- navigation ------------------------------------------------------------------------------

void ArrayServer::setEof() {
    // One past the last record, so recno_ - 1 is no index into the rows. Whatever reads the
    // current row has to ask eof_ before it.
    recno_ = lastRec() + 1;
    eof_ = true;
}

// Finds the first visible row without asking or telling the clients. The sequence is fetched
// before hiddenLead_ is read, because fetching it may sort the order and set the lead back to 0.
void ArrayServer::topRaw() {
    const std::vector<std::uint32_t>& seq = sequence();
    // Only deleted rows can be known hidden for good; a filter may let any row through again.
    const bool lead = !filter_ && dbf::dbSettings().hideDeleted;
    for (std::size_t i = lead ? std::min(hiddenLead_, seq.size()) : 0; i < seq.size(); ++i) {
        if (visible(seq[i])) {
            // The rows before i are all deleted. If the first three are, the next call starts at
            // index 3 and does not look at them again.
            if (lead) hiddenLead_ = i;
            recno_ = seq[i];
            eof_ = bof_ = false;
            return;
        }
    }
    // All rows are hidden. A row appended in natural order gets just this index and is the first
    // one looked at next time.
    if (lead) hiddenLead_ = seq.size();
    setEof();
    bof_ = true;
}

// Searches from the end. If no row is visible the server is left at its end and its beginning at
// once, as topRaw leaves it.
void ArrayServer::bottomRaw() {
    const std::vector<std::uint32_t>& seq = sequence();
    for (auto it = seq.rbegin(); it != seq.rend(); ++it) {
        if (visible(*it)) {
            recno_ = *it;
            eof_ = bof_ = false;
            return;
        }
    }
    setEof();
    bof_ = true;
}

void ArrayServer::skipRaw(std::int64_t n) {
    const std::vector<std::uint32_t>& seq = sequence();
    if (n > 0) {
        // Already behind the last row: a forward skip changes nothing.
        if (eof_) return;
        std::size_t i = indexOf(recno_);
        for (; n > 0; --n) {
            // One step goes to the next visible row, however many hidden ones lie between. With
            // record 2 of 4 hidden, a skip of 2 from record 1 passes 3 and ends on 4; a skip of 3
            // ends behind the last row.
            ++i;
            while (i < seq.size() && !visible(seq[i])) ++i;
            if (i >= seq.size()) {
                setEof();
                bof_ = false;
                return;
            }
        }
        recno_ = seq[i];
        bof_ = false;
    } else if (n < 0) {
        // From behind the last row the search starts one past the end, so a skip of -1 lands on
        // the last visible row.
        std::size_t i = eof_ ? seq.size() : indexOf(recno_);
        for (; n < 0; ++n) {
            std::size_t j = i;
            bool found = false;
            while (j > 0) {
                --j;
                if (visible(seq[j])) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                // Past the first visible row: stay on it.
                topRaw();
                // Set after topRaw, which clears it when it finds a row: the mark says that the
                // skip wanted to go further back than there are rows.
                bof_ = true;
                return;
            }
            i = j;
        }
        recno_ = seq[i];
        eof_ = bof_ = false;
    }
}

// To be asked before anything of the position changes. False means a client refused, and the
// caller must then return without moving.
bool ArrayServer::beginMove() {
    return notify(dbf::Notification::IntentToMove);
}

// The second half of each move, called when the new position stands. The serial goes up first, so
// a client that reads it while being told sees the new one, even if the move ended on the same
// row.
void ArrayServer::afterMove(dbf::Notification code) {
    ++serial_;
    notify(code);
}

bool ArrayServer::goTop() {
    if (!beginMove()) return false;
    topRaw();
    afterMove(dbf::Notification::GoTop);
    return true;
}

bool ArrayServer::goBottom() {
    if (!beginMove()) return false;
    bottomRaw();
    afterMove(dbf::Notification::GoBottom);
    return true;
}

// A skip of 0 leaves the position alone but still asks the clients and tells them of a record
// change.
bool ArrayServer::skip(std::int64_t n) {
    if (!beginMove()) return false;
    skipRaw(n);
    afterMove(dbf::Notification::RecordChange);
    return true;
}

// Goes to the record whether or not it is visible. Any number outside the table, 0 among them,
// leads behind the last row and still counts as a move that succeeded.
bool ArrayServer::goTo(std::uint32_t recno) {
    if (!beginMove()) return false;
    if (recno >= 1 && recno <= lastRec()) {
        recno_ = recno;
        eof_ = bof_ = false;
    } else {
        setEof();
        bof_ = false;
    }
    afterMove(dbf::Notification::RecordChange);
    return true;
}

bool ArrayServer::goToKeyNo(std::uint32_t keyNo) {
    const std::vector<std::uint32_t>& seq = sequence();
    // The record number is looked up before the clients are asked, so an order that changes while
    // they answer does not alter the target. A key number out of range becomes 0, which goTo takes
    // as the end.
    return goTo(keyNo >= 1 && keyNo <= seq.size() ? seq[keyNo - 1] : 0);
}

// Counts hidden rows too, as goToKeyNo does, so its answer can be given back to goToKeyNo as long
// as the order stays the same. 0 means no current row.
std::uint32_t ArrayServer::orderKeyNo() {
    if (eof_) return 0;
    return static_cast<std::uint32_t>(indexOf(recno_)) + 1;
}

// --- orders ----------------------------------------------------------------------------------

bool ArrayServer::CreateOrder(std::string_view keyExpression, const rt::Value&, const rt::Value&,
                              bool descending) {
    const std::vector<detail::FieldDesc> fields = describe(fields_);
    const detail::RowResolver resolver(fields);
    std::optional<rt::Expression> key = rt::Expression::compileOrRaise(keyExpression, resolver);
    // An expression that does not compile leaves the orders and the position as they were.
    if (!key) return false;
    auto order = std::make_unique<Order>();
    order->text = std::string(keyExpression);
    order->key = std::move(*key);
    order->descending = descending;
    orders_.push_back(std::move(order));
    // The new order is the last one, and orders count from 1, so its number is the new count.
    order_ = orderCount();
    hiddenLead_ = 0;
    ++serial_;
    goTop();
    return true;
}

int ArrayServer::orderCount() const {
    return static_cast<int>(orders_.size());
}

// Order 0 is the natural one. The current record stays current and only its neighbours change;
// clients are not told, and a stale order is sorted when it is next used.
bool ArrayServer::setOrder(int order) {
    if (order < 0 || order > orderCount()) return false;
    if (order != order_) {
        order_ = order;
        hiddenLead_ = 0;
        ++serial_;
    }
    return true;
}

rt::Value ArrayServer::OrderInfo(ArrayOrderInfo kind, int order) {
    // 0 asks for the order in force. If that is the natural one it stays 0, no Order is found, and
    // the answers are an empty text, 0 or false.
    if (order == 0) order = order_;
    const Order* o =
        order >= 1 && order <= orderCount() ? orders_[std::size_t(order - 1)].get() : nullptr;
    switch (kind) {
        case ArrayOrderInfo::Expression:
            return rt::Value(o != nullptr ? o->text : std::string());
        case ArrayOrderInfo::Position:
            // Only the order in force knows a current position; any other gives 0.
            return rt::Value(order == order_ ? orderKeyNo() : 0u);
        case ArrayOrderInfo::Number:
            return rt::Value(o != nullptr ? order : 0);
        case ArrayOrderInfo::KeyCount:
            // Hidden and deleted rows are counted as well, whichever order is asked for.
            return rt::Value(lastRec());
        case ArrayOrderInfo::Descending:
            return rt::Value(o != nullptr && o->descending);
        case ArrayOrderInfo::Active:
            return rt::Value(order_);
    }
    return {};
}

bool ArrayServer::toggleSort(std::string_view fieldName) {
    const int pos = fieldPos(fieldName);
    if (pos == 0) return false;
    // Built from the column's stored name, so the caller's spelling and spaces do not matter when
    // the key is compared with the order in force.
    const std::string key = "Server:" + this->fieldName(pos);
    if (order_ > 0) {
        Order& current = *orders_[static_cast<std::size_t>(order_ - 1)];
        if (rt::upper(current.text) == rt::upper(key)) {
            // The same column again turns the direction: the first call sorts upwards, the second
            // downwards, the third upwards. The rows need sorting anew, as equal keys keep their
            // row order both ways.
            current.descending = !current.descending;
            current.stale = true;
            hiddenLead_ = 0;
            ++serial_;
            goTop();
            return true;
        }
    }
    return CreateOrder(key);
}

// --- filter ----------------------------------------------------------------------------------

bool ArrayServer::setFilter(std::string_view expression) {
    const std::vector<detail::FieldDesc> fields = describe(fields_);
    const detail::RowResolver resolver(fields);
    std::optional<rt::Expression> compiled = rt::Expression::compileOrRaise(expression, resolver);
    // The old filter stays in force when the new one does not compile.
    if (!compiled) return false;
    filter_ = std::make_unique<Filter>(Filter{std::move(*compiled)});
    filterText_ = std::string(expression);
    // The server does not move here: the current row may be one the new filter hides until the
    // caller goes elsewhere.
    hiddenLead_ = 0;
    ++serial_;
    return true;
}

void ArrayServer::clearFilter() {
    filter_.reset();
    hiddenLead_ = 0;
    filterText_.clear();
    ++serial_;
}

// --- clients ---------------------------------------------------------------------------------

void ArrayServer::registerClient(dbf::DbClient* client) {
    // The pointer is kept but not owned, so a client has to unregister before it goes. Registering
    // twice has no effect, and a client is told once for each notification.
    if (client != nullptr && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

bool ArrayServer::unregisterClient(dbf::DbClient* client) {
    auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return false;
    clients_.erase(it);
    return true;
}

bool ArrayServer::notify(dbf::Notification code, const rt::Value& description) {
    // With nobody to ask, the answer is true, so moves go ahead while notifications are suspended
    // or the depth is used up.
    if (suspended_ > 0 || clients_.empty() || notifyDepth >= kMaxNotifyDepth) return true;
    const DepthGuard depth(notifyDepth);
    const std::vector<dbf::DbClient*> snapshot = clients_;
    for (dbf::DbClient* client : snapshot) {
        // Clients may register or unregister while others are told, hence the walk over a copy.
        // One that has left meanwhile may no longer exist and is passed over; a new one hears the
        // next notification.
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
        const bool answer = client->notify(code, description);
        // Only the question before a move can be refused, and the first refusal ends the round;
        // answers to other notifications are ignored.
        if (code == dbf::Notification::IntentToMove && !answer) return false;
    }
    return true;
}

}  // namespace grid
