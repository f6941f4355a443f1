#pragma once
// Helpers of the commission table tests: a scratch program folder with its data folder, the
// table engine's switches as the program sets them, and small readers of tables.

#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbsettings.h"
#include "tests/support/scratchfolder.h"

namespace tablestest {

// A fresh program folder (removed afterwards) with its data folder "Prov/" (empty).
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& program() const { return program_; }
    const std::string& data() const { return data_; }
    std::string file(const std::string& name) const { return data_ + name; }
    bool exists(const std::string& name) const;

private:
    testsupport::ScratchFolder folder_{"prov"};
    std::string program_;
    std::string data_;
    dbf::DbSettings saved_;
};

// Every visible row of a table as field name (upper case) -> text (C trimmed, N as written by
// rt::ntrim, D yyyymmdd, L "T"/"F"), in the order of the index file (natural order when empty).
using Row = std::map<std::string, std::string>;
std::vector<Row> readRows(const std::string& path, const std::string& indexPath = {});

// Appends a row given as texts (C text, N number, D yyyymmdd, L "T"/"F"); marks it deleted
// when asked. The table's index files are not opened.
void appendRow(const std::string& path, const Row& values, bool deleted = false);

// The values of one field down the rows.
std::vector<std::string> column(const std::vector<Row>& rows, const std::string& field);

}  // namespace tablestest
