// DbServer: opening and closing, fields, clients and notifications. Navigation lives in
// dbserver_nav.cpp, the record buffer and writes in dbserver_write.cpp, indexes in
// dbserver_index.cpp, append-from and copies in dbserver_copy.cpp.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/dbf/lockprotocol.h"
#include "platform/dbf/serverorder.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/tabletext.h"
#include "platform/dbf/workfiles.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dbf {

namespace L = layout;

namespace {

// A client that moves the server inside its notification makes the server notify again; past
// this depth the server moves without telling anyone instead of recursing without end.
constexpr int kMaxNotifyDepth = 16;

// The path with ext appended when its file name has no extension.
std::string withExtension(const std::string& path, const char* ext) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
    return path + ext;
}

std::string memoPathOf(const std::string& tablePath) {
    return detail::companionPath(tablePath, ".dbt");
}

// False, after telling the handler in German, when the first `limit` characters of a text for
// the field hold a character the table cannot hold: such a text is not written at all, rather
// than with a '?' in place of the character.
bool storableInTable(const std::string& path, const Field& field, const rt::Value& value,
                     std::size_t limit) {
    const char32_t c = firstUnstorableChar(value.asString(), limit);
    if (c == 0) return true;
    rt::ErrorObject e =
        detail::tableError(rt::kGenDataType, "fieldPut", path, unstorableCharText(c, path));
    e.subCode = kSubCodeUnstorableChar;
    e.subCodeText = "field " + field.name + ": a character outside code page 858";
    e.args.push_back(value);
    detail::raiseTableError(e);
    return false;
}

// Tells the program's fault hook (else the handler) that a text longer than its field was put:
// nothing of it is put rather than a part cut without a word.
bool refuseTooLong(const std::string& path, const std::string& text, const std::string& what) {
    if (dbSettings().programFault) {
        dbSettings().programFault(what);
        return false;
    }
    rt::ErrorObject e = detail::tableError(rt::kGenDataWidth, "fieldPut", path, what);
    e.canDefault = true;
    e.args.push_back(rt::Value(text));
    detail::raiseTableError(e);
    return false;
}

// False, refused as above, when the text is longer than its field.
bool fitsInField(const std::string& path, const Field& field, const std::string& text) {
    if (fitsField(text, field.length)) return true;
    return refuseTooLong(path, text,
                         "the text \"" + text + "\" of " + std::to_string(fieldLength(text)) +
                             " characters was put into field " + field.name + " of " + path +
                             ", which holds " + std::to_string(field.length));
}

// The same for bytes put as they are (a scrambled text): blanks at their end aside, no more
// than the field holds.
bool rawFitsInField(const std::string& path, const Field& field, std::string_view bytes) {
    std::size_t length = bytes.size();
    while (length > field.length && bytes[length - 1] == ' ') --length;
    if (length <= field.length) return true;
    return refuseTooLong(path, std::string(bytes),
                         std::to_string(length) + " bytes were put into field " + field.name +
                             " of " + path + ", which holds " + std::to_string(field.length));
}

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

DbServer::DbServer(FileSystem* fs) : fs_(fs) {}

DbServer::~DbServer() {
    if (!used()) {
        detachRelations();
        return;
    }
    try {
        if (!flush()) discardBuffer();
        settle(rt::kGenClose, "close");
    } catch (...) {
        // A destructor cannot report further; the handler has seen what went wrong.
    }
    detachRelations();
    closeFiles();
}

FileSystem& DbServer::fs() const {
    if (fs_ != nullptr) return *fs_;
    if (dbSettings().fileSystem != nullptr) return *dbSettings().fileSystem;
    return realFileSystem();
}

// --- tables ----------------------------------------------------------------------------------

