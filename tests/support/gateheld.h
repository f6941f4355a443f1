#pragma once
// Another workstation's save over a group of tables, for the tests of what waits at its gate: a
// child process that begins a change of the group (and so holds the group's gate) and keeps it
// until the object goes, then gives the change up. The child does nothing but that.

#include <sys/wait.h>
#include <unistd.h>

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"

namespace testsupport {

class GateHeldElsewhere {
public:
    explicit GateHeldElsewhere(const dbf::ChangeGroup& group) {
        int ready[2], go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            // The parent's gates of its reads are open descriptions the child shares: giving
            // them back here (as a change of a program reading under its gates does) would give
            // them back for the parent too.
            dbf::dbSettings().readsUnderGates = false;
            dbf::ChangeSet change(group);
            char c = change.begin() == dbf::ChangeBegin::Ready ? 'y' : 'n';
            if (::write(ready[1], &c, 1) != 1) ::_exit(2);
            if (::read(go[0], &c, 1) < 0) ::_exit(3);
            ::_exit(change.takeBack() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        held_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~GateHeldElsewhere() {
        if (child_ <= 0) return;
        const char c = 'g';
        if (::write(go_, &c, 1) != 1) {
            // Closing the pipe ends the child's wait all the same.
        }
        ::close(go_);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    GateHeldElsewhere(const GateHeldElsewhere&) = delete;
    GateHeldElsewhere& operator=(const GateHeldElsewhere&) = delete;

    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int go_ = -1;
    bool held_ = false;
};

}  // namespace testsupport
