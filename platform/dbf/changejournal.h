#pragma once
// The change marker of a table (FORMAT.md, "Crash safety"): a side file <stem>.dbj beside the
// DBF. Every server that writes the table owns one slot of it for as long as the table is open;
// the slot says "dirty" while the server's change (record, memos, index entries) is not complete
// in the files, and names the index files that change may touch.
//
// Ownership of a slot is an open-file-description lock on one byte of the marker, so it ends
// with the owner: a dirty slot whose lock can be taken belongs to a writer that died in the
// middle of a change (an orphan). The next server that opens the table for writing takes the
// orphan's lock, repairs what the dead writer may have left half done (DbServer rebuilds the
// indexes the slot names) and marks the slot clean.
//
// Slot states of this object's own slot:
//
//     none ──claimSlot()──▶ clean ──markDirty()──▶ dirty ──markClean()──▶ clean
//                             │ writeIndexList() (while clean: a torn list never counts)
//                             │ markInChange()
//                             ▼
//                          in a change over several tables ──markOutOfChange()──▶ clean
//
// A server that takes a lock looks for writers that died (hasOrphans) at the state bytes of the
// slots through a read-only view of the marker, as far as slot 0's count of slots says: every
// writer raises the count to cover its own slot before it marks the slot dirty. The same look
// finds the slot of a change over several tables whose writer died (state G, its lock free).
//
// The marker exists only while it is needed: the last server to close the table removes it when
// every slot is clean. A writer that opened it just as it was being removed would write into a
// file nobody else sees; claimSlot() therefore checks that the slot it holds is the slot of the
// file the name leads to.
//
// The gate: a pack or zap that swaps the table's files holds the gate byte exclusively while
// the files are renamed; an opener holds it shared after opening the DBF, so that it never works
// on a new table with old indexes (it closes and waits instead).
//
// The names a slot holds are plain names of the table's own folder (an index elsewhere is not
// named, and so not repaired after a crash). A dirty slot that names anything else was not
// written by a server of the table: a copy of the marker is kept in the folder's set-aside
// folder, the slot is marked clean with nothing it says done, and the set-aside listener
// (os::tellSetAside) hears of it. A marker that is a link, a second name of another file or no
// regular file is moved into the set-aside folder whole, and the table goes on without one.
//
// Not thread-safe: one object belongs to one server.

#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/recordimage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dbf {

class ChangeJournal {
public:
    // Opens the marker of the table at tablePath when it exists; nullptr when it does not. A
    // read-only marker serves the gate and orphanIndexes() only.
    static std::unique_ptr<ChangeJournal> open(FileSystem& fs, const std::string& tablePath,
                                               bool readOnly);
    // The marker's path for the table (resolved case-insensitively; it need not exist).
    static std::string pathFor(FileSystem& fs, const std::string& tablePath);
    // Opens the marker, creating an empty one when there is none.
    static std::unique_ptr<ChangeJournal> openOrCreate(FileSystem& fs,
                                                       const std::string& tablePath);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    const std::string& path() const;
    void sync();

    // The gate (see above). tryGate never waits.
    bool tryGate(bool exclusive);
    void releaseGate();

    // The repair byte: an opener that can write holds it exclusively while it looks for
    // orphans and repairs them, a read-only opener holds it shared while it reads what orphans
    // name; so an opener that finds no orphan because another opener is repairing it waits
    // for the repair instead of reading an index half rebuilt. Never waits.
    bool tryRepairLock(bool exclusive);
    void releaseRepairLock();

    // A slot left dirty by a writer that died, with the index files it named (full paths).
    struct Orphan {
        int slot = 0;
        std::vector<std::string> indexes;
        // The last record write of its owner that a kill could cut short, when it kept one in
        // the slot, and the last one it kept in its side file.
        std::optional<detail::RecordImage> image;
        std::optional<detail::RecordImage> wholeImage;
        // Its owner appended records: whole records beyond the count may be its own.
        bool appended = false;
    };
    // Takes the lock of every orphan slot; each stays locked by this object until
    // releaseOrphan(), so that no other opener repairs the same slot at the same time.
    std::vector<Orphan> claimOrphans();
    // Marks the orphan clean when repaired (its side file goes), and gives its lock back.
    void releaseOrphan(int slot, bool repaired);
    // Removes the side files of clean slots that nobody owns: a writer that died after its
    // change was complete (or a power loss that kept its clean mark) left one behind.
    void removeLeftSideFiles();
    // Whether a slot is left dirty by a writer that died: a look at the slots' state bytes
    // through a view of the marker (one read where the marker offers no view or does not say
    // how many slots it holds), and a lock test for each dirty slot of another server. With
    // deadChange, that look also tells whether a slot of a change over several tables belongs
    // to a writer that died (a lock test for each such slot).
    bool hasOrphans(bool* deadChange = nullptr);

    // The slots of changes over several tables that write the table (changeset.h): a change
    // marks a slot of its own in each table it writes, with the number of its undo journal, for
    // as long as it runs. One whose lock is free belongs to a writer that died: its change is
    // taken back (or was committed) before anyone reads or writes on it again.
    struct DeadChange {
        int slot = 0;
        std::uint64_t number = 0;
    };
    std::vector<DeadChange> deadChanges();
    // Marks the dead writer's slot clean once nothing of its change is left, unless another one
    // did so meanwhile.
    void releaseDeadChange(const DeadChange& change);
    // The own slot becomes the slot of the change numbered `change` (see above); out of it, clean.
    void markInChange(std::uint64_t change);
    void markOutOfChange();
    // The index files named by orphan slots, tested without keeping their locks (a read-only
    // marker can do that much).
    std::vector<std::string> orphanIndexes();
    // The orphan slots, tested the same way.
    std::vector<int> orphanSlots();

