#pragma once
// One open DBF table in the dBASE III layout (FORMAT.md): header, field descriptors and
// fixed-length records, read and written as raw bytes. Values, code pages, memo texts and
// indexes are the business of the layers above; this class keeps the file sound.
//
// Sharing. A table opened Shared may be changed by other programs at any moment. Reading a
// record then costs one read of the file and nothing else, or on a local disk, once the table
// has read a few hundred records, not even that: the record is copied from a shared mapping of
// the file, which shows every writer's change at once (a file cut short under the mapping makes
// the copy fall back to the read); the record count is read again
// from the header when it matters: on refreshCount() (the caller's go-bottom), when a record
// beyond the known count is asked for, and under the append lock before every append. A table
// opened Exclusive holds the exclusive in-use lock, so nobody else can open it; it keeps the
// count and reads records in blocks.
//
// Writing. Record writes go straight to the file, each record in one write; locking is the
// caller's duty (locks()). An append writes the record (and the end-of-file byte) first and the
// header's record count after it, both under the append lock, so that no reader ever counts a
// record whose bytes are not there. With durable() on, the record is synced before the count is
// written: after a crash the count may miss the last record but never exceeds the records on
// disk. A failed append takes its bytes back and leaves the old count in force; bytes beyond the
// count that an interrupted append left are cut before the next append and at an exclusive open,
// except whole records, which no append writes over (hiddenRecords()).
//
// Not thread-safe: one object belongs to one thread. (A long planned pass reads ahead on threads
// of its own, plannedreads.h; they only read the file, and end with the pass.)

#include "platform/dbf/fileio.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/recordimage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

namespace detail {
class PlannedReader;
}

// An append refused because the file holds whole records beyond the header's count, which it
// would write over (FORMAT.md, "Record count and appends").
class HiddenRecordsError : public std::runtime_error {
public:
    HiddenRecordsError(const std::string& path, std::uint32_t count);
    std::uint32_t count() const { return count_; }

private:
    std::uint32_t count_;
};

// A date as the table header stores it. Years outside 1900..2155 do not fit and are clamped.
struct HeaderDate {
    int year = 1900;
    int month = 1;
    int day = 1;
    friend bool operator==(const HeaderDate&, const HeaderDate&) = default;
};

// A field as a caller describes it for a new table. The name is taken in capitals. D, L and M
// fields get their fixed lengths (8, 1, 10) whatever length is given; C fields may be up to
// 65535 bytes long (stored with the decimals byte as the high byte of the length).
struct FieldSpec {
    std::string name;
    char type = 'C';
    std::uint16_t length = 0;
    std::uint8_t decimals = 0;
};

// A field of an open table. offset is the position of its first byte in the record; byte 0 of
// every record is the deleted flag.
struct Field {
    std::string name;
    char type = 'C';
    std::uint16_t length = 0;
    std::uint8_t decimals = 0;
    std::uint32_t offset = 0;
};

enum class Access {
    Shared,     // read and write; others may open, read and write it too
    Exclusive,  // read and write; opening fails with IoError(EBUSY) while anyone else has it open
    ReadOnly,   // shared, reads only
};

struct TableOptions {
    Access access = Access::Shared;
    // Today's date for the header. The engine never reads the system clock itself: without
    // this function the date in the header stays as it is (and a new table gets 1900-01-01).
    std::function<HeaderDate()> today;
    // Sync the record before the count is written on append (see above). A bulk append may
    // switch this off and call sync() once at the end.
    bool durable = true;
};

