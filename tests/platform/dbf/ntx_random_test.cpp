// Thousands of random index operations checked against a brute-force model: an ordered set of
// (key, record number). Keys of 50 bytes put 16 keys on a page, so the tree has several levels
// and every split, borrow and merge is exercised. A second run starts from an index whose equal
// keys are out of record order, as other programs leave them.

#include "ntx_testsupport.h"

#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntxindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kKeySize = 50;
using KeyRecord = std::pair<std::string, std::uint32_t>;

// Applies each change to index_ and to the model alike and compares the two. model_ and live_ hold
// the same entries: the set gives the index order, the vector lets a random entry be picked in
// constant time. A change to one has to be made to the other.
class RandomRun {
public:
    RandomRun(unsigned seed, std::size_t cachePages) : rng_(seed) {
        storage_ = std::make_shared<ntxtest::MemoryStorage>();
        dbf::NtxKeyInfo info;
        info.expression = "NAME";
        info.keySize = kKeySize;
        index_ = dbf::NtxIndex::create(ntxtest::memoryFile(storage_), info);
        index_->setCacheCapacity(cachePages);
        // A second object on the same file, as another program that only reads.
        reader_ = dbf::NtxIndex::open(ntxtest::memoryFile(storage_));
        reader_->setCacheCapacity(cachePages);
    }

    void run(int operations) {
        // Two levels hold at most 16 + 17 * 16 = 288 keys, so 1500 entries force at least three
        // before the random steps begin.
        for (int i = 0; i < 1500; ++i) insertNew();
        checkAll();
        // A failed ASSERT leaves only the helper it stands in, so the loop itself has to ask
        // whether one has failed.
        for (int op = 1; op <= operations && !::testing::Test::HasFatalFailure(); ++op) {
            step(op);
            if (op % 250 == 0) checkAll();
        }
        checkAll();
    }

private:
    std::string randomKey() {
        // Short keys over few letters: many equal keys and many shared prefixes.
        std::string key;
        // One to four letters out of four make only 4 + 16 + 64 + 256 = 340 different keys, and
        // about two thirds of the calls add no number. Equal keys are therefore frequent, and the
        // record number alone tells their entries apart.
        int length = 1 + static_cast<int>(rng_() % 4);
        for (int i = 0; i < length; ++i) key += static_cast<char>('A' + rng_() % 4);
        if (rng_() % 3 == 0) key += std::to_string(rng_() % 100);
        key.resize(kKeySize, ' ');
        return key;
    }

    std::string randomPrefix() {
        std::string prefix;
        int length = static_cast<int>(rng_() % 4);
        // Takes five letters where keys use four: a prefix starting with E lies beyond every key
        // and must end at end of file. An empty prefix matches every entry.
        for (int i = 0; i < length; ++i) prefix += static_cast<char>('A' + rng_() % 5);
        // The blank meets the padding, so "AB " matches the key AB but not ABC.
        if (rng_() % 8 == 0) prefix += ' ';
        return prefix;
    }

    // Needs at least one live entry, as the remainder by zero is undefined; step() inserts when
    // there is none.
    std::size_t randomLive() { return rng_() % live_.size(); }

    void insertNew() {
        // Record numbers only go up and are not given again after a remove, so lastRecno_ + 1 is
        // never in the index.
        KeyRecord e{randomKey(), ++lastRecno_};
        ASSERT_TRUE(index_->insert(e.first, e.second));
        model_.insert(e);
        live_.push_back(e);
    }

    void removeLive(std::size_t at) {
        // A copy, because the slot is overwritten below. The last entry fills the gap, which keeps
        // the removal cheap; the order of live_ carries no meaning.
        KeyRecord e = live_[at];
        ASSERT_TRUE(index_->remove(e.first, e.second)) << "recno " << e.second;
        model_.erase(e);
        live_[at] = live_.back();
        live_.pop_back();
    }

