// A change over several tables: its gate, its undo journal, its commit point and its taking back.
#include "platform/dbf/changeset.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/recordimage.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/undojournal.h"
#include "platform/dbf/workfiles.h"
#include "platform/folder/diskpath.h"
#include "platform/runtime/error.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string_view>

namespace dbf {

namespace L = layout;

// What the taking back asks of a table server beyond its public operations.
struct detail::ChangeAccess {
    // A server of the taking back itself settles no change when it opens a table.
    static void settlesNoChanges(DbServer& server) { server.settleChanges_ = false; }
    // False when the record could not be written back.
    static bool takeBack(DbServer& server, std::uint32_t recno,
                         const std::vector<std::uint8_t>* before,
                         std::span<const std::uint64_t> written, bool* held) {
        return server.takeBackRecord(recno, before, written, held);
    }
    static Locks& locks(DbServer& server) { return server.dbf_->locks(); }
    // The server's current record is read again when it is next looked at (the buffer goes).
    static void readAgain(DbServer& server) {
        if (server.used() && !server.eof_ && !server.loadPending_) server.deferLoad(server.recno_);
    }
};

// What a change holds of one of its tables: its slot in the table's change marker, and the locks
// of its servers' table files, which keep the records the change wrote; the file of a server
// closed meanwhile stays open here, its locks with it, until the change ends.
struct detail::TableHold final : KeptElsewhere {
    std::unique_ptr<ChangeJournal> mark;
    std::vector<Locks*> keepers;
    std::vector<std::unique_ptr<DbfFile>> kept;  // the files of servers closed meanwhile
    bool keeps(std::uint32_t recno) const override {
        return std::any_of(keepers.begin(), keepers.end(),
                           [recno](const Locks* locks) { return locks->keeps(recno); });
    }
};

namespace {

FileSystem& fileSystemOr(FileSystem* fs) {
    if (fs != nullptr) return *fs;
    if (dbSettings().fileSystem != nullptr) return *dbSettings().fileSystem;
    return realFileSystem();
}

std::chrono::milliseconds gateWait() {
    return std::chrono::milliseconds(std::max(0, dbSettings().changeGateWaitMilliseconds));
}

// A change's number: never 0, and never the number of another change its slots may meet.
std::uint64_t newChangeNumber() {
    std::uint64_t number = 0;
    try {
        std::random_device random;
        number = (std::uint64_t{random()} << 32) ^ random();
    } catch (const std::exception&) {
        // No source of randomness: the clock's ticks, which no two changes share here.
    }
    number ^=
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return number == 0 ? 1 : number;
}

bool equalNames(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string nameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string normalFolder(const std::string& folder) {
    std::string normal =
        std::filesystem::path(folder.empty() ? "." : folder).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// Whether two folder paths name one folder: spelled alike, else the same folder on disk.
bool sameFolder(const std::string& a, const std::string& b) {
    const std::string left = normalFolder(a);
    const std::string right = normalFolder(b);
    if (left == right) return true;
    struct stat one {
    }, other{};
    return ::stat(left.c_str(), &one) == 0 && ::stat(right.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The number of the group's folder that holds the table, -1 when none does.
int folderNumber(const ChangeGroup& group, const std::string& tablePath) {
    const std::vector<std::string> folders = group.folders();
    const std::string folder = folderOfPath(tablePath);
    for (std::size_t n = 0; n < folders.size(); ++n)
        if (sameFolder(folders[n], folder)) return static_cast<int>(n);
    return -1;
}

std::string inQuotes(const std::string& name) {
    return "„" + name + "“";
}

// While it lives, the table layer's errors of a taking back are answered without a window: one
// that may be passed over is (the operation fails), any other ends the taking back. The cause of
// the last one is kept for the reason, in the clerk's words.
class QuietTakeBack {
public:
    QuietTakeBack()
        : previous_(rt::setErrorHandler([this](rt::ErrorObject& e) {
              last_ = detail::causeWords(e);
              return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
          })) {}
    ~QuietTakeBack() { rt::setErrorHandler(std::move(previous_)); }
    QuietTakeBack(const QuietTakeBack&) = delete;
    QuietTakeBack& operator=(const QuietTakeBack&) = delete;
    const std::string& last() const { return last_; }

private:
    rt::ErrorHandler previous_;
    std::string last_;
};

// The anchor table's file, for the gate; nullptr when there is no anchor table.
std::unique_ptr<File> openGate(FileSystem& fs, const ChangeGroup& group, bool exclusive) {
    // The gates this program's reads hold would keep it waiting for itself.
    if (exclusive && dbSettings().readsUnderGates) releaseReadGates();
    const std::string anchor = fs.resolve(group.anchor);
    if (!fs.exists(anchor)) return nullptr;
    std::unique_ptr<File> file;
    const OpenMode mode = exclusive ? OpenMode::ReadWrite : OpenMode::ReadOnly;
    // A rename of a replacement holds the file for a moment.
    detail::waitBriefly([&] {
        try {
            file = fs.open(anchor, mode);
            return true;
        } catch (const IoError& e) {
            if (e.osCode() != EBUSY) throw;
            return false;
        }
    });
    if (!file) file = fs.open(anchor, mode);
    return file;
}

// Takes the gate's byte, waiting up to `wait` while another holds it; dbSettings().gateWaiting
// hears how long the wait has lasted (a program's windows answer meanwhile) and may give it up.
bool lockGate(File& gate, bool exclusive, std::chrono::milliseconds wait,
              const ChangeGroup& group) {
    if (gate.tryLock(L::kChangeGateOffset, 1, exclusive)) return true;
    const std::function<bool(const GateWait&)>& told = dbSettings().gateWaiting;
    GateWait waiting{{}, wait, group.anchor, false, group.words};
    const auto start = std::chrono::steady_clock::now();
    bool givenUp = false;
    const bool locked = detail::waitFor(
        [&] {
            if (gate.tryLock(L::kChangeGateOffset, 1, exclusive)) return true;
            waiting.waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            givenUp = told && !told(waiting);
            return givenUp;
        },
        wait);
    if (told) {
        waiting.ended = true;
        told(waiting);
    }
    if (locked && givenUp) gate.unlock(L::kChangeGateOffset, 1);
    return locked && !givenUp;
}

bool sameAnchor(const ChangeGroup& a, const ChangeGroup& b) {
    return std::filesystem::path(a.anchor).lexically_normal() ==
           std::filesystem::path(b.anchor).lexically_normal();
}

}  // namespace

// The changes of this process going on now: every write of this process on a table of their
// group joins them, a reader of their group that this process runs meanwhile (a window refreshed
// by what the change writes) reads what the change wrote, and a second change of the group here
// would wait for itself.
std::vector<ChangeSet*>& ChangeSet::runningHere() {
    static std::vector<ChangeSet*> running;
    return running;
}

namespace {

bool changeRunningHere(const ChangeGroup& group) {
    const std::vector<ChangeSet*>& running = ChangeSet::runningHere();
    return std::any_of(running.begin(), running.end(),
                       [&](const ChangeSet* change) { return sameAnchor(change->group(), group); });
}

void releaseGate(std::unique_ptr<File>& gate) {
    if (!gate) return;
    try {
        gate->unlock(L::kChangeGateOffset, 1);
    } catch (const IoError&) {
        // Closing the file releases it.
    }
    gate.reset();
}

// Takes back what the journal says the change wrote, through table servers: every table it names
// is opened first (with the indexes the change kept up to date), and only when all of them open
// is anything written; then, the last joined first, each record overwritten gets its old bytes
// again and each appended one is marked deleted, unless another writer changed it since. False
// when a table could not be opened (nothing written) or a record not written back (reason says
// why): the journal stays for the next try, which finds what was written back as before.
bool takeBackEntries(FileSystem& fs, const ChangeGroup& group, detail::UndoJournal& journal,
                     const detail::UndoJournal::Contents& contents, std::string& reason,
                     const std::function<void(int table, DbServer&)>& prepare = {}) {
    const std::vector<std::string> folders = group.folders();
    QuietTakeBack quiet;
    bool all = true;
    try {
        struct Opened {
            int number;
            std::string name;
            std::unique_ptr<DbServer> server;
        };
        std::vector<Opened> opened;
        for (auto table = contents.tables.rbegin(); table != contents.tables.rend(); ++table) {
            const std::string& name = table->second.name;
            const std::string& folder = folders[std::size_t(table->second.folder)];
            const std::string path = fs.resolve(os::joinOnDisk(folder, name));
            const auto first = contents.records.lower_bound({table->first, 0});
            if (first == contents.records.end() || first->first.first != table->first) continue;
            // A table gone since has nothing left to take back.
            if (!fs.exists(path)) continue;
            auto server = std::make_unique<DbServer>(&fs);
            detail::ChangeAccess::settlesNoChanges(*server);
            if (!server->open(path, /*shared=*/true)) {
                reason = "die Tabelle " + inQuotes(name) + " lässt sich nicht öffnen (" +
                         quiet.last() + ")";
                return false;
            }
            for (const std::string& index : table->second.indexes)
                server->setIndex(fs.resolve(os::joinOnDisk(folder, index)));
            if (prepare) prepare(table->first, *server);
            opened.push_back({table->first, name, std::move(server)});
        }
        for (Opened& table : opened) {
            for (auto it = contents.records.lower_bound({table.number, 0});
                 it != contents.records.end() && it->first.first == table.number; ++it) {
                const detail::UndoJournal::Record& record = it->second;
                std::vector<std::uint8_t> before;
                if (!record.appended) before = journal.before(record);
                bool held = false;
                if (!detail::ChangeAccess::takeBack(
                        *table.server, it->first.second, record.appended ? nullptr : &before,
                        std::span(record.written.data(), record.writes), &held)) {
                    const std::string why = held ? "ein anderer Arbeitsplatz oder ein anderes "
                                                   "Programm hält ihn gerade gesperrt"
                                                 : quiet.last();
                    reason = "Satz " + std::to_string(it->first.second) + " der Tabelle " +
                             inQuotes(table.name) + " lässt sich nicht zurückschreiben" +
                             (why.empty() ? std::string() : " (" + why + ")");
                    all = false;
                }
            }
            if (!table.server->close()) all = false;
        }
    } catch (const rt::AbortError&) {
        reason = quiet.last();
        return false;
    } catch (const IoError& e) {
        reason = detail::causeWords(e);
        return false;
    }
    return all;
}

// Why the journal is no journal of the program's, when it names a table the group does not
// declare or an index the program does not declare for that table ("" when it names none).
std::string undeclared(const ChangeGroup& group, const detail::UndoJournal::Contents& contents) {
    if (group.tables.empty()) return {};
    for (const auto& [number, table] : contents.tables) {
        const GroupTable* declared = group.declared(table.folder, table.name);
        if (declared == nullptr)
            return "eine Rücknahmeliste, die eine Tabelle nennt, die keine des Programms ist";
        for (const std::string& index : table.indexes)
            if (!ChangeGroup::declares(*declared, index))
                return "eine Rücknahmeliste, die für " + inQuotes(table.name) +
                       " einen Index nennt, den das Programm dafür nicht vorsieht";
    }
    return {};
}

// Settles the group's journal while the caller holds the gate exclusively (or there is no anchor
// to hold it in): a running change is taken back, a committed or taken-back one only removed, and
// one that is no journal of ours is kept aside, with nothing it says done. False when a live
// change owns it or the taking back could not be done now.
bool settleUnderGate(FileSystem& fs, const ChangeGroup& group, std::string& reason) {
    const std::string path = undoJournalPath(fs, group);
    std::unique_ptr<detail::UndoJournal> journal = detail::UndoJournal::open(fs, path);
    if (!journal) return true;
    if (journal->ownedElsewhere() || !journal->takeOwnership()) {
        reason = "eine Speicherung an einem anderen Arbeitsplatz läuft noch";
        return false;
    }
    const std::uint8_t state = journal->state();
    if (state != L::kUndoCommitted && state != L::kUndoTakenBack) {
        detail::UndoJournal::Contents contents = journal->read(group.folders().size());
        if (contents.foreign.empty()) contents.foreign = undeclared(group, contents);
        if (!contents.foreign.empty()) {
            // Nothing of it is acted on: the whole file goes aside, and the clerk hears of it.
            journal.reset();
            detail::setAsideStranger(fs, path, contents.foreign, /*opened=*/true);
            return true;
        } else {
            if (!takeBackEntries(fs, group, *journal, contents, reason)) return false;
            journal->setState(L::kUndoTakenBack);
            if (dbSettings().durable) journal->sync();
        }
    }
    journal.reset();
    try {
        fs.remove(path);
    } catch (const IoError&) {
        // Open elsewhere for a moment: whoever finds it next removes it.
    }
    return true;
}

}  // namespace

std::vector<std::string> ChangeGroup::folders() const {
    std::vector<std::string> all{folderOfPath(anchor)};
    all.insert(all.end(), otherFolders.begin(), otherFolders.end());
    return all;
}

bool ChangeGroup::holds(const std::string& tablePath) const {
    return folderNumber(*this, tablePath) >= 0;
}

const GroupTable* ChangeGroup::declared(int folder, std::string_view name) const {
    for (const GroupTable& table : tables)
        if (table.folder == folder && equalNames(table.name, name)) return &table;
    return nullptr;
}

bool ChangeGroup::declares(const GroupTable& table, std::string_view index) {
    return std::any_of(table.indexes.begin(), table.indexes.end(),
                       [index](const std::string& name) { return equalNames(name, index); });
}

std::string undoJournalPath(FileSystem& fs, const ChangeGroup& group) {
    return fs.resolve(detail::companionPath(fs.resolve(group.anchor), ".dbu"));
}

std::string gateSubject(const std::string& anchor, const std::string& words) {
    return words.empty() ? "die Tabellen zu " + inQuotes(nameOfPath(anchor)) : words;
}

std::string changeGateBusyText(const ChangeGroup& group) {
    const int seconds = (std::max(0, dbSettings().changeGateWaitMilliseconds) + 999) / 1000;
    return "An einem anderen Arbeitsplatz werden gerade " + gateSubject(group.anchor, group.words) +
           " gespeichert, länger als gewöhnlich (hier wurde bis zu " + std::to_string(seconds) +
           (seconds == 1 ? " Sekunde" : " Sekunden") +
           " gewartet). Bitte versuchen Sie es in einem Augenblick noch einmal. Dauert "
           "es weiter an, hängt die Speicherung dort oder wartet auf eine Antwort: bitte "
           "beantworten Sie an den anderen Arbeitsplätzen offene Hinweise oder beenden Sie ein "
           "Programm, das nicht mehr reagiert.";
}

std::string changeLeftText(const ChangeGroup& group, const std::string& why) {
    return "Eine unterbrochene Speicherung " +
           (group.words.empty() ? "in den Tabellen zu " + inQuotes(nameOfPath(group.anchor))
                                : "der " + group.words) +
           " ließ sich noch nicht zurücknehmen" + (why.empty() ? "" : ": " + why) +
           ". Bitte versuchen Sie es in einem Augenblick noch einmal.";
}

bool detail::changeLeft(const ChangeGroup& group, FileSystem& fs, std::uint64_t change,
                        std::string& why) {
    const std::string path = undoJournalPath(fs, group);
    // Whether the group's journal is the one of that change.
    const auto holdsIt = [&] {
        if (!fs.exists(path)) return false;
        const std::unique_ptr<UndoJournal> journal = UndoJournal::open(fs, path);
        return journal && journal->change() == change;
    };
    std::unique_ptr<File> gate;
    bool left = true;
    try {
        if (!holdsIt()) return false;
        gate = openGate(fs, group, /*exclusive=*/true);
        if (gate &&
            !waitFor([&] { return gate->tryLock(L::kChangeGateOffset, 1, true); }, gateWait())) {
            gate.reset();
            why = changeGateBusyText(group);
            return true;
        }
        // Under the gate no change of the group runs: one who took it back meanwhile is done.
        left = holdsIt() && !settleUnderGate(fs, group, why);
    } catch (const IoError& e) {
        why = detail::causeWords(e);
    } catch (const rt::AbortError& e) {
        why = detail::causeWords(e);
    }
    releaseGate(gate);
    return left;
}

bool settleChangeMarks(const std::vector<ChangeGroup>& groups, const std::string& tablePath,
                       FileSystem* fsIn) {
    FileSystem& fs = fileSystemOr(fsIn);
    try {
        const std::string table = fs.resolve(tablePath);
        std::unique_ptr<ChangeJournal> marker = ChangeJournal::open(fs, table, false);
        if (!marker) return true;
        for (const ChangeJournal::DeadChange& dead : marker->deadChanges()) {
            bool known = false;
            bool left = false;
            for (const ChangeGroup& group : groups) {
                if (!group.holds(table)) continue;
                known = true;
                std::string why;
                left = left || detail::changeLeft(group, fs, dead.number, why);
            }
            if (known && !left) marker->releaseDeadChange(dead);
        }
        if (!marker->allClean()) return false;
        const std::string path = marker->path();
        marker.reset();
        fs.remove(path);
        return true;
    } catch (const IoError&) {
        // Open elsewhere, or not to be read now: its last server or the next start removes it.
        return false;
    }
}

ChangeSet::ChangeSet(ChangeGroup group, FileSystem* fs) : fs_(fs), group_(std::move(group)) {}

ChangeSet::~ChangeSet() {
    try {
        if (active_) takeBack();
    } catch (...) {
        // The journal stays for the next one who takes the gate.
    }
    std::erase(runningHere(), this);
    for (DbServer* server : servers_) server->changeSet_ = nullptr;
    try {
        releaseHolds(/*leaveMarks=*/true);
    } catch (...) {
        // Closing the files releases what they hold.
    }
    journal_.reset();
    releaseGate(gate_);
}

FileSystem& ChangeSet::fs() const {
    return fileSystemOr(fs_);
}

void ChangeSet::failed(const std::exception& e) {
    journalFailed_ = true;
    diskFull_ = diskFull_ || detail::diskFull(e);
    reason_ = "die Datei " + inQuotes(nameOfPath(undoJournalPath(fs(), group_))) +
              " ließ sich nicht schreiben (" + detail::causeWords(e) + ")";
}

ChangeBegin ChangeSet::begin() {
    if (active_) return ChangeBegin::Ready;
    reason_.clear();
    diskFull_ = false;
    journalFailed_ = false;
    if (changeRunningHere(group_)) {
        reason_ = "eine andere Speicherung in die Tabellen zu " +
                  inQuotes(nameOfPath(group_.anchor)) + " läuft in diesem Programm noch";
        return ChangeBegin::Failed;
    }
    try {
        gate_ = openGate(fs(), group_, /*exclusive=*/true);
        if (!gate_) {
            reason_ = "die Tabelle " + inQuotes(nameOfPath(group_.anchor)) + " fehlt";
            return ChangeBegin::Failed;
        }
        if (!lockGate(*gate_, /*exclusive=*/true, gateWait(), group_)) {
            gate_.reset();
            reason_ = changeGateBusyText(group_);
            return ChangeBegin::Busy;
        }
        // What a writer that died left is taken back before this change goes on from it.
        if (!settleUnderGate(fs(), group_, reason_)) {
            releaseGate(gate_);
            return ChangeBegin::Failed;
        }
        number_ = newChangeNumber();
        journal_ = detail::UndoJournal::create(fs(), undoJournalPath(fs(), group_), number_);
    } catch (const IoError& e) {
        journal_.reset();
        releaseGate(gate_);
        // In the clerk's words: the gate's file or the journal could not be written, a full
        // disk named as such.
        failed(e);
        return ChangeBegin::Failed;
    }
    tables_.clear();
    holds_.clear();
    noted_.clear();
    refusal_.clear();
    active_ = true;
    runningHere().push_back(this);
    return ChangeBegin::Ready;
}

int ChangeSet::tableNumber(const std::string& tablePath, const std::vector<std::string>& indexes) {
    for (std::size_t n = 0; n < tables_.size(); ++n)
        if (tables_[n] == tablePath) return static_cast<int>(n);
    const int folder = folderNumber(group_, tablePath);
    if (folder < 0) {
        reason_ = "die Tabelle " + inQuotes(nameOfPath(tablePath)) +
                  " liegt in keinem Ordner der Speicherung";
        return -1;
    }
    if (tables_.size() >= L::kUndoMaxTables) {
        reason_ = "die Speicherung schreibt mehr Tabellen, als eine Rücknahmeliste fasst";
        return -1;
    }
    const GroupTable* declared =
        group_.tables.empty() ? nullptr : group_.declared(folder, nameOfPath(tablePath));
    if (!group_.tables.empty() && declared == nullptr) {
        reason_ = "die Tabelle " + inQuotes(nameOfPath(tablePath)) +
                  " gehört nicht zu den Tabellen der Speicherung";
        return -1;
    }
    // The indexes the taking back keeps up to date: those the program declares for the table.
    std::vector<std::string> named;
    for (const std::string& index : indexes)
        if (declared == nullptr || ChangeGroup::declares(*declared, index)) named.push_back(index);
    const int number = static_cast<int>(tables_.size());
    journal_->addTable(number, folder, nameOfPath(tablePath), named);
    tables_.push_back(tablePath);
    return number;
}

detail::TableHold& ChangeSet::holdOf(int number, const std::string& tablePath) {
    if (holds_.size() <= std::size_t(number)) holds_.resize(std::size_t(number) + 1);
    std::unique_ptr<detail::TableHold>& hold = holds_[std::size_t(number)];
    if (!hold) {
        auto made = std::make_unique<detail::TableHold>();
        // The journal names the table before its marker says the change writes it.
        ChangeJournal::claimSlotOf(fs(), tablePath, made->mark, [] {});
        made->mark->markInChange(number_);
        hold = std::move(made);
    }
    return *hold;
}

bool ChangeSet::enrol(DbServer& server) {
    if (!active_ || !server.used() || !server.isShared() || server.isReadOnly()) {
        reason_ = "die Tabelle " + inQuotes(nameOfPath(server.path())) +
                  " ist nicht zum gemeinsamen Schreiben geöffnet";
        return false;
    }
    if (server.changeSet_ == this) return true;
    if (server.changeSet_ != nullptr) {
        reason_ = "die Tabelle " + inQuotes(nameOfPath(server.path())) +
                  " gehört schon zu einer anderen Speicherung";
        return false;
    }
    // The indexes of the table's own folder that the server keeps up to date, by their names.
    std::vector<std::string> indexes;
    const std::string folder = folderOfPath(server.path());
    for (int order = 1; order <= server.orderCount(); ++order) {
        const std::string index = server.orderInfo(OrderInfoKind::FullPath, order).asString();
        if (!index.empty() && folderOfPath(index) == folder) indexes.push_back(nameOfPath(index));
    }
    int number = -1;
    detail::TableHold* hold = nullptr;
    try {
        number = tableNumber(server.path(), indexes);
        if (number >= 0) hold = &holdOf(number, server.path());
    } catch (const IoError& e) {
        // The journal could not take the table's entry: a full disk is named as such.
        failed(e);
        return false;
    }
    if (number < 0) return false;
    server.changeSet_ = this;
    server.changeTable_ = number;
    servers_.push_back(&server);
    Locks& locks = detail::ChangeAccess::locks(server);
    hold->keepers.push_back(&locks);
    locks.shareKeptWith(hold);
    return true;
}

void ChangeSet::noteWrite(DbServer& server, std::uint32_t recno, const std::uint8_t* before,
                          const std::uint8_t* after, std::size_t length) {
    // Held from now on: nobody else writes the record before the change ends.
    if (server.isShared()) detail::ChangeAccess::locks(server).keep(recno);
    const int table = server.changeTable_;
    const std::uint64_t key = (std::uint64_t(static_cast<std::uint32_t>(table)) << 32) | recno;
    const std::uint64_t written = detail::recordHash(after, length);
    if (noted_.count(key) > 0) {
        journal_->addWrite(table, recno, written);
        return;
    }
    journal_->addBefore(table, recno, before, length, written);
    noted_.insert(key);
}

void ChangeSet::noteAppend(DbServer& server, std::uint32_t recno, const std::uint8_t* record,
                           std::size_t length) {
    if (server.isShared()) detail::ChangeAccess::locks(server).keep(recno);
    const int table = server.changeTable_;
    const std::uint64_t key = (std::uint64_t(static_cast<std::uint32_t>(table)) << 32) | recno;
    const std::uint64_t written = detail::recordHash(record, length);
    // A number given again (an append of the change taken back, the next one taking its place)
    // stays an append of the change.
    if (noted_.count(key) > 0) {
        journal_->addWrite(table, recno, written);
        return;
    }
    journal_->addAppend(table, recno, written);
    noted_.insert(key);
}

void ChangeSet::syncJournal() {
    if (journal_) journal_->sync();
}

void ChangeSet::noteRefusal(const DbServer& server, std::uint32_t recno, bool held) {
    if (!active_ || !refusal_.empty()) return;
    const std::string table = inQuotes(nameOfPath(server.path()));
    if (recno == 0) {
        refusal_ = held ? "Die Tabelle " + table +
                              " wird gerade an einem anderen Arbeitsplatz oder von einem anderen "
                              "Programm erweitert; der neue Satz ließ sich nicht anfügen."
                        : "An die Tabelle " + table + " ließ sich kein Satz anfügen.";
        return;
    }
    const std::string record = "Satz " + std::to_string(recno) + " der Tabelle " + table;
    refusal_ = held ? record +
                          " ist gerade gesperrt (an einem anderen Arbeitsplatz, von einem anderen "
                          "Programm oder in einem anderen Fenster)."
                    : record + " ließ sich nicht schreiben.";
}

void ChangeSet::forget(DbServer& server) {
    std::erase(servers_, &server);
    server.changeSet_ = nullptr;
    if (!server.used() || std::size_t(server.changeTable_) >= holds_.size()) return;
    detail::TableHold* hold = holds_[std::size_t(server.changeTable_)].get();
    if (hold == nullptr) return;
    Locks& locks = detail::ChangeAccess::locks(server);
    locks.shareKeptWith(nullptr);
    // A server that holds records for the change leaves its table's file here, locks and all.
    if (locks.keepsAny())
        hold->kept.push_back(std::move(server.dbf_));
    else
        std::erase(hold->keepers, &locks);
}

void ChangeSet::releaseHolds(bool leaveMarks) {
    for (std::unique_ptr<detail::TableHold>& hold : holds_) {
        if (!hold) continue;
        for (Locks* locks : hold->keepers) {
            try {
                locks->releaseKept();
            } catch (const IoError&) {
                // Closing the table's file releases them at the latest.
            }
            locks->shareKeptWith(nullptr);
        }
        hold->keepers.clear();
        hold->kept.clear();
        if (!hold->mark) continue;
        try {
            // Left marked, the slot is a dead writer's once its lock goes with the marker.
            if (!leaveMarks) hold->mark->markOutOfChange();
            const bool clean = !leaveMarks && hold->mark->allClean();
            const std::string marker = hold->mark->path();
            hold->mark.reset();
            // The last one to let go of a marker with nothing in it takes it away.
            if (clean) fs().remove(marker);
        } catch (const IoError&) {
            // In use elsewhere, or gone already.
        }
    }
    holds_.clear();
}

void ChangeSet::releaseServers(bool dropBuffers) {
    const std::vector<DbServer*> servers = servers_;
    for (DbServer* server : servers) {
        server->changeSet_ = nullptr;
        if (!dropBuffers || !server->used()) continue;
        // Nothing of the change reaches a table any more: a pending edit goes, and the locks go
        // back, so that the taking back can write.
        server->discardChanges();
        server->releaseWriteLocks();
        server->unlock();
    }
    servers_.clear();
}

void ChangeSet::finish(std::uint8_t state) {
    if (journal_) {
        const std::string path = journal_->path();
        if (state != 0) {
            journal_.reset();
            try {
                fs().remove(path);
            } catch (const IoError&) {
                // Open elsewhere for a moment: whoever finds it next removes it.
            }
        } else {
            journal_.reset();  // stays, its owner byte free, for the next one who takes the gate
        }
    }
    releaseHolds(/*leaveMarks=*/state == 0);
    releaseGate(gate_);
    active_ = false;
    std::erase(runningHere(), this);
}

bool ChangeSet::commit() {
    if (!active_) return false;
    bool written = refusal_.empty();
    // A change short of a refused write goes back whole; its servers' buffers go with it.
    for (DbServer* server : servers_) written = written && server->commit();
    if (!written) {
        if (refusal_.empty()) refusal_ = "Eine Tabelle der Speicherung ließ sich nicht schreiben.";
        takeBack();
        reason_ = refusal_ + (reason_.empty() ? std::string() : " " + reason_);
        return false;
    }
    try {
        // Every table synced (each server's sync syncs the journal first), then the mark.
        if (dbSettings().durable) journal_->sync();
        journal_->setState(L::kUndoCommitted);
        if (dbSettings().durable) journal_->sync();
    } catch (const IoError& e) {
        // The taking back says only what failed of its own: the commit point's failure stays,
        // a full disk named as such.
        failed(e);
        const std::string why = reason_;
        takeBack();
        reason_ = why + (reason_.empty() ? std::string() : " " + reason_);
        return false;
    }
    releaseServers(/*dropBuffers=*/false);
    finish(L::kUndoCommitted);
    return true;
}

bool ChangeSet::takeBack() {
    if (!active_) return true;
    reason_.clear();
    const std::vector<DbServer*> servers = servers_;
    releaseServers(/*dropBuffers=*/true);
    bool done = false;
    try {
        const detail::UndoJournal::Contents contents = journal_->read(group_.folders().size());
        // The servers of the taking back write under the locks the change holds.
        done = takeBackEntries(
            fs(), group_, *journal_, contents, reason_, [this](int table, DbServer& server) {
                if (std::size_t(table) < holds_.size() && holds_[table])
                    detail::ChangeAccess::locks(server).shareKeptWith(holds_[table].get());
            });
        if (done) {
            journal_->setState(L::kUndoTakenBack);
            if (dbSettings().durable) journal_->sync();
        }
    } catch (const IoError& e) {
        failed(e);
        done = false;
    }
    finish(done ? L::kUndoTakenBack : 0);
    // What the servers held as read was the change's: each reads its record again as it stands.
    for (DbServer* server : servers) detail::ChangeAccess::readAgain(*server);
    return done;
}

std::string ChangeSet::busyText() const {
    return changeGateBusyText(group_);
}

ChangeGateRead::ChangeGateRead(const ChangeGroup& group, FileSystem* fsIn) {
    FileSystem& fs = fileSystemOr(fsIn);
    const auto deadline = std::chrono::steady_clock::now() + gateWait();
    if (changeRunningHere(group)) {
        held_ = true;  // this program's own change holds the gate: what it wrote so far is read
        return;
    }
    try {
        for (int round = 0; round < 3; ++round) {
            gate_ = openGate(fs, group, /*exclusive=*/false);
            if (!gate_) {
                held_ = true;  // no anchor table: nothing of the group to read
                return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (!lockGate(*gate_, /*exclusive=*/false, std::max(left, std::chrono::milliseconds(0)),
                          group)) {
                gate_.reset();
                text_ = changeGateBusyText(group);
                return;
            }
            // Under the gate no live change runs: a journal still running is a dead writer's.
            const std::string path = undoJournalPath(fs, group);
            bool settled = !fs.exists(path);
            if (!settled) {
                std::unique_ptr<detail::UndoJournal> journal = detail::UndoJournal::open(fs, path);
                settled = !journal || journal->state() == L::kUndoCommitted ||
                          journal->state() == L::kUndoTakenBack;
            }
            if (settled) {
                held_ = true;
                return;
            }
            releaseGate(gate_);
            std::string why;
            if (!settleChange(group, &fs, &why)) {
                text_ = changeLeftText(group, why);
                return;
            }
        }
    } catch (const IoError& e) {
        gate_.reset();
        text_ = std::string("Die Tabellen zu ") + inQuotes(nameOfPath(group.anchor)) +
                " lassen sich nicht lesen (" + detail::causeWords(e) + ")";
        return;
    }
    releaseGate(gate_);
    text_ = changeGateBusyText(group);
}

ChangeGateRead::~ChangeGateRead() {
    releaseGate(gate_);
}

bool settleChange(const ChangeGroup& group, FileSystem* fsIn, std::string* reasonOut) {
    FileSystem& fs = fileSystemOr(fsIn);
    std::string reason;
    bool settled = false;
    std::unique_ptr<File> gate;
    try {
        const std::string path = undoJournalPath(fs, group);
        if (!fs.exists(path)) return true;
        {
            std::unique_ptr<detail::UndoJournal> journal = detail::UndoJournal::open(fs, path);
            if (!journal) return true;
            if (journal->ownedElsewhere()) {
                if (reasonOut != nullptr)
                    *reasonOut = "eine Speicherung an einem anderen Arbeitsplatz läuft noch";
                return false;
            }
        }
        gate = openGate(fs, group, /*exclusive=*/true);
        if (gate && !lockGate(*gate, /*exclusive=*/true, gateWait(), group)) {
            gate.reset();
            if (reasonOut != nullptr) *reasonOut = changeGateBusyText(group);
            return false;
        }
        settled = settleUnderGate(fs, group, reason);
    } catch (const IoError& e) {
        reason = detail::causeWords(e);
        settled = false;
    } catch (const rt::AbortError& e) {
        reason = detail::causeWords(e);
        settled = false;
    }
    releaseGate(gate);
    if (reasonOut != nullptr) *reasonOut = reason;
    return settled;
}

// --- reads in batches ---------------------------------------------------------------------------

namespace {

struct ReadBatch {
    std::uint64_t number = 1;
    // The gates held, by the group's anchor.
    std::vector<std::pair<std::string, std::unique_ptr<ChangeGateRead>>> held;
    std::vector<std::string> refused;                 // anchors of the groups refused in this batch
    std::string words;                                // why the first of them was refused
    std::chrono::steady_clock::time_point heldSince;  // when the first of the held was taken
};

ReadBatch& readBatch() {
    static ReadBatch batch;
    return batch;
}

bool anchorIn(const std::vector<std::string>& anchors, const std::string& anchor) {
    return std::find(anchors.begin(), anchors.end(), anchor) != anchors.end();
}

}  // namespace

std::uint64_t readBatchNumber() {
    return readBatch().number;
}

bool holdReadGates(const std::vector<std::size_t>& numbers, FileSystem& fs) {
    bool had = true;
    const std::vector<ChangeGroup>& groups = dbSettings().changeGroups;
    for (const std::size_t number : numbers) {
        if (number >= groups.size()) continue;
        const ChangeGroup& group = groups[number];
        ReadBatch& batch = readBatch();
        if (anchorIn(batch.refused, group.anchor)) {
            had = false;
            continue;
        }
        if (std::any_of(batch.held.begin(), batch.held.end(),
                        [&](const auto& held) { return held.first == group.anchor; }))
            continue;
        // The wait may end this batch's holds (a taking back here takes a gate exclusively):
        // what is held is looked at again after it.
        auto gate = std::make_unique<ChangeGateRead>(group, &fs);
        ReadBatch& after = readBatch();
        if (gate->held()) {
            if (after.held.empty()) after.heldSince = std::chrono::steady_clock::now();
            after.held.emplace_back(group.anchor, std::move(gate));
            continue;
        }
        after.refused.push_back(group.anchor);
        if (after.words.empty()) after.words = gate->text();
        had = false;
    }
    return had;
}

void releaseReadGates() {
    ReadBatch& batch = readBatch();
    if (batch.held.empty()) return;
    std::vector<std::pair<std::string, std::unique_ptr<ChangeGateRead>>> held;
    held.swap(batch.held);
    ++batch.number;
}

bool releaseReadGatesHeldFor(std::chrono::milliseconds longest) {
    const ReadBatch& batch = readBatch();
    if (batch.held.empty() || std::chrono::steady_clock::now() - batch.heldSince < longest)
        return false;
    releaseReadGates();
    return true;
}

std::string endReadBatch() {
    ReadBatch& batch = readBatch();
    std::string words = std::move(batch.words);
    const bool any = !batch.held.empty() || !batch.refused.empty();
    batch.held.clear();
    batch.refused.clear();
    batch.words.clear();
    if (any) ++batch.number;
    return words;
}

}  // namespace dbf
