#pragma once
// Support for the tests of the record sheets and letters: a data folder filled by the shared
// customer and contract builders (program folder and address-data folder in one), the document
// register and the firm settings built by the schema, a fixed clock, and the recorder's pages
// as texts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/reports/recordframe.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/page.h"
#include "platform/runtime/clock.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace recordtest {

using Fields = std::map<std::string, rt::Value>;

inline constexpr const char* kFirmName = "Quendor Versicherungsmakler GmbH";
inline constexpr const char* kFirmAddress = "Hafenstraße 7 · 20457 Hamburg";

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return folder_ + name; }
    // Opens a table of the folder (shared) with its indexes, standing on the first record.
    void open(dbf::DbServer& table, const std::string& name,
              const std::vector<std::string>& indexes = {});
    // Creates an empty table `name` with the fields of the declared table, and its index.
    void createLike(const std::string& name, const std::string& declared,
                    const std::string& index = {}, const std::string& key = {});
    // Appends a row; returns its record number.
    std::uint32_t append(dbf::DbServer& table, const Fields& fields);
    std::uint32_t append(const std::string& name, const std::vector<std::string>& indexes,
                         const Fields& fields);
    // Sets fields of the current record and commits.
    void put(dbf::DbServer& table, const Fields& fields);
    // The claims of the contract copied from Schaden.dbf into Temp.dbf, opened as `temp`, as the
    // contract list's print command hands them over.
    void copyClaims(int contractNumber, dbf::DbServer& temp);
    // Rows of DokVW.dbf, each as field name -> trimmed text (dates dd.mm.yyyy).
    std::vector<std::map<std::string, std::string>> registerRows() const;

    // Gives the firm of Steuer.dbf a postal address: kFirmAddress is the line it heads letters
    // with, under its name kFirmName.
    void giveFirmAnAddress();

    // Runs the report's job into the recorder.
    std::unique_ptr<report::Recorder> record(
        fw::PageCallbacks& report, const reports::JobFrame& frame,
        report::OutputKind kind = report::OutputKind::Preview,
        const std::function<void(fw::RPPRINTER&)>& adjust = {});
    // A PDF of the job in the folder; its text as pdftotext reads it. One page of it rendered
    // to build/screenshots/<shot>.png when shot is given.
    std::string pdfOf(fw::PageCallbacks& report, const reports::JobFrame& frame,
                      const std::string& shot = {});

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::vector<testdata::Customer> customers_;
    std::vector<testdata::Contract> contracts_;
    testdata::ContractDataSpec spec_{.contracts = 40,
                                     .customers = 12,
                                     .focusCustomer = 0,
                                     .focusContracts = 0,
                                     .dependents = true};
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// Every text of the page joined by "\n" in drawing order.
std::string textOf(const report::Page& page);
// The texts of every page joined by "\f".
std::string textOf(const report::Recorder& recorder);
// Centimetres of device units.
double cm(int units);
// The text item that equals `text`; fails the test when there is none.
const report::TextItem& item(const report::Page& page, const std::string& text);
// Whether the page is headed by the firm's letterhead: the firm's name on top and its address
// right under it, both above every other text of the page. Fails the test with what it found.
void expectFirmLetterhead(const report::Page& page);
// That the firm's name and address appear nowhere on the page.
void expectNoFirmOn(const report::Page& page);

}  // namespace recordtest
