// The .dbj change marker beside a table: slots, dirty marks, orphan claims and the pack gate.
#include "platform/dbf/changejournal.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/tablefiles.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/setaside.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dbf {

namespace L = layout;

namespace {

std::string markerPathOf(FileSystem& fs, const std::string& tablePath) {
    return fs.resolve(detail::companionPath(tablePath, ".dbj"));
}

// Opens the marker, waiting briefly while the last server of the table removes it (the removal
// holds it exclusively for a moment).
std::unique_ptr<File> openMarker(FileSystem& fs, const std::string& path, OpenMode mode) {
    std::unique_ptr<File> file;
    detail::waitBriefly([&] {
        try {
            file = fs.open(path, mode);
            return true;
        } catch (const IoError& e) {
            if (e.osCode() != EBUSY) throw;
            return false;
        }
    });
    if (!file) file = fs.open(path, mode);  // still in use: its error tells why
    return file;
}

// An entry at the marker's name that the engine never opens: a link, a second name of another
// file, a FIFO or device, a folder.
bool isPlanted(int osCode) {
    return osCode == ELOOP || osCode == EMLINK || osCode == EBADFD || osCode == EISDIR;
}

// What a name read from a marker looks like in a message: quoted, cut, without control bytes.
std::string quotedName(std::string_view name) {
    constexpr std::size_t kShown = 60;
    std::string shown;
    for (const char c : name.substr(0, kShown))
        shown.push_back(os::isControlCharacter(c) ? '?' : c);
    return "„" + shown + (name.size() > kShown ? "…" : "") + "“";
}

// A marker at the table's name that is no regular file of one name: moved out of the way and
// told; the table then goes on as one without a marker.
void setAsideMarker(FileSystem& fs, const std::string& path, const std::string& what) {
    const std::string movedTo = fs.setAside(path);
    if (movedTo.empty()) {
        throw IoError(ELOOP, "open", path,
                      "open " + path + ": the change marker is " + what + " and cannot be moved");
    }
    os::tellSetAside({path, movedTo, what});
}

std::string plantedWords(int osCode) {
    switch (osCode) {
        case ELOOP:
            return "eine symbolische Verknüpfung";
        case EMLINK:
            return "ein zweiter Name einer anderen Datei";
        case EISDIR:
            return "ein Ordner";
        default:
            return "keine gewöhnliche Datei";
    }
}

std::uint64_t slotOffset(int slot) {
    return std::uint64_t{static_cast<std::uint32_t>(slot)} * L::kJournalSlotSize;
}

std::uint64_t slotLock(int slot) {
    return L::kJournalSlotLockBase + static_cast<std::uint64_t>(slot);
}

}  // namespace

ChangeJournal::ChangeJournal(FileSystem& fs, std::unique_ptr<File> file,
                             const std::string& tablePath)
    : fs_(fs), file_(std::move(file)), tablePath_(tablePath), listEnd_(L::kJournalSlotSize) {
    std::size_t slash = tablePath.rfind('/');
    if (slash != std::string::npos) folder_ = tablePath.substr(0, slash + 1);
}

ChangeJournal::~ChangeJournal() {
    try {
        dropSideFile();
    } catch (...) {
        // A side file left behind is overwritten by the slot's next owner.
    }
}

