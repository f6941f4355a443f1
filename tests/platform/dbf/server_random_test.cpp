// Thousands of random table operations (append, key changes, deletion marks, recall, pack, seek,
// skips both ways in every order) through one server with three open indexes, checked against
// a brute-force model; every index is checked page by page and entry by entry after each batch.

#include "ntx_testsupport.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

// Drives a table server and an in-memory model with the same random operations and compares them
// at once after each seek and skip. A seed fixes the sequence; each operation changes both sides
// or predicts from the model where the server must stand. Every 250 operations the server commits,
// and the index files are then read through handles of their own and compared with keys computed
// from the model's rows. The wide name field makes long keys, which helps the index trees grow
// deep enough for the depth check at the end.
constexpr std::size_t kNameLength = 60;

struct Row {
    std::string name;  // as stored, padded
    double number = 0;
    rt::Date date;
    bool deleted = false;
};

// Deleted rows stay in place with their mark, so row positions and record numbers keep matching;
// only a pack removes rows.
struct Model {
    std::vector<Row> rows;  // record n is rows[n - 1]

    // These expressions must stay the same as those given to createIndex in the test, in the same
    // order; otherwise every comparison is made against the wrong keys.
    static std::string key(int order, const Row& r) {
        switch (order) {
            case 1:
                return rt::upper(r.name) + rt::dtos(r.date);
            case 2:
                return dbf::ntxNumericKey(r.number, 8, 2);
            default:
                return rt::dtos(r.date) + r.name;
        }
    }
    // Visible records in the order (0: record order), as (key, recno).
    std::vector<std::pair<std::string, std::uint32_t>> visible(int order) const {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].deleted) continue;
            // Equal keys are sorted by record number, the order expected of the server too. For
            // order 0 all keys are empty, so the record number alone decides.
            out.emplace_back(order == 0 ? std::string() : key(order, rows[i]),
                             static_cast<std::uint32_t>(i + 1));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every entry the index must hold, deleted records included.
    std::vector<std::pair<std::string, std::uint32_t>> entries(int order) const {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out.emplace_back(key(order, rows[i]), static_cast<std::uint32_t>(i + 1));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The test parameter is the seed. The server is a local of the test body, so it is destroyed
// before these members, the directory among them.
class ServerRandom : public ::testing::TestWithParam<unsigned> {
protected:
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
};

// Order n uses the file at n - 1, so the indexes must be created in this sequence.
const char* const kServerRandomIndexFiles[3] = {"name.ntx", "nummer.ntx", "datum.ntx"};

// Reads the files through a second handle, so the server must have committed first. A failed
// ASSERT leaves only this function; the caller has to look for the failure itself.
void checkIndexes(const TempDir& dir, const Model& model, std::size_t& deepest) {
    for (int order = 1; order <= 3; ++order) {
        SCOPED_TRACE(kServerRandomIndexFiles[order - 1]);
        const std::string path = dir.file(kServerRandomIndexFiles[order - 1]);
        auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
        ASSERT_EQ(index->validate(), "");
        std::vector<std::pair<std::string, std::uint32_t>> got;
        for (bool on = index->goTop(); on; on = index->next()) {
            got.emplace_back(index->key(), index->recno());
        }
        // The walk is compared unsorted, so a right set of entries in the wrong sequence fails as
        // well.
        ASSERT_EQ(got, model.entries(order));
        deepest = std::max(deepest, ntxtest::treeShape(ntxtest::readFile(path)).size());
    }
}

TEST_P(ServerRandom, OperationsAgreeWithABruteForceModel) {
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One to five letters out of four, in both cases, make many shared prefixes and names that
    // differ only in case, which collide once the key is uppercased.
    auto randomName = [&] {
        static const char letters[] = "aAbBcCdD";
        std::string n;
        for (int i = pick(1, 5); i > 0; --i) n += letters[pick(0, 7)];
        n.resize(kNameLength, ' ');
        return n;
    };
    // One date in ten is empty; the others fall on 41 days, 1 January to 10 February 2000, so
    // dates repeat often.
    auto randomDate = [&] {
        return pick(0, 9) == 0 ? rt::Date() : rt::Date::fromYmd(2000, 1, 1) + pick(0, 40);
    };
    // Quarter steps from -100 to 100 are exact both in binary and in two decimals, so storing them
    // loses nothing.
    auto randomNumber = [&] { return pick(-400, 400) / 4.0; };

    const std::string path = dir_.file("t.dbf");
    ASSERT_TRUE(dbf::DbServer::create(
        path, {{"NAME", 'C', kNameLength, 0}, {"NUMMER", 'N', 8, 2}, {"DATUM", 'D', 8, 0}}));
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.createIndex(dir_.file(kServerRandomIndexFiles[0]), "UPPER(NAME)+DTOS(DATUM)"));
    ASSERT_TRUE(s.createIndex(dir_.file(kServerRandomIndexFiles[1]), "NUMMER"));
    ASSERT_TRUE(s.createIndex(dir_.file(kServerRandomIndexFiles[2]), "DTOS(DATUM)+NAME"));
    Model model;
    std::size_t deepest = 0;

    // The bits of which choose the fields, at least one: 5 sets name and date. The server must
    // already stand on the record that row models.
    auto putRandomFields = [&](Row& row) {
        int which = pick(1, 7);
        if (which & 1) {
            row.name = randomName();
            s.fieldPut("NAME", rt::Value(row.name));
        }
        if (which & 2) {
            row.number = randomNumber();
            s.fieldPut("NUMMER", rt::Value(row.number));
        }
        if (which & 4) {
            row.date = randomDate();
            s.fieldPut("DATUM", rt::Value(row.date));
        }
    };
    // Needs at least one row, since the range 1 to 0 would be invalid.
    auto anyRecord = [&] { return static_cast<std::uint32_t>(pick(1, int(model.rows.size()))); };

    const int kOperations = 4000;
    for (int op = 1; op <= kOperations; ++op) {
        SCOPED_TRACE("operation " + std::to_string(op));
        int what = pick(0, 999);
        // An empty table always gets an append, at the start and after a pack that removed
        // everything, so the branches below can rely on a row.
        if (model.rows.empty() || what < 300) {
            ASSERT_TRUE(s.append());
            // Fields that putRandomFields leaves out keep these blank values, which the new record
            // must show too.
            model.rows.push_back(Row{std::string(kNameLength, ' '), 0, rt::Date(), false});
            putRandomFields(model.rows.back());
        } else if (what < 550) {
            std::uint32_t r = anyRecord();
            s.goTo(r);
            putRandomFields(model.rows[r - 1]);
            // Half of the changes stay uncommitted, so later operations also run with a change
            // still pending.
            if (pick(0, 1)) s.commit();
        } else if (what < 630) {
            std::uint32_t r = anyRecord();
            s.goTo(r);
            s.deleteRecord();
            model.rows[r - 1].deleted = true;
        } else if (what < 670) {
            std::uint32_t r = anyRecord();
            s.goTo(r);
            s.recall();
            model.rows[r - 1].deleted = false;
        } else if (what < 673) {
            ASSERT_TRUE(s.pack());
            // Packing closes the gaps in sequence: with record 2 of 3 deleted, record 3 becomes
            // record 2.
            std::erase_if(model.rows, [](const Row& row) { return row.deleted; });
            ASSERT_EQ(s.lastRec(), model.rows.size());
        } else if (what < 830) {
            int order = pick(1, 3);
            s.setOrder(order);
            auto visible = model.visible(order);
            // Three in four keys come from an existing row, which may be deleted; such a key
            // counts as found only if a visible row matches too.
            std::string prefix =
                pick(0, 3) == 0
                    ? Model::key(order, Row{randomName(), randomNumber(), randomDate(), false})
                    : Model::key(order, model.rows[anyRecord() - 1]);
            prefix.resize(static_cast<std::size_t>(pick(1, int(prefix.size()))));
            bool soft = pick(0, 1), last = pick(0, 1);
            std::uint32_t expected = 0;
            bool expectFound = false;
            // Matches lie side by side in sorted order: the first ends the loop, or with last the
            // final one remains.
            for (const auto& [key, recno] : visible) {
                if (key.compare(0, prefix.size(), prefix) == 0) {
                    expectFound = true;
                    expected = recno;
                    if (!last) break;
                }
            }
            if (!expectFound && soft) {
                // A soft seek lands on the first greater key: looking for "AB" among "AAC" and
                // "AD" gives "AD".
                for (const auto& [key, recno] : visible) {
                    if (key.substr(0, prefix.size()) >= prefix) {
                        expected = recno;
                        break;
                    }
                }
            }
            EXPECT_EQ(s.seek(rt::Value(prefix), soft, last), expectFound) << prefix;
            // Record numbers start at 1, so 0 means no target: the server must stand one past the
            // last record, deleted ones counted.
            if (expected == 0) {
                EXPECT_TRUE(s.eof());
                EXPECT_EQ(s.recNo(), model.rows.size() + 1);
            } else {
                EXPECT_EQ(s.recNo(), expected) << prefix << " soft " << soft << " last " << last;
            }
        } else {
            int order = pick(0, 3);
            s.setOrder(order);
            auto visible = model.visible(order);
            if (visible.empty()) {
                s.goTop();
                EXPECT_TRUE(s.eof() && s.bof());
                continue;
            }
            std::size_t at = static_cast<std::size_t>(pick(0, int(visible.size()) - 1));
            s.goTo(visible[at].second);
            int n = pick(-3, 3);
            s.skip(n);
            // Signed, because the target may lie before the start. With 5 visible records, place 1
            // and skip -3 give -2, so bof on the first record; place 3 and skip 3 give 6, so eof.
            long target = static_cast<long>(at) + n;
            if (target >= static_cast<long>(visible.size())) {
                EXPECT_TRUE(s.eof());
                EXPECT_EQ(s.recNo(), model.rows.size() + 1);
            } else if (target < 0) {
                EXPECT_TRUE(s.bof());
                EXPECT_EQ(s.recNo(), visible.front().second);
            } else {
                EXPECT_EQ(s.recNo(), visible[static_cast<std::size_t>(target)].second)
                    << "order " << order << " from " << visible[at].second << " by " << n;
            }
            if (pick(0, 20) == 0) {
                EXPECT_EQ(s.countVisible(), visible.size());
            }
        }
        if (op % 250 == 0) {
            // Pending changes must reach the files before checkIndexes opens them separately.
            s.commit();
            checkIndexes(dir_, model, deepest);
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Guards the test itself: if the trees stayed shallow, the deeper page handling would go
    // unexercised.
    EXPECT_GE(deepest, 3u);
    EXPECT_TRUE(handler_.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ServerRandom, ::testing::Values(1u, 20240531u));

}  // namespace
