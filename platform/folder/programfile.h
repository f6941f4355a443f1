#pragma once
// A program file opened to be started: the one way from a program's path to the file that runs.
//
// The file is opened once, read only, and what is started later is that open file (or the bytes
// read from it), never the path again, so that nothing exchanged at the path after the opening is
// started in its stead. No symbolic link is followed on the way: a path in or below a folder the
// program holds (heldfolders.h) is reached through that folder as held and each step below it
// without a link; any other path from the root without a link at any step. Each name is taken as
// the folder spells it (heldfolders.h spelledIn: the name itself, else the one entry equal to it
// ignoring case), as the names stored by the office's programs need. Where a link stands on
// the way, at the program's own name or at a folder before it, nothing is opened: the caller gets
// the link and the path its words name, and decides whether that path is to be opened in turn
// (nothing beyond the link has been looked at).

#include <memory>
#include <string>
#include <string_view>

#include "platform/folder/folder.h"

namespace os {

struct OpenedProgram {
    // The regular file, open to read, close-on-exec.
    FileHandle file;
    // The folder it stands in, held open: the program's working folder.
    std::shared_ptr<const Folder> folder;
    // The path it was opened at, each name as its folder spells it (before: the path asked for).
    std::string path;
    // Whether this process may start it: it may execute the file, and the file system it lies on
    // allows programs to be started from it.
    bool executable = false;
    // Why nothing was opened: Missing (also where a step before it is no folder), Link,
    // NotRegular, NotPlainName (no absolute path of plain names), System (error).
    EntryProblem problem = EntryProblem::None;
    int error = 0;
    // Link: the symbolic link met on the way, and the path its words lead to with the rest of
    // the path after it, "." and ".." steps taken as written.
    std::string link;
    std::string leadsTo;

    explicit operator bool() const { return file.valid(); }
};

// The program file at the absolute path, by the rules above.
OpenedProgram openProgramFile(std::string_view path);

}  // namespace os
