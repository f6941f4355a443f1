// The order of a bulk build: keys as unsigned bytes, equal keys by record number, each entry
// once and, in a unique index, only the lowest record of a key, and every key made again as it
// was. Batches large enough for the radix passes and for several threads, with keys that share
// long beginnings, differ only far back, use bytes above 127, or differ in more bits than the
// sort packs, in record order and out of it. And the scratch block a batch lives in.

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/ntxkeybatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Entry {
    std::string key;
    std::uint32_t recno;
};

std::vector<std::pair<std::string, std::uint32_t>> expectedOrder(std::vector<Entry> entries,
                                                                 bool unique) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.key, a.recno) < std::tie(b.key, b.recno);
    });
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const Entry& e : entries) {
        if (!out.empty() && out.back().first == e.key && (unique || out.back().second == e.recno)) {
            continue;
        }
        out.emplace_back(e.key, e.recno);
    }
    return out;
}

TEST(NtxKeyBatch, SortedOrderIsKeyThenRecordOverManyShapesOfKeys) {
    std::uint64_t seed = 99;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(seed >> 33);
    };
    const char* const names[] = {"MUELLER",
                                 "MEYER",
                                 "SCHMIDT",
                                 "SCHNEIDER",
                                 "SCHULZ",
                                 "M\x9A"
                                 "LLER",
                                 "\xE1"
                                 "ber"};
    enum class Keys { Names, Few, FarBack, OneByte, Random, Same };
    struct Shape {
        const char* what;
        Keys keys;
        int keySize;
        std::size_t count;
        bool shuffled;  // record numbers out of order, some given twice
    };
    // Batches of 65,536 entries and more are sorted on several threads where the program may
    // use more than one processor.
    const Shape shapes[] = {
        {"names and numbers", Keys::Names, 50, 6000, false},
        {"names and numbers, records out of order", Keys::Names, 50, 6000, true},
        {"few distinct keys", Keys::Few, 12, 5000, true},
        {"differing only after 40 bytes", Keys::FarBack, 48, 3000, false},
        {"one byte", Keys::OneByte, 1, 4000, true},
        {"all bytes random", Keys::Random, 9, 5000, false},
        {"random bytes across two words", Keys::Random, 12, 5000, true},
        {"random bytes filling two words", Keys::Random, 16, 5000, false},
        {"random bytes beyond two words", Keys::Random, 24, 5000, true},
        {"short keys", Keys::Few, 5, 3000, true},
        {"equal keys", Keys::Same, 20, 500, true},
        {"many names and numbers", Keys::Names, 50, 120000, false},
        {"many names and numbers, records out of order", Keys::Names, 50, 120000, true},
        {"many keys differing only after 40 bytes", Keys::FarBack, 48, 60000, true},
        {"many of few distinct keys", Keys::Few, 12, 50000, true},
        {"many one-byte keys", Keys::OneByte, 1, 50000, false},
        {"many equal keys", Keys::Same, 20, 40000, true},
        {"many random bytes beyond two words", Keys::Random, 24, 70000, false},
    };
    for (const Shape& shape : shapes) {
        for (bool unique : {false, true}) {
            SCOPED_TRACE(std::string(shape.what) + (unique ? ", unique" : ""));
            std::vector<Entry> entries;
            for (std::size_t i = 0; i < shape.count; ++i) {
                std::string key;
                switch (shape.keys) {
                    case Keys::Names:
                        key = names[next() % 7] + std::to_string(next() % 100000);
                        break;
                    case Keys::Few:
                        key = "K" + std::to_string(next() % 7);
                        break;
                    case Keys::FarBack:
                        key = std::string(40, 'x') + std::to_string(next() % 5000);
                        break;
                    case Keys::OneByte:
                        key = std::string(1, static_cast<char>(next() % 256));
                        break;
                    case Keys::Random:
                        for (int b = 0; b < shape.keySize; ++b) {
                            key += static_cast<char>(next() % 256);
                        }
                        break;
                    case Keys::Same:
                        key = "same";
                }
                key.resize(static_cast<std::size_t>(shape.keySize), ' ');
                std::uint32_t recno = static_cast<std::uint32_t>(i + 1);
                if (shape.shuffled) recno = 1 + next() % static_cast<std::uint32_t>(shape.count);
                entries.push_back({key, recno});
            }
            dbf::NtxKeyBatch batch(shape.keySize);
            batch.reserve(shape.count);  // as a build over a table does
            for (const Entry& e : entries) batch.add(e.key, e.recno);
            // A batch used up by its sort (whose memory the entries may then take) gives the
            // same order and keys.
            dbf::NtxKeyBatch usedUp(shape.keySize);
            for (const Entry& e : entries) usedUp.add(e.key, e.recno);
            const dbf::NtxKeyBatch::Order taken = std::move(usedUp).takeSortedOrder(unique);
            const dbf::NtxKeyBatch::Order order = batch.sortedOrder(unique);
            // Packed without the processor's bit instructions, as on processors that lack them
            // or take long for them, the order and the keys are the same.
            const dbf::NtxKeyBatch::Order plain =
                batch.sortedOrder(unique, dbf::detail::KeyPacking::Instructions::Plain);
            ASSERT_EQ(plain.size(), order.size());
            std::vector<std::pair<std::string, std::uint32_t>> got;
            std::string key(static_cast<std::size_t>(shape.keySize), '\0');
            std::string plainKey = key;
            std::string takenKey = key;
            ASSERT_EQ(taken.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                ASSERT_EQ(plain.position(i), order.position(i)) << "at " << i;
                ASSERT_EQ(taken.position(i), order.position(i)) << "at " << i;
                order.copyKey(i, reinterpret_cast<unsigned char*>(key.data()));
                plain.copyKey(i, reinterpret_cast<unsigned char*>(plainKey.data()));
                taken.copyKey(i, reinterpret_cast<unsigned char*>(takenKey.data()));
                ASSERT_EQ(plainKey, key) << "at " << i;
                ASSERT_EQ(takenKey, key) << "at " << i;
                // Written over the bytes all keys share, as into a leaf page, only the bits in
                // which keys differ.
                for (const dbf::NtxKeyBatch::Order* o : {&order, &plain}) {
                    std::vector<unsigned char> over = o->keyBase();
                    if (over.empty()) continue;
                    o->copyKeys(i, 1, over.data(), over.size(), true);
                    ASSERT_EQ(std::string(over.begin(), over.end()), key) << "at " << i;
                }
                ASSERT_EQ(taken.recno(i), order.recno(i)) << "at " << i;
                got.emplace_back(key, order.recno(i));
            }
            const auto expected = expectedOrder(entries, unique);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], expected[i]) << "at " << i;
            }
        }
    }
}