    // Takes the first slot that is free and clean for this object; false when every slot is in
    // use, or when the file was removed under this object (open it again). The slot stays this
    // object's until it is destroyed.
    bool claimSlot();
    // Gives `journal` a slot of the table's marker, opening (or creating) the marker anew while
    // `journal` holds none or the one it holds was removed under it; beforeEachClaim runs on
    // the marker before each try (the table server repairs orphans there). Throws IoError
    // EAGAIN naming the marker when every slot stays in use.
    static void claimSlotOf(FileSystem& fs, const std::string& tablePath,
                            std::unique_ptr<ChangeJournal>& journal,
                            detail::FunctionRef<void()> beforeEachClaim);
    bool hasSlot() const { return slot_ >= 0; }
    // Whether the owner has the table to itself (an exclusive table): then no other server looks
    // at the slots meanwhile, and slot 0's count is neither kept nor raised. Not so by default.
    void setAlone(bool alone) { alone_ = alone; }
    int slot() const { return slot_; }
    // Writes the names of the index files a change may touch into the own slot; the state stays
    // as it is. Written while the slot is clean, a torn write of the names never counts. Throws
    // std::invalid_argument when they do not fit.
    void writeIndexList(const std::vector<std::string>& indexPaths);
    // Keeps the image of a record write that a kill may cut short in the own slot, behind the
    // names, in one write that cannot be cut (a slot lies within one page). False when it does
    // not fit beside the names: the write goes on without it.
    bool writeRecordImage(const detail::RecordImage& image);
    // Keeps a whole image (one that does not fit the slot) in the own slot's side file,
    // <table>.<slot>.img, in one write; sync() syncs it too. The file is made at the first such
    // image and removed by dropSideFile() or by the repair of the slot.
    void writeWholeImage(const detail::RecordImage& image);
    void syncSideFile();
    // Closes the side file and, unless the slot is dirty (a repair is to read it), removes it.
    void dropSideFile();
    static std::string sideFilePath(const std::string& tablePath, int slot);
    // Marks the own slot as one whose owner appends records, once, before the first append's
    // record is written (sync() makes it durable with the rest): the next writeIndexList()
    // carries the mark, else writeAppendMark() writes it by itself.
    void setAppending() { appending_ = true; }
    void writeAppendMark();
    bool appending() const { return appending_; }
    void markDirty();
    void markClean();
    bool dirty() const { return dirty_; }
    // No slot is dirty: nothing for a repair to do, and the marker may go.
    bool allClean();

    // Where a pack, zap or index build of the slot's owner writes the new file that replaces
    // target: beside it, named after the slot, so that a repair after a crash finds it.
    static std::string tempPath(const std::string& target, int slot);

private:
    ChangeJournal(FileSystem& fs, std::unique_ptr<File> file, const std::string& tablePath);
    bool slotIsInTheNamedFile(int slot);
    // Whether the slot's lock is free: its owner died (a lock test that keeps nothing).
    bool slotOwnerDied(int slot);
    void forEachOrphan(detail::FunctionRef<void(int slot, const std::uint8_t* bytes)> visit);
    // The whole slots of the marker as they are now; valid until the next call.
    std::span<const std::uint8_t> readAll();
    // The index files a slot names, as full paths in the table's folder. A name that is no
    // plain name of that folder is left out and, when foreign is given, the first such name
    // goes there.
    std::vector<std::string> listOf(const std::uint8_t* slotBytes, std::string* foreign) const;
    void setAsideForeignSlot(int slot, const std::string& foreign);
    // The plain name of a file of the table's folder; "" for a file elsewhere.
    std::string nameInFolder(const std::string& path) const;
    std::optional<detail::RecordImage> wholeImageOf(int slot);
    // No whole image is longer than two records of the longest length and the head.
    static constexpr std::uint64_t kMaxSideFile = 2 * 65535 + 32;
    void writeState(std::uint8_t state);
    // Raises slot 0's count of slots to cover the own slot and every slot the file holds, once
    // the own slot is in the file; once per owner.
    void raiseSlotCount();
    // The slots the marker holds as its count says, through the view: empty when there is no
    // view or no count.
    std::span<const std::uint8_t> viewOfSlots();
    // Makes the view of the slots once the file holds the given whole slots.
    void viewSlots(std::size_t fileBytes);

    FileSystem& fs_;
    std::unique_ptr<File> file_;
    std::string tablePath_;
    std::unique_ptr<File> sideFile_;  // the own slot's whole images
    bool sideFileMade_ = false;       // made since the last sync: its name is not on disk yet
    // What readAll() read last, in a buffer that only grows: a scan writes no memory it does not
    // read into.
    std::vector<std::uint8_t> scan_;
    std::string folder_;  // the table's folder with its slash, "" for the working folder
    int slot_ = -1;
    std::size_t listEnd_;  // where the names in the own slot end (the slot's end: none written)
    bool dirty_ = false;
    bool appending_ = false;  // the own slot says its owner appends
    // The own slot's state byte as a view of the file, where the file offers one: marking a
    // change then costs a store instead of a system call (what is stored reaches the file as a
    // write would, and a sync covers it).
    unsigned char* stateView_ = nullptr;
    bool synced_ = false;       // the marker was synced: the state byte goes out with writeAt
    bool countRaised_ = false;  // slot 0's count covers the own slot
    bool alone_ = false;        // the owner has the table to itself
    // A read-only view of the slots, where the file offers one, for the state bytes.
    const unsigned char* slotView_ = nullptr;
    std::size_t slotViewLength_ = 0;
    bool gateHeld_ = false;
};

}  // namespace dbf
