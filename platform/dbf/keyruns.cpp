// Sorted runs of an index build's keys in a work file, and their merge.
#include "platform/dbf/keyruns.h"

#include "platform/dbf/formaterror.h"

#include <algorithm>
#include <cstring>

namespace dbf::detail {

namespace {

// Runs are written, and read back, in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 256 * 1024;

// Puts the number together from its lowest byte up, whatever the machine's byte order: bytes 01 02
// 00 00 give 513.
std::uint32_t recnoOf(const unsigned char* entry) {
    return static_cast<std::uint32_t>(entry[0]) | static_cast<std::uint32_t>(entry[1]) << 8 |
           static_cast<std::uint32_t>(entry[2]) << 16 | static_cast<std::uint32_t>(entry[3]) << 24;
}

}  // namespace

KeyRuns::KeyRuns(std::unique_ptr<File> file, std::size_t keySize, bool unique, std::size_t memory)
    : file_(std::move(file)),
      keySize_(keySize),
      entrySize_(keySize + 4),
      unique_(unique),
      memory_(memory),
      last_(keySize + 4) {}

KeyRuns::~KeyRuns() = default;

// The run's offset is noted before written_ moves on, so it names the place of its first entry.
void KeyRuns::add(NtxSortedEntries& run) {
    const std::size_t n = run.size();
    const std::size_t perPiece = std::max<std::size_t>(1, kPieceBytes / entrySize_);
    std::vector<unsigned char> piece(std::min(n, perPiece) * entrySize_);
    runs_.push_back({written_, n});
    run.rewind();
    for (std::size_t i = 0; i < n; i += perPiece) {
        const std::size_t m = std::min(perPiece, n - i);
        // No overBase: the buffer is used again for each piece and still holds the keys of the one
        // before.
        run.next(m, piece.data(), entrySize_, false);
        file_->writeAt(written_, piece.data(), m * entrySize_);
        written_ += m * entrySize_;
    }
}

// A unique index is counted by running the whole merge once, which leaves it at its end: rewind()
// has to come before next().
void KeyRuns::close() {
    std::uint64_t all = 0;
    for (const Run& r : runs_) all += r.count;
    size_ = static_cast<std::size_t>(all);
    if (!unique_) return;
    // Only the first record of each key stays: as many as the merge gives.
    rewind();
    std::size_t given = 0;
    while (take(last_.data())) ++given;
    size_ = given;
}

void KeyRuns::rewind() {
    readers_.clear();
    heap_.clear();
    given_ = false;
    // Each run gets an equal share of the memory, but room for one entry at least. With 1 MiB, 8
    // runs and entries of 24 bytes the share is 131072 bytes, cut below to 5461 whole entries
    // (131064 bytes), so that no entry is split between two fills.
    const std::size_t perReader = std::clamp<std::size_t>(
        memory_ / std::max<std::size_t>(1, runs_.size()), entrySize_, kPieceBytes);
    readers_.reserve(runs_.size());
    for (const Run& r : runs_) {
        Reader reader;
        reader.run = r;
        reader.buffer.resize(perReader / entrySize_ * entrySize_);
        readers_.push_back(std::move(reader));
        // An empty run keeps its reader but stays out of the heap, whose items are indexes into
        // readers_.
        if (fill(readers_.back())) heap_.push_back(readers_.size() - 1);
    }
    for (std::size_t i = heap_.size() / 2; i-- > 0;) heapDown(i);
}

bool KeyRuns::fill(Reader& reader) {
    const std::uint64_t left = reader.run.count - reader.read;
    if (left == 0) return false;
    const std::size_t m =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, reader.buffer.size() / entrySize_));
    const std::uint64_t offset = reader.run.offset + reader.read * entrySize_;
    if (file_->readAt(offset, reader.buffer.data(), m * entrySize_) != m * entrySize_) {
        throw FormatError(file_->path(), "a run of sorted keys ends early");
    }
    reader.read += m;
    reader.at = 0;
    // Both at and filled count bytes, while read counts entries.
    reader.filled = m * entrySize_;
    return true;
}

// Equal keys go by record number, compared as a number: byte by byte, 256 (00 01) would come
// before 1 (01 00).
bool KeyRuns::before(const unsigned char* a, const unsigned char* b) const {
    const int c = std::memcmp(a + 4, b + 4, keySize_);
    if (c != 0) return c < 0;
    return recnoOf(a) < recnoOf(b);
}

void KeyRuns::heapDown(std::size_t i) {
    const std::size_t n = heap_.size();
    for (;;) {
        std::size_t smallest = i;
        for (std::size_t child : {2 * i + 1, 2 * i + 2}) {
            if (child < n &&
                before(readers_[heap_[child]].current(), readers_[heap_[smallest]].current())) {
                smallest = child;
            }
        }
        if (smallest == i) return;
        std::swap(heap_[i], heap_[smallest]);
        i = smallest;
    }
}

bool KeyRuns::take(unsigned char* out) {
    // Runs hold the entries of records of their own, so that no entry comes twice; in a unique
    // index a key that came already from another run is left out.
    while (!heap_.empty()) {
        Reader& r = readers_[heap_[0]];
        const unsigned char* e = r.current();
        // Among equal keys the lowest record comes first, so that is the one kept. Until given_ is
        // set, last_ holds no entry to compare with.
        const bool again = unique_ && given_ && std::memcmp(e + 4, last_.data() + 4, keySize_) == 0;
        if (!again) {
            // Copied before the reader moves on, as a refill overwrites the buffer e points into.
            std::memcpy(out, e, entrySize_);
            // close() passes last_ itself as out.
            if (out != last_.data()) std::memcpy(last_.data(), e, entrySize_);
            given_ = true;
        }
        r.at += entrySize_;
        if (r.at == r.filled && !fill(r)) {
            // A finished run gives its place at the top to the heap's last item, which then sinks
            // to where it belongs.
            heap_[0] = heap_.back();
            heap_.pop_back();
        }
        if (!heap_.empty()) heapDown(0);
        if (!again) return true;
    }
    return false;
}

// The flag is ignored, as take() writes whole entries.
void KeyRuns::next(std::size_t count, unsigned char* out, std::size_t stride, bool) {
    for (std::size_t j = 0; j < count; ++j, out += stride) {
        if (!take(out)) throw FormatError(file_->path(), "the runs of sorted keys end early");
    }
}

}  // namespace dbf::detail
