#include "platform/dbf/faultyfilesystem.h"

#include <algorithm>
#include <cerrno>
#include <map>

namespace dbf {

namespace {

// One change to a file that no sync() has made durable yet, with what it replaced.
struct Change {
    enum class Kind { Write, Truncate };
    std::string path;
    Kind kind = Kind::Write;
    std::uint64_t offset = 0;  // write: where; truncate: the new size
    std::vector<std::uint8_t> newBytes;
    std::uint64_t oldSize = 0;
    std::vector<std::uint8_t> oldBytes;  // write: the bytes overwritten; truncate: bytes cut off
};

[[noreturn]] void fail(int code, const std::string& operation, const std::string& path,
                       const char* why) {
    throw IoError(code, operation, path, operation + " " + path + ": " + why);
}

std::vector<std::uint8_t> readRange(File& file, std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint8_t> bytes(to > from ? static_cast<std::size_t>(to - from) : 0);
    if (!bytes.empty()) bytes.resize(file.readAt(from, bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

struct FaultyFileSystem::State {
    Counters counters;
    int failWriteCountdown = 0;  // 0: off
    bool growthLimited = false;
    std::uint64_t growthLeft = 0;
    int crashCountdown = -1;  // -1: off
    bool crashed = false;
    std::uint64_t generation = 0;
    std::vector<Change> journal;

    void forget(const std::string& path) {
        std::erase_if(journal, [&](const Change& c) { return c.path == path; });
    }
};

namespace {

class FaultyFile final : public File {
public:
    FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultyFileSystem::State> state)
        : inner_(std::move(inner)), state_(std::move(state)), generation_(state_->generation) {}

    const std::string& path() const override { return inner_->path(); }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        alive("read");
        ++state_->counters.reads;
        return inner_->readAt(offset, buffer, n);
    }

    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        alive("write");
        ++state_->counters.writes;
        if (state_->failWriteCountdown > 0 && --state_->failWriteCountdown == 0) {
            fail(EIO, "write", path(), "injected write failure");
        }
        if (state_->crashCountdown == 0) {
            state_->crashed = true;
            state_->crashCountdown = -1;
            fail(EIO, "write", path(), "simulated crash");
        }
        if (state_->crashCountdown > 0) --state_->crashCountdown;

        std::uint64_t oldSize = inner_->size();
        std::size_t fits = n;
        if (state_->growthLimited && offset + n > oldSize) {
            std::uint64_t limit = oldSize + state_->growthLeft;
            fits = limit > offset
                       ? static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - offset))
                       : 0;
        }
        if (fits > 0) {
            Change change;
            change.path = path();
            change.kind = Change::Kind::Write;
            change.offset = offset;
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            change.newBytes.assign(bytes, bytes + fits);
            change.oldSize = oldSize;
            change.oldBytes =
                readRange(*inner_, offset, std::min<std::uint64_t>(offset + fits, oldSize));
            inner_->writeAt(offset, data, fits);
            state_->journal.push_back(std::move(change));
            std::uint64_t end = offset + fits;
            if (state_->growthLimited && end > oldSize) state_->growthLeft -= end - oldSize;
        }
        if (fits < n) fail(ENOSPC, "write", path(), "injected disk full");
    }

    std::uint64_t size() override {
        alive("size");
        ++state_->counters.sizes;
        return inner_->size();
    }

    void truncate(std::uint64_t newSize) override {
        alive("truncate");
        Change change;
        change.path = path();
        change.kind = Change::Kind::Truncate;
        change.offset = newSize;
        change.oldSize = inner_->size();
        change.oldBytes = readRange(*inner_, newSize, change.oldSize);
        inner_->truncate(newSize);
        state_->journal.push_back(std::move(change));
    }

    void sync() override {
        alive("sync");
        ++state_->counters.syncs;
        inner_->sync();
        state_->forget(path());
    }

    bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        alive("lock");
        ++state_->counters.locks;
        return inner_->tryLock(offset, length, exclusive);
    }

    void unlock(std::uint64_t offset, std::uint64_t length) override {
        alive("unlock");
        ++state_->counters.locks;
        inner_->unlock(offset, length);
    }

private:
    void alive(const char* operation) const {
        if (state_->crashed || generation_ != state_->generation) {
            fail(EIO, operation, inner_->path(), "file of a crashed program");
        }
    }

