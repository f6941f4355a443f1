#pragma once
// Support for the tests of the broker window: a data folder filled by the shared customer and
// contract builders (Vermitt.dbf holds the sample broker and V100, V101, V102), the tables the
// broker window's pages read built by the schema's own builders, the program folders pointed at
// it, the classes the window names registered, and the program-wide state put back afterwards.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

class DTAVERMITTLER;
class TABVERMITTLER1;

namespace brokertest {

using Fields = std::map<std::string, rt::Value>;

class BrokerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The broker window as the main window makes it (owner: none here), shown.
    DTAVERMITTLER& openWindow(const rt::Value& startPage = {});
    void closeWindow();
    // The broker page of the open window (selected first).
    TABVERMITTLER1& page();

    std::string file(const char* name) const { return folder_ + name; }
    // Appends a row to a table of the folder (its indexes of the schema kept).
    std::uint32_t append(const std::string& table, const Fields& fields);
    // Sets fields of the Vermitt.dbf row with that broker number.
    void setBroker(const std::string& number, const Fields& fields);
    // A field of the broker with that number, read through a table of its own.
    rt::Value broker(const std::string& number, const char* field) const;
    std::string brokerRaw(const std::string& number, const char* field) const;

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::vector<testdata::Customer> customers_;
    std::vector<testdata::Contract> contracts_;
    testdata::ContractDataSpec spec_;
    DTAVERMITTLER* window_ = nullptr;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

}  // namespace brokertest
