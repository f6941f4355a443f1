#pragma once
// Another workstation's save of several records as one change, caught half way: a child process
// begins a change of the group, writes the first of its writes and waits there, holding the
// group's gate; finish() lets it write the rest and commit. The child does nothing else.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/value.h"

namespace testsupport {

// A field of a record written, in a table of the group (a full path, opened without indexes: the
// field must be no index's key).
struct RecordWrite {
    std::string table;
    std::uint32_t record = 0;
    std::string field;
    rt::Value value;
};

class ChangeElsewhere {
public:
    ChangeElsewhere(const dbf::ChangeGroup& group, const std::vector<RecordWrite>& writes) {
        int ready[2], go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            dbf::dbSettings().readsUnderGates = false;
            dbf::dbSettings().gateWaiting = nullptr;
            dbf::ChangeSet change(group);
            bool wrote = change.begin() == dbf::ChangeBegin::Ready;
            for (std::size_t i = 0; wrote && i < writes.size(); ++i) {
                wrote = writeField(writes[i]);
                if (i == 0) {
                    char c = wrote ? 'y' : 'n';
                    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
                    if (::read(go[0], &c, 1) < 0) ::_exit(3);
                }
            }
            if (!wrote) {
                const char c = 'n';
                if (::write(ready[1], &c, 1) != 1) ::_exit(2);
                ::_exit(1);
            }
            ::_exit(change.commit() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        halfWritten_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~ChangeElsewhere() { committed(); }
    ChangeElsewhere(const ChangeElsewhere&) = delete;
    ChangeElsewhere& operator=(const ChangeElsewhere&) = delete;

    // The first write is made and the gate held.
    bool halfWritten() const { return halfWritten_; }
    // The child writes the rest and commits; this does not wait for it.
    void finish() {
        if (go_ < 0) return;
        const char c = 'g';
        if (::write(go_, &c, 1) != 1) {
            // Closing the pipe ends the child's wait all the same.
        }
        ::close(go_);
        go_ = -1;
    }
    // Finishes and waits: whether the change was committed.
    bool committed() {
        finish();
        if (child_ > 0) {
            int status = 0;
            ::waitpid(child_, &status, 0);
            committed_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            child_ = -1;
        }
        return committed_;
    }

private:
    static bool writeField(const RecordWrite& w) {
        dbf::DbServer table;
        if (!table.open(w.table, /*shared=*/true)) return false;
        return table.goTo(w.record) && table.rlock() && table.fieldPut(w.field, w.value) &&
               table.commit() && table.close();
    }

    pid_t child_ = -1;
    int go_ = -1;
    bool halfWritten_ = false;
    bool committed_ = false;
};

}  // namespace testsupport
