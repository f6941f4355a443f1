// The full read-only check of a table, its memos and every index, for tests and diagnosis.
#include "platform/dbf/tablecheck.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablefiles.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unordered_set>

namespace dbf {

namespace L = layout;

namespace {

// More problems of one file than this say nothing new.
constexpr std::size_t kProblemsPerFile = 8;

// Gathers problems as "file: problem" lines in the caller's vector, which must outlive it. The cap
// is counted by the file string as passed, so two spellings of one path are counted apart.
class Report {
public:
    explicit Report(std::vector<std::string>& out) : out_(out) {}
    void add(const std::string& file, const std::string& problem) {
        // The count goes on past the cap, so the ninth and later problems of a file are dropped.
        if (++perFile_[file] <= kProblemsPerFile) out_.push_back(file + ": " + problem);
    }

private:
    std::vector<std::string>& out_;
    std::map<std::string, std::size_t> perFile_;
};

// Bytes outside 32 to 126 become '?', so two keys that differ only in such bytes print alike in a
// report.
std::string printable(const std::string& key) {
    std::string out;
    for (char c : key) out += (c >= 32 && c < 127) ? c : '?';
    return out;
}

// Every record of the table, read in chunks.
std::vector<std::uint8_t> readAllRecords(DbfFile& table) {
    const std::size_t length = table.recordLength();
    std::vector<std::uint8_t> records(std::size_t{table.recordCount()} * length);
    for (std::uint32_t first = 1; first <= table.recordCount();) {
        // A call may return fewer records than asked: of 10, if the first call gives 4, the next
        // starts at record 5 and asks for 6.
        std::uint32_t n = table.readRecords(first, table.recordCount() - first + 1,
                                            records.data() + (first - 1) * length);
        // Without this a read that yields nothing would loop forever; the records not reached stay
        // zero-filled.
        if (n == 0) break;
        first += n;
    }
    return records;
}

void checkLength(FileSystem& fs, DbfFile& table, Report& report) {
    auto file = fs.open(table.path(), OpenMode::ReadOnly);
    const std::uint64_t size = file->size();
    // The offset just past the last counted record. With a header of 98 bytes and 3 records of 20
    // it is 158: a size of 158 is accepted without a mark, 159 must end in the mark, and 162
    // reports 3 bytes.
    const std::uint64_t end =
        table.headerLength() + std::uint64_t{table.recordCount()} * table.recordLength();
    if (size > end + 1) {
        report.add(table.path(),
                   std::to_string(size - end - 1) + " bytes lie beyond the last counted record");
    } else if (size == end + 1) {
        std::uint8_t last = 0;
        file->readAt(end, &last, 1);
        if (last != L::kEndOfFile)
            report.add(table.path(), "no end-of-file mark after the records");
    }
}

void checkMemos(DbfFile& table, DbtFile& memo, const std::vector<std::uint8_t>& records,
                Report& report) {
    const std::size_t length = table.recordLength();
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        const std::uint8_t* record = records.data() + (r - 1) * length;
        // Memos of deleted records are not looked at.
        if (record[0] == L::kFlagDeleted) continue;
        for (const Field& f : table.fields()) {
            if (f.type != L::kTypeMemo) continue;
            const std::optional<std::uint32_t> block =
                detail::readMemoBlock(record + f.offset, f.length);
            // A block number that cannot be parsed is a problem of the table, so it is reported
            // under the table's path and the other fields are still checked.
            if (!block) {
                report.add(table.path(), "record " + std::to_string(r) + ", field " + f.name +
                                             ": " +
                                             detail::memoBlockProblem(record + f.offset, f.length));
                continue;
            }
            try {
                // The text is dropped; the read is made only to see whether it throws. Exceptions
                // other than FormatError pass up to validateTable, which ends the whole check.
                memo.read(*block);
            } catch (const FormatError& e) {
                report.add(memo.path(),
                           "record " + std::to_string(r) + ", field " + f.name + ": " + e.reason());
            }
        }
    }
}

// Works in stages that each rely on the one before: the index opens, its structure is valid, its
// key compiles, its entries match keys built afresh from the records, and no record is left out. A
// failure in an early stage ends the check of this index only.
void checkIndex(FileSystem& fs, const std::string& path, DbfFile& table, DbtFile* memo,
                const std::vector<std::uint8_t>& records, Report& report) {
    std::unique_ptr<NtxIndex> index;
    try {
        index = NtxIndex::open(fs.open(fs.resolve(path), OpenMode::ReadOnly));
    } catch (const std::exception& e) {
        report.add(path, e.what());
        return;
    }
    const std::string fault = index->validate();
    if (!fault.empty()) {
        report.add(path, fault);
        return;
    }
    detail::KeyBuilder key;
    rt::CompileError error;
    if (!key.compile(index->info().expression, table.fields(), error)) {
        report.add(path, "the key " + index->info().expression +
                             " does not compile against the table: " + error.message);
        return;
    }
    // Must come before the first build, as the built keys are compared byte for byte with keys
    // stored in the index's own size and decimals.
    key.setGeometry(index->info().keySize, index->info().decimals);

    const std::uint32_t count = table.recordCount();
    const std::size_t length = table.recordLength();
    std::vector<std::string> keys(count);
    for (std::uint32_t r = 1; r <= count; ++r) {
        // The key of record r goes to keys[r - 1]. Deleted records get one too, so they are
        // expected in the index as well.
        key.build(records.data() + (r - 1) * length, keys[r - 1], memo);
    }
    // One element more than there are records, so that record numbers index it directly; element 0
    // stays unused.
    std::vector<bool> seen(std::size_t{count} + 1, false);
    std::unordered_set<std::string> heldKeys;
    try {
        for (bool on = index->goTop(); on; on = index->next()) {
            const std::uint32_t recno = index->recno();
            const std::string& held = index->key();
            heldKeys.insert(held);
            // This must precede the uses of recno below, which would index outside seen and keys.
            if (recno == 0 || recno > count) {
                report.add(path, "an entry names record " + std::to_string(recno) + " of " +
                                     std::to_string(count));
                continue;
            }
            if (seen[recno]) report.add(path, "record " + std::to_string(recno) + " twice");
            seen[recno] = true;
            if (held != keys[recno - 1]) {
                report.add(path, "record " + std::to_string(recno) + " under the key '" +
                                     printable(held) + "', its key is '" +
                                     printable(keys[recno - 1]) + "'");
            }
        }
    } catch (const std::exception& e) {
        // A broken walk leaves seen incomplete, so the search for missing records is skipped; it
        // would report records the walk never reached.
        report.add(path, e.what());
        return;
    }
    for (std::uint32_t r = 1; r <= count; ++r) {
        if (seen[r]) continue;
        // A unique index holds one record for each key: if records 2 and 7 share a key and only 2
        // is entered, 7 is not missing. It is reported when no entry has its key.
        if (index->info().unique && heldKeys.count(keys[r - 1]) != 0) continue;
        report.add(path, "record " + std::to_string(r) + " is missing");
    }
}

}  // namespace

