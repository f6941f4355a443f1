// Two workstations saving the allocation of one voucher: each with its own table servers over
// one folder. Nothing one of them saved is lost or doubled by the other, and a save that must
// not run says why and can be tried again; the voucher's amounts are always the sum of its
// lines.

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "framework/changegroups.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/gateheld.h"
#include "commission/allocation/allocation.h"
#include "commission/masterdata/mastertables.h"
#include "platform/dbf/dbserver.h"

namespace {

using allocationtest::LoadedAllocationTest;

constexpr int kVoucher = 7;
constexpr double kPayout = 100;

// One workstation's allocation window: the allocation and the servers it saves through.
struct Workstation {
    prov::ALLOCATION allocation{kVoucher, "Alpha", kPayout};
    dbf::DbServer lines;
    dbf::DbServer vouchers;
};

// A line as the tests compare it: its contract and amounts.
using LineValues = std::tuple<int, double, double>;

class AllocationWorkstations : public LoadedAllocationTest {
protected:
    // The voucher (100,00 to allocate), three contracts of 10 %, and a line of contract 2.
    void SetUp() override {
        LoadedAllocationTest::SetUp();
        agreement("V100", true, "");
        schemeRow("Alpha", "Haftpflicht", "", 10, {});
        recs_ = contracts({{.vnr = 1, .line = "Haftpflicht", .netto = 85},
                           {.vnr = 2, .line = "Haftpflicht", .netto = 50},
                           {.vnr = 3, .line = "Haftpflicht", .netto = 40}});
        line(kVoucher, recs_[1], 2, {{"AGProvW", rt::Value(5.0)}, {"VProvW", rt::Value(2.0)}});
        voucherRec_ = voucher(kVoucher, "Alpha", kPayout, 0);
    }

    std::unique_ptr<Workstation> openStation() {
        auto station = std::make_unique<Workstation>();
        EXPECT_TRUE(prov::openMasterTable(station->lines, data(), "TabProZ.dbf"));
        EXPECT_TRUE(prov::openMasterTable(station->vouchers, data(), "ProvGB.dbf"));
        station->allocation.VERMITTLERLADEN(data());
        EXPECT_TRUE(station->allocation.VERTRAEGEAUFNEHMEN(program(), data(), station->lines));
        return station;
    }
    prov::SaveOutcome save(Workstation& station) {
        return station.allocation.ZUORDNUNGSPEICHERN(program(), data(), station.vouchers,
                                                     station.lines, 0);
    }
    bool reload(Workstation& station) {
        return station.allocation.RELOADKEEPINGCHANGES(program(), data(), station.lines);
    }
    // Writes a value into a contract's row as the grid does, then lets the rules follow.
    static void edit(Workstation& station, bool allocated, int vnr, const char* field,
                     const rt::Value& value) {
        grid::ArrayServer& table =
            allocated ? *station.allocation.OSRVERL() : *station.allocation.OSRVOFFEN();
        if (!goToContract(table, vnr)) return;
        table.fieldPut(field, value);
        station.allocation.takeOver(table, field, value);
    }

    // The voucher's lines by record.
    std::map<std::uint32_t, LineValues> voucherLines() const {
        std::map<std::uint32_t, LineValues> found;
        const std::string path = data() + "TabProZ.dbf";
        for (const std::uint32_t recno : linesOf(kVoucher)) {
            found[recno] = {int(field(path, recno, "V_Nr").asNumber()),
                            field(path, recno, "AGProvW").asNumber(),
                            field(path, recno, "VProvW").asNumber()};
        }
        return found;
    }
    double voucherField(const char* name) const {
        return field(data() + "ProvGB.dbf", voucherRec_, name).asNumber();
    }
    // One line per contract, and the voucher's amounts are those of its lines.
    void expectVoucherMatchesItsLines() const {
        std::map<int, int> perContract;
        double sum = 0;
        for (const auto& [recno, values] : voucherLines()) {
            ++perContract[std::get<0>(values)];
            sum += std::get<1>(values);
        }
        for (const auto& [contract, count] : perContract)
            EXPECT_EQ(count, 1) << "lines of contract " << contract;
        EXPECT_NEAR(voucherField("ZuOrdW"), sum, 0.001);
        EXPECT_NEAR(voucherField("ZuOrdF"), kPayout - sum, 0.001);
    }
    // Writes into the voucher's line of a contract as another program would.
    void writeLine(int vnr, const allocationtest::Fields& fields) const {
        dbf::DbServer table;
        ASSERT_TRUE(prov::openMasterTable(table, data(), "TabProZ.dbf"));
        for (const auto& [recno, values] : voucherLines()) {
            if (std::get<0>(values) != vnr) continue;
            table.goTo(recno);
            ASSERT_TRUE(table.rlock());
            for (const auto& [name, value] : fields) table.fieldPut(name, value);
            ASSERT_TRUE(table.commit());
            table.unlock();
        }
        table.close();
    }

