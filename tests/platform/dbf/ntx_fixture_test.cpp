// Reading the NTX files that another xBase tool wrote (tests/fixtures/xbase).

#include "ntx_testsupport.h"

#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using ntxtest::FixtureIndex;

// (key, recno) of every record of the index's table, in index order.
std::vector<std::pair<std::string, std::uint32_t>> expectedEntries(const FixtureIndex& fx) {
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (std::uint32_t i = 1; i <= fx.records; ++i) entries.emplace_back(fx.key(i), i);
    // Pairs compare by key first, then by record number, and std::string compares characters as
    // unsigned bytes. So an umlaut byte above 127 sorts after a plain letter, and (K,3) comes
    // before (K,7).
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Cuts the last four characters, so the name has to end in a suffix of that length:
// "kunden_nr.ntx" gives "kunden_nr".
std::string stem(const std::string& file) {
    return file.substr(0, file.size() - 4);
}

// Each test runs once per listed index, on its own copy of the file. The right order is known in
// two independent ways: order_ is read from a text file, expected_ is computed from the key
// formulas.
class NtxFixture : public ::testing::TestWithParam<FixtureIndex> {
protected:
    void SetUp() override {
        std::string name = GetParam().file;
        copy_ = dir_.file(name);
        std::filesystem::copy_file(ntxtest::fixturePath(name), copy_);
        index_ = dbf::NtxIndex::open(dbf::realFileSystem().open(copy_, dbf::OpenMode::ReadOnly));
        // The empty index comes without an order file.
        if (GetParam().records > 0) {
            order_ = ntxtest::readOrder(ntxtest::fixturePath(stem(name) + ".order.txt"));
        }
        expected_ = expectedEntries(GetParam());
    }

    // Members are destroyed in reverse order, so index_ goes before the directory that holds its
    // file. Keep dir_ ahead of index_.
    ntxtest::TempDir dir_;
    std::string copy_;
    std::unique_ptr<dbf::NtxIndex> index_;
    std::vector<std::uint32_t> order_;
    std::vector<std::pair<std::string, std::uint32_t>> expected_;
};

TEST_P(NtxFixture, HeaderFieldsAsStored) {
    const FixtureIndex& fx = GetParam();
    std::vector<std::uint8_t> bytes = ntxtest::readFile(copy_);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 6);
    // An item holds a four-byte child page and a four-byte record number ahead of the key, so a
    // key of 50 bytes makes items of 58.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, fx.keySize + 8);  // item size

    EXPECT_EQ(index_->info().expression, fx.expression);
    EXPECT_EQ(index_->keySize(), fx.keySize);
    EXPECT_EQ(index_->info().decimals, fx.decimals);
    EXPECT_EQ(index_->maxKeysPerPage(), fx.maxKeys);
    EXPECT_EQ(index_->halfKeysPerPage(), fx.maxKeys / 2);
    EXPECT_EQ(index_->updateCounter(), fx.updateCounter);
    EXPECT_FALSE(index_->info().unique);
    EXPECT_FALSE(index_->info().descending);
    EXPECT_EQ(index_->info().condition, "");
    EXPECT_EQ(index_->validate(), "");
}

TEST_P(NtxFixture, KeyFormulasGiveTheFixtureOrder) {
    // Checks the test's own key formulas (README.md) before they judge the index code.
    std::vector<std::uint32_t> recnos;
    // This also requires equal keys to stand in ascending record order in the order file, as
    // expected_ breaks ties that way.
    for (const auto& e : expected_) recnos.push_back(e.second);
    EXPECT_EQ(recnos, order_);
}

TEST_P(NtxFixture, WalksInBothDirectionsGiveTheOrderFile) {
    std::vector<std::uint32_t> forward;
    // goTop() returns false on an empty index, so nothing is collected and eof() has to hold
    // without a single next().
    for (bool on = index_->goTop(); on; on = index_->next()) {
        ASSERT_EQ(index_->key(), GetParam().key(index_->recno())) << "recno " << index_->recno();
        forward.push_back(index_->recno());
    }
    EXPECT_TRUE(index_->eof());
    EXPECT_EQ(forward, order_);

    std::vector<std::uint32_t> backward;
    for (bool on = index_->goBottom(); on; on = index_->prev()) backward.push_back(index_->recno());
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, order_);
    EXPECT_EQ(index_->keyCount(), order_.size());
}