std::unique_ptr<ChangeJournal> ChangeJournal::open(FileSystem& fs, const std::string& tablePath,
                                                   bool readOnly) {
    const std::string path = markerPathOf(fs, tablePath);
    if (!fs.exists(path)) return nullptr;
    std::unique_ptr<File> file;
    try {
        file = openMarker(fs, path, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
    } catch (const IoError& e) {
        if (e.osCode() == ENOENT) return nullptr;  // removed meanwhile
        if (!isPlanted(e.osCode())) throw;
        setAsideMarker(fs, path, plantedWords(e.osCode()));
        return nullptr;
    }
    if (file->nameCount() > 1) {
        file.reset();
        setAsideMarker(fs, path, plantedWords(EMLINK));
        return nullptr;
    }
    return std::unique_ptr<ChangeJournal>(new ChangeJournal(fs, std::move(file), tablePath));
}

std::string ChangeJournal::pathFor(FileSystem& fs, const std::string& tablePath) {
    return markerPathOf(fs, tablePath);
}

std::unique_ptr<ChangeJournal> ChangeJournal::openOrCreate(FileSystem& fs,
                                                           const std::string& tablePath) {
    const std::string path = markerPathOf(fs, tablePath);
    return std::unique_ptr<ChangeJournal>(
        new ChangeJournal(fs, openMarker(fs, path, OpenMode::OpenOrCreate), tablePath));
}

const std::string& ChangeJournal::path() const {
    return file_->path();
}

void ChangeJournal::sync() {
    // A synced state byte goes out with writeAt from now on: the sync takes the write
    // permission back from the view, and the next store into it would fault.
    synced_ = true;
    syncSideFile();
    file_->sync();
}

void ChangeJournal::syncSideFile() {
    if (!sideFile_) return;
    sideFile_->sync();
    // A side file made since the last sync is on disk by its name too.
    if (sideFileMade_) fs_.syncFolder(folder_);
    sideFileMade_ = false;
}

bool ChangeJournal::tryGate(bool exclusive) {
    if (!file_->tryLock(L::kJournalGateOffset, 1, exclusive)) return false;
    gateHeld_ = true;
    return true;
}

void ChangeJournal::releaseGate() {
    if (!gateHeld_) return;
    gateHeld_ = false;
    file_->unlock(L::kJournalGateOffset, 1);
}

bool ChangeJournal::tryRepairLock(bool exclusive) {
    return file_->tryLock(L::kJournalRepairOffset, 1, exclusive);
}

void ChangeJournal::releaseRepairLock() {
    file_->unlock(L::kJournalRepairOffset, 1);
}

std::span<const std::uint8_t> ChangeJournal::readAll() {
    // Read without asking for the size first: a marker of up to four slots costs one read (a
    // read that returns less than it asked for met the end of the file).
    const std::size_t limit = slotOffset(static_cast<int>(L::kJournalMaxSlots));
    if (scan_.empty()) scan_.resize(4 * L::kJournalSlotSize);
    std::size_t size = 0;
    for (;;) {
        const std::size_t chunk = scan_.size() - size;
        const std::size_t got = file_->readAt(size, scan_.data() + size, chunk);
        size += got;
        if (got < chunk || scan_.size() >= limit) break;
        scan_.resize(std::min(limit, 2 * scan_.size()));
    }
    // Whole slots only: a slot cut short reads as clean.
    return {scan_.data(), size / L::kJournalSlotSize * L::kJournalSlotSize};
}

std::vector<std::string> ChangeJournal::listOf(const std::uint8_t* slot,
                                               std::string* foreign) const {
    std::vector<std::string> names;
    std::size_t length = detail::getU16(slot + L::kJournalOffListLength);
    length = std::min<std::size_t>(length, L::kJournalSlotSize - L::kJournalOffList);
    const char* text = reinterpret_cast<const char*>(slot + L::kJournalOffList);
    for (std::size_t from = 0; from < length;) {
        std::size_t end = from;
        while (end < length && text[end] != '\0') ++end;
        const std::string name(text + from, end - from);
        // The writer names only files of the table's own folder, by their plain names: any
        // other name was not written by a server of this table.
        if (!name.empty() && !os::isPlainName(name) && foreign != nullptr && foreign->empty())
            *foreign = name;
        if (!name.empty() && os::isPlainName(name)) names.push_back(folder_ + name);
        from = end + 1;
    }
    return names;
}

std::vector<ChangeJournal::Orphan> ChangeJournal::claimOrphans() {
    std::vector<Orphan> orphans;
    const std::span<const std::uint8_t> bytes = readAll();
    for (std::size_t at = 0; at < bytes.size(); at += L::kJournalSlotSize) {
        const int slot = static_cast<int>(at / L::kJournalSlotSize);
        if (bytes[at + L::kJournalOffState] != L::kJournalDirty || slot == slot_) continue;
        if (!file_->tryLock(slotLock(slot), 1, true)) continue;  // its writer is alive
        // Read the slot again under its lock: another opener may have repaired it meanwhile.
        std::uint8_t now[L::kJournalSlotSize];
        if (file_->readAt(at, now, sizeof now) != sizeof now ||
            now[L::kJournalOffState] != L::kJournalDirty) {
            file_->unlock(slotLock(slot), 1);
            continue;
        }
        std::string foreign;
        std::vector<std::string> indexes = listOf(now, &foreign);
        if (!foreign.empty()) {
            setAsideForeignSlot(slot, foreign);
            continue;
        }
        orphans.push_back({slot, std::move(indexes), detail::RecordImage::decode(now, sizeof now),
                           wholeImageOf(slot), now[L::kJournalOffAppended] == L::kJournalAppended});
    }
    return orphans;
}

// The whole image in the side file of a slot whose owner died, when there is a complete one.
std::optional<detail::RecordImage> ChangeJournal::wholeImageOf(int slot) {
    const std::string side = sideFilePath(tablePath_, slot);
    if (!fs_.exists(side)) return std::nullopt;
    std::unique_ptr<File> file;
    try {
        file = fs_.open(side, OpenMode::ReadOnly);
    } catch (const IoError& e) {
        if (e.osCode() == ENOENT) return std::nullopt;
        throw;
    }
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), kMaxSideFile)));
    bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
    std::optional<detail::RecordImage> image =
        detail::RecordImage::decode(bytes.data(), bytes.size());
    if (image && !image->isWhole()) return std::nullopt;
    return image;
}

