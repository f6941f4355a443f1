#pragma once
// Support for the insurer window's tests: a data folder of its own filled by the shared customer
// and contract data builders (Gesell.dbf with the contracts' insurers, each in "Sach", "LV" and
// "KV"), the own insurers' and agency tables as the schema makes them, the program folders
// pointed at it, the insurer classes registered, and the program-wide state put back afterwards.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/contractdata.h"
#include "tests/support/scratchfolder.h"

class DTAGESELL;

namespace dbf {
class DbServer;
}

namespace instest {

struct OwnInsurer {
    std::string gesnr;
    std::string gkurz;
    std::string gesell;
    std::string sparte;
};

class InsurerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the folder: customers, `contracts` contracts, the insurer list; own insurers in
    // GesellEi.dbf.
    void build(int contracts = 60, const std::vector<OwnInsurer>& own = {});
    // The insurer window as the main window makes it (no owner here), shown.
    DTAGESELL& openWindow(const rt::Value& page = {});
    void closeWindow();
    std::string file(const char* name) const { return folder_ + name; }

    // Rows of a table in natural order: the trimmed values of the field, deleted rows left out.
    std::vector<std::string> column(const char* table, const char* field) const;
    // A field of the agency record of the insurer and category, read through a table of its
    // own ("" when there is none).
    std::string agency(const std::string& gesell, const std::string& sparte,
                       const char* field) const;
    // Puts a row into GesellA.dbf.
    void addAgency(const std::vector<std::pair<std::string, rt::Value>>& fields) const;

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    DTAGESELL* window_ = nullptr;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

}  // namespace instest
