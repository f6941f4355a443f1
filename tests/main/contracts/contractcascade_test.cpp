// Contract numbers from the counter under its lock, and the copy and delete cascades over real
// tables built by the contract data builder: what is copied, and that a deletion leaves no row
// of the contract in any table.

#include "main/contracts/contractcascade.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "framework/changegroups.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/strings.h"
#include "tests/support/killedsave.h"
#include "tests/support/failingcommit.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class CascadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {10});
        spec_.contracts = 300;
        spec_.customers = 10;
        testdata::buildContractData(folder_, spec_);
        ASSERT_TRUE(contracts.open(folder_ + "Vertrag.dbf"));
        for (const char* index : {"Vertrag", "Vertrag2", "Vertrag3", "Vertrag4", "Vertrag5",
                                  "Vertrag6", "Vertrag7", "Vertrag8", "Vertrag9"})
            ASSERT_TRUE(contracts.setIndex(folder_ + index + ".ntx"));
        contracts.setOrder(1);
        ASSERT_TRUE(claims.open(folder_ + "Schaden.dbf"));
        ASSERT_TRUE(claims.setIndex(folder_ + "Schaden.ntx"));
        ASSERT_TRUE(claims.setIndex(folder_ + "Schaden2.ntx"));
        claims.setOrder(1);
    }
    void TearDown() override {
        contracts.close();
        claims.close();
    }
    // The first contract of the data that has the property.
    testdata::Contract first(const std::function<bool(const testdata::Contract&)>& pred) {
        for (int i = 0; i < spec_.contracts; ++i) {
            testdata::Contract c = testdata::contractAt(i, spec_);
            if (pred(c)) return c;
        }
        ADD_FAILURE() << "no such contract in the data";
        return {};
    }
    // Rows of a table carrying the number, read without index.
    int rowsWith(const char* table, int number) {
        dbf::DbServer t;
        if (!t.open(folder_ + table)) return -1;
        int n = 0;
        for (t.goTop(); !t.eof(); t.skip())
            n += static_cast<int>(t.fieldGet("V_NR").asNumber()) == number;
        return n;
    }
    void standOn(int number) {
        contracts.setOrder(0);
        for (contracts.goTop(); !contracts.eof(); contracts.skip())
            if (static_cast<int>(contracts.fieldGet("V_NR").asNumber()) == number) break;
        contracts.setOrder(1);
        ASSERT_FALSE(contracts.eof());
    }
    int counter() {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(folder_ + "SteuerB.dbf"));
        return static_cast<int>(t.fieldGet("V_NR").asNumber());
    }

    testsupport::ScratchFolder scratch_{"cascade"};
    std::string folder_;
    testdata::ContractDataSpec spec_;
    dbf::DbServer contracts;
    dbf::DbServer claims;
    const rt::Date today_ = rt::makeDate(2026, 3, 17);
};

const char* const kEveryDependent[] = {"Schaden.dbf",  "Vertrago.dbf", "Protokol.dbf", "VHausr.dbf",
                                       "VKFZ.dbf",     "VKFZSZB.dbf",  "VGlas.dbf",    "VGlasP.dbf",
                                       "VTMV.dbf",     "VBausp.dbf",   "VFonds.dbf",   "VPHV.dbf",
                                       "VKranken.dbf", "VLV.dbf",      "VRenteg.dbf",  "VRS.dbf",
                                       "VUnfall.dbf",  "VWohn.dbf",    "VBUSelb.dbf"};

TEST_F(CascadeTest, NumbersComeFromTheCounterOneAfterAnotherAndStopAtTheFieldWidth) {
    auto a = contracts::takeContractNumber(folder_);
    auto b = contracts::takeContractNumber(folder_);
    ASSERT_TRUE(a.taken() && b.taken());
    EXPECT_EQ(a.number, 301);
    EXPECT_EQ(b.number, 302);
    EXPECT_EQ(counter(), 302);

    // Another workstation holds the counter row: no number, the counter unchanged.
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(folder_ + "SteuerB.dbf"));
        ASSERT_TRUE(other.rlock());
        const auto busy = contracts::takeContractNumber(folder_);
        EXPECT_EQ(busy.status, contracts::ContractNumber::Status::Busy);
        EXPECT_NE(contracts::contractNumberMessage(busy), "");
        // It gives a number out meanwhile; the next one taken here reads it again.
        other.fieldPut("V_NR", 500);
        other.commit();
        other.unlock();
    }
    EXPECT_EQ(contracts::takeContractNumber(folder_).number, 501);

    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "SteuerB.dbf"));
        t.fieldPut("V_NR", 999999);
        t.commit();
    }
    const auto full = contracts::takeContractNumber(folder_);
    EXPECT_EQ(full.status, contracts::ContractNumber::Status::Exhausted);
    EXPECT_EQ(counter(), 999999);
    EXPECT_NE(contracts::contractNumberMessage(full).find("999999"), std::string::npos);
}

