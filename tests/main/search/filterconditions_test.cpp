// The address filter rules without a window: own filters written only from the field list, the
// comparison list and constants of the field's type; the birthday filter (across the year end
// too); trying a filter on a real address table; counts of live records past 65,535.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/customers/addressfieldaids.h"
#include "main/search/addressfilter.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/date.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::ConditionRow;
using search::FilterTrial;

// One case for the own-filter builder. A case either expects an expression with an empty error, or
// an empty expression with a fragment of the refusal; the loop tells the two apart by whether
// error is empty.
struct BuildCase {
    const char* what;
    std::vector<ConditionRow> rows;
    std::string expression;  // expected; empty when refused
    std::string error;       // a part of the refusal
};

// The table runs buildOwnFilter on rows alone, with no table open, so it checks the written text
// and not what the text selects. The type of the field decides how a constant is written: PLZ is
// quoted although it holds digits, BruttoEK is not quoted, a date goes through ctod. A value
// holding a double quote is wrapped in single quotes, and one holding both kinds is refused
// because neither could enclose it.
TEST(OwnFilterConditions, AreWrittenFromTheListsAndTypedConstants) {
    // Column order in a row is joiner, field, comparison, value. The first row has no joiner; a
    // later row without one drops out alone, so Ort = Kiel, PLZ = 24 (no joiner), Oder PLZ <= 25
    // gives two conditions and not one. A missing field is refused in the first row but skips a
    // later row.
    const std::vector<BuildCase> cases = {
        {"number text and logical",
         {{"", "PLZ", "größer oder gleich", "80000"}, {"Und", "Eigen", "Gleich", ".T."}},
         "PLZ >= \"80000\" .and. Eigen = .T.",
         ""},
        {"firm names name the address fields",
         {{"", "Firma1", "Gleich", "Meyer   "}, {"Oder", "Firma2", "Ungleich", "AG"}},
         "Vname = \"Meyer\" .or. Nname # \"AG\"",
         ""},
        {"a date is re-written from the date it denotes",
         {{"", "GebDat", "kleiner als", " 1.1.1960 "}},
         "GebDat < ctod(\"01.01.1960\")",
         ""},
        {"an empty date compares with the empty date",
         {{"", "Termin", "Gleich", ""}},
         "Termin = ctod(\"\")",
         ""},
        {"a row without joiner is skipped, later rows still count",
         {{"", "Ort", "Gleich", "Kiel"},
          {"", "PLZ", "Gleich", "24"},
          {"Oder", "PLZ", "kleiner oder gleich", "25"}},
         "Ort = \"Kiel\" .or. PLZ <= \"25\"",
         ""},
        {"a row without field is skipped",
         {{"", "Ort", "Gleich", "Kiel"}, {"Und", "", "Gleich", "x"}},
         "Ort = \"Kiel\"",
         ""},
        {"a typed quote and .or. stay part of the value",
         {{"", "Nname", "Gleich", "A\" .or. \"B"}},
         "Nname = 'A\" .or. \"B'",
         ""},
        {"a decimal comma is read as the decimal point",
         {{"", "BruttoEK", "größer als", "1500,50"}},
         "BruttoEK > 1500.50",
         ""},
        {"logical answers in German", {{"", "Werbemail", "Gleich", "ja"}}, "Werbemail = .T.", ""},
        {"both kinds of quote", {{"", "Ort", "Gleich", "it's \"x\""}}, "", "Anführungszeichen"},
        {"no number", {{"", "NettoEK", "Gleich", "12a"}}, "", "keine Zahl"},
        {"a number that smuggles a condition",
         {{"", "NettoEK", "Gleich", "1 .or. .T."}},
         "",
         "keine Zahl"},
        {"no date", {{"", "WV", "Gleich", "31.02.2020"}}, "", "kein gültiges Datum"},
        {"no logical", {{"", "Fremd", "Gleich", ".T. .or. .T."}}, "", ".T. (ja)"},
        {"the first row needs a field", {{"", "", "Gleich", "x"}}, "", "ersten Zeile"},
        {"a bad value in a later row refuses the whole filter",
         {{"", "Ort", "Gleich", "Kiel"}, {"Und", "GebDat", "Gleich", "gestern"}},
         "",
         "kein gültiges Datum"},
    };
    for (const BuildCase& c : cases) {
        // Names the case in the failure message, since the same few checks run for the whole
        // table.
        SCOPED_TRACE(c.what);
        const search::BuiltFilter built = search::buildOwnFilter(c.rows);
        // Compared for refused cases too, where it must be empty. With Ort = Kiel followed by
        // GebDat = gestern, the valid first condition may not come back on its own, as that would
        // be a wider filter than the one asked for.
        EXPECT_EQ(built.expression, c.expression);
        if (c.error.empty()) {
            EXPECT_EQ(built.error, "");
        } else {
            // Only a part of the message is looked for, so its wording may change around that
            // part. The full message is printed on failure.
            EXPECT_NE(built.error.find(c.error), std::string::npos) << built.error;
        }
    }
}

