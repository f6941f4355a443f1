#pragma once
// The count of running copies of the main program in the control table SteuB.dbf (field USER,
// decimal digits without blanks). Several copies on several computers share one program folder
// and coordinate only through this count: the reorganisation is refused while it is above 1,
// and the backup at program end runs only while it is exactly 1.
//
//   start:  resetWhenAlone()   exclusive open succeeds only while no copy holds the table
//                              open: USER := "0" (repairs the count after a crash)
//           countIn()          shared open, USER + 1, the table stays open ...
//   end:    countOut()         ... is closed, then reopened shared: USER - 1
//
// Each running copy keeps SteuB.dbf open from countIn() to countOut(); that is what makes the
// exclusive open of a later start fail while any copy runs. The increment and the decrement
// take the record lock for their read and write, so two copies that start or end at the same
// moment do not lose a count.

#include <memory>
#include <string>

namespace dbf {
class DbServer;
}

namespace shell {

class CopyCounter {
public:
    // programFolder: the folder of SteuB.dbf.
    explicit CopyCounter(std::string programFolder);
    ~CopyCounter();
    CopyCounter(const CopyCounter&) = delete;
    CopyCounter& operator=(const CopyCounter&) = delete;

    // Writes USER := "0" when the table can be opened exclusively; true when it did.
    bool resetWhenAlone();
    // Opens the table shared, raises USER by one and keeps the table open. False when the
    // table cannot be opened or written (the error went to the error handler).
    bool countIn();
    // Closes the table kept open by countIn() and lowers USER by one (no lower bound). Does
    // nothing when countIn() did not count. Also run by the destructor.
    void countOut();
    bool counted() const { return counted_; }

    // The number in USER of the table in the folder; 0 when it cannot be read.
    static int running(const std::string& programFolder);

private:
    std::string path() const;

    std::string folder_;
    std::unique_ptr<dbf::DbServer> kept_;
    bool counted_ = false;
};

// Adds delta to USER of the open table under its record lock; false when it was refused.
bool addToCopyCount(dbf::DbServer& steuB, int delta);

}  // namespace shell