bool DbServer::create(const std::string& pathIn, const std::vector<FieldSpec>& fields,
                      FileSystem* fsIn) {
    FileSystem& fs = fsIn != nullptr                      ? *fsIn
                     : dbSettings().fileSystem != nullptr ? *dbSettings().fileSystem
                                                          : realFileSystem();
    const std::string path = withExtension(pathIn, ".dbf");
    TableOptions options;
    options.access = Access::Shared;
    options.today = headerToday;
    bool memo = std::any_of(fields.begin(), fields.end(),
                            [](const FieldSpec& f) { return f.type == 'M' || f.type == 'm'; });
    return detail::guarded(rt::kGenCreate, "create", path, [&] {
        std::vector<FieldSpec> upper = fields;
        for (FieldSpec& f : upper) {
            if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 32);
        }
        auto table = DbfFile::create(fs, path, upper, options);
        if (memo) DbtFile::create(fs, memoPathOf(table->path()), options);
        // The change marker of a table that was here before names its indexes, not ours.
        const std::string marker = fs.resolve(detail::companionPath(table->path(), ".dbj"));
        if (fs.exists(marker)) fs.remove(marker);
    });
}

std::string DbServer::refusalOf(const std::string& tablePath) {
    return dbSettings().openRefusal ? dbSettings().openRefusal(tablePath) : std::string();
}

bool DbServer::tellRefusal(const std::string& tablePath, std::string words) {
    rt::ErrorObject e = detail::tableError(rt::kGenOpen, "open", tablePath, words);
    e.subCode = kSubCodeTableRefused;
    detail::raiseTableError(e);
    rt::setNetErr(true);
    refusal_ = std::move(words);
    return false;
}

bool DbServer::open(const std::string& pathIn, std::optional<bool> sharedIn, bool readOnly) {
    if (used() && !close()) return false;
    const bool shared = sharedIn.value_or(dbSettings().sharedByDefault);
    TableOptions options;
    options.access = readOnly ? Access::ReadOnly : shared ? Access::Shared : Access::Exclusive;
    options.today = headerToday;
    options.durable = dbSettings().durable;
    const std::string path = withExtension(pathIn, ".dbf");
    refusal_.clear();
    readGroupsKnown_ = false;
    readBatch_ = 0;
    // A table this program takes for itself alone must not find the gate of a batch of its own
    // reads in its way (the gate lies in a table's file).
    if (!shared && dbSettings().readsUnderGates) releaseReadGates();
    // A change over several tables that a writer left unfinished is taken back before one of
    // its tables is written again.
    if (!readOnly) settleChangesBefore(path);

    std::unique_ptr<DbfFile> table;
    std::unique_ptr<DbtFile> memo;
    std::unique_ptr<ChangeJournal> journal;
    int tries = 0;
    for (;;) {
        rt::ErrorObject e;
        try {
            auto openFiles = [&] {
                table = DbfFile::open(fs(), path, options);
                if (table->hasMemo())
                    memo = DbtFile::open(fs(), memoPathOf(table->path()), options);
            };
            // A table being replaced is held exclusively for the moment of each rename.
            if (options.access == Access::Exclusive)
                openFiles();
            else
                detail::openPastRenames(openFiles);
            // Not while another server renames the table's files (pack, zap): what was opened
            // may be the new table before its indexes are. Close, wait, open again.
            journal = ChangeJournal::open(fs(), table->path(), options.access == Access::ReadOnly);
            if (!journal) break;
            if (journal->tryGate(false)) {
                // A reader cannot repair what a replacement that died left: the new table
                // reads its memos from the new memo file left beside it.
                if (options.access == Access::ReadOnly && memo) {
                    for (const int slot : journal->orphanSlots()) {
                        const std::string left = detail::memoLeftBehind(fs(), table->path(), slot);
                        if (!left.empty()) memo = DbtFile::open(fs(), left, options);
                    }
                }
                break;
            }
            memo.reset();
            table.reset();
            const bool free = detail::waitBriefly([&] {
                if (!journal->tryGate(false)) return false;
                journal->releaseGate();
                return true;
            });
            journal.reset();
            if (free) continue;
            throw IoError(EBUSY, "open", path,
                          "open " + path + ": the table is being reorganised by another user");
        } catch (const LockProtocolError& other) {
            journal.reset();
            memo.reset();
            table.reset();
            // Said in words, never taken for a table in use: the other version may stay all day.
            e = detail::tableError(rt::kGenOpen, "open", other.path(),
                                   otherProgramVersionText(other.path()));
            e.subCode = kSubCodeOtherProgramVersion;
            e.subCodeText = other.what();
        } catch (const IoError& io) {
            journal.reset();
            memo.reset();
            table.reset();
            // A table held by a reorganisation at another workstation is refused in the run's
            // words, never told as a file in use.
            if (std::string words = refusalOf(path); !words.empty())
                return tellRefusal(path, std::move(words));
            if (io.osCode() == EBUSY && options.access == Access::Exclusive) {
                // Someone else has the table: the caller learns it from the result (and netErr).
                rt::setNetErr(true);
                return false;
            }
            e = detail::tableError(rt::kGenOpen, "open", io.path(), io.what(),
                                   detail::osCodeOf(io.osCode()), true, true);
        } catch (const FormatError& bad) {
            journal.reset();
            memo.reset();
            table.reset();
            e = detail::tableError(rt::kGenCorruption, "open", bad.path(),
                                   "damaged file: " + bad.reason(), 0, false, true);
        } catch (const rt::AbortError&) {
            throw;
        } catch (const std::exception& other) {
            table.reset();
            e = detail::unexpectedError(rt::kGenOpen, "open", path, other);
        }
        e.tries = tries;
        if (!detail::raiseTableError(e)) {
            if (e.osCode == rt::kOsSharingViolation) rt::setNetErr(true);
            return false;
        }
        tries = e.tries;
    }
    // Asked with the files open, so that a reorganisation that holds the folder from now on
    // finds them closed again at once rather than in use.
    if (std::string words = refusalOf(table->path()); !words.empty()) {
        const std::string refused = table->path();
        // Let go before the clerk's box waits.
        journal.reset();
        memo.reset();
        table.reset();
        return tellRefusal(refused, std::move(words));
    }
    dbf_ = std::move(table);
    dbt_ = std::move(memo);
    journal_ = std::move(journal);
    // Nobody else sees an exclusive table before it is closed: appends go out in blocks.
    dbf_->setBufferedAppends(options.access == Access::Exclusive);
    // What writers that died in the middle of a change left half done is repaired before
    // anything is read, while the gate keeps pack and zap away.
    if (options.access != Access::ReadOnly) recoverOrphans();
    if (dbSettings().hiddenRecordsNotice) {
        std::uint32_t hidden = 0;
        detail::guarded(rt::kGenOpen, "open", dbf_->path(),
                        [&] { hidden = dbf_->hiddenRecords(); });
        if (hidden > 0) dbSettings().hiddenRecordsNotice({dbf_->path(), hidden});
    }
    if (journal_) {
        detail::guarded(rt::kGenOpen, "open", journal_->path(), [&] { journal_->releaseGate(); });
        if (options.access == Access::ReadOnly) journal_.reset();
    }
    buffer_.assign(dbf_->recordLength(), ' ');
    original_ = buffer_;
    memos_.assign(dbf_->fields().size(), std::nullopt);
    dirty_ = false;
    originalFresh_ = false;
    order_ = 0;
    found_ = false;
    topRaw();
    ++serial_;
    return true;
}