// A dirty slot that names a file outside the table's folder: nothing it says is done. A copy of
// the marker is kept in the folder's set-aside folder, the slot is marked clean (its side file
// goes, unread), and the clerk is told with the name, quoted and cut. Where no copy can be kept,
// the slot stays as it was (the marker is the only record of what it said) and the clerk is
// told that too.
void ChangeJournal::setAsideForeignSlot(int slot, const std::string& foreign) {
    const std::string kept = fs_.keepCopyAside(path());
    releaseOrphan(slot, /*repaired=*/!kept.empty());
    os::tellSetAside({path(), kept,
                      "ein Änderungsvermerk, der eine Datei außerhalb seines Ordners nennt (" +
                          quotedName(foreign) + "); nichts davon wurde ausgeführt",
                      /*copyKept=*/true});
}

void ChangeJournal::releaseOrphan(int slot, bool repaired) {
    if (repaired) {
        try {
            fs_.remove(sideFilePath(tablePath_, slot));
        } catch (const IoError&) {
            // Gone already, or never made; one that stays is overwritten by the slot's next owner.
        }
        file_->writeAt(slotOffset(slot) + L::kJournalOffState, &L::kJournalClean, 1);
    }
    file_->unlock(slotLock(slot), 1);
}

void ChangeJournal::removeLeftSideFiles() {
    const std::size_t slots = readAll().size() / L::kJournalSlotSize;
    for (int slot = 0; slot < static_cast<int>(slots); ++slot) {
        const std::string side = sideFilePath(tablePath_, slot);
        if (slot == slot_ || !fs_.exists(side)) continue;
        // A slot's owner holds its lock; a dirty slot's side file waits for the repair.
        if (!file_->tryLock(slotLock(slot), 1, true)) continue;
        std::uint8_t state = 0;
        if (file_->readAt(slotOffset(slot) + L::kJournalOffState, &state, 1) == 1 &&
            state != L::kJournalDirty) {
            try {
                fs_.remove(side);
            } catch (const IoError&) {
                // Open elsewhere, or gone meanwhile.
            }
        }
        file_->unlock(slotLock(slot), 1);
    }
}

