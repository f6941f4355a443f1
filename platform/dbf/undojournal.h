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
// it names must be a plain ".dbf" name of one of the group's folders.
//
// Not thread-safe: one object belongs to one change.

#include "platform/dbf/fileio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbf::detail {

class UndoJournal {
public:
    // Makes the journal afresh at path (running, no entries) and holds its owner byte. Throws
    // IoError (EBUSY while someone else has it open for a moment).
    static std::unique_ptr<UndoJournal> create(FileSystem& fs, const std::string& path);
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
    // the file) or appended, and every hash the change wrote it with.
    struct Record {
        bool appended = false;
        std::uint64_t beforeAt = 0;
        std::uint16_t length = 0;
        std::vector<std::uint64_t> written;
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