TEST_F(CascadeTest, CopiesTakeTheRowsOfTheirLineUnderTheNewNumber) {
    struct Case {
        const char* what;
        std::function<bool(const testdata::Contract&)> pred;
        contracts::CopyKind kind;
    };
    const Case cases[] = {
        {"household with glass",
         [](const auto& c) { return c.line == "Hausrat" && c.glass && c.places > 0; },
         contracts::CopyKind::OldContract},
        {"motor with special equipment", [](const auto& c) { return c.line == "Kraftfahrt"; },
         contracts::CopyKind::CoverOrder},
        {"machinery", [](const auto& c) { return c.machinery > 0; },
         contracts::CopyKind::OldContract},
        {"line without detail table", [](const auto& c) { return c.line == "Transport"; },
         contracts::CopyKind::CoverOrder},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const testdata::Contract c = first(k.pred);
        standOn(c.number);
        const int before = counter();
        const contracts::CopyOutcome out =
            contracts::copyContract(contracts, folder_, c.number, k.kind, today_);
        ASSERT_TRUE(out.copied());
        const int n = out.number.number;
        EXPECT_EQ(n, before + 1);
        EXPECT_EQ(counter(), n);
        // The server stands on the copy.
        EXPECT_EQ(static_cast<int>(contracts.fieldGet("V_NR").asNumber()), n);
        EXPECT_EQ(rt::trim(contracts.fieldGet("ADRESSNR").asString()), c.adressnr);
        EXPECT_EQ(rt::trim(contracts.fieldGet("VERSSPARTE").asString()), c.line);
        EXPECT_EQ(contracts.fieldGet("ANGELEGT").asDate(), today_);
        const bool cover = k.kind == contracts::CopyKind::CoverOrder;
        // The copy for an old contract goes on in the marked contract's state; the marked
        // contract becomes "Altvertrag" (the button: "künftig 'Altvertrag'").
        EXPECT_EQ(rt::trim(contracts.fieldGet("VERTRAG").asString()),
                  cover ? "Deckungsauftrag" : c.state);
        {
            dbf::DbServer again;
            ASSERT_TRUE(again.open(folder_ + "Vertrag.dbf", true, true));
            std::string oldState;
            for (again.goTop(); !again.eof(); again.skip())
                if (int(again.fieldGet("V_NR").asNumber()) == c.number)
                    oldState = rt::trim(again.fieldGet("VERTRAG").asString());
            EXPECT_EQ(oldState, cover ? c.state : "Altvertrag");
        }
        EXPECT_EQ(rt::trim(contracts.fieldGet("VERSNR").asString()),
                  cover ? "Deckungsauftrag" : c.policy);

        EXPECT_EQ(rowsWith("VHausr.dbf", n), c.line == "Hausrat" ? 1 : 0);
        EXPECT_EQ(rowsWith("VKFZ.dbf", n), c.line == "Kraftfahrt" ? 1 : 0);
        EXPECT_EQ(rowsWith("VGlas.dbf", n), c.glass ? 1 : 0);
        EXPECT_EQ(rowsWith("VGlasP.dbf", n), c.glass ? 2 : 0);
        EXPECT_EQ(rowsWith("VKFZSZB.dbf", n), c.specialEquipment);
        EXPECT_EQ(rowsWith("VTMV.dbf", n), c.machinery);
        // The old contract keeps its rows; claims, places and the protocol are not copied.
        EXPECT_EQ(rowsWith("VKFZSZB.dbf", c.number), c.specialEquipment);
        EXPECT_EQ(rowsWith("Schaden.dbf", n), 0);
        EXPECT_EQ(rowsWith("Vertrago.dbf", n), 0);
        EXPECT_EQ(rowsWith("Protokol.dbf", n), 0);
    }
    // The detail row of a copy carries "Deckungsauftrag" as its policy number.
    dbf::DbServer household;
    ASSERT_TRUE(household.open(folder_ + "VHausr.dbf"));
    household.goBottom();
    EXPECT_EQ(rt::trim(household.fieldGet("VERSNR").asString()), "Deckungsauftrag");
}

