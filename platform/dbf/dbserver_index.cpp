// DbServer: indexes and orders. An index is kept up to date by every write of this server while
// it is open (dbserver_write.cpp); changes of an index happen under its file's own lock, as other
// xBase programs take it, so that two writers of different records never change one index at the
// same time, and readers read its pages from the file only while no writer is changing them.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/bigbuffer.h"
#include "platform/dbf/changejournal.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/keypack.h"
#include "platform/dbf/keyruns.h"
#include "platform/dbf/machine.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxsortedentries.h"
#include "platform/dbf/workfiles.h"
#include "platform/dbf/serverorder.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace dbf {

namespace L = layout;

namespace detail {

namespace {

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stemOf(const std::string& path) {
    std::string name = fileNameOf(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string withNtxExtension(const std::string& path) {
    std::string name = fileNameOf(path);
    return name.find('.') == std::string::npos ? path + ".ntx" : path;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Key texts compared as the expression reads them: without blanks, in capitals.
bool sameKeyText(std::string_view a, std::string_view b) {
    std::string x, y;
    for (char c : a)
        if (c != ' ') x += c;
    for (char c : b)
        if (c != ' ') y += c;
    return sameText(x, y);
}

void raiseCompileError(const rt::CompileError& error, const std::string& text,
                       const std::string& file) {
    rt::ErrorObject e = tableError(error.genCode != 0 ? error.genCode : rt::kGenSyntax, text, file,
                                   "key expression: " + error.message);
    e.subSystem = "EXPR";
    raiseTableError(e);
}

}  // namespace

std::string otherDeclaredKey(const std::string& indexPath, std::string_view stored) {
    if (!dbSettings().declaredKey) return {};
    std::string declared = dbSettings().declaredKey(indexPath);
    if (declared.empty() || sameKeyText(declared, stored)) return {};
    return declared;
}

bool aloneWith(File& file) {
    if (!file.tryLock(L::kInUseOffset, L::kInUseLength, true)) return false;
    file.tryLock(L::kInUseOffset, L::kInUseLength, false);
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool underIndexLock(ServerOrder& order, FunctionRef<void()> work) {
    if (order.lockFree) return guarded(rt::kGenWrite, "index write", order.path, work);
    if (!guardedWait(rt::kGenWrite, rt::kGenLock, "index write", order.path,
                     "the index is being changed by another user",
                     [&] { return order.lock.lock(true); })) {
        return false;
    }
    IndexLockRelease unlock(&order.lock);
    return guarded(rt::kGenWrite, "index write", order.path, work);
}

bool undoUnderIndexLock(ServerOrder& order, FunctionRef<void()> work) {
    try {
        if (!order.lockFree && !order.lock.lockBriefly(true)) return false;
        IndexLockRelease unlock(order.lockFree ? nullptr : &order.lock);
        work();
        return true;
    } catch (const rt::AbortError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The orders whose locks a run of writes keeps, in the order of their files' paths.
std::vector<ServerOrder*> lockedOrdersByPath(
    const std::vector<std::unique_ptr<ServerOrder>>& orders) {
    std::vector<ServerOrder*> byPath;
    for (const auto& o : orders) {
        if (!o->placeholder && !o->lockFree) byPath.push_back(o.get());
    }
    std::sort(byPath.begin(), byPath.end(),
              [](const ServerOrder* a, const ServerOrder* b) { return a->path < b->path; });
    return byPath;
}

}  // namespace

bool keepIndexLocksForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders) {
    for (ServerOrder* o : lockedOrdersByPath(orders)) {
        if (!waitBriefly([&] { return o->lock.keepForRun(); })) {
            releaseIndexLocksForRun(orders);
            return false;
        }
    }
    return true;
}

bool heldForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders, const std::string& path) {
    return std::any_of(orders.begin(), orders.end(), [&](const auto& o) {
        return !o->placeholder && o->path == path && o->lock.keptForRun();
    });
}

void releaseIndexLocksForRun(const std::vector<std::unique_ptr<ServerOrder>>& orders) {
    for (ServerOrder* o : lockedOrdersByPath(orders)) {
        try {
            o->lock.releaseForRun();
        } catch (const std::exception&) {
            // Closing the file releases it at the latest.
        }
    }
}

// Keeps every page of an index of up to 128 MB in memory (the name index of 2,000,000
// records): a seek that finds its pages cached reads nothing but the header's update counter,
// while a page read from the file costs a copy and a look at the index's lock at least, and
// seeks scattered over an index larger than the cache would pay that at nearly every seek. The
// cache grows only with the pages an operation reads.
void sizeCache(ServerOrder& order) {
    constexpr std::uint64_t kMaxPages = 131072;
    std::uint64_t pages = 0;
    try {
        pages = order.index->file().size() / kNtxPageSize;
    } catch (const IoError&) {
        // The default size serves; the next operation on the file reports its error.
    }
    order.index->setCacheCapacity(static_cast<std::size_t>(
        std::min(kMaxPages, std::max<std::uint64_t>(4096, pages + pages / 4))));
}

void installReadLock(ServerOrder& order) {
    sizeCache(order);
    order.lock.attach(order.lockFree ? nullptr : &order.index->file());
    if (order.lockFree) return;
    IndexLock* lock = &order.lock;
    const std::string path = order.path;
    order.index->setReadLock(
        [lock, path] {
            if (!lock->lockBriefly(false)) {
                throw IoError(EAGAIN, "read", path,
                              "read " + path + ": the index is being changed by another user");
            }
        },
        [lock] {
            if (!lock->heldExclusively()) lock->unlock();
        },
        [lock] { return lock->writerElsewhere(); });
}

}  // namespace detail

void DbServer::hintLandings(detail::ServerOrder& order) {
    order.index->setLandingHint([this](std::uint32_t recno) {
        if (dbf_) dbf_->prefetchRecord(recno);
    });
}

detail::ServerOrder* DbServer::controlling() const {
    if (order_ < 1 || order_ > static_cast<int>(orders_.size())) return nullptr;
    detail::ServerOrder* o = orders_[static_cast<std::size_t>(order_ - 1)].get();
    return o->placeholder ? nullptr : o;
}

int DbServer::orderByName(std::string_view name) const {
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (detail::sameText(orders_[i]->name, name)) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool DbServer::openIndex(const std::string& pathIn, std::unique_ptr<detail::ServerOrder>& out) {
    const std::string path = detail::withNtxExtension(pathIn);
    auto order = std::make_unique<detail::ServerOrder>();
    // A writer that died while changing the index left it to be rebuilt: a server that can write
    // rebuilds it now, a read-only one refuses it.
    if (isReadOnly()) {
        if (namedByOrphan(fs().resolve(path))) return false;
    } else {
        recoverOrphans();
    }
    if (!readIndexHead(path, *order)) return false;
    const std::string declared =
        detail::otherDeclaredKey(order->path, order->index->info().expression);
    if (!declared.empty() && !holdToDeclaredKey(*order, declared)) return false;
    rt::CompileError error;
    const NtxKeyInfo& info = order->index->info();
    if (!order->key.compile(info.expression, dbf_->fields(), error)) {
        detail::raiseCompileError(error, info.expression, order->path);
        return false;
    }
    order->key.setGeometry(info.keySize, info.decimals);
    order->name = detail::stemOf(order->path);
    order->lockFree = !isShared();
    detail::installReadLock(*order);
    hintLandings(*order);
    out = std::move(order);
    return true;
}

bool DbServer::readIndexHead(const std::string& path, detail::ServerOrder& order) {
    return detail::guarded(rt::kGenOpen, "setIndex", path, [&] {
        std::string real = fs().resolve(path);
        auto file = fs().open(real, isReadOnly() ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        if (!isShared()) {
            order.index = NtxIndex::open(std::move(file));
        } else {
            // The header and root are read as any page is, under the read lock: a writer may be
            // in the middle of a change, and a repair rebuilding the index cuts the file before
            // it writes the new tree.
            IndexLock lock(file.get());
            if (!lock.lockBriefly(false)) {
                throw IoError(EAGAIN, "setIndex", real,
                              "setIndex " + real + ": the index is being changed by another user");
            }
            // A failed open closes the file, which gives the lock back with it.
            order.index = NtxIndex::open(std::move(file));
            lock.unlock();
        }
        order.path = real;
    });
}

// The index holds another key than the program declares: rebuilt with the declared one when this
// server can write and nobody else has the file open; refused otherwise. Either way it is told.
bool DbServer::holdToDeclaredKey(detail::ServerOrder& order, const std::string& declared) {
    const std::string found = order.index->info().expression;
    // This server's own copy would count as another user of the file.
    order.index.reset();
    bool rebuilt = false;
    if (!isReadOnly()) rebuilt = mendIndexKey(order.path) == Rebuild::Done;
    // Another server may have rebuilt it in the meantime.
    if (!rebuilt && readIndexHead(order.path, order) &&
        detail::otherDeclaredKey(order.path, order.index->info().expression).empty()) {
        return true;
    }
    if (rebuilt) return readIndexHead(order.path, order);
    order.index.reset();
    if (dbSettings().indexKeyNotice) {
        dbSettings().indexKeyNotice({path(), order.path, found, declared, false});
        return false;
    }
    rt::ErrorObject e =
        detail::tableError(rt::kGenCorruption, "setIndex", order.path,
                           "the index holds the key " + found + ", the table declares " + declared +
                               "; a reorganisation builds it anew",
                           0, false, true);
    detail::raiseTableError(e);
    return false;
}

bool DbServer::setIndex(const std::string& path) {
    if (!used()) return false;
    flush();
    std::unique_ptr<detail::ServerOrder> order;
    if (!openIndex(path, order)) {
        // The index keeps its place: the orders opened after it keep the numbers the caller
        // gives them, and choosing this one gives record order instead of another index's.
        if (!used()) return false;
        auto missing = std::make_unique<detail::ServerOrder>();
        missing->placeholder = true;
        missing->path = fs().resolve(detail::withNtxExtension(path));
        missing->name = detail::stemOf(missing->path);
        try {
            missing->leftOut = fs().exists(missing->path);
        } catch (const IoError&) {
            missing->leftOut = true;  // it may well be there
        }
        orders_.push_back(std::move(missing));
        journalListStale_ = true;
        if (order_ == 0) {
            order_ = static_cast<int>(orders_.size());
            ++serial_;
        }
        return false;
    }
    orders_.push_back(std::move(order));
    journalListStale_ = true;
    if (order_ == 0) {
        order_ = static_cast<int>(orders_.size());
        cursorSynced_ = false;
        if (!detail::guarded(rt::kGenRead, "setIndex", path, [&] { topRaw(); })) setEof();
        afterMove(Notification::GoTop);
    }
    return true;
}

void DbServer::orderKey(detail::ServerOrder& order, const std::uint8_t* record, std::string& out) {
    if (!order.function) {
        order.key.build(record, out, dbt_.get());
        return;
    }
    // The function reads the record through the server: show it this record for the call.
    rt::Value value;
    if (record == buffer_.data()) {
        value = order.function(*this);
    } else {
        // The buffer keeps its place in memory: callers hold pointers into it.
        std::vector<std::uint8_t> saved(buffer_);
        std::memcpy(buffer_.data(), record, buffer_.size());
        try {
            value = order.function(*this);
        } catch (...) {
            std::memcpy(buffer_.data(), saved.data(), buffer_.size());
            throw;
        }
        std::memcpy(buffer_.data(), saved.data(), buffer_.size());
    }
    order.key.keyOfResult(value, out);
}

namespace {

// The working hook is called between runs of this many records.
constexpr std::uint32_t kRunOfKeys = 64;

// The memory an index build may take.
std::uint64_t buildMemory() {
    if (dbSettings().indexBuildMemory != 0) return dbSettings().indexBuildMemory;
    return std::max<std::uint64_t>(std::uint64_t{64} << 20, detail::memoryOfThisMachine() / 4);
}

// What a record's entry takes in memory while its index is built: its key, and the entry of the
// sort in two blocks (keysort.h).
std::uint64_t bytesPerRecord(const detail::KeyBuilder& key) {
    return static_cast<std::uint64_t>(key.size()) + 2 * sizeof(detail::PackedEntry<2>);
}

}  // namespace

bool DbServer::inRuns(DbfFile& table, const detail::KeyBuilder& key) {
    return std::uint64_t{table.refreshCount()} * bytesPerRecord(key) > buildMemory();
}

void DbServer::addKeys(DbfFile& table, const detail::KeyBuilder& keyBuilder,
                       detail::ServerOrder* byFunction, std::uint32_t first, std::uint32_t count,
                       NtxKeyBatch& entries) {
    const std::uint32_t length = table.recordLength();
    const std::uint32_t perChunk = std::max<std::uint32_t>(1, (256 * 1024) / length);
    detail::BigBuffer chunk(std::size_t{std::min(perChunk, count)} * length);
    std::string key;
    detail::KeyBits bits(static_cast<std::size_t>(keyBuilder.size()));
    const std::uint32_t end = first + count;
    for (std::uint32_t at = first; at < end; at += perChunk) {
        const std::uint32_t n = table.readRecords(at, std::min(perChunk, end - at), chunk.data());
        if (byFunction != nullptr) {
            for (std::uint32_t i = 0; i < n; ++i) {
                orderKey(*byFunction, chunk.data() + std::size_t{i} * length, key);
                entries.add(key, at + i);
                stillWorking();
            }
        } else {
            // In runs of as many records as the working hook lets pass between two calls.
            for (std::uint32_t i = 0; i < n; i += kRunOfKeys) {
                const std::uint32_t run = std::min(kRunOfKeys, n - i);
                keyBuilder.buildRun(chunk.data() + std::size_t{i} * length, run, length,
                                    entries.addRun(at + i, run), dbt_.get(), bits);
                stillWorking(run);
            }
        }
        if (n == 0) break;
    }
    if (byFunction == nullptr) entries.told(bits);
}

std::unique_ptr<NtxSortedEntries> DbServer::sortedEntriesOf(DbfFile& table,
                                                            const detail::KeyBuilder& key,
                                                            detail::ServerOrder* byFunction,
                                                            bool unique,
                                                            const std::string& runsPath) {
    const std::uint32_t count = table.refreshCount();
    const std::uint64_t memory = buildMemory();
    // Without a work file (the caller found the table small enough) the keys stay in memory.
    if (runsPath.empty() || !inRuns(table, key)) {
        NtxKeyBatch entries(key.size());
        entries.reserve(count);
        addKeys(table, key, byFunction, 1, count, entries);
        return std::make_unique<NtxKeyBatch::Order>(std::move(entries).takeSortedOrder(unique));
    }
    const auto perRun =
        static_cast<std::uint32_t>(std::max<std::uint64_t>(1, memory / bytesPerRecord(key)));
    auto runs = std::make_unique<detail::KeyRuns>(fs().open(runsPath, OpenMode::Create),
                                                  static_cast<std::size_t>(key.size()), unique,
                                                  static_cast<std::size_t>(memory));
    for (std::uint32_t first = 1; first <= count; first += perRun) {
        NtxKeyBatch entries(key.size());
        const std::uint32_t n = std::min(perRun, count - first + 1);
        entries.reserve(n);
        addKeys(table, key, byFunction, first, n, entries);
        NtxKeyBatch::Order run = std::move(entries).takeSortedOrder(unique);
        runs->add(run);
    }
    runs->close();
    return runs;
}

// The key type of a key function: its values over the table decide (text: the longest).
namespace {
void typeFromFunction(DbServer& server, const KeyFunction& fn, detail::KeyBuilder& key,
                      const std::function<void(const std::function<void()>&)>& eachRecord) {
    char type = 'C';
    int size = 1;
    eachRecord([&] {
        rt::Value v = fn(server);
        switch (v.type()) {
            case rt::ValueType::Number:
                type = 'N';
                break;
            case rt::ValueType::Date:
                type = 'D';
                break;
            case rt::ValueType::Logic:
                type = 'L';
                break;
            default:
                size = std::max(size, static_cast<int>(
                                          rt::fromUtf8(v.asString(), rt::CodePage::Oem850).size()));
        }
    });
    if (type == 'N')
        key.setResultType('N', rt::kDefaultNumericWidth, rt::kDefaultNumericDecimals);
    else if (type == 'D')
        key.setResultType('D', 8, 0);
    else if (type == 'L')
        key.setResultType('L', 1, 0);
    else
        key.setResultType('C', std::min(size, 256), 0);
}
}  // namespace

bool DbServer::createIndex(const std::string& pathIn, const std::string& keyText,
                           KeyFunction keyFunction, bool unique) {
    if (!requireWritable("createIndex")) return false;
    flush();
    const std::string path = detail::withNtxExtension(pathIn);
    auto order = std::make_unique<detail::ServerOrder>();
    rt::CompileError error;
    if (!order->key.compile(keyText, dbf_->fields(), error)) {
        if (!keyFunction) {
            detail::raiseCompileError(error, keyText, path);
            return false;
        }
        order->function = std::move(keyFunction);
        const bool typed = detail::guarded(rt::kGenRead, "createIndex", this->path(), [&] {
            typeFromFunction(*this, order->function, order->key,
                             [&](const std::function<void()>& each) {
                                 const std::uint32_t n = dbf_->refreshCount();
                                 for (std::uint32_t r = 1; r <= n; ++r) {
                                     loadRecord(r);
                                     each();
                                 }
                             });
        });
        if (!typed) return false;
    }
    NtxKeyInfo info;
    info.expression = keyText;
    info.keySize = order->key.size();
    info.decimals = order->key.decimals();
    info.unique = unique;
    // An index of this file that is open here is replaced, so it is closed first.
    const std::string real = fs().resolve(path);
    // An index that could not be opened and keeps its place gets the new one in that place.
    std::optional<std::size_t> place;
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (orders_[i]->path != real) continue;
        if (orders_[i]->placeholder) {
            place = i;
            break;
        }
        orders_.erase(orders_.begin() + static_cast<std::ptrdiff_t>(i));
        journalListStale_ = true;
        if (order_ == static_cast<int>(i) + 1)
            order_ = 0;
        else if (order_ > static_cast<int>(i) + 1)
            --order_;
        break;
    }
    // The index is built into a file of its own and renamed over the old one, so that a crash
    // leaves the old index or the new one; the change marker names it meanwhile. A build whose
    // keys wait in runs in a work file has it named from before the first run, so that the
    // repair after a crash removes that file too.
    bool runs = false;
    if (!detail::guarded(rt::kGenRead, "createIndex", this->path(),
                         [&] { runs = inRuns(*dbf_, order->key); })) {
        return false;
    }
    if (runs && !beginChange(real)) return false;
    detail::WorkFiles runFiles(fs());
    std::unique_ptr<NtxSortedEntries> entries;
    const bool sorted = detail::guarded(rt::kGenRead, "createIndex", this->path(), [&] {
        std::string runsPath;
        if (runs) {
            runsPath = detail::keyRunsPath(ChangeJournal::tempPath(real, journal_->slot()));
            runFiles.add(runsPath);
        }
        entries = sortedEntriesOf(*dbf_, order->key, order->function ? order.get() : nullptr,
                                  unique, runsPath);
    });
    if (!sorted) {
        entries.reset();
        if (runs) endChange(true);
        return false;
    }
    if (!runs && !beginChange(real)) return false;
    const std::string temp = ChangeJournal::tempPath(real, journal_->slot());
    const bool durable = dbf_->durable();
    const bool built = detail::guarded(rt::kGenCreate, "createIndex", real, [&] {
        {
            auto index = NtxIndex::create(fs().open(temp, OpenMode::Create), info, *entries);
            if (durable) index->sync();
        }
        fs().rename(temp, real);
        if (durable) fs().syncFolder(detail::folderOf(real));
        order->index = NtxIndex::open(fs().open(real, OpenMode::ReadWrite));
    });
    // The runs' work file goes before the change is marked complete.
    entries.reset();
    runFiles.removeNow();
    if (!built) {
        try {
            if (fs().exists(temp)) fs().remove(temp);
        } catch (...) {
            // A temporary file left behind goes with the next build or repair of this slot.
        }
        endChange(true);
        return false;
    }
    endChange(true);
    order->path = real;
    order->name = detail::stemOf(real);
    order->lockFree = !isShared();
    detail::installReadLock(*order);
    hintLandings(*order);
    if (place) {
        orders_[*place] = std::move(order);
        order_ = static_cast<int>(*place) + 1;
    } else {
        orders_.push_back(std::move(order));
        order_ = static_cast<int>(orders_.size());
    }
    journalListStale_ = true;
    cursorSynced_ = false;
    if (!detail::guarded(rt::kGenRead, "createIndex", this->path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::GoTop);
    return true;
}

bool DbServer::setOrder(int order) {
    if (!used() || order < 0 || order > static_cast<int>(orders_.size())) return false;
    if (order != order_) {
        order_ = order;
        cursorSynced_ = false;
        ++serial_;
    }
    return true;
}

bool DbServer::setOrder(std::string_view name) {
    int n = orderByName(name);
    return n != 0 && setOrder(n);
}

bool DbServer::clearIndexes() {
    if (!used()) return false;
    flush();
    orders_.clear();
    journalListStale_ = true;
    order_ = 0;
    cursorSynced_ = false;
    ++serial_;
    return true;
}

rt::Value DbServer::orderInfo(OrderInfoKind kind, int order) {
    if (kind == OrderInfoKind::BagExt) return rt::Value(".ntx");
    if (order == 0) order = order_;
    if (!used() || order < 1 || order > static_cast<int>(orders_.size())) return rt::Value();
    detail::ServerOrder& o = *orders_[static_cast<std::size_t>(order - 1)];
    // What is known of an order without its file; an index that could not be opened (a
    // placeholder) has that and nothing else.
    switch (kind) {
        case OrderInfoKind::RecNo:
            return rt::Value(recno_);
        case OrderInfoKind::Name:
            return rt::Value(o.name);
        case OrderInfoKind::Number:
            return rt::Value(order);
        case OrderInfoKind::BagName:
            return rt::Value(detail::fileNameOf(o.path));
        case OrderInfoKind::FullPath:
            return rt::Value(o.path);
        default:
            break;
    }
    if (o.placeholder) return rt::Value();
    switch (kind) {
        case OrderInfoKind::Condition:
            return rt::Value(o.index->info().condition);
        case OrderInfoKind::Expression:
            return rt::Value(o.index->info().expression);
        case OrderInfoKind::Position:
            return rt::Value(order == order_ ? orderKeyNo() : 0u);
        case OrderInfoKind::KeyCount: {
            std::uint32_t n = 0;
            detail::guarded(rt::kGenRead, "orderInfo", o.path, [&] { n = o.index->keyCount(); });
            return rt::Value(n);
        }
        case OrderInfoKind::KeySize:
            return rt::Value(o.index->keySize());
        case OrderInfoKind::Unique:
            return rt::Value(o.index->info().unique);
        default:
            break;
    }
    return rt::Value();
}

std::uint32_t DbServer::orderKeyNo() {
    if (!used() || eof_) return 0;
    detail::ServerOrder* o = controlling();
    if (o == nullptr) return recno_;
    std::uint32_t n = 0;
    detail::guarded(rt::kGenRead, "orderKeyNo", o->path,
                    [&] { n = syncCursor() ? o->index->keyNo() : 0; });
    return n;
}

std::uint32_t DbServer::orderKeyCount() {
    if (!used()) return 0;
    detail::ServerOrder* o = controlling();
    if (o == nullptr) return lastRec();
    std::uint32_t n = 0;
    detail::guarded(rt::kGenRead, "orderKeyCount", o->path, [&] { n = o->index->keyCount(); });
    return n;
}

bool DbServer::goToKeyNo(std::uint32_t keyNo) {
    detail::ServerOrder* o = controlling();
    if (o == nullptr) return goTo(keyNo);
    if (!beginRead() || controlling() != o) return false;
    bool ok = detail::guarded(rt::kGenRead, "goToKeyNo", o->path, [&] {
        bof_ = false;
        found_ = false;
        if (o->index->goKeyNo(keyNo) && tryLoad(o->index->recno())) {
            cursorSynced_ = true;
        } else {
            setEof();
        }
    });
    if (!ok) setEof();
    afterMove(Notification::RecordChange);
    return true;
}

}  // namespace dbf
