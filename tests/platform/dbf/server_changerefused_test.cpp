// A change over several tables whose write was refused on the way never commits: the voucher's
// sum is written, then a line's write, deletion mark or append is refused (another workstation
// holds the record or the table, or the file refuses the write), whether the lines' server was
// enrolled or joined by writing, and whether the caller looked at the refused write or not. The
// commit answers false, says which table refused what, and every table is as before. A lock the
// caller asks for itself, refused, and a put of the value a field holds are no refused writes.
// After a change is taken back, its servers hold the records as they stand again: the same edit
// tried once more is stored.

#include "changeoffice.h"
#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/childprocesses.h"
#include "tests/support/failingcommit.h"
#include "tests/support/recordheld.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

using changeoffice::amountText;
using changeoffice::ChangeOffice;
using changeoffice::Snapshot;

// A file system whose next write of a record into the lines' table (a write or an append) fails,
// as a failing disk's would.
class RefusedRecordWrite final : public dbftest::ForwardingFileSystem {
public:
    explicit RefusedRecordWrite(std::size_t recordLength) : recordLength_(recordLength) {}
    int refused = 0;

private:
    class Table final : public dbftest::ForwardingFile {
    public:
        Table(std::unique_ptr<dbf::File> file, RefusedRecordWrite& owner)
            : ForwardingFile(std::move(file)), owner_(owner) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset > 32 && n >= owner_.recordLength_ && owner_.refused == 0) {
                ++owner_.refused;
                throw dbf::IoError(EIO, "write", path(), "write " + path() + ": I/O error");
            }
            ForwardingFile::writeAt(offset, data, n);
        }

    private:
        RefusedRecordWrite& owner_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        if (!file->path().ends_with("Zeilen.dbf")) return file;
        return std::make_unique<Table>(std::move(file), *this);
    }

    std::size_t recordLength_;
};

// Another workstation extending the lines' table: it holds the table's append lock until it goes.
class AppendHeldElsewhere {
public:
    explicit AppendHeldElsewhere(const std::string& table)
        : child_([&table](int in, int out) {
              dbf::DbServer t;
              char c = t.open(table, /*shared=*/true) && t.holdWriteLocks() ? 'y' : 'n';
              if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) < 0) return 2;
              t.releaseWriteLocks();
              return t.close() ? 0 : 1;
          }) {
        held_ = child_.hear() == 'y';
    }
    ~AppendHeldElsewhere() { child_.tell('g'); }
    AppendHeldElsewhere(const AppendHeldElsewhere&) = delete;
    AppendHeldElsewhere& operator=(const AppendHeldElsewhere&) = delete;
    bool held() const { return held_; }

private:
    testsupport::PipedChild child_;
    bool held_ = false;
};

enum class Refused { HeldRecordWrite, HeldDeletionMark, FailedWrite, HeldAppend, FailedAppend };

struct RefusalCase {
    const char* what;
    Refused refused;
    const char* words;  // what the refusal says besides the table's name
};

// The lines' part of the change, whose write is refused; checked answers whether the caller
// looked at it, else the buffer is written by a move the caller does not look at.
void writeLine(dbf::DbServer& lines, Refused refused, bool checked) {
    if (refused == Refused::HeldAppend || refused == Refused::FailedAppend) {
        ASSERT_TRUE(lines.appendOnWrite());
        lines.fieldPut("BELEG", rt::Value(1.0));
        lines.fieldPut("BETRAG", rt::Value(2.0));
    } else {
        ASSERT_TRUE(lines.goTo(1));
        if (refused == Refused::HeldDeletionMark)
            ASSERT_TRUE(lines.deleteRecord());
        else
            lines.fieldPut("BETRAG", rt::Value(9.0));
    }
    if (checked)
        EXPECT_FALSE(lines.commit()) << "the refused write was reported as written";
    else
        lines.goTo(3);
}

