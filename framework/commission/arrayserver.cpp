// Rows held in the caller's array, served like a table: fields, moves, edits, appends, deletions.

#include "framework/commission/arrayserver.h"

#include <algorithm>

#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

// Kept as plain numbers because NOTIFY takes an int, which lets SETDELETED send the server's own
// code 10 the same way.
constexpr int kIntentToMove = int(dbf::Notification::IntentToMove);
constexpr int kRecordChange = int(dbf::Notification::RecordChange);

rt::Symbol nameOf(const rt::Value& v) {
    if (v.isSymbol()) return v.asSymbol();
    if (v.isString()) return rt::Symbol(rt::alltrim(v.asString()));
    return {};
}

// Elements the entry lacks keep the defaults of DATAFIELD, so {"NAME"} alone gives type C with
// length 0, a field that accepts only nil or an empty text. The type letter is taken as written: a
// small "n" is not the numeric type.
DATAFIELD fieldOf(const rt::Value& entry) {
    DATAFIELD f;
    if (!entry.isArray()) return f;
    const rt::Array& e = *entry.asArray();
    if (!e.empty()) f.name = nameOf(e[0]);
    if (e.size() > 1 && e[1].isString() && !e[1].asString().empty()) f.type = e[1].asString()[0];
    if (e.size() > 2) f.length = int(e[2].asNumber());
    if (e.size() > 3) f.decimals = int(e[3].asNumber());
    return f;
}

}  // namespace

ARRAYSERVER::ARRAYSERVER(const rt::Value& structure, const rt::Value& rows)
    : structure_(structure) {
    if (structure.isArray()) {
        const rt::Array& entries = *structure.asArray();
        const std::size_t n = std::min<std::size_t>(entries.size(), 65535);
        for (std::size_t i = 0; i < n; ++i) fields_.push_back(fieldOf(entries[i]));
    }
    // Needs fields_ complete, because DEFAULTVALUE finds each field through FIELDPOS. From here on
    // blank_ runs parallel to fields_.
    for (int pos = 1; pos <= FCOUNT(); ++pos) blank_.push_back(DEFAULTVALUE(pos));
    rows_ = rows.isArray() ? rows.asArray() : std::make_shared<rt::Array>();
    // The row count is fixed here and grows only by APPEND. Moves go by count_, while access to
    // the array checks its real size, since the caller can change its length at any time.
    count_ = std::uint32_t(rows_->size());
    recno_ = 1;
    if (count_ > 0) {
        buffer_ = copyOfRow(1);
        eof_ = bof_ = false;
    } else {
        buffer_ = std::make_shared<rt::Array>();
        eof_ = bof_ = true;
    }
    deleted_.assign(count_, false);
    // The global setting is read once; afterwards only SETDELETED changes the switch of this
    // server.
    hideDeleted_ = dbf::dbSettings().hideDeleted;
    hyperLabel_ = gui::HyperLabel{"ARRAYSERVER", "ArrayServer", "", ""};
}

ARRAYSERVER::~ARRAYSERVER() = default;

// GOTO answers true even when a client refused the move, so the number returned here is what shows
// where the server stands. With 5 rows, asking for 9 gives 6 and asking for 0 gives 1.
std::uint32_t ARRAYSERVER::RECNO(std::uint32_t recno) {
    GOTO(recno);
    return recno_;
}

void ARRAYSERVER::SETDELETED(const rt::Value& hide) {
    if (!hide.isLogic()) return;
    hideDeleted_ = hide.asLogic();
    // Moves first, so that clients hearing the notification below find the server already on a row
    // of the new visible set, unless one of them refused the move.
    GOTOP();
    NOTIFY(kNotifyVisibleSetChanged);
}

// --- fields
// ---------------------------------------------------------------------------------------