    void step(int op) {
        SCOPED_TRACE("operation " + std::to_string(op));
        // Out of 1000 throws about 300 insert and 120 remove, while a changed key keeps the count.
        // The tree thus grows by some 720 entries over 4000 steps, and removes rarely run short of
        // entries.
        unsigned dice = rng_() % 1000;
        if (live_.empty() || dice < 300) {
            insertNew();
        } else if (dice < 400) {  // the record's key changes
            std::size_t at = randomLive();
            KeyRecord e = live_[at];
            removeLive(at);
            e.first = randomKey();
            ASSERT_TRUE(index_->insert(e.first, e.second));
            model_.insert(e);
            live_.push_back(e);
        } else if (dice < 520) {
            removeLive(randomLive());
        } else if (dice < 670) {
            checkSeek(randomPrefix(), rng_() % 2 == 0);
        } else if (dice < 820) {
            checkSkips();
        } else if (dice < 900) {
            const KeyRecord& e = live_[randomLive()];
            ASSERT_TRUE(index_->locate(e.first, e.second));
            auto it = model_.find(e);
            // The model counts from 0 and key numbers from 1, so the first entry has distance 0
            // and key number 1.
            EXPECT_EQ(index_->keyNo(), std::distance(model_.begin(), it) + 1);
        } else if (dice < 960) {
            // Ranges from 0 to one past the last key number, so both refused ends come up: with 3
            // entries, 0 and 4 have to fail and 1 to 3 succeed.
            std::uint32_t n = static_cast<std::uint32_t>(rng_() % (model_.size() + 2));
            bool on = index_->goKeyNo(n);
            ASSERT_EQ(on, n >= 1 && n <= model_.size()) << "key number " << n;
            if (on) {
                EXPECT_EQ(index_->recno(), std::next(model_.begin(), n - 1)->second);
            }
        } else if (dice < 990) {
            // Entries that are or are not there.
            const KeyRecord& e = live_[randomLive()];
            // The same key with the same record number is refused as a duplicate; the same key
            // with another record number would be a new entry. The remove then fails on the record
            // number alone, since its key does exist.
            EXPECT_FALSE(index_->insert(e.first, e.second));
            EXPECT_FALSE(index_->remove(e.first, lastRecno_ + 1));
        } else if (dice < 995) {
            std::vector<dbf::NtxEntry> entries;
            // The entries are passed in the order of live_, which is not sorted, so the rebuild
            // has to bring them into index order itself.
            for (const KeyRecord& e : live_) entries.push_back({e.first, e.second});
            index_->rebuild(entries);  // "pack"
        } else {
            EXPECT_TRUE(index_->goBottom() || model_.empty());
            EXPECT_TRUE(index_->prev() || model_.size() < 2);
            if (model_.size() >= 2) {
                EXPECT_EQ(index_->recno(), std::prev(model_.end(), 2)->second);
            }
        }
    }

    void checkSeek(const std::string& prefix, bool last) {
        SCOPED_TRACE("seek '" + prefix + (last ? "' last" : "'"));
        auto matches = [&](const KeyRecord& e) {
            return e.first.compare(0, prefix.size(), prefix) == 0;
        };
        // A prefix sorts before every longer string that begins with it, and 0 is below every
        // record number. The lower bound is therefore the first match or, if there is none, the
        // first greater entry, which is where the seek has to land.
        auto first = model_.lower_bound({prefix, 0});
        bool found = first != model_.end() && matches(*first);
        auto expected = first;
        if (found && last) {
            while (std::next(expected) != model_.end() && matches(*std::next(expected))) ++expected;
        }
        EXPECT_EQ(index_->seek(prefix, last), found);
        ASSERT_EQ(index_->eof(), expected == model_.end());
        if (expected != model_.end()) {
            EXPECT_EQ(index_->recno(), expected->second);
        }
    }

    // Moves the cursor and a model iterator in step. next() at end of file stays there, and prev()
    // from there returns to the last entry. prev() on the first entry fails and sets bof(), but
    // the cursor stays on that entry, so a following next() reaches the second.
    void checkSkips() {
        const KeyRecord& start = live_[randomLive()];
        ASSERT_TRUE(index_->locate(start.first, start.second));
        auto it = model_.find(start);
        bool atEof = false;
        for (int n = 0; n < 6; ++n) {
            if (rng_() % 2 == 0) {
                bool moved = index_->next();
                // The iterator is already at end() and must not be advanced further.
                if (atEof) {
                    EXPECT_FALSE(moved);
                    continue;
                }
                ++it;
                atEof = it == model_.end();
                ASSERT_EQ(moved, !atEof);
            } else {
                bool moved = index_->prev();
                if (atEof) {
                    it = std::prev(model_.end());
                    atEof = false;
                    ASSERT_TRUE(moved);
                } else if (it == model_.begin()) {
                    ASSERT_FALSE(moved);
                    EXPECT_TRUE(index_->bof());
                } else {
                    --it;
                    ASSERT_TRUE(moved);
                }
            }
            ASSERT_EQ(index_->eof(), atEof);
            if (!atEof) {
                ASSERT_EQ(index_->recno(), it->second);
            }
        }
    }

