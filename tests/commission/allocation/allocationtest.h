#pragma once
// Support for the allocation tests: a scratch program folder with the main program's contract
// table (no contracts of the builder's own) and every commission table, and small helpers that
// add the rows a case needs through the tables' own indexes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commission/allocation/allocation.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace allocationtest {

using Fields = std::vector<std::pair<std::string, rt::Value>>;

struct ContractSpec {
    int vnr = 0;
    std::string insurer = "Alpha";
    std::string line = "Hausrat";
    std::string broker = "V100";
    std::string state = "Eigen";
    double netto = 0;
    double bewSumme = 0;
    std::string risk;
    std::string zahlweise = "1/1";
};

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string program() const { return folder_.string() + "/"; }
    std::string data() const { return folder_.string() + "/Prov/"; }

    // Appends a row to a table of the data folder, its indexes kept; returns the record number.
    std::uint32_t appendRow(const std::string& table, const std::vector<std::string>& indexes,
                            const Fields& fields) const;
    // Contracts in Vertrag.dbf; returns the record number of each, in order.
    std::vector<std::uint32_t> contracts(const std::vector<ContractSpec>& specs) const;
    void agreement(const std::string& broker, bool provision, const std::string& scheme) const;
    // A scheme row; vProvP: the broker percentages of schemes 1 to 9 (missing ones 0).
    void schemeRow(const std::string& insurer, const std::string& line, const std::string& risk,
                   double agProvP, const std::vector<double>& vProvP) const;
    void link(const std::string& insurer, const std::string& linked) const;
    // A voucher of the insurer (stored scrambled); returns its record number.
    std::uint32_t voucher(int belegId, const std::string& insurer, double provSumme,
                          double provBetrag, const std::string& sparte = "Sach") const;
    // An allocation line of a voucher for a contract.
    std::uint32_t line(int belegId, std::uint32_t vRecord, int vnr, const Fields& more = {}) const;
    // Marks exactly these contract states active in TabVF.dbf.
    void activeStates(const std::vector<std::string>& states) const;

    // Reads a field of a record of a table in the program or data folder.
    rt::Value field(const std::string& path, std::uint32_t recno, const std::string& name) const;
    // Record numbers of the visible lines of a voucher in TabProZ.dbf.
    std::vector<std::uint32_t> linesOf(int belegId) const;

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
};

// An allocation read from the tables, without a window, and the voucher's lines it works on.
class LoadedAllocationTest : public AllocationTest {
protected:
    void TearDown() override;

    // Reads the allocation of a voucher afresh; what an earlier read held is closed first.
    prov::ALLOCATION& loadAllocation(int belegId, const std::string& insurer, double payout,
                                     const std::vector<std::string>& states);
    // Saves the allocation against ProvGB.dbf, opened on first use.
    prov::SaveOutcome saveAllocation(double tolerance);
    void closeTables();

    // Stands on the row of the contract number; a failure when there is none.
    static bool goToContract(grid::ArrayServer& table, int vnr);
    // Writes a value into a contract's row as the grid does, then lets the rules follow.
    prov::EditOutcome edit(grid::ArrayServer& table, int vnr, std::string_view field,
                           const rt::Value& value);

    std::unique_ptr<prov::ALLOCATION> allocation_;
    dbf::DbServer lines_;
    dbf::DbServer vouchers_;
};

}  // namespace allocationtest
