#pragma once
// Support for the tests of the evaluation of received commissions: a scratch program folder
// whose data folder holds every commission table (tests/support/commissiondata.h), the
// program-wide state put back around each test, and writers of vouchers and insurer agreements.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/date.h"
#include "tests/support/scratchfolder.h"

namespace gui {
class Window;
}
namespace grid {
class Browser;
}
namespace prov {
class DTAPROVGESELLAUS;
}

namespace evaltest {

struct Voucher {
    std::string insurer;
    std::string line;
    double amount = 0;
    rt::Date paid;  // empty: not paid yet
    bool deleted = false;
};

class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& data() const { return data_; }
    // The program folder, ending in "/".
    std::string program() const { return folder_.string() + "/"; }
    // Appends the vouchers to ProvGB.dbf (indexes kept up to date); returns their records.
    std::vector<std::uint32_t> addVouchers(const std::vector<Voucher>& vouchers) const;
    // Appends insurer agreements to ProvSG.dbf: name as stored and the Provision flag.
    void addAgreements(const std::vector<std::pair<std::string, bool>>& rows) const;
    void removeTable(const std::string& fileName) const;
    static void processEvents();

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
    std::string data_;
};

// The evaluation window over the scratch tables, with the insurers Alsenia, Borsum and Corvin
// under agreement (Delmar without; Alsenia stored twice in different case).
class EvaluationWindowTest : public EvaluationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    prov::DTAPROVGESELLAUS& open();
    void period(const char* from, const char* to);
    // Clicks "Selektion starten".
    void start();
    grid::Browser& grid();
    std::vector<std::string> captions();

    prov::DTAPROVGESELLAUS* window_ = nullptr;
};

rt::Date day(int d, int m, int y);

}  // namespace evaltest