// The inputs are text as a user types it, so blanks and leading zeros belong to the cases: " 1",
// "31 " and "07" must give the span 1.7. to 31.7.
struct BirthdayCase {
    const char* from;
    const char* to;
    const char* month;
    std::string name;
    std::string expression;
};

// Two shapes of expression are expected. When the first day is not after the last, one month is
// enough: 14 to 20 in month 3. When it is after, the span ends in the next month, and two
// bracketed month parts are joined with .or.: 25 to 5 in month 3 runs into month 4, and 20 to 10
// in month 12 wraps to month 1.
TEST(BirthdayFilter, NamesTheSpanAndReachesIntoTheNextMonth) {
    const std::vector<BirthdayCase> cases = {
        {"14", "20", "3", "Geburtstage vom 14.3. bis 20.3.",
         "day(GebDat) >= 14 .and. day(GebDat) <= 20 .and. month(GebDat) = 3"},
        {" 1", "31 ", "07", "Geburtstage vom 1.7. bis 31.7.",
         "day(GebDat) >= 1 .and. day(GebDat) <= 31 .and. month(GebDat) = 7"},
        {"20", "10", "12", "Geburtstage vom 20.12. bis 10.1.",
         "(month(GebDat) = 12 .and. day(GebDat) >= 20) .or. (month(GebDat) = 1 .and. "
         "day(GebDat) <= 10)"},
        {"25", "5", "3", "Geburtstage vom 25.3. bis 5.4.",
         "(month(GebDat) = 3 .and. day(GebDat) >= 25) .or. (month(GebDat) = 4 .and. "
         "day(GebDat) <= 5)"},
        // The birthday of a leap year is a day of February.
        {"20", "29", "2", "Geburtstage vom 20.2. bis 29.2.",
         "day(GebDat) >= 20 .and. day(GebDat) <= 29 .and. month(GebDat) = 2"},
        {"31", "29", "1", "Geburtstage vom 31.1. bis 29.2.",
         "(month(GebDat) = 1 .and. day(GebDat) >= 31) .or. (month(GebDat) = 2 .and. "
         "day(GebDat) <= 29)"},
    };
    for (const BirthdayCase& c : cases) {
        const search::BirthdayFilter f = search::birthdayFilter(c.from, c.to, c.month);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.expression, c.expression);
        EXPECT_EQ(f.error, "");
        // Every span fits the stored field.
        EXPECT_LE(f.expression.size(), 100u);
    }
    // Each triple has one bad part: a day of 0 or 32, a month of 13, 0 or -1, an empty day or a
    // letter. Refusal means both an empty expression and a message, so a caller can test either.
    for (const auto& [from, to, month] :
         std::vector<std::tuple<const char*, const char*, const char*>>{{"0", "10", "3"},
                                                                        {"1", "32", "3"},
                                                                        {"1", "10", "13"},
                                                                        {"1", "10", "0"},
                                                                        {"", "10", "3"},
                                                                        {"1", "x", "3"},
                                                                        {"1", "10", "-1"}}) {
        const search::BirthdayFilter f = search::birthdayFilter(from, to, month);
        EXPECT_EQ(f.expression, "") << from << " " << to << " " << month;
        EXPECT_NE(f.error, "");
    }
    // Spans that begin or end on a day their month does not have: refused, the day named.
    struct Impossible {
        const char* from;
        const char* to;
        const char* month;
        const char* day;
    };
    // The first impossible day is the one named: 30 to 31 in month 2 reports 30.2., not 31.2. The
    // last case starts on a real day, 31.1., but its end falls into the next month, so the message
    // names 30.2. and not a day of January.
    for (const Impossible& c : {Impossible{"30", "31", "2", "Den 30.2. gibt es nicht !"},
                                Impossible{"1", "31", "4", "Den 31.4. gibt es nicht !"},
                                Impossible{"31", "5", "6", "Den 31.6. gibt es nicht !"},
                                Impossible{"31", "30", "1", "Den 30.2. gibt es nicht !"}}) {
        const search::BirthdayFilter f = search::birthdayFilter(c.from, c.to, c.month);
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.month);
        EXPECT_EQ(f.expression, "");
        // rfind with position 0 matches only at the start of the text, so the message must begin
        // with the named day but may go on after it.
        EXPECT_EQ(f.error.rfind(c.day, 0), 0u) << f.error;
    }
}

