#pragma once
// The undo journal of a change over several tables (changeset.h; FORMAT.md "Crash safety"): a
// file <anchor>.dbu beside the group's anchor table that holds, before each write of the change
// reaches a table, what taking it back needs: the tables the change writes (by folder number and
// plain name), the record as it was before the change first overwrote it, the number of every
// record it appended, and the hash of every record as the change wrote it.
//
//     create() ──▶ running ('R') ── entries … ──▶ committed ('C') ──▶ removed
//                      │ the writer dies
//                      ▼
//                  settled by the next gate-taker, opener for writing or start:
//                  taken back ('U') ──▶ removed
//
// The file is untrusted input when it is read back: it is opened without following a link (a
// link, a second name of another file or no regular file is moved aside, and nothing it says is
// done), read within kUndoMaxBytes in chunks, and each entry counts only when its check holds and
// it is complete; the entries after the first that does not are what a kill cut short. A table
// it names must be a plain ".dbf" name of one of the group's folders. What reading keeps is
// bounded by kUndoMaxRecords records (a journal that names more is no journal of the program's)
// and two hashes a record, however many entries the file holds.
//
// Not thread-safe: one object belongs to one change.

#include "platform/dbf/fileio.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbf::detail {

class UndoJournal {
public:
    // Makes the journal afresh at path (running, no entries, the change's number in its head)
    // and holds its owner byte. Throws IoError (EBUSY while someone else has it open for a
    // moment).
    static std::unique_ptr<UndoJournal> create(FileSystem& fs, const std::string& path,
                                               std::uint64_t change = 0);
    // Opens the journal at path to look at it; nullptr when there is none, or when what stands
    // there is no regular file of one name (it is moved aside and told, see above).
    static std::unique_ptr<UndoJournal> open(FileSystem& fs, const std::string& path);
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    const std::string& path() const;
    // Whether a live change holds the journal (another open file holds its owner byte).
    bool ownedElsewhere();
    // Takes the owner byte (a settler of a dead writer's change); false when it is held.
    bool takeOwnership();
    // The state byte; 0 for a head that is not ours (magic wrong, or the file too short).
    std::uint8_t state();
    // The change's number in the head; 0 for a head that is not ours or names none.
    std::uint64_t change();
    void setState(std::uint8_t state);
    // Syncs what was written since the last sync (the folder too, once, after the file was made).
    void sync();
    bool unsynced() const { return unsynced_; }

    // Writing (the change's own journal). A table goes with the plain names of the indexes its
    // server keeps up to date (in the table's folder), which the taking back keeps up to date too.
    void addTable(int number, int folder, const std::string& name,
                  const std::vector<std::string>& indexes);
    void addBefore(int table, std::uint32_t recno, const std::uint8_t* before, std::size_t length,
                   std::uint64_t written);
    void addAppend(int table, std::uint32_t recno, std::uint64_t written);
    void addWrite(int table, std::uint32_t recno, std::uint64_t written);

    // Reading. A record the change touched: overwritten (before holds where its old bytes lie in
    // the file) or appended, and the hashes of the change's last two writes of it (the last
    // first). A record the change holds from its first write to its end is as the last write left
    // it, or as the one before when a kill cut the last short and the repair of the table's
    // change marker put it back; an earlier state of it is another writer's since.
    struct Record {
        bool appended = false;
        std::uint16_t length = 0;
        std::uint8_t writes = 0;  // how many hashes `written` holds
        std::uint64_t beforeAt = 0;
        std::array<std::uint64_t, 2> written{};
        void wrote(std::uint64_t hash) {
            written[1] = written[0];
            written[0] = hash;
            writes = std::uint8_t(std::min(2, writes + 1));
        }
    };
    struct Table {
        int folder = 0;
        std::string name;
        std::vector<std::string> indexes;  // plain names in the table's folder
    };
    struct Contents {
        std::map<int, Table> tables;  // by number
        std::map<std::pair<int, std::uint32_t>, Record> records;
        // Why the journal is no journal of ours ("" when it is): the entries are then not used.
        std::string foreign;
    };
    // Reads the entries (see above); folderCount: how many folders the group has.
    Contents read(std::size_t folderCount);
    // The before bytes of a record read() found.
    std::vector<std::uint8_t> before(const Record& record);

private:
    UndoJournal(FileSystem& fs, std::unique_ptr<File> file, bool made);
    void append(std::uint8_t kind, int table, std::uint32_t recno, std::uint64_t hash,
                const std::uint8_t* payload, std::size_t length);

    FileSystem& fs_;
    std::unique_ptr<File> file_;
    std::uint64_t end_ = 0;  // where the next entry goes
    bool owner_ = false;
    bool unsynced_ = false;
    bool folderUnsynced_ = false;  // made, its name not synced yet
    std::vector<std::uint8_t> scratch_;
};

}  // namespace dbf::detail
