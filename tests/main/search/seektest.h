#pragma once
// Support for the tests of the search dialogs: rows appended to a table of the test folder with
// the schema's indexes kept, and the customer window's fixture with a few people and a firm
// whose names, streets and e-mail addresses show the search rules.

#include <cstdint>
#include <map>
#include <string>

#include "platform/runtime/value.h"
#include "tests/main/customers/customertest.h"

namespace seektest {

using Fields = std::map<std::string, rt::Value>;

// Appends a row to the table of the folder, every index the schema declares for it (and the
// folder holds) kept up to date. The new record's number.
std::uint32_t appendRow(const std::string& folder, const std::string& table, const Fields& fields);

// The people of the customer search, appended after the builder's customers:
//   Annegret Quappendorf, partner Peterus with her surname, "am Ringwall 3", "annegret@quapp.de"
//   Berit Quappendorf, partner Carl Meyerhaus, "Am Ringwall 5", "Berit@Quapp.de"
//   the firm "Müllerbau" / "Bau GmbH" (ANREDE "Firma"), "Industriestraße 9"
struct SearchPeople {
    std::uint32_t annegret = 0;
    std::uint32_t berit = 0;
    std::uint32_t firm = 0;
};
SearchPeople addSearchPeople(const std::string& folder, const std::string& table);

// The customer window's fixture with the search dialogs registered.
class SeekCustomerTest : public custtest::CustomerTest {
protected:
    void SetUp() override;
};

}  // namespace seektest
