// Reading and writing the DBF file itself: header, records, deletion marks, appends, the count.
#include "platform/dbf/dbffile.h"

#include "platform/dbf/plannedreads.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/lockprotocol.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/dbf/viewread.h"
#include "platform/folder/namecase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace dbf {

namespace L = layout;

namespace {

// Records an exclusive table reads at once.
constexpr std::uint32_t kCacheBytes = 64 * 1024;

bool isFlag(std::uint8_t byte) {
    return byte == L::kFlagLive || byte == L::kFlagDeleted;
}

}  // namespace

DbfFile::DbfFile(std::unique_ptr<File> file, const TableOptions& options)
    : file_(std::move(file)),
      locks_(*file_),
      access_(options.access),
      today_(options.today),
      durable_(options.durable) {}

DbfFile::~DbfFile() {
    try {
        flushAppends();
    } catch (...) {
        // The records collected are lost; a caller that must know calls flushAppends() first.
    }
    try {
        locks_.unlockAll();
    } catch (...) {
        // Closing the file releases every lock anyway.
    }
}

std::unique_ptr<DbfFile> DbfFile::open(FileSystem& fs, const std::string& path,
                                       const TableOptions& options) {
    std::string real = fs.resolve(path);
    auto mode = options.access == Access::ReadOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite;
    std::unique_ptr<DbfFile> table(new DbfFile(fs.open(real, mode), options));
    if (options.access == Access::Exclusive && !Locks::takeExclusiveUse(*table->file_)) {
        throw IoError(EBUSY, "open", real, "open " + real + ": the table is in use elsewhere");
    }
    // Beside others only when they lock as we do.
    if (options.access != Access::Exclusive) detail::joinLockProtocol(*table->file_);
    table->readHeader();
    // Nobody else has the table now: the remains of an interrupted append can go, but not whole
    // records (a dead writer's append is cut by the repair after a crash, which knows of it).
    if (options.access == Access::Exclusive) table->cutBeyondCount(false);
    return table;
}

std::unique_ptr<DbfFile> DbfFile::create(FileSystem& fs, const std::string& path,
                                         const std::vector<FieldSpec>& fields,
                                         const TableOptions& options) {
    if (options.access == Access::ReadOnly) {
        throw std::invalid_argument("a table cannot be created read-only");
    }
    std::vector<std::uint8_t> bytes =
        detail::buildHeader(fields, options.today ? options.today() : HeaderDate{});
    bytes.push_back(L::kEndOfFile);
    std::string real = fs.resolve(path);
    std::unique_ptr<DbfFile> table(new DbfFile(fs.open(real, OpenMode::Create), options));
    if (options.access == Access::Exclusive && !Locks::takeExclusiveUse(*table->file_)) {
        throw IoError(EBUSY, "create", real, "create " + real + ": the table is in use elsewhere");
    }
    table->file_->writeAt(0, bytes.data(), bytes.size());
    // A new table is made durable at once: a crash must not leave an empty or half file.
    table->file_->sync();
    table->readHeader();
    table->dateStamped_ = true;
    return table;
}

const std::string& DbfFile::path() const {
    return file_->path();
}

void DbfFile::readHeader() {
    std::uint8_t prefix[L::kHeaderPrefixSize] = {};
    std::size_t got = file_->readAt(0, prefix, sizeof prefix);
    std::uint64_t size = got < sizeof prefix ? got : file_->size();
    std::uint16_t headerLength = detail::checkHeaderPrefix(path(), prefix, size);
    std::vector<std::uint8_t> header(headerLength);
    if (file_->readAt(0, header.data(), header.size()) != header.size()) {
        throw FormatError(path(), "header shorter than its length " + std::to_string(headerLength));
    }
    // The size is taken after the count: another writer appends a record before it raises the
    // count, so a size read later covers every record the count names (read the other way
    // round, an append in between made a sound table look cut short).
    if (got == sizeof prefix) size = file_->size();
    sizeAtOpen_ = size;
    detail::DbfHeader h = detail::parseHeader(path(), header, size);
    signature_ = h.signature;
    date_ = h.date;
    count_ = h.count;
    headerLength_ = h.headerLength;
    recordLength_ = h.recordLength;
    languageDriver_ = h.languageDriver;
    fields_ = std::move(h.fields);
}

