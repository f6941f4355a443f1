// The table server over the tables and indexes another xBase tool wrote (tests/fixtures/xbase):
// every order runs as the tool's order files say, seeks land where the keys say, fields read as
// the README's formulas give them, and changes keep indexes sound that the tool kept otherwise
// than we do.

#include "ntx_testsupport.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

const char* const kServerFixtureNames[25] = {
    "Müller",   "Schmidt", "Schneider", "Fischer", "Weber",   "Meyer",      "Wagner",
    "Becker",   "Schön",   "Hoffmann",  "Schäfer", "Koch",    "Bauer",      "Richter",
    "Klein",    "Wolf",    "Üztürk",    "Neumann", "Schwarz", "Zimmermann", "Straßer",
    "von Berg", "Krüger",  "Hartmann",  "Lange"};
const char* const kServerFixtureFirstNames[10] = {"Hans",  "Anna", "Jörg",   "Klaus", "Sabine",
                                                  "Petra", "Uwe",  "Birgit", "René",  "Ute"};
const char* const kServerFixtureTowns[5] = {"Berlin", "München", "Köln", "Hamburg", "Düsseldorf"};

// A UTF-8 text padded with blanks to n characters.
std::string padChars(const std::string& s, std::size_t n) {
    std::size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    return chars >= n ? s : s + std::string(n - chars, ' ');
}

std::string numberText(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

bool kundeDeleted(std::uint32_t i) {
    return i % 50 == 0;
}

class KundenTables : public ::testing::Test {
protected:
    void SetUp() override {
        servertest::copyFixtures(
            dir_, {"kunden.dbf", "kunden.dbt", "kunden_name.ntx", "kunden_nr.ntx", "kunden_plz.ntx",
                   "kunden_geb.ntx", "kunden_betrag.ntx", "kunden_anzahl.ntx", "vertrag.dbf",
                   "vertrag_adr.ntx", "vertrag_nr.ntx"});
    }
    // Opens kunden.dbf with all six indexes, in the order of kIndexes.
    void openKunden(dbf::DbServer& s) {
        ASSERT_TRUE(s.open(dir_.file("kunden.dbf")));
        for (const char* name : kIndexes) ASSERT_TRUE(s.setIndex(dir_.file(name)));
    }
    static constexpr const char* kIndexes[6] = {"kunden_name.ntx",   "kunden_nr.ntx",
                                                "kunden_plz.ntx",    "kunden_geb.ntx",
                                                "kunden_betrag.ntx", "kunden_anzahl.ntx"};
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
};

std::string fileStem(const std::string& file) {
    return file.substr(0, file.size() - 4);
}

TEST_F(KundenTables, EveryOrderRunsAsTheOrderFilesSayBothWays) {
    dbf::dbSettings().hideDeleted = false;
    dbf::DbServer s;
    openKunden(s);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(kIndexes[n - 1]);
        std::vector<std::uint32_t> expected =
            servertest::fixtureOrder(fileStem(kIndexes[n - 1]) + ".order.txt");
        ASSERT_TRUE(s.setOrder(n));
        s.goTop();
        EXPECT_EQ(servertest::walkForward(s), expected);
        EXPECT_EQ(s.recNo(), 2501u);

        std::vector<std::uint32_t> backward;
        for (s.goBottom(); !s.bof(); s.skip(-1)) backward.push_back(s.recNo());
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected);
        EXPECT_EQ(s.orderKeyCount(), 2500u);
    }
    // Natural order and the same order by name.
    s.clearOrder();
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s).size(), 2500u);
    EXPECT_TRUE(s.setOrder("KUNDEN_PLZ"));
    EXPECT_EQ(s.order(), 3);
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(KundenTables, DeletedRecordsAreHiddenFromNavigationSeekAndCounts) {
    dbf::DbServer s;
    openKunden(s);
    s.setOrder(2);  // ADRESSNR
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i : servertest::fixtureOrder("kunden_nr.order.txt")) {
        if (!kundeDeleted(i)) expected.push_back(i);
    }
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s), expected);
    EXPECT_EQ(s.countVisible(), 2450u);
    EXPECT_EQ(s.lastRec(), 2500u);
    EXPECT_TRUE(s.eof());  // counting did not move the server

    // Record 50 is deleted: a seek for its number finds nothing, soft lands on 51.
    EXPECT_FALSE(s.seek(rt::Value("200050")));
    EXPECT_TRUE(s.eof());
    EXPECT_FALSE(s.seek(rt::Value("200050"), true));
    EXPECT_EQ(s.recNo(), 51u);
    // goTo still reaches it, and a skip from there goes on to the next visible record.
    s.goTo(50);
    EXPECT_EQ(s.recNo(), 50u);
    EXPECT_TRUE(s.deleted());
    s.skip(1);
    EXPECT_EQ(s.recNo(), 51u);
    s.goTo(51);
    s.skip(-1);
    EXPECT_EQ(s.recNo(), 49u);
    // The last record (2500) is deleted: go bottom lands on 2499, in both orders.
    s.goBottom();
    EXPECT_EQ(s.recNo(), 2499u);
    s.clearOrder();
    s.goBottom();
    EXPECT_EQ(s.recNo(), 2499u);
}

