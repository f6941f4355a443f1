// The run of a contract selection into AdrTemp.dbf: which customers a condition takes (exact
// pick-list values, the whole risk key, typed values with quotes), and how the selection table
// is replaced: whole, only while nobody holds it, the old one kept on every failure.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main/search/selectionbuilder.h"
#include "main/search/selectionrun.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::SelectionOutcome;
using search::StandardField;

// Also passed to customerAt(), so that a row number gives the same customer here as in the table
// that was built.
constexpr int kSelectionrunCustomers = 12;

// A contract of customer row `customer` with some fields set.
testdata::ContractFields contract(int customer,
                                  std::vector<std::pair<std::string, rt::Value>> set) {
    // The customer's number comes first and the given fields follow.
    testdata::ContractFields row{
        {"Adressnr", rt::Value(testdata::customerAt(customer, kSelectionrunCustomers).number)}};
    row.insert(row.end(), set.begin(), set.end());
    return row;
}

// Fixture with twelve customers, an older selection in AdrTemp.dbf and a handful of contracts made
// by hand. Each test runs a condition through run() and reads the resulting table back from disk.
class SelectionRun : public ::testing::Test {
protected:
    // The customer data comes with a selection table already filled, which the tests need as the
    // old selection. The contract table is made with no contracts of its own, so the rows appended
    // here are the whole stock and each expected result can be read off them.
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_,
                                    {.customers = kSelectionrunCustomers, .selection = true});
        testdata::buildContractData(
            folder_, {.contracts = 0, .customers = kSelectionrunCustomers, .dependents = false});
        // The rows are near misses of one another: "Storno" and "Stornogefahr", broker 1 and 12,
        // risk keys 12345 and 12346, "Hausrat" and a longer line starting with it. A comparison
        // that looks at the beginning alone would take one customer too many.
        testdata::appendContracts(
            folder_,
            {
                contract(1, {{"Vertrag", rt::Value("Storno")}, {"Vermittler", rt::Value("1")}}),
                contract(2,
                         {{"Vertrag", rt::Value("Stornogefahr")}, {"Vermittler", rt::Value("12")}}),
                contract(3, {{"Risikonr", rt::Value("12345")}, {"VersNr", rt::Value("ab-7\"x")}}),
                contract(4, {{"Risikonr", rt::Value("12346")}, {"VersNr", rt::Value("AB-7")}}),
                // Three passing contracts of one customer, and one of a customer who is gone.
                contract(5, {{"Verssparte", rt::Value("Hausrat")}}),
                contract(5, {{"Verssparte", rt::Value("Hausrat")}}),
                contract(5, {{"Verssparte", rt::Value("Hausrat")}}),
                {{"Adressnr", rt::Value("999999")}, {"Verssparte", rt::Value("Hausrat")}},
                contract(7, {{"Verssparte", rt::Value("Hausratversicherung a")}}),
            });
        // Open during the whole test with its number index, as the customer window would have it,
        // and handed to every run.
        ASSERT_TRUE(addresses_.open(folder_ + "Adressen.dbf"));
        ASSERT_TRUE(addresses_.setIndex(folder_ + "Adressnr.ntx"));
    }
    void TearDown() override { addresses_.close(); }

    search::SelectionResult run(const std::string& condition, const std::string& name = "Test") {
        return search::runContractSelection(addresses_, folder_, condition, name);
    }
    std::string clause(StandardField field, const std::string& choice) {
        return search::standardClause(field, choice).text;
    }
    // ADRESSNR and SELEKBEZ of every record of AdrTemp.dbf, in record order.
    std::vector<std::pair<std::string, std::string>> selection() const {
        std::vector<std::pair<std::string, std::string>> rows;
        dbf::DbServer table;
        if (!table.open(folder_ + "AdrTemp.dbf")) return rows;
        for (table.goTop(); !table.eof(); table.skip(1))
            rows.emplace_back(rt::trim(table.fieldGet("ADRESSNR").asString()),
                              rt::trim(table.fieldGet("SELEKBEZ").asString()));
        return rows;
    }
    std::set<std::string> numbers() const {
        std::set<std::string> set;
        for (const auto& row : selection()) set.insert(row.first);
        return set;
    }
    std::string number(int customer) const {
        return testdata::customerAt(customer, kSelectionrunCustomers).number;
    }
    // Looks for files whose names start with "AdrTemp-", the working files of a run. The hyphen
    // matters: AdrTemp.dbf and AdrTemp1.ntx belong to the selection itself and do not count.
    bool scratchLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().rfind("AdrTemp-", 0) == 0) return true;
        return false;
    }

    // Declared before the table, so it is destroyed after it and the folder outlasts the files
    // open in it.
    testsupport::ScratchFolder scratch_{"selrun"};
    std::string folder_;
    dbf::DbServer addresses_;
};

