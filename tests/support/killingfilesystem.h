#pragma once
// The real file system for a child process that is to die at a chosen moment: the n-th rename
// or the n-th folder sync ends the process (exit code 9) before it happens, as a kill there
// would. Tests fork, let the child run an operation over it and look at what the kill left.
//
// It can also count the steps of one table's files only: every rename and removal of a file whose
// name begins with one of `prefixes` (compared in lower case) is a step, and the stepToDieAt-th
// ends the process before it happens. These are the moments at which a kill can leave the table
// and its companions under their names in another state; between two of them a kill leaves the
// same names, and at most one more work file beside them, which the same repair removes.
//
// And the writes into files: every write (or cut) of a file whose name begins with one of
// `writePrefixes` is counted apart, and the writeToDieAt-th ends the process before it happens:
// the moments at which a kill leaves a save that writes several tables between two of its writes.

#include <unistd.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"
#include "tests/platform/dbf/forwardingfile.h"

namespace testsupport {

class KillingFileSystem final : public dbf::FileSystem {
public:
    int renameToDieAt = 0;      // 0: never
    int folderSyncToDieAt = 0;  // 0: never
    std::vector<std::string> prefixes;
    int stepToDieAt = 0;  // 0: never
    // Syncs of files and folders reach the disk. They only matter for a power loss, not for a
    // kill: a test that kills leaves them out and saves their time.
    bool realSyncs = true;
    std::vector<std::string> writePrefixes;
    int writeToDieAt = 0;  // 0: never

    // The steps of the prefixes' files made so far, and for each the file it acts on (a
    // rename's target), in lower case.
    int steps() const { return steps_; }
    const std::vector<std::string>& stepFiles() const { return stepFiles_; }
    // The writes of the writePrefixes' files made so far, and for each the file it wrote, in
    // lower case.
    int writes() const { return writes_; }
    const std::vector<std::string>& writeFiles() const { return writeFiles_; }

    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        std::unique_ptr<dbf::File> file = real_.open(path, mode);
        const bool watched = watchesWrites(path);
        if (realSyncs && !watched) return file;
        return std::make_unique<WatchedFile>(std::move(file), realSyncs, watched ? this : nullptr);
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    void remove(const std::string& path) override {
        step(path, path);
        real_.remove(path);
    }
    void rename(const std::string& from, const std::string& to) override {
        if (++renames_ == renameToDieAt) ::_exit(9);
        if (!step(from, to)) step(to, to);
        real_.rename(from, to);
    }
    void renameOverHeld(const std::string& from, const std::string& to, dbf::File& held) override {
        if (++renames_ == renameToDieAt) ::_exit(9);
        if (!step(from, to)) step(to, to);
        auto* mine = dynamic_cast<WatchedFile*>(&held);
        real_.renameOverHeld(from, to, mine != nullptr ? mine->wrapped() : held);
    }
    void syncFolder(const std::string& folder) override {
        if (++folderSyncs_ == folderSyncToDieAt) ::_exit(9);
        if (realSyncs) real_.syncFolder(folder);
    }
    std::string resolve(const std::string& path) override { return real_.resolve(path); }

private:
    // A file whose syncs do nothing (unless they are real) and whose writes are counted (when
    // watched); everything else, its views included, goes to the real file.
    class WatchedFile final : public dbftest::ForwardingFile, public dbf::MappableFile {
    public:
        WatchedFile(std::unique_ptr<dbf::File> real, bool realSyncs, KillingFileSystem* counting)
            : ForwardingFile(std::move(real)),
              views_(dynamic_cast<dbf::MappableFile*>(&inner())),
              anyThread_(inner().writesFromAnyThread() && counting == nullptr),
              realSyncs_(realSyncs),
              counting_(counting) {}
        void sync() override {
            if (realSyncs_) ForwardingFile::sync();
        }
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (counting_ != nullptr) counting_->written(path());
            ForwardingFile::writeAt(offset, data, n);
        }
        void truncate(std::uint64_t newSize) override {
            if (counting_ != nullptr) counting_->written(path());
            ForwardingFile::truncate(newSize);
        }
        bool writesFromAnyThread() const override { return anyThread_; }
        const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override {
            return views_ != nullptr ? views_->mapReadOnly(offset, length) : nullptr;
        }
        const unsigned char* mapGrowing(std::uint64_t offset, std::size_t length) override {
            return views_ != nullptr ? views_->mapGrowing(offset, length) : nullptr;
        }
        unsigned char* mapReadWrite(std::uint64_t offset, std::size_t length) override {
            return views_ != nullptr ? views_->mapReadWrite(offset, length) : nullptr;
        }
        bool viewStaysWritable() override {
            return views_ != nullptr && views_->viewStaysWritable();
        }

    private:
        dbf::MappableFile* views_;
        bool anyThread_;
        bool realSyncs_;
        KillingFileSystem* counting_;
    };

    bool watchesWrites(const std::string& path) const {
        const std::string name = lowerName(path);
        for (const std::string& prefix : writePrefixes)
            if (name.starts_with(prefix)) return true;
        return false;
    }
    void written(const std::string& path) {
        if (++writes_ == writeToDieAt) ::_exit(9);
        writeFiles_.push_back(lowerName(path));
    }

    static std::string lowerName(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    // Counts a step of a watched file (true), dying at the chosen one; the step is told by the
    // file it acts on.
    bool step(const std::string& path, const std::string& actsOn) {
        const std::string name = lowerName(path);
        for (const std::string& prefix : prefixes) {
            if (!name.starts_with(prefix)) continue;
            if (++steps_ == stepToDieAt) ::_exit(9);
            stepFiles_.push_back(lowerName(actsOn));
            return true;
        }
        return false;
    }

    dbf::FileSystem& real_ = dbf::realFileSystem();
    int renames_ = 0;
    int folderSyncs_ = 0;
    int steps_ = 0;
    int writes_ = 0;
    std::vector<std::string> stepFiles_;
    std::vector<std::string> writeFiles_;
};

}  // namespace testsupport