bool DbServer::close() {
    if (!used()) return true;
    if (!askToMove()) return false;
    if (!used()) return true;  // a client closed it meanwhile
    if (bulk_ > 0) {
        bulk_ = 1;
        endBulk();
    }
    if (!flush()) discardBuffer();
    settle(rt::kGenClose, "close");
    ++serial_;
    notify(Notification::Close);
    detachRelations();
    closeFiles();
    return true;
}

void DbServer::closeFiles() {
    // What it wrote is in the files: the change keeps the table's number in its journal.
    if (changeSet_ != nullptr) changeSet_->forget(*this);
    orders_.clear();
    order_ = 0;
    // A slot still dirty now belongs to nobody: the next open repairs what it names.
    releaseJournal();
    journalList_.clear();
    journalListStale_ = true;
    journalListWritten_ = false;
    journalHold_ = 0;
    bulk_ = 0;
    journalBroken_ = false;
    dbt_.reset();
    dbf_.reset();
    buffer_.clear();
    original_.clear();
    memos_.clear();
    memosPending_ = false;
    dirty_ = false;
    recno_ = 0;
    eof_ = bof_ = true;
    found_ = false;
    cursorSynced_ = false;
    filter_ = nullptr;
    filterText_.clear();
}

void DbServer::detachRelations() {
    for (auto& r : relations_) {
        if (r->child != nullptr) {
            r->child->relationParent_ = nullptr;
            r->child->scope_.reset();
        }
    }
    relations_.clear();
    if (relationParent_ != nullptr) {
        auto& siblings = relationParent_->relations_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [this](const auto& r) { return r->child == this; }),
                       siblings.end());
        relationParent_ = nullptr;
    }
    scope_.reset();
}

