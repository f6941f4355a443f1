// The allocation's save killed at each of its writes (a line appended, one changed, one taken
// back, the contract's value, the scheme's rate, the voucher's amounts, and each entry of the
// save's journal), in a process of its own; then the commission program's next start. Every table
// is then as before the save or as after it, never a mix: the voucher's allocated sum is that of
// its lines, and the settlement shows exactly the lines the voucher counts. And another
// workstation that reads the voucher and its lines under the gate while a save runs again and
// again never finds lines the voucher does not count.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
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
#include "tests/platform/dbf/forwardingfile.h"
#include "tests/support/childprocesses.h"
#include "tests/support/failingcommit.h"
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
    double contractBeitrag = 0;  // follows the net in the premium block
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

// The change markers (*.dbj) in a folder, joined by blanks.
std::string markers(const fsys::path& folder) {
    std::string names;
    for (const auto& entry : fsys::directory_iterator(folder))
        if (entry.path().extension() == ".dbj") names += entry.path().filename().string() + " ";
    return names;
}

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
        s.contractBeitrag = field(program() + "Vertrag.dbf", recs_[0], "Beitrag").asNumber();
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
        // Nor does the start leave a change marker of the dead save in a table nobody has open.
        closeTables();
        EXPECT_EQ(markers(this->program()) + markers(this->data()), "");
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

    // The other program takes the voucher's record lock as xBase programs do, without a look at
    // our change marker (our own servers would take the killed save back first).
    const int colleague = ::open((data() + "ProvGB.dbf").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(colleague, 0);
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    held.l_start = static_cast<off_t>(1'000'000'000) + static_cast<off_t>(voucherRec_);
    held.l_len = 1;
    ASSERT_EQ(::fcntl(colleague, F_OFD_SETLK, &held), 0);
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

    ::close(colleague);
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

// The save of a process that pauses and dies: before the first write of the lines after the
// scheme row's first write (so between the two writes of that row when two allocated rows change
// its rate) it says 'w' and waits for a byte; at the commit point (the journal's committed mark)
// it dies. Every other call goes to the real files.
class PausingSave final : public dbftest::ForwardingFileSystem {
public:
    PausingSave(int in, int out) : in_(in), out_(out) {}

private:
    class Watched final : public dbftest::ForwardingFile {
    public:
        Watched(std::unique_ptr<dbf::File> file, PausingSave& save, char kind)
            : ForwardingFile(std::move(file)), save_(save), kind_(kind) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            save_.writing(kind_, offset, n, static_cast<const std::uint8_t*>(data));
            ForwardingFile::writeAt(offset, data, n);
        }

    private:
        PausingSave& save_;
        char kind_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        std::string name = fsys::path(file->path()).filename().string();
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        const char kind = name == "tabschem.dbf"  ? 's'
                          : name == "tabproz.dbf" ? 'l'
                          : name == "provgb.dbu"  ? 'j'
                                                  : 0;
        if (kind == 0) return file;
        return std::make_unique<Watched>(std::move(file), *this, kind);
    }

    void writing(char kind, std::uint64_t offset, std::size_t n, const std::uint8_t* data) {
        if (kind == 's') schemeWritten_ = true;
        if (kind == 'l' && schemeWritten_ && !paused_) {
            paused_ = true;
            char said = 'w';
            char go = 0;
            if (::write(out_, &said, 1) != 1 || ::read(in_, &go, 1) != 1) ::_exit(6);
        }
        if (kind == 'j' && offset == dbf::layout::kUndoOffState && n == 1 &&
            data[0] == dbf::layout::kUndoCommitted)
            ::_exit(9);
    }

    int in_;
    int out_;
    bool schemeWritten_ = false;
    bool paused_ = false;
};

// A colleague beside the allocation's save: another workstation with the contract table (and
// the scheme) open since before the save, having read contract 1 and the scheme row there. The
// save killed between its write of contract 1 and its commit point, or given up alive when its
// commit point is refused: the colleague's next write finds every table as before the save (the
// voucher, its lines and the settlement agreeing) and stays, whatever it writes; while the save
// runs, the colleague cannot write what the save wrote.
class AllocationColleague : public AllocationKilled {
protected:
    enum class Kind { NewValue, SaveOwnBytes, UntouchedField, SchemeTwice, GivenUp };

    struct Colleague {
        dbf::DbServer contracts;
        dbf::DbServer scheme;
    };

    void openColleague(Colleague& colleague) const {
        ASSERT_EQ(prov::openContractTable(colleague.contracts, program()), "");
        ASSERT_TRUE(prov::openMasterTable(colleague.scheme, data(), "TabSchem.dbf"));
        colleague.contracts.goTo(recs_[0]);
        EXPECT_NEAR(colleague.contracts.fieldGet("Netto").asNumber(), 100, 0.001);
        colleague.scheme.goTo(1);
        EXPECT_NEAR(colleague.scheme.fieldGet("AGProvP").asNumber(), 10, 0.001);
    }

    // The kill points between the save's write of contract 1 and its commit point: the writes
    // before which a kill leaves contract 1 at the save's net while the journal still runs.
    std::vector<int> killsAfterTheContract(const KeptFiles& program, const KeptFiles& data) {
        std::vector<int> kills;
        for (int n = 1; n < 300; ++n) {
            closeTables();
            program.putBack();
            data.putBack();
            prepareSave();
            const int exit = saveAndDie(n);
            if (exit != 9) break;
            if (std::abs(state().contractNetto - 150) < 0.001 &&
                fsys::exists(this->data() + "ProvGB.dbu"))
                kills.push_back(n);
        }
        return kills;
    }

    // One round; counts a round that left a table half changed or lost the colleague's write.
    void round(Kind kind, int kill, const KeptFiles& program, const KeptFiles& data, int& half,
               int& lost) {
        closeTables();
        program.putBack();
        data.putBack();
        const SavedState before = state();
        dbf::dbSettings().changeGroups = fw::officeChangeGroups(fw::officeFolders(this->program()));
        prepareSave();
        Colleague colleague;
        openColleague(colleague);
        if (kind == Kind::SchemeTwice) {
            // Contract 3 allocated again with a rate typed too: the save writes the scheme row
            // for it and for contract 1.
            edit(*allocation_->OSRVOFFEN(), 3, "AGProvP", rt::Value(13.0));
            edit(*allocation_->OSRVOFFEN(), 3, "ZuOrdErl", rt::Value(true));
            testsupport::PipedChild save([&](int in, int out) {
                PausingSave pausing(in, out);
                dbf::dbSettings().fileSystem = &pausing;
                dbf::dbSettings().durable = false;
                try {
                    dbf::DbServer lines, vouchers;
                    if (!prov::openMasterTable(lines, this->data(), "TabProZ.dbf") ||
                        !prov::openMasterTable(vouchers, this->data(), "ProvGB.dbf"))
                        return 2;
                    allocation_->ZUORDNUNGSPEICHERN(this->program(), this->data(), vouchers, lines,
                                                    0);
                } catch (...) {
                    // A fault of the table layer nobody answers: the save went no further.
                    return 3;
                }
                return 1;
            });
            ASSERT_EQ(save.hear(), 'w');
            colleague.scheme.goTo(1);
            EXPECT_FALSE(colleague.scheme.rlock()) << "the scheme row the save wrote";
            save.tell('g');
            ASSERT_EQ(save.finish(), 9);
        } else if (kind == Kind::GivenUp) {
            testsupport::FailingCommitPoint failing;
            dbf::dbSettings().fileSystem = &failing;
            dbf::DbServer lines, vouchers;
            ASSERT_TRUE(prov::openMasterTable(lines, this->data(), "TabProZ.dbf"));
            ASSERT_TRUE(prov::openMasterTable(vouchers, this->data(), "ProvGB.dbf"));
            int calls = 0;
            const prov::SaveOutcome outcome = allocation_->ZUORDNUNGSPEICHERN(
                this->program(), this->data(), vouchers, lines, 0,
                [&](std::uint32_t, std::uint32_t) {
                    // Told before the first row and after the last (the rows are fewer than
                    // a stretch): the contract the save wrote is its own until it ends.
                    if (++calls < 2) return;
                    colleague.contracts.goTo(recs_[0]);
                    EXPECT_FALSE(colleague.contracts.rlock()) << "the contract the save wrote";
                });
            dbf::dbSettings().fileSystem = nullptr;
            EXPECT_EQ(outcome, prov::SaveOutcome::NotWritten);
            EXPECT_EQ(failing.refused, 1);
            EXPECT_EQ(calls, 2);
        } else {
            ASSERT_EQ(saveAndDie(kill), 9);
        }
        // The colleague writes now.
        dbf::DbServer& table = kind == Kind::SchemeTwice ? colleague.scheme : colleague.contracts;
        const char* name = kind == Kind::SchemeTwice      ? "AGProvP"
                           : kind == Kind::UntouchedField ? "Feld1"
                                                          : "Netto";
        const rt::Value value = kind == Kind::UntouchedField ? rt::Value("Kollege")
                                : kind == Kind::SchemeTwice  ? rt::Value(14.0)
                                : kind == Kind::SaveOwnBytes ? rt::Value(150.0)
                                                             : rt::Value(175.0);
        if (kind == Kind::SaveOwnBytes) {
            // Read before the save, written now, with the lock the write takes for itself.
            table.fieldPut(name, value);
            EXPECT_TRUE(table.commit());
        } else {
            table.goTo(kind == Kind::SchemeTwice ? 1 : recs_[0]);
            ASSERT_TRUE(table.rlock());
            table.fieldPut(name, value);
            EXPECT_TRUE(table.commit());
            table.unlock();
        }
        table.close();

        // Read as they are: no open of this process takes anything back from here on.
        dbf::dbSettings().changeGroups.clear();
        SavedState now = state();
        bool kept = false;
        if (kind == Kind::SchemeTwice) {
            kept = std::abs(now.schemeRate - 14) < 0.001;
            now.schemeRate = before.schemeRate;
        } else if (kind == Kind::UntouchedField) {
            kept =
                rt::alltrim(field(this->program() + "Vertrag.dbf", recs_[0], "Feld1").asString()) ==
                "Kollege";
        } else {
            kept = std::abs(now.contractNetto - value.asNumber()) < 0.001;
            now.contractNetto = before.contractNetto;
        }
        half += now == before ? 0 : 1;
        lost += kept ? 0 : 1;
        EXPECT_EQ(now, before);
        EXPECT_TRUE(kept);
        expectVoucherLinesAndSettlementAgree(now);
        EXPECT_EQ(indexProblems(), "");
        EXPECT_FALSE(fsys::exists(this->data() + "ProvGB.dbu"));
    }
};

TEST_F(AllocationColleague, AColleagueWithTheContractsOpenNeverWritesOnAHalfSaveNorLosesAWrite) {
    const KeptFiles program(this->program()), data(this->data());
    const std::vector<int> kills = killsAfterTheContract(program, data);
    ASSERT_FALSE(kills.empty());
    // TARVIK_ROUNDS=100 runs each case a hundred times (the kills in turn) and says how they
    // ended; by default each case runs at the first and the last such kill.
    const char* text = std::getenv("TARVIK_ROUNDS");
    const int rounds = text != nullptr ? std::max(1, std::atoi(text)) : 2;
    if (rounds > 2)
        std::printf(
            "kills between the contract's write and the commit point: before writes %d to %d "
            "(%zu)\n",
            kills.front(), kills.back(), kills.size());
    const std::pair<Kind, const char*> cases[] = {
        {Kind::NewValue, "killed, a new net"},
        {Kind::SaveOwnBytes, "killed, the save's own net"},
        {Kind::UntouchedField, "killed, a field the save does not write"},
        {Kind::SchemeTwice, "killed, the scheme row written twice with the colleague between"},
        {Kind::GivenUp, "given up alive at a refused commit point"},
    };
    for (const auto& [kind, what] : cases) {
        int half = 0;
        int lost = 0;
        for (int r = 0; r < rounds; ++r) {
            const int kill =
                rounds == 2 && r == 1 ? kills.back() : kills[std::size_t(r) % kills.size()];
            SCOPED_TRACE(std::string(what) + ", round " + std::to_string(r));
            round(kind, kill, program, data, half, lost);
        }
        EXPECT_EQ(half, 0) << what;
        EXPECT_EQ(lost, 0) << what;
        if (rounds > 2) std::printf("%s: %d rounds, %d half, %d lost\n", what, rounds, half, lost);
    }
}

}  // namespace
