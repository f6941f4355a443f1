// The commission tables and their creators: structure, indexes and default rows of a fresh
// data folder, and what a full rebuild and an index run keep, drop and recompute.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tables_support.h"
#include "tests/support/commissiondata.h"

namespace {

using tablestest::appendRow;
using tablestest::column;
using tablestest::readRows;
using tablestest::Row;
using tablestest::Scratch;

const rt::Date kToday = rt::stod("20261212");

class CommissionTables : public ::testing::Test {
protected:
    Scratch dir;
    rt::FixedClock clock{kToday, {}};
    rt::ScopedClock useClock{clock};

    std::vector<Row> rows(const std::string& table, const std::string& index = {}) {
        return readRows(dir.file(table), index.empty() ? std::string() : dir.file(index));
    }
    std::uint32_t physicalRows(const std::string& table) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(dir.file(table), true, true));
        return t.lastRec();
    }
};

TEST_F(CommissionTables, AFreshDataFolderHoldsEveryTableWithItsStructureIndexesAndDefaultRows) {
    testdata::buildCommissionData(dir.program());
    for (const schema::TableDecl& decl : prov::commissionTables()) {
        SCOPED_TRACE(std::string(decl.fileName));
        ASSERT_TRUE(dir.exists(std::string(decl.fileName)));
        for (const schema::IndexDecl& index : decl.indexes) {
            EXPECT_TRUE(dir.exists(std::string(index.fileName))) << index.fileName;
        }
        dbf::DbServer t;
        ASSERT_TRUE(t.open(dir.file(std::string(decl.fileName)), true, true));
        const auto structure = t.structure();
        ASSERT_EQ(structure.size(), decl.fields.size());
        for (std::size_t i = 0; i < structure.size(); ++i) {
            EXPECT_TRUE(schema::sameName(structure[i].name, decl.fields[i].name));
            EXPECT_EQ(structure[i].type, decl.fields[i].type);
            EXPECT_EQ(int(structure[i].length), decl.fields[i].len);
            EXPECT_EQ(int(structure[i].decimals), decl.fields[i].dec);
        }
        const bool seeded = decl.fileName == "ProvUser.dbf" || decl.fileName == "TabSR.dbf" ||
                            decl.fileName == "TabVF.dbf" || decl.fileName == "SysModul.dbf";
        if (!seeded) {
            EXPECT_EQ(t.lastRec(), 0u);
        }
    }
    EXPECT_FALSE(dir.exists("ProvMtxt1.dbf"));
    EXPECT_TRUE(dir.exists("ProvMtxt.dbt"));

    // Field counts that other parts of the program rely on.
    EXPECT_EQ(prov::commissionTable("ProvGB.dbf").fields.size(), 25u);
    EXPECT_EQ(prov::commissionTable("TempGB.dbf").fields.size(), 25u);
    EXPECT_EQ(prov::commissionTable("SysModul.dbf").fields.size(), 21u);
    EXPECT_EQ(prov::commissionTable("TabProZ.dbf").fields.size(), 35u);

    const auto users = rows("ProvUser.dbf");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].at("USERNR"), "47213");
    EXPECT_EQ(users[0].at("USERNAME"), "ADMIN");
    EXPECT_EQ(users[0].at("USERPW"), "");
    EXPECT_EQ(users[0].at("UNAMENEU"), "ADMIN");
    EXPECT_EQ(users[0].at("UNAMEAEND"), "ADMIN");
    EXPECT_EQ(users[0].at("UDATUMNEU"), "20261212");
    EXPECT_EQ(users[0].at("UDATUMAEND"), "20261212");
    EXPECT_EQ(users[0].at("PWCHANGE"), "F");
    EXPECT_EQ(users[0].at("ANGEMELDET"), "F");

    const auto reserve = rows("TabSR.dbf");
    ASSERT_EQ(reserve.size(), 24u);
    EXPECT_EQ(reserve[0].at("STATUS"), "Kranken-PKV");
    EXPECT_EQ(reserve[16].at("STATUS"), "Wohngebäude");
    EXPECT_EQ(reserve[23].at("STATUS"), "Fremd = keine Vers.");
    int active = 0;
    for (const Row& r : reserve) active += r.at("AKTIV") == "T";
    EXPECT_EQ(active, 9);

    const auto states = rows("TabVF.dbf");
    ASSERT_EQ(states.size(), 15u);
    const std::vector<std::string> flags = column(states, "Aktiv");
    EXPECT_EQ(flags, (std::vector<std::string>{"F", "T", "F", "F", "T", "T", "F", "F", "T", "F",
                                               "F", "T", "T", "F", "T"}));
    EXPECT_EQ(states[6].at("STATUS"), "nicht zustandegek.");
    EXPECT_EQ(states[14].at("STATUS"), "Antrag an VN");

    const auto modules = rows("SysModul.dbf");
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0].at("USERNR"), "47213");
    EXPECT_EQ(modules[0].at("SQ_MANAGE"), "T");
    EXPECT_EQ(modules[0].at("RG_MAKE"), "T");
    EXPECT_EQ(modules[0].at("UNAMENEU"), "Admin");
    EXPECT_EQ(modules[0].at("UDATUMAEND"), "20261212");
}