int DbfFile::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (os::sameNameIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

bool DbfFile::hasMemo() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const Field& f) { return f.type == L::kTypeMemo; });
}

void DbfFile::requireWritable(const char* operation) const {
    if (access_ == Access::ReadOnly) {
        throw IoError(EBADF, operation, path(),
                      std::string(operation) + " " + path() + ": the table is open read-only");
    }
}

std::uint64_t DbfFile::recordOffset(std::uint32_t recno) const {
    return headerLength_ + std::uint64_t{recno - 1} * recordLength_;
}

// Reads the count from the header, and how many records the file holds in full. A writer that
// follows the append protocol never counts more records than there are; one that does must
// not make us read or write beyond the data.
DbfFile::HeaderCount DbfFile::readCountFromHeader() {
    std::uint8_t prefix[L::kOffRecordLength + 2];
    if (file_->readAt(0, prefix, sizeof prefix) != sizeof prefix) {
        throw FormatError(path(), "table header was cut off by another program");
    }
    std::uint16_t headerLength = detail::getU16(prefix + L::kOffHeaderLength);
    std::uint16_t recordLength = detail::getU16(prefix + L::kOffRecordLength);
    if (headerLength != headerLength_ || recordLength != recordLength_) {
        throw FormatError(path(), "table structure was changed by another program");
    }
    date_ = HeaderDate{L::kUpdateYearBase + prefix[L::kOffUpdateYear], prefix[L::kOffUpdateMonth],
                       prefix[L::kOffUpdateDay]};
    HeaderCount result;
    result.counted = detail::getU32(prefix + L::kOffRecordCount);
    std::uint64_t size = file_->size();
    result.fileSize = size;
    std::uint64_t complete = size > headerLength_ ? (size - headerLength_) / recordLength_ : 0;
    result.complete = static_cast<std::uint32_t>(std::min<std::uint64_t>(result.counted, complete));
    return result;
}

DbfFile::HeaderCount DbfFile::countUnderAppendLock() {
    if (knownCount_ && locks_.holdsAppend() && knownCountTaking_ == locks_.appendTakings())
        return *knownCount_;
    const HeaderCount count = readCountFromHeader();
    knowCountUnderAppendLock(count);
    return count;
}

void DbfFile::knowCountUnderAppendLock(const HeaderCount& count) {
    if (!locks_.holdsAppend()) {
        knownCount_.reset();
        return;
    }
    knownCount_ = count;
    knownCountTaking_ = locks_.appendTakings();
}

std::uint32_t DbfFile::refreshCount() {
    if (access_ != Access::Exclusive) count_ = countUnderAppendLock().complete;
    return count_;
}

void DbfFile::requireRecord(std::uint32_t recno) {
    if (recno > count_ && recno != 0) refreshCount();
    if (recno == 0 || recno > count_) {
        throw std::out_of_range(path() + ": record " + std::to_string(recno) + " does not exist (" +
                                std::to_string(count_) + " records)");
    }
}

const std::uint8_t* DbfFile::cachedRecord(std::uint32_t recno) {
    if (buffered(recno)) return pendingRecord(recno);
    if (recno < cacheFirst_ || recno >= cacheFirst_ + cacheRecords_) {
        std::uint32_t perBlock = std::max<std::uint32_t>(1, kCacheBytes / recordLength_);
        std::uint32_t first = (recno - 1) / perBlock * perBlock + 1;
        const std::uint32_t onDisk = pending_.empty() ? count_ : pendingFirst_ - 1;
        std::uint32_t n = std::min(perBlock, onDisk - first + 1);
        cache_.resize(std::size_t{n} * recordLength_);
        dropCache();
        if (file_->readAt(recordOffset(first), cache_.data(), cache_.size()) != cache_.size()) {
            throw FormatError(path(), "records " + std::to_string(first) + " to " +
                                          std::to_string(first + n - 1) +
                                          " lie beyond the end of the file");
        }
        cacheFirst_ = first;
        cacheRecords_ = n;
    }
    return cache_.data() + std::size_t{recno - cacheFirst_} * recordLength_;
}

