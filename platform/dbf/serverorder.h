#pragma once
// Inside of DbServer: one open index with its compiled key, and one selective relation. Only
// the dbserver*.cpp files include this.

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/ntxindex.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <exception>

namespace dbf::detail {

struct ServerOrder {
    std::unique_ptr<NtxIndex> index;
    KeyBuilder key;
    std::string path;       // as resolved when opened
    std::string name;       // file name without folder and extension
    bool lockFree = false;  // exclusive table: nobody else writes, no index locks needed
    // Set when the key text could not be compiled and the creator gave a key function: the
    // keys come from the function, called with the server showing the record.
    KeyFunction function;
    // An index that was asked for but could not be opened (missing, empty, damaged, refused)
    // and whose refusal the handler let pass: it keeps its place, so that the orders after it
    // keep their numbers. It has no file (index is null), is never written, and choosing it
    // gives record order, in which a seek finds nothing.
    bool placeholder = false;
    // A placeholder whose file exists: it misses this server's writes. Every change names it
    // in the change marker and leaves the slot dirty, so that the next open rebuilds it.
    bool leftOut = false;
};

// The table's index lock for one change of its indexes (an exclusive lock on
// layout::kIndexLockOffset of the table file), taken once for every index the change touches.
// An exclusive table takes none: nobody else writes its indexes.
class IndexChange {
public:
    // With handOver, the lock is left to the release of the record lock that follows the change
    // at once (Locks gives both back in one call); otherwise the change gives it back itself.
    IndexChange(Locks& locks, bool lockFree, const std::string& tablePath, bool handOver)
        : locks_(locks), tablePath_(tablePath), lockFree_(lockFree), handOver_(handOver) {}
    ~IndexChange();
    IndexChange(const IndexChange&) = delete;
    IndexChange& operator=(const IndexChange&) = delete;

    // Runs the work of one index under the lock, which is taken at the first index, waiting
    // briefly for another writer; when it stays taken for a few seconds the handler gets a lock
    // error (41) with retry. Errors of the work itself go to the handler as writes (24) with
    // retry. Returns false when the handler answered Default.
    bool run(ServerOrder& order, FunctionRef<void()> work);
    // Whether the lock is held, so that taking back what the change did needs no lock of its own.
    bool held() const { return lockFree_ || taken_ || locks_.indexesKeptForRun(); }

private:
    Locks& locks_;
    const std::string& tablePath_;
    bool lockFree_;
    bool handOver_;
    bool taken_ = false;
    int exceptions_ = std::uncaught_exceptions();
};

// Takes the table's index lock exclusively, waiting briefly for another writer, without asking
// the handler: for repairs. True when it is held.
bool lockIndexesBriefly(Locks& locks);

// Gives the table's index lock back on every way out.
class IndexesUnlock {
public:
    explicit IndexesUnlock(Locks* locks) : locks_(locks) {}
    ~IndexesUnlock();
    IndexesUnlock(const IndexesUnlock&) = delete;
    IndexesUnlock& operator=(const IndexesUnlock&) = delete;

private:
    Locks* locks_;  // null: nothing to give back
};

// The key expression the program declares for an index file when it differs from the stored
// one (blanks and case aside); empty when it declares none or the same.
std::string otherDeclaredKey(const std::string& indexPath, std::string_view stored);

// Whether no other open file has this file open: this one can hold the in-use byte exclusively
// for a moment (it holds it shared again afterwards).
bool aloneWith(File& file);

// Keeps the read lock and the cache size of an index as a table server wants them: the table's
// index lock, shared, taken only in a shared table and not while the table holds it exclusively
// (its own change reads the pages it is changing).
void installReadLock(ServerOrder& order, Locks& locks);

// The folder of a path, for syncing it after a rename ("" for a bare file name).
std::string folderOf(const std::string& path);

}  // namespace dbf::detail

namespace dbf {

struct DbServer::Relation {
    DbServer* child = nullptr;
    detail::KeyBuilder key;
};

}  // namespace dbf