const std::string& DbServer::path() const {
    static const std::string none;
    return dbf_ ? dbf_->path() : none;
}

bool DbServer::isShared() const {
    return dbf_ && dbf_->access() != Access::Exclusive;
}

bool DbServer::isReadOnly() const {
    return dbf_ && dbf_->access() == Access::ReadOnly;
}

File* DbServer::tableFile() const {
    return dbf_ ? &dbf_->file() : nullptr;
}

File* DbServer::memoFile() const {
    return dbt_ ? &dbt_->file() : nullptr;
}

// --- fields ------------------------------------------------------------------------------------

int DbServer::fCount() const {
    return dbf_ ? static_cast<int>(dbf_->fields().size()) : 0;
}

const Field* DbServer::fieldAt(int pos) const {
    if (!dbf_ || pos < 1 || pos > fCount()) return nullptr;
    return &dbf_->fields()[static_cast<std::size_t>(pos - 1)];
}

int DbServer::fieldPos(std::string_view name) const {
    return dbf_ ? dbf_->fieldIndex(name) + 1 : 0;
}

int DbServer::resolveField(std::string_view name, const char* operation) const {
    int pos = fieldPos(name);
    if (pos == 0 && dbf_) {
        rt::ErrorObject e = detail::tableError(rt::kGenNoVariable, operation, dbf_->path(),
                                               "no field " + std::string(name) + " in the table");
        e.args.push_back(rt::Value(std::string(name)));
        detail::raiseTableError(e);
    }
    return pos;
}

std::string DbServer::fieldName(int pos) const {
    const Field* f = fieldAt(pos);
    return f ? f->name : std::string();
}

rt::Symbol DbServer::fieldSym(int pos) const {
    return rt::Symbol(fieldName(pos));
}

std::optional<FieldSpec> DbServer::fieldInfo(int pos) const {
    const Field* f = fieldAt(pos);
    if (!f) return std::nullopt;
    return FieldSpec{f->name, f->type, f->length, f->decimals};
}

rt::Value DbServer::fieldInfo(FieldInfoKind kind, int pos) const {
    const Field* f = fieldAt(pos);
    if (!f) return rt::Value();
    switch (kind) {
        case FieldInfoKind::Name:
            return rt::Value(f->name);
        case FieldInfoKind::Type:
            return rt::Value(std::string(1, f->type));
        case FieldInfoKind::Length:
            return rt::Value(f->length);
        case FieldInfoKind::Decimals:
            return rt::Value(f->decimals);
    }
    return rt::Value();
}

std::vector<FieldSpec> DbServer::structure() const {
    std::vector<FieldSpec> out;
    if (!dbf_) return out;
    for (const Field& f : dbf_->fields()) out.push_back({f.name, f.type, f.length, f.decimals});
    return out;
}

rt::Value DbServer::dbStruct() const {
    rt::Array rows;
    for (const FieldSpec& f : structure()) {
        rows.push_back(rt::Value::array({rt::Value(f.name), rt::Value(std::string(1, f.type)),
                                         rt::Value(f.length), rt::Value(f.decimals)}));
    }
    return rt::Value::array(std::move(rows));
}

rt::Value DbServer::fieldGet(std::string_view name) {
    int pos = resolveField(name, "fieldGet");
    return pos == 0 ? rt::Value() : fieldGet(pos);
}

rt::Value DbServer::fieldGet(int pos) {
    rt::Value value;
    fieldGetInto(pos, value);
    return value;
}

