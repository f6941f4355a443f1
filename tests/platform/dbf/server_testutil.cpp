// Table server test helpers: fixture record orders, a forward walk, a small table of every type.
#include "server_testutil.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace servertest {

// Reads whitespace-separated numbers up to the end or the first text that is not a number. A file
// that cannot be opened yields an empty list, not an error.
std::vector<std::uint32_t> fixtureOrder(const std::string& orderFile) {
    std::ifstream in(storetest::fixture(orderFile));
    std::vector<std::uint32_t> out;
    std::uint32_t n = 0;
    while (in >> n) out.push_back(n);
    return out;
}

// Starts at the server's current record, so callers position it first, and leaves the server at
// the end of file.
std::vector<std::uint32_t> walkForward(dbf::DbServer& server) {
    std::vector<std::uint32_t> out;
    while (!server.eof()) {
        out.push_back(server.recNo());
        server.skip(1);
    }
    return out;
}

std::string smallTable(const TempDir& dir, const std::string& name,
                       const std::vector<std::pair<std::string, double>>& rows) {
    std::string path = dir.file(name);
    if (!dbf::DbServer::create(path, {{"NAME", 'C', 10, 0},
                                      {"NUMMER", 'N', 8, 2},
                                      {"DATUM", 'D', 8, 0},
                                      {"FLAG", 'L', 1, 0},
                                      {"NOTIZ", 'M', 10, 0}})) {
        throw std::runtime_error("cannot create " + path);
    }
    dbf::DbServer s;
    if (!s.open(path)) throw std::runtime_error("cannot open " + path);
    // Rows are appended in order to a new table, so rows[0] becomes record 1. DATUM, FLAG and
    // NOTIZ are never assigned.
    for (const auto& [text, number] : rows) {
        s.append();
        s.fieldPut("NAME", rt::Value(text));
        s.fieldPut("NUMMER", rt::Value(number));
    }
    s.close();
    return path;
}

std::uint64_t systemCalls(const char* field) {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    // The key is read with its colon, so field must be given as "syscr:", not "syscr". An unknown
    // field, or a system without this file, gives 0.
    while (io >> key >> value)
        if (key == field) return value;
    return 0;
}

bool killWhenReady(const std::function<void(const std::function<void()>& ready)>& work,
                   int afterMilliseconds) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t writer = ::fork();
    if (writer < 0) return false;
    if (writer == 0) {
        ::close(ready[0]);
        work([&] {
            if (::write(ready[1], "r", 1) != 1) ::_exit(100);
        });
        ::_exit(101);
    }
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own write end, so a child that ends before ready() makes this read
    // return 0 instead of blocking forever.
    const bool underWay = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    if (underWay) std::this_thread::sleep_for(std::chrono::milliseconds(afterMilliseconds));
    ::kill(writer, SIGKILL);
    int status = 0;
    // A child that had already exited by itself is still there to be waited for, but its status
    // shows an exit and not a signal, which gives false.
    const bool killed = ::waitpid(writer, &status, 0) == writer && WIFSIGNALED(status);
    return underWay && killed;
}

HeldInChild::HeldInChild(const std::function<bool()>& hold, const std::function<void()>& letGo) {
    int held[2];
    int go[2];
    if (::pipe(held) != 0) return;
    if (::pipe(go) != 0) {
        ::close(held[0]);
        ::close(held[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(held[0]);
        ::close(go[1]);
        // hold() runs after the fork, so what it takes belongs to the child process and not to the
        // test.
        const char state = hold() ? 'H' : 'F';
        if (::write(held[1], &state, 1) != 1) ::_exit(2);
        int milliseconds = 0;
        if (::read(go[0], &milliseconds, sizeof milliseconds) != sizeof milliseconds)
            milliseconds = 0;  // the test ended: at once
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        if (state == 'H') letGo();
        ::_exit(state == 'H' ? 0 : 1);
    }
    ::close(held[1]);
    ::close(go[0]);
    go_ = go[1];
    char state = 0;
    // Blocks until the child has reported, so held() is settled once the constructor returns.
    held_ = child_ > 0 && ::read(held[0], &state, 1) == 1 && state == 'H';
    ::close(held[0]);
}

// Only the first call counts, because it closes the pipe: after letGoAfter(200), the letGoAfter(0)
// in finish() does not shorten the 200 ms. It returns without waiting for the child.
void HeldInChild::letGoAfter(int milliseconds) {
    if (go_ < 0) return;
    if (::write(go_, &milliseconds, sizeof milliseconds) != sizeof milliseconds) {
        // The child lets go at once when the pipe closes.
    }
    ::close(go_);
    go_ = -1;
}

bool HeldInChild::finish() {
    letGoAfter(0);
    if (child_ <= 0) return false;
    int status = 0;
    const bool ended = ::waitpid(child_, &status, 0) == child_;
    // Makes a second finish(), such as the destructor's, return false without waiting again.
    child_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace servertest