    std::vector<std::uint32_t> recs_;
    std::uint32_t voucherRec_ = 0;
};

// While another workstation's save holds the commission tables' gate, the allocation's load
// reads nothing of them (it would find the voucher's lines half written) and says why, and its
// save writes nothing; once the gate is free both go on.
TEST_F(AllocationWorkstations, WhileAnotherWorkstationSavesTheLoadAndTheSaveWaitAtTheGate) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 300;
    const std::unique_ptr<Workstation> here = openStation();
    edit(*here, false, 1, "ZuOrdErl", rt::Value(true));
    const auto linesBefore = voucherLines();
    {
        const testsupport::GateHeldElsewhere other(fw::commissionChanges(program(), data()));
        ASSERT_TRUE(other.held());
        Workstation reading;
        ASSERT_TRUE(prov::openMasterTable(reading.lines, data(), "TabProZ.dbf"));
        reading.allocation.VERMITTLERLADEN(data());
        EXPECT_FALSE(reading.allocation.VERTRAEGEAUFNEHMEN(program(), data(), reading.lines));
        EXPECT_NE(reading.allocation.changeRefusal().find("anderen Arbeitsplatz"),
                  std::string::npos)
            << reading.allocation.changeRefusal();
        EXPECT_EQ(save(*here), prov::SaveOutcome::NotWritten);
        EXPECT_EQ(voucherLines(), linesBefore);
    }
    EXPECT_EQ(save(*here), prov::SaveOutcome::Saved);
    EXPECT_NE(voucherLines(), linesBefore);
    dbf::dbSettings() = saved;
}

