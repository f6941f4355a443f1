#pragma once
// Another xBase program on the same table and indexes, keeping them as such programs do: it
// changes a record under that record's lock in the table file, and each index whose key changed
// under the write lock on byte 1,000,000,000 of that index file, raising the index's update
// counter with every change; it knows nothing of our change marker. Built from the engine's own
// table and index classes, driven by that protocol alone.

#include "platform/dbf/dbffile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbftest {

class OtherProgram {
public:
    OtherProgram(const std::string& table, const std::vector<std::string>& indexes);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    const std::vector<dbf::Field>& fields() const { return table_->fields(); }
    // Changes record recno as edit says (the record's bytes, flag first), waiting for the
    // record's lock and for each index's lock as long as another holds it (some seconds at
    // most). False when a lock stayed taken or an index lacked the record's old entry.
    bool change(std::uint32_t recno, const std::function<void(std::uint8_t* record)>& edit);
    // Appends a record, blank but for what fill puts into it, as such programs do: under the
    // table's append lock the record and the new count, then its key into each index under that
    // index's write lock. Its number, or nothing when a lock stayed taken or an index refused it.
    std::optional<std::uint32_t> append(const std::function<void(std::uint8_t* record)>& fill);

private:
    struct Index;
    std::unique_ptr<dbf::DbfFile> table_;
    std::vector<std::unique_ptr<Index>> indexes_;
};

}  // namespace dbftest