// A seek against the fixture's own keys: the first (last) entry of the order whose key
// begins with the prefix, deleted records skipped; soft: the first entry not below it.
struct SeekCase {
    int order;           // 1..6 as in kIndexes
    rt::Value key;       // what the program hands over
    std::string prefix;  // the key bytes (code page 850) that value stands for
};

TEST_F(KundenTables, SeeksLandWhereTheKeysSay) {
    dbf::DbServer s;
    openKunden(s);
    const auto& fixtures = ntxtest::fixtureIndexes();
    auto keyOf = [&](int order, std::uint32_t recno) {
        return fixtures[static_cast<std::size_t>(order - 1)].key(recno);
    };
    const std::vector<SeekCase> cases = {
        {1, rt::Value("SCHMIDT"), "SCHMIDT"},
        {1, rt::Value("MüLLER"), "M\x81LLER"},  // umlauts keep their bytes in Upper
        {1, rt::Value("SCHMIDT                       HANS"), "SCHMIDT                       HANS"},
        {1, rt::Value("SCHMIDTX"), "SCHMIDTX"},  // not there
        {1, rt::Value("ZZZ"), "ZZZ"},            // beyond the last key
        {2, rt::Value("2001"), "2001"},
        {2, rt::Value("201234"), "201234"},
        {3, rt::Value("1"), "1"},
        {4, rt::Value(rt::Date()), "        "},  // the empty date sorts first
        {4, rt::Value(rt::Date::fromYmd(1950, 1, 1)), "19500101"},
        {5, rt::Value(-998.92), dbf::ntxNumericKey(-998.92, 12, 2)},
        {5, rt::Value(0.0), dbf::ntxNumericKey(0.0, 12, 2)},
        {6, rt::Value(-4000.0), dbf::ntxNumericKey(-4000, 6, 0)},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::vector<std::uint32_t> order =
            servertest::fixtureOrder(fileStem(kIndexes[c.order - 1]) + ".order.txt");
        std::erase_if(order, kundeDeleted);
        std::vector<std::uint32_t> matching;
        std::uint32_t firstNotBelow = 0;
        for (std::uint32_t r : order) {
            std::string k = keyOf(c.order, r);
            if (k.compare(0, c.prefix.size(), c.prefix) == 0) matching.push_back(r);
            if (firstNotBelow == 0 && k.substr(0, c.prefix.size()) >= c.prefix) firstNotBelow = r;
        }
        s.setOrder(c.order);
        bool found = s.seek(c.key);
        EXPECT_EQ(found, !matching.empty());
        if (!matching.empty()) {
            EXPECT_EQ(s.recNo(), matching.front());
            // Equal keys follow in record order: the walk gives exactly the matching records.
            std::vector<std::uint32_t> walked;
            while (!s.eof() &&
                   keyOf(c.order, s.recNo()).compare(0, c.prefix.size(), c.prefix) == 0) {
                walked.push_back(s.recNo());
                s.skip(1);
            }
            EXPECT_EQ(walked, matching);
            EXPECT_TRUE(s.seek(c.key, false, true));
            EXPECT_EQ(s.recNo(), matching.back());
        } else {
            EXPECT_TRUE(s.eof());
            EXPECT_FALSE(s.seek(c.key, true));
            if (firstNotBelow == 0) {
                EXPECT_TRUE(s.eof());
            } else {
                EXPECT_EQ(s.recNo(), firstNotBelow);
            }
        }
    }
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(KundenTables, FieldValuesOfSampleRecords) {
    dbf::DbServer s;
    ASSERT_TRUE(s.open(dir_.file("KUNDEN.DBF")));  // names resolve whatever their case
    EXPECT_EQ(s.fCount(), 10);
    EXPECT_EQ(s.fieldPos("nname"), 2);
    EXPECT_EQ(s.fieldName(8), "ANZAHL");
    EXPECT_EQ(s.fieldInfo(dbf::FieldInfoKind::Length, 7).asNumber(), 12);
    EXPECT_EQ(s.fieldInfo(dbf::FieldInfoKind::Decimals, 7).asNumber(), 2);
    EXPECT_EQ(s.fieldInfo(dbf::FieldInfoKind::Type, 10).asString(), "M");
    rt::Value structure = s.dbStruct();
    ASSERT_EQ(structure.asArray()->size(), 10u);
    EXPECT_EQ((*(*structure.asArray())[5].asArray())[0].asString(), "GEBDAT");

    for (std::uint32_t i : {1u, 10u, 17u, 25u, 26u, 39u, 120u, 2490u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.goTo(i));
        EXPECT_EQ(s.fieldGet("ADRESSNR").asString(), std::to_string(200000 + i));
        EXPECT_EQ(s.fieldGet("NNAME").asString(), padChars(kServerFixtureNames[(i * 7) % 25], 30));
        EXPECT_EQ(s.fieldGet(3).asString(), padChars(kServerFixtureFirstNames[(i * 3) % 10], 20));
        EXPECT_EQ(s.fieldGet("ORT").asString(), padChars(kServerFixtureTowns[i % 5], 25));
        rt::Date birth =
            i % 17 == 0 ? rt::Date() : rt::Date::fromYmd(1940, 1, 1) + (i * 5347L) % 25000;
        EXPECT_EQ(s.fieldGet("GEBDAT").asDate(), birth);
        double amount = i % 13 == 0 ? 0.0 : ((i * 7727L) % 200001 - 100000) / 100.0;
        EXPECT_DOUBLE_EQ(s.fieldGet("BETRAG").asNumber(), amount);
        EXPECT_DOUBLE_EQ(s.fieldGet("ANZAHL").asNumber(),
                         static_cast<double>((i * 31L) % 10000 - 5000 * ((i % 3) / 2)));
        EXPECT_EQ(s.fieldGet("WERBUNG").asLogic(), i % 3 == 0);
        std::string memo;
        if (i % 10 == 0) {
            memo = "Notiz zu Kunde " + std::to_string(200000 + i) + "\r\n";
            for (std::uint32_t r = 0; r < 1 + i % 120; ++r) memo += "Zeile" + numberText(i, 11);
        }
        EXPECT_EQ(s.fieldGet("NOTIZ").asString(), memo);
    }
    // At end of file every field reads blank.
    s.goTo(9999);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.recNo(), 2501u);
    EXPECT_EQ(s.fieldGet("NNAME").asString(), std::string(30, ' '));
    EXPECT_EQ(s.fieldGet("BETRAG").asNumber(), 0.0);
    EXPECT_TRUE(s.fieldGet("GEBDAT").asDate().isEmpty());
    EXPECT_EQ(s.fieldGet("NOTIZ").asString(), "");
    // The raw bytes of a field are the code page 850 bytes.
    s.goTo(25);
    EXPECT_EQ(s.fieldGetRaw("NNAME").substr(0, 6), "M\x81ller");
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(KundenTables, VertragOrdersAndFields) {
    dbf::dbSettings().hideDeleted = false;
    dbf::DbServer s;
    ASSERT_TRUE(s.open(dir_.file("vertrag.dbf")));
    ASSERT_TRUE(s.setIndex(dir_.file("vertrag_adr")));  // extension added
    ASSERT_TRUE(s.setIndex(dir_.file("vertrag_nr.ntx")));
    EXPECT_EQ(s.order(), 1);
    EXPECT_EQ(s.orderInfo(dbf::OrderInfoKind::Expression).asString(), "ADRESSNR + V_NR");
    EXPECT_EQ(s.orderInfo(dbf::OrderInfoKind::BagExt).asString(), ".ntx");
    for (int n = 1; n <= 2; ++n) {
        s.setOrder(n);
        s.goTop();
        EXPECT_EQ(
            servertest::walkForward(s),
            servertest::fixtureOrder(n == 1 ? "vertrag_adr.order.txt" : "vertrag_nr.order.txt"));
    }
    s.goTo(8);  // ADRESSNR changed for i = 1, 8, 15, ...
    EXPECT_EQ(s.fieldGet("ADRESSNR").asString(), std::to_string(200000 + (8 * 29) % 991));
    EXPECT_EQ(s.fieldGet("V_NR").asString(), "000" + std::to_string((8 * 6007) % 100000));
    EXPECT_EQ(s.fieldGet("VERSSPARTE").asString(), padChars("Hausrat", 20));
    EXPECT_EQ(s.fieldGet("BEGINN").asDate(), rt::Date::fromYmd(2000, 1, 9));
    EXPECT_DOUBLE_EQ(s.fieldGet("BEITRAG").asNumber(), 28.0);
    s.goTo(5);
    EXPECT_TRUE(s.deleted());

    // Order key numbers follow the order; going to a key number lands on its record.
    s.setOrder(2);
    std::vector<std::uint32_t> order = servertest::fixtureOrder("vertrag_nr.order.txt");
    for (std::uint32_t k : {1u, 2u, 777u, 3000u}) {
        ASSERT_TRUE(s.goToKeyNo(k));
        EXPECT_EQ(s.recNo(), order[k - 1]);
        EXPECT_EQ(s.orderKeyNo(), k);
    }
    EXPECT_TRUE(handler_.seen.empty());
}

// gruppen.dbf's indexes were kept record by record by another program: a key changed to a value
// that other records had went in after them, so runs of equal keys are out of record order.
// Changing every record (and marking some deleted) through the server must take each old key
// out wherever it stands in its run: the indexes then hold every record exactly once, under its
// current key, as a brute-force model says.
TEST(ForeignIndexes, ChangesFindOldKeysInRunsOutOfRecordOrder) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    servertest::copyFixtures(dir, {"gruppen.dbf", "gruppen_grp.ntx", "gruppen_name.ntx"});
    const char* const kGroups[8] = {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "HHHH"};
    struct Row {
        std::string group;  // GRUPPE as stored
        std::string name;   // NAME as stored
    };
    std::vector<Row> model(401);
    auto upper = [](std::string text) {
        for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        return text;
    };
    // Every entry each index must hold, sorted, against what a fresh reader of the file finds.
    auto expectIndexesMatch = [&] {
        for (const char* file : {"gruppen_grp.ntx", "gruppen_name.ntx"}) {
            SCOPED_TRACE(file);
            const bool byGroup = file == std::string("gruppen_grp.ntx");
            std::vector<std::pair<std::string, std::uint32_t>> expected, got;
            for (std::uint32_t r = 1; r <= 400; ++r) {
                expected.emplace_back(byGroup ? model[r].group : upper(model[r].name), r);
            }
            auto index = dbf::NtxIndex::open(
                dbf::realFileSystem().open(dir.file(file), dbf::OpenMode::ReadOnly));
            for (bool on = index->goTop(); on; on = index->next()) {
                got.emplace_back(index->key(), index->recno());
            }
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected);
        }
    };

    dbf::DbServer s;
    ASSERT_TRUE(s.open(dir.file("gruppen.dbf")));
    ASSERT_TRUE(s.setIndex(dir.file("gruppen_grp.ntx")));
    ASSERT_TRUE(s.setIndex(dir.file("gruppen_name.ntx")));
    s.goTop();
    ASSERT_EQ(servertest::walkForward(s), servertest::fixtureOrder("gruppen_grp.order.txt"));
    for (std::uint32_t r = 1; r <= 400; ++r) {
        ASSERT_TRUE(s.goTo(r));
        model[r] = {s.fieldGetRaw("GRUPPE"), s.fieldGetRaw("NAME")};
    }
    expectIndexesMatch();

    // Each record once, in an order that jumps across the runs; every third is marked deleted.
    for (std::uint32_t k = 0; k < 400; ++k) {
        const std::uint32_t r = (k * 157) % 400 + 1;
        SCOPED_TRACE("record " + std::to_string(r));
        ASSERT_TRUE(s.goTo(r));
        ASSERT_TRUE(s.rlock());
        std::string group = kGroups[(r * 3 + k) % 8];
        if (group == model[r].group) group = kGroups[(r * 3 + k + 1) % 8];
        char name[8];
        std::snprintf(name, sizeof name, "neu%02u", (r * 13) % 50);
        ASSERT_TRUE(s.fieldPut("GRUPPE", rt::Value(group)));
        ASSERT_TRUE(s.fieldPut("NAME", rt::Value(std::string(name))));
        if (r % 3 == 0) {
            ASSERT_TRUE(s.deleteRecord());
        }
        ASSERT_TRUE(s.unlock());
        model[r] = {group, std::string(name) + std::string(20 - std::strlen(name), ' ')};
        if (k % 100 == 99) {
            expectIndexesMatch();
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Each group's live records, and only those, follow a seek; and a skip from any record,
    // however it stands in its run, goes on to the record that follows it in the index.
    for (int order = 1; order <= 2; ++order) {
        SCOPED_TRACE(order);
        s.setOrder(order);
        s.goTop();
        const std::vector<std::uint32_t> walked = servertest::walkForward(s);
        std::vector<std::uint32_t> live, sorted = walked;
        for (std::uint32_t r = 1; r <= 400; ++r) {
            if (r % 3 != 0) live.push_back(r);
        }
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, live);
        for (std::size_t i = 0; i + 1 < walked.size(); ++i) {
            ASSERT_TRUE(s.goTo(walked[i]));
            s.skip(1);
            ASSERT_EQ(s.recNo(), walked[i + 1]) << "after record " << walked[i];
            s.skip(-1);
            ASSERT_EQ(s.recNo(), walked[i]) << "back from record " << walked[i + 1];
        }
    }
    s.setOrder(1);
    for (const char* group : kGroups) {
        std::vector<std::uint32_t> expected;
        for (std::uint32_t r = 1; r <= 400; ++r) {
            if (model[r].group == group && r % 3 != 0) expected.push_back(r);
        }
        std::vector<std::uint32_t> found;
        for (s.seek(rt::Value(group)); !s.eof() && s.fieldGetRaw("GRUPPE") == group; s.skip(1)) {
            found.push_back(s.recNo());
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << group;
    }
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