TEST_P(NtxFixture, SeeksFindFirstAndLastOfEqualKeysAndKeyNumbers) {
    for (std::size_t pos = 0; pos < expected_.size(); pos += 97) {
        const auto& [key, recno] = expected_[pos];
        // Record numbers start at 1, so (key, 0) sorts before every entry of this key, and the
        // largest 32-bit number bounds them above. With (A,3), (A,7), (B,1) and key A, first is
        // (A,3); the upper bound is (B,1), one behind the last match (A,7).
        auto first = std::lower_bound(expected_.begin(), expected_.end(), std::make_pair(key, 0u));
        auto last =
            std::upper_bound(expected_.begin(), expected_.end(), std::make_pair(key, 0xFFFFFFFFu)) -
            1;
        SCOPED_TRACE("record " + std::to_string(recno));
        ASSERT_TRUE(index_->seek(key));
        EXPECT_EQ(index_->recno(), first->second);
        ASSERT_TRUE(index_->seek(key, true));
        EXPECT_EQ(index_->recno(), last->second);

        // A seek reaches only the first or last of equal keys; locate() takes the record number
        // too and lands on this very entry. Key numbers count from 1, so position 97 has key
        // number 98.
        ASSERT_TRUE(index_->locate(key, recno));
        EXPECT_EQ(index_->keyNo(), pos + 1);
        ASSERT_TRUE(index_->goKeyNo(static_cast<std::uint32_t>(pos + 1)));
        EXPECT_EQ(index_->recno(), recno);
    }
    if (!expected_.empty()) {
        EXPECT_TRUE(index_->goKeyNo(static_cast<std::uint32_t>(expected_.size())));
        EXPECT_EQ(index_->recno(), expected_.back().second);
        // One past the last key number is refused, and the cursor is left at end of file, where
        // keyNo() is 0.
        EXPECT_FALSE(index_->goKeyNo(static_cast<std::uint32_t>(expected_.size() + 1)));
        EXPECT_TRUE(index_->eof());
        EXPECT_EQ(index_->keyNo(), 0u);
    }
}

std::string fixtureName(const ::testing::TestParamInfo<FixtureIndex>& info) {
    // The suffix has to go because a test name may not contain a dot.
    return stem(info.param.file);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, NtxFixture, ::testing::ValuesIn(ntxtest::fixtureIndexes()),
                         fixtureName);

// Partial keys: the cursor lands on the first (or last) key that begins with the prefix; when
// none does, on the first greater key or at end of file.
TEST(NtxFixturePrefix, PartialKeysLandOnFirstOrLastMatch) {
    struct Case {
        const char* file;
        std::string prefix;
    };
    const Case cases[] = {
        {"kunden_nr.ntx", "2001"},
        {"kunden_nr.ntx", "3"},  // beyond every key
        {"kunden_nr.ntx", "1"},  // before every key
        {"kunden_name.ntx", "SCH"},
        {"kunden_name.ntx", ntxtest::cp850("Ü", 1) + "ZT"},  // umlauts keep their bytes
        {"kunden_name.ntx", "SCHZ"},                         // between keys
        {"kunden_plz.ntx", "5"},
        {"kunden_geb.ntx", "1999"},
        {"kunden_geb.ntx", "        "},  // the empty date
        {"kunden_betrag.ntx", ","},      // every negative amount
        {"kunden_anzahl.ntx", dbf::ntxNumericKey(-4969, 6, 0)},
        {"vertrag_adr.ntx", "200013"},
        {"vertrag_nr.ntx", "0009"},
        {"leer.ntx", ""},
    };
    for (const Case& c : cases) {
        const FixtureIndex* fx = nullptr;
        for (const auto& candidate : ntxtest::fixtureIndexes()) {
            if (candidate.file == c.file) fx = &candidate;
        }
        ASSERT_NE(fx, nullptr);
        SCOPED_TRACE(std::string(c.file) + " prefix '" + c.prefix + "'");
        auto entries = expectedEntries(*fx);
        // Compares only as many bytes as the prefix has. As the entries are sorted, the first one
        // whose cut is not below the prefix is either the first match or, without a match, the
        // first greater key.
        auto cut = [&](const auto& e) { return e.first.substr(0, c.prefix.size()); };
        auto first = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& e) { return cut(e) >= c.prefix; });
        bool matches = first != entries.end() && cut(*first) == c.prefix;
        // Without a match last stays equal to first, so the seek for the last match is expected to
        // land on the same entry.
        auto last = first;
        while (matches && last + 1 != entries.end() && cut(*(last + 1)) == c.prefix) ++last;

        ntxtest::TempDir dir;
        std::string copy = dir.file(c.file);
        std::filesystem::copy_file(ntxtest::fixturePath(c.file), copy);
        auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(copy, dbf::OpenMode::ReadOnly));

        EXPECT_EQ(index->seek(c.prefix), matches);
        EXPECT_EQ(index->eof(), first == entries.end());
        if (first != entries.end()) {
            EXPECT_EQ(index->recno(), first->second);
        }

        EXPECT_EQ(index->seek(c.prefix, true), matches);
        if (first != entries.end()) {
            EXPECT_EQ(index->recno(), last->second);
        }
    }
}

// With no entries the cursor is at both ends at once: eof() and bof() hold together, moves and
// seeks fail, and 0 serves as key number and record number.
TEST(NtxFixtureEmpty, EmptyIndexIsAtEndOfFileEverywhere) {
    ntxtest::TempDir dir;
    std::string copy = dir.file("leer.ntx");
    std::filesystem::copy_file(ntxtest::fixturePath("leer.ntx"), copy);
    auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(copy, dbf::OpenMode::ReadOnly));
    EXPECT_FALSE(index->goTop());
    EXPECT_TRUE(index->eof());
    EXPECT_TRUE(index->bof());
    EXPECT_FALSE(index->goBottom());
    EXPECT_FALSE(index->next());
    EXPECT_FALSE(index->prev());
    EXPECT_TRUE(index->eof());
    EXPECT_FALSE(index->seek("A", true));
    EXPECT_EQ(index->keyCount(), 0u);
    EXPECT_EQ(index->keyNo(), 0u);
    EXPECT_FALSE(index->goKeyNo(1));
    EXPECT_EQ(index->recno(), 0u);
}

}  // namespace