// Full rebuild of a standard table: rows kept (deleted ones dropped), no copy left, and a
// table of an older structure gains the new fields.
TEST_F(CommissionTables, AFullRebuildKeepsVisibleRowsDropsDeletedOnesAndLeavesNoCopy) {
    prov::STAMMPROVVERMITTLER(dir.data(), "Voll");
    appendRow(dir.file("ProvSV.dbf"), {{"Vermittler", "100001"}, {"StornoRes", "12.5"}});
    appendRow(dir.file("ProvSV.dbf"), {{"Vermittler", "100002"}}, true);
    ASSERT_TRUE(prov::STAMMPROVVERMITTLER(dir.data(), "Voll  "));
    const auto kept = rows("ProvSV.dbf");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(physicalRows("ProvSV.dbf"), 1u);
    EXPECT_EQ(kept[0].at("VERMITTLER"), "100001");
    EXPECT_EQ(kept[0].at("STORNORES"), "12.5");
    EXPECT_FALSE(dir.exists("ProvSV1.dbf"));

    // An older ProvSG.dbf without Verknuepf.
    ASSERT_TRUE(dbf::DbServer::create(dir.file("ProvSG.dbf"),
                                      {{"Gesell", 'C', 15, 0}, {"Provision", 'L', 1, 0}}));
    appendRow(dir.file("ProvSG.dbf"), {{"Gesell", "Alsenia"}, {"Provision", "T"}});
    ASSERT_TRUE(prov::STAMMPROVGESELL(dir.data(), "Voll"));
    const auto insurers = rows("ProvSG.dbf", "ProvSG_1.ntx");
    ASSERT_EQ(insurers.size(), 1u);
    EXPECT_EQ(insurers[0].at("GESELL"), "Alsenia");
    EXPECT_EQ(insurers[0].at("PROVISION"), "T");
    EXPECT_EQ(insurers[0].at("VERKNUEPF"), "F");
}

TEST_F(CommissionTables, IndexModeKeepsRowsAndRewritesTheIndexFiles) {
    prov::TABPROVSCHEMA(dir.data(), "Voll");
    appendRow(dir.file("TabSchem.dbf"), {{"Gesell", "beta"}, {"Verssparte", "Leben"}});
    appendRow(dir.file("TabSchem.dbf"), {{"Gesell", "Alpha"}, {"Verssparte", "Kraftfahrt"}});
    appendRow(dir.file("TabSchem.dbf"), {{"Gesell", "BETA"}, {"Verssparte", "Hausrat"}}, true);
    // The rows were appended without the indexes open: only a new index run lists them.
    EXPECT_TRUE(rows("TabSchem.dbf", "TabSch1.ntx").empty());
    ASSERT_TRUE(prov::TABPROVSCHEMA(dir.data(), "Index"));
    EXPECT_EQ(physicalRows("TabSchem.dbf"), 3u);  // the deleted row stays in index mode
    // TabSch1.ntx orders case-sensitively: capitals before lower case.
    EXPECT_EQ(column(rows("TabSchem.dbf", "TabSch1.ntx"), "Gesell"),
              (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_EQ(column(rows("TabSchem.dbf", "TabSch2.ntx"), "Verssparte"),
              (std::vector<std::string>{"Kraftfahrt", "Leben"}));
}

// The creators hold their table from the first read to the last rename, in an index run too:
// a table another window holds open is named (in use, OSCODE 32) and left as it was, and the
// window goes on with it; closed, the next run does it.
TEST_F(CommissionTables, AnIndexRunLeavesATableAWindowHoldsAsItWas) {
    prov::DATENGESELLBELEGE(dir.data(), "Voll");
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "7"}, {"ProvBetrag", "100"}, {"ZuOrdW", "40"}});
    dbf::DbServer window;
    ASSERT_TRUE(window.open(dir.file("ProvGB.dbf")));
    std::vector<rt::ErrorObject> seen;
    const rt::ErrorHandler previous = rt::setErrorHandler([&seen](rt::ErrorObject& e) {
        seen.push_back(e);
        return rt::ErrorAnswer::byDefault();
    });
    EXPECT_FALSE(prov::DATENGESELLBELEGE(dir.data(), "Index"));
    rt::setErrorHandler(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].genCode, rt::kGenShared);
    EXPECT_EQ(seen[0].osCode, rt::kOsSharingViolation);
    window.goTop();
    EXPECT_EQ(window.fieldGet("ZuOrdF").asNumber(), 0.0);
    window.close();
    ASSERT_TRUE(prov::DATENGESELLBELEGE(dir.data(), "Index"));
    EXPECT_EQ(column(rows("ProvGB.dbf", "ProvGB_1.ntx"), "BelegID"),
              (std::vector<std::string>{"7"}));
    EXPECT_EQ(rows("ProvGB.dbf")[0].at("ZUORDF"), "60");
}

