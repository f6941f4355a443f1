#pragma once
// The keys a program declares for its index files, given to the table servers: an index file
// whose header holds another key (copied over from another table, written by another tool) is
// rebuilt with the declared key when the server can, or refused until it can; the clerk is told
// either way, naming the table and the index.

#include <string>
#include <vector>

#include "framework/tableschema.h"

namespace dbf {
struct IndexKeyNotice;
}

namespace fw {

// From now on every table server holds the indexes of these tables to their declared keys,
// found by the index file's name in any folder. A file name that two declarations give
// different keys is not checked. Told in a message box, a refused index once per run.
void holdIndexesToDeclaredKeys(const std::vector<schema::TableDecl>& tables);
// The same for a program's own tables and the tables of the other program it opens too
// (sharedtables.h).
void holdIndexesToDeclaredKeys(const std::vector<schema::TableDecl>& own,
                               const std::vector<schema::TableDecl>& othersOpened);

// The table servers check no declared keys any more (the program ends).
void releaseDeclaredKeys();

// The clerk's words for what became of an index with another key.
std::string indexKeyNoticeTitle(const dbf::IndexKeyNotice& notice);
std::string indexKeyNoticeText(const dbf::IndexKeyNotice& notice);

}  // namespace fw
