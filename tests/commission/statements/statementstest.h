#pragma once
// Support for the tests of the insurer commission statements: a scratch program folder whose
// data folder holds every commission table (made by the program's own creators), the
// program-wide state as the program sets it (line groups, user name, an administrator logged
// in, a fixed today), and writers and readers of vouchers, accounts and insurer agreements.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/grid/browser.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace gui {
class Window;
}

namespace statementstest {

// A date given day first, as the windows show it.
inline rt::Date day(int d, int m, int y) {
    return rt::makeDate(y, m, d);
}

// One voucher as a test writes it; texts in plain form.
struct VoucherRow {
    std::uint32_t id = 0;
    std::string gesell;
    std::string sparte;
    std::string belegNr;
    rt::Date gesDatum;
    rt::Date eingangDat;
    rt::Date zahlDatum;
    double provBetrag = 0;
    double provStoRes = 0;
    double provSumme = 0;
    bool zuOrdnung = false;
    double zuOrdW = 0;
    std::string ktoBezeich;
    int konto = 0;
    std::string bemerkung;
    rt::Date created;  // UDatumNeu
};

class StatementsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data folder, ending in "/".
    const std::string& data() const { return data_; }
    std::string dataFile(std::string_view name) const { return data_ + std::string(name); }
    static void processEvents();

    // Appends a voucher (AbsBelegID from its id, ZuOrdF = ProvBetrag - ZuOrdW); its record.
    std::uint32_t addVoucher(const VoucherRow& row) const;
    void addAccount(int konto, std::string_view designation, bool main) const;
    void addAgreement(std::string_view insurer, bool provision) const;

    // A field of ProvGB.dbf's record; the plain text of a scrambled field.
    rt::Value voucherField(std::uint32_t record, std::string_view field) const;
    std::string plainVoucherField(std::string_view field, std::uint32_t record) const;
    std::uint32_t voucherRows() const;
    // Whether a second server on ProvGB.dbf gets the lock of the record (and lets it go again).
    bool voucherLockable(std::uint32_t record) const;

    // The voucher ids a window's grid lists, top to bottom.
    template <class VoucherWindow>
    static std::vector<int> listedIds(VoucherWindow& window) {
        std::vector<int> ids;
        grid::Browser* grid = window.BBBELEGE();
        for (int row = 1; row <= grid->rowCount(); ++row)
            ids.push_back(std::stoi(grid->cellText(row, 1)));
        return ids;
    }

    const rt::Date today_ = rt::makeDate(2026, 5, 14);

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
    std::string data_;
    std::unique_ptr<rt::FixedClock> clock_;
    std::unique_ptr<rt::ScopedClock> useClock_;
};

}  // namespace statementstest
