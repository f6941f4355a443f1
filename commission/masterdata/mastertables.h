#pragma once
// Opening the commission tables the master-data windows work on: shared (or exclusive), with
// every index file the table declares, in declaration order, and the chosen order current at
// the top. A missing table is created first with its creator in mode "Voll", as every window
// does before it opens its table; a missing index file is built again.
//
// The opens are tried quietly: a table that another program holds exclusively (the scheme
// window holds TabSchem.dbf so) or that cannot be read answers false instead of reaching the
// runtime's error dialog, and the window says so in its own words (masterTableRefusal).

#include <string>
#include <string_view>
#include <vector>

#include "framework/commission/tablerewrite.h"
#include "platform/runtime/error.h"

namespace dbf {
class DbServer;
}

namespace prov {

// False (and the server closed) when the table or one of its index files cannot be opened.
bool openMasterTable(dbf::DbServer& server, const std::string& dataFolder,
                     std::string_view fileName, int order = 1, bool shared = true);

// Opens any table (of the main program too) shared, quietly: false when it is missing or
// cannot be opened.
bool tryOpenTable(dbf::DbServer& server, const std::string& path);

// Vertrag.dbf of the program folder, shared, with its nine indexes Vertrag.ntx … Vertrag9.ntx
// (Vertrag.ntx controlling), quietly. Returns the name of the file that could not be opened:
// "Vertrag.dbf", or the first index that is missing or cannot be read (the server is closed
// then); "" when every file opened. Nobody reads or writes the contracts with an index left
// out: a write would leave that index without the change, and the main program would seek
// with it. The caller tells the user the file (masterTableRefusal) and goes no further.
std::string openContractTable(dbf::DbServer& server, const std::string& programFolder);

// The message for a table that could not be opened; for an index file (".ntx"), that it is
// missing or cannot be read and how to build it again.
std::string masterTableRefusal(std::string_view fileName);
// The same, naming the other users logged in to the commission program (ProvUser.dbf of the
// data folder), who may be the ones holding the table.
std::string masterTableRefusal(std::string_view fileName, const std::string& dataFolder);

// While it lives, an error of the table layer (a lock or the append lock that another
// workstation holds, a file that cannot be opened, read or written) makes the failing operation
// answer false instead of ending the command or reaching the runtime's error dialog. The window
// looks at the results of its writes and says in its own words what was not saved.
class QuietTableErrors {
public:
    QuietTableErrors();
    ~QuietTableErrors();
    QuietTableErrors(const QuietTableErrors&) = delete;
    QuietTableErrors& operator=(const QuietTableErrors&) = delete;

    // Whether one of the errors was a lock held elsewhere.
    bool lockRefused() const { return lockRefused_; }
    // Whether a new row was refused because the table's file hides records beyond its count
    // (platform/dbf/hiddenrecords.h): no later attempt helps until the reorganisation took them
    // in (kHiddenRecordsRemedy says so).
    bool hiddenRecords() const { return hiddenRecords_; }

private:
    rt::ErrorHandler previous_;
    bool lockRefused_ = false;
    bool hiddenRecords_ = false;
};

// The message for a change that was not saved because the table's file hides records beyond
// its header's count: nothing saved, how many, and that this program's reorganisation takes them
// in (kHiddenRecordsRemedy). Empty when the file hides none.
std::string hiddenRecordsRefusal(const std::string& tablePath);

// The message for a change of the table that was not saved: held by another user (naming the
// other logged-in users), not written because the table's file (in the data folder) hides
// records (hiddenRecordsRefusal), or not written. What the user typed stays in the window.
std::string masterTableWriteRefusal(std::string_view fileName, const std::string& dataFolder,
                                    bool lockRefused);

// The folder of an open table's file, ending in "/" (empty without a file).
std::string tableFolder(const dbf::DbServer& server);

// "\r\nZur Zeit ebenfalls angemeldet: A, B" for the users other than the current one whose login
// flag is set in ProvUser.dbf; empty when there are none or the table cannot be read.
std::string otherUsersNote(const std::string& dataFolder);

// The declared index files of a commission table with their keys, in the data folder.
std::vector<fwc::RewriteIndex> masterIndexes(const std::string& dataFolder,
                                             std::string_view fileName);

}  // namespace prov