class DbfFile {
public:
    // Opens an existing table, the name resolved case-insensitively in its folder. Throws
    // FormatError when the file is damaged or not a dBASE III table, IoError when it cannot be
    // opened (EBUSY: another program or window has it open exclusively, or Exclusive was asked
    // for and someone else has it open; LockProtocolError, an IoError with EACCES: a program
    // version that locks differently works on it, lockprotocol.h).
    static std::unique_ptr<DbfFile> open(FileSystem& fs, const std::string& path,
                                         const TableOptions& options = {});
    // Creates an empty table, replacing an existing file of that name (whose case it keeps);
    // fails with IoError(EBUSY) when that file is open anywhere. Throws std::invalid_argument
    // for a field list that cannot be stored. The memo file is not created here (DbtFile).
    static std::unique_ptr<DbfFile> create(FileSystem& fs, const std::string& path,
                                           const std::vector<FieldSpec>& fields,
                                           const TableOptions& options = {});
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::string& path() const;
    Access access() const { return access_; }
    std::uint8_t signature() const { return signature_; }
    HeaderDate lastUpdate() const { return date_; }
    std::uint16_t headerLength() const { return headerLength_; }
    std::uint16_t recordLength() const { return recordLength_; }
    // The code-page mark of the header (byte 29), as read; the engine reads text as code page
    // 858 whatever it says. A copy of the table writes the mark of its source into the new file.
    std::uint8_t languageDriver() const { return languageDriver_; }
    void writeLanguageDriver(std::uint8_t mark);
    const std::vector<Field>& fields() const { return fields_; }
    // Index of the field with this name ignoring case, or -1.
    int fieldIndex(std::string_view name) const;
    // True when the table has memo fields and so needs its DBT file.
    bool hasMemo() const;

    // The record count as last read. refreshCount() reads it again from the header of a shared
    // table (records counted by another writer whose bytes are not all there yet are left out
    // until they are); in an exclusive table it costs nothing.
    std::uint32_t recordCount() const { return count_; }
    std::uint32_t refreshCount();

    // Records are numbered from 1. A number beyond the known count makes the count be read
    // again; a record that still does not exist throws std::out_of_range.
    // readRecord copies recordLength() bytes into buffer.
    void readRecord(std::uint32_t recno, std::uint8_t* buffer);
    // Asks the processor to bring the record's bytes near, where the table is read through its
    // view; a hint only, which never fails nor reads beyond the view.
    void prefetchRecord(std::uint32_t recno) const;
    // Copies up to count records from first on into buffer (count × recordLength() bytes) with
    // one read; returns how many it copied (fewer at the end of the table).
    std::uint32_t readRecords(std::uint32_t first, std::uint32_t count, std::uint8_t* buffer);
    void writeRecord(std::uint32_t recno, const std::uint8_t* data);
    // The image of writing after over before (recordLength() bytes each) into record recno, when
    // a kill may cut that write short between two pages (recordimage.h): the part image, or with
    // whole the whole image; nothing for a record that lies within one page or waits in memory
    // (and no part image for a record across several boundaries).
    std::optional<detail::RecordImage> imageOfWrite(std::uint32_t recno, const std::uint8_t* before,
                                                    const std::uint8_t* after, bool whole) const;

    // Shared tables: the caller is about to read these records, in ascending order, once each.
    // Neighbouring ones are then read with one read per stretch of the file instead of one per
    // record; on a large table that is the difference between a few dozen reads of a megabyte
    // and tens of thousands of scattered ones. A record this table holds locked is still read
    // on its own, and the table's own writes go into what was read. An empty list ends the pass.
    void planReads(std::vector<std::uint32_t> ascending);
    bool isDeleted(std::uint32_t recno);
    void setDeleted(std::uint32_t recno, bool deleted);
    // Fills recordLength() bytes with a live record whose fields are all blank.
    void blankRecord(std::uint8_t* buffer) const;

    // Appends a record of recordLength() bytes; returns its number, or nothing when another
    // table holds the append lock or the file lock (nothing was written; try again later).
    std::optional<std::uint32_t> append(const std::uint8_t* data);

    // Exclusive tables only: appended records are collected in memory and written in blocks
    // of 64 KiB, each block with one write of the header's count after it, so that a bulk load
    // costs one write per block instead of two per record. Records not written yet are read and
    // changed in memory; flushAppends() writes them, and so do readRecords, writeCopy, sync and
    // closing. A block write that fails takes its records back (the count stays with the
    // records on disk) and throws. Off by default; a shared table ignores it.
    void setBufferedAppends(bool on) { bufferAppends_ = on; }
    void flushAppends();

