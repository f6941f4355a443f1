#pragma once
// An optional capability of a dbf::File: views of byte ranges that follow the file's contents
// as other open files change them. NtxIndex asks for them (dynamic_cast of its File): it checks
// the update counter before each operation by reading memory instead of calling readAt, and,
// where the File offers a view to write, it writes its changed pages and header there instead
// of calling writeAt for each. It still reads pages with readAt, so that a file cut short by
// another program gives a short read, which is reported, rather than a fault.
//
// A File offers views only where that is safe: a view must show other writers' changes at once
// (not so on network shares, whose mappings may be stale), and what is written into it must
// reach the file as a write would. A File that cannot promise that simply does not offer the
// view; the index then calls readAt and writeAt. Touching a byte of a view beyond the end of
// the file faults, so the index touches only bytes it knows the file holds, and the engine
// never shortens a file that is open elsewhere (creating over a file needs it to itself, and a
// rebuild happens only while the table is used by nobody else). A program that ignores the
// in-use lock and cuts an open index file short would make touching the view fault.

#include <cstddef>
#include <cstdint>

namespace dbf {

class MappableFile {
public:
    virtual ~MappableFile() = default;
    // A view of [offset, offset + length) valid as long as the File lives, or nullptr when the
    // range cannot be viewed. Only for bytes the file holds now.
    virtual const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) = 0;
    // A read-only view of [offset, offset + length) that may reach beyond the end of the file:
    // bytes the file gains later show in it. Touching a byte the file does not hold faults, so
    // read it only through detail::readView (viewread.h). nullptr where no view is offered.
    virtual const unsigned char* mapGrowing(std::uint64_t offset, std::size_t length) {
        (void)offset;
        (void)length;
        return nullptr;
    }
    // A view of [offset, offset + length) to read and write, valid as long as the File lives,
    // or nullptr. The range may reach beyond the end of the file; writing into the view changes
    // the file as writeAt would but never makes it longer. Offered only for files opened for
    // writing, on file systems that overwrite bytes in place (where a write into a view cannot
    // fail for want of space, as it could where every write copies its block).
    virtual unsigned char* mapReadWrite(std::uint64_t offset, std::size_t length) {
        (void)offset;
        (void)length;
        return nullptr;
    }
    // Whether a page of a read-write view stays this process's to store into once it has been
    // read or stored into through the view: so where the system never writes the file's pages
    // to a disk (a RAM disk), and so never takes the write permission back from them. A store
    // into such a page costs no fault, where a write costs a system call.
    virtual bool viewStaysWritable() { return false; }
};

}  // namespace dbf
