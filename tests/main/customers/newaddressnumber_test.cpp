// Numbers of new addresses: the next number, the limit, and two writers at once.

#include "main/customers/newaddressnumber.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the numbering first as a plain step from one string to the next, then through
// appendNextAddress on a real table. The fixture fills that table with 12 customers, so the next
// number is 200013. Each writer opens a server of its own on the same files and has to take
// account of the rows the others appended, in turn or at the same time. A refusal shows as
// LimitReached, an empty number and an unchanged row count.
TEST(NextAddressNumber, CountsOnInSixDigitsAndStopsAtTheLimit) {
    // No last number starts the count at 200001, and 209999 carries over to 210000. The empty
    // result stands both for the limit and for a last number that is not all digits, such as
    // 20x001.
    const struct {
        const char* last;
        const char* next;
    } cases[] = {{"", "200001"},       {"200001", "200002"}, {"209999", "210000"},
                 {"999998", "999999"}, {"999999", ""},       {"20x001", ""}};
    for (const auto& c : cases) EXPECT_EQ(customers::nextAddressNumber(c.last), c.next) << c.last;
}

class AddressNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {12, false});
    }
    void open(dbf::DbServer& table) const {
        ASSERT_TRUE(table.open(folder_ + "Adressen.dbf"));
        ASSERT_TRUE(table.setIndex(folder_ + "Adressnr.ntx"));
        ASSERT_TRUE(table.setIndex(folder_ + "Adrename.ntx"));
    }
    // Returns the distinct numbers and counts the records in rows; a number given twice makes the
    // set smaller than that count.
    std::set<std::string> numbers(int& rows) const {
        dbf::DbServer table;
        open(table);
        std::set<std::string> seen;
        rows = 0;
        for (table.goTop(); !table.eof(); table.skip(1)) {
            seen.insert(rt::trim(table.fieldGet("ADRESSNR").asString()));
            ++rows;
        }
        return seen;
    }
    testsupport::ScratchFolder scratch_{"numbers"};
    std::string folder_;
};

TEST_F(AddressNumberTest, TwoWorkstationsInTurnGetSuccessiveNumbers) {
    dbf::DbServer a, b;
    open(a);
    open(b);
    const auto first = customers::appendNextAddress(a);
    const auto second = customers::appendNextAddress(b);
    EXPECT_EQ(first.number, "200013");
    EXPECT_EQ(second.number, "200014");
    // The first server still holds its lock after both appends, so that lock did not keep the
    // second from getting its number.
    EXPECT_TRUE(a.isLocked());
}

TEST_F(AddressNumberTest, TwoProcessesCreatingAtOnceNeverShareANumber) {
    constexpr int kEach = 25;
    pid_t children[2];
    for (pid_t& child : children) {
        // The fork comes before any table is opened here, so each child works through a server of
        // its own.
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The workstation's user answers a short wait for the other's append with Retry.
            rt::setErrorHandler([](rt::ErrorObject& e) {
                // Gives up once tries passes 500; at 2 ms a wait that is about one second of
                // sleeping for one error.
                if (!e.canRetry || e.tries > 500) return rt::ErrorAnswer::abort();
                usleep(2000);
                return rt::ErrorAnswer::retry();
            });
            int ok = 0;
            try {
                dbf::DbServer table;
                if (table.open(folder_ + "Adressen.dbf") &&
                    table.setIndex(folder_ + "Adressnr.ntx")) {
                    for (int i = 0; i < kEach; ++i)
                        ok += customers::appendNextAddress(table).outcome ==
                              customers::NewAddressOutcome::Appended;
                    table.close();
                }
            } catch (...) {
                // An exception must not leave the child, or it would run on as a second copy of
                // the test program. Code 3 tells this apart from a wrong count, which ends with 1.
                _exit(3);
            }
            // _exit skips destructors and exit handlers, so the child does not clean up the
            // fixture it shares with the parent, scratch_ among it.
            _exit(ok == kEach ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int rows = 0;
    const std::set<std::string> seen = numbers(rows);
    // With 25 appends from each child this is 12 + 50 = 62 records.
    EXPECT_EQ(rows, 12 + 2 * kEach);
    EXPECT_EQ(seen.size(), std::size_t(rows)) << "a number was given twice";
}

// Numbers with letters (imported) sort behind the digits; the highest number of digits counts,
// and only a real 999999 is the limit.
TEST_F(AddressNumberTest, NumbersWithLettersArePassedOver) {
    // In the last case 99999A sorts behind 999999, because letters follow digits, so the limit is
    // found only by passing over the final key.
    const struct {
        std::vector<const char*> imported;
        customers::NewAddressOutcome outcome;
        const char* number;
    } cases[] = {
        {{"20000A"}, customers::NewAddressOutcome::Appended, "200013"},
        {{"20000A", "ABCDEF", "99999X", " 2000Z"},
         customers::NewAddressOutcome::Appended,
         "200013"},
        {{"999999", "99999A"}, customers::NewAddressOutcome::LimitReached, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imported.front());
        // Built again for each case, so that the numbers imported by the one before do not count.
        testdata::buildCustomerData(folder_, {12, false});
        dbf::DbServer table;
        open(table);
        for (const char* number : c.imported) {
            ASSERT_TRUE(table.append());
            table.fieldPut("ADRESSNR", rt::Value(number));
            ASSERT_TRUE(table.commit());
        }
        const std::uint32_t before = table.lastRec();
        const customers::NewAddress added = customers::appendNextAddress(table);
        EXPECT_EQ(added.outcome, c.outcome);
        EXPECT_EQ(added.number, c.number);
        // An empty expected number means no new record: the second case goes from 16 to 17, the
        // last stays at 14.
        EXPECT_EQ(table.lastRec(), before + (*c.number != '\0' ? 1 : 0));
    }
}

TEST_F(AddressNumberTest, RefusedAtTheLimitWithoutAppending) {
    {
        dbf::DbServer table;
        open(table);
        table.goBottom();
        // Renumbers an existing record, so the table reaches the limit while still holding 12
        // records.
        ASSERT_TRUE(table.fieldPut("ADRESSNR", rt::Value("999999")));
        ASSERT_TRUE(table.commit());
    }
    dbf::DbServer table;
    open(table);
    const std::uint32_t before = table.lastRec();
    EXPECT_EQ(customers::appendNextAddress(table).outcome,
              customers::NewAddressOutcome::LimitReached);
    EXPECT_EQ(table.lastRec(), before);
}

}  // namespace