    // Walks move the cursors, which is harmless because each step that uses a position sets it
    // first. The reader is walked too, so a change the writer made but the reader does not see
    // shows up here.
    void checkAll() {
        ASSERT_EQ(index_->validate(), "");
        ASSERT_EQ(index_->keyCount(), model_.size());
        for (dbf::NtxIndex* index : {index_.get(), reader_.get()}) {
            std::vector<KeyRecord> walked;
            for (bool on = index->goTop(); on; on = index->next()) {
                walked.emplace_back(index->key(), index->recno());
            }
            ASSERT_EQ(walked, std::vector<KeyRecord>(model_.begin(), model_.end()));
        }
        std::vector<std::uint32_t> backward;
        for (bool on = reader_->goBottom(); on; on = reader_->prev())
            backward.push_back(reader_->recno());
        // Sizes are compared first, as the loop below would otherwise run the model iterator past
        // its end.
        ASSERT_EQ(backward.size(), model_.size());
        auto it = model_.rbegin();
        for (std::uint32_t recno : backward) ASSERT_EQ(recno, (it++)->second);
    }

    std::mt19937 rng_;
    std::shared_ptr<ntxtest::MemoryStorage> storage_;
    std::unique_ptr<dbf::NtxIndex> index_;
    std::unique_ptr<dbf::NtxIndex> reader_;
    std::set<KeyRecord> model_;
    std::vector<KeyRecord> live_;
    std::uint32_t lastRecno_ = 0;
};

