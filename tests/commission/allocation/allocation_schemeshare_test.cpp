// The allocation reads the commission scheme while another workstation saves it: two processes
// on one data folder. Every load of the allocation opens the scheme without an error and
// proposes every contract's rates from one whole scheme, the old one or one of those saved.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/error.h"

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

class AllocationSchemeShare : public LoadedAllocationTest {
protected:
    // Saves until the scheme is no longer in use elsewhere, as the clerk would press "OK"
    // again after the message; fails the test on any other answer.
    void saveScheme(grid::ArrayServer& rows) {
        for (int tries = 0;; ++tries) {
            const std::string refusal = prov::saveSchemeTable(data(), rows);
            if (refusal.empty()) return;
            ASSERT_NE(refusal.find("anderen Benutzer"), std::string::npos) << refusal;
            ASSERT_LT(tries, 200) << refusal;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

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
    saveScheme(*old);
    auto fewer = schemeShareRows(20, 3, true);
    auto more = schemeShareRows(30, kSchemeShareContracts, true);
    const std::vector<std::vector<double>> wholeSchemes{
        {10, 10, 10, 10, 10}, {20, 20, 20, 0, 0}, {30, 30, 30, 30, 30}};
    const std::string ready = program() + "loader.ready";
    const std::string stop = program() + "loader.stop";

    const pid_t loader = ::fork();
    ASSERT_NE(loader, -1);
    if (loader == 0) {
        int errors = 0;
        rt::setErrorHandler([&](rt::ErrorObject&) {
            ++errors;
            return rt::ErrorAnswer::byDefault();
        });
        int code = 0;
        for (int loads = 0; code == 0 && (loads < 10 || !std::filesystem::exists(stop)); ++loads) {
            std::vector<double> rates;
            if (loads % 8 == 0) {
                // The allocation window's load: every table, every candidate's proposal.
                prov::ALLOCATION allocation(7, "Alpha", 1000);
                allocation.VERMITTLERLADEN(data());
                dbf::DbServer lines;
                if (!prov::openMasterTable(lines, data(), "TabProZ.dbf") ||
                    !allocation.VERTRAEGEAUFNEHMEN(program(), data(), lines)) {
                    code = 2;
                    break;
                }
                rates = proposedRates(allocation);
            } else {
                // The scheme alone, read as the load reads it for each contract.
                dbf::DbServer scheme;
                if (!prov::openSchemeTable(scheme, data(), /*exclusive=*/false)) {
                    code = 2;
                    break;
                }
                for (int n = 1; n <= kSchemeShareContracts; ++n) {
                    rates.push_back(prov::ERMITTELNPROVISION(scheme, rt::Symbol("SCHEMA 1"),
                                                             "Alpha", "Hausrat", std::to_string(n),
                                                             0, 100)
                                        .AGProvP);
                }
            }
            if (std::find(wholeSchemes.begin(), wholeSchemes.end(), rates) == wholeSchemes.end())
                code = 4;
            if (errors > 0) code = 5;
            if (loads == 0) std::ofstream(ready) << "x";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::_exit(code);
    }
    while (!std::filesystem::exists(ready))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    int errors = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++errors;
        return rt::ErrorAnswer::byDefault();
    });
    for (int save = 0; save < 20; ++save) saveScheme(save % 2 == 0 ? *fewer : *more);
    rt::setErrorHandler(previous);
    std::ofstream(stop) << "x";
    int status = 0;
    ASSERT_EQ(::waitpid(loader, &status, 0), loader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: a table could not be opened, 4: rates of no whole scheme, 5: an error reached "
           "the handler";
    EXPECT_EQ(errors, 0);

    prov::ALLOCATION& last = loadAllocation(7, "Alpha", 1000, {});
    EXPECT_EQ(proposedRates(last), (std::vector<double>{30, 30, 30, 30, 30}));
}

}  // namespace