// Both workstations read the voucher; the first saves (or something else writes its lines),
// then the second, which allocates contract 1 at +12,75, presses OK.
TEST_F(AllocationWorkstations,
       ASaveAfterAnotherWorkstationsSaveIsRefusedUntilTheLinesAreReadAgain) {
    struct Case {
        const char* what;
        std::function<void(Workstation&)> meanwhile;
        bool refused;
        std::map<int, double> agProvW;  // the lines afterwards: contract, AGProvW
    };
    const Case cases[] = {
        {"the first allocates contract 1 as a charge-back",
         [this](Workstation& first) {
             edit(first, false, 1, "AGProvW", rt::Value(-12.75));
             edit(first, false, 1, "ZuOrdErl", rt::Value(true));
             EXPECT_EQ(save(first), prov::SaveOutcome::Saved);
         },
         true,
         {{1, 12.75}, {2, 5.0}}},
        {"the first takes contract 2 back",
         [this](Workstation& first) {
             edit(first, true, 2, "ZuOrdErl", rt::Value(false));
             EXPECT_EQ(save(first), prov::SaveOutcome::Saved);
         },
         true,
         {{1, 12.75}}},
        {"the line of contract 2 gets another broker commission",
         [this](Workstation&) {
             writeLine(2, {{"VProvW", rt::Value(3.0)}});
         },
         true,
         {{1, 12.75}, {2, 5.0}}},
        // A settlement's booking is no other allocation: the save goes on and leaves it booked.
        {"a settlement books the line of contract 2",
         [this](Workstation&) {
             writeLine(2, {{"AbrechID", rt::Value(12)}, {"VProvW", rt::Value(7.0)}});
         },
         false,
         {{1, 12.75}, {2, 5.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from the same start: only the line of contract 2, nothing allocated.
        for (const auto& [recno, values] : voucherLines()) {
            dbf::DbServer table;
            ASSERT_TRUE(prov::openMasterTable(table, data(), "TabProZ.dbf"));
            table.goTo(recno);
            ASSERT_TRUE(table.rlock());
            table.deleteRecord();
            ASSERT_TRUE(table.commit());
            table.close();
        }
        line(kVoucher, recs_[1], 2, {{"AGProvW", rt::Value(5.0)}, {"VProvW", rt::Value(2.0)}});
        {
            dbf::DbServer vouchers;
            ASSERT_TRUE(prov::openMasterTable(vouchers, data(), "ProvGB.dbf"));
            vouchers.goTo(voucherRec_);
            ASSERT_TRUE(vouchers.rlock());
            vouchers.fieldPut("ZuOrdW", rt::Value(5.0));
            vouchers.fieldPut("ZuOrdF", rt::Value(95.0));
            ASSERT_TRUE(vouchers.commit());
            vouchers.close();
        }

        const std::unique_ptr<Workstation> first = openStation();
        const std::unique_ptr<Workstation> second = openStation();
        c.meanwhile(*first);
        edit(*second, false, 1, "AGProvW", rt::Value(12.75));
        edit(*second, false, 1, "ZuOrdErl", rt::Value(true));

        if (c.refused) {
            const std::map<std::uint32_t, LineValues> before = voucherLines();
            const double zuOrdW = voucherField("ZuOrdW");
            EXPECT_EQ(save(*second), prov::SaveOutcome::ChangedElsewhere);
            EXPECT_EQ(voucherLines(), before);
            EXPECT_DOUBLE_EQ(voucherField("ZuOrdW"), zuOrdW);
            // Read again, the typed row is still allocated at +12,75.
            ASSERT_TRUE(reload(*second));
            ASSERT_TRUE(goToContract(*second->allocation.OSRVERL(), 1));
            EXPECT_DOUBLE_EQ(second->allocation.OSRVERL()->fieldGet("AGProvW").asNumber(), 12.75);
        }
        EXPECT_EQ(save(*second), prov::SaveOutcome::Saved);
        std::map<int, double> agProvW;
        for (const auto& [recno, values] : voucherLines())
            agProvW[std::get<0>(values)] = std::get<1>(values);
        EXPECT_EQ(agProvW, c.agProvW);
        expectVoucherMatchesItsLines();
        // Saving again finds the lines it left.
        EXPECT_EQ(save(*second), prov::SaveOutcome::Saved);
    }
}

TEST_F(AllocationWorkstations, AVoucherAnotherWorkstationIsSavingIsToldAndTheSaveCanBeTriedAgain) {
    const std::unique_ptr<Workstation> station = openStation();
    edit(*station, false, 1, "ZuOrdErl", rt::Value(true));
    const std::map<std::uint32_t, LineValues> before = voucherLines();
    {
        dbf::DbServer other;
        ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvGB.dbf"));
        other.goTo(voucherRec_);
        ASSERT_TRUE(other.rlock());
        EXPECT_EQ(save(*station), prov::SaveOutcome::VoucherLocked);
        EXPECT_EQ(voucherLines(), before);
        EXPECT_DOUBLE_EQ(voucherField("ZuOrdW"), 0.0);
        other.unlock();
        other.close();
    }
    EXPECT_EQ(save(*station), prov::SaveOutcome::Saved);
    EXPECT_EQ(voucherLines().size(), 2u);
    EXPECT_NEAR(voucherField("ZuOrdW"), 13.5, 0.001);
    expectVoucherMatchesItsLines();
}

// A line another user holds is not taken back by the save; the voucher counts it as long as it
// stays, and the retry finds its own lines as it left them.
TEST_F(AllocationWorkstations, APartialSaveCountsTheLinesItLeftAndItsRetryIsNotRefused) {
    const std::unique_ptr<Workstation> station = openStation();
    edit(*station, false, 1, "ZuOrdErl", rt::Value(true));
    edit(*station, true, 2, "ZuOrdErl", rt::Value(false));
    {
        dbf::DbServer other;
        ASSERT_TRUE(prov::openMasterTable(other, data(), "TabProZ.dbf"));
        other.goTo(voucherLines().begin()->first);
        ASSERT_TRUE(other.rlock());
        EXPECT_EQ(save(*station), prov::SaveOutcome::Saved);
        EXPECT_EQ(station->allocation.linesNotSaved(), 1u);
        EXPECT_EQ(voucherLines().size(), 2u);
        expectVoucherMatchesItsLines();
        other.unlock();
        other.close();
    }
    EXPECT_EQ(save(*station), prov::SaveOutcome::Saved);
    EXPECT_EQ(station->allocation.linesNotSaved(), 0u);
    const std::map<std::uint32_t, LineValues> lines = voucherLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::get<0>(lines.begin()->second), 1);
    EXPECT_NEAR(voucherField("ZuOrdW"), 8.5, 0.001);
    expectVoucherMatchesItsLines();
}

}  // namespace
