#pragma once
// Puts the reminder table built in a private work folder in place of the shared one.
//
// Memo.dbf and its three indexes are single files of the program folder that every
// workstation's memo pages read. The new set replaces the old one only when nobody has the
// table open, and in this order, so that no page ever reads a new table over old indexes and a
// table file is never half written:
//   0. Whatever stands at one of the four names and is no file of one name (a link, a FIFO, a
//      socket, a folder, a second name of another file) is set aside into the program folder's
//      set-aside folder and named (os::Folder::setAsideTold), never opened or renamed over.
//   1. The old Memo.dbf is opened exclusively and closed again; held elsewhere: Busy, nothing
//      touched.
//   2. The old Memo.ntx is moved into the work folder. While it is missing the set counts as
//      incomplete: the shell's memo command builds the data anew rather than show them.
//   3. The new Memo.dbf is renamed over the old one; refused (someone opened the table in the
//      meantime): the old Memo.ntx goes back, Busy.
//   4. The new Memo2.ntx and Memo3.ntx, then the new Memo.ntx, which completes the set.
// Every file operation goes through the table engine's file system.

#include <string>

namespace memo {

enum class Replacement {
    Replaced,
    Busy,    // the shared table is open elsewhere; the old data stay
    Failed,  // a file operation failed; see the message
};

struct ReplaceResult {
    Replacement outcome = Replacement::Failed;
    std::string message;
};

// workFolder holds Memo.dbf, Memo.ntx, Memo2.ntx and Memo3.ntx, closed; both folders end in
// "/" and lie on one file system.
ReplaceResult replaceMemoTable(const std::string& workFolder, const std::string& programFolder);

}  // namespace memo
