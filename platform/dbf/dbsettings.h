#pragma once
// Program-wide switches of the table servers, set once at program start (and by tests).
//
// The program hides records marked as deleted for its whole run and opens tables shared unless
// a caller asks otherwise; every DbServer reads these switches when it needs them, so a change
// takes effect at the next open (sharing) or the next move (hiding). The header date of a table
// comes from the runtime's one clock (rt::today()), so that tests can fix it.

#include "platform/dbf/dbffile.h"

#include <functional>
#include <string>

namespace dbf {

class FileSystem;

struct DbSettings {
    // Records marked as deleted are skipped by every navigation, seek, filter, count of visible
    // records and append-from.
    bool hideDeleted = true;
    // open() without an explicit sharing argument opens the table shared.
    bool sharedByDefault = true;
    // Make every change survive a power loss (FORMAT.md, "Crash safety"): the change marker is
    // synced before a change, the files it wrote before it counts as done, each appended record
    // and memo before the count moves. Bulk operations (append-from, copy) sync once at the end.
    bool durable = true;
    // How long a write waits for the short-lived locks other writers hold (the append lock of a
    // table or memo file, the write lock of an index) before the error handler is asked.
    int lockWaitMilliseconds = 3000;
    // The file system every server uses unless it is given one; nullptr: the real one.
    FileSystem* fileSystem = nullptr;
    // The key expression the program declares for an index file (given its resolved path),
    // empty when it declares none. An index whose header holds another key is refused when it
    // is opened (a corruption error that names both): the window would sort and seek by a key
    // it does not expect. Blanks and the case of letters do not count.
    std::function<std::string(const std::string& indexPath)> declaredKey;
};

// The one settings object of the program.
DbSettings& dbSettings();

// Lets every table server see records marked deleted for as long as it lives (hideDeleted off),
// then puts the switch back as it was.
class DeletedRowsInView {
public:
    DeletedRowsInView() : hidden_(dbSettings().hideDeleted) { dbSettings().hideDeleted = false; }
    ~DeletedRowsInView() { dbSettings().hideDeleted = hidden_; }
    DeletedRowsInView(const DeletedRowsInView&) = delete;
    DeletedRowsInView& operator=(const DeletedRowsInView&) = delete;

private:
    bool hidden_;
};

// Today's date from rt::today(), as the table header stores it.
HeaderDate headerToday();

}  // namespace dbf
