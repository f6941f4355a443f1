// DbServer: appending the records of another table by field name, and copying a table.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/formaterror.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

#include <cstring>

namespace dbf {

namespace L = layout;

namespace {

// One target field and where its value comes from.
struct Transfer {
    int target;  // 1-based positions
    int source;
};

std::string rawText(const std::uint8_t* bytes, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Only blanks are cut, at both ends; a text of nothing but blanks comes back empty, which
// logicalOf relies on before it looks at t[0].
std::string trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// The first character that is not a blank decides: "  yes" is true, while an empty text, "?" or
// "1" is false.
bool logicalOf(std::string_view text) {
    std::string t = trimmed(text);
    return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y');
}

}  // namespace

void DbServer::stillWorking(std::uint32_t records) {
    // Often enough for a window to repaint between two calls on any table, seldom enough that
    // the hook costs nothing beside the records.
    constexpr std::uint32_t kRecordsBetweenCalls = 64;
    if (!workingHook_) return;
    // Counts add up over calls, so single records reach the limit at the 64th, while a run of 64
    // handed over at once reaches it straight away. The excess over 64 is dropped by the reset,
    // not carried over.
    workingTick_ += records;
    if (workingTick_ < kRecordsBetweenCalls) return;
    workingTick_ = 0;
    workingHook_();
}

bool DbServer::appendFrom(const std::string& sourcePath, const std::vector<std::string>& fields) {
    if (!requireWritable("appendFrom")) return false;
    DbServer source(fs_);
    if (!source.open(sourcePath, true, true)) return false;
    return appendFrom(source, fields);
}

// Walks the source from its top to its end and adds one record here for each, filling the fields
// both tables have. Source and target must be two servers: the loop reads source.buffer_ while it
// fills buffer_. The source gets its old position back at the end, and the result is false as soon
// as one step fails.
bool DbServer::appendFrom(DbServer& source, const std::vector<std::string>& fields) {
    if (!requireWritable("appendFrom") || !source.used() || &source == this) return false;
    // The loop loads other records into both buffers, so pending edits in either have to be
    // written first.
    flush();
    source.flush();

    // The pairs are worked out once, before the loop. Since this goes over the target's fields, a
    // name listed twice still gives one transfer, and a field the source lacks gets no transfer at
    // all.
    std::vector<Transfer> transfers;
    for (int t = 1; t <= fCount(); ++t) {
        const std::string name = fieldName(t);
        if (!fields.empty()) {
            bool listed = false;
            for (const std::string& f : fields) listed = listed || fieldPos(f) == t;
            if (!listed) continue;
        }
        int s = source.fieldPos(name);
        if (s != 0) transfers.push_back({t, s});
    }

    // Bulk: no sync per record, and the change marker's slot dirty from the first record to
    // the end, when everything is synced at once.
    const bool durable = dbf_->durable();
    dbf_->setDurable(false);
    if (dbt_) dbt_->setDurable(false);
    ++journalHold_;

    const std::uint32_t savedRecno = source.recno_;
    const bool savedEof = source.eof_, savedBof = source.bof_, savedFound = source.found_;
    bool ok = detail::guarded(rt::kGenRead, "appendFrom", source.path(), [&] { source.topRaw(); });
    while (ok && !source.eof_) {
        if (!appendRaw(true)) {
            ok = false;
            break;
        }
        for (const Transfer& tr : transfers) {
            const Field& to = dbf_->fields()[static_cast<std::size_t>(tr.target - 1)];
            const Field& from = source.dbf_->fields()[static_cast<std::size_t>(tr.source - 1)];
            std::uint8_t* out = buffer_.data() + to.offset;
            const std::uint8_t* in = source.buffer_.data() + from.offset;
            std::string text;  // code page 858, for the conversions by text
            bool byText = false;
            // Equal types can pass their bytes on, with two exceptions: numbers may differ in
            // width and decimals, and a memo field holds just a block number that means something
            // in the source's own memo file.
            if (from.type == to.type && from.type != L::kTypeNumeric && from.type != L::kTypeMemo) {
                detail::putPadded(rawText(in, from.length), out, to.length);
                continue;
            }
            switch (from.type) {
                case L::kTypeCharacter:
                    text = rawText(in, from.length);
                    byText = true;
                    break;
                case L::kTypeNumeric:
                    if (to.type == L::kTypeNumeric) {
                        // An empty number stays empty; the same geometry keeps the text.
                        if (detail::isBlank(in, from.length)) continue;
                        if (from.length == to.length && from.decimals == to.decimals) {
                            std::memcpy(out, in, to.length);
                            continue;
                        }
                        rt::Value v = detail::decodeField(from, in);
                        // The number is decoded and written anew because width or decimals differ.
                        // ok stays as it is here, so a number too wide does not in itself end the
                        // append if raiseTableError returns.
                        if (detail::encodeField(to, v, out) == detail::PutResult::TooWide) {
                            rt::ErrorObject e =
                                detail::tableError(rt::kGenDataWidth, "appendFrom", path(),
                                                   "the number does not fit field " + to.name);
                            e.args.push_back(v);
                            detail::raiseTableError(e);
                        }
                        continue;
                    }
                    // Without the trim the padding would travel along: "   12.50" arrives in a
                    // character field as "12.50".
                    text = trimmed(rawText(in, from.length));
                    byText = true;
                    break;
                case L::kTypeDate:
                    text = rawText(in, from.length);
                    byText = true;
                    break;
                case L::kTypeLogical:
                    // Brings the value down to T or F, so 'y' becomes "T" and a blank becomes "F".
                    // A logical target never gets here; it takes the source's byte as it is, blank
                    // included.
                    text.assign(1, logicalOf(rawText(in, from.length)) ? 'T' : 'F');
                    byText = true;
                    break;
                case L::kTypeMemo: {
                    const std::optional<std::uint32_t> block =
                        detail::readMemoBlock(in, from.length);
                    // A memo that cannot be read fails the append rather than arriving
                    // empty: the caller must not take the copy for complete.
                    if (!block) {
                        // Thrown inside guarded so that a bad block number is reported the same
                        // way as a failed read of the memo file.
                        detail::guarded(rt::kGenRead, "appendFrom", source.path(), [&] {
                            throw FormatError(source.path(),
                                              "record " + std::to_string(source.recno_) +
                                                  ", field " + from.name + ": " +
                                                  detail::memoBlockProblem(in, from.length));
                        });
                        // The loop over the fields goes on; ok is looked at again only after
                        // writeBuffer.
                        ok = false;
                    } else if (*block != 0 && source.dbt_ &&
                               !detail::guarded(rt::kGenRead, "appendFrom", source.dbt_->path(),
                                                [&] { text = source.dbt_->read(*block); })) {
                        ok = false;
                    }
                    byText = true;
                    break;
                }
                default:
                    break;
            }
            if (!byText) continue;
            // Second half of the conversion: whatever the source type was, its value is now in
            // text and only the target's type matters.
            switch (to.type) {
                case L::kTypeCharacter:
                    detail::putPadded(text, out, to.length);
                    break;
                case L::kTypeNumeric: {
                    std::string s = rt::str(rt::val(text), to.length, to.decimals);
                    // A '*' means the number does not fit. The size has to match too, because the
                    // memcpy below takes exactly to.length bytes from s.
                    if (s.find('*') != std::string::npos || s.size() != to.length) {
                        rt::ErrorObject e =
                            detail::tableError(rt::kGenDataWidth, "appendFrom", path(),
                                               "the number does not fit field " + to.name);
                        e.args.push_back(rt::Value(rt::toUtf8(text, rt::CodePage::Oem850)));
                        detail::raiseTableError(e);
                    } else {
                        std::memcpy(out, s.data(), to.length);
                    }
                    break;
                }
                case L::kTypeDate:
                    detail::putPadded(rt::dtos(rt::stod(trimmed(text))), out, to.length);
                    break;
                case L::kTypeLogical:
                    out[0] = logicalOf(text) ? 'T' : 'F';
                    break;
                case L::kTypeMemo: {
                    // Blanks at the end of a character field are padding and are dropped; those of
                    // a memo are part of its text and stay. An empty text sets nothing pending.
                    std::string memo = from.type == L::kTypeMemo ? text : rt::rtrim(text);
                    if (!memo.empty()) {
                        memos_[static_cast<std::size_t>(tr.target - 1)] = memo;
                        memosPending_ = true;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        // The bytes went straight into buffer_, so the record has to be marked as changed by hand.
        dirty_ = true;
        // A record that could not be written ends the append with false; the caller decides.
        if (!writeBuffer() || !ok) {
            ok = false;
            break;
        }
        ok = detail::guarded(rt::kGenRead, "appendFrom", source.path(), [&] { source.skipRaw(1); });
        stillWorking();
    }

    // A failure inside the loop must leave by break, not by return, to reach these lines;
    // otherwise the hold would stay raised and the syncs off.
    --journalHold_;
    dbf_->setDurable(durable);
    if (dbt_) dbt_->setDurable(durable);
    if (!settle(rt::kGenWrite, "appendFrom")) ok = false;
    detail::guarded(rt::kGenRead, "appendFrom", source.path(), [&] {
        // The saved number may lie past the last record, as 11 in a table of 10, and then there is
        // no record to load. A failure to restore the position does not change the result.
        if (savedEof || savedRecno > source.dbf_->refreshCount())
            source.setEof();
        else
            source.loadRecord(savedRecno);
    });
    // Set after the move, so that they overwrite whatever the walk and the move left in them.
    source.bof_ = savedBof;
    source.found_ = savedFound;
    ++serial_;
    refreshChildren();
    notify(Notification::RecordChange);
    return ok;
}

bool DbServer::copyTo(const std::string& targetPath, const std::vector<std::string>& fields) {
    if (!used()) return false;
    flush();
    std::vector<FieldSpec> specs;
    std::vector<std::string> names;
    if (fields.empty()) {
        specs = structure();
    } else {
        for (const std::string& name : fields) {
            if (std::optional<FieldSpec> f = fieldInfo(fieldPos(name))) specs.push_back(*f);
        }
    }
    // Names that fieldInfo does not know were skipped above; with none left, this returns before a
    // file is made.
    if (specs.empty()) return false;
    names.reserve(specs.size());
    for (const FieldSpec& f : specs) names.push_back(f.name);
    if (!create(targetPath, specs, fs_)) return false;
    DbServer target(fs_);
    if (!target.open(targetPath, false, false)) return false;
    // The copy is marked with the code page its source claims, as a pack or zap keeps it.
    const std::uint8_t mark = dbf_->languageDriver();
    if (target.dbf_->languageDriver() != mark &&
        !detail::guarded(rt::kGenWrite, "copyTo", target.path(),
                         [&] { target.dbf_->writeLanguageDriver(mark); })) {
        target.close();
        return false;
    }
    // appendFrom runs on the target and calls the target's hook, so this server's hook has to be
    // handed over for the caller to hear of progress.
    target.setWorkingHook(workingHook_);
    bool ok = target.appendFrom(*this, names);
    // close comes first in the condition so that it runs after a failed append as well.
    return target.close() && ok;
}

}  // namespace dbf
