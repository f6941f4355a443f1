// The allocation reads the commission scheme while another workstation saves it: two processes
// on one data folder. Every load of the allocation opens the scheme without an error and
// proposes every contract's rates from one whole scheme, the old one or one of those saved.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "tests/support/schemesaves.h"

namespace {

using allocationtest::LoadedAllocationTest;

constexpr int kSchemeShareContracts = 5;

// A scheme for the contracts' line "Hausrat" with the agency percentage `rate` for the risk keys
// 1 … rows, in the order given (keys beyond `rows` have no row, and no proposal); a row of
// another insurer before each, so that each scheme puts its rows at other record numbers.
std::unique_ptr<grid::ArrayServer> schemeShareRows(double rate, int rows, bool reversed) {
    prov::SchemeRows values;
    for (int n = 1; n <= rows; ++n) {
        const std::string risk = std::to_string(reversed ? rows + 1 - n : n);
        for (const char* insurer : {"Beta", "Alpha"}) {
            std::vector<rt::Value> row = {rt::Value(insurer), rt::Value("Hausrat"), rt::Value(risk),
                                          rt::Value("")};
            for (int p = 0; p < 10; ++p) row.emplace_back(p == 0 ? rate : 1.0);
            row.emplace_back(prov::schemeKey(insurer, "Hausrat", risk));
            values.push_back(row);
        }
    }
    return std::make_unique<grid::ArrayServer>(prov::schemeFields(), values);
}

// The agency percentage the allocation proposes for each contract, by contract number.
std::vector<double> proposedRates(prov::ALLOCATION& allocation) {
    std::vector<double> rates(kSchemeShareContracts, -1);
    grid::ArrayServer& open = *allocation.OSRVOFFEN();
    for (open.goTop(); !open.eof(); open.skip()) {
        const int vnr = int(open.fieldGet("V_Nr").asNumber());
        if (vnr >= 1 && vnr <= kSchemeShareContracts)
            rates[std::size_t(vnr - 1)] = open.fieldGet("AGProvP").asNumber();
    }
    return rates;
}

using AllocationSchemeShare = LoadedAllocationTest;

// Another workstation loads the allocation of a voucher again and again, as opening the
// allocation window does, and between the loads reads the scheme's rates for the contracts as
// each load does, while this one saves the scheme twenty times: every load and read finds every
// table, reaches the handler with nothing, and proposes the rates of one whole scheme.
TEST_F(AllocationSchemeShare, ALoadWhileAnotherProgramSavesTheSchemeProposesFromOneWholeScheme) {
    agreement("V100", true, "Schema 1");
    std::vector<allocationtest::ContractSpec> specs;
    for (int n = 1; n <= kSchemeShareContracts; ++n)
        specs.push_back({.vnr = n, .netto = 100, .risk = std::to_string(n)});
    contracts(specs);
    auto old = schemeShareRows(10, kSchemeShareContracts, false);
    testsupport::saveSchemeUntilFree(data(), *old);
    auto fewer = schemeShareRows(20, 3, true);
    auto more = schemeShareRows(30, kSchemeShareContracts, true);
    const std::vector<std::vector<double>> wholeSchemes{
        {10, 10, 10, 10, 10}, {20, 20, 20, 0, 0}, {30, 30, 30, 30, 30}};
    int reads = 0;
    testsupport::readWhileSavingScheme(
        program(), data(),
        [&] {
            std::vector<double> rates;
            if (reads++ % 8 == 0) {
                // The allocation window's load: every table, every candidate's proposal.
                prov::ALLOCATION allocation(7, "Alpha", 1000);
                allocation.VERMITTLERLADEN(data());
                dbf::DbServer lines;
                if (!prov::openMasterTable(lines, data(), "TabProZ.dbf") ||
                    !allocation.VERTRAEGEAUFNEHMEN(program(), data(), lines))
                    return 2;
                rates = proposedRates(allocation);
            } else {
                // The scheme alone, read as the load reads it for each contract.
                dbf::DbServer scheme;
                if (!prov::openSchemeTable(scheme, data(), /*exclusive=*/false)) return 2;
                for (int n = 1; n <= kSchemeShareContracts; ++n) {
                    rates.push_back(prov::ERMITTELNPROVISION(scheme, rt::Symbol("SCHEMA 1"),
                                                             "Alpha", "Hausrat", std::to_string(n),
                                                             0, 100)
                                        .AGProvP);
                }
            }
            if (std::find(wholeSchemes.begin(), wholeSchemes.end(), rates) == wholeSchemes.end())
                return 4;
            return 0;
        },
        {fewer.get(), more.get()}, 20,
        "2: a table could not be opened, 4: rates of no whole scheme");

    prov::ALLOCATION& last = loadAllocation(7, "Alpha", 1000, {});
    EXPECT_EQ(proposedRates(last), (std::vector<double>{30, 30, 30, 30, 30}));
}

}  // namespace