TEST(ChangeRefused, AChangeWithARefusedWriteTakesEverythingBackAndSaysWhich) {
    const servertest::Settings settings;
    const servertest::Handler handler;
    const RefusalCase cases[] = {
        {"a record another workstation holds", Refused::HeldRecordWrite, "gesperrt"},
        {"a deletion mark on a record another workstation holds", Refused::HeldDeletionMark,
         "gesperrt"},
        {"a record write the file refuses", Refused::FailedWrite, "nicht schreiben"},
        {"an append while another workstation extends the table", Refused::HeldAppend, "erweitert"},
        {"an append the file refuses", Refused::FailedAppend, "anfügen"},
    };
    for (const RefusalCase& c : cases) {
        for (const bool enrolled : {true, false}) {
            for (const bool checked : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (enrolled ? ", enrolled" : ", joined") +
                             (checked ? ", checked" : ", written by a move"));
                ChangeOffice office;
                const std::vector<Snapshot> before = office.state();
                std::unique_ptr<testsupport::RecordHeldElsewhere> heldRecord;
                std::unique_ptr<AppendHeldElsewhere> heldAppend;
                if (c.refused == Refused::HeldRecordWrite ||
                    c.refused == Refused::HeldDeletionMark) {
                    heldRecord =
                        std::make_unique<testsupport::RecordHeldElsewhere>(office.lines, 1);
                    ASSERT_TRUE(heldRecord->held());
                }
                if (c.refused == Refused::HeldAppend) {
                    heldAppend = std::make_unique<AppendHeldElsewhere>(office.lines);
                    ASSERT_TRUE(heldAppend->held());
                }
                RefusedRecordWrite failing(27);  // BELEG 6, BETRAG 10, NOTIZ 10, the flag
                const bool fails =
                    c.refused == Refused::FailedWrite || c.refused == Refused::FailedAppend;
                dbf::FileSystem* linesFs = fails ? &failing : nullptr;
                {
                    dbf::ChangeSet change(office.group);
                    ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
                    dbf::DbServer vouchers, lines(linesFs);
                    ASSERT_TRUE(vouchers.open(office.vouchers, true));
                    ASSERT_TRUE(lines.open(office.lines, true));
                    ASSERT_TRUE(lines.setIndex(ChangeOffice::indexOf(office.lines)));
                    ASSERT_TRUE(change.enrol(vouchers));
                    ASSERT_TRUE(!enrolled || change.enrol(lines));
                    vouchers.goTo(1);
                    vouchers.fieldPut("SUMME", rt::Value(99.0));
                    ASSERT_TRUE(vouchers.commit());
                    writeLine(lines, c.refused, checked);
                    EXPECT_TRUE(change.refused());
                    EXPECT_FALSE(change.commit()) << "committed without the refused write";
                    EXPECT_NE(change.refusal().find("„Zeilen.dbf“"), std::string::npos)
                        << change.refusal();
                    EXPECT_NE(change.refusal().find(c.words), std::string::npos)
                        << change.refusal();
                    EXPECT_FALSE(change.active());
                }
                EXPECT_EQ(failing.refused, fails ? 1 : 0);
                heldRecord.reset();
                heldAppend.reset();
                EXPECT_EQ(office.state(), before);
                EXPECT_EQ(office.indexProblems(), "");
                EXPECT_FALSE(office.journalThere());
            }
        }
    }
}

// A change whose commit point fails (the journal's mark refused as on a full disk) after every
// table was written is taken back, and still says why it did not commit.
TEST(ChangeRefused, ACommitPointThatFailsIsTakenBackAndNamed) {
    const servertest::Settings settings;
    const servertest::Handler handler;
    ChangeOffice office;
    const std::vector<Snapshot> before = office.state();
    testsupport::FailingCommitPoint failing;
    dbf::dbSettings().fileSystem = &failing;
    {
        dbf::ChangeSet change(office.group);
        ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
        dbf::DbServer vouchers;
        ASSERT_TRUE(vouchers.open(office.vouchers, true));
        vouchers.goTo(1);
        vouchers.fieldPut("SUMME", rt::Value(99.0));
        ASSERT_TRUE(vouchers.commit());
        EXPECT_FALSE(change.commit());
        EXPECT_FALSE(change.refused());
        // Named in the clerk's words, the full disk as such.
        EXPECT_NE(change.reason().find("Datenträger voll"), std::string::npos) << change.reason();
        EXPECT_TRUE(change.diskFull());
    }
    dbf::dbSettings().fileSystem = nullptr;
    EXPECT_EQ(failing.refused, 1);
    EXPECT_EQ(office.state(), before);
    EXPECT_FALSE(office.journalThere());
}