void DbfFile::updateCache(std::uint32_t recno, std::uint32_t from, const std::uint8_t* bytes,
                          std::uint32_t n) {
    if (planner_) planner_->written(recno);
    if (recno >= cacheFirst_ && recno < cacheFirst_ + cacheRecords_) {
        std::memcpy(cache_.data() + std::size_t{recno - cacheFirst_} * recordLength_ + from, bytes,
                    n);
    }
    if (recno >= planFirst_ && recno < planFirst_ + planRecords_) {
        std::memcpy(planBlock_.data() + std::size_t{recno - planFirst_} * recordLength_ + from,
                    bytes, n);
    }
}

void DbfFile::dropCache() {
    cacheFirst_ = 0;
    cacheRecords_ = 0;
}

void DbfFile::readRecord(std::uint32_t recno, std::uint8_t* buffer) {
    requireRecord(recno);
    if (access_ == Access::Exclusive) {
        std::memcpy(buffer, cachedRecord(recno), recordLength_);
        return;
    }
    if (!plan_.empty() && !locks_.holdsFile() && !locks_.holdsRecord(recno) &&
        readPlanned(recno, buffer)) {
        return;
    }
    // Bytes beyond the end of a file cut short read as zeros where the view's last memory page
    // holds both: a record that starts with no deletion flag or ends in a zero byte is read from
    // the file again, which tells a short file from such a record.
    const std::uint64_t offset = recordOffset(recno);
    if (readFromView(offset, buffer, recordLength_) && isFlag(buffer[0]) &&
        buffer[recordLength_ - 1] != 0) {
        return;
    }
    if (file_->readAt(offset, buffer, recordLength_) != recordLength_) {
        throw FormatError(path(),
                          "record " + std::to_string(recno) + " lies beyond the end of the file");
    }
}

void DbfFile::prefetchRecord(std::uint32_t recno) const {
    if (view_ == nullptr || recno == 0) return;
    const std::uint64_t offset = recordOffset(recno);
    if (offset + recordLength_ > kViewLength) return;
    for (std::uint64_t line = offset & ~std::uint64_t{63}; line < offset + recordLength_;
         line += 64)
        __builtin_prefetch(view_ + line);
}

void DbfFile::planReads(std::vector<std::uint32_t> ascending) {
    planner_.reset();
    plan_ = access_ == Access::Exclusive ? std::vector<std::uint32_t>() : std::move(ascending);
    planNext_ = 0;
    planBlock_.clear();
    planBlock_.shrink_to_fit();
    planFirst_ = 0;
    planRecords_ = 0;
    if (plan_.size() < kPlanReadOnThread || !file_->readsFromAnyThread()) return;
    std::vector<detail::PlannedStretch> stretches;
    for (std::size_t from = 0; from < plan_.size();) {
        if (plan_[from] == 0 || plan_[from] > count_) {
            ++from;  // read as any other record, which says why it is not there
            continue;
        }
        const std::size_t end = planStretchEnd(from);
        stretches.push_back({plan_[from], plan_[end - 1] - plan_[from] + 1});
        from = end;
    }
    try {
        planner_ = std::make_unique<detail::PlannedReader>(*file_, recordOffset(1), recordLength_,
                                                           std::move(stretches));
    } catch (const std::system_error&) {
        // No thread to be had: the pass reads its stretches itself.
    }
}

std::size_t DbfFile::planStretchEnd(std::size_t from) const {
    const std::uint32_t first = plan_[from];
    std::size_t end = from + 1;
    for (; end < plan_.size() && plan_[end] <= count_; ++end) {
        if (std::uint64_t{plan_[end] - plan_[end - 1]} * recordLength_ > kPlannedGapBytes ||
            std::uint64_t{plan_[end] - first + 1} * recordLength_ > kPlannedBlockBytes) {
            break;
        }
    }
    return end;
}

