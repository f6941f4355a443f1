// The index harness: an NTX file of any content, through NtxIndex.

#include "fuzz/harness.h"
#include "fuzz/harnesssupport.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

using Entry = std::pair<std::string, std::uint32_t>;

// Walks forward (or backward) for at most limit steps and collects the entries.
std::vector<Entry> walk(dbf::NtxIndex& index, bool forward, std::uint64_t limit) {
    std::vector<Entry> seen;
    for (bool on = forward ? index.goTop() : index.goBottom(); on && seen.size() < limit;
         on = forward ? index.next() : index.prev()) {
        seen.emplace_back(index.key(), index.recno());
    }
    return seen;
}

// The checks of an index that validate() found sound: both walks see every entry once, in
// key order (equal keys in any record order, as other programs leave them), each record once;
// key numbers and seeks agree with the walk.
std::string checkSound(dbf::NtxIndex& index, std::uint64_t limit) {
    std::vector<Entry> forward = walk(index, true, limit);
    if (forward.size() >= limit) return "a walk through a sound index does not end";
    if (forward.size() != index.keyCount()) return "the key count differs from a walk";
    if (!std::is_sorted(forward.begin(), forward.end(),
                        [](const Entry& a, const Entry& b) { return a.first < b.first; })) {
        return "a walk through a sound index is out of order";
    }
    std::vector<std::uint32_t> records;
    records.reserve(forward.size());
    for (const Entry& e : forward) records.push_back(e.second);
    std::sort(records.begin(), records.end());
    if (std::adjacent_find(records.begin(), records.end()) != records.end()) {
        return "a walk through a sound index meets a record twice";
    }
    std::vector<Entry> backward = walk(index, false, limit);
    std::reverse(backward.begin(), backward.end());
    if (backward != forward) return "walking back sees other entries than walking forward";
    for (std::size_t i : {std::size_t{0}, forward.size() / 2, forward.size() - 1}) {
        if (i >= forward.size()) continue;
        if (!index.goKeyNo(static_cast<std::uint32_t>(i + 1)) || index.key() != forward[i].first ||
            index.recno() != forward[i].second) {
            return "goKeyNo does not find the entry a walk found there";
        }
        if (index.keyNo() != i + 1) return "keyNo differs from the position in a walk";
        const auto first = std::find_if(forward.begin(), forward.end(), [&](const Entry& e) {
            return e.first == forward[i].first;
        });
        if (!index.seek(forward[i].first) || index.recno() != first->second) {
            return "seek does not find the first entry of a key";
        }
    }
    return {};
}

// Inserts and removes entries with keys taken from the input; the index must stay sound and
// hold exactly what it held plus what went in and stayed.
std::string change(dbf::NtxIndex& index, std::string_view input, std::uint64_t limit) {
    const std::uint32_t before = index.keyCount();
    std::vector<Entry> added;
    const std::size_t size = static_cast<std::size_t>(index.keySize());
    for (std::uint32_t i = 0; i < 40; ++i) {
        std::string key(input.substr((i * 13) % input.size(), size));
        key.resize(size, ' ');
        if (index.insert(key, 1'000'000 + i)) added.emplace_back(key, 1'000'000 + i);
    }
    for (std::size_t i = 0; i < added.size(); i += 2) {
        if (!index.remove(added[i].first, added[i].second)) return "an inserted entry is missing";
    }
    if (std::string fault = index.validate(); !fault.empty()) {
        return "a sound index became damaged by inserts and removals: " + fault;
    }
    if (index.keyCount() != before + added.size() / 2) {
        return "the key count after inserts and removals is wrong";
    }
    return checkSound(index, limit + added.size());
}

}  // namespace

std::string checkIndex(std::string_view input) {
    detail::ScratchFolder dir;
    const std::string path = dir.file("Fuzz.ntx");
    detail::writeFile(path, input);
    std::unique_ptr<dbf::NtxIndex> index;
    std::uint64_t limit = 0;
    try {
        index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadWrite));
        // No index holds more entries than its pages have room for.
        limit = (input.size() / dbf::kNtxPageSize + 1) *
                    (static_cast<std::uint64_t>(index->maxKeysPerPage()) + 1) +
                1;
        if (!index->validate().empty()) {
            // Damaged: reading it must end, safely; what it shows does not matter.
            walk(*index, true, limit);
            walk(*index, false, limit);
            index->keyCount();
            index->seek(input.substr(0, 3));
            return {};
        }
    } catch (const dbf::FormatError&) {
        return {};
    }
    try {
        if (std::string fault = checkSound(*index, limit); !fault.empty()) return fault;
        return change(*index, input, limit);
    } catch (const dbf::FormatError& e) {
        return std::string("an index that validates was refused: ") + e.what();
    }
}

}  // namespace fuzz