// A deletion mark through a server open read-only on one of the change's tables is refused as a
// write is: the change does not commit the rest.
TEST(ChangeRefused, AMarkThroughAServerOpenReadOnlyIsARefusedWrite) {
    const servertest::Settings settings;
    const servertest::Handler handler;
    ChangeOffice office;
    const std::vector<Snapshot> before = office.state();
    {
        dbf::ChangeSet change(office.group);
        ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
        dbf::DbServer vouchers, lines;
        ASSERT_TRUE(vouchers.open(office.vouchers, true));
        ASSERT_TRUE(lines.open(office.lines, true, /*readOnly=*/true));
        vouchers.goTo(1);
        vouchers.fieldPut("SUMME", rt::Value(99.0));
        ASSERT_TRUE(vouchers.commit());
        lines.goTo(2);
        EXPECT_FALSE(lines.deleteRecord());
        EXPECT_FALSE(change.commit());
        EXPECT_NE(change.refusal().find("Satz 2 der Tabelle „Zeilen.dbf“"), std::string::npos)
            << change.refusal();
    }
    EXPECT_EQ(office.state(), before);
}

// A lock the caller asks for itself is its own to answer: refused, it writes nothing and the
// change commits what it wrote. So is a put of the value a field holds into a record another
// workstation holds: nothing of this server's own is to be written, no lock is asked for.
TEST(ChangeRefused, ARefusedLockTheCallerTookAndAPutOfTheSameValueAreNoRefusedWrites) {
    const servertest::Settings settings;
    const servertest::Handler handler;
    ChangeOffice office;
    const testsupport::RecordHeldElsewhere held(office.lines, 1);
    ASSERT_TRUE(held.held());
    dbf::ChangeSet change(office.group);
    ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
    dbf::DbServer vouchers, lines;
    ASSERT_TRUE(vouchers.open(office.vouchers, true) && lines.open(office.lines, true));
    vouchers.goTo(1);
    vouchers.fieldPut("SUMME", rt::Value(99.0));
    ASSERT_TRUE(vouchers.commit());
    lines.goTo(1);
    EXPECT_FALSE(lines.rlock());
    EXPECT_FALSE(lines.flock());
    const std::size_t asked = handler.seen.size();
    lines.fieldPut("BETRAG", lines.fieldGet("BETRAG"));
    EXPECT_TRUE(lines.commit());
    EXPECT_EQ(handler.seen.size(), asked) << "a write of nothing asked the handler";
    EXPECT_FALSE(change.refused());
    EXPECT_TRUE(change.commit());
    EXPECT_EQ(ChangeOffice::snapshot(office.vouchers).at(1)[1], amountText(99.0));
}

// The servers of a change taken back read their records again: the voucher's server, which wrote
// the sum, finds the old sum, and the same edit tried again (without a move) is stored.
TEST(ChangeRefused, TheSameEditTriedAgainAfterATakeBackIsStored) {
    const servertest::Settings settings;
    const servertest::Handler handler;
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "refused at the commit");
        ChangeOffice office;
        dbf::DbServer vouchers, lines;
        ASSERT_TRUE(vouchers.open(office.vouchers, true) && lines.open(office.lines, true));
        const auto edit = [&] {
            vouchers.goTo(1);
            vouchers.fieldPut("SUMME", rt::Value(99.0));
            EXPECT_TRUE(vouchers.commit());
        };
        {
            std::unique_ptr<testsupport::RecordHeldElsewhere> held;
            if (!givenUp) {
                held = std::make_unique<testsupport::RecordHeldElsewhere>(office.lines, 1);
                ASSERT_TRUE(held->held());
            }
            dbf::ChangeSet change(office.group);
            ASSERT_EQ(change.begin(), dbf::ChangeBegin::Ready);
            edit();
            if (givenUp) {
                EXPECT_TRUE(change.takeBack());
            } else {
                lines.goTo(1);
                lines.fieldPut("BETRAG", rt::Value(9.0));
                EXPECT_FALSE(lines.commit());
                EXPECT_FALSE(change.commit());
            }
        }
        EXPECT_EQ(vouchers.fieldGet("SUMME").asNumber(), 8.0) << "the buffer kept the change's";
        EXPECT_EQ(lines.fieldGet("BETRAG").asNumber(), 5.0);
        dbf::ChangeSet again(office.group);
        ASSERT_EQ(again.begin(), dbf::ChangeBegin::Ready);
        vouchers.fieldPut("SUMME", rt::Value(99.0));
        EXPECT_TRUE(vouchers.commit());
        lines.fieldPut("BETRAG", rt::Value(9.0));
        EXPECT_TRUE(lines.commit());
        ASSERT_TRUE(again.commit()) << again.reason();
        EXPECT_EQ(ChangeOffice::snapshot(office.vouchers).at(1)[1], amountText(99.0));
        EXPECT_EQ(ChangeOffice::snapshot(office.lines).at(1)[1], amountText(9.0));
    }
}

}  // namespace
