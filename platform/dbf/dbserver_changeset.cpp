// DbServer: its part in a change over several tables (changeset.h). An enrolled server tells the
// change's journal what it is about to write (dbserver_write.cpp calls noteWrite before a record
// write and noteAppend under the append lock before an append, syncData syncs the journal before
// the table); the taking back of a dead writer's change writes each record back through a server
// of its own, so that the indexes follow.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/recordimage.h"

#include <algorithm>
#include <cstring>

namespace dbf {

namespace L = layout;

void DbServer::settleChangesBefore(const std::string& tablePath) {
    if (!settleChanges_ || dbSettings().changeGroups.empty()) return;
    const std::string table = fs().resolve(tablePath);
    for (const ChangeGroup& group : dbSettings().changeGroups) {
        if (!group.holds(table)) continue;
        try {
            if (fs().exists(undoJournalPath(fs(), group))) settleChange(group, &fs());
        } catch (const IoError&) {
            // Left for the next opener, the gate or the start.
        }
    }
}

bool DbServer::takeBackRecord(std::uint32_t recno, const std::vector<std::uint8_t>* before,
                              const std::vector<std::uint64_t>& written, bool* held) {
    if (!used()) return false;
    if (before != nullptr && (before->size() != buffer_.size() ||
                              ((*before)[0] != L::kFlagLive && (*before)[0] != L::kFlagDeleted))) {
        return true;  // the table was rebuilt with another structure since: nothing to put back
    }
    std::uint32_t count = 0;
    if (!detail::guarded(rt::kGenRead, "takeBack", path(),
                         [&] { count = isShared() ? dbf_->refreshCount() : dbf_->recordCount(); }))
        return false;
    // An append the table never counted: the repair of its marker cut it.
    if (recno == 0 || recno > count) return true;
    if (!goTo(recno)) return false;
    // Another writer's lock is waited for a moment; rlock reads the record under it.
    if (!detail::waitBriefly([&] { return rlock(); })) {
        *held = true;
        return false;
    }
    ensureLoaded();
    const std::uint64_t now = detail::recordHash(original_.data(), original_.size());
    const bool ours = std::find(written.begin(), written.end(), now) != written.end();
    bool done = true;
    if (before != nullptr) {
        const bool asBefore = std::memcmp(original_.data(), before->data(), before->size()) == 0;
        if (!asBefore && ours) {
            std::memcpy(buffer_.data(), before->data(), buffer_.size());
            dirty_ = true;
            done = writeBuffer();
        }
    } else if (original_[0] != L::kFlagDeleted && ours) {
        buffer_[0] = L::kFlagDeleted;
        dirty_ = true;
        done = writeBuffer();
    }
    unlock(recno);
    return done;
}

}  // namespace dbf