int ARRAYSERVER::FIELDPOS(const rt::Value& field) const {
    // A fraction is cut off: with three fields 2.7 names field 2, but 3.5 is above the count and
    // names none.
    if (field.isNumber()) {
        const double n = field.asNumber();
        return n >= 1 && n <= FCOUNT() ? int(n) : 0;
    }
    // The first match wins, so of two fields with the same name the second is reached by its
    // position only.
    for (int i = 0; i < FCOUNT(); ++i) {
        const DATAFIELD& f = fields_[std::size_t(i)];
        if (field.isSymbol() && f.name == field.asSymbol()) return i + 1;
        // The name as kept (capitals), matched by the runtime's ordinary equality: a text that
        // begins the name finds it, in the same case only.
        if (field.isString() && rt::equalsPrefix(f.name.name(), field.asString())) return i + 1;
    }
    return 0;
}

std::string ARRAYSERVER::FIELDNAME(int pos) const {
    const DATAFIELD* f = DATAFIELDAT(pos);
    return f != nullptr ? f->name.name() : std::string();
}

rt::Symbol ARRAYSERVER::FIELDSYM(int pos) const {
    const DATAFIELD* f = DATAFIELDAT(pos);
    return f != nullptr ? f->name : rt::Symbol();
}

const DATAFIELD* ARRAYSERVER::DATAFIELDAT(int pos) const {
    return pos >= 1 && pos <= FCOUNT() ? &fields_[std::size_t(pos - 1)] : nullptr;
}

// Changes made through this pointer act on later formatting and validation, but the blank values
// were computed by the constructor and do not follow a changed type.
DATAFIELD* ARRAYSERVER::DATAFIELDAT(int pos) {
    return pos >= 1 && pos <= FCOUNT() ? &fields_[std::size_t(pos - 1)] : nullptr;
}

rt::Value ARRAYSERVER::blankAt(int pos) const {
    return pos >= 1 && pos <= int(blank_.size()) ? blank_[std::size_t(pos - 1)] : rt::Value();
}

rt::Value ARRAYSERVER::bufferAt(int pos) const {
    // A row shorter than the structure reads its missing fields as blank.
    if (pos < 1 || std::size_t(pos) > buffer_->size()) return blankAt(pos);
    return (*buffer_)[std::size_t(pos - 1)];
}

rt::Value ARRAYSERVER::FIELDGET(const rt::Value& field) const {
    const int pos = FIELDPOS(field);
    if (pos == 0) return {};
    // At the end buffer_ can still hold the values of the row left, because GOTO past the last row
    // does not replace it; the flag must therefore be tested first.
    return atEnd() ? blankAt(pos) : bufferAt(pos);
}

rt::Value ARRAYSERVER::FIELDGETFORMATTED(const rt::Value& field) const {
    const int pos = FIELDPOS(field);
    if (pos == 0) return {};
    if (atEnd()) return blankAt(pos);
    return rt::Value(rt::transform(bufferAt(pos), fields_[std::size_t(pos - 1)].picture));
}

rt::Value ARRAYSERVER::FIELDPUT(const rt::Value& field, const rt::Value& value) {
    const int pos = FIELDPOS(field);
    if (pos == 0) return {};
    // Validation comes before the row is grown, so a refused value leaves even the row's length as
    // it was.
    if (atEnd() || !FIELDVALIDATE(pos, value)) return blankAt(pos);
    // A row of two values that gets field 4 is first filled with the blanks of fields 3 and 4; the
    // value then replaces the last of them.
    if (buffer_->size() < std::size_t(pos)) {
        // A short row grows to the field with blank values.
        for (std::size_t i = buffer_->size(); i < std::size_t(pos); ++i)
            buffer_->push_back(blankAt(int(i) + 1));
    }
    (*buffer_)[std::size_t(pos - 1)] = value;
    NOTIFY(int(dbf::Notification::FieldChange), rt::Value(fields_[std::size_t(pos - 1)].name));
    return value;
}

rt::Value ARRAYSERVER::DEFAULTVALUE(const rt::Value& field) const {
    const int pos = FIELDPOS(field);
    if (pos == 0) return {};
    switch (fields_[std::size_t(pos - 1)].type) {
        case 'C':
        case 'M':
            return rt::Value(std::string());
        case 'N':
            return rt::Value(0);
        case 'D':
            return rt::Value(rt::ctod("  .  .  "));
        case 'L':
            return rt::Value(false);
        default:
            return {};
    }
}

