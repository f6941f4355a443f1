// The office of the killed-restore tests: two states of four declared tables with their indexes,
// the backup of one, the restore in a child that dies, and the checks of what a start leaves.
#include "tests/support/restoreoffice.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <regex>

#include "framework/commissiontables.h"
#include "framework/restore/check.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "framework/restore/log.h"
#include "framework/restore/names.h"
#include "framework/restore/undo.h"
#include "main/backup/backuprestore.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/date.h"
#include "tests/support/childprocesses.h"

namespace restoreoffice {

namespace {

namespace fs = std::filesystem;

// The tables of the office, relative to the program folder, and whose declarations they have.
struct OfficeTable {
    const char* path;
    bool commission;
    // The fields filled, each with a value per record.
    std::vector<const char*> fields;
};

// One table a folder: each step of a restore is killed in both folders, a table with a memo file
// and one without, the letter beside them, and an index run of several indexes in each folder;
// a second table of a folder would add only more steps of the same kinds.
const std::vector<OfficeTable>& officeTables() {
    static const std::vector<OfficeTable> tables = {
        {"Adressen.dbf", false, {"Adressnr", "Nname", "Vname", "Memo"}},
        {"Prov/TabSchem.dbf", true, {"Gesell", "Verssparte", "Schluessel"}},
    };
    return tables;
}

const char* const kLetter = "Texte/Kunden/Brief.rtf";

const schema::TableDecl& declarationOf(const OfficeTable& table) {
    const std::string name = fs::path(table.path).filename().string();
    return table.commission ? schema::commissionTable(name) : schema::declaredTable(name);
}

std::string officeBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dirty slot of a change marker, as the repair sees it: whether a live process still owns it
// (its lock byte is taken), how many bytes of index names it holds, and the files beside it.
std::string dirtySlotText(const fs::path& marker, std::size_t slot, const std::string& bytes) {
    namespace L = dbf::layout;
    std::string owner = "unbekannt";
    const int fd = ::open(marker.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = static_cast<off_t>(L::kJournalSlotLockBase + slot);
        probe.l_len = 1;
        if (::fcntl(fd, F_OFD_GETLK, &probe) == 0)
            owner = probe.l_type == F_UNLCK ? "keiner" : "lebt";
        ::close(fd);
    }
    const std::size_t at = slot * L::kJournalSlotSize;
    if (bytes.size() < at + L::kJournalOffList) return " (slot " + std::to_string(slot) + ", cut)";
    const unsigned names =
        static_cast<unsigned char>(bytes[at + L::kJournalOffListLength]) +
        256u * static_cast<unsigned char>(bytes[at + L::kJournalOffListLength + 1]);
    std::string text = " (slot " + std::to_string(slot) + ", owner " + owner + ", index names " +
                       std::to_string(names) + " bytes, appended " +
                       (bytes[at + L::kJournalOffAppended] == L::kJournalAppended ? "yes" : "no") +
                       "; beside it:";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(marker.parent_path(), error))
        text += " " + entry.path().filename().string();
    return text + ")";
}

// The table with `count` records whose values say which side they belong to, and its indexes.
void writeOfficeTable(const fs::path& program, const OfficeTable& table, const std::string& side,
                      int count) {
    const schema::TableDecl& declared = declarationOf(table);
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : declared.fields)
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    const std::string path = (program / table.path).string();
    fs::create_directories(fs::path(path).parent_path());
    dbf::DbServer::create(path, specs);
    dbf::DbServer server;
    server.open(path, /*shared=*/false);
    for (int i = 0; i < count; ++i) {
        server.append();
        for (const char* field : table.fields) {
            const int pos = server.fieldPos(field);
            const bool number = server.fieldInfo(pos)->type == 'N';
            // The live side counts down, so that every key differs from the backup's.
            const int n = side == "live" ? 900 - i : 100 + i;
            // A text as far as its field holds it.
            const long width = server.fieldInfo(pos)->length;
            server.fieldPut(
                pos,
                number ? rt::Value(double(n))
                       : rt::Value(rt::left(side + " " + field + " " + std::to_string(n), width)));
        }
    }
    for (const schema::IndexDecl& index : declared.indexes)
        server.createIndex((fs::path(path).parent_path() / index.fileName).string(),
                           std::string(index.key));
    server.close();
}

void writeOffice(const fs::path& program, const std::string& side, int count) {
    for (const OfficeTable& table : officeTables()) writeOfficeTable(program, table, side, count);
    fs::create_directories((program / kLetter).parent_path());
    std::ofstream(program / kLetter, std::ios::binary) << "{\\rtf1 " << side << "}";
}

