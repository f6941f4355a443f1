#pragma once
// The special accessories of a motor contract: rows of VKFZSZB.dbf (V_NR, SZBART, SZBWERT),
// any number per contract, found through the table's two orders (1: "V_NR", 2: "SZBArt").
// A row has no number of its own; within a contract an accessory is known by its kind, and two
// kinds are the same when they are equal apart from trailing blanks ("Radio" is not
// "Radio mit CD").
//
// Plain functions over an open accessory server, for motor page II and its accessory dialog.
// Each leaves the server on the order it found it on; its position is undefined afterwards.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}

namespace lines {

struct Accessory {
    std::string kind;          // SZBART, trailing blanks removed
    double value = 0;          // SZBWERT
    std::uint32_t record = 0;  // its record number
    bool readable = true;      // SZBWERT holds a number (not another program's "*****")
};

// The accessories of the contract in the order they were added.
std::vector<Accessory> accessoriesOf(dbf::DbServer& table, double contractNumber);

// Their total, added in whole cents; none when one of the values could not be read.
std::optional<double> accessoryTotal(const std::vector<Accessory>& accessories);

// The record to change for a line of the list: the listed record while it is still a row of
// the contract with that kind; else the last row of the contract with the kind (in order 2);
// 0 when the contract has no row of that kind any more.
std::uint32_t accessoryRecord(dbf::DbServer& table, double contractNumber, std::string_view kind,
                              std::uint32_t listed = 0);

// Deletes every row of the contract with that kind and commits; returns how many. Rows of other
// contracts and other kinds stay.
int deleteAccessories(dbf::DbServer& table, double contractNumber, std::string_view kind);

// Converts the value of every row of the contract, DM into euro (toEuro) or back, rounded to
// cents, and commits them (a value that could not be read stays as stored); returns the total
// of the converted values.
std::optional<double> convertAccessories(dbf::DbServer& table, double contractNumber, bool toEuro);

}  // namespace lines