TEST_F(CascadeTest, CopyRefusesAnotherRowThanTheMarkedContract) {
    const testdata::Contract c = first([](const auto& x) { return x.line == "Hausrat"; });
    standOn(c.number);
    const int before = counter();
    const auto out = contracts::copyContract(contracts, folder_, c.number + 1,
                                             contracts::CopyKind::OldContract, today_);
    EXPECT_FALSE(out.found);
    EXPECT_EQ(counter(), before) << "no number is used up";
    EXPECT_EQ(contracts.lastRec(), 300u);
}

// A copy or a deletion that cannot be stored whole: another workstation holds the marked
// contract that a copy as the new contract makes the old one, or the change's commit point fails
// as on a full disk after every row was written. Nothing of it stays (no row, no detail row, no
// number used up, nothing deleted), the outcome says so in the clerk's words, and the server
// stands on the marked contract again.
TEST_F(CascadeTest, ACopyOrDeletionThatCannotBeStoredWholeLeavesEverythingAndSaysWhy) {
    const testdata::Contract c =
        first([](const auto& x) { return x.line.starts_with("Hausrat") && x.glass; });
    const auto state = [&] {
        std::string text =
            std::to_string(counter()) + " | " + std::to_string(rowsWith("Vertrag.dbf", c.number));
        for (const char* table : kEveryDependent)
            text += " " + std::to_string(rowsWith(table, c.number));
        for (const char* table : {"Vertrag.dbf", "VHausr.dbf", "VGlas.dbf", "VGlasP.dbf"})
            text += " +" + std::to_string(rowsWith(table, counter() + 1));
        return text;
    };
    enum class Step { CopyAsOld, CopyAsCoverOrder, Delete };
    struct Case {
        const char* what;
        Step step;
        bool heldElsewhere;  // else the commit point fails
        const char* notStored;
    };
    const Case cases[] = {
        {"copied as the new contract, the marked one held elsewhere", Step::CopyAsOld, true,
         "Der Vertrag wurde nicht kopiert."},
        {"copied as a cover order, the commit point failing", Step::CopyAsCoverOrder, false,
         "Der Vertrag wurde nicht kopiert."},
        {"deleted, the commit point failing", Step::Delete, false,
         "Der Vertrag wurde nicht gelöscht."},
    };
    const std::string before = state();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        standOn(c.number);
        const std::uint32_t marked = contracts.recNo();
        std::unique_ptr<testsupport::RecordHeldElsewhere> other;
        if (k.heldElsewhere) {
            other =
                std::make_unique<testsupport::RecordHeldElsewhere>(folder_ + "Vertrag.dbf", marked);
            ASSERT_TRUE(other->held());
        }
        testsupport::FailingCommitPoint failing;
        if (!k.heldElsewhere) dbf::dbSettings().fileSystem = &failing;
        std::string refusal;
        bool stored = false;
        {
            const testsupport::DefaultAnswers answers;
            if (k.step == Step::Delete) {
                const contracts::DeleteOutcome out = contracts::deleteContract(
                    contracts, claims, folder_, rt::padR(c.adressnr, 6), c.number);
                stored = out.deleted || out.dependentRows > 0;
                refusal = out.refusal;
            } else {
                const contracts::CopyOutcome out = contracts::copyContract(
                    contracts, folder_, c.number,
                    k.step == Step::CopyAsOld ? contracts::CopyKind::OldContract
                                              : contracts::CopyKind::CoverOrder,
                    today_);
                stored = out.copied() || out.dependentRows > 0;
                refusal = out.refusal;
            }
        }
        dbf::dbSettings().fileSystem = nullptr;
        EXPECT_FALSE(stored) << "told as stored";
        EXPECT_NE(refusal.find(k.notStored), std::string::npos) << refusal;
        if (k.heldElsewhere) {
            EXPECT_NE(refusal.find("Satz " + std::to_string(marked) + " der Tabelle „Vertrag.dbf“"),
                      std::string::npos)
                << refusal;
        } else {
            EXPECT_EQ(failing.refused, 1);
        }
        EXPECT_EQ(state(), before) << "a part of it stayed";
        EXPECT_EQ(contracts.recNo(), marked) << "the server stands on the marked contract again";
    }
}