// Virtual, and asked by FIELDPUT for every value, so an override also decides what can be stored.
// Nil passes for every existing field, whatever its type.
bool ARRAYSERVER::FIELDVALIDATE(int pos, const rt::Value& value) const {
    const DATAFIELD* f = DATAFIELDAT(pos);
    if (f == nullptr) return false;
    if (value.isNil()) return true;
    switch (f->type) {
        case 'C':
            return value.isString() && rt::length(value.asString()) <= std::size_t(f->length);
        case 'M':
            return value.isString();
        case 'N': {
            if (!value.isNumber()) return false;
            if (f->length <= 0) return true;
            // A number too wide for the field comes back as asterisks: with length 5 and 2
            // decimals 12.34 fits and 123.45 does not. Only the width is tested; FIELDPUT stores
            // the number as given, not as formatted.
            const std::string text = rt::str(value.asNumber(), f->length, f->decimals);
            return text.find('*') == std::string::npos;
        }
        case 'D':
            return value.isDate();
        case 'L':
            return value.isLogic();
        default:
            return true;
    }
}

// --- rows of the array ---------------------------------------------------------------------------

rt::ArrayPtr ARRAYSERVER::storedRow(std::uint32_t n) const {
    // The caller may have shortened the array or put something else in the row's place. The empty
    // array answered then is not part of rows_ until someone stores it there.
    if (n >= 1 && n <= rows_->size()) {
        const rt::Value& row = (*rows_)[n - 1];
        if (row.isArray() && row.asArray()) return row.asArray();
    }
    return std::make_shared<rt::Array>();
}

rt::ArrayPtr ARRAYSERVER::copyOfRow(std::uint32_t n) const {
    // Only the row's own array is copied; an array held as a field value stays shared with the
    // stored row.
    return std::make_shared<rt::Array>(*storedRow(n));
}

void ARRAYSERVER::storeBuffer() {
    // At the end the buffer belongs to no row, and after the caller shortened the array the row
    // may be gone; in both cases nothing is written. Otherwise the buffer replaces the row's
    // array, so a reference taken earlier to the old row array no longer shows the row.
    if (atEnd() || recno_ < 1 || recno_ > rows_->size()) return;
    (*rows_)[recno_ - 1] = rt::Value(buffer_);
}

bool ARRAYSERVER::deletedAt(std::uint32_t n) const {
    // The flags go by position, not by row: they do not follow when the caller reorders the array.
    // Numbers out of range, such as the end position, count as not deleted.
    return n >= 1 && n <= deleted_.size() && deleted_[n - 1];
}

bool ARRAYSERVER::allowMove() {
    // For this code NOTIFY answers a logical in every case, and true while suspended, which is
    // what lets skipQuietly move without asking.
    return NOTIFY(kIntentToMove).asLogic();
}

// --- moves
// ------------------------------------------------------------------------------------------

bool ARRAYSERVER::GOTO(std::uint32_t n) {
    if (count_ == 0 || !allowMove()) return true;
    // Must run before recno_ changes, because storeBuffer writes the buffer to the row recno_
    // names.
    COMMIT();
    if (n == 0) {
        // Row 1 with the start flag: the server stands on a row, so it is not at the end.
        recno_ = 1;
        bof_ = true;
        eof_ = false;
        buffer_ = copyOfRow(1);
    } else if (n > count_) {
        recno_ = count_ + 1;
        eof_ = true;
    } else {
        recno_ = n;
        buffer_ = copyOfRow(n);
        eof_ = bof_ = false;
    }
    // Sent last, so that clients reading the server on hearing it get the new position and buffer.
    NOTIFY(kRecordChange);
    return true;
}

bool ARRAYSERVER::GOTOP() {
    if (count_ == 0 || !allowMove()) return true;
    COMMIT();
    recno_ = 1;
    eof_ = bof_ = false;
    // The row's own values: the buffer of the row left was stored into that row above.
    buffer_ = copyOfRow(recno_);
    // With rows 1 and 2 of four flagged, the skip ends on row 3; with all flagged it ends at row 5
    // with the end flag. Skipping quietly leaves GoTop as the only news of the move.
    if (hideDeleted_ && deletedAt(recno_)) skipQuietly(1);
    if (!atEnd()) buffer_ = copyOfRow(recno_);
    NOTIFY(int(dbf::Notification::GoTop));
    return true;
}

