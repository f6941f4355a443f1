// Scratch memory taken by mmap, in huge pages where it is large, to spare the page faults.
#include "platform/dbf/bigbuffer.h"

#include "platform/dbf/machine.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <utility>

namespace dbf::detail {

namespace {

constexpr std::size_t kMapFrom = 64 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Works for any unit above zero, not just powers of two: 70000 bytes in pages of 4096 become 18
// pages, 73728 bytes.
std::size_t roundUp(std::size_t n, std::size_t unit) {
    return (n + unit - 1) / unit * unit;
}

}  // namespace

BigBuffer::BigBuffer(std::size_t bytes, Fill fill) {
    if (bytes == 0) return;
    // Small blocks come from calloc, which zeroes them; mapped_ stays null, and release() tells
    // the two kinds apart by that.
    if (bytes < kMapFrom) {
        data_ = static_cast<unsigned char*>(std::calloc(bytes, 1));
        if (data_ == nullptr) throw std::bad_alloc();
        size_ = bytes;
        return;
    }
    const bool huge = bytes >= kHugePage;
    const std::size_t unit = huge ? kHugePage : static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = roundUp(bytes, unit);
    // Huge pages need an aligned block: map one unit more and give back what lies outside.
    const std::size_t span = huge ? length + kHugePage : length;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<unsigned char*>(p);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        // Example for 3 MB asked for: length is 4 MB and span 6 MB. If the mapping starts 1 MB
        // past a 2 MB boundary, head is 1 MB and tail 1 MB; if it starts on a boundary, head is 0
        // and tail 2 MB.
        const std::size_t head = roundUp(address, kHugePage) - address;
        if (head != 0) ::munmap(p, head);
        start += head;
        const std::size_t tail = span - head - length;
        if (tail != 0) ::munmap(start + length, tail);
        ::madvise(start, length, MADV_HUGEPAGE);
    }
#ifdef MADV_POPULATE_WRITE
    // One call fills in every page; when the kernel refuses, the pages fault in one by one.
    bool filling = false;
    if (fill == Fill::OnAThread && processorsForThisProgram() > 1) {
        try {
            // Captures the address and length by value, not the object, so the thread keeps
            // working when the BigBuffer is moved meanwhile.
            filler_ = std::thread([start, length] {
                for (std::size_t end = length; end > 0;) {
                    const std::size_t from = end > kHugePage ? end - kHugePage : 0;
                    if (::madvise(start + from, end - from, MADV_POPULATE_WRITE) != 0) return;
                    end = from;
                }
            });
            filling = true;
        } catch (const std::system_error&) {
            // No thread to spare: the pages are filled in here.
        }
    }
    if (!filling) ::madvise(start, length, MADV_POPULATE_WRITE);
#else
    (void)fill;
#endif
    // Keeps the rounded length for munmap, while size_ reports the bytes asked for.
    mapped_ = start;
    mappedSize_ = length;
    data_ = start;
    size_ = bytes;
}

BigBuffer::~BigBuffer() {
    release();
}

// The block keeps its address and only changes owner. The source is left empty, so its destructor
// gives nothing back.
BigBuffer::BigBuffer(BigBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mappedSize_(std::exchange(other.mappedSize_, 0)),
      filler_(std::move(other.filler_)) {}

// The old block is released first, which also joins its thread: assigning to a std::thread that is
// still joinable would end the program.
BigBuffer& BigBuffer::operator=(BigBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        filler_ = std::move(other.filler_);
    }
    return *this;
}

void BigBuffer::release() {
    // Must come before munmap, or the thread could still be filling in addresses that no longer
    // belong to this block.
    if (filler_.joinable()) filler_.join();
    if (mapped_ != nullptr)
        ::munmap(mapped_, mappedSize_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = nullptr;
    mappedSize_ = 0;
}

}  // namespace dbf::detail
