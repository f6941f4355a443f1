// The commission scheme's rules over real tables: the merge of the stored rows with the
// contracts' combinations, the tree, the grid's filter, the rewrite of TabSchem.dbf and the
// percentage lookup.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/runtime/error.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "schemetest.h"

namespace {

using schemetest::show;

// Adds two helpers to the base fixture: stored() describes a row to put into TabSchem.dbf, and
// merged() runs the real merge and flattens its rows to text, so that one expectation compares
// content and order.
class SchemeRules : public schemetest::SchemeTest {
protected:
    // A stored row: insurer, line, risk key, agency percentage, key as stored.
    Row stored(const char* insurer, const char* line, const char* risk, double agency,
               const char* key) {
        return {{"Gesell", rt::Value(insurer)}, {"Verssparte", rt::Value(line)},
                {"Risikonr", rt::Value(risk)},  {"Risikobez", rt::Value("gespeichert")},
                {"AGProvP", rt::Value(agency)}, {"VProvP3", rt::Value(agency / 2)},
                {"Schluessel", rt::Value(key)}};
    }

    // Merges the tables of the folder; the rows as insurer|line|risk|agency|key.
    std::vector<std::string> merged() {
        dbf::DbServer scheme;
        dbf::DbServer contracts;
        EXPECT_TRUE(prov::openSchemeTable(scheme, data(), true));
        EXPECT_EQ(prov::openContractTable(contracts, program()), "");
        contracts.setOrder("Vertrag3");
        // Starts at 1 so the check below also holds for two empty tables, where 1 + 0 + 0 is
        // expected whether or not the callback runs. With 3 stored and 8 contract records the last
        // count must be 12.
        std::uint32_t lastCount = 1;
        const prov::SchemeRows rows = prov::mergeSchemeRows(
            scheme, &contracts, [&](std::uint32_t counter) { lastCount = counter; });
        EXPECT_EQ(lastCount, 1 + scheme.lastRec() + contracts.lastRec());
        scheme.close();
        contracts.close();
        std::vector<std::string> out;
        // Columns 0 to 2 are insurer, line and risk key, 4 is the agency percentage and 14 the
        // key; the risk name in 3 and the other percentages in 5 to 13 are left out of the text.
        for (const auto& row : rows)
            out.push_back(show(row[0]) + "|" + show(row[1]) + "|" + show(row[2]) + "|" +
                          show(row[4]) + "|" + show(row[14]));
        return out;
    }
};

TEST_F(SchemeRules, TheKeyIsTheUpperCaseOfTheTrimmedParts) {
    EXPECT_EQ(prov::schemeKey("Abc  ", "Kfz", "01"), "ABCKFZ01");
    // Blanks go from both ends of each part and an empty part adds nothing. No separator marks
    // where one part ends, so different splits of the same letters give the same key.
    EXPECT_EQ(prov::schemeKey(" abc", " kfz ", ""), "ABCKFZ");
    // Only a-z change case, as in every index key.
    EXPECT_EQ(prov::schemeKey("Württ", "Leben", "x"), "WüRTTLEBENX");
}

TEST_F(SchemeRules, EmptyTablesGiveNoRows) {
    EXPECT_TRUE(merged().empty());
}

TEST_F(SchemeRules, ContractsAddEachCombinationNoStoredRowHasExactly) {
    // The second and third row lack an insurer or a line and are missing from the expected list:
    // the merge passes over such stored rows just as it does over such contracts.
    appendRows("TabSchem.dbf",
               {stored("Abc", "Kfz", "10", 12.5, "ABCKFZ10"), stored("", "Kfz", "1", 1, "KFZ1"),
                stored("Abc", "", "1", 1, "ABC1")});
    addContracts({
        {"Abc", "Kfz", "1"},           // ABCKFZ1: ABCKFZ10 only begins with it -> new
        {"Abc", "Kfz", ""},            // ABCKFZ: likewise -> new
        {"Abc", "Kfz", "100"},         // ABCKFZ100: the shorter ABCKFZ10 does not count
        {"abc", "KFZ", "10"},          // same key as the stored row
        {"Xyz", "Leben", "7", "Tod"},  // new
        {"Xyz", "Leben", "7", "Tod"},  // twice: one row
        {"", "Leben", "7"},            // no insurer: nothing
        {"Xyz", "", "7"},              // no line: nothing
    });
    // Stored rows come first and the contracts' combinations follow, so ABCKFZ10 stands before
    // ABCKFZ1: the merge itself does not sort by key. A combination taken from a contract starts
    // with 0.00.
    EXPECT_EQ(merged(),
              (std::vector<std::string>{"Abc|Kfz|10|12.50|ABCKFZ10", "Abc|Kfz|1|0.00|ABCKFZ1",
                                        "Abc|Kfz||0.00|ABCKFZ", "Abc|Kfz|100|0.00|ABCKFZ100",
                                        "Xyz|Leben|7|0.00|XYZLEBEN7"}));
}

TEST_F(SchemeRules, AStoredRowWithoutRiskKeyIsReadSoItsPercentagesSurvive) {
    // The contract below yields the same key ABCGLAS. Were the stored row skipped for its empty
    // risk key, the contract would bring in a row with 0.00 instead of the 8.00 expected here.
    appendRows("TabSchem.dbf", {stored("Abc", "Glas", "", 8, "ABCGLAS")});
    addContracts({{"Abc", "Glas", ""}});
    EXPECT_EQ(merged(), (std::vector<std::string>{"Abc|Glas||8.00|ABCGLAS"}));
}

// Rows in key order for the tree and the filter.
class SchemeRowSet : public SchemeRules {
protected:
    // Builds a grid server straight from literals, without tables, in the column layout of
    // schemeFields: four texts, ten percentages, the key.
    std::unique_ptr<grid::ArrayServer> rowSet(const std::vector<std::vector<std::string>>& rows) {
        prov::SchemeRows values;
        for (const auto& row : rows) {
            std::vector<rt::Value> r = {rt::Value(row[0]), rt::Value(row[1]), rt::Value(row[2]),
                                        rt::Value("")};
            // Percentage column n holds n, so each column can be told from its neighbours: AGProvP
            // reads 0.00 and VProvP9 reads 9.00 after a save.
            for (int n = 0; n < 10; ++n) r.emplace_back(double(n));
            r.emplace_back(prov::schemeKey(row[0], row[1], row[2]));
            values.push_back(r);
        }
        auto server = std::make_unique<grid::ArrayServer>(prov::schemeFields(), values);
        // schemeTree works on runs of neighbouring rows, so the key order has to be in place
        // first. In the tree test below the rows arrive as Beta, Alpha, alpha, Alpha, Beta;
        // unsorted, Beta would make two runs.
        server->CreateOrder("Server:Schluessel");
        return server;
    }
};

TEST_F(SchemeRowSet, TheTreeHasOneNodePerInsurerRunWithItsDistinctLines) {
    auto rows = rowSet({{"Beta", "Leben", "1"},
                        {"Alpha", "Kfz", "2"},
                        {"alpha", "Kfz", "1"},
                        {"Alpha", "Glas", "1"},
                        {"Beta", "Hausrat", "1"}});
    const std::vector<prov::SchemeTreeInsurer> tree = prov::schemeTree(*rows);
    ASSERT_EQ(tree.size(), 2u);
    // The name of an insurer's node carries the prefix GESELL_, while a line's node is named by
    // insurer and line joined, such as ALPHAGLAS. The row written "alpha" joins Alpha's run
    // because keys ignore the case of a to z.
    EXPECT_EQ(tree[0].name, "GESELL_ALPHA");
    EXPECT_EQ(tree[0].text, "Alpha");
    ASSERT_EQ(tree[0].lines.size(), 2u);
    EXPECT_EQ(tree[0].lines[0].name, "ALPHAGLAS");
    EXPECT_EQ(tree[0].lines[1].name, "ALPHAKFZ");
    EXPECT_EQ(tree[0].lines[1].text, "Kfz");
    EXPECT_EQ(tree[1].name, "GESELL_BETA");
    ASSERT_EQ(tree[1].lines.size(), 2u);
    EXPECT_EQ(tree[1].lines[0].text, "Hausrat");
    EXPECT_EQ(tree[1].lines[1].text, "Leben");
}

TEST_F(SchemeRowSet, TheFilterShowsTheRowsOfTheSelectedNode) {
    auto rows = rowSet({{"Alpha", "Kfz", "1"},
                        {"Alpha", "Kfz", "2"},
                        {"Alpha", "Glas", "1"},
                        {"AlphaK", "fz", "3"},
                        {"Beta", "Kfz", "1"}});
    struct Case {
        const char* key;
        bool insurer;
        std::uint32_t visible;
    };
    // For a line the key is compared with insurer and line joined, whatever the case of the key
    // passed in. For an insurer the whole name has to match: ALPHA gives the two Kfz rows and the
    // Glas row, but not AlphaK. An empty key shows nothing in either mode.
    for (const Case& c : {Case{"ALPHAKFZ", false, 3},  // AlphaK + fz reads the same
                          Case{"alphaglas", false, 1}, Case{"GESELL", false, 0},
                          Case{"ALPHA", true, 3}, Case{"", false, 0}, Case{"", true, 0}}) {
        ASSERT_TRUE(rows->setFilter(prov::schemeFilter(c.key, c.insurer)));
        EXPECT_EQ(rows->countVisible(), c.visible) << c.key << " " << c.insurer;
    }
}

TEST_F(SchemeRowSet, SavingWritesEveryRowWithItsKeyMadeAgainAndStamps) {
    auto rows = rowSet({{"alpha ", "kfz", "1a"}, {"Beta", "Leben", "2"}});
    // The grid's filter hides the second row; it is written all the same.
    rows->setFilter(prov::schemeFilter("ALPHAKFZ", false));
    rows->goTo(1);
    // A wrong key is planted in the row, and the table must still get ALPHAKFZ1A: the save makes
    // the key from the row's parts and does not copy the column.
    rows->fieldPut("Schluessel", rt::Value("verbogen"));
    rows->fieldPut("VProvP9", rt::Value(33.125));
    rt::FixedClock clock(rt::makeDate(2026, 5, 6), {});
    rt::ScopedClock useClock(clock);
    EXPECT_EQ(prov::saveSchemeTable(data(), *rows), "");
    EXPECT_EQ(tableText("TabSchem.dbf",
                        {"Gesell", "Schluessel", "AGProvP", "VProvP9", "UNameNeu", "UNameAend"}),
              (std::vector<std::vector<std::string>>{
                  {"alpha", "ALPHAKFZ1A", "0.00", "33.13", "PRUEFER", "PRUEFER"},
                  {"Beta", "BETALEBEN2", "0.00", "9.00", "PRUEFER", "PRUEFER"}}));
    EXPECT_EQ(rt::dtos(tableField("TabSchem.dbf", 2, "UDatumNeu").asDate()), "20260506");
    // No work file is left in the shared folder.
    for (const auto& entry : std::filesystem::directory_iterator(data())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".TMP") || std::count(name.begin(), name.end(), '.') > 1)
            << name;
    }

    // The indexes were rebuilt: the lookup by key finds the new rows.
    dbf::DbServer scheme;
    ASSERT_TRUE(prov::openSchemeTable(scheme, data(), false));
    scheme.setOrder(3);
    EXPECT_DOUBLE_EQ(prov::HOLEAGPROV(scheme, "BETALEBEN2"), 0.0);
    scheme.goTo(2);
    scheme.fieldPut("AGProvP", rt::Value(4.5));
    scheme.commit();
    // Zero is also the answer for a key that is not there, as GAMMA shows next, so it takes the
    // 4.5 to prove that the row was really found.
    EXPECT_DOUBLE_EQ(prov::HOLEAGPROV(scheme, "BETALEBEN2"), 4.5);
    EXPECT_DOUBLE_EQ(prov::HOLEAGPROV(scheme, "GAMMA"), 0.0);
    scheme.close();
}