// Reads the records once and checks memos and indexes against that one copy. Problems are returned
// as text, and an empty result means none was found.
std::vector<std::string> validateTable(const std::string& tablePath,
                                       const std::vector<std::string>& indexPaths,
                                       FileSystem* fsIn) {
    FileSystem& fs = fsIn != nullptr ? *fsIn : realFileSystem();
    std::vector<std::string> problems;
    Report report(problems);
    TableOptions options;
    options.access = Access::ReadOnly;
    std::unique_ptr<DbfFile> table;
    std::unique_ptr<DbtFile> memo;
    std::vector<std::uint8_t> records;
    try {
        table = DbfFile::open(fs, tablePath, options);
        checkLength(fs, *table, report);
        records = readAllRecords(*table);
        if (table->hasMemo()) {
            memo = DbtFile::open(fs, fs.resolve(detail::companionPath(table->path(), ".dbt")),
                                 options);
            checkMemos(*table, *memo, records, report);
        }
    } catch (const std::exception& e) {
        // Without a readable table and memo file there is nothing to compare the indexes with.
        // Problems already reported are kept and returned.
        report.add(tablePath, e.what());
        return problems;
    }
    for (const std::string& path : indexPaths) {
        // The memo pointer is null when the table has no memo file.
        checkIndex(fs, path, *table, memo.get(), records, report);
    }
    return problems;
}

}  // namespace dbf
