// The test file system that fails writes, runs the disk full and loses unsynced data in a crash.
#include "platform/dbf/faultyfilesystem.h"

#include <algorithm>
#include <cerrno>
#include <map>

namespace dbf {

// A named namespace, not an anonymous one: the file system's State holds these, and a member
// of a type with internal linkage draws a warning wherever this file is compiled together with
// others.
namespace detail {

// One change to a file that no sync() has made durable yet, with what it replaced; or a rename
// that no syncFolder() has made durable yet. Files are named by an identity that follows them
// through renames.
struct Change {
    enum class Kind { Write, Truncate, Rename };
    std::uint64_t file = 0;
    Kind kind = Kind::Write;
    std::uint64_t offset = 0;  // write: where; truncate: the new size
    std::vector<std::uint8_t> newBytes;
    std::uint64_t oldSize = 0;
    std::vector<std::uint8_t> oldBytes;  // write: the bytes overwritten; truncate: bytes cut off
    // Rename: the names, and the file it replaced with its bytes at that moment.
    std::string from, to;
    // 0 means that the new name was free; identities start at 1, so no file has that number.
    std::uint64_t replaced = 0;
    std::vector<std::uint8_t> replacedBytes;
};

}  // namespace detail

namespace {

using detail::Change;

[[noreturn]] void fail(int code, const std::string& operation, const std::string& path,
                       const char* why) {
    throw IoError(code, operation, path, operation + " " + path + ": " + why);
}

std::vector<std::uint8_t> readRange(File& file, std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint8_t> bytes(to > from ? static_cast<std::size_t>(to - from) : 0);
    if (!bytes.empty()) bytes.resize(file.readAt(from, bytes.data(), bytes.size()));
    return bytes;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

// Shared by the file system and every FaultyFile it opened, so one journal, one crash and one set
// of countdowns hold for all files together. The journal is in order of time, which recover()
// relies on to undo backwards and replay forwards.
struct FaultyFileSystem::State {
    Counters counters;
    int failWriteCountdown = 0;  // 0: off
    bool growthLimited = false;
    std::uint64_t growthLeft = 0;
    int crashCountdown = -1;  // -1: off
    bool crashed = false;
    std::uint64_t generation = 0;
    std::vector<Change> journal;
    std::map<std::string, std::uint64_t> files;  // path -> identity
    std::uint64_t nextFile = 1;
    bool realSyncs = true;

    // Gives a path its number the first time it is seen; the journal refers to this number, so a
    // change still finds its file after a rename.
    std::uint64_t identityOf(const std::string& path) {
        auto it = files.find(path);
        if (it != files.end()) return it->second;
        return files[path] = nextFile++;
    }
    // The file's own changes become durable (or irrelevant); renames stay.
    void forgetData(std::uint64_t file) {
        std::erase_if(journal, [&](const Change& c) {
            return c.file == file && c.kind != Change::Kind::Rename;
        });
    }
};

namespace {

// Passes calls on to the real file after the check in alive(), and journals what changes the
// contents. Only writeAt() triggers the injected faults; truncations count neither towards them
// nor against the growth limit.
class FaultyFile final : public File {
public:
    FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultyFileSystem::State> state)
        : inner_(std::move(inner)),
          state_(std::move(state)),
          generation_(state_->generation),
          identity_(state_->identityOf(inner_->path())) {}

    const std::string& path() const override { return inner_->path(); }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        alive("read");
        ++state_->counters.reads;
        return inner_->readAt(offset, buffer, n);
    }

    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        alive("write");
        ++state_->counters.writes;
        // Reaching 0 also turns the fault off, so it strikes once: a countdown of 3 lets two
        // writes pass and fails the third. The failed write ends before the crash countdown below
        // and does not use it up.
        if (state_->failWriteCountdown > 0 && --state_->failWriteCountdown == 0) {
            fail(EIO, "write", path(), "injected write failure");
        }
        // The crashing write leaves no byte behind; the flag then makes later reads, writes and
        // syncs fail until recover().
        if (state_->crashCountdown == 0) {
            state_->crashed = true;
            state_->crashCountdown = -1;
            fail(EIO, "write", path(), "simulated crash");
        }
        if (state_->crashCountdown > 0) --state_->crashCountdown;

        std::uint64_t oldSize = inner_->size();
        std::size_t fits = n;
        // Only bytes past the old end use up the allowance, so overwriting never fails here. With
        // a size of 100, 10 bytes left and 30 bytes written at 95, the limit is 110: 15 bytes fit,
        // the allowance drops to 0, and the call fails after storing those 15.
        if (state_->growthLimited && offset + n > oldSize) {
            std::uint64_t limit = oldSize + state_->growthLeft;
            fits = limit > offset
                       ? static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - offset))
                       : 0;
        }
        if (fits > 0) {
            Change change;
            change.file = identity_;
            change.kind = Change::Kind::Write;
            change.offset = offset;
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            change.newBytes.assign(bytes, bytes + fits);
            change.oldSize = oldSize;
            // Read before the write destroys them, and only up to the old end: for 15 bytes
            // written at 95 into a file of 100, 5 are kept, and undoing cuts the other 10 off.
            change.oldBytes =
                readRange(*inner_, offset, std::min<std::uint64_t>(offset + fits, oldSize));
            inner_->writeAt(offset, data, fits);
            state_->journal.push_back(std::move(change));
            std::uint64_t end = offset + fits;
            if (state_->growthLimited && end > oldSize) state_->growthLeft -= end - oldSize;
        }
        // Thrown last, so that the part that fitted is already in the file and in the journal, as
        // a short write leaves it.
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
        change.file = identity_;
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
        // With real syncs off the data still counts as durable in the simulation; only the call to
        // the real file is left out.
        if (state_->realSyncs) inner_->sync();
        state_->forgetData(identity_);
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

