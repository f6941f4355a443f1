// A workstation dies in the middle of saving a customer, its record cut between two pages of
// Adressen.dbf (3,811 bytes a record: nearly every one spans a page boundary). A colleague whose
// customer window showed that customer all along saves a change: no box, and the table keeps a
// whole record with the colleague's change and sound indexes.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <QApplication>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/childprocesses.h"
#include "tests/platform/dbf/forwardingfile.h"

namespace {

using custtest::CustomerTest;

// The table's file: the first write that crosses a page boundary goes out up to it, and the
// process ends there, as a kill between two pages leaves it.
class CutAtPageFileSystem : public dbftest::ForwardingFileSystem {
public:
    bool armed = false;

private:
    class CutFile : public dbftest::ForwardingFile {
    public:
        CutFile(std::unique_ptr<dbf::File> inner, const bool& armed)
            : ForwardingFile(std::move(inner)), armed_(armed) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            const std::uint64_t boundary = (offset / 4096 + 1) * 4096;
            if (armed_ && boundary < offset + n) {
                inner().writeAt(offset, data, static_cast<std::size_t>(boundary - offset));
                ::_exit(9);
            }
            inner().writeAt(offset, data, n);
        }

    private:
        const bool& armed_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        const std::string& name = file->path();
        if (rt::upper(name.substr(name.size() - 4)) != ".DBF") return file;
        return std::make_unique<CutFile>(std::move(file), armed);
    }
};

std::vector<std::string> addressIndexes(const std::string& folder) {
    std::vector<std::string> out;
    for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
        out.push_back(folder + std::string(index.fileName));
    return out;
}

// The other workstation: holds the customer (its clerk edits it), and when told saves a new
// name and passport town and dies in the middle of the record's write. It talks to the test through
// two pipes, one byte each way.
class DyingWorkstation {
public:
    DyingWorkstation(const std::string& folder, const std::string& number)
        : child_([&](int in, int out) { return run(folder, number, in, out); }) {}
    bool holdsLock() { return child_.hear() == 'L'; }
    // Has it save and die; true when it died in the middle of the record's write.
    bool saveAndDie() { return child_.tell('G') && child_.finish() == 9; }

private:
    static int run(const std::string& folder, const std::string& number, int in, int out) {
        CutAtPageFileSystem fs;
        dbf::DbServer table(&fs);
        if (!table.open(folder + "Adressen.dbf")) return 1;
        for (const std::string& index : addressIndexes(folder))
            if (!table.setIndex(index)) return 2;
        table.setOrder("Adressnr");
        if (!table.seek(rt::Value(number)) || !table.rlock()) return 3;
        char c = 'L';
        if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) != 1) return 4;
        // The first field and the last: the page boundary lies between them.
        table.fieldPut("NNAME", rt::Value("Abgestürzt"));
        table.fieldPut("AUSORT4", rt::Value("Nirgendwo"));
        fs.armed = true;
        table.commit();
        return 0;  // the write did not cross a page boundary
    }

    testsupport::PipedChild child_;
};

// The colleague's window shows the customer read-only while the other workstation has it, takes
// the lock once that one is gone, and saves a change: no box, a whole record, sound indexes.
TEST_F(CustomerTest, AColleagueSavesTheCustomerACrashedWorkstationWasSaving) {
    build(12);
    const testdata::Customer& cut = customers_[7];
    DyingWorkstation other(folder_, cut.number);
    ASSERT_TRUE(other.holdsLock());
    GETSETGLOBAL("GESELLADRESSNR", cut.number);
    openWindow();
    ASSERT_EQ(page().control("TXTINFO")->text(), cut.number);
    ASSERT_TRUE(page().readOnlyShown());

    ASSERT_TRUE(other.saveAndDie()) << "the other workstation did not die mid-write";
    gui::test::ModalScript script;  // any box fails the test
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(5 * TABADRESS1::kLockRetryMilliseconds);
    while (page().readOnlyShown() && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(page().readOnlyShown());
    const std::string name = rt::trim(page().control("NNAME")->text());
    EXPECT_TRUE(name == cut.nname || name == "Abgestürzt") << name;
    window_->DB()->fieldPut("SONSTIGES", rt::Value("Rückruf"));
    page().PSHOK();
    window_ = nullptr;
    EXPECT_TRUE(script.shown().empty());

    // Whole: the name and the passport town of one save, and the colleague's note.
    const std::string saved = field(cut.number, "NNAME");
    EXPECT_EQ(saved, name);
    EXPECT_EQ(field(cut.number, "AUSORT4"), saved == "Abgestürzt" ? "Nirgendwo" : "");
    EXPECT_EQ(field(cut.number, "SONSTIGES"), "Rückruf");
    EXPECT_EQ(dbf::validateTable(file("Adressen.dbf"), addressIndexes(folder_)),
              std::vector<std::string>{});
}

}  // namespace