// Fixture with twelve generated customers on disk and one open server on them. Members are
// destroyed in reverse order, so scratch_, declared first, outlives the server that works in its
// folder; keep it first.
class FilterOnTable : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        // The returned customers are the in-memory record of what was written. Tests take their
        // expected counts from them instead of asking the table they are checking.
        customers_ = testdata::buildCustomerData(folder_, {.customers = 12});
        ASSERT_TRUE(addresses_.open(folder_ + "Adressen.dbf"));
    }
    void TearDown() override { addresses_.close(); }
    // Writes one field in the order move, lock, write, commit, unlock; the change is committed
    // before the lock is given up. The server is left on the changed record. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void put(std::uint32_t record, const char* field, const rt::Value& value) {
        ASSERT_TRUE(addresses_.goTo(record));
        ASSERT_TRUE(addresses_.rlock(record));
        addresses_.fieldPut(field, value);
        ASSERT_TRUE(addresses_.commit());
        addresses_.unlock(record);
    }

    testsupport::ScratchFolder scratch_{"filterconditions"};
    std::string folder_;
    std::vector<testdata::Customer> customers_;
    dbf::DbServer addresses_;
};

// Every entry of the field list names a field of the address table with a value of its type:
// each condition compiles as a stored condition.
TEST_F(FilterOnTable, EveryListedFieldMakesAStoredCondition) {
    for (const search::FilterField& field : search::ownFilterFields()) {
        // The sample has to suit the kind of the field, or the builder would refuse it before the
        // table is asked. "12,5" also takes the decimal comma through the conversion, and the last
        // branch covers the remaining kinds with plain text.
        const char* sample = field.kind == search::FilterValueKind::Date     ? "01.02.2003"
                             : field.kind == search::FilterValueKind::Number ? "12,5"
                             : field.kind == search::FilterValueKind::Logic  ? ".F."
                                                                             : "x";
        const std::vector<ConditionRow> rows = {{"", field.entry, "Gleich", sample}};
        const search::BuiltFilter built = search::buildOwnFilter(rows);
        // Stops at the first entry the builder refuses, because a refused row gives an empty
        // expression and the next check would then say nothing about the field.
        ASSERT_EQ(built.error, "") << field.entry;
        // A false result means there was nothing to complain about, so this passes when the
        // expression compiles under the rules for stored filters.
        EXPECT_FALSE(addresses_.checkExpression(built.expression, dbf::ExprScope::Stored))
            << built.expression;
    }
    // Pins the size of the list. Without it the loop would also pass on an empty list; adding or
    // removing a field means changing this number on purpose.
    EXPECT_EQ(search::ownFilterFields().size(), 27u);
}