bool DbServer::fieldGetInto(int pos, rt::Value& into) {
    const Field* f = fieldAt(pos);
    if (!f) {
        into = rt::Value();
        return false;
    }
    ensureLoaded();
    const std::uint8_t* bytes = buffer_.data() + f->offset;
    if (f->type != L::kTypeMemo) {
        detail::decodeFieldInto(*f, bytes, into);
        return true;
    }
    std::string& text = into.textForWriting();
    const auto& pending = memos_[static_cast<std::size_t>(pos - 1)];
    if (pending) {
        rt::toUtf8Into(text, *pending, rt::CodePage::Oem850);
        return true;
    }
    const std::optional<std::uint32_t> block = detail::readMemoBlock(bytes, f->length);
    text.clear();
    if (!block) {
        // A memo the field cannot name is lost as a memo cut off is: damage, not an empty text.
        detail::guarded(rt::kGenRead, "memo read", path(), [&] {
            throw FormatError(path(), "record " + std::to_string(recno_) + ", field " + f->name +
                                          ": " + detail::memoBlockProblem(bytes, f->length));
        });
        return true;
    }
    if (*block == 0 || !dbt_) return true;
    std::string stored;
    if (detail::guarded(rt::kGenRead, "memo read", dbt_->path(),
                        [&] { stored = dbt_->read(*block); })) {
        rt::toUtf8Into(text, stored, rt::CodePage::Oem850);
    }
    return true;
}

std::string DbServer::fieldText(std::string_view name) {
    return fieldGet(name).asString();
}

std::string DbServer::fieldText(int pos) {
    return fieldGet(pos).asString();
}

std::string DbServer::fieldTrimmed(std::string_view name) {
    return rt::alltrim(fieldGet(name).asString());
}

std::string DbServer::fieldTrimmed(int pos) {
    return rt::alltrim(fieldGet(pos).asString());
}

bool DbServer::fieldPut(std::string_view name, const rt::Value& value) {
    int pos = resolveField(name, "fieldPut");
    return pos != 0 && fieldPut(pos, value);
}

bool DbServer::fieldPut(int pos, const rt::Value& value) {
    const Field* f = fieldAt(pos);
    if (!f || eof_) return false;
    if (!requireWritable("fieldPut")) return false;
    ensureLoaded();
    if (eof_) return false;
    if (f->type == L::kTypeMemo) {
        if (!value.isString()) {
            rt::ErrorObject e = detail::tableError(rt::kGenDataType, "fieldPut", dbf_->path(),
                                                   "field " + f->name + " needs a text");
            e.args.push_back(value);
            detail::raiseTableError(e);
            return false;
        }
        if (!storableInTable(dbf_->path(), *f, value, std::string_view::npos)) return false;
        memos_[static_cast<std::size_t>(pos - 1)] =
            rt::fromUtf8(value.asString(), rt::CodePage::Oem850);
        memosPending_ = true;
    } else if (f->type == L::kTypeCharacter && value.isString() &&
               putPlainText(*f, value.asString())) {
        // Plain ASCII that fits, put as it stands.
    } else {
        // A text is stored whole or not at all: one longer than its field is a fault of the
        // program, which refuses it in words or shortens it visibly before it comes here.
        if (f->type == L::kTypeCharacter && value.isString() &&
            (!storableInTable(dbf_->path(), *f, value, std::string_view::npos) ||
             !fitsInField(dbf_->path(), *f, value.asString())))
            return false;
        detail::PutResult result = detail::encodeField(*f, value, buffer_.data() + f->offset);
        if (result != detail::PutResult::Ok) {
            const bool width = result == detail::PutResult::TooWide;
            rt::ErrorObject e = detail::tableError(
                width ? rt::kGenDataWidth : rt::kGenDataType, "fieldPut", dbf_->path(),
                width ? "the number does not fit field " + f->name
                      : "the value does not fit the type of field " + f->name);
            e.args.push_back(value);
            detail::raiseTableError(e);
            return false;
        }
    }
    dirty_ = true;
    ++serial_;
    // The field's name is made into a value only for someone to hear it: a load of thousands
    // of records has no client.
    if (!clients_.empty()) notify(Notification::FieldChange, rt::Value(rt::Symbol(f->name)));
    return true;
}

bool DbServer::putPlainText(const Field& field, const std::string& text) {
    // Every ASCII character is one character of code page 858 and one byte: the text is
    // storable, its length is its bytes up to the trailing blanks, and it goes in unchanged.
    // Anything else takes the checks and the conversion of the other road.
    if (!rt::isAscii(text)) return false;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end > field.length) return false;
    detail::putPadded(std::string_view(text).substr(0, end), buffer_.data() + field.offset,
                      field.length);
    return true;
}

std::string DbServer::fieldGetRaw(std::string_view name) const {
    return fieldGetRaw(fieldPos(name));
}