bool ARRAYSERVER::GOBOTTOM() {
    if (count_ == 0 || !allowMove()) return true;
    COMMIT();
    recno_ = count_;
    eof_ = bof_ = false;
    buffer_ = copyOfRow(recno_);
    // When every row is flagged, the backward skip runs past row 1, finds no visible row forward
    // either and leaves the server at the end with both flags set.
    if (hideDeleted_ && deletedAt(recno_)) skipQuietly(-1);
    if (!atEnd()) buffer_ = copyOfRow(recno_);
    NOTIFY(int(dbf::Notification::GoBottom));
    return true;
}

void ARRAYSERVER::skipQuietly(std::int64_t n) {
    SUSPENDNOTIFICATION();
    SKIP(n);
    RESETNOTIFICATION();
}

bool ARRAYSERVER::SKIP(std::int64_t n) {
    if (count_ > 0 && allowMove()) {
        // Both this and storeBuffer depend on the end flag and must come before it is cleared:
        // otherwise a skip of 0 would lose the end position, and a leftover buffer could be
        // written to a row.
        const bool wasAtEnd = atEnd();
        storeBuffer();
        eof_ = bof_ = false;
        if (n == 0) {
            if (wasAtEnd) {
                recno_ = count_ + 1;
                eof_ = true;
            } else {
                REFRESH();
            }
        } else if (n > 0 && hideDeleted_) {
            // Each round counts one visible row. With rows 2 and 3 of five flagged, SKIP(2) from
            // row 1 goes to 4, then to 5.
            for (std::int64_t i = 0; i < n; ++i) {
                ++recno_;
                while (recno_ <= count_ && deletedAt(recno_)) ++recno_;
                if (recno_ > count_) {
                    // A skip that started at the end has already counted to count_ + 2 here, so
                    // the number is set back.
                    recno_ = count_ + 1;
                    eof_ = true;
                    break;
                }
            }
        } else if (n > 0) {
            // Added in 64 bits so that a large step cannot wrap the 32-bit row number: from row 3
            // of 5, a skip of 10 gives 13 and so the end, row 6.
            const std::uint64_t target = std::uint64_t(recno_) + std::uint64_t(n);
            if (target > count_) {
                recno_ = count_ + 1;
                eof_ = true;
            } else {
                recno_ = std::uint32_t(target);
            }
        } else if (hideDeleted_) {
            for (std::int64_t i = 0; i < -n; ++i) {
                // From the end position this first step lands on the last row, so SKIP(-1) there
                // finds the last visible one.
                --recno_;
                while (recno_ > 0 && deletedAt(recno_)) --recno_;
                if (recno_ == 0) {
                    // Past the first visible row: stand on it (or at the end when no row is
                    // visible), with the start flag, as a table does.
                    recno_ = 1;
                    while (recno_ <= count_ && deletedAt(recno_)) ++recno_;
                    if (recno_ > count_) {
                        recno_ = count_ + 1;
                        eof_ = true;
                    }
                    bof_ = true;
                    break;
                }
            }
        } else {
            // Signed, since the target can fall below zero: from row 2 a skip of -5 gives -3,
            // hence row 1 with the start flag. Reaching row 1 exactly leaves the flag off.
            const std::int64_t target = std::int64_t(recno_) + n;
            if (target < 1) {
                recno_ = 1;
                bof_ = true;
            } else {
                recno_ = std::uint32_t(target);
            }
        }
    }
    // Also after a refused move: unsaved edits of the buffer are dropped.
    if (!atEnd()) buffer_ = copyOfRow(recno_);
    // Goes out in every case, even after a refused move or with no rows at all.
    NOTIFY(kRecordChange);
    return true;
}

bool ARRAYSERVER::REFRESH() {
    if (atEnd()) return true;
    // Takes the stored array itself, not a copy, which drops edits made in a separate buffer since
    // the last store.
    buffer_ = storedRow(recno_);
    // Matters when the caller's entry was no array: the empty one from storedRow is put in its
    // place, so that later edits reach the row.
    if (recno_ >= 1 && recno_ <= rows_->size()) (*rows_)[recno_ - 1] = rt::Value(buffer_);
    NOTIFY(kRecordChange);
    return true;
}