// The runs follow each other in one folder, so a row left over from the previous condition would
// show up in the next result.
TEST_F(SelectionRun, ConditionsTakeExactlyTheirCustomers) {
    struct Case {
        const char* what;
        std::string condition;
        // Row numbers as given to contract(), turned into customer numbers by number() before the
        // comparison.
        std::set<int> customers;
    };
    // Pick-list values are compared exactly after trimming, so " 1 " finds broker 1 and not 12.
    // Typed values compare with a single =, which accepts a longer field and ignores case: ab-7
    // finds both ab-7"x and AB-7, while AB-7" finds just the first.
    const std::vector<Case> cases{
        {"state Storno, not Stornogefahr", clause(StandardField::State, "Storno"), {1}},
        {"broker 1, not 12", clause(StandardField::Broker, " 1 "), {1}},
        {"the whole risk key", clause(StandardField::RiskKey, "12345 Hausrat Einzelperson"), {3}},
        {"a line, not a longer one", clause(StandardField::Line, "Hausrat"), {5}},
        {"a policy number typed in other case",
         search::fieldPiece("VersNr") + " = " + search::valuePiece("VersNr", "ab-7").text,
         {3, 4}},
        {"a typed value holding a quote",
         search::fieldPiece("VersNr") + " = " + search::valuePiece("VersNr", "AB-7\"").text,
         {3}},
        {"two clauses joined",
         clause(StandardField::State, "Storno") + " .or. " + clause(StandardField::Line, "Hausrat"),
         {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const search::SelectionResult result = run(c.condition);
        ASSERT_EQ(result.outcome, SelectionOutcome::Done) << c.condition << result.message;
        std::set<std::string> expected;
        for (int customer : c.customers) expected.insert(number(customer));
        EXPECT_EQ(numbers(), expected) << c.condition;
        // The count is of customers, not contracts: "Hausrat" passes three contracts of customer 5
        // and still gives 1.
        EXPECT_EQ(result.count, expected.size());
    }
}

TEST_F(SelectionRun, ReplacesTheSelectionTableWhole) {
    const search::SelectionResult result =
        run(clause(StandardField::Line, "Hausrat"), "Hausrat 2026");
    ASSERT_EQ(result.outcome, SelectionOutcome::Done) << result.message;
    // Customer 5 once for three contracts, the missing customer not at all, nothing of the old
    // selection left.
    const std::vector<std::pair<std::string, std::string>> expected{{number(5), "Hausrat 2026"}};
    EXPECT_EQ(selection(), expected);
    EXPECT_EQ(result.count, 1u);
    // One address has a sentence of its own; 0 takes the plural form.
    EXPECT_EQ(search::selectedAddressesText(result.count),
              "Es wurde eine (1)  Adresse selektiert!");
    EXPECT_EQ(search::selectedAddressesText(0), "Es wurden 0 Adressen selektiert!");
    EXPECT_FALSE(scratchLeft());

    // The five indexes belong to the new table.
    dbf::DbServer table;
    ASSERT_TRUE(table.open(folder_ + "AdrTemp.dbf"));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(table.setIndex(folder_ + "AdrTemp" + std::to_string(i) + ".ntx"));
    table.setOrder(1);
    EXPECT_TRUE(table.seek(rt::Value(number(5))));
    // One key for one record. More keys would mean that the index still holds entries of the old
    // selection.
    EXPECT_EQ(table.orderKeyCount(), 1u);
    table.setOrder(2);
    EXPECT_EQ(table.orderKeyCount(), 1u);
    // The record carries the customer's name as well, so the row is a copy of the address and not
    // just its number.
    EXPECT_EQ(rt::trim(table.fieldGet("NNAME").asString()),
              testdata::customerAt(5, kSelectionrunCustomers).nname);
}

TEST_F(SelectionRun, KeepsTheOldSelectionWhenNothingIsReplaced) {
    const auto before = selection();
    // selection() is also empty when the table cannot be read, and then the comparisons below
    // would prove nothing.
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* what;
        std::string condition;
        SelectionOutcome outcome;
    };
    // Finding nobody counts as a result of its own and does not empty the table. The contract with
    // 999999 does pass its condition, but there is no such customer to copy. The FILE condition
    // would be true for every contract, so it has to be refused before it is evaluated; a blank
    // condition is refused and not read as "take all".
    const std::vector<Case> cases{
        {"nobody found", clause(StandardField::State, "Widerruf"), SelectionOutcome::NoneFound},
        {"only a customer who is gone", "ADRESSNR = \"999999\"", SelectionOutcome::NoneFound},
        {"incomplete condition", "VERTRAG = ", SelectionOutcome::BadCondition},
        {"a function stored conditions may not call", "FILE(\"x\") .or. .T.",
         SelectionOutcome::BadCondition},
        {"no condition", "  ", SelectionOutcome::BadCondition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const search::SelectionResult result = run(c.condition);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(selection(), before);
    }
    EXPECT_FALSE(scratchLeft());
}

// The holder has merely opened the table, without a lock on a record, and that is enough to make
// the run give way.
TEST_F(SelectionRun, AnotherHolderOfTheSelectionTableKeepsIt) {
    const auto before = selection();
    dbf::DbServer holder;  // another station, or a customer window showing the selection
    ASSERT_TRUE(holder.open(folder_ + "AdrTemp.dbf"));
    const search::SelectionResult result = run(clause(StandardField::Line, "Hausrat"));
    EXPECT_EQ(result.outcome, SelectionOutcome::InUse);
    EXPECT_EQ(result.message, search::selectionInUseText());
    // Closed before the table is compared, and needed for the second run to replace it.
    holder.close();
    EXPECT_EQ(selection(), before);
    EXPECT_FALSE(scratchLeft());
    // Released, the same run goes through.
    EXPECT_EQ(run(clause(StandardField::Line, "Hausrat")).outcome, SelectionOutcome::Done);
}

// Both the file system and the error handler are global. They are put back right after the run and
// before the first check, because the faulty file system lives on this test's stack and
// selection() has to read through the ordinary one.
TEST_F(SelectionRun, AFailedWriteIsReportedAndChangesNothing) {
    const auto before = selection();
    dbf::FaultyFileSystem faulty;
    dbf::FileSystem* previous = dbf::dbSettings().fileSystem;
    dbf::dbSettings().fileSystem = &faulty;
    // Answers the runtime error with its default, so the run itself has to turn the failed write
    // into a result.
    rt::ErrorHandler handler =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    // Lets the run start writing before it is stopped, so there is something begun that has to be
    // cleared away.
    faulty.failWriteNumber(3);
    const search::SelectionResult result = run(clause(StandardField::Line, "Hausrat"));
    rt::setErrorHandler(handler);
    dbf::dbSettings().fileSystem = previous;
    EXPECT_EQ(result.outcome, SelectionOutcome::Failed);
    EXPECT_EQ(result.count, 0u);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(selection(), before);
    EXPECT_FALSE(scratchLeft());
}

TEST_F(SelectionRun, NoPreviousSelectionTableIsFine) {
    // The table, its memo file and its five indexes. remove() reports a file that is not there by
    // returning false, so the list may name more than exists.
    for (const char* name : {"AdrTemp.dbf", "AdrTemp.dbt", "AdrTemp1.ntx", "AdrTemp2.ntx",
                             "AdrTemp3.ntx", "AdrTemp4.ntx", "AdrTemp5.ntx"})
        std::filesystem::remove(folder_ + name);
    const search::SelectionResult result = run(clause(StandardField::State, "Storno"));
    ASSERT_EQ(result.outcome, SelectionOutcome::Done) << result.message;
    EXPECT_EQ(numbers(), std::set<std::string>{number(1)});
}

// The customer window's table: back on its record, still locked, no notification on the way.
TEST_F(SelectionRun, LeavesTheAddressTableAsItStood) {
    struct Counter : dbf::DbClient {
        int heard = 0;
        bool notify(dbf::Notification, const rt::Value&) override {
            ++heard;
            return true;
        }
    } counter;
    // Customer 9 owns no contract in the fixture, so a run that left the table on one of its hits
    // would stand on another record.
    addresses_.setOrder(1);
    ASSERT_TRUE(addresses_.seek(rt::Value(number(9))));
    const std::uint32_t recno = addresses_.recNo();
    ASSERT_TRUE(addresses_.rlock());
    // Registered after the seek and the lock, so that the test's own moves are not counted, and
    // removed again before the checks.
    addresses_.registerClient(&counter);
    ASSERT_EQ(run(clause(StandardField::Line, "Hausrat")).outcome, SelectionOutcome::Done);
    addresses_.unregisterClient(&counter);
    EXPECT_EQ(counter.heard, 0);
    EXPECT_EQ(addresses_.recNo(), recno);
    EXPECT_EQ(addresses_.order(), 1);
    EXPECT_TRUE(addresses_.isLocked(recno));
    // A run that suspends notifications has to resume them as often; otherwise the window would
    // stay deaf to later changes.
    EXPECT_EQ(addresses_.suspended(), 0);
}

}  // namespace

namespace {

// The builder's risk list: the whole keys of exactly the chosen line (all lines for none), the
// shipped keys described as "reserviert" left out, the firm's own keys after them.
TEST_F(SelectionRun, RiskKeysOfTheChosenLine) {
    // The index is opened along with the table so that the appended key is entered in it. Its name
    // comes from cutting the four characters of ".dbf": Risiko2.dbf gives Risiko2.ntx.
    auto add = [&](const char* table, const char* line, const char* number, const char* text) {
        dbf::DbServer keys;
        const std::string name(table);
        ASSERT_TRUE(keys.open(folder_ + name));
        ASSERT_TRUE(keys.setIndex(folder_ + name.substr(0, name.size() - 4) + ".ntx"));
        ASSERT_TRUE(keys.append());
        keys.fieldPut("VERSSPARTE", rt::Value(line));
        keys.fieldPut("RISIKONR", rt::Value(number));
        keys.fieldPut("RISIKOBEZ", rt::Value(text));
        ASSERT_TRUE(keys.commit());
    };
    // One row for each rule: a reserved key, an ordinary one, one of a line that merely begins
    // with "Hausrat", one of another line, and a reserved text in Risiko2.dbf, which is kept.
    add("Risiko.dbf", "Hausrat", "10002", "reserviert");
    add("Risiko.dbf", "Hausrat", "10001", "Einfamilienhaus");
    add("Risiko.dbf", "Hausratversicherung", "10003", "Altvertrag");
    add("Risiko.dbf", "Kraftfahrt", "20001", "PKW");
    add("Risiko2.dbf", "Hausrat", "90001", "reserviert");
    auto numbers = [&](const char* line) {
        std::vector<std::string> list;
        // An entry starts with its five-character key number, which is enough to tell the rows
        // apart.
        for (const std::string& entry : search::riskKeyEntries(folder_, line))
            list.push_back(rt::left(entry, 5));
        return list;
    };
    // 10002 drops out as reserved and 10003 because its line is a longer one; 90001 follows
    // although it has the same text as 10002.
    EXPECT_EQ(numbers("Hausrat"), (std::vector<std::string>{"10001", "90001"}));
    EXPECT_EQ(numbers(""), (std::vector<std::string>{"10001", "10003", "20001", "90001"}));
    // Five digits, a blank and the fifteen letters of the description make 21 characters.
    EXPECT_EQ(search::riskKeyEntries(folder_, "Hausrat").front().substr(0, 21),
              "10001 Einfamilienhaus");
}

}  // namespace