TEST_F(CascadeTest, DeletionLeavesNoRowOfTheContractInAnyTable) {
    // Seven claims, places, a protocol row, detail and glass rows: all of them go.
    const testdata::Contract c = first([](const auto& x) { return x.claims == 7; });
    const testdata::Contract glass =
        first([](const auto& x) { return x.glass && x.places > 0 && x.protocol; });
    for (const testdata::Contract& victim : {c, glass}) {
        SCOPED_TRACE(victim.number);
        // The server stands elsewhere: the contract is found in its customer's range.
        standOn(victim.number == 1 ? 2 : 1);
        const std::uint32_t former = contracts.recNo();
        const auto neighbour = testdata::contractsOf(victim.customer, spec_);
        const contracts::DeleteOutcome out = contracts::deleteContract(
            contracts, claims, folder_, rt::padR(victim.adressnr, 6), victim.number);
        EXPECT_TRUE(out.found && out.deleted);
        EXPECT_EQ(out.lockedRows, 0);
        EXPECT_EQ(contracts.recNo(), former);
        EXPECT_EQ(rowsWith("Vertrag.dbf", victim.number), 0);
        for (const char* table : kEveryDependent)
            EXPECT_EQ(rowsWith(table, victim.number), 0) << table;
        // Another contract of the same customer keeps everything.
        for (const testdata::Contract& other : neighbour) {
            if (other.number == victim.number) continue;
            EXPECT_EQ(rowsWith("Vertrag.dbf", other.number), 1);
            EXPECT_EQ(rowsWith("Schaden.dbf", other.number), other.claims);
            EXPECT_EQ(rowsWith("Vertrago.dbf", other.number), other.places);
            EXPECT_EQ(rowsWith("VGlasP.dbf", other.number), other.glass ? 2 : 0);
        }
    }
}

TEST_F(CascadeTest, DeletionStopsWhenTheContractIsMissingOrLockedElsewhere) {
    const testdata::Contract c = first([](const auto& x) { return x.claims > 2 && x.places > 0; });
    // A number that is not there: nothing is deleted.
    auto out =
        contracts::deleteContract(contracts, claims, folder_, rt::padR(c.adressnr, 6), 99999);
    EXPECT_FALSE(out.found);

    // The contract row held by another workstation: it stays, and so does what hangs on it.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "Vertrag.dbf"));
    for (other.goTop(); !other.eof(); other.skip())
        if (static_cast<int>(other.fieldGet("V_NR").asNumber()) == c.number) break;
    ASSERT_TRUE(other.rlock());
    out = contracts::deleteContract(contracts, claims, folder_, rt::padR(c.adressnr, 6), c.number);
    EXPECT_TRUE(out.found);
    EXPECT_FALSE(out.deleted);
    EXPECT_EQ(out.lockedRows, 1);
    EXPECT_EQ(rowsWith("Vertrag.dbf", c.number), 1);
    EXPECT_EQ(rowsWith("Schaden.dbf", c.number), c.claims);
    other.unlock();

    // One claim alone, by its number within the contract.
    EXPECT_TRUE(contracts::deleteClaim(claims, rt::padR(c.adressnr, 6), c.number, 2));
    EXPECT_EQ(rowsWith("Schaden.dbf", c.number), c.claims - 1);
    EXPECT_FALSE(contracts::deleteClaim(claims, rt::padR(c.adressnr, 6), c.number, 2));
}

