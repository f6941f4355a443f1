#pragma once
// A dbf::File and a dbf::FileSystem that hand every call on to the real ones: a test derives
// from them and changes only the calls it is about.

#include "platform/dbf/fileio.h"

#include <memory>
#include <string>
#include <utility>

namespace dbftest {

class ForwardingFile : public dbf::File {
public:
    explicit ForwardingFile(std::unique_ptr<dbf::File> inner) : inner_(std::move(inner)) {}
    const std::string& path() const override { return inner_->path(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        return inner_->readAt(offset, buffer, n);
    }
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        inner_->writeAt(offset, data, n);
    }
    std::uint64_t size() override { return inner_->size(); }
    void truncate(std::uint64_t newSize) override { inner_->truncate(newSize); }
    void sync() override { inner_->sync(); }
    bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        return inner_->tryLock(offset, length, exclusive);
    }
    void unlock(std::uint64_t offset, std::uint64_t length) override {
        inner_->unlock(offset, length);
    }
    bool lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        return inner_->lockedElsewhere(offset, length, exclusive);
    }
    bool readsFromAnyThread() const override { return inner_->readsFromAnyThread(); }
    std::uint64_t nameCount() override { return inner_->nameCount(); }
    // The file underneath, for a file system call that acts on this open file.
    dbf::File& wrapped() { return *inner_; }

protected:
    dbf::File& inner() { return *inner_; }

private:
    std::unique_ptr<dbf::File> inner_;
};

class ForwardingFileSystem : public dbf::FileSystem {
public:
    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        return wrap(inner_.open(path, mode));
    }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    void remove(const std::string& path) override { inner_.remove(path); }
    void rename(const std::string& from, const std::string& to) override {
        inner_.rename(from, to);
    }
    void renameOverHeld(const std::string& from, const std::string& to, dbf::File& held) override {
        auto* wrapper = dynamic_cast<ForwardingFile*>(&held);
        inner_.renameOverHeld(from, to, wrapper != nullptr ? wrapper->wrapped() : held);
    }
    void syncFolder(const std::string& folder) override { inner_.syncFolder(folder); }
    std::string resolve(const std::string& path) override { return inner_.resolve(path); }

protected:
    // The file a test's calls go through; by default the real one.
    virtual std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) { return file; }

private:
    dbf::FileSystem& inner_ = dbf::realFileSystem();
};

}  // namespace dbftest