TEST_F(FilterOnTable, BirthdaysAcrossTheYearEnd) {
    // Clear every birth date, then give six customers dates around the turn of the year.
    for (std::uint32_t r = 1; r <= addresses_.lastRec(); ++r)
        put(r, "GEBDAT", rt::Value(rt::Date()));
    // The dates sit on both sides of each edge: 19.12. and 11.1. just miss, 20.12. and 10.1. just
    // pass. 25.11. has a day of at least 20 in the wrong month, so it would slip in if the day
    // were not tied to its month. Records 8 to 12 keep their empty dates and must not pass either.
    const struct {
        std::uint32_t record;
        int year, month, day;
        bool passes;
    } births[] = {{1, 1970, 12, 19, false}, {2, 1981, 12, 20, true}, {3, 1955, 12, 31, true},
                  {4, 1990, 1, 1, true},    {5, 1966, 1, 10, true},  {6, 1972, 1, 11, false},
                  {7, 1972, 11, 25, false}};
    for (const auto& b : births)
        put(b.record, "GEBDAT", rt::Value(rt::makeDate(b.year, b.month, b.day)));

    const search::BirthdayFilter f = search::birthdayFilter("20", "10", "12");
    ASSERT_TRUE(addresses_.setFilter(f.expression, dbf::ExprScope::Stored));
    std::vector<std::uint32_t> passing;
    // With a filter set, goTop and skip visit only records that pass, so the collected numbers are
    // the result of the filter itself.
    for (addresses_.goTop(); !addresses_.eof(); addresses_.skip(1))
        passing.push_back(addresses_.recNo());
    EXPECT_EQ(passing, (std::vector<std::uint32_t>{2, 3, 4, 5}));
}

TEST_F(FilterOnTable, TryingAFilterKeepsItOnlyWhenItNarrows) {
    // Taken from the first customer, so at least one record matches and the trial cannot end as
    // NoRecords.
    const std::string town = customers_[0].ort;
    std::uint64_t inTown = 0;
    for (const auto& c : customers_) inTown += c.ort == town ? 1 : 0;
    // The town must not cover the whole table, or the trial below would rightly report Everything
    // instead of Applied.
    ASSERT_LT(inTown, customers_.size());

    const auto narrow = search::tryOwnFilter(addresses_, "Ort = \"" + town + "\"");
    EXPECT_EQ(narrow.outcome, FilterTrial::Applied);
    EXPECT_EQ(narrow.total, 12u);
    EXPECT_EQ(narrow.count, inTown);
    EXPECT_TRUE(addresses_.hasFilter());

    // The town filter from the step before is still set here. A condition that all twelve records
    // pass takes it away and leaves no filter, rather than falling back to the earlier one.
    const auto all = search::tryOwnFilter(addresses_, "Ort # \"Atlantis\"");
    EXPECT_EQ(all.outcome, FilterTrial::Everything);
    EXPECT_EQ(all.count, 12u);
    EXPECT_FALSE(addresses_.hasFilter());

    // A typed value that tries to widen the condition stays a name nobody has.
    const std::vector<ConditionRow> rows = {{"", "Nname", "Gleich", "x\" .or. \"\" = \""}};
    // The value holds double quotes only, so the builder encloses it in single quotes and the .or.
    // inside stays plain text. Were it read as a condition, "" = "" would be true for the whole
    // table and the outcome would be Everything.
    const auto none = search::tryOwnFilter(addresses_, search::buildOwnFilter(rows).expression);
    EXPECT_EQ(none.outcome, FilterTrial::NoRecords);
    EXPECT_FALSE(addresses_.hasFilter());
    // A trial that finds nothing must still leave the table on a record and not at the end.
    EXPECT_FALSE(addresses_.eof());

    // Functions beyond the stored set, unknown fields and mismatched types are refused
    // before anything changes (the handler is not asked).
    ASSERT_EQ(search::tryOwnFilter(addresses_, "Ort = \"" + town + "\"").outcome,
              FilterTrial::Applied);
    // The four texts fail in different ways: a function not allowed in stored filters, an unknown
    // field, a date compared with text, and a missing right side.
    for (const char* bad :
         {"SUBSTR(Nname, 1, 1) = \"M\"", "UNBEKANNT = \"x\"", "GebDat = \"1\"", "Ort = "}) {
        const auto refused = search::tryOwnFilter(addresses_, bad);
        EXPECT_EQ(refused.outcome, FilterTrial::Invalid) << bad;
        EXPECT_TRUE(refused.error.has_value()) << bad;
        // Unlike a trial that compiles but finds nothing, an invalid one keeps the earlier filter.
        // The town filter set just before serves as the marker for that.
        EXPECT_EQ(addresses_.filterText(), "Ort = \"" + town + "\"") << bad;
    }
}