bool ChangeJournal::hasOrphans(bool* deadChange) {
    bool found = false;
    // Through the view of the slots where the marker says how many it holds: no system call
    // while no slot of another server is dirty. Else one read, which makes the view.
    std::span<const std::uint8_t> bytes = viewOfSlots();
    if (bytes.empty()) {
        bytes = readAll();
        viewSlots(bytes.size());
    }
    for (std::size_t at = 0; at < bytes.size() && !found; at += L::kJournalSlotSize) {
        const int slot = static_cast<int>(at / L::kJournalSlotSize);
        const std::uint8_t state = bytes[at + L::kJournalOffState];
        if (state == L::kJournalInChange && deadChange != nullptr && !*deadChange) {
            *deadChange = slotOwnerDied(slot);
            continue;
        }
        if (state != L::kJournalDirty || slot == slot_) continue;
        found = slotOwnerDied(slot);
    }
    // The rest of the slots may hold a dead writer's change still.
    if (found && deadChange != nullptr && !*deadChange) *deadChange = !deadChanges().empty();
    return found;
}

bool ChangeJournal::slotOwnerDied(int slot) {
    // A shared lock conflicts only with a live owner's exclusive one.
    if (!file_->tryLock(slotLock(slot), 1, false)) return false;
    file_->unlock(slotLock(slot), 1);
    return true;
}

std::vector<ChangeJournal::DeadChange> ChangeJournal::deadChanges() {
    std::vector<DeadChange> dead;
    const std::span<const std::uint8_t> bytes = readAll();
    for (std::size_t at = 0; at < bytes.size(); at += L::kJournalSlotSize) {
        const int slot = static_cast<int>(at / L::kJournalSlotSize);
        if (bytes[at + L::kJournalOffState] != L::kJournalInChange || slot == slot_ ||
            !slotOwnerDied(slot))
            continue;
        dead.push_back({slot, detail::getU64(bytes.data() + at + L::kJournalOffChange)});
    }
    return dead;
}

void ChangeJournal::releaseDeadChange(const DeadChange& change) {
    // Under the slot's lock, so that two who met it never both mark it, and only while it is
    // still the slot of that change.
    if (!file_->tryLock(slotLock(change.slot), 1, true)) return;
    std::uint8_t head[L::kJournalOffChange + 8] = {};
    if (file_->readAt(slotOffset(change.slot), head, sizeof head) == sizeof head &&
        head[L::kJournalOffState] == L::kJournalInChange &&
        detail::getU64(head + L::kJournalOffChange) == change.number) {
        file_->writeAt(slotOffset(change.slot) + L::kJournalOffState, &L::kJournalClean, 1);
    }
    file_->unlock(slotLock(change.slot), 1);
}

void ChangeJournal::markInChange(std::uint64_t change) {
    if (slot_ < 0) throw std::logic_error("a change is marked in an own slot");
    // The slot names nothing (and is in the file, covered by the count); then the number, then
    // the state, so that whoever sees the state reads the number beside it.
    writeIndexList({});
    std::uint8_t number[8];
    detail::putU64(number, change);
    file_->writeAt(slotOffset(slot_) + L::kJournalOffChange, number, sizeof number);
    file_->writeAt(slotOffset(slot_) + L::kJournalOffState, &L::kJournalInChange, 1);
}

void ChangeJournal::markOutOfChange() {
    if (slot_ < 0) return;
    file_->writeAt(slotOffset(slot_) + L::kJournalOffState, &L::kJournalClean, 1);
}

