// file_calls N FOLDER: what one call of each kind that a locked update makes costs, through the
// table engine's own files (dbf::File of the real file system) in FOLDER, each step N calls on
// a file of 16 MB, one line "step milliseconds" per step (milliseconds for N calls; divide by N
// for one):
//   read_page        a read of 1 KB at scattered offsets (an index page missing from the cache)
//   write_record     a write of 82 bytes (a record of the table_ops table)
//   write_page       a write of 1 KB (an index page)
//   lock_release     a lock of one byte and its release (two calls: a record or index lock)
//   lock_test        a look at one byte's lock (F_OFD_GETLK: a page copied without the lock)
//   view_store       a store of 1 KB into a page of a view already written (no call)
//   marker_check     the change marker's look for writers that died (four slots, none dirty)
//   open_unheld      an open and close of a file in FOLDER/Prov, no folder held (a table outside
//                    the office: its folder opened as the system names it for each call)
//   open_below_root  the same with FOLDER held as the office's root: Prov reached from it with no
//                    link at any step, for each call
//   open_held        the same with FOLDER and FOLDER/Prov held, as a start holds the office's
//                    folders: no walk at all
// A locked update of table_ops makes four lock calls per changed index pair and two for the
// record, one record write and about one page write per changed index (see FORMAT.md).

#include "bench/benchline.h"

#include "bench/tablebench.h"
#include "platform/dbf/changejournal.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::fail;

constexpr std::uint64_t kFileBytes = 16 << 20;
constexpr std::uint64_t kPages = kFileBytes / 4096;

// A scattered 4 KB page of the file for call i.
std::uint64_t pageAt(long i) {
    return (static_cast<std::uint64_t>(i) * 7919 % kPages) * 4096;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::TableRun run = bench::startTableRun(argc, argv);
    const long n = run.n;
    const std::string path = run.folder + "/fc.dat";
    dbf::FileSystem& fs = dbf::realFileSystem();
    std::unique_ptr<dbf::File> file = fs.open(path, dbf::OpenMode::Create);
    {
        const std::vector<unsigned char> fill(1 << 20, 'x');
        for (std::uint64_t at = 0; at < kFileBytes; at += fill.size())
            file->writeAt(at, fill.data(), fill.size());
    }
    unsigned char buffer[1024] = {};

    auto start = bench::Clock::now();
    for (long i = 0; i < n; ++i) file->readAt(pageAt(i) + 1024, buffer, sizeof buffer);
    bench::line("read_page", bench::since(start));

    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) file->writeAt(pageAt(i) + 100, buffer, 82);
    bench::line("write_record", bench::since(start));

    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) file->writeAt(pageAt(i) + 2048, buffer, sizeof buffer);
    bench::line("write_page", bench::since(start));

    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) {
        const std::uint64_t byte =
            dbf::layout::kLockBase + 1 + static_cast<std::uint64_t>(i % 1000);
        if (!file->tryLock(byte, 1, true)) fail("a lock was refused");
        file->unlock(byte, 1);
    }
    bench::line("lock_release", bench::since(start));

    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) {
        if (file->lockedElsewhere(dbf::layout::kNtxLockOffset, 1, false)) fail("a lock is held");
    }
    bench::line("lock_test", bench::since(start));

    // The pages of a view that an index stores into are those it wrote before: written, and
    // stored into once, so that they are the process's to write.
    auto* mappable = dynamic_cast<dbf::MappableFile*>(file.get());
    unsigned char* view = mappable != nullptr ? mappable->mapReadWrite(0, kFileBytes) : nullptr;
    if (view != nullptr) {
        constexpr std::uint64_t kHot = 64;
        for (std::uint64_t p = 0; p < kHot; ++p) view[p * 4096] = 'y';
        start = bench::Clock::now();
        for (long i = 0; i < n; ++i)
            std::memcpy(view + static_cast<std::uint64_t>(i) % kHot * 4096, buffer, sizeof buffer);
        bench::line("view_store", bench::since(start));
    }

    // A marker of four clean slots, one of them ours, as a table of four writers has it.
    const std::string table = run.folder + "/fc.dbf";
    std::vector<std::unique_ptr<dbf::ChangeJournal>> writers;
    for (int w = 0; w < 4; ++w) {
        writers.push_back(nullptr);
        dbf::ChangeJournal::claimSlotOf(fs, table, writers.back(), [] {});
        writers.back()->writeIndexList({run.folder + "/fc.ntx"});
    }
    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) {
        if (writers[0]->hasOrphans()) fail("a slot is an orphan");
    }
    bench::line("marker_check", bench::since(start));
    const std::string marker = dbf::ChangeJournal::pathFor(fs, table);
    writers.clear();
    file.reset();
    fs.remove(path);
    fs.remove(marker);

    // Opens of a table's file below the office's root, as every open of a table makes one.
    const std::string root = run.folder;
    const std::string prov = root + "/Prov";
    const std::string probe = prov + "/probe.dbf";
    if (!os::Folder::open(root) || !os::Folder::open(root)->childMade("Prov")) fail("no Prov");
    fs.open(probe, dbf::OpenMode::Create).reset();
    const auto held = [](const std::string& folder) {
        return os::HeldFolder{folder,
                              std::make_shared<const os::Folder>(*os::Folder::open(folder))};
    };
    const std::pair<const char*, std::vector<os::HeldFolder>> ways[] = {
        {"open_unheld", {}},
        {"open_below_root", {held(root)}},
        {"open_held", {held(root), held(prov)}},
    };
    for (const auto& [step, folders] : ways) {
        os::holdFolders(folders);
        start = bench::Clock::now();
        for (long i = 0; i < n / 10; ++i) fs.open(probe, dbf::OpenMode::ReadOnly).reset();
        bench::line(step, bench::since(start));
    }
    os::holdFolders({});
    fs.remove(probe);
    return 0;
}