TEST_F(CommissionTables, DefaultRowsGoOnlyIntoATableThatIsStillEmptyAfterTheCopyBack) {
    // A rebuild that copies back one row adds no default row.
    ASSERT_TRUE(dbf::DbServer::create(dir.file("TabVF.dbf"),
                                      {{"Aktiv", 'L', 1, 0}, {"Status", 'C', 50, 0}}));
    appendRow(dir.file("TabVF.dbf"), {{"Aktiv", "T"}, {"Status", "Eigen"}});
    ASSERT_TRUE(prov::TABVFILTER(dir.data(), "Voll"));
    EXPECT_EQ(rows("TabVF.dbf").size(), 1u);

    // An index run over an emptied table adds none either; a full rebuild of it adds all.
    ASSERT_TRUE(prov::TABSTORNORES(dir.data(), "Voll"));
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(dir.file("TabSR.dbf"), false));
        ASSERT_TRUE(t.zap());
    }
    ASSERT_TRUE(prov::TABSTORNORES(dir.data(), ""));
    EXPECT_EQ(rows("TabSR.dbf").size(), 0u);
    ASSERT_TRUE(prov::TABSTORNORES(dir.data(), "Voll"));
    EXPECT_EQ(rows("TabSR.dbf").size(), 24u);
    // Sorted by TabSR1.ntx on Status.
    EXPECT_EQ(rows("TabSR.dbf", "TabSR1.ntx").front().at("STATUS"), "Ausstellung");
}

TEST_F(CommissionTables, UserAndRightsTablesAreNeverRebuilt) {
    prov::SYSTEMUSERDBF(dir.data(), "Voll");
    prov::SYSTEMRECHTEDBF(dir.data(), "Voll");
    testdata::addCommissionUser(dir.data(), "00002", "Meier", "geheim", true);
    appendRow(dir.file("ProvUser.dbf"), {{"UserNr", "00003"}, {"Username", "alt"}}, true);
    appendRow(dir.file("ProvRech.dbf"), {{"UserNr", "00002"}, {"FR", "T"}}, true);
    ASSERT_TRUE(prov::SYSTEMUSERDBF(dir.data(), "Voll"));
    ASSERT_TRUE(prov::SYSTEMRECHTEDBF(dir.data(), "Voll"));
    EXPECT_EQ(physicalRows("ProvUser.dbf"), 3u);
    EXPECT_EQ(physicalRows("ProvRech.dbf"), 1u);
    const auto users = rows("ProvUser.dbf", "ProvUs_2.ntx");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].at("USERNAME"), "ADMIN");
    EXPECT_EQ(users[1].at("ANGEMELDET"), "T");
    // The password is stored scrambled and read back through the scrambler.
    dbf::DbServer t;
    ASSERT_TRUE(t.open(dir.file("ProvUser.dbf"), true, true));
    ASSERT_TRUE(t.setIndex(dir.file("ProvUs_2.ntx")));
    // The mixed-case name is found under its upper-case form.
    ASSERT_TRUE(t.seek(rt::Value(std::string("MEIER"))));
    EXPECT_NE(t.fieldGetRaw("UserPW").substr(0, 6), "geheim");
    EXPECT_EQ(prov::plainFieldGet(t, "UserPW"), "geheim");
}