// Runs visit for every slot left dirty by a writer that died, tested without keeping its lock.
void ChangeJournal::forEachOrphan(
    detail::FunctionRef<void(int slot, const std::uint8_t* bytes)> visit) {
    const std::span<const std::uint8_t> bytes = readAll();
    for (std::size_t at = 0; at < bytes.size(); at += L::kJournalSlotSize) {
        const int slot = static_cast<int>(at / L::kJournalSlotSize);
        if (bytes[at + L::kJournalOffState] != L::kJournalDirty || slot == slot_) continue;
        // A shared lock conflicts only with a live owner's exclusive one.
        if (!file_->tryLock(slotLock(slot), 1, false)) continue;
        file_->unlock(slotLock(slot), 1);
        visit(slot, bytes.data() + at);
    }
}

std::vector<std::string> ChangeJournal::orphanIndexes() {
    std::vector<std::string> names;
    forEachOrphan([&](int, const std::uint8_t* slotBytes) {
        for (std::string& name : listOf(slotBytes, nullptr)) names.push_back(std::move(name));
    });
    return names;
}

std::vector<int> ChangeJournal::orphanSlots() {
    std::vector<int> slots;
    forEachOrphan([&](int slot, const std::uint8_t*) { slots.push_back(slot); });
    return slots;
}

bool ChangeJournal::claimSlot() {
    if (slot_ >= 0) return true;
    for (int slot = 0; slot < static_cast<int>(L::kJournalMaxSlots); ++slot) {
        if (!file_->tryLock(slotLock(slot), 1, true)) continue;
        std::uint8_t state = 0;
        if (file_->readAt(slotOffset(slot) + L::kJournalOffState, &state, 1) == 1 &&
            (state == L::kJournalDirty || state == L::kJournalInChange)) {
            // An orphan that appeared after the last repair: left for the next opener; a dead
            // writer's change, for the next one who meets it.
            file_->unlock(slotLock(slot), 1);
            continue;
        }
        if (!slotIsInTheNamedFile(slot)) {
            file_->unlock(slotLock(slot), 1);
            return false;
        }
        slot_ = slot;
        dirty_ = false;
        // A former owner's mark stays until this owner writes its names, which clears it; a
        // clean slot's mark is never read.
        appending_ = false;
        return true;
    }
    return false;
}

void ChangeJournal::claimSlotOf(FileSystem& fs, const std::string& tablePath,
                                std::unique_ptr<ChangeJournal>& journal,
                                detail::FunctionRef<void()> beforeEachClaim) {
    for (int attempt = 1; !journal || !journal->hasSlot(); ++attempt) {
        if (!journal) journal = openOrCreate(fs, tablePath);
        beforeEachClaim();
        if (journal->claimSlot()) return;
        const std::string marker = journal->path();
        journal.reset();  // removed under us (open it anew), or full
        if (attempt == 3) {
            throw IoError(EAGAIN, "write", marker,
                          "write " + marker + ": every slot of the change marker is in use");
        }
    }
}

// Whether the lock this object holds on the slot's byte is a lock of the file that the marker's
// name leads to now: a second open of the name conflicts with it exactly then.
bool ChangeJournal::slotIsInTheNamedFile(int slot) {
    std::unique_ptr<File> named;
    try {
        named = fs_.open(path(), OpenMode::ReadWrite);
    } catch (const IoError&) {
        return false;
    }
    if (!named->tryLock(slotLock(slot), 1, true)) return true;
    named->unlock(slotLock(slot), 1);
    return false;
}

bool ChangeJournal::allClean() {
    const std::span<const std::uint8_t> bytes = readAll();
    for (std::size_t at = 0; at < bytes.size(); at += L::kJournalSlotSize) {
        const std::uint8_t state = bytes[at + L::kJournalOffState];
        if (state == L::kJournalDirty || state == L::kJournalInChange) return false;
    }
    return true;
}

