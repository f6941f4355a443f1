// DbServer: a write from a buffer read before another writer changed the record.
//
// Several workstations keep the same record in their buffers without a lock (a calendar day, a
// resubmission, a contract shown in a dialog) and each changes some of its fields. The write
// takes the record lock and reads the record again (dbserver_write.cpp, step b). Writing the
// buffer whole would then put back the stale values of every field the other writer changed. So
// a field counts as this server's change when its bytes differ from the record as this server
// read it (or a memo text is pending for it); every other field takes the bytes the file holds
// now. A field both changed to different values keeps the file's value, is dropped from this
// write and listed, so that the window can say what it could not save.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"

#include <cstring>
#include <exception>

namespace dbf {

namespace {

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    return std::memcmp(a, b, length) == 0;
}

}  // namespace

void DbServer::mergeOwnChanges(const std::vector<std::uint8_t>& base) {
    const std::uint8_t* fresh = original_.data();
    std::uint8_t* buffer = buffer_.data();
    // The deletion mark: a mark this server did not set or take away is the file's.
    if (buffer[0] == base[0]) buffer[0] = fresh[0];
    const auto& fields = dbf_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const std::size_t at = f.offset;
        const bool theirs = !sameBytes(fresh + at, base.data() + at, f.length);
        if (!theirs) continue;
        std::optional<std::string>& memo = memos_[i];
        const bool mine = memo.has_value() || !sameBytes(buffer + at, base.data() + at, f.length);
        if (!mine || sameBytes(buffer + at, fresh + at, f.length)) {
            std::memcpy(buffer + at, fresh + at, f.length);
            continue;
        }
        rt::Value wanted;
        if (memo) {
            // Both wrote a text: the same text is no conflict.
            const std::uint32_t block = detail::memoBlock(fresh + at, f.length);
            try {
                if (dbt_ && block != 0 && dbt_->read(block) == *memo) {
                    memo.reset();
                    std::memcpy(buffer + at, fresh + at, f.length);
                    continue;
                }
            } catch (const rt::AbortError&) {
                throw;
            } catch (const std::exception&) {
                // A memo that cannot be read is another text.
            }
            wanted = rt::Value(rt::toUtf8(*memo, rt::CodePage::Oem850));
            memo.reset();
        } else {
            wanted = detail::decodeField(f, buffer + at);
        }
        std::memcpy(buffer + at, fresh + at, f.length);
        conflicts_.push_back({f.name, std::move(wanted)});
    }
    memosPending_ = false;
    for (const auto& memo : memos_) memosPending_ = memosPending_ || memo.has_value();
}

std::vector<WriteConflict> DbServer::takeWriteConflicts() {
    std::vector<WriteConflict> taken;
    taken.swap(conflicts_);
    return taken;
}

}  // namespace dbf
