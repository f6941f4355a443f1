#pragma once
// Support for the line page tests: a folder with the shared customer and contract data (every
// line detail table built by the schema), the program's lists and settings as the contract
// dialog needs them, and the contract dialog opened over a real contract row, as the contract
// list opens it. Pages are the registered ones (lines::registerLineClasses()).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/value.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

class QWidget;

namespace contracts {
class DLGTABVERTRAEGE;
}

namespace linetest {

class LinePageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const testdata::Contract& contract(int number) const;
    // The first contract of the line in the data (its number).
    int firstOfLine(const std::string& line) const;
    // Writes fields into the contract row before the dialog opens.
    void prepare(int number, const std::vector<std::pair<const char*, rt::Value>>& fields);
    // The contract dialog over the contract row (the contract list's way).
    std::unique_ptr<contracts::DLGTABVERTRAEGE> open(int number);
    // A copy of the contract as "Neu anlegen" makes it, and the contract dialog over the copy.
    std::unique_ptr<contracts::DLGTABVERTRAEGE> openCopy(int number);
    // Closes the dialog with "&Schließen".
    static void close(contracts::DLGTABVERTRAEGE& dialog);
    // A field of the first row with the contract number, read from the file by a server of its
    // own; nil when there is none.
    rt::Value stored(const char* file, int number, const char* field);
    // Rows of the file with the contract number.
    int rowsWith(const char* file, int number);
    // Appends a row to a table of the folder with the values by field name; commits it.
    void appendRow(const char* file, const std::vector<std::pair<const char*, rt::Value>>& fields,
                   std::initializer_list<const char*> indexes = {});
    std::string file(const std::string& name) const { return folder_ + name; }

    testsupport::ScratchFolder scratch_{"lines"};
    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::vector<testdata::Customer> customers_;
    testdata::ContractDataSpec spec_;
    std::vector<testdata::Contract> rows_;
    dbf::DbServer addresses_;
    dbf::DbServer table_;
    std::unique_ptr<gui::DataWindow> host_;
};

}  // namespace linetest
