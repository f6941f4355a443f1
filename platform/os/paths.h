#pragma once
// Paths as the program stores them and as Linux needs them.
//
// The firm's settings and tables hold paths in the form the program was first written for:
// backslashes, a drive letter ("C:\Tarvik\Daten\"), names in any case. Every such path is read
// through nativePath(), joined with joinPath(), and looked up on disk with resolvePath(), which
// finds "TARVIK.INI" when the program asks for "Tarvik.ini". Every function of the os layer that
// takes a path accepts the stored form and applies these three itself.

#include <string>
#include <string_view>

#include "platform/folder/namecase.h"

namespace os {

// Maps a stored path to a Linux path, without touching the disk:
//  - every backslash becomes "/";
//  - a leading drive letter with colon ("C:", "c:") is replaced by the folder set for that
//    letter with setDriveRoot(), or dropped when none is set, so that "C:\Daten\x.dbf" becomes
//    "/Daten/x.dbf". A drive-relative path ("C:x") becomes a path relative to that folder, or a
//    plain relative path when no folder is set; a bare "C:" means the drive's root.
//  - anything else (also a UNC name "\\server\share", which becomes "//server/share") is kept.
// A path that is already native comes back unchanged, so applying it twice does no harm.
std::string nativePath(std::string_view stored);

// Joins a folder and a name with exactly one "/" between them; both may be in stored form.
// An empty folder gives the name, an empty name gives the folder unchanged. A name that begins
// with a separator is still taken as inside the folder ("C:/Daten/" + "/x.dbf" gives
// "/Daten/x.dbf"), as the program's own path joining did.
std::string joinPath(std::string_view folder, std::string_view name);

// The native path with every component that does not exist under its exact name replaced by the
// entry of its folder whose name equals it ignoring case (sameNameIgnoringCase). When several
// entries match, the one sorting first wins. Components from the first one that has no match on are
// kept as given, so a file that is about to be created keeps the case its creator gives. Relative
// paths stay relative.
std::string resolvePath(std::string_view path);

// The folder part of a native path ("" for a bare name, "/" for a name in the root) and the name.
std::string parentFolder(std::string_view path);
std::string fileName(std::string_view path);
bool isAbsolute(std::string_view path);

// The folder a drive letter stands for (see nativePath); an empty folder removes the mapping, a
// folder that is not absolute is refused (the mapping stays as it was).
// Returns the previous folder, so that a test can restore it.
std::string setDriveRoot(char driveLetter, std::string folder);

// The process's current folder, or "." when it cannot be determined (for example because it
// was removed).
std::string currentFolder();

// The folder that stands for the Windows folder of the old program (the home of "win.ini"):
// the folder set with setWindowsFolder() when there is one, else $XDG_CONFIG_HOME/tarvik, else
// $HOME/.config/tarvik. The default folder is created on first use (the program expects the
// Windows folder to exist). Returns it without a trailing "/".
std::string windowsFolder();
// Sets the folder windowsFolder() returns (tests use a scratch folder); an empty text returns
// to the default. Returns the previous setting.
std::string setWindowsFolder(std::string folder);

// Names are compared ignoring case by the one folding of platform/folder/namecase.h
// (os::sameNameIgnoringCase).

}  // namespace os
