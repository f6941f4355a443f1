#pragma once
// The engine's full check of a table, its memo file and indexes, for tests (the crash tests
// above all) and for diagnosing files:
//
//   - the table opens, and its file ends after the last counted record (bytes beyond the count
//     are reported: another xBase program might count them);
//   - every memo a live record names lies inside the memo file and has its end mark;
//   - every index is structurally sound (NtxIndex::validate), its key compiles against the table,
//     and it holds each record 1 .. count exactly once, with the key the record computes now, and
//     nothing beyond the count. A unique index may lack a record whose key another record holds.
//
// Reads only; opens every file read-only through fs (the real file system when null).

#include "platform/dbf/fileio.h"

#include <string>
#include <vector>

namespace dbf {

// The problems found, one text each (at most a handful per file); empty when all is sound.
std::vector<std::string> validateTable(const std::string& tablePath,
                                       const std::vector<std::string>& indexPaths,
                                       FileSystem* fs = nullptr);

}  // namespace dbf