bool DbfFile::readPlanned(std::uint32_t recno, std::uint8_t* buffer) {
    const std::uint8_t* record = nullptr;
    if (planner_) {
        record = planner_->record(recno);
        if (record == nullptr) return false;
    } else {
        if (recno < planFirst_ || recno >= planFirst_ + planRecords_) {
            // A record the plan does not name is read as any other.
            const auto next =
                std::lower_bound(plan_.begin() + std::ptrdiff_t(planNext_), plan_.end(), recno);
            planNext_ = std::size_t(next - plan_.begin());
            if (next == plan_.end() || *next != recno) return false;
            const std::uint32_t last = plan_[planStretchEnd(planNext_) - 1];
            const std::size_t bytes = std::size_t{last - recno + 1} * recordLength_;
            planBlock_.resize(bytes);
            planRecords_ = 0;
            if (file_->readAt(recordOffset(recno), planBlock_.data(), bytes) != bytes) return false;
            planFirst_ = recno;
            planRecords_ = last - recno + 1;
        }
        record = planBlock_.data() + std::size_t{recno - planFirst_} * recordLength_;
    }
    if (!isFlag(record[0])) return false;
    std::memcpy(buffer, record, recordLength_);
    return true;
}

bool DbfFile::readFromView(std::uint64_t offset, void* buffer, std::size_t n) {
    if (!viewTried_) {
        // Making and removing a mapping costs as much as some hundred reads (page tables, on
        // a virtual machine more still): a table opened for a few records keeps reading.
        if (++readsWithoutView_ < kReadsBeforeView) return false;
        viewTried_ = true;
        if (auto* mappable = dynamic_cast<MappableFile*>(file_.get()))
            view_ = mappable->mapGrowing(0, kViewLength);
    }
    if (view_ == nullptr || offset + n > kViewLength) return false;
    return detail::readView(buffer, view_ + offset, n);
}

std::uint32_t DbfFile::readRecords(std::uint32_t first, std::uint32_t count, std::uint8_t* buffer) {
    if (count == 0) return 0;
    flushAppends();
    requireRecord(first);
    std::uint32_t n = std::min(count, count_ - first + 1);
    std::size_t bytes = std::size_t{n} * recordLength_;
    if (file_->readAt(recordOffset(first), buffer, bytes) != bytes) {
        throw FormatError(
            path(), "records from " + std::to_string(first) + " on lie beyond the end of the file");
    }
    return n;
}

void DbfFile::writeRecord(std::uint32_t recno, const std::uint8_t* data) {
    requireWritable("write");
    requireRecord(recno);
    if (buffered(recno)) {
        std::memcpy(pendingRecord(recno), data, recordLength_);
        return;
    }
    writeFile(recordOffset(recno), data, recordLength_);
    updateCache(recno, 0, data, recordLength_);
    // The header goes after the data it describes.
    stampDate();
}

std::optional<detail::RecordImage> DbfFile::imageOfWrite(std::uint32_t recno,
                                                         const std::uint8_t* before,
                                                         const std::uint8_t* after,
                                                         bool whole) const {
    if (buffered(recno)) return std::nullopt;
    const std::uint64_t offset = recordOffset(recno);
    return whole ? detail::RecordImage::whole(recno, offset, before, after, recordLength_)
                 : detail::RecordImage::of(recno, offset, before, after, recordLength_);
}

bool DbfFile::isDeleted(std::uint32_t recno) {
    requireRecord(recno);
    if (access_ == Access::Exclusive) return cachedRecord(recno)[0] == L::kFlagDeleted;
    std::uint8_t flag = 0;
    const std::uint64_t offset = recordOffset(recno);
    if (readFromView(offset, &flag, 1) && isFlag(flag)) return flag == L::kFlagDeleted;
    if (file_->readAt(offset, &flag, 1) != 1) {
        throw FormatError(path(),
                          "record " + std::to_string(recno) + " lies beyond the end of the file");
    }
    return flag == L::kFlagDeleted;
}