TEST_F(CommissionTables, VoucherRebuildRecomputesTheOpenAmountAndListsNewestFirst) {
    prov::DATENGESELLBELEGE(dir.data(), "Voll");
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "1"},
                                       {"AbsBelegID", "9999998"},
                                       {"ProvBetrag", "100"},
                                       {"ZuOrdW", "40"},
                                       {"ZuOrdF", "7"}});
    appendRow(
        dir.file("ProvGB.dbf"),
        {{"BelegID", "2"}, {"AbsBelegID", "9999997"}, {"ProvBetrag", "10.1"}, {"ZuOrdW", "20.2"}});
    for (const char* mode : {"Index", "Voll"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(prov::DATENGESELLBELEGE(dir.data(), mode));
        const auto vouchers = rows("ProvGB.dbf", "ProvGB_6.ntx");
        ASSERT_EQ(vouchers.size(), 2u);
        EXPECT_EQ(vouchers[0].at("BELEGID"), "2");
        EXPECT_EQ(vouchers[0].at("ZUORDF"), "-10.1");
        EXPECT_EQ(vouchers[1].at("ZUORDF"), "60");
        EXPECT_EQ(vouchers[1].at("ZUORDNUNG"), "F");
    }
    EXPECT_FALSE(dir.exists("ProvGB1.dbf"));
}

TEST_F(CommissionTables, VoucherRebuildJudgesTheAllocationAsTheVoucherDialogAndAllocationDo) {
    prov::DATENGESELLBELEGE(dir.data(), "Voll");
    // Allocated against the commission sum up to 0.20; the payout is the sum less its reserve.
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "1"},
                                       {"AbsBelegID", "9999998"},
                                       {"ProvSumme", "1100"},
                                       {"ProvBetrag", "1000"},
                                       {"ZuOrdW", "1099.8"},
                                       {"ZuOrdnung", "F"}});
    // Marked complete, though 100.00 are open.
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "2"},
                                       {"AbsBelegID", "9999997"},
                                       {"ProvSumme", "500"},
                                       {"ProvBetrag", "500"},
                                       {"ZuOrdW", "400"},
                                       {"ZuOrdnung", "T"}});
    prov::BUCHUNGSDIFFERENZ = 0.5;
    const bool rebuilt = prov::DATENGESELLBELEGE(dir.data(), "Index");
    prov::BUCHUNGSDIFFERENZ = 0;
    ASSERT_TRUE(rebuilt);
    const auto vouchers = rows("ProvGB.dbf", "ProvGB_1.ntx");
    ASSERT_EQ(vouchers.size(), 2u);
    EXPECT_EQ(vouchers[0].at("ZUORDF"), "0.2");
    EXPECT_EQ(vouchers[0].at("ZUORDNUNG"), "T");
    EXPECT_EQ(vouchers[1].at("ZUORDF"), "100");
    EXPECT_EQ(vouchers[1].at("ZUORDNUNG"), "F");
}

TEST_F(CommissionTables, TheVoucherWorkingCopyIsMadeAfreshFromTheVouchers) {
    // Without ProvGB.dbf: empty, with all six index files.
    ASSERT_TRUE(prov::TEMPDATENGESELLBELEGE(dir.data()));
    EXPECT_TRUE(rows("TempGB.dbf").empty());
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(dir.exists("TempGB_" + std::to_string(i) + ".ntx"));

    prov::DATENGESELLBELEGE(dir.data(), "Voll");
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "1"}, {"AbsBelegID", "9999998"}});
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "2"}, {"AbsBelegID", "9999997"}});
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "3"}, {"AbsBelegID", "9999996"}}, true);
    ASSERT_TRUE(prov::TEMPDATENGESELLBELEGE(dir.data()));
    ASSERT_TRUE(prov::TEMPDATENGESELLBELEGE(dir.data()));  // again: not doubled
    EXPECT_EQ(column(rows("TempGB.dbf", "TempGB_6.ntx"), "BelegID"),
              (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(column(rows("TempGB.dbf", "TempGB_1.ntx"), "BelegID"),
              (std::vector<std::string>{"1", "2"}));
}

TEST_F(CommissionTables, AFullRebuildOfTheReminderTextsKeepsTheMemoTexts) {
    prov::STAMMMAHNTEXT(dir.data(), "Voll");
    const std::string text(700, 'x');
    appendRow(dir.file("ProvMtxt.dbf"), {{"Bezeich", "Erste Mahnung"}, {"Mahntext", text}});
    appendRow(dir.file("ProvMtxt.dbf"), {{"Bezeich", "Zweite"}, {"Mahntext", "Bitte zahlen"}});
    ASSERT_TRUE(prov::STAMMMAHNTEXT(dir.data(), "Voll"));
    const auto texts = rows("ProvMtxt.dbf", "ProvMtxt.ntx");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at("MAHNTEXT"), text);
    EXPECT_EQ(texts[1].at("MAHNTEXT"), "Bitte zahlen");
    EXPECT_FALSE(dir.exists("ProvMtxt1.dbf"));
    EXPECT_FALSE(dir.exists("ProvMtxt1.dbt"));
}

