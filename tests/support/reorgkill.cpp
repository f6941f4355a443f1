// The killed reorganisation in its own process, and what the tests count and check afterwards.
#include "tests/support/reorgkill.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/strings.h"
#include "tests/support/childprocesses.h"

namespace fs = std::filesystem;

namespace reorgkill {

namespace {

// The list becomes one command line argument: {"a", "b"} gives "a,b". An empty list gives "",
// which the child still receives as its last argument.
std::string joined(const std::vector<std::string>& prefixes) {
    std::string text;
    for (const std::string& prefix : prefixes) text += (text.empty() ? "" : ",") + prefix;
    return text;
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Calls look for each table of the list that is there, with its file.
void eachTableThere(const schema::BuildContext& ctx,
                    const std::vector<const schema::TableDecl*>& tables,
                    const std::function<void(const schema::TableDecl&, const std::string&)>& look) {
    for (const schema::TableDecl* table : tables) {
        const std::string path = ctx.tablePath(*table);
        // A table without a path or without its file is passed over silently, so a check built on
        // this helper says nothing of a lost table. countProblems() reports one by comparing two
        // counts.
        if (!path.empty() && fs::exists(path)) look(*table, path);
    }
}

}  // namespace

// Starts the program with its standard output on a pipe and returns at once. The folder is kept
// because wait() needs it for the locks the child may leave behind.
BackgroundRun::BackgroundRun(std::string_view program, const std::string& folder,
                             std::string_view mode, int step,
                             const std::vector<std::string>& prefixes)
    : folder_(folder) {
    // Copies, because execl() needs terminated strings and a string_view need not end in a zero.
    // They are made before the fork, which leaves the child nothing to allocate.
    const std::string which(program);
    const std::string how(mode);
    const std::string at = std::to_string(step);
    const std::string watched = joined(prefixes);
    int output[2];
    if (::pipe(output) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        // Nothing but the exec in the child: a forked test program cannot paint.
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(TARVIK_REORG_KILLED, TARVIK_REORG_KILLED, which.c_str(), folder.c_str(),
                how.c_str(), at.c_str(), watched.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    // The write end had to be closed here first: while this process held it open, the read loop in
    // wait() would never see the end of the output.
    output_ = output[0];
}

// A run nobody waited for is waited for here, so no child goes on working in the folder after the
// object is gone. After wait() pid_ is -1 and nothing is left to do.
BackgroundRun::~BackgroundRun() {
    if (pid_ > 0) wait();
}

bool BackgroundRun::running() const {
    if (pid_ <= 0) return false;
    // Zeroed beforehand, since with WNOHANG waitid() also returns 0 when the child has not ended;
    // si_pid still being 0 then means it is running.
    siginfo_t info{};
    // Looked at without reaping: wait() still finds it.
    return ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Collects the output, reaps the child and reads the steps out of what it printed. A child ended
// by a signal, or a second call, gives a default Ended.
Ended BackgroundRun::wait() {
    std::string said;
    char buffer[256];
    // Read to the end before waitpid(): a child that prints more than the pipe holds would block,
    // and waiting for it first would never finish.
    if (output_ >= 0) {
        for (ssize_t got; (got = ::read(output_, buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(got));
        ::close(output_);
        output_ = -1;
    }
    const pid_t pid = pid_;
    // Forgotten before the wait, so that neither a second call nor the destructor waits for the
    // same process id again.
    pid_ = -1;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {};
    // A process's locks may outlast it for a moment, and a test that opens the tables straight
    // away could run into them.
    testsupport::waitForLocksOf(pid, folder_);
    Ended ended;
    ended.exit = WEXITSTATUS(status);
    std::smatch steps;
    if (std::regex_search(said, steps, std::regex("steps ([0-9]+)")))
        ended.steps = std::stoi(steps[1].str());
    // The blank after "step" keeps the total apart: "steps 12" does not match, while "step 3
    // x.dbf" yields "x.dbf". The printed number is dropped; the order of the lines counts.
    const std::regex oneStep("step [0-9]+ ([^\n]*)");
    for (auto it = std::sregex_iterator(said.begin(), said.end(), oneStep);
         it != std::sregex_iterator(); ++it)
        ended.stepFiles.push_back((*it)[1].str());
    return ended;
}

Ended reorganiseAndDie(std::string_view program, const std::string& folder, std::string_view mode,
                       int step, const std::vector<std::string>& prefixes) {
    return BackgroundRun(program, folder, mode, step, prefixes).wait();
}

// The first step that names the file, counted from 1: with the files a, b, b the answer for b is
// 2. 0 means that no step named it.
int Ended::stepOnto(std::string_view file) const {
    for (std::size_t n = 0; n < stepFiles.size(); ++n)
        if (stepFiles[n] == file) return int(n) + 1;
    return 0;
}

Count countTable(const std::string& path) {
    dbf::DbServer server;
    // The largest number in both fields marks a table that could not be opened, which keeps it
    // apart from an empty one with 0 and 0.
    if (!server.open(path, /*shared=*/true)) return {~0u, ~0u};
    Count count;
    count.physical = server.lastRec();
    for (std::uint32_t r = 1; r <= count.physical; ++r) {
        server.goTo(r);
        if (!server.deleted()) ++count.visible;
    }
    return count;
}

// The key is the file name without its folder, so tables in the list need distinct file names.
std::map<std::string, Count> countTables(const schema::BuildContext& ctx,
                                         const std::vector<const schema::TableDecl*>& tables) {
    std::map<std::string, Count> counts;
    eachTableThere(ctx, tables, [&](const schema::TableDecl&, const std::string& path) {
        counts[fileNameOf(path)] = countTable(path);
    });
    return counts;
}

std::string countProblems(const std::map<std::string, Count>& before,
                          const std::map<std::string, Count>& now) {
    std::string problems;
    const auto text = [](const Count& c) {
        return std::to_string(c.visible) + " of " + std::to_string(c.physical);
    };
    for (const auto& [table, was] : before) {
        const auto found = now.find(table);
        if (found == now.end()) {
            problems += table + ": gone\n";
            continue;
        }
        const Count& is = found->second;
        // A rebuilt table has lost its deleted records and nothing else. From 8 visible of 10,
        // both 8 of 10 and 8 of 8 pass, but 8 of 9 or 7 of 7 is reported.
        const Count rebuilt{was.visible, was.visible};
        if (is != was && is != rebuilt)
            problems += table + ": " + text(is) + " records, before " + text(was) + "\n";
    }
    for (const auto& [table, is] : now) {
        if (!before.contains(table)) problems += table + ": new\n";
    }
    return problems;
}

std::string indexProblems(const schema::BuildContext& ctx,
                          const std::vector<const schema::TableDecl*>& tables) {
    std::string problems;
    eachTableThere(ctx, tables, [&](const schema::TableDecl& table, const std::string& path) {
        std::vector<std::string> indexes;
        for (const schema::IndexDecl& index : table.indexes)
            indexes.push_back(ctx.pathIn(table.folder, index.fileName));
        for (const std::string& problem : dbf::validateTable(path, indexes))
            problems += fileNameOf(path) + ": " + problem + "\n";
    });
    return problems;
}

std::string keyCountProblems(const schema::BuildContext& ctx,
                             const std::vector<const schema::TableDecl*>& tables) {
    std::string problems;
    eachTableThere(ctx, tables, [&](const schema::TableDecl& table, const std::string& path) {
        for (const schema::IndexDecl& index : table.indexes) {
            dbf::DbServer server;
            const bool open = server.open(path, /*shared=*/true, /*readOnly=*/true) &&
                              server.setIndex(ctx.pathIn(table.folder, index.fileName));
            const std::uint32_t keys = open ? server.orderKeyCount() : 0;
            // lastRec() includes deleted records, so each index must hold a key for those too. An
            // index that cannot be opened is reported with 0 keys.
            if (!open || keys != server.lastRec())
                problems += fileNameOf(path) + " " + std::string(index.fileName) + ": " +
                            std::to_string(keys) + " keys, " + std::to_string(server.lastRec()) +
                            " records\n";
        }
    });
    return problems;
}

std::string leftovers(const fs::path& folder) {
    // The whole name must match, in either case: "a.12.tmp", "a.12.dbt.x" and "a.dbj" are
    // leftovers, but a plain "a.dbt" is not, as it lacks the number.
    static const std::regex work(".*\\.[0-9]+\\.(tmp|dbt|dbj|img)(\\..*)?|.*\\.dbj",
                                 std::regex::icase);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, work)) names.push_back(name);
    }
    // A directory is listed in no fixed order; sorting gives tests a text they can compare.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

std::string memoProblems(const std::string& table, const std::string& memoField,
                         const std::function<std::string(dbf::DbServer& record)>& expected) {
    dbf::DbServer server;
    if (!server.open(table, /*shared=*/true, /*readOnly=*/true))
        return fileNameOf(table) + ": cannot be opened\n";
    std::string problems;
    int listed = 0;
    // Stops after eight differences, so a table damaged throughout does not flood the test's
    // message.
    for (std::uint32_t r = 1; r <= server.lastRec() && listed < 8; ++r) {
        server.goTo(r);
        if (server.deleted()) continue;
        const std::string want = expected(server);
        const rt::Value memo = server.fieldGet(memoField);
        // Trailing blanks are cut from the memo but not from the expected text, so expected() must
        // return its text without them.
        const std::string got = memo.isString() ? rt::rtrim(memo.asString()) : "(unreadable)";
        if (got == want) continue;
        problems += fileNameOf(table) + " record " + std::to_string(r);
        problems += ": \"" + got + "\", not \"";
        problems += want + "\"\n";
        ++listed;
    }
    return problems;
}

// Holds the bytes of the files directly in the folder in memory; subfolders are neither saved nor
// touched by putBack().
SavedFolder::SavedFolder(const fs::path& folder) : folder_(folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files_[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
}

// Files that came since are removed first, then the saved ones are written over whatever is there,
// so one saved folder can serve many runs.
void SavedFolder::putBack() const {
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.is_regular_file() && !files_.contains(entry.path().filename().string()))
            fs::remove(entry.path());
    }
    for (const auto& [name, bytes] : files_)
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace reorgkill