std::string ChangeJournal::nameInFolder(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!os::isPlainName(name)) return {};
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (folder == folder_) return name;
    // The same folder written another way ("./", a second slash): the same folder on disk.
    struct stat a {
    }, b{};
    const std::string mine = folder_.empty() ? std::string(".") : folder_;
    const std::string theirs = folder.empty() ? std::string(".") : folder;
    if (::stat(mine.c_str(), &a) == 0 && ::stat(theirs.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
        return name;
    return {};
}

void ChangeJournal::writeIndexList(const std::vector<std::string>& indexPaths) {
    if (slot_ < 0) throw std::logic_error("the index list is written into an own slot");
    std::vector<std::uint8_t> bytes(L::kJournalSlotSize, 0);
    bytes[L::kJournalOffState] = dirty_ ? L::kJournalDirty : L::kJournalClean;
    if (appending_) bytes[L::kJournalOffAppended] = L::kJournalAppended;
    std::size_t at = L::kJournalOffList;
    for (const std::string& full : indexPaths) {
        // Files of the table's folder are named by their plain names, so that the folder may
        // move; a file elsewhere is not named (a reader takes a name that leaves the folder for
        // one no server of the table wrote).
        const std::string name = nameInFolder(full);
        if (name.empty()) continue;
        if (at + name.size() + 1 > bytes.size()) {
            throw std::invalid_argument(
                "the names of the open indexes do not fit the change marker " + path());
        }
        std::memcpy(bytes.data() + at, name.data(), name.size());
        at += name.size() + 1;
    }
    detail::putU16(bytes.data() + L::kJournalOffListLength,
                   static_cast<std::uint16_t>(at - L::kJournalOffList));
    if (slot_ == 0 && !alone_) {
        // The names and the rest of the slot, then its first four bytes: bytes 4 to 7 of slot 0
        // are the count of slots, which another writer may raise meanwhile.
        file_->writeAt(L::kJournalOffList, bytes.data() + L::kJournalOffList,
                       bytes.size() - L::kJournalOffList);
        file_->writeAt(0, bytes.data(), L::kJournalOffSlotCount);
    } else {
        // Bytes 4 to 7 of any other slot are zero; in slot 0 of a table nobody else has open the
        // count may go: no server looks through a view meanwhile, and the next writer beside
        // others counts the slots again.
        file_->writeAt(slotOffset(slot_), bytes.data(), bytes.size());
    }
    listEnd_ = at;
    if (!alone_) raiseSlotCount();
}

void ChangeJournal::raiseSlotCount() {
    if (countRaised_) return;
    // Every slot the file holds now, the own one among them: a writer of a build that does not
    // keep the count may own slots beyond it.
    const auto needed = static_cast<std::uint32_t>(std::max<std::uint64_t>(
        static_cast<std::uint64_t>(slot_) + 1, file_->size() / L::kJournalSlotSize));
    auto countNow = [&] {
        std::uint8_t bytes[4] = {};
        if (file_->readAt(L::kJournalOffSlotCount, bytes, sizeof bytes) != sizeof bytes) return 0U;
        return detail::getU32(bytes);
    };
    if (countNow() >= needed) {
        countRaised_ = true;
        return;
    }
    // Two writers that raise it at once must not lower each other's count.
    if (!detail::waitBriefly([&] { return file_->tryLock(L::kJournalCountLockOffset, 1, true); })) {
        throw IoError(EAGAIN, "write", path(),
                      "write " + path() + ": the change marker's slot count stays locked");
    }
    try {
        if (countNow() < needed) {
            std::uint8_t bytes[4];
            detail::putU32(bytes, needed);
            file_->writeAt(L::kJournalOffSlotCount, bytes, sizeof bytes);
        }
    } catch (...) {
        file_->unlock(L::kJournalCountLockOffset, 1);
        throw;
    }
    file_->unlock(L::kJournalCountLockOffset, 1);
    countRaised_ = true;
}

std::span<const std::uint8_t> ChangeJournal::viewOfSlots() {
    if (slotView_ == nullptr) return {};
    const std::uint32_t count = detail::getU32(slotView_ + L::kJournalOffSlotCount);
    if (count == 0 || count > L::kJournalMaxSlots) return {};
    const std::size_t length = std::size_t{count} * L::kJournalSlotSize;
    if (length > slotViewLength_) {
        // Slots were added since the view was made: the count names only slots in the file.
        auto* mappable = dynamic_cast<MappableFile*>(file_.get());
        const unsigned char* wider = mappable ? mappable->mapReadOnly(0, length) : nullptr;
        if (wider == nullptr) return {};
        slotView_ = wider;
        slotViewLength_ = length;
    }
    return {slotView_, length};
}

void ChangeJournal::viewSlots(std::size_t fileBytes) {
    if (slotView_ != nullptr || fileBytes < L::kJournalSlotSize) return;
    if (auto* mappable = dynamic_cast<MappableFile*>(file_.get())) {
        slotView_ = mappable->mapReadOnly(0, fileBytes);
        if (slotView_ != nullptr) slotViewLength_ = fileBytes;
    }
}

bool ChangeJournal::writeRecordImage(const detail::RecordImage& image) {
    if (slot_ < 0) throw std::logic_error("a record image is written into an own slot");
    const std::vector<std::uint8_t> stored = image.encode();
    if (stored.size() > L::kJournalSlotSize - listEnd_) return false;
    file_->writeAt(slotOffset(slot_) + L::kJournalSlotSize - stored.size(), stored.data(),
                   stored.size());
    return true;
}

void ChangeJournal::writeWholeImage(const detail::RecordImage& image) {
    if (slot_ < 0) throw std::logic_error("a record image is written into an own slot");
    const std::vector<std::uint8_t> stored = image.encode();
    if (!sideFile_) {
        // What a former owner of the slot left is no image of ours: the file starts empty, and
        // the images of one table all have the same length, so none leaves a tail behind.
        sideFile_ = fs_.open(sideFilePath(tablePath_, slot_), OpenMode::OpenOrCreate);
        sideFile_->truncate(0);
        sideFileMade_ = true;
    }
    sideFile_->writeAt(0, stored.data(), stored.size());
}

void ChangeJournal::dropSideFile() {
    if (!sideFile_) return;
    const std::string side = sideFile_->path();
    sideFile_.reset();
    if (dirty_) return;
    try {
        fs_.remove(side);
    } catch (const IoError&) {
        // The slot's next owner overwrites it.
    }
}

std::string ChangeJournal::sideFilePath(const std::string& tablePath, int slot) {
    return tablePath + "." + std::to_string(slot) + ".img";
}

void ChangeJournal::writeState(std::uint8_t state) {
    if (stateView_ != nullptr && !synced_) {
        *stateView_ = state;
        return;
    }
    const std::uint64_t at = slotOffset(slot_) + L::kJournalOffState;
    file_->writeAt(at, &state, 1);
    if (synced_) return;
    // Once the file holds the whole slot, a view of its state byte can never reach past the end:
    // nobody shortens the marker while it is open (removing it needs it to itself).
    if (auto* mappable = dynamic_cast<MappableFile*>(file_.get())) {
        if (file_->size() >= slotOffset(slot_) + L::kJournalSlotSize)
            stateView_ = mappable->mapReadWrite(at, 1);
    }
}

void ChangeJournal::writeAppendMark() {
    if (slot_ < 0) throw std::logic_error("an append is marked in an own slot");
    file_->writeAt(slotOffset(slot_) + L::kJournalOffAppended, &L::kJournalAppended, 1);
    appending_ = true;
}

void ChangeJournal::markDirty() {
    // Servers that look through a view of the slots see this one's dirty mark.
    if (!alone_) raiseSlotCount();
    writeState(L::kJournalDirty);
    dirty_ = true;
}

void ChangeJournal::markClean() {
    writeState(L::kJournalClean);
    dirty_ = false;
}

std::string ChangeJournal::tempPath(const std::string& target, int slot) {
    return target + "." + std::to_string(slot) + ".tmp";
}

}  // namespace dbf
