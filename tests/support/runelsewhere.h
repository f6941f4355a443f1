#pragma once
// Another workstation's reorganisation as a colleague's windows meet it: a child process that
// holds the reorganisation mark of the folders (framework/tableinuse.h) until the object goes,
// and the error handler that tells a table the engine refused as both programs' handlers do (once
// for everything one command tries). The child does nothing but hold the mark.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/refusedtable.h"
#include "framework/tableinuse.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/runtime/error.h"

namespace testsupport {

class RunElsewhere {
public:
    explicit RunElsewhere(const std::vector<std::string>& folders) {
        int ready[2], go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            {
                const schema::ReorganisationMark mark(dbf::realFileSystem(), folders);
                char c = 'x';
                if (::write(ready[1], &c, 1) != 1) ::_exit(2);
                if (::read(go[0], &c, 1) < 0) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        held_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~RunElsewhere() { end(); }
    RunElsewhere(const RunElsewhere&) = delete;
    RunElsewhere& operator=(const RunElsewhere&) = delete;

    bool held() const { return held_; }
    // The run is over: the mark goes.
    void end() {
        if (child_ <= 0) return;
        const char c = 'g';
        if (::write(go_, &c, 1) != 1) {
            // Closing the pipe ends the child's wait all the same.
        }
        ::close(go_);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int go_ = -1;
    bool held_ = false;
};

// While it lives, a table the engine refused is told as the programs tell it; every other error
// goes on to the handler before.
class TellsRefusals {
public:
    TellsRefusals() {
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            if (dbf::isClerkNotice(e) && e.subCode == dbf::kSubCodeTableRefused) {
                fw::tellRefusedTable(e.description);
                return rt::ErrorAnswer::byDefault();
            }
            return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        });
    }
    ~TellsRefusals() { rt::setErrorHandler(previous_); }
    TellsRefusals(const TellsRefusals&) = delete;
    TellsRefusals& operator=(const TellsRefusals&) = delete;

private:
    rt::ErrorHandler previous_;
};

}  // namespace testsupport
