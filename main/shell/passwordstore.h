#pragma once
// Where the password dialogs find and keep the passwords, and the access role of the broker
// login.
//
// The master password is the field MPW of the firm's record of Steuer.DBF in the program folder
// (PROGRAMMPFAD); the brokers' passwords are the field PW of Vermitt.DBF there. Both hold the
// scrambled form (scrambler.h). Every function opens its own shared server, does its work and
// closes it again, so that a password changed on another workstation is seen at the next
// question. Table errors go to the program's error handler; a function whose table could not be
// used reports that as a failure and never as success.

#include <optional>
#include <string>
#include <string_view>

// The access role of the last successful login to the protected broker area: "Master" or
// "Vermittler"; empty until the first one. Never reset while the program runs.
extern std::string ZUGANGSSTATUS;

namespace shell {

// The stored master password as raw field bytes; nothing when Steuer.DBF could not be read. A
// table without a record reads as a blank field.
std::optional<std::string> readMasterPassword();

// Whether a master password is stored (MPW not blank). False when the table cannot be read.
bool masterPasswordSet();

// Stores the scrambled form of what was typed as the master password; an empty `typed` deletes
// it (a blank field). A table without the firm's record gets the record, so that the password
// is kept instead of being lost. Returns whether the field was written.
bool storeMasterPassword(std::string_view typed);

// Whether a record of Vermitt.DBF (walked in the order of Vermitt.NTX) has the broker number and
// the password, both compared in their normal form. Every record with the number is tried, so
// that two records with one number are both tried. False when the table cannot be read.
bool brokerLoginMatches(std::string_view number, std::string_view password);

}  // namespace shell