void DbfFile::setDeleted(std::uint32_t recno, bool deleted) {
    requireWritable("delete");
    requireRecord(recno);
    std::uint8_t flag = deleted ? L::kFlagDeleted : L::kFlagLive;
    if (buffered(recno)) {
        pendingRecord(recno)[0] = flag;
        return;
    }
    writeFile(recordOffset(recno), &flag, 1);
    updateCache(recno, 0, &flag, 1);
    stampDate();
}

void DbfFile::blankRecord(std::uint8_t* buffer) const {
    std::memset(buffer, ' ', recordLength_);
}

HeaderDate DbfFile::todayOrStored() const {
    return today_ ? today_() : date_;
}

void DbfFile::stampDate() {
    if (dateStamped_) return;
    dateStamped_ = true;
    if (today_) {
        HeaderDate today = today_();
        if (!(today == date_)) writeHeaderDate(today);
    }
}

void DbfFile::writeHeaderDate(const HeaderDate& date) {
    requireWritable("write header");
    std::uint8_t bytes[3];
    detail::putHeaderDate(bytes, date);
    writeFile(L::kOffUpdateYear, bytes, sizeof bytes);
    date_ = HeaderDate{L::kUpdateYearBase + bytes[0], bytes[1], bytes[2]};
}

void DbfFile::writeLanguageDriver(std::uint8_t mark) {
    requireWritable("write header");
    writeFile(L::kOffLanguageDriver, &mark, 1);
    languageDriver_ = mark;
}

void DbfFile::setToday(std::function<HeaderDate()> today) {
    today_ = std::move(today);
}

// Date and count are neighbours in the header (bytes 1 to 7) and go out in one write.
void DbfFile::writeCountAndDate(std::uint32_t count, const HeaderDate& date) {
    std::uint8_t bytes[L::kOffRecordCount + 4 - L::kOffUpdateYear];
    detail::putHeaderDate(bytes, date);
    detail::putU32(bytes + (L::kOffRecordCount - L::kOffUpdateYear), count);
    writeFile(L::kOffUpdateYear, bytes, sizeof bytes);
    date_ = HeaderDate{L::kUpdateYearBase + bytes[0], bytes[1], bytes[2]};
}

void DbfFile::flushAppends() {
    if (pending_.empty()) return;
    const std::uint32_t first = pendingFirst_;
    const std::uint32_t before = first - 1;
    const std::uint64_t at = recordOffset(first);
    const HeaderDate oldDate = date_;
    pending_.push_back(L::kEndOfFile);
    try {
        writeFile(at, pending_.data(), pending_.size());
        if (durable_) syncFile();
        writeCountAndDate(count_, todayOrStored());
    } catch (...) {
        try {
            truncateFile(at);
            writeFile(at, &L::kEndOfFile, 1);
            writeCountAndDate(before, oldDate);
        } catch (...) {
            // The old count still rules: at worst stray bytes follow the last record.
        }
        count_ = before;
        pending_.clear();
        throw;
    }
    pending_.clear();
    dateStamped_ = true;
}

HiddenRecordsError::HiddenRecordsError(const std::string& path, std::uint32_t count)
    : std::runtime_error("append " + path + ": the file holds " + std::to_string(count) +
                         " whole records beyond the count in its header"),
      count_(count) {}

void DbfFile::refuseOverHidden(std::uint32_t counted, std::uint64_t size) {
    if (size < recordOffset(counted + 1) + recordLength_) return;
    if (const std::uint32_t hidden = wholeRecordsBeyond(counted, size)) {
        throw HiddenRecordsError(path(), hidden);
    }
}