TEST_F(SchemeRowSet, ASaveWhileAnotherProgramHasTheTableLeavesItAlone) {
    appendRows("TabSchem.dbf", {stored("Alt", "Kfz", "1", 3, "ALTKFZ1")});
    auto rows = rowSet({{"Neu", "Kfz", "1"}});
    dbf::DbServer other;
    ASSERT_TRUE(other.open(data() + "TabSchem.dbf", true));
    EXPECT_NE(prov::saveSchemeTable(data(), *rows), "");
    other.close();
    EXPECT_EQ(tableText("TabSchem.dbf", {"Gesell", "AGProvP"}),
              (std::vector<std::vector<std::string>>{{"Alt", "3.00"}}));
}

// Rows another program appended without counting them are no part of the scheme the window
// shows; a rewrite would drop them. The save leaves the file as it is and names the
// reorganisation, which takes them in.
TEST_F(SchemeRowSet, ASaveOverHiddenRecordsLeavesTheFileAndNamesTheReorganisation) {
    appendRows("TabSchem.dbf",
               {stored("Alt", "Kfz", "1", 3, "ALTKFZ1"), stored("Alt", "Kfz", "2", 4, "ALTKFZ2")});
    const std::string file = data() + "TabSchem.dbf";
    {
        auto raw = dbf::realFileSystem().open(file, dbf::OpenMode::ReadWrite);
        // Bytes 4 to 7 of a DBF header are the record count, lowest byte first. Setting it to 1
        // while two records are in the file makes the second a hidden one, which is the 1 that
        // hiddenRecordsOf reports at the end.
        const std::uint8_t one[4] = {1, 0, 0, 0};
        raw->writeAt(4, one, sizeof one);
    }
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string before = bytes();
    auto rows = rowSet({{"Neu", "Kfz", "1"}});
    const std::string refusal = prov::saveSchemeTable(data(), *rows);
    EXPECT_NE(refusal.find("Bitte starten Sie die Reorganisation"), std::string::npos) << refusal;
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(dbf::hiddenRecordsOf(file), 1u);
}

