// The undo journal of a change over several tables: made, written entry by entry, read back.
#include "platform/dbf/undojournal.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/recordimage.h"
#include "platform/dbf/workfiles.h"
#include "platform/folder/diskpath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace dbf::detail {

namespace L = layout;

namespace {

// "data/A.dbu" gives "data"; a bare name gives the empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A plain name of a file of the table's folder with that extension.
bool isPlainWith(const std::string& name, const char* extension) {
    // The extension must be four characters with its dot, in lower case. Five characters at least
    // means that something stands before it, so ".dbf" alone is refused.
    if (!os::isPlainName(name) || name.size() < 5) return false;
    std::string end = name.substr(name.size() - 4);
    // Compared without regard to case, so "KUNDEN.DBF" passes. The cast matters because tolower is
    // undefined for a negative char.
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == extension;
}

bool isTableName(const std::string& name) {
    return isPlainWith(name, ".dbf");
}

bool isIndexName(const std::string& name) {
    return isPlainWith(name, ".ntx");
}

// Opens what stands at path, waiting briefly while another holds it for a moment (a change that
// makes it afresh, a settler that removes it).
std::unique_ptr<File> openBriefly(FileSystem& fs, const std::string& path, OpenMode mode) {
    std::unique_ptr<File> file;
    waitBriefly([&] {
        try {
            file = fs.open(path, mode);
            return true;
        } catch (const IoError& e) {
            // Only EBUSY is worth another try; any other error leaves the wait at once and reaches
            // the caller.
            if (e.osCode() != EBUSY) throw;
            return false;
        }
    });
    if (!file) file = fs.open(path, mode);  // still held: its error tells why
    return file;
}

// Bytes of the file read in windows of at least 64 KiB, so that a journal of many small entries
// costs few reads and never more memory than its largest entry and one window.
class Window {
public:
    explicit Window(File& file) : file_(file) {}
    // The n bytes at offset, or nullptr when the file ends before them.
    const std::uint8_t* at(std::uint64_t offset, std::size_t n) {
        // Reads anew only when the wanted bytes are not wholly inside the window. The new window
        // starts at offset itself, so an entry that straddled the old end lies in one piece. The
        // buffer may move, so a pointer from an earlier call is dead after the next one.
        if (offset < start_ || offset + n > start_ + bytes_.size()) {
            bytes_.resize(std::max<std::size_t>(n, 64 * 1024));
            // Shrunk to what the file really gave, so that the test below tells a short file from
            // a full window.
            bytes_.resize(file_.readAt(offset, bytes_.data(), bytes_.size()));
            start_ = offset;
        }
        return offset + n <= start_ + bytes_.size() ? bytes_.data() + (offset - start_) : nullptr;
    }

private:
    File& file_;
    std::uint64_t start_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

// end_ starts right behind the head even for a journal that already has entries. Only a journal
// from create() may therefore be added to; on one from open() the first append would overwrite the
// first entry. A journal made afresh starts with both sync marks set, as neither its bytes nor its
// name are on disk yet.
UndoJournal::UndoJournal(FileSystem& fs, std::unique_ptr<File> file, bool made)
    : fs_(fs),
      file_(std::move(file)),
      end_(L::kUndoHeadSize),
      unsynced_(made),
      folderUnsynced_(made) {}

UndoJournal::~UndoJournal() {
    // An object that only looked at the journal never took the byte and has nothing to give back.
    if (!owner_) return;
    try {
        file_->unlock(L::kUndoOwnerOffset, 1);
    } catch (...) {
        // Closing the file releases it.
    }
}

std::unique_ptr<UndoJournal> UndoJournal::create(FileSystem& fs, const std::string& path,
                                                 std::uint64_t change) {
    std::unique_ptr<UndoJournal> journal(
        new UndoJournal(fs, openBriefly(fs, path, OpenMode::Create), true));
    // The owner byte is held before the head says "running". Otherwise another program could see a
    // running journal without an owner and take its live writer for dead.
    if (!journal->takeOwnership()) {
        throw IoError(EBUSY, "write", path, "write " + path + ": the journal is held elsewhere");
    }
    std::uint8_t head[L::kUndoHeadSize] = {};
    std::memcpy(head, L::kUndoMagic, sizeof L::kUndoMagic);
    head[L::kUndoOffState] = L::kUndoRunning;
    putU64(head + L::kUndoOffChange, change);
    try {
        journal->file_->writeAt(0, head, sizeof head);
    } catch (const IoError&) {
        // A journal made just now that cannot take its head (a full disk) is nobody's: it goes
        // again, so that a save that could not begin leaves nothing in the folder.
        journal.reset();
        // The file was closed by the reset above, which also gave up the owner byte, before its
        // name is removed. A failure of the removal is swallowed so that it does not hide the
        // first error.
        try {
            fs.remove(path);
        } catch (const IoError&) {
            // Whoever takes the gate next finds a journal without a head and removes it.
        }
        // The inner handler has ended here, so this passes on the error of the head's write, not
        // one from the removal.
        throw;
    }
    return journal;
}

// The journal comes back without its owner byte: whoever wants to settle it must call
// takeOwnership() first and leave it alone when that returns false.
std::unique_ptr<UndoJournal> UndoJournal::open(FileSystem& fs, const std::string& path) {
    if (!fs.exists(path)) return nullptr;
    std::unique_ptr<File> file;
    try {
        file = openBriefly(fs, path, OpenMode::ReadWrite);
    } catch (const IoError& e) {
        if (e.osCode() == ENOENT) return nullptr;  // settled meanwhile
        // These codes tell that something other than a plain file stands at the path, which is
        // moved aside. Any other failure says nothing about what stands there and goes to the
        // caller.
        if (e.osCode() != ELOOP && e.osCode() != EMLINK && e.osCode() != EBADFD &&
            e.osCode() != EISDIR)
            throw;
        setAsideStranger(fs, path, "keine Rücknahmeliste des Programms");
        return nullptr;
    }
    // A second name means that writing here would also change a file elsewhere. The handle is
    // closed before the name is moved.
    if (file->nameCount() > 1) {
        file.reset();
        setAsideStranger(fs, path, "ein zweiter Name einer anderen Datei");
        return nullptr;
    }
    return std::unique_ptr<UndoJournal>(new UndoJournal(fs, std::move(file), false));
}

const std::string& UndoJournal::path() const {
    return file_->path();
}

bool UndoJournal::ownedElsewhere() {
    return file_->lockedElsewhere(L::kUndoOwnerOffset, 1, true);
}

bool UndoJournal::takeOwnership() {
    // A repeated call neither locks again nor fails, so the one unlock in the destructor is
    // enough.
    if (owner_) return true;
    owner_ = file_->tryLock(L::kUndoOwnerOffset, 1, true);
    return owner_;
}

std::uint8_t UndoJournal::state() {
    // Read from the file on each call, not remembered, because another process may have changed
    // the state since this object was opened.
    std::uint8_t head[L::kUndoHeadSize] = {};
    if (file_->readAt(0, head, sizeof head) != sizeof head ||
        std::memcmp(head, L::kUndoMagic, sizeof L::kUndoMagic) != 0)
        return 0;
    return head[L::kUndoOffState];
}

std::uint64_t UndoJournal::change() {
    std::uint8_t head[L::kUndoHeadSize] = {};
    if (file_->readAt(0, head, sizeof head) != sizeof head ||
        std::memcmp(head, L::kUndoMagic, sizeof L::kUndoMagic) != 0)
        return 0;
    return getU64(head + L::kUndoOffChange);
}

void UndoJournal::setState(std::uint8_t state) {
    // One byte is overwritten in place; the change's number and the entries stay. The new state is
    // sure to be on disk only after sync().
    file_->writeAt(L::kUndoOffState, &state, 1);
    unsynced_ = true;
}

void UndoJournal::sync() {
    // Each mark is cleared only after its sync has returned. When a sync throws, the mark stays
    // and the next call tries again.
    if (unsynced_) file_->sync();
    unsynced_ = false;
    // The journal's name is on disk before anything it guards.
    if (folderUnsynced_) fs_.syncFolder(folderOf(path()));
    folderUnsynced_ = false;
}

void UndoJournal::append(std::uint8_t kind, int table, std::uint32_t recno, std::uint64_t hash,
                         const std::uint8_t* payload, std::size_t length) {
    // The length has two bytes in the entry and the table's number one, so larger values would be
    // cut silently and read back as something else.
    if (length > 0xFFFF || table < 0 || table >= int(L::kUndoMaxTables))
        throw IoError(EINVAL, "write", path(), "write " + path() + ": an entry too large");
    // Layout: kind at 0, table at 1, payload length at 2, record number at 4, hash at 8, then the
    // payload and last the check. read() takes the entries apart by the same offsets, so both must
    // change together.
    scratch_.assign(L::kUndoEntryHead + length + L::kUndoEntryCheck, 0);
    std::uint8_t* bytes = scratch_.data();
    bytes[0] = kind;
    bytes[1] = static_cast<std::uint8_t>(table);
    putU16(bytes + 2, static_cast<std::uint16_t>(length));
    putU32(bytes + 4, recno);
    putU64(bytes + 8, hash);
    // addAppend and addWrite pass a null payload, which memcpy must not be given even for zero
    // bytes.
    if (length > 0) std::memcpy(bytes + L::kUndoEntryHead, payload, length);
    const std::size_t checked = L::kUndoEntryHead + length;
    // The check is the low 32 bits of the hash over head and payload together, so a torn length or
    // record number is noticed as well as a torn payload.
    putU32(bytes + checked, static_cast<std::uint32_t>(recordHash(bytes, checked)));
    file_->writeAt(end_, bytes, scratch_.size());
    // Moved on only after the write succeeded: after a failed write the next entry goes over the
    // incomplete one and does not follow it, where read() would stop before reaching it.
    end_ += scratch_.size();
    unsynced_ = true;
}

void UndoJournal::addTable(int number, int folder, const std::string& name,
                           const std::vector<std::string>& indexes) {
    // The folder's number, the table's name, then each index's name after a NUL.
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(folder)};
    // Folder 2, "A.dbf" and one index "A1.ntx" make 1 + 5 + 1 + 6 = 13 bytes. A table without
    // indexes has no NUL at all.
    payload.insert(payload.end(), name.begin(), name.end());
    for (const std::string& index : indexes) {
        payload.push_back(0);
        payload.insert(payload.end(), index.begin(), index.end());
    }
    append(L::kUndoTable, number, 0, 0, payload.data(), payload.size());
}

void UndoJournal::addBefore(int table, std::uint32_t recno, const std::uint8_t* before,
                            std::size_t length, std::uint64_t written) {
    // The entry carries both the old bytes and the hash of the first new ones, so the first
    // overwriting needs no addWrite. That call is for later writes of a record already noted by
    // addBefore or addAppend; read() rejects the whole journal when it comes first.
    append(L::kUndoBefore, table, recno, written, before, length);
}

void UndoJournal::addAppend(int table, std::uint32_t recno, std::uint64_t written) {
    append(L::kUndoAppend, table, recno, written, nullptr, 0);
}

void UndoJournal::addWrite(int table, std::uint32_t recno, std::uint64_t written) {
    append(L::kUndoWrite, table, recno, written, nullptr, 0);
}

UndoJournal::Contents UndoJournal::read(std::size_t folderCount) {
    Contents contents;
    const std::uint64_t size = file_->size();
    if (size > L::kUndoMaxBytes) {
        contents.foreign = "eine Rücknahmeliste, größer als jede, die das Programm schreibt";
        return contents;
    }
    // A journal without its whole head was made by a change killed before it noted anything.
    if (size < L::kUndoHeadSize) return contents;
    Window window(*file_);
    const std::uint8_t* head = window.at(0, L::kUndoHeadSize);
    if (head == nullptr || std::memcmp(head, L::kUndoMagic, sizeof L::kUndoMagic) != 0) {
        contents.foreign = "keine Rücknahmeliste des Programms";
        return contents;
    }
    // Drops what was read so far, so that no part of a rejected journal is ever acted on.
    const auto foreign = [&](const std::string& why) {
        contents.foreign = "eine Rücknahmeliste, die " + why;
        contents.tables.clear();
        contents.records.clear();
    };
    std::uint64_t at = L::kUndoHeadSize;
    while (at < size) {
        const std::uint8_t* entry = window.at(at, L::kUndoEntryHead);
        if (entry == nullptr) break;  // cut short by a kill
        const std::size_t length = getU16(entry + 2);
        const std::size_t total = L::kUndoEntryHead + length + L::kUndoEntryCheck;
        // Asked for again with the full length: this call may refill the window, and the pointer
        // to the head alone would then be stale.
        entry = window.at(at, total);
        if (entry == nullptr) break;
        const std::size_t checked = L::kUndoEntryHead + length;
        if (getU32(entry + checked) != static_cast<std::uint32_t>(recordHash(entry, checked)))
            break;  // a torn entry: nothing after it was written whole
        const std::uint8_t kind = entry[0];
        const int table = entry[1];
        const std::uint32_t recno = getU32(entry + 4);
        const std::uint64_t hash = getU64(entry + 8);
        const std::uint8_t* payload = entry + L::kUndoEntryHead;
        const auto key = std::make_pair(table, recno);
        if (kind == L::kUndoTable) {
            // Starts with one empty name, so front() and begin() + 1 are valid even when the
            // payload is empty. Each NUL then opens another name.
            std::vector<std::string> names{{}};
            for (std::size_t i = 1; i < length; ++i) {
                if (payload[i] == 0)
                    names.emplace_back();
                else
                    names.back().push_back(static_cast<char>(payload[i]));
            }
            const bool indexesPlain = std::all_of(names.begin() + 1, names.end(), isIndexName);
            // The length is tested first because payload[0] is read only after it. A number
            // already used is refused, since a second entry would redirect the records noted under
            // the first.
            if (length < 2 || table >= int(L::kUndoMaxTables) || payload[0] >= folderCount ||
                !isTableName(names.front()) || !indexesPlain || contents.tables.count(table) > 0) {
                foreign("eine Tabelle nennt, die keine des Programms ist");
                return contents;
            }
            contents.tables[table] = {payload[0], names.front(), {names.begin() + 1, names.end()}};
        } else if (kind == L::kUndoBefore || kind == L::kUndoAppend) {
            // A record is introduced once, after its table, and record numbers start at 1. An
            // appended record has no old bytes; an overwritten one must have some.
            if (contents.tables.count(table) == 0 || recno == 0 ||
                contents.records.count(key) > 0 || (kind == L::kUndoAppend && length != 0) ||
                (kind == L::kUndoBefore && length == 0)) {
                foreign("einen Satz nennt, den das Programm so nie notiert");
                return contents;
            }
            if (contents.records.size() >= L::kUndoMaxRecords) {
                foreign("mehr Sätze nennt, als eine Speicherung des Programms je schreibt");
                return contents;
            }
            Record& record = contents.records[key];
            record.appended = kind == L::kUndoAppend;
            // Only the place of the old bytes is kept, not the bytes, so memory does not grow with
            // the size of the records. before() fetches them when they are needed.
            record.beforeAt = at + L::kUndoEntryHead;
            record.length = static_cast<std::uint16_t>(length);
            record.wrote(hash);
        } else if (kind == L::kUndoWrite) {
            const auto found = contents.records.find(key);
            if (found == contents.records.end() || length != 0) {
                foreign("einen Satz nennt, den das Programm so nie notiert");
                return contents;
            }
            // With hashes h1, h2 and h3 written in turn, the record ends with h3 first and h2
            // second; h1 is forgotten.
            found->second.wrote(hash);
        } else {
            foreign("Einträge enthält, die das Programm nie schreibt");
            return contents;
        }
        at += total;
    }
    return contents;
}

std::vector<std::uint8_t> UndoJournal::before(const Record& record) {
    std::vector<std::uint8_t> bytes(record.length);
    // The file can have become shorter since read() found the record; a part of the old bytes must
    // not pass for the whole.
    if (file_->readAt(record.beforeAt, bytes.data(), bytes.size()) != bytes.size())
        throw IoError(EIO, "read", path(), "read " + path() + ": an entry ends early");
    return bytes;
}

}  // namespace dbf::detail
