// Two clerks on one customer: the second workstation's customer window shows the record another
// one has open whole and read-only, says so in its caption, and becomes editable once the other
// lets go; the other's saved change and the second clerk's own change both reach the table.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include <QApplication>

#include "framework/hiddenrecordsnotice.h"
#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/childprocesses.h"

namespace {

using custtest::CustomerTest;

// A second program on the folder: it locks one customer, and when told, changes its town,
// saves and lets go. It talks to the test through two pipes, one byte each way.
class OtherWorkstation {
public:
    OtherWorkstation(const std::string& folder, const std::string& number)
        : child_([&](int in, int out) { return run(folder, number, in, out); }) {}
    // True when the child holds the lock.
    bool holdsLock() { return child_.hear() == 'L'; }
    // Has the child save its change and let go; true when it did.
    bool saveAndRelease() { return child_.tell('G') && child_.hear() == 'S'; }
    int finish() { return child_.finish(); }

private:
    static int run(const std::string& folder, const std::string& number, int in, int out) {
        dbf::DbServer table;
        if (!table.open(folder + "Adressen.dbf") || !table.setIndex(folder + "Adressnr.ntx") ||
            !table.seek(rt::Value(number)) || !table.rlock())
            return 1;
        char c = 'L';
        if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) != 1) return 2;
        table.fieldPut("ORT", rt::Value("Kiel"));
        if (!table.commit() || !table.unlock()) return 3;
        c = 'S';
        return ::write(out, &c, 1) == 1 ? 0 : 4;
    }

    testsupport::PipedChild child_;
};

class CustomerLockTest : public CustomerTest {
protected:
    // Lets the window's events run until the page shows its record editable again.
    bool waitUntilEditable() {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(5 * TABADRESS1::kLockRetryMilliseconds);
        while (page().readOnlyShown() && std::chrono::steady_clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return !page().readOnlyShown();
    }
    bool readOnly(gui::Window& w, const char* edit) {
        return w.control<gui::SingleLineEdit>(edit)->isReadOnly();
    }
};

TEST_F(CustomerLockTest, ACustomerOpenOnAnotherWorkstationIsShownReadOnlyUntilItIsFree) {
    build(10);
    const testdata::Customer& firm = customers_[4];
    const testdata::Customer& person = customers_[5];
    ASSERT_TRUE(firm.firm);
    ASSERT_FALSE(person.firm);
    OtherWorkstation other(folder_, person.number);
    ASSERT_TRUE(other.holdsLock());

    GETSETGLOBAL("GESELLADRESSNR", firm.number);
    openWindow();
    ASSERT_EQ(page().control("TXTVNAME")->text(), "Firma1:");
    const std::string ownCaption = window_->caption();

    // Moving onto the locked customer: no box, no skip, and nothing of the firm left over.
    gui::test::ModalScript script;
    window_->runCommand("SKIPNEXT");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(page().readOnlyShown());
    EXPECT_EQ(page().control("TXTINFO")->text(), person.number);
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Vorname:");
    EXPECT_EQ(page().control("TXTNNAME")->text(), "Nachname:");
    EXPECT_EQ(page().control("TXTBERUF")->text(), "Beruf:");
    EXPECT_EQ(rt::trim(page().control("NNAME")->text()), person.nname);
    EXPECT_EQ(rt::trim(page().control("VNAME")->text()), person.vname);
    EXPECT_TRUE(readOnly(page(), "NNAME"));
    EXPECT_EQ(window_->caption(), ownCaption + std::string(customers::kLockedElsewhereCaption));
    // A page chosen now is read-only as well.
    window_->TABCONTROL().chooseTab("TABBANK");
    gui::Window* bank = window_->TABCONTROL().GETPAGESYM("TABBANK");
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(readOnly(*bank, "BANK"));
    window_->TABCONTROL().chooseTab("TABADRESS1");

    // The other clerk saves and closes: the window takes the lock, reads the record again and
    // lets this clerk edit.
    ASSERT_TRUE(other.saveAndRelease());
    EXPECT_EQ(other.finish(), 0);
    ASSERT_TRUE(waitUntilEditable());
    EXPECT_EQ(window_->caption(), ownCaption);
    EXPECT_FALSE(readOnly(page(), "NNAME"));
    EXPECT_FALSE(readOnly(*bank, "BANK"));
    EXPECT_EQ(rt::trim(window_->DB()->fieldText("ORT")), "Kiel");
    window_->DB()->fieldPut("SONSTIGES", rt::Value("Rückruf"));
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(field(person.number, "ORT"), "Kiel");
    EXPECT_EQ(field(person.number, "SONSTIGES"), "Rückruf");
    EXPECT_TRUE(script.shown().empty());
}

// Two customer windows, each with its own server: the clerk who only looks writes nothing,
// whatever he presses, and the clerk who edits keeps his change.
TEST_F(CustomerLockTest, TheClerkWhoOnlyLooksOverwritesNothing) {
    build(6);
    const testdata::Customer& c = customers_[1];
    GETSETGLOBAL("GESELLADRESSNR", c.number);
    openWindow();
    DTAADRESS* first = window_;
    first->DB()->fieldPut("ORT", rt::Value("Lübeck"));

    gui::test::ModalScript script;
    window_ = new DTAADRESS(nullptr, rt::Value(1));
    window_->show();
    EXPECT_TRUE(page().readOnlyShown());
    EXPECT_EQ(page().control("TXTINFO")->text(), c.number);
    window_->runCommand("SKIPNEXT");  // leaving the record it looked at writes nothing
    EXPECT_FALSE(page().readOnlyShown());
    window_->runCommand("SKIPNEXT");
    page().PSHOK();
    window_ = first;
    EXPECT_TRUE(script.shown().empty());

    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(field(c.number, "ORT"), "Lübeck");
}

// A header that counts fewer customers than the file holds (here none of one): the window names
// the hidden customer once, in German, and blames no other user for the record it cannot show.
TEST_F(CustomerLockTest, ACustomerTheHeaderDoesNotCountIsNamedAndNobodyIsBlamed) {
    build(1);
    {
        auto table = dbf::realFileSystem().open(file("Adressen.dbf"), dbf::OpenMode::ReadWrite);
        const std::uint8_t none[4] = {};
        table->writeAt(4, none, sizeof none);
    }
    fw::tellHiddenRecords();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "1 vollständigen Datensatz");
    openWindow();
    EXPECT_EQ(window_->caption().find("anderen Benutzer"), std::string::npos) << window_->caption();
    closeWindow();
    openWindow();  // told once
    EXPECT_EQ(window_->caption().find("anderen Benutzer"), std::string::npos) << window_->caption();
    fw::stopTellingHiddenRecords();
}

}  // namespace