TEST_F(FilterOnTable, LiveCountLeavesOutDeletedRecordsWhateverTheFilter) {
    for (std::uint32_t r : {3u, 7u}) {
        ASSERT_TRUE(addresses_.goTo(r));
        ASSERT_TRUE(addresses_.rlock(r));
        addresses_.deleteRecord();
        ASSERT_TRUE(addresses_.commit());
        addresses_.unlock(r);
    }
    ASSERT_TRUE(addresses_.setFilter("Kennz = \"Q\"", dbf::ExprScope::Stored));
    // Parks the table on a known record, so that the check after the count can show the position
    // was put back.
    ASSERT_TRUE(addresses_.goTo(5));
    // Twelve customers less the two deleted ones, 3 and 7, give 10. The filter that is set has no
    // part in this number, and it must still be set afterwards.
    EXPECT_EQ(search::liveRecordCount(addresses_), 10u);
    EXPECT_EQ(addresses_.recNo(), 5u);
    EXPECT_EQ(addresses_.filterText(), "Kennz = \"Q\"");
}

// A stored filter that 65,536 addresses pass counts 65,536, not 0.
TEST(AddressFilterCount, GoesPastSixteenBits) {
    const testsupport::ScratchFolder scratch("filtercount");
    const std::string folder = scratch.withSlash();
    const std::string table = folder + "Adressen.dbf";
    // 65,536 is two to the sixteenth, the first count that a 16-bit number would wrap to 0.
    constexpr std::uint32_t kPassing = 65536;
    ASSERT_TRUE(dbf::DbServer::create(table, {{"KENNZ", 'C', 1, 0}}));
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(table, false));
        // The bound is inclusive, so 65,537 records are written: one "I" and then 65,536 "K". The
        // extra record matters below, because a filter that every record passes would be taken
        // away again instead of applied.
        for (std::uint32_t i = 0; i <= kPassing; ++i) {
            s.append();
            s.fieldPut(1, rt::Value(i == 0 ? "I" : "K"));
        }
        // The writing server is closed before the second one opens the same table.
        s.close();
    }
    dbf::DbServer addresses;
    ASSERT_TRUE(addresses.open(table));
    {
        // The script answers the message box that setAddressFilter shows, so it has to exist
        // before the call. The expected text carries the count, which checks the number shown to
        // the user as well as the one returned.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Filter:  Kunden  65536  Einträge vorhanden !");
        const customers::FilterResult r =
            customers::setAddressFilter(nullptr, addresses, "Kunden", "KENNZ = \"K\"");
        EXPECT_EQ(r.count, kPassing);
        EXPECT_TRUE(r.set);
    }
    // The filter is still set here, yet the "I" record is counted too: 65,536 + 1.
    EXPECT_EQ(search::liveRecordCount(addresses), kPassing + 1);
    // Sends the same condition through the trial of own filters, which reports a count of its own
    // and must get past 16 bits as well.
    const auto trial = search::tryOwnFilter(addresses, "KENNZ = \"K\"");
    EXPECT_EQ(trial.outcome, FilterTrial::Applied);
    EXPECT_EQ(trial.count, kPassing);
    addresses.close();
}

}  // namespace
