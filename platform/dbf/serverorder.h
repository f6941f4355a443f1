#pragma once
// Inside of DbServer: one open index with its compiled key, and one selective relation. Only
// the dbserver*.cpp files include this.

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/ntxindex.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dbf::detail {

struct ServerOrder {
    std::unique_ptr<NtxIndex> index;
    KeyBuilder key;
    std::string path;       // as resolved when opened
    std::string name;       // file name without folder and extension
    bool lockFree = false;  // exclusive table: nobody else writes, no index locks needed
    // The server holds the index's write lock for a run of writes (holdWriteLocks): changes go
    // in without taking it, and reads need no shared lock beside it (which would take the place
    // of the exclusive one, the locks being the open file's).
    bool writeHeld = false;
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

// Runs work under the index's write lock (an exclusive lock on layout::kNtxWriteLockOffset of the
// index file), waiting briefly for another writer; when the lock stays taken for a few seconds
// the handler gets a lock error (41) with retry. Returns false when the handler answered Default.
// Errors of the work itself go to the handler as writes (24) with retry.
bool underIndexLock(ServerOrder& order, FunctionRef<void()> work);

// Takes the write lock of an index file, waiting briefly for another writer, without asking the
// handler: for repairs and for taking back a change that failed. True when it is held.
bool lockIndexBriefly(File& file);

// Gives the write lock of an index file back on every way out.
class IndexUnlock {
public:
    explicit IndexUnlock(File* file) : file_(file) {}
    ~IndexUnlock();
    IndexUnlock(const IndexUnlock&) = delete;
    IndexUnlock& operator=(const IndexUnlock&) = delete;

private:
    File* file_;  // null: nothing to give back
};

// The key expression the program declares for an index file when it differs from the stored
// one (blanks and case aside); empty when it declares none or the same.
std::string otherDeclaredKey(const std::string& indexPath, std::string_view stored);

// Whether no other open file has this file open: this one can hold the in-use byte exclusively
// for a moment (it holds it shared again afterwards).
bool aloneWith(File& file);

// Keeps the read lock and the cache size of an index as a table server wants them (the lock is
// taken only in a shared table).
void installReadLock(ServerOrder& order);

// The folder of a path, for syncing it after a rename ("" for a bare file name).
std::string folderOf(const std::string& path);

}  // namespace dbf::detail

namespace dbf {

struct DbServer::Relation {
    DbServer* child = nullptr;
    detail::KeyBuilder key;
};

}  // namespace dbf
