// Reading memos from the DBT file and writing each new memo to fresh blocks at the file's end.
#include "platform/dbf/dbtfile.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/formaterror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace dbf {

namespace L = layout;

namespace {

constexpr std::uint32_t kReadChunk = 8 * L::kMemoBlockSize;

std::uint32_t blocksFor(std::uint64_t bytes) {
    return static_cast<std::uint32_t>((bytes + L::kMemoBlockSize - 1) / L::kMemoBlockSize);
}

}  // namespace

DbtFile::DbtFile(std::unique_ptr<File> file, const TableOptions& options)
    : file_(std::move(file)), locks_(*file_), access_(options.access), durable_(options.durable) {}

DbtFile::~DbtFile() {
    try {
        locks_.unlockAll();
    } catch (...) {
        // Closing the file releases every lock anyway.
    }
}

std::unique_ptr<DbtFile> DbtFile::open(FileSystem& fs, const std::string& path,
                                       const TableOptions& options) {
    std::string real = fs.resolve(path);
    auto mode = options.access == Access::ReadOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite;
    std::unique_ptr<DbtFile> memo(new DbtFile(fs.open(real, mode), options));
    if (options.access == Access::Exclusive && !Locks::takeExclusiveUse(*memo->file_)) {
        throw IoError(EBUSY, "open", real, "open " + real + ": the memo file is in use elsewhere");
    }
    if (memo->file_->size() < L::kMemoBlockSize) {
        throw FormatError(real, "memo file is shorter than its header block");
    }
    return memo;
}

std::unique_ptr<DbtFile> DbtFile::create(FileSystem& fs, const std::string& path,
                                         const TableOptions& options) {
    if (options.access == Access::ReadOnly) {
        throw std::invalid_argument("a memo file cannot be created read-only");
    }
    std::string real = fs.resolve(path);
    std::unique_ptr<DbtFile> memo(new DbtFile(fs.open(real, OpenMode::Create), options));
    if (options.access == Access::Exclusive && !Locks::takeExclusiveUse(*memo->file_)) {
        throw IoError(EBUSY, "create", real,
                      "create " + real + ": the memo file is in use elsewhere");
    }
    std::vector<std::uint8_t> header(L::kMemoBlockSize, 0);
    detail::putU32(header.data() + L::kMemoOffNextFree, 1);
    memo->file_->writeAt(0, header.data(), header.size());
    memo->file_->sync();
    return memo;
}

const std::string& DbtFile::path() const {
    return file_->path();
}

void DbtFile::requireWritable(const char* operation) const {
    if (access_ == Access::ReadOnly) {
        throw IoError(EBADF, operation, path(),
                      std::string(operation) + " " + path() + ": the memo file is open read-only");
    }
}

std::string DbtFile::read(std::uint32_t block) {
    if (block == 0) return {};
    // The text grows only by what was read, so a read never holds more than the file has, and
    // it gives up after the longest memo there may be (with its end mark).
    const std::uint64_t start = std::uint64_t{block} * L::kMemoBlockSize;
    const std::uint64_t limit = std::uint64_t{L::kMaxMemoLength} + 1;
    std::string text;
    std::vector<char> chunk(kReadChunk);
    for (std::uint64_t at = start; at - start < limit;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit - (at - start)));
        const std::size_t got = file_->readAt(at, chunk.data(), want);
        if (got == 0 && at == start) {
            throw FormatError(path(), "memo block " + std::to_string(block) +
                                          " lies beyond the end of the memo file");
        }
        // The first 0x1A ends the memo, as the classic readers take it.
        const char* end =
            std::find(chunk.data(), chunk.data() + got, static_cast<char>(L::kMemoTerminator));
        text.append(chunk.data(), static_cast<std::size_t>(end - chunk.data()));
        if (end != chunk.data() + got) return text;
        if (got < want) {
            throw FormatError(path(), "memo at block " + std::to_string(block) +
                                          " has no end mark before the end of the file");
        }
        at += got;
    }
    throw FormatError(path(), "memo at block " + std::to_string(block) + " runs longer than " +
                                  std::to_string(L::kMaxMemoLength) + " bytes without an end mark");
}