// The block of a batch: zero when given, written by its owner while its own thread may still
// fill in its pages, and moved with that thread.
bool holdsPattern(const dbf::detail::BigBuffer& block, unsigned char seed) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block.data()[i] != static_cast<unsigned char>(seed + i * 7)) return false;
    }
    return true;
}

void writePattern(dbf::detail::BigBuffer& block, unsigned char seed) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        block.data()[i] = static_cast<unsigned char>(seed + i * 7);
    }
}

TEST(BigBuffer, BlocksAreZeroAndKeepWhatTheOwnerWritesWhileTheirPagesAreFilledIn) {
    using Fill = dbf::detail::BigBuffer::Fill;
    struct Case {
        std::size_t bytes;  // small blocks come from the heap, larger ones are mapped
        Fill fill;
    };
    const Case cases[] = {
        {1000, Fill::Now},
        {1000, Fill::OnAThread},
        {300 * 1024, Fill::Now},
        {300 * 1024, Fill::OnAThread},
        {9 * 1024 * 1024 + 5, Fill::Now},
        {9 * 1024 * 1024 + 5, Fill::OnAThread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.fill == Fill::Now ? " now" : " on a thread"));
        dbf::detail::BigBuffer block(c.bytes, c.fill);
        ASSERT_EQ(block.size(), c.bytes);
        EXPECT_TRUE(std::all_of(block.data(), block.data() + block.size(),
                                [](unsigned char b) { return b == 0; }));
        // Written at once, from the beginning, as the batch of an index build is.
        writePattern(block, 3);
        EXPECT_TRUE(holdsPattern(block, 3));

        // Moved: the new owner has the bytes (and the thread).
        dbf::detail::BigBuffer moved(std::move(block));
        EXPECT_TRUE(holdsPattern(moved, 3));

        // Assigned over a block of its own kind that is still being filled in.
        dbf::detail::BigBuffer other(c.bytes, c.fill);
        writePattern(other, 11);
        other = std::move(moved);
        EXPECT_TRUE(holdsPattern(other, 3));
    }
}

}  // namespace