// The files a restore brings back, relative to the program folder: each table's file and memo
// file, and the letter.
std::vector<std::string> restoredFiles(const fs::path& program) {
    std::vector<std::string> files;
    for (const OfficeTable& table : officeTables()) {
        files.push_back(table.path);
        const std::string memo = fs::path(table.path).replace_extension(".dbt").string();
        if (fs::exists(program / memo)) files.push_back(memo);
    }
    files.push_back(kLetter);
    return files;
}

std::map<std::string, std::string> snapshot(const fs::path& program) {
    std::map<std::string, std::string> bytes;
    for (const std::string& file : restoredFiles(program))
        bytes[file] = officeBytes(program / file);
    return bytes;
}

schema::BackupContext contextFor(const fs::path& program) {
    schema::BackupContext ctx;
    ctx.data.programFolder = program.string();
    ctx.freeBytes = [](const std::string&) -> std::optional<std::uint64_t> { return 1ull << 40; };
    return ctx;
}

}  // namespace

Office::Office(fs::path program, fs::path backup)
    : program_(std::move(program)), backup_(std::move(backup)) {}

void Office::write() {
    // The backup's state, copied as a backup lays it out (no index files), then the live one.
    writeOffice(program_, "gesichert", 6);
    saved_ = snapshot(program_);
    const fs::path weekday = backup_ / "1Montag";
    for (const auto& [file, bytes] : saved_) {
        fs::create_directories((weekday / file).parent_path());
        std::ofstream(weekday / file, std::ios::binary) << bytes;
    }
    writeOffice(program_, "live", 4);
    live_ = snapshot(program_);
    schema::BACKUPDBF(contextFor(program_).data, "Voll");
    fs::copy(program_, written_.path(), fs::copy_options::recursive);
}

void Office::reset() const {
    for (const auto& entry : fs::directory_iterator(program_)) fs::remove_all(entry.path());
    fs::copy(written_.path(), program_, fs::copy_options::recursive);
}

