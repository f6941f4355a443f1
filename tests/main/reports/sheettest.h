#pragma once
// Support for the data sheet's tests: a folder of the shared test data (customers, contracts
// over every line with their detail rows), the clock fixed on 12 December 2026, servers over
// the customers and contracts as a contract list holds them, and the sheet of a contract run
// into the device's recorder.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/rpprinter.h"
#include "main/reports/rptvertrag.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/pagetarget.h"
#include "platform/runtime/clock.h"
#include "tests/support/contractdata.h"
#include "tests/support/scratchfolder.h"

namespace sheettest {

using Row = std::map<std::string, std::string>;

// Every text of a page, one per line, in drawing order.
std::string textOf(const report::Page& page);

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(std::string_view name) const { return folder_ + std::string(name); }

    // The first contract of the test data of this line.
    const testdata::Contract& contractOf(std::string_view line) const;
    // Changes fields of a contract row (N a number, D "yyyymmdd", L "T"/"F", memos as text).
    void change(int contractNumber, const Row& values);
    // Appends a row to a table of the folder with every declared index open.
    void add(std::string_view table, const Row& values);

    // The servers on the contract's customer and on the contract, as a contract list gives them.
    void position(const testdata::Contract& c);
    // The contract's sheet (all: every contract of its customer from it on) into a recorder.
    report::Recorder print(const testdata::Contract& c, bool all = false,
                           const std::function<void(fw::RPPRINTER&)>& setUp = {});

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::vector<testdata::Contract> contracts_;
    dbf::DbServer address_;
    dbf::DbServer contractServer_;
    rt::FixedClock clock_{rt::makeDate(2026, 12, 12), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// Centimetres of device units.
double cm(int units);

}  // namespace sheettest
