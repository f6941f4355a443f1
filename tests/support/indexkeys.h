// An index file built on another key than its table declares (copied over from another table, or
// written by another tool), for the tests of the programs that must mend it, and the key a file
// holds afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/value.h"

namespace testsupport {

// Appends one record per row, its two texts into the two fields named, and builds the index on
// `key`.
inline void appendAndIndexOn(const std::string& table,
                             const std::pair<std::string, std::string>& fields,
                             const std::vector<std::pair<std::string, std::string>>& rows,
                             const std::string& index, const std::string& key) {
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table));
    for (const auto& [first, second] : rows) {
        ASSERT_TRUE(server.append());
        ASSERT_TRUE(server.fieldPut(fields.first, rt::Value(first)));
        ASSERT_TRUE(server.fieldPut(fields.second, rt::Value(second)));
    }
    ASSERT_TRUE(server.createIndex(index, key));
}

// The key expression an index file's header holds.
inline std::string storedIndexKey(const std::string& index) {
    auto file = dbf::realFileSystem().open(index, dbf::OpenMode::ReadOnly);
    return dbf::NtxIndex::readKeyInfo(*file).expression;
}

}  // namespace testsupport
