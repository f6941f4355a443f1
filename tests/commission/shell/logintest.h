#pragma once
// Support for the tests of the login, the rights checks and the user administration: a data
// folder of its own per test with the user table (holding the administrator) and an empty
// rights table, the program-wide login state and value store put back before and after, and
// helpers that write users and rights rows as the program stores them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace logintest {

namespace fs = std::filesystem;

struct UserRow {
    std::string userNr;
    std::string username;
    std::string password;  // plain, as typed
    bool pwChange = false;
    bool angemeldet = false;
    std::string nname = {};
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data folder, ending in "/".
    const std::string& data() const { return data_; }
    std::string users() const;
    std::string rights() const;

    // Appends a user row (password stored scrambled in its normal form); returns its record.
    std::uint32_t addUser(const UserRow& row) const;
    // Appends one rights row with the area key and the flags FR, FW, FN, FD, FP.
    void addRights(std::string_view userNr, std::string_view area,
                   const std::array<bool, 5>& flags) const;

    // A field of a record of a table of the data folder (C fields trimmed at the end).
    rt::Value field(const std::string& table, std::uint32_t record, std::string_view name) const;
    // The rows of a table that are not marked deleted.
    int liveRows(const std::string& table) const;
    // The trimmed user numbers of the live rights rows, in record order.
    std::vector<std::string> rightsOwners() const;
    // Runs the window layer's pending events (deferred deletes, paints).
    static void processEvents();

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    std::string data_;
};

}  // namespace logintest
