#pragma once
// The folder a file act of either program works in, reached as the table engine reaches the
// tables there: a folder the office holds open for the run (dbf::DbSettings::officeFolders, the
// held office of framework/officefolders.h) as it is held, a folder below one of them walked from
// the nearest without following a link at any step ("Texte/Kunden"), any other folder (one the
// clerk chose: an export or PDF target, the clerk's own letters) as the system names it. Every help
// page, counter, template, cover letter, data file, working list, work folder and log the programs
// write or read is reached through here and then acted on through the folder's handle (os::Folder),
// never by its path.
//
// Also the files the clerk names by path (a document, a mail text, a chosen file): read whole
// within a limit through their folder, the name itself never followed when it is a link and
// never waited on when it is a FIFO.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder/folder.h"

namespace fw {

// The folder at folderPath (absolute or relative to the working folder, with or without a
// closing "/"); nothing when it cannot be reached (why says why in German).
std::optional<os::Folder> officeFolder(std::string_view folderPath, std::string* why = nullptr);
// The same, each missing folder below the office folder made on the way (a new installation's
// "Texte/Kunden"); a folder outside the office is never made.
std::optional<os::Folder> officeFolderMade(std::string_view folderPath, std::string* why = nullptr);

// A file's folder, held, and its name there.
struct FolderEntry {
    os::Folder folder;
    std::string name;
};
// The folder of the file at path (as officeFolder reaches it) and the file's name; nothing when
// the folder cannot be reached or the path names no plain entry (why says why).
std::optional<FolderEntry> entryAt(std::string_view path, std::string* why = nullptr);

// The bytes of the regular file at path, of one name and at most limit bytes, read through its
// folder without following a link at its name and without waiting; nothing when it cannot be
// read (why says why in German: missing, a link, no ordinary file, too large …), missing set
// when nothing stands there.
std::optional<std::string> readFileAt(std::string_view path, std::size_t limit,
                                      std::string* why = nullptr, bool* missing = nullptr);

}  // namespace fw
