// The stored filters and selections of Filter.dbf: listed with their record numbers, and every
// change made to exactly the listed record, also where one expression begins with another.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main/search/conditiontext.h"
#include "main/search/storedfilters.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::StoredChange;
using search::StoredKind;

// Fixture over an empty Filter.dbf. filters_ stays open through the test and plays the station
// that lists and changes; a test needing a second station opens another server on the same file.
class StoredFilters : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {.customers = 3});
        ASSERT_TRUE(filters_.open(folder_ + search::kFilterTable));
    }
    void TearDown() override { filters_.close(); }
    // Gives the new record's number, or 0 when the entry was not stored.
    std::uint32_t add(StoredKind kind, const std::string& name, const std::string& expression) {
        return search::appendStoredEntry(filters_, kind, name, expression).recno;
    }

    testsupport::ScratchFolder scratch_{"storedfilters"};
    std::string folder_;
    dbf::DbServer filters_;
};

// The selection is stored between the two filters, so the second filter has position 1 in its list
// but a different place in the table. Mistaking positions for record numbers would be noticed.
TEST_F(StoredFilters, EntriesOfEachKindCarryTheirRecords) {
    const auto first = add(StoredKind::AddressFilter, "Kunden", "KENNZ = \"K\"");
    const auto selection = add(StoredKind::Selection, "Kfz", "VERSSPARTE = \"Kraftfahrt\"");
    const auto second =
        add(StoredKind::AddressFilter, "Kunden Berlin", "KENNZ = \"K\" .and. ORT = \"Berlin\"");
    ASSERT_NE(first, 0u);
    ASSERT_NE(selection, 0u);
    const auto filters = search::readStoredEntries(filters_, StoredKind::AddressFilter);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].recno, first);
    EXPECT_EQ(filters[0].name, "Kunden");
    EXPECT_EQ(filters[1].recno, second);
    // A new entry is not offered until setStoredOffered turns that on.
    EXPECT_FALSE(filters[1].offered);
    const auto selections = search::readStoredEntries(filters_, StoredKind::Selection);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].expression, "VERSSPARTE = \"Kraftfahrt\"");
}

// The row whose expression is a prefix of another's is the one changed and deleted; the very
// first row of the table is an ordinary row.
TEST_F(StoredFilters, ChangesActOnTheListedRecordOnly) {
    // The longer expression is stored first, so a search by the beginning of the text would reach
    // it before the shorter one.
    const auto longer =
        add(StoredKind::AddressFilter, "Kunden Berlin", "KENNZ = \"K\" .and. ORT = \"Berlin\"");
    const auto shorter = add(StoredKind::AddressFilter, "Kunden", "KENNZ = \"K\"");
    auto entries = search::readStoredEntries(filters_, StoredKind::AddressFilter);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[1].recno, shorter);

    // The two calls work on different rows of one list read beforehand: changing one entry does
    // not make the other out of date.
    EXPECT_EQ(search::setStoredOffered(filters_, entries[1], StoredKind::AddressFilter, true),
              StoredChange::Done);
    EXPECT_EQ(search::deleteStoredEntry(filters_, entries[0], StoredKind::AddressFilter),
              StoredChange::Done);
    entries = search::readStoredEntries(filters_, StoredKind::AddressFilter);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recno, shorter);
    EXPECT_TRUE(entries[0].offered);
    // Acting on the deleted row again finds it gone.
    search::StoredEntry gone{.recno = longer, .expression = "KENNZ = \"K\" .and. ORT = \"Berlin\""};
    EXPECT_EQ(search::deleteStoredEntry(filters_, gone, StoredKind::AddressFilter),
              StoredChange::Gone);
}