    // Appended records still waiting in memory (exclusive tables with buffered appends).
    std::uint32_t pendingAppends() const {
        return static_cast<std::uint32_t>(pending_.size() / recordLength_);
    }

    // Takes back the record this object appended last (recno must be the last record): the count
    // goes back first, then its bytes are cut, so that a crash in between leaves nothing counted
    // that should not be. The caller of a shared table still holds the append lock it appended
    // under. Throws std::logic_error for another record.
    void takeBackAppend(std::uint32_t recno);

    // Cuts the bytes that follow the last counted record (the remains of an append that was
    // interrupted, which another xBase program might count) and puts the end-of-file byte back.
    // Without wholeRecordsToo the whole records that follow the count stay (hiddenRecords()) and
    // only what follows them goes. A shared table's caller holds the append lock; an exclusive
    // open does this by itself, keeping whole records. Returns whether anything was cut.
    bool cutBeyondCount(bool wholeRecordsToo = true);

    // Whole records that the file holds beyond the header's count (each one as long as a record,
    // beginning with a deletion flag, every field readable for its type), where no append in flight
    // explains them: none while another writer holds the append lock. An append refuses to write
    // over them (HiddenRecordsError); takeInHiddenRecords() makes them part of the table. Costs no
    // call to the file system when the file ended at the count when it was opened.
    std::uint32_t hiddenRecords();
    // Raises the count over the hidden records (exclusive tables only); returns how many.
    std::uint32_t takeInHiddenRecords();

    // Writes the table as a pack leaves it (liveRecords: the records not marked as deleted, in
    // order) or as a zap leaves it (no records) into out, an empty file: the header bytes as
    // they stand with the count and the date set anew, the records, the end-of-file byte. This
    // table is not changed; the caller replaces the file by the copy (DbServer renames it over
    // the table, so that a crash leaves the old table or the new one). Returns the records written.
    std::uint32_t writeCopy(File& out, bool liveRecords);

    // Writes the last-update date into the header now.
    void writeHeaderDate(const HeaderDate& date);
    void setToday(std::function<HeaderDate()> today);
    bool durable() const { return durable_; }
    void setDurable(bool durable) { durable_ = durable; }
    void sync();

    Locks& locks() { return locks_; }
    // The open file, for a replacement that renames a new table over it while this table holds
    // it (tablereplace.h) and reads it meanwhile.
    File& file() { return *file_; }

    // Turns the shared in-use lock into an exclusive one for a while (pack, zap of a table
    // opened shared): false when anyone else has the file open. endExclusiveUse() goes back to
    // the shared lock.
    bool tryExclusiveUse();
    void endExclusiveUse();

private:
    DbfFile(std::unique_ptr<File> file, const TableOptions& options);
    void readHeader();
    void requireWritable(const char* operation) const;
    std::uint64_t recordOffset(std::uint32_t recno) const;
    void requireRecord(std::uint32_t recno);
    void stampDate();
    HeaderDate todayOrStored() const;
    void writeCountAndDate(std::uint32_t count, const HeaderDate& date);
    struct HeaderCount {
        std::uint32_t counted = 0;   // as the header says
        std::uint32_t complete = 0;  // of those, the records whose bytes are all in the file
        std::uint64_t fileSize = 0;
    };
    HeaderCount readCountFromHeader();
    // The count as readCountFromHeader() gives it, without reading the header while this table
    // has held the append lock without a break since it last read or appended: nobody else
    // can append meanwhile, so the count is the one it knows.
    HeaderCount countUnderAppendLock();
    void knowCountUnderAppendLock(const HeaderCount& count);
    std::uint32_t countOnDisk() const { return pending_.empty() ? count_ : pendingFirst_ - 1; }
    // The whole records (detail::wholeRecord of hiddenrecords.h, which defines this) from record
    // counted + 1 on in a file of size bytes.
    std::uint32_t wholeRecordsBeyond(std::uint32_t counted, std::uint64_t size);
    // Throws HiddenRecordsError when whole records follow the count in a file of size bytes.
    void refuseOverHidden(std::uint32_t counted, std::uint64_t size);
    const std::uint8_t* cachedRecord(std::uint32_t recno);
    void updateCache(std::uint32_t recno, std::uint32_t from, const std::uint8_t* bytes,
                     std::uint32_t n);
    void dropCache();