// A deletion killed at each of its writes (the contract row, each claim, place, protocol and
// glass row, each entry of its journal), in a process of its own, then the main program's next
// start: the contract is there with everything that hangs on it, or none of it is.
TEST_F(CascadeTest, AKilledDeletionIsAfterTheNextStartWholeOrNotAtAll) {
    const testdata::Contract victim =
        first([](const auto& x) { return x.claims > 2 && x.places > 0; });
    contracts.close();
    claims.close();
    const char* const tables[] = {"Vertrag.dbf",  "Schaden.dbf", "Vertrago.dbf",
                                  "Protokol.dbf", "VGlas.dbf",   "VGlasP.dbf"};
    const auto rows = [&] {
        std::vector<int> counts;
        for (const char* table : tables) counts.push_back(rowsWith(table, victim.number));
        return counts;
    };
    const std::vector<int> before = rows();
    ASSERT_GT(before[1], 1);
    std::map<fs::path, std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        kept[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    const fw::OfficeFolders office = fw::officeFolders(folder_);
    int killed = 0;
    bool deleted = false;
    for (int n = 1; n < 200 && !deleted; ++n) {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.is_regular_file() && !kept.contains(entry.path())) fs::remove(entry.path());
        for (const auto& [path, bytes] : kept)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const pid_t pid = ::fork();
        if (pid == 0) {
            testsupport::KillingFileSystem killing;
            killing.realSyncs = false;
            killing.writePrefixes = {"vertrag.dbf",  "vertrag.dbu", "schaden.dbf", "vertrago.dbf",
                                     "protokol.dbf", "vglas.dbf",   "vglasp.dbf"};
            killing.writeToDieAt = n;
            dbf::dbSettings().fileSystem = &killing;
            dbf::dbSettings().durable = false;
            dbf::DbServer mine, theirClaims;
            if (!contracts::openDependent(mine, folder_, "Vertrag.dbf") ||
                !contracts::openDependent(theirClaims, folder_, "Schaden.dbf"))
                ::_exit(2);
            const contracts::DeleteOutcome out = contracts::deleteContract(
                mine, theirClaims, folder_, rt::padR(victim.adressnr, 6), victim.number);
            ::_exit(out.deleted && out.lockedRows == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_TRUE(WEXITSTATUS(status) == 9 || WEXITSTATUS(status) == 0) << "write " << n;
        deleted = WEXITSTATUS(status) == 0;
        killed += deleted ? 0 : 1;
        SCOPED_TRACE("killed before write " + std::to_string(n));
        fw::settlePendingReplacements(office);
        fw::settlePendingChanges(office);
        const std::vector<int> now = rows();
        EXPECT_TRUE(now == before || now == std::vector<int>(std::size(tables), 0));
    }
    EXPECT_TRUE(deleted);
    EXPECT_GT(killed, 5);
}

// A copy killed at each kind of its writes (the counter, every copied row and its index keys, the
// marked contract's state, each entry of its journal), in a process of its own, then the main
// program's next start: the number drawn, the copy and its rows are all there, or none of it;
// never a counter advanced without its contract.
TEST_F(CascadeTest, AKilledCopyIsAfterTheNextStartWholeOrNotAtAll) {
    const testdata::Contract marked =
        first([](const auto& c) { return c.line == "Hausrat" && c.glass && c.places > 0; });
    contracts.close();
    claims.close();
    const auto state = [&] {
        std::string text = "Zähler " + std::to_string(counter());
        for (const char* table : {"Vertrag.dbf", "VHausr.dbf", "VGlas.dbf", "VGlasP.dbf"}) {
            dbf::DbServer t;
            if (!t.open(folder_ + table, true, true)) return text + " " + table + " unlesbar";
            int visible = 0;
            for (t.goTop(); !t.eof(); t.skip()) ++visible;
            text += std::string(" ") + table + " " + std::to_string(visible);
        }
        dbf::DbServer t;
        if (t.open(folder_ + "Vertrag.dbf", true, true)) {
            for (t.goTop(); !t.eof(); t.skip())
                if (static_cast<int>(t.fieldGet("V_NR").asNumber()) == marked.number)
                    text += " markiert " + rt::trim(t.fieldGet("VERTRAG").asString());
        }
        return text;
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        folder_, {"v", "steuerb"},
        [&] {
            dbf::DbServer mine;
            if (!contracts::openDependent(mine, folder_, "Vertrag.dbf")) return false;
            mine.setOrder(0);
            for (mine.goTop(); !mine.eof(); mine.skip())
                if (static_cast<int>(mine.fieldGet("V_NR").asNumber()) == marked.number) break;
            mine.setOrder(1);
            return contracts::copyContract(mine, folder_, marked.number,
                                           contracts::CopyKind::OldContract, today_)
                .copied();
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_GT(rounds.killed, 10);
}

}  // namespace
