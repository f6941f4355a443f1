/*
 * Opens a table and its indexes, then changes or appends records with the locking done by hand.
 * Each index carries a compiled form of its own key expression, so keys are computed straight from
 * record bytes. Both operations take the table-side lock first, write the record, then visit the
 * indexes in the order given, locking one at a time, and release the table-side lock last. Every
 * lock is polled through one helper with a time limit.
 */
#include "otherprogram.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/ntxindex.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace dbftest {

namespace L = dbf::layout;

// An open index together with the key expression from its header, compiled against the table's
// fields.
struct OtherProgram::Index {
    std::unique_ptr<dbf::NtxIndex> index;
    dbf::detail::KeyBuilder key;
};

namespace {

// Tries a lock until it is had, with short pauses, for a few seconds at most.
bool waitFor(const std::function<bool()>& attempt) {
    // The limit is checked only after a failed attempt, so a free lock is taken at once and at
    // least one attempt is made.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!attempt()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

}  // namespace

OtherProgram::OtherProgram(const std::string& table, const std::vector<std::string>& indexes)
    : table_(dbf::DbfFile::open(dbf::realFileSystem(), table)) {
    for (const std::string& path : indexes) {
        auto entry = std::make_unique<Index>();
        auto file = dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite);
        // The header and root are read under the lock, as every page is.
        if (!waitFor([&] { return file->tryLock(L::kNtxLockOffset, L::kNtxLockLength, false); }))
            throw std::runtime_error("the index stays locked: " + path);
        // The pointer is moved into the index below, so this reference is what still reaches the
        // locked file for the unlock.
        dbf::File& raw = *file;
        entry->index = dbf::NtxIndex::open(std::move(file));
        raw.unlock(L::kNtxLockOffset, L::kNtxLockLength);
        rt::CompileError error;
        const dbf::NtxKeyInfo& info = entry->index->info();
        if (!entry->key.compile(info.expression, table_->fields(), error))
            throw std::runtime_error("key " + info.expression + ": " + error.message);
        entry->key.setGeometry(info.keySize, info.decimals);
        indexes_.push_back(std::move(entry));
    }
}

OtherProgram::~OtherProgram() = default;

bool OtherProgram::change(std::uint32_t recno,
                          const std::function<void(std::uint8_t* record)>& edit) {
    dbf::Locks& locks = table_->locks();
    if (!waitFor([&] { return locks.lockRecord(recno); })) return false;
    // The old bytes are kept because the entry to remove can only be found by the key they give.
    std::vector<std::uint8_t> before(table_->recordLength());
    table_->readRecord(recno, before.data());
    std::vector<std::uint8_t> after = before;
    edit(after.data());
    table_->writeRecord(recno, after.data());
    bool sound = true;
    std::string oldKey, newKey;
    for (auto& entry : indexes_) {
        entry->key.build(before.data(), oldKey, nullptr);
        entry->key.build(after.data(), newKey, nullptr);
        // An edit that leaves this key alone, say a new number under an index on the name, takes
        // no index lock and writes nothing there.
        if (oldKey == newKey) continue;
        dbf::File& file = entry->index->file();
        if (!waitFor([&] { return file.tryLock(L::kNtxLockOffset, L::kNtxLockLength, true); })) {
            sound = false;
            break;
        }
        // False when the old entry was not found; the remaining indexes are then left as they are,
        // though the record is already written.
        sound = entry->index->replace(oldKey, newKey, recno).removed;
        file.unlock(L::kNtxLockOffset, L::kNtxLockLength);
        if (!sound) break;
    }
    locks.unlockRecord(recno);
    return sound;
}

std::optional<std::uint32_t> OtherProgram::append(
    const std::function<void(std::uint8_t* record)>& fill) {
    dbf::Locks& locks = table_->locks();
    if (!waitFor([&] { return locks.lockAppend(); })) return std::nullopt;
    std::vector<std::uint8_t> record(table_->recordLength());
    table_->blankRecord(record.data());
    fill(record.data());
    std::optional<std::uint32_t> recno;
    try {
        recno = table_->append(record.data());
    } catch (...) {
        // Released before rethrowing, or other appenders would stay locked out.
        locks.unlockAppend();
        throw;
    }
    // Without a record number the loop ends at once and no index is touched.
    bool sound = recno.has_value();
    std::string key;
    for (auto& entry : indexes_) {
        if (!sound) break;
        entry->key.build(record.data(), key, nullptr);
        dbf::File& file = entry->index->file();
        if (!waitFor([&] { return file.tryLock(L::kNtxLockOffset, L::kNtxLockLength, true); })) {
            sound = false;
            break;
        }
        sound = entry->index->insert(key, *recno);
        file.unlock(L::kNtxLockOffset, L::kNtxLockLength);
    }
    locks.unlockAppend();
    if (!sound) return std::nullopt;
    return recno;
}

}  // namespace dbftest