    // Shared tables: copies bytes the file holds from the mapping; false where there is none
    // or it faulted, and the caller reads the file instead.
    bool readFromView(std::uint64_t offset, void* buffer, std::size_t n);

    std::unique_ptr<File> file_;
    Locks locks_;
    Access access_;
    std::function<HeaderDate()> today_;
    bool durable_;
    // Whether this object wrote into the file since its last sync (true at first, so that a
    // sync before any write of ours still reaches the disk).
    bool unsynced_ = true;
    void writeFile(std::uint64_t offset, const void* data, std::size_t n);
    void truncateFile(std::uint64_t size);
    void syncFile();
    bool dateStamped_ = false;

    std::uint8_t signature_ = 0;
    HeaderDate date_;
    std::uint32_t count_ = 0;
    std::uint64_t sizeAtOpen_ = 0;
    bool beyondChecked_ = false;             // exclusive: nothing beyond the count to overwrite
    std::optional<HeaderCount> knownCount_;  // see countUnderAppendLock()
    std::uint64_t knownCountTaking_ = 0;     // the taking of the append lock it was known in
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
    std::uint8_t languageDriver_ = 0;
    std::vector<Field> fields_;

    bool buffered(std::uint32_t recno) const { return !pending_.empty() && recno >= pendingFirst_; }
    std::uint8_t* pendingRecord(std::uint32_t recno) {
        return pending_.data() + std::size_t{recno - pendingFirst_} * recordLength_;
    }

    // Exclusive tables with buffered appends: records appended but not written yet.
    bool bufferAppends_ = false;
    std::vector<std::uint8_t> pending_;
    std::uint32_t pendingFirst_ = 0;

    // Shared tables: a mapping of the file's first 4 GiB, made once the table has read
    // kReadsBeforeView records.
    static constexpr std::uint64_t kViewLength = std::uint64_t{1} << 32;
    static constexpr std::uint32_t kReadsBeforeView = 256;
    const std::uint8_t* view_ = nullptr;
    bool viewTried_ = false;
    std::uint32_t readsWithoutView_ = 0;

    // Shared tables during a planned pass: the records still to come and the stretch read last.
    bool readPlanned(std::uint32_t recno, std::uint8_t* buffer);
    // A gap of up to a memory page between planned records is read through; a wider one costs
    // more to copy than a read of its own (one contract in fourteen of a large table otherwise
    // reads the whole file).
    static constexpr std::uint64_t kPlannedGapBytes = 4 * 1024;
    static constexpr std::uint64_t kPlannedBlockBytes = 1024 * 1024;
    // Where the stretch that begins with plan_[from] ends: one past its last planned record.
    std::size_t planStretchEnd(std::size_t from) const;
    // A plan of this many records or more is read ahead on a thread of its own, where the file
    // allows it (plannedreads.h); a shorter one reads its stretches as they are asked for.
    static constexpr std::size_t kPlanReadOnThread = 1024;
    std::vector<std::uint32_t> plan_;
    std::size_t planNext_ = 0;
    std::vector<std::uint8_t> planBlock_;
    std::uint32_t planFirst_ = 0;
    std::uint32_t planRecords_ = 0;

    // Exclusive tables only: one aligned block of records.
    std::vector<std::uint8_t> cache_;
    std::uint32_t cacheFirst_ = 0;
    std::uint32_t cacheRecords_ = 0;

    // Last, so that its thread ends before anything it reads goes.
    std::unique_ptr<detail::PlannedReader> planner_;
};

}  // namespace dbf
