#pragma once
// Another workstation holding a record of a table, as its window holds the record the clerk has in
// front: a child process that opens the table shared, locks the record and keeps the lock until
// letGo() or the object goes, when it closes the table before it ends. The child does nothing but
// that.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dbf/dbserver.h"
#include "tests/support/childprocesses.h"

namespace testsupport {

class RecordHeldElsewhere {
public:
    RecordHeldElsewhere(const std::string& table, std::uint32_t record)
        : child_(std::make_unique<PipedChild>([&table, record](int in, int out) {
              dbf::DbServer t;
              char c = t.open(table, /*shared=*/true) && t.goTo(record) && t.rlock() ? 'y' : 'n';
              if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) < 0) return 2;
              // Let go before it ends: a process's locks may outlast it for a moment.
              const bool closed = t.close();
              c = 'd';
              if (::write(out, &c, 1) != 1) return 2;
              return closed ? 0 : 1;
          })) {
        held_ = child_->hear() == 'y';
    }
    ~RecordHeldElsewhere() { letGo(); }
    RecordHeldElsewhere(const RecordHeldElsewhere&) = delete;
    RecordHeldElsewhere& operator=(const RecordHeldElsewhere&) = delete;

    bool held() const { return held_; }
    // The child lets go and ends; waits for it.
    void letGo() {
        if (!child_) return;
        child_->tell('g');
        child_->hear();
        child_->finish();
        child_.reset();
    }

private:
    std::unique_ptr<PipedChild> child_;
    bool held_ = false;
};

}  // namespace testsupport