    std::unique_ptr<File> inner_;
    std::shared_ptr<FaultyFileSystem::State> state_;
    std::uint64_t generation_;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(FileSystem& inner)
    : inner_(inner), state_(std::make_shared<State>()) {}

FaultyFileSystem::~FaultyFileSystem() = default;

void FaultyFileSystem::failWriteNumber(int n) {
    state_->failWriteCountdown = n;
}

void FaultyFileSystem::limitGrowth(std::uint64_t bytes) {
    state_->growthLimited = true;
    state_->growthLeft = bytes;
}

void FaultyFileSystem::crashAfterWrites(int n) {
    state_->crashCountdown = n;
}

bool FaultyFileSystem::crashed() const {
    return state_->crashed;
}

std::size_t FaultyFileSystem::unsyncedChanges() const {
    return state_->journal.size();
}

void FaultyFileSystem::clearFaults() {
    state_->failWriteCountdown = 0;
    state_->growthLimited = false;
    state_->growthLeft = 0;
    state_->crashCountdown = -1;
}

void FaultyFileSystem::recover(const std::function<bool(std::size_t)>& keep) {
    std::map<std::string, std::unique_ptr<File>> files;
    auto fileFor = [&](const std::string& path) -> File* {
        auto it = files.find(path);
        if (it != files.end()) return it->second.get();
        if (!inner_.exists(path)) return nullptr;
        return (files[path] = inner_.open(path, OpenMode::ReadWrite)).get();
    };
    const auto& journal = state_->journal;
    // Back to the synced state: undo every change, newest first ...
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        File* file = fileFor(it->path);
        if (!file) continue;
        if (it->kind == Change::Kind::Write) {
            if (!it->oldBytes.empty())
                file->writeAt(it->offset, it->oldBytes.data(), it->oldBytes.size());
            file->truncate(it->oldSize);
        } else {
            file->truncate(it->oldSize);
            if (!it->oldBytes.empty())
                file->writeAt(it->offset, it->oldBytes.data(), it->oldBytes.size());
        }
    }
    // ... then let the chosen changes survive, in the order they were made.
    for (std::size_t i = 0; keep && i < journal.size(); ++i) {
        if (!keep(i)) continue;
        File* file = fileFor(journal[i].path);
        if (!file) continue;
        if (journal[i].kind == Change::Kind::Write) {
            file->writeAt(journal[i].offset, journal[i].newBytes.data(),
                          journal[i].newBytes.size());
        } else {
            file->truncate(journal[i].offset);
        }
    }
    state_->journal.clear();
    state_->crashed = false;
    ++state_->generation;
    clearFaults();
}

const FaultyFileSystem::Counters& FaultyFileSystem::counters() const {
    return state_->counters;
}

void FaultyFileSystem::resetCounters() {
    state_->counters = Counters{};
}

std::unique_ptr<File> FaultyFileSystem::open(const std::string& path, OpenMode mode) {
    if (state_->crashed) fail(EIO, "open", path, "file system of a crashed program");
    Change change;
    bool journalCreate = mode == OpenMode::Create;
    if (journalCreate) {
        change.path = path;
        change.kind = Change::Kind::Truncate;
        change.offset = 0;
        if (inner_.exists(path)) {
            auto old = inner_.open(path, OpenMode::ReadOnly);
            change.oldSize = old->size();
            change.oldBytes = readRange(*old, 0, change.oldSize);
        }
    }
    auto file = std::make_unique<FaultyFile>(inner_.open(path, mode), state_);
    if (journalCreate) state_->journal.push_back(std::move(change));
    return file;
}

bool FaultyFileSystem::exists(const std::string& path) {
    return inner_.exists(path);
}

void FaultyFileSystem::remove(const std::string& path) {
    inner_.remove(path);
    state_->forget(path);
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    inner_.rename(from, to);
    state_->forget(to);
    for (auto& change : state_->journal) {
        if (change.path == from) change.path = to;
    }
}

std::string FaultyFileSystem::resolve(const std::string& path) {
    return inner_.resolve(path);
}

}  // namespace dbf
