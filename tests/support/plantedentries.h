#pragma once
// The table of planted cases the tests of every file act share: each name either program
// writes or reads in an office folder is planted, in turn, as a symbolic link to an outside
// file, a link to an outside folder, a second name of an outside file, a FIFO, a socket and a
// folder, and driven through the act that touches it. Afterwards every outside file is as it
// was, byte for byte, nothing new lies outside, nothing waited longer than the act's own work,
// and what was planted was refused or set aside and named.
//
//   testsupport::Outside outside(scratch / "outside");
//   for (PlantedKind kind : kEveryPlantedKind) {
//       plant(kind, office / "Tarvik.hlp", outside);
//       ... the act ...
//       EXPECT_TRUE(outside.unchanged());
//   }
//
// A test of another act adds its rows beside the ones there are (a PlantedRow each: the name,
// the act, what the clerk is told), and runs them with runPlantedRows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

enum class PlantedKind { LinkToFile, LinkToFolder, SecondName, Fifo, Socket, Folder };

inline constexpr PlantedKind kEveryPlantedKind[] = {
    PlantedKind::LinkToFile, PlantedKind::LinkToFolder, PlantedKind::SecondName,
    PlantedKind::Fifo,       PlantedKind::Socket,       PlantedKind::Folder};

const char* plantedKindName(PlantedKind kind);

// A folder outside the office with a file and a folder holding a file, which no act may change,
// and the check that nothing there changed or came.
class Outside {
public:
    explicit Outside(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const;
    std::filesystem::path subfolder() const;
    // Every file below the folder as it was written, and nothing more.
    ::testing::AssertionResult unchanged() const;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> written_;
};

// Plants the kind at `at` (its folder must exist, the name must be free): links and the second
// name lead to the outside file or folder, the folder holds a file of its own.
void plant(PlantedKind kind, const std::filesystem::path& at, const Outside& outside);

// Whether what stands at `at` is the kind planted there (a link as itself).
bool stillPlanted(PlantedKind kind, const std::filesystem::path& at);

// A table's change marker as another hand forges it: one dirty slot whose list names `named`
// (a path outside the table's folder), as no server of the table writes it.
void forgeMarker(const std::filesystem::path& marker, const std::string& named);

// One row of the table: a name an act writes or reads in an office, the act, and what the clerk
// is told of it (a part of the words; "" when nothing need be told, the act refusing quietly).
struct PlantedRow {
    std::string what;  // for the messages: "the customer table", "the help page"
    std::function<std::filesystem::path()> name;  // where to plant, in a fresh office
    std::function<void()> act;
    // What the act must have made of the planted entry: true when it may stand where it was
    // (the act refused it), false when it must have been set aside.
    bool mayStay = true;
};

// Runs every row with every kind: a fresh office (`prepare`), the kind planted at the row's
// name, the act, then the outside unchanged and the entry still planted or set aside.
void runPlantedRows(const std::vector<PlantedRow>& rows, const std::function<void()>& prepare,
                    const Outside& outside);

}  // namespace testsupport
