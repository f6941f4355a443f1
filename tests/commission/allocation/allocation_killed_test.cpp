// The allocation's save killed at each of its writes (a line appended, one changed, one taken
// back, the contract's value, the scheme's rate, the voucher's amounts, and each entry of the
// save's journal), in a process of its own; then the commission program's next start. Every table
// is then as before the save or as after it, never a mix: the voucher's allocated sum is that of
// its lines, and the settlement shows exactly the lines the voucher counts. And another
// workstation that reads the voucher and its lines under the gate while a save runs again and
// again never finds lines the voucher does not count.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/masterdata/mastertables.h"
#include "commission/settlement/settlementcomputation.h"
#include "framework/changegroups.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tablecheck.h"
#include "platform/folder/setaside.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/killingfilesystem.h"

namespace {

namespace fsys = std::filesystem;
using allocationtest::LoadedAllocationTest;

constexpr int kKilledVoucher = 7;
constexpr double kKilledPayout = 100;

// What the tests compare of the tables the save writes: the voucher's amounts, its lines by
// record (contract and agency amount), the first contract's net and the scheme row's rate.
struct SavedState {
    double zuOrdW = 0;
    double zuOrdF = 0;
    bool zuOrdnung = false;
    std::map<std::uint32_t, std::pair<int, double>> lines;
    double contractNetto = 0;
    double schemeRate = 0;
    bool operator==(const SavedState&) const = default;
};

// The files of a folder (not its subfolders), put back as they were.
class KeptFiles {
public:
    explicit KeptFiles(const fsys::path& folder) : folder_(folder) {
        for (const auto& entry : fsys::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files_[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    void putBack() const {
        for (const auto& entry : fsys::directory_iterator(folder_))
            if (entry.is_regular_file() && !files_.contains(entry.path().filename()))
                fsys::remove(entry.path());
        for (const auto& [name, bytes] : files_)
            std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fsys::path folder_;
    std::map<fsys::path, std::string> files_;
};

class AllocationKilled : public LoadedAllocationTest {
protected:
    // Contracts 1 to 3 of 10 % (nets 100, 200, 50); contracts 2 and 3 allocated by a save before.
    void SetUp() override {
        LoadedAllocationTest::SetUp();
        agreement("V100", true, "");
        schemeRow("Alpha", "Hausrat", "", 10, {});
        recs_ = contracts(
            {{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}, {.vnr = 3, .netto = 50}});
        voucherRec_ = voucher(kKilledVoucher, "Alpha", kKilledPayout, 0);
        prov::ALLOCATION& a = loadAllocation(kKilledVoucher, "Alpha", kKilledPayout, {});
        for (const int vnr : {2, 3}) edit(*a.OSRVOFFEN(), vnr, "ZuOrdErl", rt::Value(true));
        ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::Saved);
        closeTables();
    }

    // The save under test, read and typed as the window would: contract 1 ticked with a typed
    // rate (for the scheme) and a typed net confirmed for the contract, contract 3 taken back,
    // contract 2 written again.
    void prepareSave() {
        prov::ALLOCATION& a = loadAllocation(kKilledVoucher, "Alpha", kKilledPayout, {});
        edit(*a.OSRVOFFEN(), 1, "Netto", rt::Value(150.0));
        a.setContractWrite(*a.OSRVOFFEN(), "Netto", true);
        edit(*a.OSRVOFFEN(), 1, "AGProvP", rt::Value(12.0));
        edit(*a.OSRVOFFEN(), 1, "ZuOrdErl", rt::Value(true));
        edit(*a.OSRVERL(), 3, "ZuOrdErl", rt::Value(false));
        // The save runs in a process of its own, over servers of its own.
        lines_.close();
    }

    // The save in a child process that dies before its n-th write of the tables' files (0:
    // never). Its exit code: 9 killed, 0 saved.
    int saveAndDie(int n) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            testsupport::KillingFileSystem killing;
            killing.realSyncs = false;
            killing.writePrefixes = {"tabproz.dbf", "provgb.dbf", "provgb.dbu", "vertrag.dbf",
                                     "tabschem.dbf"};
            killing.writeToDieAt = n;
            dbf::dbSettings().fileSystem = &killing;
            dbf::dbSettings().durable = false;
            dbf::DbServer lines, vouchers;
            if (!prov::openMasterTable(lines, data(), "TabProZ.dbf") ||
                !prov::openMasterTable(vouchers, data(), "ProvGB.dbf"))
                ::_exit(2);
            const prov::SaveOutcome outcome =
                allocation_->ZUORDNUNGSPEICHERN(program(), data(), vouchers, lines, 0);
            ::_exit(outcome == prov::SaveOutcome::Saved ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    SavedState state() const {
        SavedState s;
        s.zuOrdW = field(data() + "ProvGB.dbf", voucherRec_, "ZuOrdW").asNumber();
        s.zuOrdF = field(data() + "ProvGB.dbf", voucherRec_, "ZuOrdF").asNumber();
        s.zuOrdnung = field(data() + "ProvGB.dbf", voucherRec_, "ZuOrdnung").asLogic();
        for (const std::uint32_t recno : linesOf(kKilledVoucher)) {
            s.lines[recno] = {int(field(data() + "TabProZ.dbf", recno, "V_Nr").asNumber()),
                              field(data() + "TabProZ.dbf", recno, "AGProvW").asNumber()};
        }
        s.contractNetto = field(program() + "Vertrag.dbf", recs_[0], "Netto").asNumber();
        s.schemeRate = field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber();
        return s;
    }

    // The voucher counts exactly its lines, and the settlement shows exactly those lines.
    void expectVoucherLinesAndSettlementAgree(const SavedState& now) {
        double sum = 0;
        std::set<std::uint32_t> records;
        for (const auto& [recno, line] : now.lines) {
            sum += line.second;
            records.insert(recno);
        }
        EXPECT_NEAR(now.zuOrdW, sum, 0.001);
        EXPECT_NEAR(now.zuOrdF, kKilledPayout - sum, 0.001);

        dbf::DbServer lines, vouchers, agreements;
        ASSERT_TRUE(prov::openMasterTable(lines, data(), "TabProZ.dbf"));
        ASSERT_TRUE(prov::openMasterTable(vouchers, data(), "ProvGB.dbf"));
        ASSERT_TRUE(prov::openMasterTable(agreements, data(), "ProvSV.dbf"));
        prov::SettlementBrokers brokers = prov::readSettlementBrokers(agreements);
        const prov::SettlementPass pass = prov::computeOpenSettlements(
            lines, vouchers, brokers.accounts, prov::readReserveLines(data()).value());
        std::set<std::uint32_t> shown;
        grid::ArrayServer& open = *pass.openLines;
        for (open.goTop(); !open.eof(); open.skip()) {
            if (std::lround(open.fieldGet("BelegID").asNumber()) == kKilledVoucher)
                shown.insert(std::uint32_t(std::lround(open.fieldGet("ZRecord").asNumber())));
        }
        EXPECT_EQ(shown, records);
    }

    std::string indexProblems() const {
        std::string problems;
        for (const char* table : {"TabProZ.dbf", "ProvGB.dbf", "TabSchem.dbf"}) {
            std::vector<std::string> indexes;
            for (const auto& index : prov::masterIndexes(data(), table))
                indexes.push_back(index.path);
            for (const std::string& p : dbf::validateTable(data() + table, indexes))
                problems += std::string(table) + ": " + p + "\n";
        }
        return problems;
    }

    std::vector<std::uint32_t> recs_;
    std::uint32_t voucherRec_ = 0;
};

TEST_F(AllocationKilled, AtEachWriteTheNextStartLeavesTheVoucherItsLinesAndTheSettlementAgreeing) {
    const SavedState before = state();
    ASSERT_EQ(before.lines.size(), 2u);
    const KeptFiles program(this->program()), data(this->data());
    prepareSave();
    ASSERT_EQ(saveAndDie(0), 0);
    const SavedState after = state();
    ASSERT_NE(after, before);
    ASSERT_NEAR(after.contractNetto, 150.0, 0.001);
    ASSERT_NEAR(after.schemeRate, 12.0, 0.001);
    expectVoucherLinesAndSettlementAgree(after);

    const fw::OfficeFolders office = fw::officeFolders(this->program());
    // Nothing the save left is taken for something else's and set aside.
    std::vector<std::string> setAside;
    os::listenToSetAside(
        [&](const os::SetAsideNotice& n) { setAside.push_back(n.path + ": " + n.why); });
    int killed = 0;
    int mixed = 0;  // kills that left the tables neither before nor after until the start
    bool saved = false;
    for (int n = 1; n < 300 && !saved; ++n) {
        closeTables();
        program.putBack();
        data.putBack();
        prepareSave();
        const int exit = saveAndDie(n);
        ASSERT_TRUE(exit == 9 || exit == 0) << "write " << n << ": exit " << exit;
        saved = exit == 0;
        killed += exit == 9 ? 1 : 0;
        SCOPED_TRACE("killed before write " + std::to_string(n));
        if (const SavedState left = state(); left != before && left != after) ++mixed;
        // The commission program's next start, before any window.
        fw::settlePendingReplacements(office);
        fw::settlePendingChanges(office);
        const SavedState now = state();
        EXPECT_TRUE(now == before || now == after);
        expectVoucherLinesAndSettlementAgree(now);
        EXPECT_EQ(indexProblems(), "");
        EXPECT_FALSE(fsys::exists(this->data() + "ProvGB.dbu"));
    }
    os::listenToSetAside(nullptr);
    EXPECT_EQ(setAside, std::vector<std::string>{});
    EXPECT_TRUE(saved);
    EXPECT_GT(killed, 10);
    EXPECT_GT(mixed, 3)
        << "the kills should leave the save half written for the start to take back";
}

// A save killed after it wrote the voucher, whose record another program then holds locked (one
// that knows nothing of the save's journal): the allocation window cannot take the save back yet
// and says which record of which table is held (once it said "()"); once the lock is given back,
// it takes the save back and loads.
TEST_F(AllocationKilled, AKilledSaveWhoseRecordAnotherWorkstationHoldsIsToldByRecordAndTable) {
    const SavedState before = state();
    const pid_t pid = ::fork();
    if (pid == 0) {
        dbf::ChangeSet change(fw::commissionChanges(program(), data()));
        dbf::DbServer vouchers;
        if (change.begin() != dbf::ChangeBegin::Ready || !vouchers.open(data() + "ProvGB.dbf") ||
            !change.enrol(vouchers) || !vouchers.goTo(voucherRec_))
            ::_exit(1);
        vouchers.fieldPut("ZuOrdW", rt::Value(77.0));
        if (!vouchers.commit()) ::_exit(1);
        ::_exit(9);  // before the change's commit point
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    ASSERT_NEAR(state().zuOrdW, 77.0, 0.001);

    dbf::DbServer colleague;
    ASSERT_TRUE(colleague.open(data() + "ProvGB.dbf"));
    ASSERT_TRUE(colleague.goTo(voucherRec_));
    ASSERT_TRUE(colleague.rlock());
    closeTables();
    allocation_ = std::make_unique<prov::ALLOCATION>(kKilledVoucher, "Alpha", kKilledPayout);
    allocation_->VERMITTLERLADEN(data());
    ASSERT_TRUE(prov::openMasterTable(lines_, data(), "TabProZ.dbf"));
    // The held record is waited for only a moment here.
    const int wait = std::exchange(dbf::dbSettings().lockWaitMilliseconds, 50);
    EXPECT_FALSE(allocation_->VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    dbf::dbSettings().lockWaitMilliseconds = wait;
    const std::string& told = allocation_->changeRefusal();
    EXPECT_NE(told.find("Satz " + std::to_string(voucherRec_) +
                        " der Tabelle „ProvGB.dbf“ lässt sich nicht zurückschreiben (ein anderer "
                        "Arbeitsplatz oder ein anderes Programm hält ihn gerade gesperrt)"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("()"), std::string::npos) << told;

    colleague.unlock();
    closeTables();
    loadAllocation(kKilledVoucher, "Alpha", kKilledPayout, {});
    EXPECT_EQ(allocation_->changeRefusal(), "");
    closeTables();
    EXPECT_EQ(state(), before);
}

// Another workstation saves the voucher's allocation again and again, with and without contract
// 1; this one reads the voucher and its lines under the gate, as the settlement and the
// allocation window do, and always finds the voucher counting exactly its lines.
TEST_F(AllocationKilled, AReaderUnderTheGateNeverFindsLinesTheVoucherDoesNotCount) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(started[0]);
        (void)!::write(started[1], "s", 1);
        int saves = 0;
        for (int n = 0; n < 8; ++n) {
            const bool tick = n % 2 == 0;
            prov::ALLOCATION& a = loadAllocation(kKilledVoucher, "Alpha", kKilledPayout, {});
            edit(tick ? *a.OSRVOFFEN() : *a.OSRVERL(), 1, "ZuOrdErl", rt::Value(tick));
            if (saveAllocation(0) == prov::SaveOutcome::Saved) ++saves;
        }
        ::_exit(saves == 8 ? 0 : 10 + saves);
    }
    ::close(started[1]);
    char signal = 0;
    ASSERT_EQ(::read(started[0], &signal, 1), 1);
    ::close(started[0]);
    const dbf::ChangeGroup group = fw::commissionChanges(program(), data());
    int reads = 0;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        {
            const dbf::ChangeGateRead gate(group);
            ASSERT_TRUE(gate.held()) << gate.text();
            const SavedState now = state();
            double sum = 0;
            for (const auto& [recno, line] : now.lines) sum += line.second;
            ASSERT_NEAR(now.zuOrdW, sum, 0.001)
                << "read " << reads << ", " << now.lines.size() << " lines";
            ++reads;
        }
        // The saving workstation gets its turn at the gate between two reads.
        ::usleep(2000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(reads, 5);
}

}  // namespace