    bool lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        alive("lock");
        ++state_->counters.locks;
        return inner_->lockedElsewhere(offset, length, exclusive);
    }

    // The file underneath, for the file system's own calls that act on this open file.
    File& inner() { return *inner_; }

private:
    void alive(const char* operation) const {
        // The flag covers the time until recover(), the generation the time after it: a handle
        // opened before stays dead although the flag is cleared.
        if (state_->crashed || generation_ != state_->generation) {
            fail(EIO, operation, inner_->path(), "file of a crashed program");
        }
    }

    std::unique_ptr<File> inner_;
    std::shared_ptr<FaultyFileSystem::State> state_;
    std::uint64_t generation_;
    std::uint64_t identity_;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(FileSystem& inner)
    : inner_(inner), state_(std::make_shared<State>()) {}

FaultyFileSystem::~FaultyFileSystem() = default;

void FaultyFileSystem::failWriteNumber(int n) {
    state_->failWriteCountdown = n;
}

void FaultyFileSystem::setRealSyncs(bool on) {
    state_->realSyncs = on;
}

void FaultyFileSystem::limitGrowth(std::uint64_t bytes) {
    state_->growthLimited = true;
    state_->growthLeft = bytes;
}

// With 2, two writes go through and the third crashes; 0 crashes at the next write, and a negative
// number switches the crash off.
void FaultyFileSystem::crashAfterWrites(int n) {
    state_->crashCountdown = n;
}

bool FaultyFileSystem::crashed() const {
    return state_->crashed;
}

std::size_t FaultyFileSystem::unsyncedChanges() const {
    return state_->journal.size();
}

// Neither the crashed state nor the journal is touched: only recover() brings a crashed file
// system back.
void FaultyFileSystem::clearFaults() {
    state_->failWriteCountdown = 0;
    state_->growthLimited = false;
    state_->growthLeft = 0;
    state_->crashCountdown = -1;
}

// Plays the restart after a power loss. It works on the real files directly, so its own steps are
// neither journalled nor hit by faults: first the whole journal is undone, then the changes whose
// index keep accepts are made again. An empty keep loses them all. A crash need not have happened
// before.
void FaultyFileSystem::recover(const std::function<bool(std::size_t)>& keep) {
    std::map<std::uint64_t, std::string> where;  // identity -> the path it has now
    for (const auto& [path, file] : state_->files) where[file] = path;
    std::map<std::string, std::unique_ptr<File>> open;
    // Null when the file has no name any more or is gone; its changes are then skipped. Handles
    // are cached by path, which is why moveFile closes those of both names before it renames.
    auto fileAt = [&](std::uint64_t identity) -> File* {
        auto at = where.find(identity);
        if (at == where.end()) return nullptr;
        auto it = open.find(at->second);
        if (it != open.end()) return it->second.get();
        if (!inner_.exists(at->second)) return nullptr;
        return (open[at->second] = inner_.open(at->second, OpenMode::ReadWrite)).get();
    };
    auto moveFile = [&](std::uint64_t identity, const std::string& from, const std::string& to) {
        open.erase(from);
        open.erase(to);
        if (!inner_.exists(from)) return false;
        inner_.rename(from, to);
        // Whichever file had the target name is overwritten by now, so it loses its path and its
        // changes no longer find a file.
        for (auto it = where.begin(); it != where.end();) {
            it = it->second == to ? where.erase(it) : std::next(it);
        }
        where[identity] = to;
        return true;
    };
    const auto& journal = state_->journal;
    // Back to the synced state: undo every change, newest first ...
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        if (it->kind == Change::Kind::Rename) {
            // The replaced file comes back only if the move succeeded; it regains its identity
            // too, so that older renames of it can be undone in turn.
            if (!moveFile(it->file, it->to, it->from) || it->replaced == 0) continue;
            auto back = inner_.open(it->to, OpenMode::Create);
            if (!it->replacedBytes.empty())
                back->writeAt(0, it->replacedBytes.data(), it->replacedBytes.size());
            where[it->replaced] = it->to;
            continue;
        }
        File* file = fileAt(it->file);
        if (!file) continue;
        if (it->kind == Change::Kind::Write) {
            if (!it->oldBytes.empty())
                file->writeAt(it->offset, it->oldBytes.data(), it->oldBytes.size());
            file->truncate(it->oldSize);
        } else {
            // Back to the old length first, then the saved tail. For a file created since, the old
            // size is 0, so it comes back empty rather than being removed.
            file->truncate(it->oldSize);
            if (!it->oldBytes.empty())
                file->writeAt(it->offset, it->oldBytes.data(), it->oldBytes.size());
        }
    }
    // ... then let the chosen changes survive, in the order they were made.
    for (std::size_t i = 0; keep && i < journal.size(); ++i) {
        // Each change is judged on its own, so a later one may survive while an earlier one is
        // lost, as with a disk that writes out of order. A write kept without the rename that
        // followed it lands under the old name.
        if (!keep(i)) continue;
        const Change& change = journal[i];
        if (change.kind == Change::Kind::Rename) {
            moveFile(change.file, change.from, change.to);
            continue;
        }
        File* file = fileAt(change.file);
        if (!file) continue;
        if (change.kind == Change::Kind::Write) {
            file->writeAt(change.offset, change.newBytes.data(), change.newBytes.size());
        } else {
            file->truncate(change.offset);
        }
    }
    open.clear();
    state_->files.clear();
    for (const auto& [file, path] : where) state_->files[path] = file;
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
    const bool existed = inner_.exists(path);
    // A new file, or one cut to nothing, is journalled as a truncation to nothing.
    const bool journalCreate =
        mode == OpenMode::Create || (mode == OpenMode::OpenOrCreate && !existed);
    Change change;
    if (journalCreate) {
        change.kind = Change::Kind::Truncate;
        change.offset = 0;
        if (existed) {
            // Opening with Create empties the file, so its bytes are saved first, through a handle
            // that closes again before the real open.
            auto old = inner_.open(path, OpenMode::ReadOnly);
            change.oldSize = old->size();
            change.oldBytes = readRange(*old, 0, change.oldSize);
        }
    }
    auto file = std::make_unique<FaultyFile>(inner_.open(path, mode), state_);
    if (journalCreate) {
        change.file = state_->identityOf(path);
        state_->journal.push_back(std::move(change));
    }
    return file;
}

