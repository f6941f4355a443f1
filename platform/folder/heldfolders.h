#pragma once
// The folders the program holds open for its run, and the one way from a path to its folder.
//
// A start holds the office's folders once (framework/officefolders.h): the program folder and
// an address folder apart as the clerk chose them (either may be a link the clerk confirmed),
// and the folders the program keeps below the program folder. Every file act that is handed a
// path (the table engine, the settings files, a letter read or written by its path) finds the
// folder of that path here, and acts through it:
//
//   - a folder held is taken as it is held, without a walk: a "Prov" exchanged for a link after
//     the start is not followed, its files stay those of the folder held;
//   - a folder below one held is reached from the nearest, no link followed at any step (a link
//     between is refused, ELOOP);
//   - any other folder lies outside the office (the clerk's own settings folder, a folder the
//     clerk chose) and is opened as the system names it, links included.
//
// Paths are compared as written, after "." steps and repeated "/" are taken out and a ".." step
// has taken back the step written before it (so "Texte/../Prov" is the "Prov" held, whatever
// "Texte" has become); a relative path is taken in the working folder. A ".." that would take a
// path out of every folder held it was in ("Texte/../../anderswo", "../anderswo" in the program
// folder) is refused: no folder, errno EACCES.
// What a name from a file of the office means before it reaches a file act is decided above this
// level (framework/namedplaces.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder/folder.h"

namespace os {

// A folder held open, and the absolute path the program names it by.
struct HeldFolder {
    std::string path;
    std::shared_ptr<const Folder> folder;
};

// Makes `folders` those held from now on (none: every folder as the system names it) and
// returns those it replaces, so that a caller can put them back.
std::vector<HeldFolder> holdFolders(std::vector<HeldFolder> folders);
// Holds one more folder (one the program made after the start), or holds it anew under its path.
void holdFolder(HeldFolder folder);
// The folders held now.
std::vector<HeldFolder> heldFolders();

// The nearest folder held that the folder at `folderPath` is or lies below, and the steps from
// there ("" for the folder itself, else plain names joined by "/"); no folder for a folder outside
// the office. climbed: a ".." takes the path out of the folders held (no folder then).
struct HeldPlace {
    std::shared_ptr<const Folder> held;
    std::string below;
    bool climbed = false;
};
HeldPlace heldPlaceOf(std::string_view folderPath);

// The folder at `folderPath` ("" the working folder) by the rules above; nullptr when it cannot
// be opened or is refused (errno says why; why, when given, in German).
std::shared_ptr<const Folder> folderAt(std::string_view folderPath, std::string* why = nullptr);

// The same, each missing folder below a folder held made on the way (a new installation's
// "Texte/Kunden"); a folder outside the office is never made.
std::shared_ptr<const Folder> folderMadeAt(std::string_view folderPath, std::string* why = nullptr);

// A file's folder, found by folderAt, and its name there.
struct FileInFolder {
    std::shared_ptr<const Folder> folder;  // nullptr: see folderAt
    std::string name;
};
// The folder of the file at `path` and the file's name there (the part after the last "/"; a
// name that is no plain name gets no folder, errno EINVAL).
FileInFolder fileAt(std::string_view path, std::string* why = nullptr);

// The name as the folder spells it: the name itself when an entry stands under it, else the
// entry that equals it ignoring case (sameNameIgnoringCase; of several, the first in sorted
// order), else the name as given (a file about to be made keeps the case its maker gives).
std::string spelledIn(const Folder& folder, std::string_view name);

}  // namespace os
