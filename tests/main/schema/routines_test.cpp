// The routines around the tables: the sort routines, the column-set reader, the currency fill
// and the counter that hands out running numbers.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "buildtest_support.h"
#include "main/schema/builders.h"
#include "main/schema/columnset.h"
#include "main/schema/counterfield.h"
#include "main/schema/currencyfill.h"
#include "main/schema/sortroutines.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"

namespace {

using buildtest::Row;
using Strings = std::vector<std::string>;

// Each test gets a new fixture object and with it its own scratch folder and handler, so tables
// written by one test are not there in the next. The handler collects the errors the routines
// report in `seen`. Tests of a run that should succeed end by checking that this list is empty,
// since a routine that reports an error and returns would otherwise go unnoticed.
struct Routines : ::testing::Test {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    buildtest::Handler handler;

    const schema::TableDecl& decl(const char* table) { return schema::declaredTable(table); }
    std::string file(const char* table) { return scratch.tableFile(decl(table)); }
    std::string beside(const char* name) {
        return scratch.context().pathIn(schema::Folder::Program, name);
    }
    // Writes the table with its declared fields but builds no index; a test whose routine opens
    // indexes calls indexAll afterwards. A trailing `true` in a row marks that record as deleted.
    void write(const char* table, const std::vector<Row>& rows) {
        buildtest::writeTable(file(table), buildtest::specsOf(decl(table)), rows);
    }
    // The indexes the currency fill opens.
    void indexAll() {
        // Vertragb.dbf is filled too but is not listed here, because it declares no index.
        for (const char* table : {"Vertrag.dbf", "ProtoA.dbf", "Schaden.dbf"}) {
            buildtest::indexAsDeclared(scratch, decl(table));
        }
    }
};

// --- sort routines ------------------------------------------------------------------------

TEST_F(Routines, SortStoresRiskKeysInNumberOrderAndIndexesThem) {
    // The keys are stored out of order and the record with 150 is deleted, so one run shows both
    // the sorting and what becomes of deleted records.
    write("Risiko.dbf", {{{{"Risikonr", "300"}}},
                         {{{"Risikonr", "100"}}},
                         {{{"Risikonr", "150"}}, true},
                         {{{"Risikonr", "200"}}}});
    schema::SORTRISIKODBF(scratch.context());
    EXPECT_EQ(buildtest::column(file("Risiko.dbf"), "Risikonr"), (Strings{"100", "200", "300"}));
    // The physical count includes deleted records, so 3 out of the 4 written means that 150 has
    // left the file and is not merely hidden.
    EXPECT_EQ(buildtest::physicalCount(file("Risiko.dbf")), 3u);
    EXPECT_EQ(buildtest::indexFacts(file("Risiko.dbf"), beside("Risiko.ntx")).key, "Risikonr");
    // Risiko1.dbf is the declared backup name of Risiko.dbf; the sort must not leave a file there.
    EXPECT_FALSE(buildtest::fileThere(beside("Risiko1.dbf")));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(Routines, SortCarriesMemoTextsAndRemovesItsScratchFiles) {
    // The order is by Sparte and then VersSparte: KV/Kranken, Sach/Glas, Sach/Hausrat. The texts
    // are numbered in that order, so "eins", "zwei", "drei" after the sort shows that each memo
    // text moved with its own record.
    write("PDeckA.dbf", {{{{"Sparte", "Sach"}, {"VersSparte", "Hausrat"}, {"Text1", "drei"}}},
                         {{{"Sparte", "KV"}, {"VersSparte", "Kranken"}, {"Text1", "eins"}}},
                         {{{"Sparte", "Sach"}, {"VersSparte", "Glas"}, {"Text1", "zwei"}}}});
    schema::SORTPDECKADBF(scratch.context());
    EXPECT_EQ(buildtest::column(file("PDeckA.dbf"), "Text1"), (Strings{"eins", "zwei", "drei"}));
    // The listing covers the whole folder, so a work table or work memo file left behind would
    // show up as an extra name. No index is expected, as PDeckA.dbf declares none.
    EXPECT_EQ(buildtest::listing(scratch.path()), "Mailvorlagen Orvath PDeckA.dbf PDeckA.dbt");
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// The copy of the old routine stopped at 10000 records and then replaced the table by it.
TEST_F(Routines, SortKeepsRecordsBeyondTenThousand) {
    std::vector<Row> rows;
    // The keys are written downwards, so the records past the ten thousandth are those with 5 to
    // 1. A copy that stopped there would fail twice: the size would be 10000 and the first key
    // "10" instead of "1".
    for (int i = 10005; i >= 1; --i) rows.push_back({{{"Risikonr", std::to_string(i)}}});
    write("Risiko.dbf", rows);
    schema::SORTRISIKODBF(scratch.context());
    const Strings keys = buildtest::column(file("Risiko.dbf"), "Risikonr");
    // This has to stop the test on a mismatch, because front() and back() are undefined on an
    // empty list.
    ASSERT_EQ(keys.size(), 10005u);
    EXPECT_EQ(keys.front(), "1");
    EXPECT_EQ(keys.back(), "9999");  // text order: "10005" < ... < "9999"
}

// The sort copy once had the name of the reorganisation's backup copy and took its place.
TEST_F(Routines, SortLeavesTheBackupCopyOfTheReorganisationAlone) {
    write("Risiko.dbf", {{{{"Risikonr", "200"}}}, {{{"Risikonr", "100"}}}});
    write("PDeckA.dbf",
          {{{{"Sparte", "Sach"}, {"Text1", "zwei"}}}, {{{"Sparte", "KV"}, {"Text1", "eins"}}}});
    // The backup copies hold values that occur in neither table being sorted. If a sort wrote over
    // a copy or removed it, the column read at the end would differ from the single value stored
    // here.
    buildtest::writeTable(beside("Risiko1.dbf"), buildtest::specsOf(decl("Risiko.dbf")),
                          {{{{"Risikonr", "999"}}}});
    buildtest::writeTable(beside("PDeckA1.dbf"), buildtest::specsOf(decl("PDeckA.dbf")),
                          {{{{"Text1", "gesichert"}}}});
    schema::SORTRISIKODBF(scratch.context());
    schema::SORTPDECKADBF(scratch.context());
    EXPECT_EQ(buildtest::column(file("Risiko.dbf"), "Risikonr"), (Strings{"100", "200"}));
    EXPECT_EQ(buildtest::column(file("PDeckA.dbf"), "Text1"), (Strings{"eins", "zwei"}));
    EXPECT_EQ(buildtest::column(beside("Risiko1.dbf"), "Risikonr"), (Strings{"999"}));
    EXPECT_EQ(buildtest::column(beside("PDeckA1.dbf"), "Text1"), (Strings{"gesichert"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(Routines, SortOfATableOpenElsewhereLeavesIt) {
    write("ProtbezA.dbf", {{{{"VersSparte", "Leben"}}}, {{{"VersSparte", "Glas"}}}});
    // The bytes are taken before the second user opens the table, as the state the refused sort
    // has to leave.
    const std::string before = buildtest::bytesOf(file("ProtbezA.dbf"));
    // This server plays the other user and keeps the table open during the sort. It is closed
    // before the files are compared.
    dbf::DbServer window;
    ASSERT_TRUE(window.open(file("ProtbezA.dbf")));
    schema::SORTPROTBEZADBF(scratch.context());
    window.close();
    // The refusal has to reach the error handler; leaving the table alone without a word would not
    // be enough.
    EXPECT_FALSE(handler.seen.empty());
    EXPECT_EQ(buildtest::bytesOf(file("ProtbezA.dbf")), before);
    // The byte comparison covers the .dbf only. The listing adds that the memo file is still there
    // and that the attempt left no work files.
    EXPECT_EQ(buildtest::listing(scratch.path()), "Mailvorlagen Orvath ProtbezA.dbf ProtbezA.dbt");
}

// --- column sets -------------------------------------------------------------------------------

TEST(ColumnSetting, ReadsTheSixCharacters) {
    // When `column` is false the other expectations are not looked at, since the reader then
    // returns no setting at all.
    struct Case {
        const char* value;
        bool column;
        int width;
        const char* position;
        schema::ColumnAlignment alignment;
    };
    using A = schema::ColumnAlignment;
    // The value is read by place: character 1 is the shown flag, 2 and 3 the width, 4 and 5 the
    // position, 6 the alignment. "110102" is thus shown, 10 wide, at position "10" and centred.
    // Alignment 3 means right, 2 centred, and 1 or a blank left. A value that ends early counts as
    // blank from there on: "1" gives width 0 and a position of two blanks. Without a leading 1
    // there is no column.
    const Case cases[] = {
        {"1 8 23", true, 8, " 2", A::Right},  // the example: 8 wide, second, right-aligned
        {"130 11", true, 30, " 1", A::Left}, {"110102", true, 10, "10", A::Centred},
        {"1 5 7 ", true, 5, " 7", A::Left},  {"1", true, 0, "  ", A::Left},
        {"0 8 23", false, 0, "", A::Left},   {" 8 23 ", false, 0, "", A::Left},
        {"", false, 0, "", A::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto setting = schema::columnSetting("Nname", c.value);
        // Stops before the lines below would read through an empty optional.
        ASSERT_EQ(setting.has_value(), c.column);
        if (!c.column) continue;
        EXPECT_EQ(setting->field, "Nname");
        EXPECT_EQ(setting->width, c.width);
        // The position stays a two-character text with its leading blank; column sets are sorted
        // by that text.
        EXPECT_EQ(setting->position, c.position);
        EXPECT_EQ(setting->alignment, c.alignment);
    }
}

TEST_F(Routines, ColumnSetSortsByPositionTextAndFindsFieldsByName) {
    // The positions in these values are "10" for Nname, " 2" for Vname, " 1" for Ehegatte and two
    // blanks for Ort. A blank sorts before any digit, so Ort comes first and "10" comes after "
    // 2". PLZ starts with 0 and drops out. The field names come back in capitals.
    write("SpaltenA.dbf", {{{{"Sp_bez", "Test"},
                             {"Nname", "13010 "},
                             {"Vname", "120 2 "},
                             {"Ehegatte", "120 1 "},
                             {"Ort", "120   "},
                             {"PLZ", "0 5 3 "}}}});
    const auto set = schema::readColumnSet(file("SpaltenA.dbf"), 1);
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->name, "Test");
    Strings order;
    for (const auto& c : set->columns) order.push_back(c.field);
    EXPECT_EQ(order, (Strings{"ORT", "EHEGATTE", "VNAME", "NNAME"}));
    // Records count from 1 and the table holds one, so asking for record 2 gives nothing.
    EXPECT_FALSE(schema::readColumnSet(file("SpaltenA.dbf"), 2).has_value());
}

TEST_F(Routines, ShippedColumnSetsReadBackAndSurviveARebuild) {
    schema::SPALTENDBF(scratch.context(), "Voll");
    const schema::TableDecl& t = decl("Spalten.dbf");
    ASSERT_EQ(buildtest::physicalCount(file("Spalten.dbf")), t.fixedRecords.size());
    for (std::size_t r = 0; r < t.fixedRecords.size(); ++r) {
        const auto set =
            schema::readColumnSet(file("Spalten.dbf"), static_cast<std::uint32_t>(r + 1));
        ASSERT_TRUE(set.has_value());
        // In the shipped records each value other than Sp_bez describes a shown column, so the
        // number of those values must equal the number of columns read back.
        std::size_t columns = 0;
        for (const auto& v : t.fixedRecords[r].values) {
            if (v.field == "Sp_bez") {
                EXPECT_EQ(set->name, v.value);
            } else {
                ++columns;
            }
        }
        EXPECT_EQ(set->columns.size(), columns) << "record " << r + 1;
    }

    // The user changed the third view of an insurer's list (record 7); a rebuild keeps it.
    {
        // The block ends the life of this server before the table is rebuilt, so the rebuild does
        // not meet a table still open here.
        dbf::DbServer layout;
        ASSERT_TRUE(layout.open(file("Spalten.dbf")));
        layout.goTo(7);
        layout.fieldPut("Sp_bez", rt::Value("Eigene Sicht"));
        layout.close();
    }
    schema::SPALTENDBF(scratch.context(), "Voll");
    // An unchanged count means that the rebuild neither added the shipped record 7 again beside
    // the changed one nor lost a record.
    EXPECT_EQ(buildtest::physicalCount(file("Spalten.dbf")), t.fixedRecords.size());
    EXPECT_EQ(schema::readColumnSet(file("Spalten.dbf"), 7)->name, "Eigene Sicht");
    // Record 8 is entry 7 of the declaration, and its first value is the name. It shows that the
    // neighbour of the changed record kept its shipped text.
    EXPECT_EQ(schema::readColumnSet(file("Spalten.dbf"), 8)->name,
              t.fixedRecords[7].values[0].value);
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// --- currency fill -----------------------------------------------------------------------------

struct RecordingProgress : schema::FillProgress {
    // The calls are kept as lines of text in the order they arrive, so a test can compare order,
    // positions and captions in one go.
    void begin(int lowest, int highest, const std::string& caption) override {
        log.push_back("begin " + std::to_string(lowest) + "-" + std::to_string(highest) + " " +
                      caption);
    }
    void update(int position, const std::string& text) override {
        log.push_back(std::to_string(position) + " " + text);
    }
    void end() override { log.push_back("end"); }
    Strings log;
};

TEST_F(Routines, CurrencyFillWritesDemIntoShortCodes) {
    // Records with fewer than three characters get DEM: empty, "D" and "DE". The leading blank in
    // " EU" counts as a character, so that value is already full. The last record is deleted and
    // must stay empty.
    write("Vertrag.dbf", {{{{"Waehrung", ""}}},
                          {{{"Waehrung", "D"}}},
                          {{{"Waehrung", "DE"}}},
                          {{{"Waehrung", " EU"}}},  // three characters: stays
                          {{{"Waehrung", "EUR"}}},
                          {{{"Waehrung", ""}}, true}});
    write("Vertragb.dbf", {{{{"Waehrung", "EU"}}}});
    write("ProtoA.dbf", {{{{"Waehrung", ""}}}});
    write("Schaden.dbf", {{{{"Waehrung", "DEM"}}}, {{{"Waehrung", "x"}}}});
    indexAll();
    schema::VERTRAGWAEHRUNGFUELLEN(scratch.context());
    EXPECT_EQ(buildtest::column(file("Vertrag.dbf"), "Waehrung"),
              (Strings{"DEM", "DEM", "DEM", " EU", "EUR"}));
    // The column read above leaves deleted records out, so the sixth record has to be fetched by
    // its number.
    EXPECT_EQ(buildtest::valueAt(file("Vertrag.dbf"), 6, "Waehrung"), "");
    EXPECT_EQ(buildtest::column(file("Vertragb.dbf"), "Waehrung"), (Strings{"DEM"}));
    EXPECT_EQ(buildtest::column(file("ProtoA.dbf"), "Waehrung"), (Strings{"DEM"}));
    EXPECT_EQ(buildtest::column(file("Schaden.dbf"), "Waehrung"), (Strings{"DEM", "DEM"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(Routines, CurrencyFillMovesOnEveryHundredRecords) {
    // The currency is already complete in each of these records, so the fill has nothing to write;
    // progress has to follow the records passed, not the records changed.
    auto rows = [](int n) {
        return std::vector<Row>(static_cast<std::size_t>(n), Row{{{"Waehrung", "EUR"}}});
    };
    // The sizes place the hundreds in different tables: record 100 is the last of Vertrag.dbf and
    // record 200 the last of ProtoA.dbf (100 + 50 + 50). The step named "Protokolle" therefore
    // appears only if the count runs on from table to table; no table after the first reaches a
    // hundred by itself.
    write("Vertrag.dbf", rows(100));
    write("Vertragb.dbf", rows(50));
    write("ProtoA.dbf", rows(50));
    write("Schaden.dbf", rows(50));
    indexAll();
    RecordingProgress progress;
    schema::VERTRAGWAEHRUNGFUELLEN(scratch.context(), &progress);
    EXPECT_EQ(progress.log, (Strings{"begin 1-2 Währungsergänzungen...", "1 ...Verträge",
                                     "2 ...Verträge", "3 ...Protokolle", "end"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// --- running numbers ---------------------------------------------------------------------------

TEST_F(Routines, CounterRaisesNumbersAndTexts) {
    schema::STEUERBDBF(scratch.context(), "Voll");
    // The shipped control record starts at 0 and the function returns the number after raising, so
    // the first number handed out is 1.
    EXPECT_EQ(schema::raiseCounter(file("SteuerB.dbf"), "V_Nr"), 1.0);
    EXPECT_EQ(schema::raiseCounter(file("SteuerB.dbf"), "V_Nr"), 2.0);
    EXPECT_EQ(buildtest::valueAt(file("SteuerB.dbf"), 1, "V_Nr"), "2");

    schema::STEUBDBF(scratch.context(), "Voll");
    // User is kept as text, yet the result is a number as for V_Nr, and the text written back is
    // "2" without padding.
    EXPECT_EQ(schema::raiseCounter(file("SteuB.dbf"), "User"), 1.0);
    EXPECT_EQ(schema::raiseCounter(file("SteuB.dbf"), "User"), 2.0);
    EXPECT_EQ(buildtest::valueAt(file("SteuB.dbf"), 1, "User"), "2");
    // The third argument is the step; -1 takes one back, from 2 to 1.
    EXPECT_EQ(schema::raiseCounter(file("SteuB.dbf"), "User", -1), 1.0);
    EXPECT_EQ(buildtest::valueAt(file("SteuB.dbf"), 1, "User"), "1");
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(Routines, CounterWaitsThroughTheHandlerForALockHeldElsewhere) {
    schema::STEUERBDBF(scratch.context(), "Voll");
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("SteuerB.dbf")));
    // The lock is on record 1, the one that holds the counter, so the raise below cannot get it at
    // first.
    ASSERT_TRUE(other.rlock(1));

    // Retry after the other user let go: the number is raised once.
    handler.script({rt::ErrorAnswer::Retry});
    // The callback runs while raiseCounter is still waiting for its answer. Letting go of the lock
    // at that moment is what makes the scripted retry succeed.
    handler.onError = [&](rt::ErrorObject&) { other.unlock(); };
    EXPECT_EQ(schema::raiseCounter(file("SteuerB.dbf"), "V_Nr"), 1.0);
    // Exactly one error means one failed try and one good one. The result 1 and not 2 shows that
    // the failed try had raised nothing.
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].genCode, rt::kGenLock);
    EXPECT_TRUE(handler.seen[0].canRetry);

    // Given up: nothing is raised.
    handler.onError = nullptr;
    // With the callback cleared nobody releases this lock during the call, so the raise ends
    // without a number.
    ASSERT_TRUE(other.rlock(1));
    EXPECT_FALSE(schema::raiseCounter(file("SteuerB.dbf"), "V_Nr").has_value());
    other.close();
    // The 1 comes from the first half of the test; the attempt that was given up has not changed
    // it.
    EXPECT_EQ(buildtest::valueAt(file("SteuerB.dbf"), 1, "V_Nr"), "1");
}

TEST_F(Routines, CounterWithoutItsRecordIsReported) {
    // The table has its fields but no record, so there is no number to raise. Both calls below
    // must return nothing and report once each, and the final count of 0 shows that no record was
    // appended to make up for the missing one.
    write("SteuerB.dbf", {});
    EXPECT_FALSE(schema::raiseCounter(file("SteuerB.dbf"), "V_Nr").has_value());
    EXPECT_FALSE(schema::raiseCounter(file("SteuerB.dbf"), "Nummer").has_value());
    EXPECT_EQ(handler.seen.size(), 2u);
    EXPECT_EQ(buildtest::physicalCount(file("SteuerB.dbf")), 0u);
}

}  // namespace
