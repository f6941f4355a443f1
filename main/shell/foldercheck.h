#pragma once
// The check of the program folder before start-up writes anything: a folder the program cannot
// write into (read-only, no right to write, a full disk) would otherwise meet the user as one
// error dialog after another, each table and settings file on its own. The check tells the user
// once, in German, which folder it is and what to do, and the program ends without having
// changed anything.

#include <string>

namespace shell {

struct FolderCheck {
    enum Trouble { None, ReadOnly, DiskFull, Other };
    Trouble trouble = None;
    int osCode = 0;  // the operating-system code of the failure (5, 112 ...), 0 without one
};

// Writes a small file into the folder through the table engine's file system (the one the
// tables are written through) and removes it again.
FolderCheck checkProgramFolder(const std::string& folder);

// The title and text of the message for a folder that failed the check.
std::string folderCheckTitle(const FolderCheck& check);
std::string folderCheckText(const FolderCheck& check, const std::string& folder);

}  // namespace shell
