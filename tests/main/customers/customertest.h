#pragma once
// Support for the tests of the customer window: a data folder of its own filled by the shared
// customer data builder, the program folders pointed at it, the classes the window names
// registered, and the program-wide state put back afterwards.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

class DTAADRESS;
class TABADRESS1;

namespace custtest {

class CustomerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the folder; call first in the test (or let openWindow fill 30 customers).
    void build(int customers, bool selection = false);
    // A customer window as the main window makes it (owner: none here), shown.
    DTAADRESS& openWindow(bool selection = false);
    void closeWindow();
    // The texts folder below the folder, with its folder of customer letters, named in PATH and
    // PATHTEXTE as the program's start names it.
    void useTextsFolder();
    TABADRESS1& page() const;
    std::string file(const char* name) const { return folder_ + name; }
    // A field of the record with that number, read through a table of its own.
    std::string field(const std::string& number, const char* name) const;
    rt::Value value(const std::string& number, const char* name) const;

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::vector<testdata::Customer> customers_;
    DTAADRESS* window_ = nullptr;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::string previousWindows_;
};

}  // namespace custtest
