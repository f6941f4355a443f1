#pragma once
// Support for the tests of the broker settlement: a scratch program folder per test whose
// "Prov/" holds every commission table (made by the program's creators), the main program's
// Vermitt.dbf and firm settings (Steuer.dbf) beside it, today fixed at 15.06.2026, the
// administrator logged in, and helpers that write agreements, vouchers and allocation lines as the
// program stores them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/recordingdesktop.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace settlementtest {

// One allocation line of TabProZ.dbf.
struct Line {
    std::string broker;
    std::string line = "Leben";  // Verssparte
    double commission = 0;       // VProvW
    int voucher = 1;             // BelegID
    bool zahlung = false;
    int abrechId = 0;
    std::string name = "Kunde";  // Nname
    double percent = 0;          // VProvP
    double bewSumme = 0;         // BewSumme, the base of a valuation line
    double netto = 0;            // Netto, the base of any other line
};

class SettlementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return folder_; }
    // The data folder, ending in "/".
    const std::string& data() const { return data_; }
    std::string table(const std::string& name) const { return data_ + name; }

    static rt::Date today() { return rt::Date::fromYmd(2026, 6, 15); }

    // A row of ProvSV.dbf.
    void addAgreement(const std::string& broker, bool provision, double percent, double cap,
                      double balance) const;
    // A voucher of ProvGB.dbf with the payment date (empty: unpaid).
    void addVoucher(int id, rt::Date paidOn) const;
    // Appends the lines to TabProZ.dbf; returns the record number of the first.
    std::uint32_t addLines(const std::vector<Line>& lines) const;
    // A booked settlement row of TabProA.dbf.
    void addSettlement(int id, const std::string& broker, int number) const;
    // The firm settings of the main program (Steuer.dbf of the program folder): letterhead lines
    // and address.
    void setFirm(const std::string& name, const std::string& street, const std::string& postcode,
                 const std::string& town) const;
    // A broker of the main program's Vermitt.dbf.
    void addBroker(const std::vector<std::pair<std::string, std::string>>& fields) const;

    // Opens a commission table shared with its indexes, order 1, at the top.
    void openTable(dbf::DbServer& server, const std::string& file) const;
    // A field of a record (C fields trimmed on the right).
    rt::Value field(const std::string& file, std::uint32_t record, const std::string& name) const;
    int visibleRows(const std::string& file) const;

    static void processEvents();

    os::RecordingDesktop desktop_;

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::string data_;
    std::filesystem::path previousFolder_;
    std::unique_ptr<rt::FixedClock> clock_;
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
};

}  // namespace settlementtest
