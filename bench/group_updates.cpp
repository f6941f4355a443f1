// group_updates N FOLDER: locked updates of a table that belongs to a group of tables changed
// together (dbf::ChangeGroup, declared as the programs declare theirs), whose every lock and
// write looks for a change a dead writer left; one line "step milliseconds" per step:
//   build           the group's anchor table and gt.dbf of N records with three indexes (as
//                   table_ops builds its table), then reopened shared
//   update20k       20,000 times: go to a record, lock it, change NNAME and BETRAG, unlock
//   update20k_open  the same while another workstation's change of the group runs (a process
//                   of its own: its slot in the table's marker looked at by every lock) and
//                   holds a record of its own; a change of this program would take the updates
//                   in
//   write20k        20,000 times: go to a record, change NNAME and BETRAG, commit (the write
//                   takes the record's lock for itself)
// Records are written without a sync per record (dbSettings().durable off).

#include "bench/benchline.h"
#include "bench/tablebench.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

using bench::digits;
using bench::fail;

const char* const kNames[10] = {"Mueller", "Schmidt", "Schneider", "Fischer", "Weber",
                                "Meyer",   "Wagner",  "Becker",    "Schulz",  "Hoffmann"};

void build(const std::string& folder, long n) {
    const std::string anchor = folder + "/ga.dbf";
    if (!dbf::DbServer::create(anchor, {{"ID", 'N', 6, 0}})) fail("cannot create " + anchor);
    const std::string table = folder + "/gt.dbf";
    if (!dbf::DbServer::create(table, {{"ADRESSNR", 'C', 6, 0},
                                       {"NNAME", 'C', 30, 0},
                                       {"VNAME", 'C', 20, 0},
                                       {"BETRAG", 'N', 12, 2}})) {
        fail("cannot create " + table);
    }
    dbf::DbServer s;
    if (!s.open(table, false)) fail("cannot open " + table);
    for (long i = 1; i <= n; ++i) {
        s.append();
        s.fieldPut(1, rt::Value(digits(i % 1000000, 6)));
        s.fieldPut(2, rt::Value(kNames[i % 10] + digits((i * 7919) % n, 7)));
        s.fieldPut(3, rt::Value("Vorname" + digits(i % 100, 3)));
        s.fieldPut(4, rt::Value(static_cast<double>((i * 7727) % 200001 - 100000) / 100.0));
    }
    s.createIndex(folder + "/gt_name.ntx", "Upper(NNAME)+Upper(VNAME)");
    s.createIndex(folder + "/gt_nr.ntx", "ADRESSNR");
    s.createIndex(folder + "/gt_betrag.ntx", "BETRAG");
    s.close();
}

void openShared(dbf::DbServer& s, const std::string& folder) {
    if (!s.open(folder + "/gt.dbf", true)) fail("cannot open gt.dbf shared");
    for (const char* index : {"/gt_name.ntx", "/gt_nr.ntx", "/gt_betrag.ntx"})
        if (!s.setIndex(folder + index)) fail(std::string("cannot open index ") + index);
    s.setOrder(1);
}

// count locked updates of two of the three keys; with lock, under a record lock taken first.
void updates(dbf::DbServer& s, long n, long count, long step, const char* prefix, bool lock) {
    for (long i = 1; i <= count; ++i) {
        s.goTo(static_cast<std::uint32_t>((i * step) % n + 2));
        if (lock && !s.rlock()) fail("cannot lock record " + std::to_string(s.recNo()));
        s.fieldPut(2, rt::Value(prefix + digits(i, 7)));
        s.fieldPut(4, rt::Value(static_cast<double>(i)));
        if (lock)
            s.unlock();
        else if (!s.commit())
            fail("cannot write record " + std::to_string(s.recNo()));
    }
}

// The steps, each a function of its own, so that a profiler can count one of them alone
// (valgrind --tool=callgrind --toggle-collect='*lockedUpdates*').
[[gnu::noinline]] void lockedUpdates(dbf::DbServer& s, long n) {
    updates(s, n, 20000, 7, "Neu", true);
}

[[gnu::noinline]] void updatesBesideAChange(dbf::DbServer& s, long n) {
    updates(s, n, 20000, 11, "Auf", true);
}

[[gnu::noinline]] void writesWithTheirOwnLock(dbf::DbServer& s, long n) {
    updates(s, n, 20000, 13, "Neb", false);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::TableRun run = bench::startTableRun(argc, argv);
    const long n = std::max(run.n, 3L);
    const std::string& folder = run.folder;
    dbf::ChangeGroup group;
    group.anchor = folder + "/ga.dbf";
    dbf::dbSettings().changeGroups = {group};

    dbf::DbServer s;
    auto start = bench::Clock::now();
    build(folder, n);
    openShared(s, folder);
    bench::line("build", bench::since(start));

    start = bench::Clock::now();
    lockedUpdates(s, n - 1);
    bench::line("update20k", bench::since(start));

    {
        // Another process writes record 1 in a change that stays open until this one is done.
        int ready[2];
        int done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) fail("cannot make the pipes");
        const pid_t child = ::fork();
        if (child < 0) fail("cannot start the other workstation");
        if (child == 0) {
            dbf::ChangeSet change(group);
            dbf::DbServer other;
            openShared(other, folder);
            if (change.begin() != dbf::ChangeBegin::Ready || !change.enrol(other)) ::_exit(1);
            other.goTo(1);
            other.fieldPut(4, rt::Value(1.0));
            if (!other.commit()) ::_exit(2);
            char said = 'w';
            char go = 0;
            if (::write(ready[1], &said, 1) != 1 || ::read(done[0], &go, 1) != 1) ::_exit(3);
            ::_exit(change.commit() ? 0 : 4);
        }
        char said = 0;
        if (::read(ready[0], &said, 1) != 1) fail("the other workstation's change did not begin");
        start = bench::Clock::now();
        updatesBesideAChange(s, n - 1);
        bench::line("update20k_open", bench::since(start));
        const char go = 'g';
        int status = 0;
        if (::write(done[1], &go, 1) != 1 || ::waitpid(child, &status, 0) != child ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail("the other workstation's change did not commit");
        for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    }

    start = bench::Clock::now();
    writesWithTheirOwnLock(s, n - 1);
    bench::line("write20k", bench::since(start));
    s.close();
    return 0;
}