TEST(NtxRandom, OperationsMatchTheModel) {
    struct Run {
        unsigned seed;
        std::size_t cachePages;
    };
    // The last run keeps a tiny cache, so that pages are dropped and read again all the time,
    // and leaves met by a seek are read for that operation alone, by writer and reader.
    for (Run r : {Run{20240611u, 4096}, Run{7u, 4096}, Run{99991u, 16}}) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        RandomRun(r.seed, r.cachePages).run(4000);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// --- equal keys out of record order -----------------------------------------------------------

using ntxtest::u16At;
using ntxtest::u32At;

// Shuffles the record numbers within every run of equal keys, straight in the page bytes and
// across pages, so that the index looks like one another program kept record by record.
void scrambleEqualRuns(ntxtest::MemoryStorage& storage, std::mt19937& rng) {
    std::vector<std::uint8_t> file = storage.bytes();
    const std::size_t keySize = u16At(file, 14);
    std::vector<std::pair<std::string, std::size_t>> items;  // key, where its recno is
    std::function<void(std::uint32_t)> walk = [&](std::uint32_t page) {
        const unsigned n = u16At(file, page);
        for (unsigned i = 0; i <= n; ++i) {
            // A page starts with its key count, followed by n + 1 two-byte item offsets counted
            // from the page start. Page 2048 with a first offset of 100 has its item at 2148, the
            // record number at 2152 and the key from 2156.
            const std::size_t item = page + u16At(file, page + 2 + 2 * i);
            // Visiting the child before the item's own key yields index order, which brings equal
            // keys from different pages together. The item at i == n has a child but no key, and
            // child 0 means none.
            if (std::uint32_t child = u32At(file, item); child != 0) walk(child);
            if (i < n) {
                items.emplace_back(
                    std::string(file.begin() + static_cast<long>(item + 8),
                                file.begin() + static_cast<long>(item + 8 + keySize)),
                    item + 4);
            }
        }
    };
    walk(u32At(file, 4));
    for (std::size_t from = 0; from < items.size();) {
        std::size_t to = from;
        while (to < items.size() && items[to].first == items[from].first) ++to;
        std::vector<std::uint32_t> recnos;
        for (std::size_t i = from; i < to; ++i) recnos.push_back(u32At(file, items[i].second));
        std::shuffle(recnos.begin(), recnos.end(), rng);
        for (std::size_t i = from; i < to; ++i) {
            for (int b = 0; b < 4; ++b) {
                // Written low byte first: record 513 becomes the bytes 1, 2, 0, 0.
                file[items[i].second + b] = static_cast<std::uint8_t>(recnos[i - from] >> (8 * b));
            }
        }
        from = to;
    }
    storage.assign(file);
}

TEST(NtxRandom, RemovesFindEntriesAnywhereInRunsOfEqualKeys) {
    for (unsigned seed : {5u, 271828u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto storage = std::make_shared<ntxtest::MemoryStorage>();
        dbf::NtxKeyInfo info;
        info.keySize = kKeySize;
        // Seven keys over 1500 records: runs of some 200 entries, each over a dozen pages and
        // through inner pages.
        auto keyOf = [&](unsigned v) {
            std::string key(50, ' ');
            key[0] = static_cast<char>('A' + v);
            return key;
        };
        std::set<KeyRecord> model;
        std::vector<dbf::NtxEntry> entries;
        for (std::uint32_t r = 1; r <= 1500; ++r) {
            KeyRecord e{keyOf(rng() % 7), r};
            model.insert(e);
            entries.push_back({e.first, e.second});
        }
        // The returned index is dropped at once, so no object with cached pages is left when the
        // bytes are changed; the index used below is opened afterwards.
        dbf::NtxIndex::create(ntxtest::memoryFile(storage), info, entries);
        scrambleEqualRuns(*storage, rng);
        auto index = dbf::NtxIndex::open(ntxtest::memoryFile(storage));
        // The runs are out of record order now, as another program may leave them, and that
        // is a sound index.
        bool scrambled = false;
        std::string lastKey;
        std::uint32_t lastRecno = 0;
        for (bool on = index->goTop(); on; on = index->next()) {
            if (index->key() == lastKey && index->recno() < lastRecno) scrambled = true;
            lastKey = index->key();
            lastRecno = index->recno();
        }
        ASSERT_TRUE(scrambled) << "the runs should be out of record order now";
        EXPECT_EQ(index->validate(), "");

        std::vector<KeyRecord> live(model.begin(), model.end());
        std::uint32_t next = 1501;
        // The order within equal keys is not fixed here, so the walk only requires that keys never
        // descend, and the entries are sorted before they are compared with the model.
        auto check = [&] {
            std::vector<KeyRecord> walked;
            std::string previous;
            for (bool on = index->goTop(); on; on = index->next()) {
                ASSERT_LE(previous, index->key());
                previous = index->key();
                walked.emplace_back(index->key(), index->recno());
            }
            std::sort(walked.begin(), walked.end());
            ASSERT_EQ(walked, std::vector<KeyRecord>(model.begin(), model.end()));
            ASSERT_EQ(index->keyCount(), model.size());
        };
        for (int op = 1; op <= 3000 && !::testing::Test::HasFatalFailure(); ++op) {
            const std::size_t at = rng() % live.size();
            const KeyRecord e = live[at];
            const unsigned dice = rng() % 10;
            if (dice < 5) {  // the record's key changes
                KeyRecord changed{keyOf(rng() % 7), e.second};
                ASSERT_TRUE(index->replace(e.first, changed.first, e.second).removed);
                // Erase has to come before insert: in about one case of seven the new key equals
                // the old one, and the insert would then do nothing and the erase lose the entry.
                model.erase(e);
                model.insert(changed);
                live[at] = changed;
            } else if (dice < 8) {
                ASSERT_TRUE(index->remove(e.first, e.second)) << "recno " << e.second;
                model.erase(e);
                live[at] = KeyRecord{keyOf(rng() % 7), next++};
                ASSERT_TRUE(index->insert(live[at].first, live[at].second));
                model.insert(live[at]);
            } else {
                // Entries that are not there: the remove and the replace say so and change
                // nothing.
                const std::string other = keyOf((e.first[0] - 'A' + 1) % 7);
                EXPECT_FALSE(index->remove(other, e.second));
                const std::vector<std::uint8_t> before = storage->bytes();
                // A replace that finds no old entry must not insert the new key either; comparing
                // the whole storage shows any byte written.
                EXPECT_FALSE(index->replace(other, e.first, e.second).removed);
                EXPECT_EQ(storage->bytes(), before);
            }
            if (op % 500 == 0) {
                check();
                ASSERT_EQ(index->validate(), "") << "after " << op << " changes";
            }
        }
        check();
        // Every entry can still be taken out; what is left is a sound, empty tree.
        for (const KeyRecord& e : live) ASSERT_TRUE(index->remove(e.first, e.second));
        EXPECT_EQ(index->keyCount(), 0u);
        EXPECT_EQ(index->validate(), "");
    }
}

}  // namespace
