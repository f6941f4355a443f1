#pragma once
// Program-wide switches of the table servers, set once at program start (and by tests).
//
// The program hides records marked as deleted for its whole run and opens tables shared unless
// a caller asks otherwise; every DbServer reads these switches when it needs them, so a change
// takes effect at the next open (sharing) or the next move (hiding). The header date of a table
// comes from the runtime's one clock (rt::today()), so that tests can fix it.

#include "platform/dbf/changegroup.h"
#include "platform/dbf/dbffile.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dbf {

class FileSystem;

// An index that held another key than the program declares for it.
struct IndexKeyNotice {
    std::string table;  // full paths
    std::string index;
    std::string found;     // the key the header held
    std::string declared;  // the key the program declares
    // Rebuilt with the declared key; false: refused (another program has the file open, the
    // table is open read-only, or the rebuild failed), so the order gives record order until
    // an open that can rebuild it.
    bool rebuilt = false;
};

// A table whose file holds whole records beyond the count in its header (hiddenrecords.h).
struct HiddenRecordsNotice {
    std::string table;  // full path
    std::uint32_t count = 0;
};

// A wait for a group's gate (changeset.h) that did not end at its first try: how long it has
// waited of how long it may, for the group of that anchor; told once more with ended when it is
// over (the gate had or not).
struct GateWait {
    std::chrono::milliseconds waited{0};
    std::chrono::milliseconds wait{0};
    std::string anchor;
    bool ended = false;
    std::string words;  // the group's words (ChangeGroup::words)
};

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
    // empty when it declares none. Blanks and the case of letters do not count. An index whose
    // header holds another key would sort and seek a window by a key it does not expect: a
    // server that can write rebuilds it with the declared key when nobody else has the file
    // open, in place as the repair after a crash does (and that repair, too, takes the declared
    // key). Otherwise the index is refused and keeps its place in record order, and the next
    // open that can rebuild it does.
    std::function<std::string(const std::string& indexPath)> declaredKey;
    // Told of every such index: rebuilt with the declared key, or refused. Without it a refused
    // index is a corruption error (32) that names both keys, and a rebuilt one goes untold.
    std::function<void(const IndexKeyNotice&)> indexKeyNotice;
    // Told at every open of a table that hides whole records beyond its count, after the repair
    // of what dead writers left (a dead appender's records are cut there) and while no other
    // writer appends. Without it they are told only when an append is refused.
    std::function<void(const HiddenRecordsNotice&)> hiddenRecordsNotice;
    // Told of a fault of the program that the table refused (a text put into a field too
    // narrow for it: the program should have refused it in words, or shortened it visibly,
    // before the put). The windows' layer sends it to its modal driver, which names it in the
    // program's log and fails the test that reaches it. Without it the fault goes to the error
    // handler as a data width error (34).
    std::function<void(const std::string& what)> programFault;
    // The groups of tables the program changes together (changeset.h). A server that opens one of
    // their tables for writing first takes back the change a writer that died left unfinished.
    std::vector<ChangeGroup> changeGroups;
    // How long a change waits for a group's gate that another change or a reader holds, and a
    // reader for a change going on, before it gives up and says so.
    int changeGateWaitMilliseconds = 10000;
    // Whether every read of a shared server on a table of the groups takes the groups' gates
    // shared for the batch of reads it belongs to (changeset.h, "Reads in batches"): a program
    // whose windows read several tables as one switches it on for its whole run.
    bool readsUnderGates = false;
    // Told again and again while a change or a reader waits for a gate, and once when the wait
    // ends: the program lets its windows answer meanwhile and shows the wait once it lasts longer
    // than a moment. False gives the wait up (the clerk would rather not wait), as if it had run
    // out. Without it the wait only sleeps.
    std::function<bool(const GateWait&)> gateWaiting;
    // The most memory the keys of one index build may take, in bytes; 0: a quarter of the
    // machine's memory (at least 64 MB). The keys of a larger table are sorted in runs of as many
    // records as fit, which wait in a work file beside the index (keyruns.h) and are merged from
    // there.
    std::uint64_t indexBuildMemory = 0;
    // Asked after a table's files were opened, with the table's path: the German words why it may
    // not be used now (a reorganisation at another workstation holds its folder), empty when it
    // may. A refused open closes the files again and tells the words to the error handler as a
    // notice for the clerk (kSubCodeTableRefused), whose answer makes the open fail. Without it
    // every table may be opened.
    std::function<std::string(const std::string& tablePath)> openRefusal;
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