// --- rows
// -------------------------------------------------------------------------------------------

bool ARRAYSERVER::APPEND() {
    // Unlike the moves, a refused append answers false.
    if (!allowMove()) return false;
    if (count_ >= kMaxRows) {
        status_ =
            gui::HyperLabel{"ARRAYSERVER", "ArrayServer Overflow", "Can't append a new record", ""};
        return false;
    }
    // Saves the row being left while buffer_ and recno_ still belong to it.
    COMMIT();
    buffer_ = std::make_shared<rt::Array>(blank_);
    // The new row goes behind the rows the server knows, so that it is row count + 1 even
    // when the caller changed the array's length meanwhile.
    if (rows_->size() > count_)
        rows_->insert(rows_->begin() + count_, rt::Value(buffer_));
    else {
        while (rows_->size() < count_) rows_->push_back(rt::Value::array());
        // If four rows were known and the caller cut the array to two, empty rows have filled
        // places 3 and 4, so the new row becomes the fifth.
        rows_->push_back(rt::Value(buffer_));
    }
    // Grows together with count_, so that every served row keeps a flag.
    deleted_.push_back(false);
    ++count_;
    recno_ = count_;
    eof_ = bof_ = false;
    NOTIFY(int(dbf::Notification::Append));
    return true;
}

bool ARRAYSERVER::COMMIT() {
    storeBuffer();
    return true;
}

bool ARRAYSERVER::CLOSE() {
    // Closing only stores the buffer and tells the clients; rows, position and registrations stay
    // as they are.
    COMMIT();
    NOTIFY(int(dbf::Notification::Close));
    return true;
}

bool ARRAYSERVER::DELETE() {
    if (atEnd() || recno_ < 1 || recno_ > deleted_.size()) return true;
    // The server stays on the row even while deleted rows are hidden; only a later move passes
    // over it.
    deleted_[recno_ - 1] = true;
    NOTIFY(int(dbf::Notification::Delete));
    return true;
}

bool ARRAYSERVER::RECALL() {
    // Sends no notification, unlike DELETE; the same holds for RECALLALL.
    if (!atEnd() && recno_ >= 1 && recno_ <= deleted_.size()) deleted_[recno_ - 1] = false;
    return true;
}

bool ARRAYSERVER::RECALLALL() {
    std::fill(deleted_.begin(), deleted_.end(), false);
    return true;
}

bool ARRAYSERVER::DELETED() const {
    return !atEnd() && deletedAt(recno_);
}

// --- clients
// ----------------------------------------------------------------------------------------

void ARRAYSERVER::REGISTERCLIENT(dbf::DbClient* client) {
    // A client is entered once, so it hears each notification once. The server does not own it: it
    // must unregister before it is destroyed.
    if (client != nullptr && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

bool ARRAYSERVER::UNREGISTERCLIENT(dbf::DbClient* client) {
    const auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return false;
    clients_.erase(it);
    return true;
}

rt::Value ARRAYSERVER::NOTIFY(int code, const rt::Value& description) {
    rt::Value answer;
    if (suspended_ == 0) {
        bool allowed = true;
        // A copy: a client may unregister itself while it is told.
        const std::vector<dbf::DbClient*> clients = clients_;
        // A refusal does not end the round; the remaining clients are still told. One that another
        // client unregisters meanwhile is told as well, so it must stay alive until the round is
        // over.
        for (dbf::DbClient* c : clients)
            if (!c->notify(static_cast<dbf::Notification>(code), description)) allowed = false;
        if (code == kIntentToMove) answer = rt::Value(allowed);
    }
    if (code == kIntentToMove && !answer.isLogic()) answer = rt::Value(true);
    return answer;
}

ARRAYSERVER& ARRAYSERVER::SUSPENDNOTIFICATION() {
    // A count rather than a switch, so that pairs can be nested: GOTOP may skip quietly while the
    // caller has notifications suspended, without turning them on again.
    ++suspended_;
    return *this;
}

ARRAYSERVER& ARRAYSERVER::RESETNOTIFICATION() {
    --suspended_;
    return *this;
}

}  // namespace fwc
