#pragma once
// The workload of the crash tests: random changes of a small table with memos and three indexes
// (append, update with memos, delete, recall, pack, zap, index build), each one commit point of
// the engine, written as a line of text so that a writer can log it before and after the change
// and the test can replay it on a model of the table.

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace crashtest {

struct Row {
    bool deleted = false;
    std::string name;
    int number = 0;
    std::string memo;
    bool operator==(const Row&) const = default;
};
using Model = std::vector<Row>;  // record n is element n - 1

struct Op {
    char kind = 'A';  // A append, U update, X delete, R recall, P pack, Z zap, I index build
    std::uint64_t id = 0;
    std::uint32_t recno = 0;  // U, X, R
    int count = 1;            // A: records appended before the commit (only exclusive: > 1)
    std::string name;         // U
    int number = 0;           // U
    int memoLength = -1;      // U: -1 leaves the memo as it is
    int index = 0;            // I: which of the three
};

// The table and its three indexes in folder. Records of kNarrow bytes hold NAME C10, NUMMER N8
// and NOTIZ M10; longer ones hold a field FILL between NAME and NUMMER that repeats the name, so
// that a record cut between two pages shows as a name its FILL or its number does not go with.
struct Files {
    static constexpr int kNarrow = 29;
    explicit Files(const std::string& folder, int recordLength = kNarrow);
    std::string table;
    std::vector<std::string> indexes;
    int recordLength;
    static const char* const kKeys[3];
};

// The FILL of a wide record whose name is name.
std::string fillOf(const std::string& name, int width);
// Puts the row's name (and FILL), number and memo into the record buffer.
void putRow(dbf::DbServer& server, const Files& files, const std::string& name, int number,
            const std::string* memo);

// Creates the empty table and builds its indexes.
void createTable(const Files& files, dbf::FileSystem* fs = nullptr);

std::string memoText(std::uint64_t id, int length);
std::string encode(const Op& op);
Op decode(const std::string& line);

// A random next change for a table of count records.
Op choose(std::mt19937& rng, std::uint64_t id, std::uint32_t count, bool exclusive);
// Makes the change through the server and commits it; false when the engine refused it.
bool perform(dbf::DbServer& server, const Files& files, const Op& op);
void apply(Model& model, const Op& op);

// Opens the table as a program would (which repairs what a crashed writer left), opens its
// indexes and reads every record. Empty problems when all went well.
Model readTable(const Files& files, std::vector<std::string>& problems,
                dbf::FileSystem* fs = nullptr);

// Text for a failure message: the rows that differ.
std::string difference(const Model& expected, const Model& actual);

}  // namespace crashtest
