#pragma once
// Support for the tests of the documents: a data folder filled by the shared customer data
// builder, with the register tables the documents use built by the schema's own builders
// (DokVW.dbf, TextVor.dbf, SpaltenD.dbf with its shipped layouts, Datwv.dbf, Vermitt.dbf,
// GesellA.dbf), register rows added per test, the program folders pointed at it and the
// classes the windows name registered.

#include <QCoreApplication>
#include <QPixmap>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/tablefolders.h"
#include "platform/gui/window.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

class DTAADRESS;

namespace doctest {

using Fields = std::map<std::string, rt::Value>;

// A register row as stored, read back by number.
struct RegisterRow {
    bool present = false;
    std::map<std::string, std::string> text;  // trimmed texts, dates as dd.mm.yyyy
};

class DocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fw::TableFolders folders() const;
    std::string file(const std::string& name) const { return folder_ + name; }

    // Appends a DokVW.dbf row with the fields (DOKNR given or the next number).
    std::uint32_t addDocument(Fields fields);
    // The DokVW.dbf row with that number, read through a table of its own.
    RegisterRow document(std::uint32_t number) const;
    // Visible DokVW.dbf rows.
    int documentCount() const;
    // Visible rows of any table of the folder.
    int rowCount(const std::string& table) const;
    // Sets fields of the customer with that number in Adressen.dbf.
    void setCustomer(const std::string& number, const Fields& fields);
    // Appends a broker / Betreuer to Vermitt.dbf.
    void addBroker(const Fields& fields);
    // Appends an insurer row to GesellA.dbf.
    void addInsurer(const Fields& fields);

    // A customer window as the main window makes it (owner: none here), shown.
    DTAADRESS& openCustomerWindow();
    void closeCustomerWindow();

    void screenshot(gui::Window& window, const std::string& name);

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::vector<testdata::Customer> customers_;
    DTAADRESS* window_ = nullptr;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    void append(const std::string& table, const std::vector<std::string>& indexes,
                const Fields& fields);
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::string previousWindows_;
};

}  // namespace doctest
