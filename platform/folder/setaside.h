#pragma once
// What was set aside, told once to the one listener of the program.
//
// Wherever the programs make or write a file under a name they own (the table engine's work
// files, indexes and markers; a help page, a counter, a template) and find something else there
// (a symbolic link, a FIFO, a socket, a folder, a second name of another file), they move it
// into the folder's set-aside folder (Folder::setAside) instead of writing through it, and tell
// it here. The listener is the program's: its start installs a message box
// (framework/setasidenotice.h), a long run gathers what it is told into one box, and without a
// listener nothing is told.

#include <sys/stat.h>

#include <functional>
#include <string>

namespace os {

struct SetAsideNotice {
    std::string path;  // full paths
    std::string movedTo;
    std::string why;  // German words: what stood there ("eine symbolische Verknüpfung")
    // Only a copy went aside (a change marker that named files elsewhere); the file itself
    // stays where it was.
    bool copyKept = false;
    // It was opened and looked at before it went aside (a journal of changes found not to be
    // the program's): nothing it says was done, nothing was written into it.
    bool opened = false;
};

using SetAsideListener = std::function<void(const SetAsideNotice&)>;

// Makes listener the one that is told from now on (none: nothing is told) and returns the one
// it replaces, so that a caller can put that back.
SetAsideListener listenToSetAside(SetAsideListener listener);
// Whether anyone listens.
bool setAsideIsHeard();
// Tells the listener, when there is one.
void tellSetAside(const SetAsideNotice& notice);

// The German words for what stands at a name where the program makes its own file, as the
// entry is (a link not followed): "eine symbolische Verknüpfung", "ein Ordner", "ein zweiter
// Name einer anderen Datei", "eine Datei" (a regular file of one name), else (a FIFO, a socket,
// a device) "keine gewöhnliche Datei".
std::string standingWords(const struct stat& entry);

}  // namespace os
