#pragma once
// An optional capability of a dbf::File: a read-only view of a byte range that follows the
// file's contents as other open files change them. NtxIndex asks for a view of its header page
// (dynamic_cast of its File) and then checks the update counter before each operation by
// reading memory instead of calling readAt.
//
// A File offers the view only where that is safe: the view must stay readable for the File's
// whole life even when another program shortens the file (a plain shared mapping of a file
// that is truncated elsewhere faults on access), and it must show other writers' changes at
// once (not so on network shares, whose mappings may be stale). A File that cannot promise
// both simply does not implement this interface; the index then reads the header with readAt.

#include <cstddef>
#include <cstdint>

namespace dbf {

class MappableFile {
public:
    virtual ~MappableFile() = default;
    // A view of [offset, offset + length) valid as long as the File lives, or nullptr when the
    // range cannot be viewed. Bytes beyond the file's end read as zero.
    virtual const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) = 0;
};

}  // namespace dbf
