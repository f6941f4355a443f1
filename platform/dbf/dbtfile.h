#pragma once
// One open DBT memo file in the dBASE III layout (FORMAT.md): 512-byte blocks, block 0 holding
// the number of the next free block; a memo starts at the beginning of a block and ends with
// 0x1A 0x1A. The table's memo field holds the number of the memo's first block, or blanks for
// no memo (block number 0 here). Texts are raw bytes (code page 858), as stored.
//
// Allocation. A new memo goes to the first block after the end of the file, found under the
// memo file's append lock. The next-free number in the header is written past the memo for other
// tools but never trusted for placing: a stale one would overwrite memos, a damaged one far
// beyond the end would put the memo gigabytes into the file. The memo is written (and with
// durable on, synced) before the next-free number moves past it.
//
// No reuse. Every memo written goes to fresh blocks, never over the blocks of the memo it
// replaces: until the record that names the new memo is written, the record names the old memo,
// complete, so that a crash between the two leaves the record at its old state with its old
// text. The old blocks are left unused (pack does not reclaim them; a rebuild that copies the
// table does).

#include "platform/dbf/dbffile.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/locks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

class DbtFile {
public:
    // Opens an existing memo file; options.access and options.durable as for DbfFile. Throws
    // FormatError for a file shorter than its header block, IoError as DbfFile::open.
    static std::unique_ptr<DbtFile> open(FileSystem& fs, const std::string& path,
                                         const TableOptions& options = {});
    // Creates an empty memo file (replacing one of that name unless it is in use).
    static std::unique_ptr<DbtFile> create(FileSystem& fs, const std::string& path,
                                           const TableOptions& options = {});
    ~DbtFile();
    DbtFile(const DbtFile&) = delete;
    DbtFile& operator=(const DbtFile&) = delete;

    const std::string& path() const;

    // The memo starting at block (0: no memo, the empty text). Throws FormatError for a block
    // beyond the end of the file, a memo without its end mark before the end of the file, or
    // one longer than layout::kMaxMemoLength. Reads in chunks; never holds more than it read.
    std::string read(std::uint32_t block);

    // Stores text in fresh blocks and returns the block number for the memo field: 0 for the
    // empty text (no block is used). Returns nothing when another writer holds the memo file's
    // append lock (nothing written; try again later). A text with a 0x1A byte cannot be read
    // back whole, nor one longer than layout::kMaxMemoLength: both throw std::invalid_argument.
    std::optional<std::uint32_t> write(std::string_view text);

    // The next free block as the file says now.
    std::uint32_t nextFreeBlock();

    bool durable() const { return durable_; }
    void setDurable(bool durable) { durable_ = durable; }
    void sync();
    // The open file, as DbfFile::file().
    File& file() { return *file_; }

private:
    DbtFile(std::unique_ptr<File> file, const TableOptions& options);
    void requireWritable(const char* operation) const;
    std::uint32_t appendMemo(std::string_view text);

    std::unique_ptr<File> file_;
    Locks locks_;
    Access access_;
    bool durable_;
    bool unsynced_ = true;  // written by this object since its last sync (true at first)
    void writeFile(std::uint64_t offset, const void* data, std::size_t n);
    void truncateFile(std::uint64_t size);
};

}  // namespace dbf
