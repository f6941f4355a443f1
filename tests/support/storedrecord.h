// One record as another workstation reads it from the file: the record whose key the index
// finds, each field as its bytes stand in the table (a memo field's block number included), so
// that a test sees any change a program made to it.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"

namespace testsupport {

// Empty when the table, the index or the key is not there.
inline std::vector<std::string> storedRecord(const std::string& table, const std::string& index,
                                             const std::string& key) {
    std::vector<std::string> fields;
    dbf::DbServer reader;
    if (!reader.open(table) || !reader.setIndex(index) || !reader.seek(rt::Value(key)))
        return fields;
    for (int i = 1; i <= reader.fCount(); ++i) fields.push_back(reader.fieldGetRaw(i));
    return fields;
}

}  // namespace testsupport
