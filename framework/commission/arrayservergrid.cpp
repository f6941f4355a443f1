// Keeps a grid's server and an ARRAYSERVER in step both ways, so the browser can show the rows.

#include "framework/commission/arrayservergrid.h"

#include <vector>

namespace fwc {

namespace {

// The grid server's last field: the row's deleted flag, which its filter hides rows by.
constexpr const char* kDeletedField = "FWCGELOESCHT";

// Marks a repetition for its lifetime.
class Repeating {
public:
    // Keeps the flag's earlier value so that guards can nest: when copyRow runs inside
    // serverEvent, its own guard ends with the flag still true, and only the outermost guard sets
    // it back to false.
    explicit Repeating(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~Repeating() { flag_ = before_; }
    Repeating(const Repeating&) = delete;
    Repeating& operator=(const Repeating&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace

// Stands as the client of the ARRAYSERVER and passes its notifications to serverEvent. Two
// separate client classes let the bridge tell by the entry point which side spoke.
class ARRAYSERVERGRID::ServerSide : public dbf::DbClient {
public:
    explicit ServerSide(ARRAYSERVERGRID& bridge) : bridge_(bridge) {}
    bool notify(dbf::Notification code, const rt::Value& description) override {
        return bridge_.serverEvent(int(code), description);
    }

private:
    ARRAYSERVERGRID& bridge_;
};

class ARRAYSERVERGRID::GridSide : public dbf::DbClient {
public:
    explicit GridSide(ARRAYSERVERGRID& bridge) : bridge_(bridge) {}
    bool notify(dbf::Notification code, const rt::Value& description) override {
        return bridge_.gridEvent(int(code), description);
    }

private:
    ARRAYSERVERGRID& bridge_;
};

// The grid's fields follow the ARRAYSERVER's positions one to one, so a position can be used on
// both sides unchanged. The deleted flag comes after them, at FCOUNT() + 1.
ARRAYSERVERGRID::ARRAYSERVERGRID(ARRAYSERVER& server)
    : server_(server),
      serverSide_(std::make_unique<ServerSide>(*this)),
      gridSide_(std::make_unique<GridSide>(*this)) {
    std::vector<grid::ArrayField> fields;
    for (int pos = 1; pos <= server_.FCOUNT(); ++pos) {
        const DATAFIELD& f = *server_.DATAFIELDAT(pos);
        fields.push_back({f.name.name(), f.type, f.length, f.decimals});
    }
    fields.push_back({kDeletedField, 'L', 1, 0});
    mirror_ = std::make_unique<grid::ArrayServer>(std::move(fields));
    // The rows are filled in before either client is registered, so the first copy reaches neither
    // handler.
    resync();
    server_.REGISTERCLIENT(serverSide_.get());
    mirror_->registerClient(gridSide_.get());
}

// Both servers were given raw pointers to the client objects, so these must be unregistered before
// the unique_ptr members free them.
ARRAYSERVERGRID::~ARRAYSERVERGRID() {
    server_.UNREGISTERCLIENT(serverSide_.get());
    mirror_->unregisterClient(gridSide_.get());
}

// Brings the grid's server up to at least RECCOUNT() records, then rewrites each row. With 5 rows
// here and 3 there, two are appended and all five copied. The position comes last, because copyRow
// leaves the grid's server on the row it wrote.
void ARRAYSERVERGRID::resync() {
    Repeating repeating(repeating_);
    mirror_->suspendNotification();
    while (mirror_->lastRec() < server_.RECCOUNT()) mirror_->append();
    for (std::uint32_t n = 1; n <= server_.RECCOUNT(); ++n) copyRow(n);
    applyHiding();
    mirror_->resetNotification();
    followServer();
}

// Writes one row into the grid's server and leaves that server standing on it, so callers go on to
// followServer. A number outside the rows of either side is ignored, which covers a lastRecno_ of
// 0 and the position after the last row.
void ARRAYSERVERGRID::copyRow(std::uint32_t recno) {
    if (recno < 1 || recno > server_.RECCOUNT() || recno > mirror_->lastRec()) return;
    Repeating repeating(repeating_);
    mirror_->suspendNotification();
    mirror_->goTo(recno);
    // The current row shows the record buffer, edits not yet stored included.
    const bool current = !server_.ISEOF() && server_.RECNO() == recno;
    const rt::Value stored = server_.rows();
    // Record numbers count from 1 and array elements from 0. A missing row, or one shorter than
    // the field count, leaves the value nil for the check below.
    const rt::Value row =
        recno <= stored.asArray()->size() ? (*stored.asArray())[recno - 1] : rt::Value();
    for (int pos = 1; pos <= server_.FCOUNT(); ++pos) {
        rt::Value v;
        if (current)
            v = server_.FIELDGET(rt::Value(pos));
        else if (row.isArray() && std::size_t(pos) <= row.asArray()->size())
            v = (*row.asArray())[std::size_t(pos - 1)];
        const DATAFIELD& f = *server_.DATAFIELDAT(pos);
        // A value of another kind than its field (put into the array by hand) shows blank.
        const bool fits =
            v.isString() ? (f.type == 'C' || f.type == 'M') : server_.FIELDVALIDATE(pos, v);
        mirror_->fieldPut(pos, fits ? v : server_.DEFAULTVALUE(rt::Value(pos)));
    }
    // The flag is written with the row because the filter set by applyHiding reads it from this
    // field, not from the ARRAYSERVER.
    mirror_->fieldPut(kDeletedField, rt::Value(server_.DELETEDAT(recno)));
    mirror_->resetNotification();
}

// Puts the grid's server on the ARRAYSERVER's record, passing 0 at end of file. Notifications are
// not suspended here, so other clients of the grid's server can hear the move, while the guard
// makes gridEvent ignore it.
void ARRAYSERVERGRID::followServer() {
    Repeating repeating(repeating_);
    mirror_->goTo(server_.ISEOF() ? 0 : server_.RECNO());
    // Remembered for the next move: by the time serverEvent hears of that one, RECNO() already
    // gives the new record.
    lastRecno_ = server_.RECNO();
}

// The filter expression becomes ".NOT. FWCGELOESCHT", so a row drops out as soon as its copied
// flag is true.
void ARRAYSERVERGRID::applyHiding() {
    if (server_.SETDELETED())
        mirror_->setFilter(std::string(".NOT. ") + kDeletedField);
    else
        mirror_->clearFilter();
}

// Repeats on the grid's server what happened on the ARRAYSERVER. It answers true in every case, so
// the bridge itself never refuses a move that the program makes.
bool ARRAYSERVERGRID::serverEvent(int code, const rt::Value& description) {
    // Both handlers share this flag. Without it, a change repeated on one side would come back as
    // a new event from the other.
    if (repeating_) return true;
    Repeating repeating(repeating_);
    switch (static_cast<dbf::Notification>(code)) {
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoTop:
        case dbf::Notification::GoBottom:
            // The row left holds what was stored there (a refused move dropped the edits).
            copyRow(lastRecno_);
            // On a move from record 3 to 5, row 3 is copied through lastRecno_, then row 5, and
            // followServer stores 5 as the new lastRecno_.
            copyRow(server_.RECNO());
            followServer();
            break;
        case dbf::Notification::FieldChange: {
            // fieldPut writes to the current record, so both sides must stand on the same one
            // before the value is copied.
            if (mirror_->recNo() != server_.RECNO()) followServer();
            const int pos = server_.FIELDPOS(description);
            if (pos > 0) mirror_->fieldPut(pos, server_.FIELDGET(rt::Value(pos)));
            break;
        }
        case dbf::Notification::Append:
            mirror_->suspendNotification();
            while (mirror_->lastRec() < server_.RECCOUNT()) mirror_->append();
            mirror_->resetNotification();
            copyRow(server_.RECNO());
            followServer();
            break;
        case dbf::Notification::Delete:
            copyRow(server_.RECNO());
            followServer();
            break;
        default:
            // This code is an int constant of ARRAYSERVER and not one of the cases above, so it is
            // compared here.
            if (code == ARRAYSERVER::kNotifyVisibleSetChanged) {
                applyHiding();
                followServer();
            }
            break;
    }
    return true;
}

// Repeats on the ARRAYSERVER what the user did in the grid. Only the answer to IntentToMove can be
// false; a move refused later is undone by moving the grid back.
bool ARRAYSERVERGRID::gridEvent(int code, const rt::Value& description) {
    if (repeating_) return true;
    Repeating repeating(repeating_);
    switch (static_cast<dbf::Notification>(code)) {
        case dbf::Notification::IntentToMove:
            // The user's move in the grid: the ARRAYSERVER's clients decide.
            return server_.NOTIFY(int(dbf::Notification::IntentToMove)).asLogic();
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoTop:
        case dbf::Notification::GoBottom: {
            // End of file in the grid is turned into the number after the last row: with 5 rows
            // the target is 6.
            const std::uint32_t target = mirror_->eof() ? server_.RECCOUNT() + 1 : mirror_->recNo();
            if (target != server_.RECNO()) server_.GOTO(target);
            if (server_.RECNO() == target) {
                // serverEvent ignored the GOTO because the guard is set, so the record must be
                // noted here.
                lastRecno_ = target;
                break;
            }
            // A client of the ARRAYSERVER refused: the grid goes back to where it stands.
            copyRow(server_.RECNO());
            followServer();
            break;
        }
        case dbf::Notification::FieldChange: {
            const int pos = mirror_->fieldPos(description.asSymbol().name());
            // The deleted flag lies beyond FCOUNT() and has no counterpart in the ARRAYSERVER, so
            // a change to it is not passed on.
            if (pos < 1 || pos > server_.FCOUNT()) break;
            if (server_.RECNO() != mirror_->recNo()) server_.GOTO(mirror_->recNo());
            // Read before the put, so that the comparison below sets what the user entered against
            // what the ARRAYSERVER then holds.
            const rt::Value value = mirror_->fieldGet(pos);
            server_.FIELDPUT(rt::Value(pos), value);
            // A value the ARRAYSERVER refused leaves the cell as it was.
            if (!rt::exactEquals(server_.FIELDGET(rt::Value(pos)), value))
                mirror_->fieldPut(pos, server_.FIELDGET(rt::Value(pos)));
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace fwc
