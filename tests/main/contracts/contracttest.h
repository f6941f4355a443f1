#pragma once
// Support for the contract tests: a data folder of their own with the tables the schema's
// builders make, the program folders pointed at it, the clock fixed, the framework's control
// classes registered, and small writers and readers for the rows a case needs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

class QWidget;

namespace dbf {
class DbServer;
}  // namespace dbf

namespace ctrtest {

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the schema's builders of these tables in full mode ("VERTRAGDBF", ...).
    void buildTables(std::initializer_list<std::string_view> builders);
    std::string file(std::string_view name) const { return folder_ + std::string(name); }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// Appends a record with the values by field name (N a number, D "yyyymmdd", L "T"/"F"),
// commits it and releases its lock. Returns its record number.
std::uint32_t appendRow(dbf::DbServer& s, const std::map<std::string, std::string>& values);
// Every visible row's trimmed values of one field, in the server's order.
std::vector<std::string> column(dbf::DbServer& s, std::string_view field);

}  // namespace ctrtest