std::string DbServer::fieldGetRaw(int pos) const {
    std::string bytes;
    fieldAppendRaw(pos, bytes);
    return bytes;
}

bool DbServer::fieldReadable(std::string_view name) const {
    return fieldReadable(fieldPos(name));
}

bool DbServer::fieldReadable(int pos) const {
    const Field* f = fieldAt(pos);
    if (!f) return true;
    ensureLoaded();
    return detail::fieldReadable(*f, buffer_.data() + f->offset);
}

void DbServer::fieldAppendRaw(int pos, std::string& out) const {
    const Field* f = fieldAt(pos);
    if (!f) return;
    ensureLoaded();
    out.append(reinterpret_cast<const char*>(buffer_.data() + f->offset), f->length);
}

bool DbServer::fieldPutRaw(std::string_view name, std::string_view bytes) {
    int pos = resolveField(name, "fieldPut");
    return pos != 0 && fieldPutRaw(pos, bytes);
}

bool DbServer::fieldPutRaw(int pos, std::string_view bytes) {
    const Field* f = fieldAt(pos);
    if (!f || eof_) return false;
    if (!requireWritable("fieldPut")) return false;
    ensureLoaded();
    if (eof_) return false;
    if (f->type == L::kTypeMemo) {
        memos_[static_cast<std::size_t>(pos - 1)] = std::string(bytes);
        memosPending_ = true;
    } else {
        // Bytes are put whole or not at all, as a text is.
        if (!rawFitsInField(dbf_->path(), *f, bytes)) return false;
        detail::putPadded(bytes, buffer_.data() + f->offset, f->length);
    }
    dirty_ = true;
    ++serial_;
    if (!clients_.empty()) notify(Notification::FieldChange, rt::Value(rt::Symbol(f->name)));
    return true;
}

// --- clients and notifications ------------------------------------------------------------------

void DbServer::registerClient(DbClient* client) {
    if (client != nullptr &&
        std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
        clients_.push_back(client);
    }
}

bool DbServer::unregisterClient(DbClient* client, bool allowClose) {
    auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return false;
    clients_.erase(it);
    if (allowClose && clients_.empty() && used()) close();
    return true;
}

bool DbServer::notify(Notification code, const rt::Value& description) {
    if (suspended_ > 0 || clients_.empty()) return true;
    if (notifyDepth_ >= kMaxNotifyDepth) return true;
    DepthGuard depth(notifyDepth_);
    // A client may register, unregister or move the server while it is told: walk a copy and
    // skip those that left meanwhile.
    const std::vector<DbClient*> snapshot = clients_;
    for (DbClient* client : snapshot) {
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
        bool answer = client->notify(code, description);
        if (code == Notification::IntentToMove && !answer) return false;
    }
    return true;
}

bool DbServer::askToMove() {
    return notify(Notification::IntentToMove);
}

bool DbServer::beginMove() {
    if (!used() || !askToMove()) return false;
    // A client may have closed the server while it was asked.
    if (!used()) return false;
    // A write that fails has been reported through the handler; the move goes on without the
    // edit (a window that must keep it commits before it agrees to the move).
    if (!flush()) discardBuffer();
    // A record append() put in that is left without a write of values stays as it is.
    freshAppend_ = 0;
    return used();
}

bool DbServer::beginRead() {
    if (!beginMove()) return false;
    if (readUnderGates()) return true;
    setEof();
    return false;
}

bool DbServer::readUnderGates() {
    // A taking back reads its tables under the gate it holds itself.
    if (!dbSettings().readsUnderGates || !isShared() || !settleChanges_) return true;
    if (!readGroupsKnown_) {
        readGroupsKnown_ = true;
        readGroups_.clear();
        const std::vector<ChangeGroup>& groups = dbSettings().changeGroups;
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].holds(path())) readGroups_.push_back(i);
    }
    if (readGroups_.empty()) return true;
    const std::uint64_t batch = readBatchNumber();
    if (readBatch_ == batch) return !readRefused_;
    readBatch_ = batch;
    readRefused_ = !holdReadGates(readGroups_, fs());
    return !readRefused_;
}

void DbServer::afterMove(Notification code) {
    ++serial_;
    refreshChildren();
    notify(code);
}

}  // namespace dbf
