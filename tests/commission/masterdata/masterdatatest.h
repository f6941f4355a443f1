#pragma once
// Support for the tests of the commission master data: a scratch program folder per test whose
// data folder Prov/ holds every commission table (made by the program's own creators), the
// program-wide state put back before and after, and helpers that read and write table rows.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace mdtest {

namespace fs = std::filesystem;

class MasterDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder and the data folder, each ending in "/".
    const std::string& program() const { return program_; }
    const std::string& data() const { return data_; }
    std::string dataFile(std::string_view name) const { return data_ + std::string(name); }

    // A field of every visible row of a data-folder table, in record order (texts trimmed at
    // the end).
    std::vector<rt::Value> column(std::string_view table, std::string_view field) const;
    std::vector<std::string> texts(std::string_view table, std::string_view field) const;
    // The number of visible rows / of all records of a data-folder table.
    int liveRows(std::string_view table) const;
    int allRecords(std::string_view table) const;
    // Appends a row to a data-folder table through its declared indexes.
    std::uint32_t addRow(std::string_view table,
                         const std::vector<std::pair<std::string, rt::Value>>& values) const;

    // Logs in a user who holds exactly these rights kinds ("FR", "FW", ...) of one area.
    void grantOnly(std::string_view area, const std::vector<std::string>& kinds) const;

    static void processEvents();

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    std::string program_;
    std::string data_;
};

}  // namespace mdtest
