#pragma once
// Stored on disk: the byte layout of DBF tables and DBT memo files, and the byte ranges that
// the engine locks. Reader and writer both take every offset and size from here; FORMAT.md
// beside this file explains them. All integers on disk are little-endian.

#include <cstdint>

namespace dbf::layout {

// ---- DBF table header (the first 32 bytes) ----------------------------------------------
inline constexpr std::uint8_t kSignaturePlain = 0x03;     // table without memo fields
inline constexpr std::uint8_t kSignatureWithMemo = 0x83;  // table with a DBT memo file

inline constexpr std::uint32_t kHeaderPrefixSize = 32;
inline constexpr std::uint32_t kOffSignature = 0;      // u8
inline constexpr std::uint32_t kOffUpdateYear = 1;     // u8, year - 1900
inline constexpr std::uint32_t kOffUpdateMonth = 2;    // u8, 1..12
inline constexpr std::uint32_t kOffUpdateDay = 3;      // u8, 1..31
inline constexpr std::uint32_t kOffRecordCount = 4;    // u32
inline constexpr std::uint32_t kOffHeaderLength = 8;   // u16
inline constexpr std::uint32_t kOffRecordLength = 10;  // u16
// u8: the code page of the text (language driver). Reading ignores it; a table we create gets
// the mark of code page 850, whose euro variant 858 the text is in.
inline constexpr std::uint32_t kOffLanguageDriver = 29;
inline constexpr std::uint8_t kLanguageDriverCp850 = 0x02;
inline constexpr int kUpdateYearBase = 1900;

// ---- Field descriptors (32 bytes each, from byte 32) ------------------------------------
inline constexpr std::uint32_t kDescriptorSize = 32;
inline constexpr std::uint32_t kDescOffName = 0;  // 11 bytes, capitals, NUL-padded
inline constexpr std::uint32_t kDescNameSize = 11;
inline constexpr std::uint32_t kMaxFieldNameLength = 10;
inline constexpr std::uint32_t kDescOffType = 11;      // one of the type letters below
inline constexpr std::uint32_t kDescOffLength = 16;    // u8
inline constexpr std::uint32_t kDescOffDecimals = 17;  // u8; high byte of the length for long C

inline constexpr char kTypeCharacter = 'C';
inline constexpr char kTypeNumeric = 'N';
inline constexpr char kTypeDate = 'D';
inline constexpr char kTypeLogical = 'L';
inline constexpr char kTypeMemo = 'M';

inline constexpr std::uint16_t kDateFieldLength = 8;     // "YYYYMMDD" or blanks
inline constexpr std::uint16_t kLogicalFieldLength = 1;  // "T", "F" or blank
inline constexpr std::uint16_t kMemoFieldLength = 10;    // first block, right-aligned digits

// After the last descriptor: the terminator and one NUL, so that header length is
// 32 + 32 × fields + 2. Tables written by other tools may omit the NUL (+ 1).
inline constexpr std::uint8_t kHeaderTerminator = 0x0D;
inline constexpr std::uint32_t kHeaderTrailerSize = 2;

// ---- Records ------------------------------------------------------------------------------
inline constexpr std::uint8_t kFlagLive = ' ';
inline constexpr std::uint8_t kFlagDeleted = '*';
inline constexpr std::uint8_t kEndOfFile = 0x1A;  // one byte after the last record
inline constexpr std::uint32_t kMaxRecordLength = 0xFFFF;

// ---- DBT memo file ------------------------------------------------------------------------
inline constexpr std::uint32_t kMemoBlockSize = 512;
inline constexpr std::uint32_t kMemoOffNextFree = 0;   // u32 in block 0: first unused block
inline constexpr std::uint8_t kMemoTerminator = 0x1A;  // a memo ends with two of them
inline constexpr std::uint32_t kMemoTerminatorSize = 2;
// The longest memo text the engine writes or reads. No note the program keeps comes near it; a
// block number that points into a run of zeros (a damaged field or file) would otherwise make a
// read run through gigabytes.
inline constexpr std::uint32_t kMaxMemoLength = 16 * 1024 * 1024;

// ---- Lock ranges ----------------------------------------------------------------------------
// Byte ranges far beyond the data of any real table, so that a lock never stands in the way of
// reading. Every lock is an open-file-description lock tried without waiting.
//
//   [kLockBase + recno]            exclusive, 1 byte: record lock (recno 1 .. kMaxLockedRecord)
//   [kAppendLockOffset]            exclusive, 1 byte: append lock (record number 0 never exists)
//   [kLockBase, + kFileLockLength) exclusive: file lock; covers every record and the append lock
//   [kInUseOffset]                 shared by every open file, exclusive for exclusive use and for
//                                  the probe before a file is removed, renamed or truncated
//   [kProtocolMarkOffset]          shared by every open file: the lock protocol it speaks (below)
//   [kFormerIndexLockOffset]       shared by every table opened shared or read-only (below)
//
// The memo file uses kAppendLockOffset of its own file for the allocation of new blocks; an NTX
// index file uses kNtxLockOffset of its own file (below).
inline constexpr std::uint64_t kLockBase = 1'000'000'000;
inline constexpr std::uint64_t kAppendLockOffset = kLockBase;
inline constexpr std::uint64_t kFileLockLength = 1'000'000'000;
inline constexpr std::uint32_t kMaxLockedRecord = 999'999'999;
inline constexpr std::uint64_t kInUseOffset = 2'000'000'000;
inline constexpr std::uint64_t kInUseLength = 1;

// In an NTX index file, as other xBase programs take it: exclusive while the index is being
// changed (one record's remove and insert, an append's insert, a rebuild), shared while its pages
// are read from the file. NtxIndex itself assumes that its writers are serialised; two programs
// holding locks on different records of one table would otherwise change the same index at once.
inline constexpr std::uint64_t kNtxLockOffset = kLockBase;
inline constexpr std::uint64_t kNtxLockLength = 1;

// The lock protocol a program speaks (lockprotocol.h): every file the engine opens holds a shared
// lock on kProtocolMarkBase + its protocol's number, taken before the in-use byte, in a range
// where other xBase programs lock nothing. Protocol 1, the former one, held no mark and locked
// kFormerIndexLockOffset of the table around every change of the table's indexes; protocol 2
// (this one) locks kNtxLockOffset of each index file instead, and holds the former byte shared in
// every table it has open, so that a writer of protocol 1 cannot change an index beside it.
inline constexpr std::uint64_t kProtocolMarkBase = 2'000'001'000;
inline constexpr std::uint64_t kProtocolMarkCount = 1000;  // protocols 0 … 999
inline constexpr std::uint64_t kLockProtocol = 2;
inline constexpr std::uint64_t kProtocolMarkOffset = kProtocolMarkBase + kLockProtocol;
inline constexpr std::uint64_t kFormerIndexLockOffset = kLockBase - 1;

// ---- Change marker (.dbj, FORMAT.md "Crash safety") -----------------------------------------
// Slot n of the marker lies at n × kJournalSlotSize; byte kJournalSlotLockBase + n of the marker
// is locked exclusively by the slot's owner for as long as it has the table open for writing.
//
//   [kJournalGateOffset]          exclusive while a pack or zap renames the table's files;
//                                 shared while a server opens the table
//   [kJournalSlotLockBase + n]    exclusive: slot n is owned
//   [kJournalRepairOffset]        exclusive while an opener looks for orphans and repairs them;
//                                 shared while a read-only opener reads what orphans name
//   [kJournalCountLockOffset]     exclusive while a writer raises the slot count (below)
inline constexpr std::uint32_t kJournalSlotSize = 1024;
inline constexpr std::uint32_t kJournalMaxSlots = 1024;
inline constexpr std::uint32_t kJournalOffState = 0;       // u8: kJournalClean or kJournalDirty
inline constexpr std::uint32_t kJournalOffAppended = 1;    // u8: kJournalAppended, else zero
inline constexpr std::uint8_t kJournalAppended = 'A';      // the owner has appended records
inline constexpr std::uint32_t kJournalOffListLength = 2;  // u16: bytes of the index names
// u32 in slot 0 alone: how many slots the marker holds (0: not said). Owners never write these
// bytes of their slots; a writer raises the count once its own slot is in the file.
inline constexpr std::uint32_t kJournalOffSlotCount = 4;
inline constexpr std::uint32_t kJournalOffList = 8;  // names, each ended by a NUL
inline constexpr std::uint8_t kJournalClean = 'C';   // any other byte but 'D' and 'G' reads clean
inline constexpr std::uint8_t kJournalDirty = 'D';
// The slot of a change over several tables that writes the table (changeset.h), from the change's
// enrolment of the table to its end; it names no index, and its bytes kJournalOffChange on hold
// the change's number (u64), the one its undo journal holds. Such a slot whose lock is free is a
// dead writer's change, which whoever meets it takes back before reading or writing on.
inline constexpr std::uint8_t kJournalInChange = 'G';
inline constexpr std::uint32_t kJournalOffChange = kJournalOffList;
inline constexpr std::uint64_t kJournalGateOffset = kLockBase;
inline constexpr std::uint64_t kJournalSlotLockBase = kLockBase + 1;
inline constexpr std::uint64_t kJournalRepairOffset = kJournalSlotLockBase + kJournalMaxSlots;
inline constexpr std::uint64_t kJournalCountLockOffset = kJournalRepairOffset + 1;

// The smallest page the system copies a write into a file in, letting a kill end the process
// between two pages; larger pages are multiples of it, so their boundaries are among its own.
inline constexpr std::uint64_t kRecordPageSize = 4096;

// The image of a record write that a kill may cut short (recordimage.h) ends the slot: the part
// before, the part after (each part-length bytes), then this head, so that it never meets the
// name list at the slot's start. Record number 0, or a check that does not match, means none. A
// writer's side file (<table>.<slot>.img) holds a whole image in the same form: the whole record
// before, the whole record after, the head.
inline constexpr std::uint32_t kJournalImageHeadSize = 32;
inline constexpr std::uint32_t kImageOffRecno = 0;        // u32
inline constexpr std::uint32_t kImageOffLength = 4;       // u16: the record length
inline constexpr std::uint32_t kImageOffPartStart = 6;    // u16: the part's offset in the record
inline constexpr std::uint32_t kImageOffPartLength = 8;   // u16
inline constexpr std::uint32_t kImageOffFirstCut = 10;    // u16: whole image's first cut, else 0
inline constexpr std::uint32_t kImageOffCheck = 12;       // u32: hash of parts and head, this zero
inline constexpr std::uint32_t kImageOffBeforeHash = 16;  // u64: hash of the whole old record
inline constexpr std::uint32_t kImageOffAfterHash = 24;   // u64: hash of the whole new record

// ---- Changes over several tables (.dbu, FORMAT.md "Crash safety") -------------------------------
// The gate of a group of tables changed together lies in the file of its anchor table, where no
// other program locks anything: a change holds it exclusively from its first write to its commit
// point, a reader that needs the tables as one holds it shared while it reads them.
inline constexpr std::uint64_t kChangeGateOffset = 2'000'002'000;
// The change's undo journal (<anchor>.dbu beside the anchor table): its writer holds this byte of
// the journal exclusively for as long as the change runs, and so does whoever takes a dead
// writer's change back.
inline constexpr std::uint64_t kUndoOwnerOffset = kLockBase;
// Head: kUndoMagic, then the state byte, then the change's number (u64, never 0; 0 in a journal
// of a build before it), which the change's slots in its tables' markers hold too; entries follow
// from kUndoHeadSize on.
inline constexpr char kUndoMagic[8] = {'D', 'B', 'U', 'N', 'D', 'O', '0', '1'};
inline constexpr std::uint32_t kUndoOffState = 8;
inline constexpr std::uint32_t kUndoOffChange = 16;
inline constexpr std::uint32_t kUndoHeadSize = 32;
inline constexpr std::uint8_t kUndoRunning = 'R';    // a change is being written
inline constexpr std::uint8_t kUndoCommitted = 'C';  // its commit point: every table as after
inline constexpr std::uint8_t kUndoTakenBack = 'U';  // every table as before
// An entry: kind, table number, payload length (u16), record number (u32), hash (u64), the
// payload, and a check (u32: the low half of the record hash over the entry before it).
inline constexpr std::uint32_t kUndoEntryHead = 16;
inline constexpr std::uint32_t kUndoEntryCheck = 4;
inline constexpr std::uint8_t kUndoTable = 'T';   // payload: folder number (u8), plain name
inline constexpr std::uint8_t kUndoBefore = 'B';  // payload: the record before; hash: as written
inline constexpr std::uint8_t kUndoAppend = 'A';  // hash: the record as appended
inline constexpr std::uint8_t kUndoWrite = 'W';   // hash: a later write of a record noted before
// Nothing reads more of a journal than this: a change of a few thousand records is a few MB.
inline constexpr std::uint64_t kUndoMaxBytes = 256ULL * 1024 * 1024;
inline constexpr std::uint32_t kUndoMaxTables = 32;
// Nor more records than this (the largest save, an allocation of tens of thousands of lines, stays
// far below): what reading a journal keeps in memory is bounded by it, not by the entries' count.
inline constexpr std::uint32_t kUndoMaxRecords = 1'000'000;

}  // namespace dbf::layout