TEST_F(SchemeRowSet, AnInterruptedSaveLeavesTheOldSchemeOrTheNewOne) {
    appendRows("TabSchem.dbf",
               {stored("Alt", "Kfz", "1", 3, "ALTKFZ1"), stored("Alt", "Kfz", "2", 4, "ALTKFZ2")});
    const std::string pristine = program() + "pristine/";
    std::filesystem::copy(data(), pristine);
    const std::vector<std::vector<std::string>> before{{"ALTKFZ1", "3.00"}, {"ALTKFZ2", "4.00"}};
    const std::vector<std::vector<std::string>> after{
        {"NEUKFZ1", "0.00"}, {"NEUKFZ2", "0.00"}, {"NEUKFZ3", "0.00"}};
    const rt::ErrorHandler previous = rt::setErrorHandler([](rt::ErrorObject&) {
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    bool completed = false;
    // Each round lets the save get one write further than the last and starts again from the
    // pristine copy, until a save runs through without crashing. The 300 is just a stop; a save
    // that needs more fails the check on completed after the loop.
    for (int writes = 0; writes < 300 && !completed; ++writes) {
        std::filesystem::remove_all(data());
        std::filesystem::copy(pristine, data());
        auto rows = rowSet({{"Neu", "Kfz", "1"}, {"Neu", "Kfz", "2"}, {"Neu", "Kfz", "3"}});
        dbf::FaultyFileSystem faulty;
        faulty.setRealSyncs(false);
        // The setting holds a bare pointer to a local object, so it goes back to nullptr before
        // the round ends.
        dbf::dbSettings().fileSystem = &faulty;
        faulty.crashAfterWrites(writes);
        prov::saveSchemeTable(data(), *rows);
        completed = !faulty.crashed();
        faulty.recover();
        // The table as the scheme window opens it next, and every row found by its key.
        dbf::DbServer scheme;
        ASSERT_TRUE(prov::openSchemeTable(scheme, data(), false)) << writes;
        scheme.setOrder(3);
        std::vector<std::vector<std::string>> seen;
        for (scheme.goTop(); !scheme.eof(); scheme.skip(1)) {
            seen.push_back({show(scheme.fieldGet("Schluessel")), show(scheme.fieldGet("AGProvP"))});
            const std::uint32_t recno = scheme.recNo();
            // A second server does the seek, because seeking on the first would move the record
            // the walk stands on.
            dbf::DbServer probe;
            ASSERT_TRUE(prov::openSchemeTable(probe, data(), false));
            probe.setOrder(3);
            EXPECT_TRUE(probe.seek(rt::Value(seen.back()[0])));
            EXPECT_EQ(probe.recNo(), recno);
        }
        scheme.close();
        dbf::dbSettings().fileSystem = nullptr;
        // A mix of old and new rows, or a lost row, equals neither list.
        EXPECT_TRUE(seen == before || seen == after) << "crash after " << writes << " writes";
    }
    rt::setErrorHandler(previous);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tableText("TabSchem.dbf", {"Schluessel", "AGProvP"}), after);
}

}  // namespace
