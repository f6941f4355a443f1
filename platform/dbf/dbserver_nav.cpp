// DbServer: navigation, seek, filters and selective relations.
//
// Every public move runs the same steps:
//   1. ask the clients (IntentToMove); a refusal ends the move, the server stays;
//   2. write the record buffer (dbserver_write.cpp);
//   3. move without notifying (the *Raw functions): candidates come from the controlling
//      order's cursor or in record order; each candidate is read into the buffer (one read)
//      and tested: marked as deleted while hidden, refused by the filter, outside the scope;
//   4. re-seek the children of selective relations;
//   5. notify the clients with the move's code.
// The server's state is complete before step 4, so a client may move the server again from
// inside its notification.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/recordexpr.h"
#include "platform/dbf/serverorder.h"
#include "platform/runtime/error.h"

#include <cstring>
#include <stdexcept>

namespace dbf {

namespace L = layout;

std::uint32_t DbServer::knownCount() const {
    return dbf_->recordCount();
}

std::uint32_t DbServer::lastRec() {
    if (!used()) return 0;
    detail::guarded(rt::kGenRead, "lastRec", path(), [&] { dbf_->refreshCount(); });
    return dbf_->recordCount();
}

bool DbServer::deleted() const {
    if (!used() || eof_) return false;
    ensureLoaded();
    return !eof_ && buffer_[0] == L::kFlagDeleted;
}

// --- the raw moves -----------------------------------------------------------------------------

void DbServer::loadRecord(std::uint32_t recno) {
    loadPending_ = false;
    dbf_->readRecord(recno, buffer_.data());
    if (memosPending_) dropPendingMemos();
    std::memcpy(original_.data(), buffer_.data(), buffer_.size());
    recno_ = recno;
    eof_ = false;
    dirty_ = false;
    cursorSynced_ = false;
    Locks& locks = dbf_->locks();
    originalFresh_ = !isShared() || locks.holdsFile() || locks.holdsRecord(recno);
}

void DbServer::deferLoad(std::uint32_t recno) {
    if (memosPending_) dropPendingMemos();
    recno_ = recno;
    eof_ = false;
    dirty_ = false;
    cursorSynced_ = false;
    originalFresh_ = false;
    loadPending_ = true;
}

void DbServer::ensureLoaded() {
    if (!loadPending_) return;
    loadPending_ = false;
    if (!detail::guarded(rt::kGenRead, "goTo", path(), [&] { loadRecord(recno_); })) setEof();
}

void DbServer::setEof() {
    loadPending_ = false;
    recno_ = knownCount() + 1;
    eof_ = true;
    dirty_ = false;
    cursorSynced_ = false;
    originalFresh_ = false;
    std::memset(buffer_.data(), ' ', buffer_.size());
    std::memcpy(original_.data(), buffer_.data(), buffer_.size());
    if (memosPending_) dropPendingMemos();
}

bool DbServer::keyInScope(const std::string& key) const {
    return !scope_ || std::string_view(key).starts_with(*scope_);
}

bool DbServer::visible() {
    if (dbSettings().hideDeleted && buffer_[0] == L::kFlagDeleted) return false;
    if (scope_) {
        detail::ServerOrder* o = controlling();
        if (o == nullptr) return false;
        orderKey(*o, buffer_.data(), keyScratch_);
        if (!std::string_view(keyScratch_).starts_with(*scope_)) return false;
    }
    return !filter_ || filter_(*this);
}

// Reads a record an index names; a number beyond the table (an index ahead of the table or a
// damaged one) counts as a hidden record.
bool DbServer::tryLoad(std::uint32_t recno) {
    try {
        loadRecord(recno);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

bool DbServer::syncCursor() {
    if (cursorSynced_) return true;
    ensureLoaded();
    if (eof_) return false;
    detail::ServerOrder* o = controlling();
    // The index holds the keys of the record as written, which the original image shows.
    orderKey(*o, original_.data(), keyScratch_);
    NtxIndex& index = *o->index;
    if (!index.eof() && index.recno() == recno_ && index.key() == keyScratch_) {
        cursorSynced_ = true;
    } else {
        cursorSynced_ = index.locate(keyScratch_, recno_);
    }
    return cursorSynced_;
}

bool DbServer::stepOrder(bool forward) {
    detail::ServerOrder* o = controlling();
    NtxIndex& index = *o->index;
    // When the current record is not in the index (its key was changed by another program),
    // the cursor already stands on the entry that follows its place.
    bool onEntry = syncCursor();
    for (bool first = true;; first = false) {
        if (forward) {
            if (first && !onEntry) {
                if (index.eof()) return false;
            } else if (!index.next()) {
                return false;
            }
        } else if (!index.prev()) {
            return false;
        }
        if (!keyInScope(index.key())) return false;
        std::uint32_t recno = index.recno();
        if (tryLoad(recno) && visible()) {
            cursorSynced_ = true;
            return true;
        }
    }
}

bool DbServer::stepNatural(bool forward) {
    std::uint32_t r = recno_;
    for (;;) {
        if (forward) {
            ++r;
            if (r > knownCount() && r > dbf_->refreshCount()) return false;
        } else {
            if (r > knownCount() + 1) r = knownCount() + 1;
            if (r <= 1) return false;
            --r;
        }
        loadRecord(r);
        if (visible()) return true;
    }
}

void DbServer::topRaw() {
    bof_ = false;
    found_ = false;
    if (detail::ServerOrder* o = controlling()) {
        NtxIndex& index = *o->index;
        if (scope_)
            index.seek(*scope_);
        else
            index.goTop();
        while (!index.eof() && keyInScope(index.key())) {
            std::uint32_t recno = index.recno();
            if (tryLoad(recno) && visible()) {
                cursorSynced_ = true;
                return;
            }
            if (!index.next()) break;
        }
    } else {
        dbf_->refreshCount();
        for (std::uint32_t r = 1; r <= knownCount(); ++r) {
            loadRecord(r);
            if (visible()) return;
        }
    }
    setEof();
    bof_ = true;
}

void DbServer::bottomRaw() {
    bof_ = false;
    found_ = false;
    if (detail::ServerOrder* o = controlling()) {
        NtxIndex& index = *o->index;
        bool on = scope_ ? index.seek(*scope_, true) : index.goBottom();
        while (on && keyInScope(index.key())) {
            std::uint32_t recno = index.recno();
            if (tryLoad(recno) && visible()) {
                cursorSynced_ = true;
                return;
            }
            on = index.prev();
        }
    } else {
        for (std::uint32_t r = dbf_->refreshCount(); r >= 1; --r) {
            loadRecord(r);
            if (visible()) return;
        }
    }
    setEof();
    bof_ = true;
}

void DbServer::skipRaw(std::int64_t n) {
    found_ = false;
    bof_ = false;
    if (n == 0) {
        if (!eof_) loadRecord(recno_);
        return;
    }
    const bool ordered = controlling() != nullptr;
    if (n > 0) {
        if (eof_) return;
        for (; n > 0; --n) {
            if (!(ordered ? stepOrder(true) : stepNatural(true))) {
                setEof();
                return;
            }
        }
        return;
    }
    if (eof_) {
        // One step back from the end of file is the last visible record.
        bottomRaw();
        if (eof_) return;
        ++n;
    }
    for (; n < 0; ++n) {
        if (!(ordered ? stepOrder(false) : stepNatural(false))) {
            // Ran past the first visible record: stand on it with bof set.
            topRaw();
            bof_ = true;
            return;
        }
    }
}

void DbServer::seekRaw(const std::string& key, bool soft, bool last) {
    detail::ServerOrder* o = controlling();
    NtxIndex& index = *o->index;
    bof_ = false;
    found_ = false;
    auto landOn = [&](bool found) {
        std::uint32_t recno = index.recno();
        if (!keyInScope(index.key())) return false;
        if (!tryLoad(recno) || !visible()) return false;
        cursorSynced_ = true;
        found_ = found;
        return true;
    };
    if (last && index.seek(key, true)) {
        // The last visible record with the key, walking back over hidden ones.
        do {
            if (!std::string_view(index.key()).starts_with(key)) break;
            if (landOn(true)) return;
        } while (index.prev());
    }
    if (last && !soft) {
        setEof();
        return;
    }
    // The first visible record with the key; soft: else the next visible one after it. (After
    // a failed last seek every record with the key is hidden, so none of them is taken.)
    index.seek(key, false);
    while (!index.eof()) {
        bool match = std::string_view(index.key()).starts_with(key);
        if (!match && !soft) break;
        if (landOn(match)) return;
        if (!index.next()) break;
    }
    setEof();
}

// --- public moves ------------------------------------------------------------------------------

bool DbServer::goTop() {
    if (!beginRead()) return false;
    if (!detail::guarded(rt::kGenRead, "goTop", path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::GoTop);
    return true;
}

bool DbServer::goBottom() {
    if (!beginRead()) return false;
    if (!detail::guarded(rt::kGenRead, "goBottom", path(), [&] { bottomRaw(); })) setEof();
    afterMove(Notification::GoBottom);
    return true;
}

bool DbServer::skip(std::int64_t n) {
    if (!beginRead()) return false;
    if (!detail::guarded(rt::kGenRead, "skip", path(), [&] { skipRaw(n); })) setEof();
    afterMove(Notification::RecordChange);
    return true;
}

bool DbServer::goTo(std::uint32_t recno) {
    if (!beginRead()) return false;
    bool ok = detail::guarded(rt::kGenRead, "goTo", path(), [&] {
        bof_ = false;
        found_ = false;
        if (recno > knownCount()) dbf_->refreshCount();
        if (recno >= 1 && recno <= knownCount())
            deferLoad(recno);
        else
            setEof();
    });
    if (!ok) setEof();
    afterMove(Notification::RecordChange);
    return true;
}

bool DbServer::seek(const rt::Value& key, bool soft, bool last) {
    if (!used()) return false;
    detail::ServerOrder* o = controlling();
    if (o == nullptr && order_ != 0) {
        // The chosen index could not be opened (the handler was told then): the key is in no
        // order here, so nothing is found, rather than a record of another order.
        if (!beginRead()) return false;
        found_ = false;
        setEof();
        afterMove(Notification::RecordChange);
        return false;
    }
    if (o == nullptr) {
        rt::ErrorObject e =
            detail::tableError(rt::kGenNoOrder, "seek", path(), "seek needs a controlling order");
        detail::raiseTableError(e);
        return false;
    }
    std::string bytes = o->key.keyOfValue(key);
    if (!beginRead() || controlling() != o) return false;
    if (!detail::guarded(rt::kGenRead, "seek", o->path, [&] { seekRaw(bytes, soft, last); })) {
        found_ = false;
        setEof();
    }
    afterMove(Notification::RecordChange);
    return found_;
}

std::uint32_t DbServer::countVisible() {
    if (!used()) return 0;
    flush();
    if (!readUnderGates()) return 0;
    const std::uint32_t savedRecno = recno_;
    const bool savedEof = eof_, savedBof = bof_, savedFound = found_;
    std::uint32_t count = 0;
    detail::guarded(rt::kGenRead, "count", path(), [&] {
        count = 0;
        topRaw();
        while (!eof_) {
            ++count;
            skipRaw(1);
        }
    });
    detail::guarded(rt::kGenRead, "count", path(), [&] {
        if (savedEof || savedRecno > dbf_->refreshCount())
            setEof();
        else
            loadRecord(savedRecno);
    });
    bof_ = savedBof;
    found_ = savedFound;
    return count;
}

std::vector<std::uint32_t> DbServer::keyRecords(const rt::Value& key) {
    std::vector<std::uint32_t> records;
    detail::ServerOrder* o = controlling();
    if (!used() || o == nullptr) return records;
    flush();
    if (!readUnderGates()) return records;
    const std::string bytes = o->key.keyOfValue(key);
    NtxIndex& index = *o->index;
    detail::guarded(rt::kGenRead, "seek", o->path, [&] {
        records = index.recordsWithPrefix(bytes, scope_ ? std::string_view(*scope_) : "");
    });
    // The index cursor no longer stands on the current record.
    cursorSynced_ = false;
    return records;
}

void DbServer::readAhead(std::vector<std::uint32_t> ascending) {
    if (used()) dbf_->planReads(std::move(ascending));
}

// --- filters -----------------------------------------------------------------------------------

void DbServer::setFilter(RecordFilter filter, std::string text) {
    filter_ = std::move(filter);
    filterText_ = filter_ ? std::move(text) : std::string();
    ++serial_;
}

bool DbServer::setFilter(const std::string& expression, ExprScope scope) {
    if (!used()) return false;
    detail::FieldResolver resolver(dbf_->fields(), scope == ExprScope::Stored);
    std::optional<rt::Expression> compiled = rt::Expression::compileOrRaise(expression, resolver);
    if (!compiled) return false;
    filter_ = [e = std::move(*compiled)](DbServer& server) {
        server.ensureLoaded();
        detail::RecordSource source(server.dbf_->fields(), server.buffer_.data(),
                                    server.dbt_.get());
        return e.evalLogic(source);
    };
    filterText_ = expression;
    ++serial_;
    return true;
}

std::optional<rt::CompileError> DbServer::checkExpression(const std::string& expression,
                                                          ExprScope scope) const {
    if (!used()) return rt::CompileError{"the table is not open", 0, rt::kGenArgument};
    detail::FieldResolver resolver(dbf_->fields(), scope == ExprScope::Stored);
    rt::CompileResult result = rt::Expression::compile(expression, resolver);
    if (result.ok()) return std::nullopt;
    return result.error();
}

void DbServer::clearFilter() {
    filter_ = nullptr;
    filterText_.clear();
    ++serial_;
}

// --- selective relations -------------------------------------------------------------------------

bool DbServer::setSelectiveRelation(DbServer& child, const std::string& keyText) {
    if (!used() || !child.used() || &child == this) return false;
    if (child.controlling() == nullptr) {
        rt::ErrorObject e = detail::tableError(rt::kGenNoOrder, "setSelectiveRelation",
                                               child.path(), "the child table has no order");
        detail::raiseTableError(e);
        return false;
    }
    auto relation = std::make_unique<Relation>();
    relation->child = &child;
    rt::CompileError error;
    if (!relation->key.compile(keyText, dbf_->fields(), error)) {
        rt::ErrorObject e = detail::tableError(error.genCode != 0 ? error.genCode : rt::kGenSyntax,
                                               keyText, path(), error.message);
        e.subSystem = "EXPR";
        detail::raiseTableError(e);
        return false;
    }
    if (child.relationParent_ != nullptr) child.detachRelations();
    child.relationParent_ = this;
    relations_.push_back(std::move(relation));
    refreshChildren();
    return true;
}

void DbServer::clearRelation() {
    for (auto& r : relations_) {
        if (r->child == nullptr) continue;
        r->child->relationParent_ = nullptr;
        r->child->applyScope(std::nullopt);
    }
    relations_.clear();
}

void DbServer::refreshChildren() {
    if (relations_.empty()) return;
    ensureLoaded();
    // A child's notification may end a relation: walk the children by pointer, not the list.
    std::vector<DbServer*> children;
    std::vector<std::string> keys;
    for (auto& r : relations_) {
        std::string key;
        r->key.build(buffer_.data(), key, dbt_.get());
        children.push_back(r->child);
        keys.push_back(std::move(key));
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Only a child that still follows this server: a notification may have ended the
        // relation or even destroyed the child (compared by address, never touched then).
        bool following = false;
        for (const auto& r : relations_) following = following || r->child == children[i];
        if (following) children[i]->applyScope(std::move(keys[i]));
    }
}

void DbServer::applyScope(std::optional<std::string> scope) {
    if (!used()) return;
    flush();
    scope_ = std::move(scope);
    if (!detail::guarded(rt::kGenRead, "relation", path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::RecordChange);
}

}  // namespace dbf