std::uint32_t DbfFile::hiddenRecords() {
    if (!pending_.empty()) return 0;  // an exclusive table's appends wait in memory
    if (access_ == Access::Exclusive) {
        if (beyondChecked_) return 0;
        return wholeRecordsBeyond(count_, file_->size());
    }
    // Not a whole record beyond the count when the table was opened: no call needed.
    if (sizeAtOpen_ < recordOffset(count_ + 1) + recordLength_) return 0;
    // While another writer appends, the record it has written before raising the count is its
    // append in flight. Held shared while the file is looked at, so that none begins meanwhile.
    const bool test = !locks_.holdsAppend();
    if (test && !file_->tryLock(L::kAppendLockOffset, 1, false)) return 0;
    struct Release {
        File* file;
        ~Release() {
            if (!file) return;
            try {
                file->unlock(L::kAppendLockOffset, 1);
            } catch (...) {
                // Closing the table releases it at the latest.
            }
        }
    } release{test ? file_.get() : nullptr};
    const HeaderCount header = readCountFromHeader();
    return wholeRecordsBeyond(header.counted, header.fileSize);
}

std::uint32_t DbfFile::takeInHiddenRecords() {
    requireWritable("take in");
    if (access_ != Access::Exclusive) {
        throw std::logic_error("hidden records are taken in by an exclusive table");
    }
    flushAppends();
    const std::uint32_t hidden = wholeRecordsBeyond(count_, file_->size());
    if (hidden == 0) return 0;
    dropCache();
    writeCountAndDate(count_ + hidden, todayOrStored());
    if (durable_) syncFile();
    count_ += hidden;
    dateStamped_ = true;
    return hidden;
}

std::optional<std::uint32_t> DbfFile::append(const std::uint8_t* data) {
    requireWritable("append");
    if (access_ == Access::Exclusive && !beyondChecked_ && pending_.empty()) {
        // Nobody else can add records beyond the count while the table is exclusive: looked at
        // once.
        refuseOverHidden(count_, file_->size());
        beyondChecked_ = true;
    }
    if (bufferAppends_ && access_ == Access::Exclusive) {
        if (count_ >= L::kMaxLockedRecord) {
            throw IoError(EFBIG, "append", path(), "append " + path() + ": the table is full");
        }
        if (pending_.empty()) pendingFirst_ = count_ + 1;
        pending_.insert(pending_.end(), data, data + recordLength_);
        ++count_;
        const std::uint32_t recno = count_;
        if (pending_.size() >= kCacheBytes) flushAppends();
        return recno;
    }
    // In an exclusive table nobody else can append, so the lock would only cost calls.
    const bool shared = access_ != Access::Exclusive;
    const bool takeLock = shared && !locks_.holdsAppend();
    if (takeLock && !locks_.lockAppend()) return std::nullopt;
    AppendLockGuard guard(takeLock ? &locks_ : nullptr);

    std::uint32_t count = count_;
    std::uint64_t size = 0;
    if (shared) {
        HeaderCount header = countUnderAppendLock();
        if (header.counted != header.complete) {
            throw FormatError(path(), "header counts " + std::to_string(header.counted) +
                                          " records, the file holds " +
                                          std::to_string(header.complete));
        }
        count = header.counted;
        size = header.fileSize;
        refuseOverHidden(count, size);
    }
    if (count >= L::kMaxLockedRecord) {
        throw IoError(EFBIG, "append", path(), "append " + path() + ": the table is full");
    }
    const HeaderDate oldDate = date_;
    const HeaderDate date = todayOrStored();
    std::vector<std::uint8_t> bytes(data, data + recordLength_);
    bytes.push_back(L::kEndOfFile);
    const std::uint64_t at = recordOffset(count + 1);
    knownCount_.reset();
    try {
        // An interrupted append of another writer may have left more than our record covers.
        if (size > at + bytes.size()) truncateFile(at);
        writeFile(at, bytes.data(), bytes.size());
        if (durable_) syncFile();
        writeCountAndDate(count + 1, date);
    } catch (...) {
        // Take back what may have been written, so that the file ends where the old count says.
        try {
            truncateFile(at);
            writeFile(at, &L::kEndOfFile, 1);
            writeCountAndDate(count, oldDate);
        } catch (...) {
            // The old count still rules: at worst stray bytes follow the last record.
        }
        count_ = count;
        throw;
    }
    count_ = count + 1;
    dateStamped_ = true;
    if (shared) knowCountUnderAppendLock({count_, count_, at + bytes.size()});
    return count_;
}

