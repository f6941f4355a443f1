// A reorganisation holds the office where tables are opened: while another process's run holds
// the mark of a folder, no table of that folder opens in this program (the table engine's open
// refuses with the run's words and keeps nothing open), tables of other folders open as always,
// and a start hears the office is being reorganised. This program's own mark lets its own run
// open what it rebuilds. Once the run lets go, everything opens again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/tableinuse.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/runtime/error.h"
#include "tests/support/runelsewhere.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fsys = std::filesystem;

void makeTable(const std::string& path) {
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0}}));
}

using testsupport::RunElsewhere;

struct RefusalOffice {
    testsupport::ScratchFolder dir{"reorgmark"};
    std::string program, address;
    RefusalOffice() {
        fsys::create_directories(dir.path() / "Adressen");
        program = dir.string();
        address = (dir.path() / "Adressen").string();
        makeTable(dir / "Vertrag.dbf");
        makeTable(dir / "Adressen/Adressen.dbf");
    }
};

// The errors the opens raise, answered as the programs' handlers answer a notice.
struct Notices {
    std::vector<rt::ErrorObject> seen;
    rt::ErrorHandler previous;
    Notices() {
        previous = rt::setErrorHandler([this](rt::ErrorObject& e) {
            seen.push_back(e);
            return rt::ErrorAnswer::byDefault();
        });
    }
    ~Notices() { rt::setErrorHandler(previous); }
};

TEST(ReorganisationMark, AnotherProgramsRunKeepsEveryTableOfItsFoldersClosedHere) {
    const dbf::DbSettings saved = dbf::dbSettings();
    RefusalOffice office;
    schema::refuseTablesBeingReorganised();
    const std::string contracts = office.dir / "Vertrag.dbf";
    const std::string customers = office.dir / "Adressen/Adressen.dbf";
    {
        RunElsewhere run({office.program});
        ASSERT_TRUE(run.held());
        Notices notices;
        dbf::DbServer refused, free;
        EXPECT_FALSE(refused.open(contracts, true));
        EXPECT_EQ(refused.refusal(), schema::tableReorganisedText(contracts));
        ASSERT_EQ(notices.seen.size(), 1u);
        EXPECT_EQ(notices.seen[0].subCode, dbf::kSubCodeTableRefused);
        EXPECT_TRUE(free.open(customers, true)) << "a folder of no run opens";
        EXPECT_NE(schema::officeReorganisedText({office.address, office.program}), "");
        EXPECT_EQ(schema::officeReorganisedText({office.address}), "");
        // Refused, the table is held by nobody here: the run may have it alone.
        dbf::dbSettings().openRefusal = nullptr;
        EXPECT_FALSE(schema::tableHeldOpen(dbf::realFileSystem(), contracts));
        schema::refuseTablesBeingReorganised();
    }
    dbf::DbServer after;
    EXPECT_TRUE(after.open(contracts, true)) << "after the run everything opens again";
    EXPECT_EQ(schema::officeReorganisedText({office.program}), "");
    dbf::dbSettings() = saved;
}

TEST(ReorganisationMark, ThisProgramsOwnRunOpensWhatItRebuilds) {
    const dbf::DbSettings saved = dbf::dbSettings();
    RefusalOffice office;
    schema::refuseTablesBeingReorganised();
    const std::string contracts = office.dir / "Vertrag.dbf";
    {
        // Two runs' marks at once (the other program's run over the same folder marks it too).
        RunElsewhere other({office.program});
        ASSERT_TRUE(other.held());
        const schema::ReorganisationMark mine(dbf::realFileSystem(),
                                              std::vector<std::string>{office.program});
        dbf::DbServer own;
        EXPECT_TRUE(own.open(contracts, false));
    }
    // Its mark gone, this program refuses nothing of its own any more either.
    EXPECT_EQ(dbf::dbSettings().openRefusal(contracts), "");
    dbf::dbSettings() = saved;
}

}  // namespace