int Office::restoreAndDie(int renameToDieAt, int folderSyncToDieAt) const {
    const std::string rename = std::to_string(renameToDieAt);
    const std::string sync = std::to_string(folderSyncToDieAt);
    const std::string program = program_.string();
    const std::string backup = backup_.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing but the exec in the child: a forked test program cannot paint.
        ::execl(TARVIK_RESTORE_KILLED, TARVIK_RESTORE_KILLED, program.c_str(), backup.c_str(),
                rename.c_str(), sync.c_str(),
                outsideAnswer_.empty() ? static_cast<char*>(nullptr) : outsideAnswer_.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    testsupport::waitForLocksOf(pid, program);
    return WEXITSTATUS(status);
}

int startWithinMemory(const fs::path& program, std::uint64_t kilobytes, std::string* shown) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const std::string folder = program.string();
    const std::string limit = std::to_string(kilobytes);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(TARVIK_RESTORE_KILLED, TARVIK_RESTORE_KILLED, "start", folder.c_str(),
                limit.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char piece[4096];
    for (ssize_t got; (got = ::read(out[0], piece, sizeof piece)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(piece, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    if (shown != nullptr) *shown = text;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool Office::diedAfterItsCommitPoint() const {
    const std::string journal = officeBytes(program_ / fw::kRestoreJournalName);
    const bool planned = journal.find("\nP\n") != std::string::npos;
    const bool ended = journal.find("\nD\n") != std::string::npos;
    return planned && !ended &&
           !fs::exists(program_ / fw::kRestoreSetAsideFolder / fw::kRestoreUndoListName);
}

std::string Office::restoreLogMessage() const {
    dbf::DbServer log;
    if (!log.open((program_ / "Backup.dbf").string(), /*shared=*/true, /*readOnly=*/true))
        return {};
    std::string message;
    for (log.goTop(); !log.eof(); log.skip())
        if (log.fieldGet("Zurueck").asLogic()) message = log.fieldTrimmed("Meldung");
    log.close();
    return message;
}

std::string Office::side() const {
    const std::map<std::string, std::string> now = snapshot(program_);
    if (now == saved_) return "gesichert";
    if (now == live_) return "live";
    std::string text;
    for (const auto& [file, bytes] : now) {
        const auto saved = saved_.find(file);
        const auto live = live_.find(file);
        text += file + ":" +
                (saved != saved_.end() && bytes == saved->second ? "gesichert"
                 : live != live_.end() && bytes == live->second  ? "live"
                                                                 : "anders") +
                " ";
    }
    return text;
}

std::string Office::problems() const {
    std::string text;
    for (const OfficeTable& table : officeTables()) {
        const fs::path path = program_ / table.path;
        std::vector<std::string> indexes;
        for (const schema::IndexDecl& index : declarationOf(table).indexes)
            indexes.push_back((path.parent_path() / index.fileName).string());
        for (const std::string& problem : dbf::validateTable(path.string(), indexes))
            text += problem + "\n";
    }
    // What a restore works with: its hidden folders and journal, the work files of the tables
    // it replaces (Adressen.dbf.0.tmp, Adressen.dbf.0.dbt …) and of its copies.
    static const std::regex workFile(R"(.*\.[0-9]+\.(tmp|dbt|dbj|dbf)|.*\.tmp|.*\.copy)",
                                     std::regex::icase);
    // And a table's change marker with a dirty slot: what a replacement of the restore that
    // died left for a repair, which no start must leave to the table's next open.
    static const std::regex marker(R"(.*\.dbj)", std::regex::icase);
    for (auto it = fs::recursive_directory_iterator(program_);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // The kept folder holds what a start moved out of the folder: no file a start removes
        // on a list's word. The restore's staging and set-aside folders go with it.
        if (name == fw::kRestoreKeptFolder) {
            it.disable_recursion_pending();
            continue;
        }
        if (name.front() == '.' || std::regex_match(name, workFile))
            text += "left behind: " + entry.path().string() + "\n";
        if (!std::regex_match(name, marker)) continue;
        const std::string slots = officeBytes(entry.path());
        for (std::size_t at = 0; at < slots.size(); at += dbf::layout::kJournalSlotSize) {
            if (static_cast<std::uint8_t>(slots[at]) == dbf::layout::kJournalDirty) {
                text += "dirty change marker: " + entry.path().string() +
                        dirtySlotText(entry.path(), at / dbf::layout::kJournalSlotSize, slots) +
                        "\n";
                break;
            }
        }
    }
    return text;
}

gui::BoxAnswer UndoNoticeScript::messageBox(gui::Window* owner,
                                            const gui::MessageBoxRequest& request) {
    if (request.title == fw::kRefusedRestoreTitle && request.kind == gui::BoxKind::Information)
        expectBox(gui::BoxAnswer::Ok);
    return gui::test::ModalScript::messageBox(owner, request);
}

void killAtEveryStep(const Office& office, const std::function<void()>& start) {
    int old = 0;
    int restored = 0;
    int finishedByTheStart = 0;
    for (const bool atSync : {false, true}) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(std::string(atSync ? "killed at folder sync " : "killed at rename ") +
                         std::to_string(at));
            office.reset();
            const int exit = office.restoreAndDie(atSync ? 0 : at, atSync ? at : 0);
            ASSERT_TRUE(exit == 9 || exit == 0) << exit;
            const bool pending = office.diedAfterItsCommitPoint();
            // Never successful before its index run has ended.
            const std::string logged = office.restoreLogMessage();
            if (pending) {
                EXPECT_EQ(logged, fw::kRestoreLogRunning);
            }

            ShownCaptions shown;
            std::vector<gui::ShownModal> boxes;
            {
                UndoNoticeScript script;
                start();
                boxes = script.shown();
            }

            const std::string side = office.side();
            ASSERT_TRUE(side == "gesichert" || side == "live") << side;
            EXPECT_EQ(office.problems(), "");
            // What became of it, in words: never an entry without them.
            const std::string after = office.restoreLogMessage();
            if (side == "live") {
                EXPECT_TRUE(after.empty() || after == fw::kRestoreLogUndoneAtStart) << after;
            } else if (pending) {
                EXPECT_EQ(after, fw::kRestoreLogFinishedAtStart);
            } else {
                EXPECT_EQ(after, fw::kRestoreLogDone);
            }
            // An undone restore names what it had put in place and what went aside; nothing
            // else is told.
            for (const auto& box : boxes) {
                EXPECT_EQ(side, "live") << box.text;
                ASSERT_FALSE(box.items.empty()) << box.text;
                EXPECT_NE(box.items.front().find("beiseitegelegt als"), std::string::npos)
                    << box.items.front();
                EXPECT_NE(box.text.find("Auf ihr Wort"), std::string::npos) << box.text;
            }
            if (pending) {
                EXPECT_EQ(side, "gesichert");
                EXPECT_TRUE(shown.saw(fw::kFinishRestoreCaption));
                ++finishedByTheStart;
            }
            if (exit == 0) {
                EXPECT_EQ(side, "gesichert");
                break;
            }
            ++(side == "gesichert" ? restored : old);
            ASSERT_LT(at, 400);
        }
    }
    EXPECT_GT(old, 3);
    EXPECT_GT(restored, 3);
    EXPECT_GT(finishedByTheStart, 3);
}

ShownCaptions::ShownCaptions() {
    QApplication::instance()->installEventFilter(this);
}

ShownCaptions::~ShownCaptions() {
    QApplication::instance()->removeEventFilter(this);
}

bool ShownCaptions::saw(std::string_view caption) const {
    return std::find(captions_.begin(), captions_.end(), caption) != captions_.end();
}

bool ShownCaptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && widget->isWindow())
            captions_.push_back(widget->windowTitle().toStdString());
    }
    return false;
}

}  // namespace restoreoffice
