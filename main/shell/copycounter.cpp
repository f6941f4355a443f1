// The count of running copies in SteuB.dbf: raised at start, lowered at the end, under the lock.
#include "main/shell/copycounter.h"

#include <utility>

#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace shell {

namespace {

int userCount(dbf::DbServer& table) {
    return static_cast<int>(rt::val(rt::alltrim(table.fieldGet("USER").asString())));
}

}  // namespace

bool addToCopyCount(dbf::DbServer& steuB, int delta) {
    steuB.goTop();
    if (steuB.eof()) return false;
    const bool locked = steuB.rlock(steuB.recNo());
    if (!locked) return false;
    // Read only after the lock is held: if two copies both read 2 before locking, both would write
    // 3 and one start would go uncounted.
    const int count = userCount(steuB) + delta;
    const bool written = steuB.fieldPut("USER", rt::ntrim(count, 0)) && steuB.commit();
    // Reached after a failed write too, so a refused change does not leave the record locked for
    // the other copies.
    steuB.unlock(steuB.recNo());
    return written;
}

CopyCounter::CopyCounter(std::string programFolder) : folder_(std::move(programFolder)) {}

CopyCounter::~CopyCounter() {
    countOut();
}

std::string CopyCounter::path() const {
    return os::joinPath(folder_, "SteuB.dbf");
}

bool CopyCounter::resetWhenAlone() {
    dbf::DbServer table;
    if (!table.open(path(), /*shared=*/false)) return false;
    table.goTop();
    const bool written = !table.eof() && table.fieldPut("USER", "0") && table.commit();
    // The exclusive open has to end here, or the shared open in countIn() that follows at start
    // would be refused.
    table.close();
    return written;
}

bool CopyCounter::countIn() {
    if (counted_) return true;
    auto table = std::make_unique<dbf::DbServer>();
    if (!table->open(path(), /*shared=*/true)) return false;
    // On failure the local table goes away with the return and counted_ stays false, so a later
    // countOut() subtracts nothing.
    if (!addToCopyCount(*table, +1)) return false;
    kept_ = std::move(table);
    counted_ = true;
    return true;
}

void CopyCounter::countOut() {
    if (!counted_) return;
    // Cleared before the work, so the destructor's call after an explicit countOut() does not
    // subtract a second time. If the reopen below fails, USER stays one too high until a
    // resetWhenAlone() succeeds.
    counted_ = false;
    kept_->close();
    kept_.reset();
    dbf::DbServer table;
    if (!table.open(path(), /*shared=*/true)) return;
    addToCopyCount(table, -1);
    table.close();
}

int CopyCounter::running(const std::string& programFolder) {
    dbf::DbServer table;
    if (!table.open(os::joinPath(programFolder, "SteuB.dbf"), /*shared=*/true)) return 0;
    table.goTop();
    // Read without the record lock, so the number is a snapshot; it includes the caller's own copy
    // once that has counted in.
    const int count = table.eof() ? 0 : userCount(table);
    table.close();
    return count;
}

}  // namespace shell
