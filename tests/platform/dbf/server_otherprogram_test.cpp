// Our table servers beside another xBase program that keeps the record and index locks as such
// programs do (otherprogram.h), each in a process of its own: locked increments that change all
// three keys of a few dozen records, from our writers and the other program at once, lose none
// and leave every index sound; our readers beside the other program's changes count every key
// each time and land on the records nobody changes.

#include "otherprogram.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/childprocesses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertest::TempDir;

constexpr int kCounted = 48;    // records the writers count up
constexpr int kRecords = 2000;  // the others stand still and spread the keys over many pages

const rt::Date kFirstDay = rt::Date::fromYmd(2000, 1, 1);

// The name of a counted record at count n, and of a record nobody changes. Names lie all over
// the name index, so that a count moves the record's entry from one page to another.
std::string countedName(int recno, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "K%05dC%02d", (n * 7919 + recno * 104729) % 100000, recno);
    return text;
}
std::string standingName(int recno) {
    char text[16];
    std::snprintf(text, sizeof text, "K%05dS", recno * 48271 % 100000);
    return text;
}

class OtherProgramBeside : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, double>> rows;
        for (int r = 1; r <= kRecords; ++r) {
            rows.emplace_back(r <= kCounted ? countedName(r, 0) : standingName(r),
                              r <= kCounted ? 0.0 : 10000.0 + r);
        }
        path_ = servertest::smallTable(dir_, "zaehler.dbf", rows);
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_));
        for (int r = 1; r <= kRecords; ++r) {
            s.goTo(static_cast<std::uint32_t>(r));
            s.fieldPut("DATUM", rt::Value(kFirstDay + (r <= kCounted ? 0 : r)));
        }
        const char* const keys[] = {"NAME", "NUMMER", "DTOS(DATUM)"};
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.createIndex(indexes_[i], keys[i]));
    }

    // One more on record recno as our program counts: under its lock, all three keys changed.
    static bool countUp(dbf::DbServer& s, std::uint32_t recno) {
        s.goTo(recno);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!s.rlock()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const int n = static_cast<int>(s.fieldGet("NUMMER").asNumber()) + 1;
        s.fieldPut("NUMMER", rt::Value(double(n)));
        s.fieldPut("NAME", rt::Value(countedName(static_cast<int>(recno), n)));
        s.fieldPut("DATUM", rt::Value(kFirstDay + n));
        return s.unlock();
    }

    // The same as the other program counts, on the record's bytes.
    static bool countUp(dbftest::OtherProgram& other, std::uint32_t recno) {
        const auto& f = other.fields();
        return other.change(recno, [&](std::uint8_t* record) {
            const int n =
                static_cast<int>(dbf::detail::decodeField(f[1], record + f[1].offset).asNumber()) +
                1;
            dbf::detail::encodeField(f[1], rt::Value(double(n)), record + f[1].offset);
            dbf::detail::encodeField(f[0], rt::Value(countedName(static_cast<int>(recno), n)),
                                     record + f[0].offset);
            dbf::detail::encodeField(f[2], rt::Value(kFirstDay + n), record + f[2].offset);
        });
    }

    bool openWithIndexes(dbf::DbServer& s) const {
        if (!s.open(path_)) return false;
        for (const std::string& index : indexes_) {
            if (!s.setIndex(index)) return false;
        }
        return true;
    }

    // Our writer's process: count times one more on a counted record picked at random.
    int ourWriter(int count, unsigned seed) const {
        int failures = 0;
        servertest::workBesideAnother(failures);
        dbf::DbServer s;
        if (!openWithIndexes(s)) return 1;
        std::mt19937 rng(seed);
        for (int i = 0; i < count; ++i) {
            if (!countUp(s, static_cast<std::uint32_t>(rng() % kCounted + 1))) return 3;
        }
        return failures == 0 ? 0 : 4;
    }

    // The other program's process; leaves a mark when it is done.
    int otherWriter(int count, unsigned seed, const std::string& doneMark = {}) const {
        dbftest::OtherProgram other(path_, {indexes_.begin(), indexes_.end()});
        std::mt19937 rng(seed);
        for (int i = 0; i < count; ++i) {
            if (!countUp(other, static_cast<std::uint32_t>(rng() % kCounted + 1))) return 11;
        }
        if (!doneMark.empty()) std::fclose(std::fopen(doneMark.c_str(), "w"));
        return 0;
    }

    // Every count is in the table, and each counted record's fields and keys agree with it.
    void expectCounted(int total) const {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_));
        int sum = 0;
        for (int r = 1; r <= kCounted; ++r) {
            s.goTo(static_cast<std::uint32_t>(r));
            const int n = static_cast<int>(s.fieldGet("NUMMER").asNumber());
            sum += n;
            EXPECT_EQ(s.fieldTrimmed("NAME"), countedName(r, n)) << r;
            EXPECT_EQ(s.fieldGet("DATUM").asDate(), kFirstDay + n) << r;
        }
        EXPECT_EQ(sum, total);
        s.close();
        EXPECT_EQ(dbf::validateTable(path_, {indexes_.begin(), indexes_.end()}),
                  std::vector<std::string>{});
    }

    void countSideBySide(int ours, int theirs) {
        testsupport::runSideBySide({[&] { return ourWriter(ours, 3); },
                                    [&] { return ourWriter(ours, 5); },
                                    [&] { return otherWriter(theirs, 7); }});
        expectCounted(2 * ours + theirs);
    }

    // Our reader's process, until the other program is done: each index counts every record,
    // and seeks of records nobody changes land on them.
    int ourReader(const std::string& doneMark) const {
        int failures = 0;
        servertest::workBesideAnother(failures);
        dbf::DbServer s;
        if (!openWithIndexes(s)) return 21;
        std::mt19937 rng(11);
        long rounds = 0;
        const auto start = std::chrono::steady_clock::now();
        while (::access(doneMark.c_str(), F_OK) != 0) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return 23;
            for (int order = 1; order <= 3; ++order) {
                s.setOrder(order);
                if (s.orderKeyCount() != static_cast<std::uint32_t>(kRecords)) return 24;
            }
            s.setOrder(1);
            const int r = kCounted + 1 + static_cast<int>(rng() % (kRecords - kCounted));
            if (!s.seek(rt::Value(standingName(r)))) return 25;
            if (s.recNo() != static_cast<std::uint32_t>(r)) return 26;
            ++rounds;
        }
        if (rounds < 20) return 27;
        return failures == 0 ? 0 : 28;
    }

    void readBeside(int theirs) {
        const std::string done = dir_.file("fertig");
        testsupport::runSideBySide(
            {[&] { return otherWriter(theirs, 13, done); }, [&] { return ourReader(done); }});
        expectCounted(theirs);
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
    const std::array<std::string, 3> indexes_ = {dir_.file("zname.ntx"), dir_.file("znummer.ntx"),
                                                 dir_.file("zdatum.ntx")};
};

TEST_F(OtherProgramBeside, IncrementsOfOurWritersAndTheOtherProgramAreAllThereInSoundIndexes) {
    countSideBySide(2000, 3000);
}

TEST_F(OtherProgramBeside, OurReadersCountEveryKeyWhileTheOtherProgramChangesThem) {
    readBeside(5000);
}

// The same at length, for runs by hand.
TEST_F(OtherProgramBeside, DISABLED_ManyIncrementsSideBySide) {
    countSideBySide(10000, 15000);
}

TEST_F(OtherProgramBeside, DISABLED_ManyReadsBesideManyChanges) {
    readBeside(20000);
}

}  // namespace
