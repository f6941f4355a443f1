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
#include <vector>

namespace dbf::detail {

struct ServerOrder {
    std::unique_ptr<NtxIndex> index;
    KeyBuilder key;
    std::string path;       // as resolved when opened
    std::string name;       // file name without folder and extension
    bool lockFree = false;  // exclusive table: nobody else writes, no index locks needed
    // The index file's own lock, attached to the index's file by installReadLock in a shared table.
    IndexLock lock;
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

// Runs the work of one index's change (a record's remove and insert, an append's insert) under
// that index file's own lock, exclusive, taken just before and given back right after, so that a
// change never holds one index's lock while it waits for another's. It waits briefly for another
// writer; when the lock stays taken the handler gets a lock error (41) with retry. Errors of the
// work itself go to the handler as writes (24) with retry. False when the handler answered
// Default. An exclusive table takes no lock (nobody else has its indexes open); a run of writes
// holds the lock already (keepIndexLocksForRun) and keeps it.
bool underIndexLock(ServerOrder& order, FunctionRef<void()> work);

// Takes back what a change did to one index, under its lock again (waiting briefly, without
// asking the handler). False when that could not be done.
bool undoUnderIndexLock(ServerOrder& order, FunctionRef<void()> work);

// A run of writes keeps the lock of every index of the server (that is not lock-free) from
// keepIndexLocksForRun to releaseIndexLocksForRun. The locks are taken in the order of the index
// files' paths, which every server of the table shares, so that two runs never hold one index
// each while they wait for the other's. False (nothing held) when one stays taken.
bool keepIndexLocksForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders);
void releaseIndexLocksForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders);
// Whether a run of writes keeps the lock of the index file at this path.
bool heldForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders, const std::string& path);

// The key expression the program declares for an index file when it differs from the stored
// one (blanks and case aside); empty when it declares none or the same.
std::string otherDeclaredKey(const std::string& indexPath, std::string_view stored);

// Whether no other open file has this file open: this one can hold the in-use byte exclusively
// for a moment (it holds it shared again afterwards).
bool aloneWith(File& file);

// Keeps the read lock and the cache size of an index as a table server wants them (FORMAT.md,
// "Index lock"): in a shared table the index file's own lock, shared, for pages read from the
// file, and pages read without it counting only while no writer elsewhere holds it. Not while
// this server holds it exclusively itself (its own change reads the pages it is changing).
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
