#pragma once
// The rows of a position table (the panes of a glass contract, the special accessories of a
// motor contract, the machines of a machinery contract): any number of rows per contract,
// each carrying the contract number in V_NR, found through the order whose key is V_NR. In
// that order the rows of one contract stand in the order in which they were appended.
//
// Plain functions over an open table server. Each leaves the server on the order it found it
// on; its position is undefined afterwards.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace dbf {
class DbServer;
}

namespace lines {

// Where the contract's rows are: the table and the number of its order by V_NR.
struct PositionRows {
    dbf::DbServer& table;
    int byContract = 1;
};

// Runs the action with the table on each row of the contract, in the order they were added.
void forEachPosition(const PositionRows& rows, double contractNumber,
                     const std::function<void()>& action);

// The record numbers of the contract's rows, in the order they were added.
std::vector<std::uint32_t> positionRecords(const PositionRows& rows, double contractNumber);

// The number for a new position: the field of the most recently appended row of the contract
// plus one (1 for the first row).
double nextPositionNumber(const PositionRows& rows, double contractNumber, const char* field);

// Deletes the rows and commits; returns how many were deleted.
int deletePositions(dbf::DbServer& table, const std::vector<std::uint32_t>& records);

// Converts the amount fields of every row of the contract, DM into euro (toEuro) or back,
// rounded to cents, and commits them.
void convertPositions(const PositionRows& rows, double contractNumber,
                      std::span<const char* const> amounts, bool toEuro);

}  // namespace lines