std::optional<std::uint32_t> DbtFile::write(std::string_view text) {
    requireWritable("write memo");
    if (text.find(static_cast<char>(L::kMemoTerminator)) != std::string_view::npos) {
        throw std::invalid_argument("a memo text must not contain the byte 0x1A");
    }
    if (text.size() > L::kMaxMemoLength) {
        throw std::invalid_argument("a memo text may hold at most " +
                                    std::to_string(L::kMaxMemoLength) + " bytes");
    }
    if (text.empty()) return 0u;
    const bool shared = access_ != Access::Exclusive;
    const bool takeLock = shared && !locks_.holdsAppend();
    if (takeLock && !locks_.lockAppend()) return std::nullopt;
    AppendLockGuard guard(takeLock ? &locks_ : nullptr);
    return appendMemo(text);
}

std::uint32_t DbtFile::appendMemo(std::string_view text) {
    const std::uint64_t size = file_->size();
    // The memo goes to the first block after the end of the file, whatever the header says:
    // a next-free number below it is stale (a memo of another writer lies there), one beyond
    // it is damaged (nothing we or another tool writes leaves one there) and would put the memo
    // gigabytes into the file. Writing there keeps the user's text and mends the number, where
    // refusing would throw the record's change away and refuse every memo until a repair.
    const std::uint32_t nextFree = nextFreeBlock();
    const std::uint64_t block = std::max<std::uint64_t>(blocksFor(size), 1);
    const std::uint32_t need = blocksFor(text.size() + L::kMemoTerminatorSize);
    if (block + need > std::numeric_limits<std::uint32_t>::max()) {
        throw IoError(EFBIG, "write memo", path(),
                      "write memo " + path() + ": the memo file is full");
    }
    // Whole blocks, so that the next memo starts at a block boundary of a file without holes.
    std::vector<char> bytes(std::size_t{need} * L::kMemoBlockSize, 0);
    std::memcpy(bytes.data(), text.data(), text.size());
    std::memset(bytes.data() + text.size(), L::kMemoTerminator, L::kMemoTerminatorSize);
    const std::uint64_t at = block * L::kMemoBlockSize;
    std::uint8_t pointer[4];
    try {
        writeFile(at, bytes.data(), bytes.size());
        if (durable_) sync();
        detail::putU32(pointer, static_cast<std::uint32_t>(block + need));
        writeFile(L::kMemoOffNextFree, pointer, sizeof pointer);
    } catch (...) {
        try {
            truncateFile(size);
            detail::putU32(pointer, nextFree);
            writeFile(L::kMemoOffNextFree, pointer, sizeof pointer);
        } catch (...) {
            // The old next-free number still rules: at worst unused bytes follow the last memo.
        }
        throw;
    }
    return static_cast<std::uint32_t>(block);
}

std::uint32_t DbtFile::nextFreeBlock() {
    std::uint8_t raw[4];
    if (file_->readAt(L::kMemoOffNextFree, raw, sizeof raw) != sizeof raw) {
        throw FormatError(path(), "memo file is shorter than its header block");
    }
    return detail::getU32(raw);
}

void DbtFile::sync() {
    // A memo file this object wrote nothing into since its last sync has nothing of ours to
    // force.
    if (!unsynced_) return;
    file_->sync();
    unsynced_ = false;
}

void DbtFile::writeFile(std::uint64_t offset, const void* data, std::size_t n) {
    unsynced_ = true;
    file_->writeAt(offset, data, n);
}

void DbtFile::truncateFile(std::uint64_t size) {
    unsynced_ = true;
    file_->truncate(size);
}

}  // namespace dbf
