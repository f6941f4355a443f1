// DbServer: a record appended with its values in one step (appendOnWrite).
//
// append() puts a blank record into the table and its blank keys into every index at once; the
// values put afterwards reach the file with the next write, which changes every index whose key
// changed a second time. A record started by appendOnWrite() stays in the buffer until it is
// written and then goes in through the same append (append lock, record lock, the record before
// the header's count, then its keys), with the buffer's bytes instead of blanks: one record
// write and one key per index. A kill before the count is written leaves bytes beyond the count
// that the next append or the repair cuts off; a kill after it leaves the change marker's slot
// dirty, as every append does, and the repair rebuilds the indexes it names.

#include "platform/dbf/dbserver.h"

namespace dbf {

bool DbServer::appendOnWrite() {
    if (!requireWritable("append")) return false;
    if (!beginMove()) return false;
    setEof();
    eof_ = bof_ = found_ = false;
    recno_ = 0;
    appendPending_ = true;
    return true;
}

bool DbServer::appendBuffer() {
    appendPending_ = false;
    // The record as it is written: the memo texts first, with the change begun as for every
    // write, into fresh blocks that nothing names until the record does.
    written_ = buffer_;
    bool appended = true;
    if (memosPending_) {
        appended = beginChange({}, true) && writeMemos(written_);
        if (!appended) {
            endChange(true);
            refusedInChange(0, /*held=*/false);
        }
    }
    appended = appended && appendRaw(true, written_.data());
    if (!appended) {
        setEof();
        return false;
    }
    ++serial_;
    refreshChildren();
    notify(Notification::Append);
    return true;
}

}  // namespace dbf
