#pragma once
// A file system on which a change over several tables cannot reach its commit point: the write of
// the committed mark into an undo journal (<anchor>.dbu) fails as on a full disk, after every
// table of the change was written. Everything else goes to the real files.

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/fileio.h"
#include "tests/platform/dbf/forwardingfile.h"

#include <cerrno>
#include <memory>
#include <string>

namespace testsupport {

class FailingCommitPoint final : public dbftest::ForwardingFileSystem {
public:
    // How often the mark was refused.
    int refused = 0;

private:
    class Journal final : public dbftest::ForwardingFile {
    public:
        Journal(std::unique_ptr<dbf::File> file, int* refused)
            : ForwardingFile(std::move(file)), refused_(refused) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset == dbf::layout::kUndoOffState && n == 1 &&
                *static_cast<const std::uint8_t*>(data) == dbf::layout::kUndoCommitted) {
                ++*refused_;
                throw dbf::IoError(ENOSPC, "write", path(), "write " + path() + ": disk full");
            }
            ForwardingFile::writeAt(offset, data, n);
        }

    private:
        int* refused_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        const std::string& path = file->path();
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".dbu") != 0) return file;
        return std::make_unique<Journal>(std::move(file), &refused);
    }
};

}  // namespace testsupport