bool FaultyFileSystem::exists(const std::string& path) {
    return inner_.exists(path);
}

// A removal counts as durable at once: it is not journalled, and the file's data changes are
// dropped, so recover() has nothing to restore it from. A new file of that name gets a new
// identity.
void FaultyFileSystem::remove(const std::string& path) {
    if (state_->crashed) fail(EIO, "remove", path, "file system of a crashed program");
    inner_.remove(path);
    auto it = state_->files.find(path);
    if (it == state_->files.end()) return;
    state_->forgetData(it->second);
    state_->files.erase(it);
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    if (state_->crashed) fail(EIO, "rename", from, "file system of a crashed program");
    Change change;
    change.kind = Change::Kind::Rename;
    change.from = from;
    change.to = to;
    if (inner_.exists(to)) {
        change.replaced = state_->identityOf(to);
        auto old = inner_.open(to, OpenMode::ReadOnly);
        change.replacedBytes = readRange(*old, 0, old->size());
    }
    inner_.rename(from, to);
    change.file = state_->identityOf(from);
    // The saved bytes already include the replaced file's unsynced writes, so those entries go;
    // recover() puts the file back as it was at the rename.
    if (change.replaced != 0) state_->forgetData(change.replaced);
    // The identity moves to the new name; open handles and earlier entries carry the number, so
    // they follow the file.
    state_->files.erase(from);
    state_->files[to] = change.file;
    state_->journal.push_back(std::move(change));
}

void FaultyFileSystem::renameOverHeld(const std::string& from, const std::string& to, File& held) {
    if (state_->crashed) fail(EIO, "rename", from, "file system of a crashed program");
    // The real file system is given its own file, not the wrapper around it; a file of another
    // type is passed on as it is.
    auto* mine = dynamic_cast<FaultyFile*>(&held);
    File& real = mine != nullptr ? mine->inner() : held;
    Change change;
    change.kind = Change::Kind::Rename;
    change.from = from;
    change.to = to;
    // The held file is the one replaced; its bytes are read through the hold.
    change.replaced = state_->identityOf(to);
    change.replacedBytes = readRange(real, 0, real.size());
    inner_.renameOverHeld(from, to, real);
    change.file = state_->identityOf(from);
    state_->forgetData(change.replaced);
    state_->files.erase(from);
    state_->files[to] = change.file;
    state_->journal.push_back(std::move(change));
}

void FaultyFileSystem::syncFolder(const std::string& folder) {
    if (state_->crashed) fail(EIO, "sync folder", folder, "file system of a crashed program");
    ++state_->counters.folderSyncs;
    if (state_->realSyncs) inner_.syncFolder(folder);
    const std::string synced = withoutTrailingSlash(folder);
    // Only the target's folder counts, not the one the file came from, and folders below it are
    // not covered; data changes stay in the journal until the file's own sync().
    std::erase_if(state_->journal, [&](const Change& c) {
        return c.kind == Change::Kind::Rename && withoutTrailingSlash(folderOf(c.to)) == synced;
    });
}

std::string FaultyFileSystem::resolve(const std::string& path) {
    return inner_.resolve(path);
}

}  // namespace dbf
