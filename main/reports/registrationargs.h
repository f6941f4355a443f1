#pragma once
// What the registrations of the reports (serviceregistry.h) share: their arguments read by
// position (a missing argument or one of another type reads as nil, 0, empty text or false), and
// the customer and contract rows opened from the keys they are handed.

#include <cstddef>
#include <string>

#include "main/shell/serviceregistry.h"

namespace dbf {
class DbServer;
}

namespace reports {

const rt::Value& argument(const shell::Arguments& args, std::size_t n);
int number(const shell::Arguments& args, std::size_t n);
// Texts as they stand; a symbol gives its name.
std::string text(const shell::Arguments& args, std::size_t n);
bool logic(const shell::Arguments& args, std::size_t n);

// Adressen.dbf of the address-data folder, read-only, standing on the customer; false when the
// table cannot be opened or the customer is not there.
bool openCustomer(dbf::DbServer& address, const std::string& customer);
// Vertrag.dbf of the program folder, read-only (shared and writable for a letter that marks its
// contract), standing on the customer's contract; false when the table cannot be opened or the
// contract is not there.
bool openContract(dbf::DbServer& contracts, const std::string& customer, double contractNumber,
                  bool readOnly = true);

}  // namespace reports