void DbfFile::takeBackAppend(std::uint32_t recno) {
    requireWritable("append");
    if (recno == 0 || recno != count_) {
        throw std::logic_error("only the last record appended can be taken back");
    }
    dropCache();
    if (buffered(recno)) {
        pending_.resize(pending_.size() - recordLength_);
        --count_;
        return;
    }
    const std::uint64_t at = recordOffset(recno);
    knownCount_.reset();
    writeCountAndDate(recno - 1, date_);
    count_ = recno - 1;
    truncateFile(at + 1);
    writeFile(at, &L::kEndOfFile, 1);
}

bool DbfFile::cutBeyondCount(bool wholeRecordsToo) {
    requireWritable("cut");
    knownCount_.reset();
    const std::uint32_t counted =
        access_ == Access::Exclusive ? countOnDisk() : readCountFromHeader().counted;
    const std::uint64_t size = file_->size();
    std::uint64_t end = recordOffset(counted + 1);
    if (!wholeRecordsToo) end += std::uint64_t{wholeRecordsBeyond(counted, size)} * recordLength_;
    if (size <= end + 1) return false;
    truncateFile(end + 1);
    writeFile(end, &L::kEndOfFile, 1);
    return true;
}

std::uint32_t DbfFile::writeCopy(File& out, bool liveRecords) {
    flushAppends();
    refreshCount();
    std::vector<std::uint8_t> header(headerLength_);
    if (file_->readAt(0, header.data(), header.size()) != header.size()) {
        throw FormatError(path(), "table header was cut off by another program");
    }
    std::uint32_t kept = 0;
    std::uint64_t at = headerLength_;
    if (liveRecords) {
        const std::uint32_t total = count_;
        const std::uint32_t perChunk = std::max<std::uint32_t>(1, kCacheBytes / recordLength_);
        std::vector<std::uint8_t> in(std::size_t{perChunk} * recordLength_);
        std::vector<std::uint8_t> live;
        live.reserve(in.size());
        for (std::uint32_t first = 1; first <= total; first += perChunk) {
            const std::uint32_t n = readRecords(first, perChunk, in.data());
            live.clear();
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::uint8_t* rec = in.data() + std::size_t{i} * recordLength_;
                if (rec[0] != L::kFlagDeleted) live.insert(live.end(), rec, rec + recordLength_);
            }
            if (!live.empty()) out.writeAt(at, live.data(), live.size());
            at += live.size();
            kept += static_cast<std::uint32_t>(live.size() / recordLength_);
            if (n == 0) break;
        }
    }
    out.writeAt(at, &L::kEndOfFile, 1);
    detail::putHeaderDate(header.data() + L::kOffUpdateYear, todayOrStored());
    detail::putU32(header.data() + L::kOffRecordCount, kept);
    out.writeAt(0, header.data(), header.size());
    return kept;
}

bool DbfFile::tryExclusiveUse() {
    return Locks::takeExclusiveUse(*file_);
}

void DbfFile::endExclusiveUse() {
    file_->tryLock(L::kInUseOffset, L::kInUseLength, false);
    detail::holdFormerIndexLock(*file_);
}

void DbfFile::sync() {
    flushAppends();
    syncFile();
}

void DbfFile::writeFile(std::uint64_t offset, const void* data, std::size_t n) {
    unsynced_ = true;
    file_->writeAt(offset, data, n);
}

void DbfFile::truncateFile(std::uint64_t size) {
    unsynced_ = true;
    file_->truncate(size);
}

void DbfFile::syncFile() {
    // A file this object wrote nothing into since its last sync has nothing of ours to force.
    if (!unsynced_) return;
    file_->sync();
    unsynced_ = false;
}

}  // namespace dbf