TEST_F(CommissionTables, ABackupCopyLeftByAnInterruptedRebuildIsTakenOver) {
    prov::TABGESELLRELATION(dir.data(), "Voll");
    appendRow(dir.file("TabGRel.dbf"), {{"Gesell", "Alpha"}, {"Gesell2", "Beta"}});
    // The run stopped after the copy was made and the table was deleted.
    std::filesystem::rename(dir.file("TabGRel.dbf"), dir.file("TabGRel1.dbf"));
    ASSERT_TRUE(prov::TABGESELLRELATION(dir.data(), "Index"));
    const auto links = rows("TabGRel.dbf", "TabGRel1.ntx");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].at("GESELL2"), "Beta");
    EXPECT_FALSE(dir.exists("TabGRel1.dbf"));
}

TEST_F(CommissionTables, CreatorsAreReachedByTableNameAndOnlyWhenTheFileIsMissing) {
    EXPECT_FALSE(prov::createCommissionTable(dir.data(), "Vertrag.dbf", "Voll"));
    ASSERT_TRUE(prov::ensureCommissionTable(dir.data(), "tabvf.DBF"));
    appendRow(dir.file("TabVF.dbf"), {{"Status", "neu"}});
    ASSERT_TRUE(prov::ensureCommissionTable(dir.data(), "TabVF.dbf"));
    EXPECT_EQ(rows("TabVF.dbf").size(), 16u);  // not rebuilt: the index was not rewritten
    // An index run of a missing module table creates it instead of failing.
    ASSERT_TRUE(prov::SYSTEMMODULDBF(dir.data(), "Index"));
    EXPECT_EQ(rows("SysModul.dbf").size(), 1u);
}

}  // namespace

namespace {

// A full rebuild while another window holds the table open cannot replace its file: the
// failure is reported, and the table keeps every row (the backup copy is left for the next
// creation, which takes it over once the table is free).
TEST_F(CommissionTables, AFullRebuildThatCannotReplaceTheTableLosesNothing) {
    prov::STAMMPROVVERMITTLER(dir.data(), "Voll");
    appendRow(dir.file("ProvSV.dbf"), {{"Vermittler", "100001"}, {"StornoKto", "250"}});
    appendRow(dir.file("ProvSV.dbf"), {{"Vermittler", "100002"}, {"StornoKto", "75.5"}});
    std::vector<std::string> reported;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject& e) {
        reported.push_back(e.description);
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    {
        dbf::DbServer window;  // the broker agreements window
        ASSERT_TRUE(window.open(dir.file("ProvSV.dbf")));
        EXPECT_FALSE(prov::STAMMPROVVERMITTLER(dir.data(), "Voll"));
    }
    rt::setErrorHandler(previous);
    EXPECT_FALSE(reported.empty());
    const auto kept = rows("ProvSV.dbf");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].at("STORNOKTO"), "75.5");
    // Once the table is free, the next run rebuilds it with the same rows.
    ASSERT_TRUE(prov::STAMMPROVVERMITTLER(dir.data(), "Voll"));
    EXPECT_EQ(column(rows("ProvSV.dbf", "ProvSV_1.ntx"), "StornoKto"),
              (std::vector<std::string>{"250", "75.5"}));
    EXPECT_FALSE(dir.exists("ProvSV1.dbf"));
}

}  // namespace
