// A save over the contract and a line table, killed before its commit point. A start that cannot
// take it back now (a table held elsewhere) writes nothing and keeps the save's journal; once the
// table is free, the first open of one of the group's tables for writing takes the save back in
// both tables, as the start would.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/changegroups.h"
#include "framework/officefolders.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

void makeTable(const std::string& table, const std::vector<dbf::FieldSpec>& fields,
               const std::string& value) {
    ASSERT_TRUE(dbf::DbServer::create(table, fields));
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table, /*shared=*/false));
    ASSERT_TRUE(server.append());
    server.fieldPut(1, rt::Value(1.0));
    server.fieldPut(2, rt::Value(value));
    ASSERT_TRUE(server.close());
}

std::string valueOf(const std::string& table) {
    dbf::DbServer server;
    if (!server.open(table, /*shared=*/true, /*readOnly=*/true)) return "(unreadable)";
    server.goTo(1);
    return rt::alltrim(server.fieldGet(2).asString());
}

TEST(ChangeGroups, AStartThatCannotTakeASaveBackKeepsItForTheNextOpenerForWriting) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().durable = false;
    testsupport::ScratchFolder dir("changegroups");
    const std::string contracts = dir / "Vertrag.dbf";
    const std::string motor = dir / "VKFZ.dbf";
    makeTable(contracts, {{"V_NR", 'N', 6, 0}, {"VERTRAG", 'C', 20, 0}}, "Eigen");
    makeTable(motor, {{"V_NR", 'N', 6, 0}, {"KENNZ", 'C', 12, 0}}, "AB-C 12");
    const fw::OfficeFolders office = fw::officeFolders(dir.string());

    // The save, killed before its commit point.
    const pid_t pid = ::fork();
    if (pid == 0) {
        dbf::ChangeSet change(fw::contractChanges(dir.string()));
        dbf::DbServer first, second;
        if (change.begin() != dbf::ChangeBegin::Ready || !first.open(contracts, true) ||
            !second.open(motor, true) || !change.enrol(first) || !change.enrol(second))
            ::_exit(1);
        first.goTo(1);
        first.fieldPut("VERTRAG", rt::Value("Storno"));
        second.goTo(1);
        second.fieldPut("KENNZ", rt::Value("XY-Z 99"));
        if (!first.commit() || !second.commit()) ::_exit(1);
        ::_exit(9);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    const std::string journal = dir / "Vertrag.dbu";
    ASSERT_TRUE(std::filesystem::exists(journal));

    {
        // Another program holds the line table: the start writes nothing back, in neither table.
        dbf::DbServer holder;
        ASSERT_TRUE(holder.open(motor, /*shared=*/false));
        fw::settlePendingChanges(office);
        EXPECT_TRUE(std::filesystem::exists(journal));
        EXPECT_EQ(valueOf(contracts), "Storno");
    }
    dbf::dbSettings().changeGroups = fw::officeChangeGroups(office);
    {
        dbf::DbServer opener;
        ASSERT_TRUE(opener.open(motor, /*shared=*/true));
        EXPECT_EQ(rt::alltrim(opener.fieldGet("KENNZ").asString()), "AB-C 12");
    }
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(valueOf(contracts), "Eigen");
    EXPECT_EQ(valueOf(motor), "AB-C 12");
    dbf::dbSettings() = saved;
}

// A commission change writes the commission tables and, of the main program's, the contracts
// alone: its journal (Prov/ProvGB.dbu) is taken back at the start, but one that names another
// table of the program folder (the address table) is no change of the program's and is set aside
// with nothing it says done.
TEST(ChangeGroups, ACommissionJournalIsTakenBackOnlyWhereItNamesTheTablesItsChangesWrite) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().durable = false;
    for (const bool namesAddresses : {false, true}) {
        SCOPED_TRACE(namesAddresses ? "names the address table" : "names the contracts");
        testsupport::ScratchFolder dir("commissiongroup");
        std::filesystem::create_directory(dir.path() / "Prov");
        const std::vector<dbf::FieldSpec> fields = {{"NR", 'N', 6, 0}, {"TEXT", 'C', 20, 0}};
        makeTable(dir / "Prov/ProvGB.dbf", fields, "Beleg");
        makeTable(dir / "Vertrag.dbf", fields, "Eigen");
        makeTable(dir / "Adressen.dbf", fields, "Meier");
        const fw::OfficeFolders office = fw::officeFolders(dir.string());
        dbf::ChangeGroup group = fw::commissionChanges(office.program, office.commission);
        if (namesAddresses) group.tables.push_back({1, "Adressen.dbf", {}});
        const std::string written = namesAddresses ? dir / "Adressen.dbf" : dir / "Vertrag.dbf";

        const pid_t pid = ::fork();
        if (pid == 0) {
            dbf::ChangeSet change(group);
            dbf::DbServer table;
            if (change.begin() != dbf::ChangeBegin::Ready || !table.open(written, true) ||
                !change.enrol(table))
                ::_exit(1);
            table.goTo(1);
            table.fieldPut("TEXT", rt::Value("Geschrieben"));
            if (!table.commit()) ::_exit(1);
            ::_exit(9);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ASSERT_TRUE(std::filesystem::exists(dir / "Prov/ProvGB.dbu"));

        fw::settlePendingChanges(office);
        EXPECT_FALSE(std::filesystem::exists(dir / "Prov/ProvGB.dbu"));
        EXPECT_EQ(std::filesystem::exists(dir / "Prov/.tarvik-beiseitegelegt/ProvGB.dbu"),
                  namesAddresses);
        EXPECT_EQ(valueOf(written), namesAddresses ? "Geschrieben" : "Eigen");
    }
    dbf::dbSettings() = saved;
}

// Where the address data lies in a folder of its own, the calendar lies beside it: a save of the
// contract group writes the resubmissions there, the reminders and the insurer window's working
// list in the program folder, and a save given up takes back every one of them.
TEST(ChangeGroups, TheContractGroupHoldsTheCalendarBesideAnAddressFolderOfItsOwn) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().durable = false;
    testsupport::ScratchFolder dir("changegroups");
    std::filesystem::create_directories(dir.path() / "Adressen");
    fw::OfficeFolders office;
    office.program = dir.string();
    office.address = dir / "Adressen";
    office.commission = dir / "Prov";
    const std::vector<std::string> tables = {dir / "Vertrag.dbf", dir / "Memo.dbf",
                                             dir / "GesTemp.dbf", dir / "Adressen/Datwv.dbf",
                                             dir / "Adressen/Adressen.dbf"};
    for (const std::string& table : tables)
        makeTable(table, {{"NR", 'N', 6, 0}, {"TEXT", 'C', 20, 0}}, "vorher");
    {
        dbf::ChangeGroup contractGroup;
        for (const dbf::ChangeGroup& group : fw::officeChangeGroups(office))
            if (group.anchor.ends_with("/Vertrag.dbf")) contractGroup = group;
        dbf::ChangeSet change(contractGroup);
        ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
        for (const std::string& table : tables) {
            SCOPED_TRACE(table);
            dbf::DbServer server;
            ASSERT_TRUE(server.open(table, /*shared=*/true));
            EXPECT_TRUE(change.enrol(server)) << change.reason();
            server.goTo(1);
            server.fieldPut("TEXT", rt::Value("nachher"));
            EXPECT_TRUE(server.commit());
        }
        ASSERT_TRUE(change.takeBack());
    }
    for (const std::string& table : tables) EXPECT_EQ(valueOf(table), "vorher") << table;
    dbf::dbSettings() = saved;
}

}  // namespace
