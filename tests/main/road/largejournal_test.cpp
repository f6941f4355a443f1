// A save's undo journal of a quarter gigabyte of small entries (some twelve million records of the
// contract table, a byte each), left in the office as a killed save would have left its own:
// both programs as built, each limited to a gigabyte of address space, set it aside at their
// start, name it and reach their window, reading no more of it than a save writes.

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/recordimage.h"
#include "tests/support/clerkrun.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fsys = std::filesystem;
namespace L = dbf::layout;

// One entry of a journal: kind, table 0, payload, record number, and its check.
std::string entry(std::uint8_t kind, std::uint32_t recno, const std::string& payload) {
    std::string bytes(L::kUndoEntryHead + payload.size() + L::kUndoEntryCheck, '\0');
    auto* raw = reinterpret_cast<std::uint8_t*>(bytes.data());
    raw[0] = kind;
    dbf::detail::putU16(raw + 2, std::uint16_t(payload.size()));
    dbf::detail::putU32(raw + 4, recno);
    std::memcpy(raw + L::kUndoEntryHead, payload.data(), payload.size());
    const std::size_t checked = L::kUndoEntryHead + payload.size();
    dbf::detail::putU32(raw + checked, std::uint32_t(dbf::detail::recordHash(raw, checked)));
    return bytes;
}

// The contract group's journal, running, naming Vertrag.dbf and then a record a byte long after
// another, up to the size a journal may have.
void plantJournal(const fsys::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string head(L::kUndoHeadSize, '\0');
    std::memcpy(head.data(), L::kUndoMagic, sizeof L::kUndoMagic);
    head[L::kUndoOffState] = char(L::kUndoRunning);
    out << head << entry(L::kUndoTable, 0, std::string(1, '\0') + "Vertrag.dbf");
    std::uint64_t size = L::kUndoHeadSize + L::kUndoEntryHead + 12 + L::kUndoEntryCheck;
    std::string block;
    for (std::uint32_t recno = 1;; ++recno) {
        const std::string one = entry(L::kUndoBefore, recno, " ");
        if (size + one.size() > L::kUndoMaxBytes) break;
        size += one.size();
        block += one;
        if (block.size() >= (4u << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
}

constexpr std::uint64_t kGigabyte = 1000ull * 1000 * 1000;

TEST(LargeJournal, BothProgramsSetAQuarterGigabyteJournalAsideAndOpenWithinAGigabyte) {
    testsupport::ScratchFolder office("largejournal");
    testdata::buildCustomerData(office.withSlash(), {.customers = 2});
    testdata::ContractDataSpec contracts;
    contracts.contracts = 2;
    contracts.customers = 2;
    contracts.dependents = false;
    testdata::buildContractData(office.withSlash(), contracts);
    const fsys::path journal = office.path() / "Vertrag.dbu";

    struct Start {
        const char* program;
        std::string path;
        std::vector<std::string> arguments;
        std::vector<std::string> steps;
    };
    const Start starts[] = {
        {"main program",
         clerk::mainProgram(),
         {},
         {"box|Vertrag.dbu|OK", "window|Start", "click|Datei|Ende"}},
        {"commission program",
         clerk::commissionProgram(),
         {office.path().string()},
         {"box|Vertrag.dbu|OK", "box|Beim ersten Start|OK", "window|Login", "type|Admin",
          "key|Return", "window|Neues Passwort", "type|geheim1", "key|Tab", "type|geheim1",
          "key|Return", "window|Start...", "menu|System|Programmende"}},
    };
    plantJournal(journal);
    const std::uintmax_t planted = fsys::file_size(journal);
    ASSERT_GT(planted, L::kUndoMaxBytes - 64);
    for (const Start& start : starts) {
        SCOPED_TRACE(start.program);
        const clerk::DayResult day =
            clerk::runDay(start.path, start.arguments, office.path(), start.steps, 180, kGigabyte);
        EXPECT_TRUE(clerk::endedCleanly(day, start.steps.size()));
        ASSERT_FALSE(fsys::exists(journal));
        // The journal set aside goes back for the next program: written once, it is read twice.
        for (const fsys::directory_entry& file :
             fsys::recursive_directory_iterator(office.path())) {
            if (file.is_regular_file() && file.file_size() == planted) {
                fsys::rename(file.path(), journal);
                break;
            }
        }
    }
}

}  // namespace
