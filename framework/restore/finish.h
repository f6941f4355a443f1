#pragma once
// A program's start, before it opens a table, finishes a restore that died. It looks into the
// office's data folders (officefolders.h) and the folders their journals name below them, each
// opened without following a symbolic link, and reads there each folder's journal and undo list
// (journal.h, undo.h), checked whole (check.h):
//
//   any list refused, or a data folder that is a link ──▶ none is acted on: each list goes
//       aside in its folder and the user is told once which and why;
//   before the commit point ──▶ each folder's undo list is carried out; the work files its
//       journal names go aside (the restore is undone: the data are as before it);
//   after it ──▶ the index run of every folder's journal follows behind a progress dialog that
//       says why the start takes longer; an index that cannot be built is named.
//
// Then each folder's staging and set-aside folders are removed (or named with their size where
// they cannot be), its lists go, and the program folder's journal last: a start killed in the
// index run runs it again next time. A list that cannot be carried out for good (a file that
// cannot be put back but for another program holding it) goes aside, named, with the files it
// could not put back kept where no restore empties them. Files moved on a list's word are named
// in one box of a few lines, the files in its list, and the backup log says what became of the
// restore (log.h).

#include "framework/officefolders.h"
#include "framework/restore/journal.h"

namespace dbf {
class FileSystem;
}
namespace gui {
class Window;
}

namespace fw {

class LeftRestore {
public:
    // journal: the program folder's journal, taken; nullptr when there is none.
    LeftRestore(dbf::FileSystem& fs, const OfficeFolders& office, RestoreJournal* journal)
        : fs_(fs), office_(office), journal_(journal) {}

    RestoreJournal::LeftOver finish(gui::Window* owner);

private:
    dbf::FileSystem& fs_;
    const OfficeFolders& office_;
    RestoreJournal* journal_;
};

// The start of either program: finishes what a restore that died left, through the program
// folder's journal, or without one undoes what undo lists of the data folders name. A list that
// fails its checks is set aside and told in a warning box without owner; when a file could not
// be put back, an error box says so, once; the answer is then false.
bool finishInterruptedRestoreAtStart(const OfficeFolders& office);

}  // namespace fw