// The entry is read before the row is protected, so the refusals have to come from the row as it
// stands in the table and not from the copy in the list.
TEST_F(StoredFilters, ProtectedRowsAndChangedRowsAreLeftAlone) {
    const auto recno = add(StoredKind::Selection, "Alt", "VERTRAG = \"Eigen\"");
    const auto entry = search::readStoredEntries(filters_, StoredKind::Selection).at(0);
    ASSERT_TRUE(filters_.goTo(recno));
    ASSERT_TRUE(filters_.rlock(recno));
    filters_.fieldPut("GESICHERT", rt::Value(true));
    ASSERT_TRUE(filters_.commit());
    // Released so that the other server can lock the same record below.
    filters_.unlock(recno);
    EXPECT_EQ(search::deleteStoredEntry(filters_, entry, StoredKind::Selection),
              StoredChange::Protected);
    EXPECT_EQ(search::setStoredOffered(filters_, entry, StoredKind::Selection, true),
              StoredChange::Protected);

    // Another station rewrote the row since it was listed.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + search::kFilterTable));
    ASSERT_TRUE(other.goTo(recno));
    ASSERT_TRUE(other.rlock(recno));
    other.fieldPut("GESICHERT", rt::Value(false));
    other.fieldPut("SELEKTION", rt::Value("VERTRAG = \"Fremd\""));
    ASSERT_TRUE(other.commit());
    // ... and holds its lock.
    EXPECT_EQ(search::deleteStoredEntry(filters_, entry, StoredKind::Selection),
              StoredChange::Gone);
    // Read again, the entry matches the row, and what stands in the way is the other server's
    // lock. Busy therefore means that the same call may be repeated, as the last step does with
    // the same entry once the lock is released.
    auto fresh = search::readStoredEntries(filters_, StoredKind::Selection).at(0);
    EXPECT_EQ(search::deleteStoredEntry(filters_, fresh, StoredKind::Selection),
              StoredChange::Busy);
    other.unlock(recno);
    EXPECT_EQ(search::deleteStoredEntry(filters_, fresh, StoredKind::Selection),
              StoredChange::Done);
}

// The field for address filters takes 100 characters, so the test stands on both sides of that
// limit. The text refused there is accepted as a selection.
TEST_F(StoredFilters, ExpressionsLongerThanTheirFieldAreNotStored) {
    const std::string fits(100, 'x');
    const std::string tooLong(101, 'x');
    EXPECT_NE(search::appendStoredEntry(filters_, StoredKind::AddressFilter, "a", fits).recno, 0u);
    const auto refused =
        search::appendStoredEntry(filters_, StoredKind::AddressFilter, "b", tooLong);
    // The record number 0 says that nothing was stored, and tooLong gives the reason.
    EXPECT_EQ(refused.recno, 0u);
    EXPECT_TRUE(refused.tooLong);
    // The selection field is twice as wide.
    EXPECT_NE(search::appendStoredEntry(filters_, StoredKind::Selection, "c", tooLong).recno, 0u);
    // The two accepted entries; the refused one has left no empty row behind.
    EXPECT_EQ(filters_.lastRec(), 2u);
}

// A value the table refuses (a typed comparison with a character no table holds) leaves no row:
// a filter without its name or condition would be listed and mean nothing.
TEST_F(StoredFilters, AnEntryTheTableRefusesLeavesNoRow) {
    const rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    // The sign is tried once in the name and once in the expression, so a row must not survive
    // whichever of its fields is refused.
    EXPECT_EQ(add(StoredKind::Selection, "Haken ✓", "GESELL = \"A\""), 0u);
    EXPECT_EQ(add(StoredKind::Selection, "Haken", "GESELL = \"✓\""), 0u);
    rt::setErrorHandler(previous);
    EXPECT_EQ(filters_.lastRec(), 0u);
    // The same entry without the sign is stored, so the refusals have not left the table locked or
    // otherwise unusable.
    EXPECT_NE(add(StoredKind::Selection, "Haken", "GESELL = \"A\""), 0u);
    EXPECT_EQ(filters_.lastRec(), 1u);
}

// Double quotes are the normal enclosure, and single ones are used when the text holds a double
// quote. So A" .or. "B stays one text and cannot break out into an operator. With both kinds
// inside there is no enclosure left and the result has no value; an empty text is still a valid
// constant.
TEST(ConditionText, TypedValuesStayConstants) {
    EXPECT_EQ(search::textConstant("Müller"), "\"Müller\"");
    EXPECT_EQ(search::textConstant("O\"Neil"), "'O\"Neil'");
    EXPECT_EQ(search::textConstant("A\" .or. \"B"), "'A\" .or. \"B'");
    EXPECT_EQ(search::textConstant(""), "\"\"");
    EXPECT_FALSE(search::textConstant("it's \"x\"").has_value());
}

}  // namespace
