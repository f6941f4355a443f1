// The contract dialog with its general page, driven over real tables built by the shared
// customer and contract data, with the modal script answering every box and dialog: captions,
// line pages by class name, saving, new and discarded contracts, the customer's flags, a row
// locked elsewhere, the currency switch with claims and the master-password guard.

#include "main/contracts/contractcascade.h"
#include "main/contracts/dlgtabvertraege.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/linepages.h"
#include "main/contracts/verticalspinner.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/contractdialogdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/formcheck.h"
#include "tests/support/fulldisk.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/screenshot.h"
#include "tests/support/caretclick.h"
#include "tests/support/typing.h"

namespace {

namespace fs = std::filesystem;
using contracts::DLGTABVERTRAEGE;
using contracts::DLGVERTRAEGE1;

// A line page as the line subsystems will make them: it notes every operation it receives.
class FakeLinePage : public gui::Window, public contracts::LinePageHandOver {
    // Pairs with the TARVIK_COMMAND_TABLE for this class further down, which ties the operation
    // names to the methods. An operation added to this fake needs an entry there too before it can
    // arrive by name.
    TARVIK_COMMANDS
public:
    // The page is embedded in the dialog that owns it and writes to a log it does not own, so the
    // vector has to outlive the page. The name leads every entry, which lets one class stand for
    // several line pages in the same log.
    FakeLinePage(gui::Window& owner, std::vector<std::string>& log, std::string name)
        : gui::Window(&owner, gui::Placement::Embedded), log_(log), name_(std::move(name)) {}
    // The four operations do nothing but note that they came, as "DLGKFZ PSHOK" for a page named
    // DLGKFZ. The tests compare whole entries in their order, so a changed spelling here breaks
    // them.
    void PSHOK() { log_.push_back(name_ + " PSHOK"); }
    void PSHSPEICHERN() { log_.push_back(name_ + " PSHSPEICHERN"); }
    void PSHDEM2EUR() { log_.push_back(name_ + " PSHDEM2EUR"); }
    void PSHEUR2DEM() { log_.push_back(name_ + " PSHEUR2DEM"); }
    // The three hand-overs carry a value, and it goes into the entry: a policy number K-4711
    // handed to DLGKFZ becomes "DLGKFZ NR K-4711". That shows what was passed as well as that
    // something was.
    void ZWISCHENSPEICHERNGES(const std::string& v) override {
        log_.push_back(name_ + " GES " + v);
    }
    void ZWISCHENSPEICHERNNR(const std::string& v) override { log_.push_back(name_ + " NR " + v); }
    void ZWISCHENSPEICHERNPERSON(const std::string& v) override {
        log_.push_back(name_ + " PERSON " + v);
    }

private:
    // A reference to the fixture's log_, shared by all pages of a dialog. Sharing it is what makes
    // the order between different pages visible.
    std::vector<std::string>& log_;
    std::string name_;
};

// The second motor page has only PSHOK, as some line pages do.
class FakeShortPage : public gui::Window {
    // This page is no LinePageHandOver and its table knows neither PSHSPEICHERN nor the currency
    // operations. It stands for a page that cannot take what its neighbours take; the dialog has
    // to pass over it without failing.
    TARVIK_COMMANDS
public:
    FakeShortPage(gui::Window& owner, std::vector<std::string>& log)
        : gui::Window(&owner, gui::Placement::Embedded), log_(log) {}
    // The name is fixed because the class serves one page. No expected log holds this entry, so a
    // PSHOK sent to the second motor page would show up as a difference in the tests that compare
    // the whole log.
    void PSHOK() { log_.push_back("DLGKFZ2 PSHOK"); }

private:
    std::vector<std::string>& log_;
};

// Maps each operation's name to its method. Both fakes are told of operations through such tables,
// while the hand-overs of FakeLinePage are virtual calls and so have no entry here.
TARVIK_COMMAND_TABLE(FakeLinePage, gui::Window, {"PSHOK", &FakeLinePage::PSHOK},
                     {"PSHSPEICHERN", &FakeLinePage::PSHSPEICHERN},
                     {"PSHDEM2EUR", &FakeLinePage::PSHDEM2EUR},
                     {"PSHEUR2DEM", &FakeLinePage::PSHEUR2DEM})
TARVIK_COMMAND_TABLE(FakeShortPage, gui::Window, {"PSHOK", &FakeShortPage::PSHOK})

class ContractDialogTest : public ::testing::Test {
protected:
    // Builds a fresh folder of tables for each test, fixes the clock and opens the two servers the
    // dialog works on. The clock is set before the data is built and before any dialog exists, so
    // each date stamp the tests expect is 17.03.2026 at 09:30:00.
    void SetUp() override {
        folder_ = scratch_.withSlash();
        clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
        spec_.customers = 12;
        spec_.focusContracts = 8;
        // The returned lists describe what was written into the tables. They are kept as the
        // expected values and do not follow later changes: after prepare() has altered a row,
        // contract() still gives the original one.
        testdata::ContractDialogData data =
            testdata::prepareContractDialogFolder(folder_, 12, spec_);
        customers_ = std::move(data.customers);
        rows_ = std::move(data.contracts);
        // Both servers get their index along with the table. position() and openNew() seek the
        // customer by number, which needs Adressnr.ntx as the active order.
        ASSERT_TRUE(addresses_.open(folder_ + "Adressen.dbf"));
        ASSERT_TRUE(addresses_.setIndex(folder_ + "Adressnr.ntx"));
        ASSERT_TRUE(table_.open(folder_ + "Vertrag.dbf"));
        ASSERT_TRUE(table_.setIndex(folder_ + "Vertrag.ntx"));
        host_ = std::make_unique<gui::DataWindow>();
        // The dialogs these tests register themselves, whatever a window test before them left.
        shell::registerDialog("DLGMAIL", {});
        shell::registerDialog("DLGDECKUNGSAUFTRAG", {});
    }
    // The order matters. The page factories capture the fixture and go first, then the owner
    // window that uses addresses_, then the pending Qt events, and only after that the tables are
    // closed. The program variables are reset because some tests switch MASTERPWAKTIV on, which
    // would otherwise reach the next test.
    void TearDown() override {
        // The registry is global, while the registered factories hold the this pointer of the
        // fixture. Left registered, a factory would be called in a later test with a fixture that
        // is gone.
        for (const char* page : {"DLGKFZ", "DLGKFZ2", "DLGKFZ3", "DLGHAUSRAT", "DLGGLAS"})
            contracts::registerLinePage(page, {});
        shell::registerDialog("DLGMAIL", {});
        host_.reset();
        QApplication::processEvents();
        table_.close();
        addresses_.close();
        clockGuard_.reset();
        shell::resetProgramVariables();
        shell::resetGlobalStores();
    }

    // Contract numbers count from 1 and the list from 0, so contract(5) is rows_[4]. Number 0 or
    // one past the end throws through at() instead of reading beside the list.
    const testdata::Contract& contract(int number) const {
        return rows_.at(static_cast<std::size_t>(number - 1));
    }
    // Puts the contract server on the row (as the list page does) and the owner window on the
    // contract's customer, locked as the list page keeps it.
    void position(int number) {
        // Order 0 is the table's own record order, so the scan passes the rows without depending
        // on the index. Once the row is found, order 1 makes Vertrag.ntx active again for the
        // dialog, with the server still on that row.
        table_.setOrder(0);
        for (table_.goTop(); !table_.eof(); table_.skip(1))
            if (table_.fieldGet("V_NR").asNumber() == number) break;
        // An assertion in a void helper ends the helper and not the test. The failure is recorded,
        // but open() or prepare() goes on with whatever row the server stands on, so later
        // failures may only follow from this one.
        ASSERT_FALSE(table_.eof()) << number;
        table_.setOrder(1);
        ASSERT_TRUE(addresses_.seek(rt::Value(contract(number).adressnr)));
        // The customer's row is locked here and stays so after the call. Tests that write to
        // addresses_ after prepare() build on this position and lock.
        ASSERT_TRUE(addresses_.rlock());
        host_->use(&addresses_);
    }
    // Changes fields of the contract's row before the dialog opens.
    void prepare(int number, const std::vector<std::pair<const char*, rt::Value>>& fields) {
        // Goes through position() and so leaves the owner window on the customer as well. The
        // contract row is committed and unlocked at the end, because the dialog opened next takes
        // a lock on that same row.
        position(number);
        for (const auto& [field, value] : fields) ASSERT_TRUE(table_.fieldPut(field, value));
        ASSERT_TRUE(table_.commit());
        table_.unlock();
    }
    // Makes the dialog for a stored contract, without showing it. The kind says which window it is
    // opened from, such as ADRESS or GESELL, and an empty name is replaced by the customer's NNAME
    // from the data. Boxes may already come up while it is made, so a test that expects one sets
    // its script up before this call.
    std::unique_ptr<DLGTABVERTRAEGE> open(int number, const char* kind = "ADRESS",
                                          const std::string& name = "") {
        position(number);
        const testdata::Contract& c = contract(number);
        return std::make_unique<DLGTABVERTRAEGE>(
            host_.get(), table_, c.adressnr, name.empty() ? c.nname : name,
            rt::makeDate(1970, 5, 5), c.line, double(number), rt::Symbol(kind), false);
    }
    // The new contract is asked for with number 0, a blank line and true as the last argument. It
    // belongs to the customer of contract 1, which the tests use when they check ADRESSNR. The row
    // and its number exist as soon as this returns, unless the dialog refuses.
    std::unique_ptr<DLGTABVERTRAEGE> openNew(const char* kind = "ADRESS") {
        const testdata::Contract& c = contract(1);
        addresses_.seek(rt::Value(c.adressnr));
        host_->use(&addresses_);
        return std::make_unique<DLGTABVERTRAEGE>(host_.get(), table_, c.adressnr, c.nname,
                                                 rt::makeDate(1970, 5, 5), " ", 0.0,
                                                 rt::Symbol(kind), true);
    }
    // A field of the contract row as stored, read through a server of its own.
    rt::Value stored(int number, const char* field, const char* file = "Vertrag.dbf") {
        // A second server reads what has reached the file, whereas table_ may show values not yet
        // written out. It gives the first row with that number, so for Schaden.dbf the first claim
        // of the contract. A missing row or a table that does not open gives an empty value.
        dbf::DbServer t;
        if (!t.open(folder_ + file)) return {};
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number) return t.fieldGet(field);
        return {};
    }
    // Counts the rows carrying the contract number. A table that cannot be opened gives -1, which
    // differs from every real count, so a test that expects 0 rows does not pass just because the
    // file could not be read.
    int rowsWith(const char* file, int number) {
        dbf::DbServer t;
        if (!t.open(folder_ + file)) return -1;
        int n = 0;
        for (t.goTop(); !t.eof(); t.skip(1)) n += t.fieldGet("V_NR").asNumber() == number;
        return n;
    }
    // Gives -1 for a table that does not open, for the same reason as rowsWith(). The full-disk
    // test uses it to see whether a refused step left a row more or less behind.
    int visibleRows(const char* file) {
        dbf::DbServer t;
        if (!t.open(folder_ + file)) return -1;
        return static_cast<int>(t.countVisible());
    }
    static DLGVERTRAEGE1& page(DLGTABVERTRAEGE& dialog) { return *dialog.general(); }
    // Presses the button as the clerk would, with all its checks. That does not have to end the
    // dialog: a refused date or a question answered with "Nein" leaves it open, so tests of such
    // cases look at isEnded() afterwards.
    static void close(DLGTABVERTRAEGE& dialog) {
        dialog.control<gui::PushButton>("PSHOK")->click();
    }
    // The script of a shown contract dialog that closes it with "&Schließen".
    static void closeIt(gui::DialogWindow& dialog) { close(static_cast<DLGTABVERTRAEGE&>(dialog)); }
    // Shows the dialog of the contract as the user gets it, lets the test look at it once its
    // events have run, and closes it with "&Schließen".
    void lookAtShown(int number, const std::function<void(DLGTABVERTRAEGE&)>& look) {
        // show() is modal and comes back after the script's callback has closed the dialog. The
        // look therefore happens inside show(), and the flag proves that it took place: without it
        // a dialog that never came up would pass with nothing examined.
        auto dialog = open(number);
        gui::test::ModalScript script;
        bool shown = false;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
            shown = true;
            // Lets layout and painting catch up first. The checks measure geometry and take
            // pictures, which mean nothing before the shown window has handled its events.
            QApplication::processEvents();
            look(static_cast<DLGTABVERTRAEGE&>(d));
            close(static_cast<DLGTABVERTRAEGE&>(d));
        });
        dialog->show();
        EXPECT_TRUE(shown);
    }
    // Registers the three pages of the line Kraftfahrt; with the general page a motor contract
    // then has four tabs. Without this call the dialog has the general page alone. It has to run
    // before the dialog is made, and TearDown takes the factories out again.
    void registerMotorPages() {
        contracts::registerLinePage("DLGKFZ", [this](const contracts::LinePageContext& c) {
            return new FakeLinePage(c.dialog, log_, "DLGKFZ");
        });
        contracts::registerLinePage("DLGKFZ2", [this](const contracts::LinePageContext& c) {
            return new FakeShortPage(c.dialog, log_);
        });
        contracts::registerLinePage("DLGKFZ3", [this](const contracts::LinePageContext& c) {
            return new FakeLinePage(c.dialog, log_, "DLGKFZ3");
        });
    }
    // The first contract of the line in the data (number).
    int firstOfLine(const std::string& line, int minClaims = 0) const {
        // Rows without an insurer are skipped, because leaving such a contract can bring up the
        // question about empty fields, which the calling tests do not expect. With minClaims the
        // contract also has at least that many claims in the data.
        for (const auto& c : rows_)
            if (c.line == line && c.claims >= minClaims && !c.insurer.empty()) return c.number;
        // Records a failure and still returns a usable number, so the test runs on to its end and
        // is reported as failed instead of stopping in a helper that has to return an int.
        ADD_FAILURE() << "no contract of line " << line;
        return 1;
    }

    // Declared first and therefore destroyed last: members go in reverse order, so the servers and
    // windows below are gone before the folder object is.
    testsupport::ScratchFolder scratch_{"ctrdlg"};
    std::string folder_;
    // Source of every stamp the tests expect, in GEAENDERT, ANGELEGT and the notes, and the
    // "today" against which a notice period counts as missed. It stands before its guard so that
    // it outlives it.
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::vector<testdata::Customer> customers_;
    testdata::ContractDataSpec spec_;
    std::vector<testdata::Contract> rows_;
    // The dialog gets table_ by reference and the owner window gets addresses_ by pointer, so both
    // servers have to stay alive as long as any dialog or host_ does.
    dbf::DbServer addresses_;
    dbf::DbServer table_;
    std::unique_ptr<gui::DataWindow> host_;
    std::vector<std::string> log_;
};

// --- opening ---------------------------------------------------------------------------------

TEST_F(ContractDialogTest, CaptionsFollowTheOwnerAndTheCurrency) {
    const testdata::Customer owner = customers_.at(0);
    {
        // Each dialog lives in a block of its own. It is destroyed at the closing brace, before
        // the next prepare() or open() moves the same servers and locks the same row again.
        auto dialog = open(1);  // a euro contract of the first customer
        EXPECT_EQ(dialog->caption(), "Vertrag von " + rt::trim(owner.vname) + " " +
                                         rt::trim(owner.nname) + " (in Euro)");
        EXPECT_EQ(dialog->tabs().tabCount(), 1) << "no line page is registered";
        EXPECT_EQ(dialog->tabs().tabCaption("DLGVERTRAEGE1"), "  Vertragsdaten / Allgemein  ");
    }
    prepare(2, {{"WAEHRUNG", rt::Value("DEM")}});
    {
        // From an insurer's window the caption takes the name passed in and joins the contract's
        // insurer with "bei". The broker's window joins the broker with "durch". The passed name
        // differs from the data on purpose, to show where it comes from.
        auto dialog = open(2, "GESELL", "Schönberger");
        EXPECT_EQ(dialog->caption(),
                  "Vertrag von Schönberger bei " + contract(2).insurer + " (in DM)");
    }
    {
        auto dialog = open(2, "VERMITT", "Schönberger");
        EXPECT_EQ(dialog->caption(),
                  "Vertrag von Schönberger durch " + contract(2).broker + " (in DM)");
    }
    {
        // The kind SCHADEN names no owner at all, so only the plain caption with the currency is
        // left.
        auto dialog = open(2, "SCHADEN");
        EXPECT_EQ(dialog->caption(), "Verträge (in DM)");
    }
    // A customer that is not in the address table.
    position(2);
    // Made directly, because open() always passes the number of a customer that exists. With
    // 999999 the name cannot be looked up, and the passed "X" does not appear either: the caption
    // falls back to the plain form.
    DLGTABVERTRAEGE unknown(host_.get(), table_, "999999", "X", {}, contract(2).line, 2.0,
                            rt::Symbol("ADRESS"), false);
    EXPECT_EQ(unknown.caption(), "Verträge (in DM)");
}

TEST_F(ContractDialogTest, LinePagesAreMadeByClassNameAndHearTheirOperations) {
    registerMotorPages();
    const int number = firstOfLine("Kraftfahrt");
    auto dialog = open(number);
    gui::TabControl& tabs = dialog->tabs();
    // The general page and the three registered line pages. An ASSERT, since the captions below
    // are looked up on tabs that have to exist.
    ASSERT_EQ(tabs.tabCount(), 4);
    EXPECT_EQ(tabs.tabCaption("DLGKFZ"), "  KFZ-Daten I ");
    EXPECT_EQ(tabs.tabCaption("DLGKFZ2"), " KFZ-Daten II ");
    EXPECT_EQ(tabs.tabCaption("DLGKFZ3"), " Haftpflicht/Fahrzeug/Insassenunfall ");
    EXPECT_EQ(tabs.selectedTab(), "DLGVERTRAEGE1");

    // The general page hands the insurer and the policy number to the first line page.
    auto* insurers = page(*dialog).control<gui::ComboBox>("CMBGESELL");
    // Item 1 is the second entry, so the list needs at least two. The choice and the new policy
    // number are both passed on to a line page at once, before anything is saved.
    ASSERT_GT(insurers->itemCount(), 1);
    insurers->chooseItem(1);
    page(*dialog).control("SLEVERSNR")->setText("K-4711");

    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    // The whole log in order. DLGKFZ3 could take hand-overs too but gets none: they go to the
    // first line page. On closing, the first page gets PSHOK and the later ones PSHSPEICHERN;
    // DLGKFZ2 lacks that operation and leaves no entry.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"DLGKFZ GES " + insurers->itemText(1), "DLGKFZ NR K-4711",
                                        "DLGKFZ PSHOK", "DLGKFZ3 PSHSPEICHERN"}));
    EXPECT_EQ(rt::trim(stored(number, "VERSNR").asString()), "K-4711");
}

TEST_F(ContractDialogTest, LinePagesConvertOnlyWhenTheContractChangesCurrency) {
    registerMotorPages();
    const int number = firstOfLine("Kraftfahrt");
    // The start is fixed at euro so that the two clicks below are both real changes: euro to DM,
    // then back. Each one adds an entry for DLGKFZ and one for DLGKFZ3, while DLGKFZ2 knows
    // neither operation.
    prepare(number, {{"WAEHRUNG", rt::Value("EUR")}});
    auto dialog = open(number);
    DLGVERTRAEGE1& general = page(*dialog);
    general.control<gui::PushButton>("PSHEUR2DEM")->click();
    general.control<gui::PushButton>("PSHDEM2EUR")->click();
    // Pressed again on a contract in euro already: neither row nor pages change.
    general.PSHDEM2EUR();
    // Four entries for three calls. A fifth or sixth would mean that the pages had converted
    // amounts already in euro a second time, and each further conversion would divide them again.
    EXPECT_EQ(log_, (std::vector<std::string>{"DLGKFZ PSHEUR2DEM", "DLGKFZ3 PSHEUR2DEM",
                                              "DLGKFZ PSHDEM2EUR", "DLGKFZ3 PSHDEM2EUR"}));
}

// --- editing and saving ------------------------------------------------------------------------

TEST_F(ContractDialogTest, EditedFieldsReachTheRowWhenTheDialogCloses) {
    // Read before the dialog is made, because opening it already stamps the row with today's date.
    // The check below that the old value differs keeps the stamp test from passing on a row that
    // carried that date anyway.
    const std::string changedBefore = rt::dtoc(stored(3, "GEAENDERT").asDate());
    auto dialog = open(3);
    DLGVERTRAEGE1& general = page(*dialog);
    EXPECT_EQ(general.control("TXTGEAENDERT")->text(), "17.03.2026") << "stamped on opening";
    EXPECT_NE(changedBefore, "17.03.2026");

    general.control("SLEBEGINN")->setText("15.03.2005");
    EXPECT_EQ(general.control("SLEENDE")->text(), "31.12.2006");
    // With a term set, the end is the beginning plus the years: 15.03.2005 and 3 years give
    // 15.03.2008. Before the spin the end was a different date, so the new one can only come from
    // the term.
    general.control<contracts::VerticalSpinner>("VSPLAUFZEIT")->spin(3);
    EXPECT_EQ(rt::trim(general.control("SLELZJAHRE")->text()), "3 Jahre");
    EXPECT_EQ(general.control("SLEENDE")->text(), "15.03.2008");
    // The leap day is the edge case of that sum. 29.02.2004 plus one year has no counterpart in
    // 2005, and the end becomes the last day of February, 28.02.2005, not 01.03.2005.
    general.control("SLEBEGINN")->setText("29.02.2004");
    general.control("SLELZJAHRE")->setText("1 Jahre");
    EXPECT_EQ(general.control("SLEENDE")->text(), "28.02.2005");
    general.control("SLEVERSNR")->setText("NEU-123");
    general.control("SLEFELD2")->setText("frei zwei");
    // Emptied first so that the stamp stands alone and can be compared whole. PSHDATUM adds date,
    // time and an arrow from the fixed clock, with a line break at the end.
    general.control("MLENOTIZEN")->setText("");
    general.PSHDATUM();
    EXPECT_EQ(general.control("MLENOTIZEN")->text(), "17.03.2026 um 09:30:00 -> \r\n");

    // Checking the cancellation takes the end date and switches renewal off.
    general.control<gui::CheckBox>("CHKKUENDIGUNG")->click();
    EXPECT_EQ(general.control("SLEKUENDZUM")->text(), "28.02.2005");
    EXPECT_TRUE(general.control("PSHVERLNEIN")->isVisible());
    EXPECT_FALSE(general.renewal());
    // Too late for that end: the notice check takes the cancellation back.
    gui::test::ModalScript script;
    // The cancellation took over the end 28.02.2005, which lies more than twenty years before the
    // fixed day, so no notice could still be in time. The box has to be in the script before the
    // focus event that brings it up.
    script.expectBox(gui::BoxAnswer::Ok, "überschrittenen Kündigungsfrist");
    // Calls the handler the way the page gets it when SLEKUENDZUM loses the focus; false stands
    // for leaving. The notice check hangs on this event, and setting the text alone does not run
    // it.
    general.EDITFOCUSCHANGE({general.control("SLEKUENDZUM"), false});
    EXPECT_FALSE(general.control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked());
    // This is how an empty date field reads: ten characters with the two dots in place. Comparing
    // with an empty string would fail.
    EXPECT_EQ(general.control("SLEKUENDZUM")->text(), "  .  .    ");

    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(3, "VERSNR").asString()), "NEU-123");
    EXPECT_EQ(rt::trim(stored(3, "FELD2").asString()), "frei zwei");
    EXPECT_EQ(rt::trim(stored(3, "LAUFZEIT").asString()), "1 Jahre");
    EXPECT_EQ(stored(3, "BEGINN").asDate(), rt::makeDate(2004, 2, 29));
    EXPECT_EQ(stored(3, "ENDE").asDate(), rt::makeDate(2005, 2, 28));
    EXPECT_FALSE(stored(3, "GEKUENDIGT").asLogic());
    // The cancellation is taken back, but the renewal it switched off stays off and is stored so.
    // Only the tick and the date are undone.
    EXPECT_FALSE(stored(3, "VTGVERL").asLogic());
    EXPECT_EQ(stored(3, "GEAENDERT").asDate(), rt::makeDate(2026, 3, 17));
    EXPECT_FALSE(table_.isLocked()) << "the row's lock ends with the dialog";
}

TEST_F(ContractDialogTest, ANewContractIsAppendedWithTheNextNumber) {
    const double last = stored(0, "V_NR", "SteuerB.dbf").asNumber();  // unused row: nil
    (void)last;
    dbf::DbServer counter;
    ASSERT_TRUE(counter.open(folder_ + "SteuerB.dbf"));
    // Taken before the dialog is made, since making it already uses up a number. The new contract
    // has to get this value plus one, and the counter has to stand on that same number afterwards.
    const double before = counter.fieldGet("V_NR").asNumber();
    counter.close();

    auto dialog = openNew();
    const int number = static_cast<int>(before) + 1;
    EXPECT_EQ(dialog->general()->contractNumber(), number);
    // The row is in the table although the dialog has not been shown yet. Discarding a new
    // contract therefore means deleting a row, not merely leaving one unwritten.
    EXPECT_EQ(rowsWith("Vertrag.dbf", number), 1);
    EXPECT_EQ(rt::trim(stored(number, "WAEHRUNG").asString()), "EUR");
    EXPECT_EQ(stored(number, "ANGELEGT").asDate(), rt::makeDate(2026, 3, 17));
    ASSERT_TRUE(counter.open(folder_ + "SteuerB.dbf"));
    EXPECT_EQ(counter.fieldGet("V_NR").asNumber(), number);
    counter.close();
    // " (in Euro)" is ten characters long, so this compares the end of the caption without
    // depending on the customer's name in front of it.
    EXPECT_EQ(dialog->caption().substr(dialog->caption().size() - 10), " (in Euro)");

    DLGVERTRAEGE1& general = page(*dialog);
    auto* lines = general.control<gui::ComboBox>("CMBVERSSPARTE");
    EXPECT_TRUE(lines->isEnabled());
    // The line comes before the insurer, because choosing it fills the list the insurer is then
    // taken from. The box locks itself afterwards, so this step cannot be repeated in the same
    // dialog.
    lines->chooseItem(lines->findItem("Hausrat"));
    EXPECT_FALSE(lines->isEnabled()) << "the line is chosen once";
    EXPECT_EQ(dialog->mailLine(), "Hausrat");
    // Insurer and state are both set, so closing asks neither about empty fields nor about a
    // missing state. The script below therefore expects the dialog alone.
    auto* insurers = general.control<gui::ComboBox>("CMBGESELL");
    ASSERT_GT(insurers->itemCount(), 0);
    insurers->chooseItem(0);
    const std::string insurer = insurers->text();
    auto* states = general.control<gui::ComboBox>("CMBVERTRAG");
    states->chooseItem(states->findItem("Eigen"));

    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(number, "VERSSPARTE").asString()), "Hausrat");
    EXPECT_EQ(rt::trim(stored(number, "VERTRAG").asString()), "Eigen");
    EXPECT_EQ(rt::trim(stored(number, "GESELL").asString()), rt::trim(insurer));
    EXPECT_EQ(rt::trim(stored(number, "ADRESSNR").asString()), contract(1).adressnr);
}

// Choosing the line of a new contract fills the line's own lists (insurers, risks); what the
// clerk typed before, in boxes the line does not fill, stays in them and reaches the row.
TEST_F(ContractDialogTest, WhatWasTypedBeforeTheLineIsChosenStays) {
    // The order is the point of this test: texts are entered while the line is still empty, and
    // only then is the line chosen. Refilling the lists must not read the freshly appended, still
    // empty row back into the boxes.
    auto dialog = openNew();
    const int number = dialog->general()->contractNumber();
    DLGVERTRAEGE1& general = page(*dialog);
    dialog->frameWidget()->show();
    testsupport::typeInto(general, "SLEVERSNR", "VN-4711/€");
    testsupport::typeInto(general, "SLETARIFBEZ", "Komfort plus");
    testsupport::typeInto(general, "SLEFELD1", "Feld @ eins");
    general.control("CMBABGGRUND")->setText("Neuabschluss");
    general.control("MLENOTIZEN")->setText("vorab notiert");
    general.control("SLEBEGINN")->setText("01.04.2026");
    // The end is proposed by the page from the beginning and kept here as it came. An empty date
    // trimmed on both sides reads ".  .", so the assertion makes sure there is a value whose
    // survival can be checked.
    const std::string end = general.control("SLEENDE")->text();
    ASSERT_NE(rt::alltrim(end), ".  .");

    auto* lines = general.control<gui::ComboBox>("CMBVERSSPARTE");
    lines->chooseItem(lines->findItem("Hausrat"));
    EXPECT_EQ(rt::trim(general.control("SLEVERSNR")->text()), "VN-4711/€");
    EXPECT_EQ(rt::trim(general.control("SLETARIFBEZ")->text()), "Komfort plus");
    EXPECT_EQ(rt::trim(general.control("SLEFELD1")->text()), "Feld @ eins");
    EXPECT_EQ(rt::trim(general.control("CMBABGGRUND")->text()), "Neuabschluss");
    EXPECT_EQ(general.control("MLENOTIZEN")->text(), "vorab notiert");
    EXPECT_EQ(general.control("SLEBEGINN")->text(), "01.04.2026");
    EXPECT_EQ(general.control("SLEENDE")->text(), end);
    EXPECT_GT(general.control<gui::ComboBox>("CMBGESELL")->itemCount(), 0) << "the line's list";

    gui::test::ModalScript script;
    // Neither insurer nor risk key was chosen, so the close asks, and "Ja" keeps the contract.
    // Without that answer there would be no row left to compare.
    script.expectDialog("DLGTABVERTRAEGE", closeIt)
        .expectBox(gui::BoxAnswer::Yes, "relevanten Felder leer gelassen");
    dialog->show();
    EXPECT_EQ(rt::trim(stored(number, "VERSSPARTE").asString()), "Hausrat");
    EXPECT_EQ(rt::trim(stored(number, "VERSNR").asString()), "VN-4711/€");
    EXPECT_EQ(rt::trim(stored(number, "TARIFBEZ").asString()), "Komfort plus");
    EXPECT_EQ(rt::trim(stored(number, "FELD1").asString()), "Feld @ eins");
    EXPECT_EQ(rt::trim(stored(number, "ABGGRUND").asString()), "Neuabschluss");
    EXPECT_EQ(stored(number, "NOTIZEN").asString(), "vorab notiert");
    EXPECT_EQ(stored(number, "BEGINN").asDate(), rt::makeDate(2026, 4, 1));
    EXPECT_EQ(rt::dtoc(stored(number, "ENDE").asDate()), end);
}

// A cancellation the program takes back (its notice was missed) leaves no reason behind: the
// reason's box takes nothing more, and what it held is not stored with the contract. A reason
// the row kept without its tick stays as it was.
TEST_F(ContractDialogTest, AReasonForACancellationTheProgramTookBackIsNotStored) {
    // The case works with KUEFRIST counted in months: three months before 30.04.2026 is the end of
    // January, already past on the fixed 17.03.2026. The reason is emptied so that anything found
    // in KUEGRUND later would come from this dialog.
    prepare(3, {{"ENDE", rt::Value(rt::makeDate(2026, 4, 30))},
                {"KUEFRIST", rt::Value(3.0)},
                {"GEKUENDIGT", rt::Value(false)},
                {"KUEGRUND", rt::Value(std::string())}});
    auto dialog = open(3);
    DLGVERTRAEGE1& general = page(*dialog);
    general.control<gui::CheckBox>("CHKKUENDIGUNG")->click();
    general.control("CMBKUEGRUND")->setText("Beitragserhöhung");
    {
        // The script has a block of its own and is gone before the next one is set up for the
        // closing of the dialog.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "überschrittenen Kündigungsfrist");
        general.EDITFOCUSCHANGE({general.control("SLEKUENDZUM"), false});
    }
    EXPECT_FALSE(general.control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked());
    EXPECT_FALSE(general.control("CMBKUEGRUND")->isEnabled());
    EXPECT_FALSE(general.control("SLEKUENDZUM")->isEnabled());
    // Whatever the box shows now is no reason of this contract.
    general.control("CMBKUEGRUND")->setText("Beitragserhöhung");
    // The reason was put into the box again although it is disabled, because a program can still
    // set its text. The save must go by the cancellation tick and not by what the box happens to
    // show.
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_FALSE(stored(3, "GEKUENDIGT").asLogic());
    EXPECT_EQ(rt::trim(stored(3, "KUEGRUND").asString()), "");

    // The counterpart: this reason is in the row from the start and no cancellation was touched in
    // the dialog. Clearing KUEGRUND whenever the tick is missing would pass the first half and
    // lose the old entry here.
    prepare(3, {{"KUEGRUND", rt::Value(std::string("Altbestand"))}});
    auto again = open(3);
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    again->show();
    EXPECT_EQ(rt::trim(stored(3, "KUEGRUND").asString()), "Altbestand");
}

// From an insurer's window there is no customer to attach the contract to. The refusal comes while
// the dialog is being made, so the script stands before openNew(). The dialog still exists without
// a row and has to open and close without writing one.
TEST_F(ContractDialogTest, ANewContractFromAnInsurerWindowIsRefused) {
    const std::uint32_t rows = table_.lastRec();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "nur vom Adressfenster aus möglich");
    auto dialog = openNew("GESELL");
    EXPECT_FALSE(dialog->general()->hasRow());
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(table_.lastRec(), rows);
    dbf::DbServer counter;
    ASSERT_TRUE(counter.open(folder_ + "SteuerB.dbf"));
    // The counter still stands where the data builder left it, at the number of contracts it made.
    // A refusal that had already drawn a number would leave a gap here.
    EXPECT_EQ(counter.fieldGet("V_NR").asNumber(), spec_.contracts);
}

// --- discarding an empty contract --------------------------------------------------------------

// A contract left without insurer and risk key is questioned however the dialog is left. One
// made in this dialog goes on "Nein" (and on the box's Escape or close box) with everything that
// hangs on its number, after the line pages saved; one stored before is never deleted: "Nein"
// keeps it as it is stored, drops what was typed, saves nothing of the line pages, and the
// question says so. "Ja" keeps either with what was typed.
TEST_F(ContractDialogTest, OnlyAnEmptyContractMadeInTheDialogIsDiscarded) {
    registerMotorPages();
    const int storedNumber = firstOfLine("Kraftfahrt");
    enum class Leave { Yes, No, Escape, CloseBox };
    const struct {
        bool made;
        Leave leave;
    } cases[] = {{true, Leave::Yes},      {true, Leave::No},       {true, Leave::Escape},
                 {true, Leave::CloseBox}, {false, Leave::Yes},     {false, Leave::No},
                 {false, Leave::Escape},  {false, Leave::CloseBox}};
    // The tables whose rows carry a contract's number. Each gets a row for the new contract below,
    // so a table forgotten when discarding shows as a count of 1 instead of 0.
    const char* hanging[] = {"VKFZ.dbf", "VKFZSZB.dbf", "Schaden.dbf", "Vertrago.dbf"};
    // What the line pages were told to save (the hand-overs of the typing left out).
    const auto saves = [this] {
        // Entries are chosen by their ending, with the space included. Typing the policy number
        // sends hand-overs to the first line page between the saves, and those say nothing about
        // what was stored.
        std::vector<std::string> done;
        for (const std::string& entry : log_)
            if (entry.ends_with(" PSHOK") || entry.ends_with(" PSHSPEICHERN"))
                done.push_back(entry);
        return done;
    };
    const std::vector<std::string> linePagesSaved{"DLGKFZ PSHOK", "DLGKFZ3 PSHSPEICHERN"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.made ? "new" : "stored") + " " +
                     std::to_string(static_cast<int>(c.leave)));
        // The log and the stored contract both carry over from one round to the next. The log is
        // emptied here, and the stored row is prepared again each time, because a round answered
        // with "Ja" has left NEU-7 in it.
        log_.clear();
        // Stored without insurer and risk key, as a clerk keeps one whose insurer is not known.
        if (!c.made)
            prepare(storedNumber, {{"GESELL", rt::Value("")},
                                   {"RISIKONR", rt::Value("")},
                                   {"RISIKOBEZ", rt::Value("")},
                                   {"VERSNR", rt::Value("ALT-1")}});
        auto dialog = c.made ? openNew() : open(storedNumber);
        // Taken from the dialog, not computed: each new contract draws the next number, so the
        // rounds do not meet in the tables even when an earlier one kept its contract.
        const int number = static_cast<int>(dialog->general()->contractNumber());
        if (c.made) {
            auto* lines = page(*dialog).control<gui::ComboBox>("CMBVERSSPARTE");
            // A new contract starts without a line and so without line pages. Choosing Kraftfahrt
            // brings the registered ones in, and only then can their saving at the close be
            // checked.
            lines->chooseItem(lines->findItem("Kraftfahrt"));
            // What may hang on the new number by now: line rows, equipment, claims and places.
            for (const char* name : hanging) {
                dbf::DbServer rows;
                ASSERT_TRUE(contracts::openDependent(rows, folder_, name)) << name;
                ASSERT_TRUE(rows.append());
                rows.fieldPut("V_NR", rt::Value(number));
                // Not every one of these tables has the customer's number. fieldPos() gives 0 for
                // a field that is missing, and the row is then written with the contract number
                // alone.
                if (rows.fieldPos("ADRESSNR") != 0)
                    rows.fieldPut("ADRESSNR", rt::Value(contract(1).adressnr));
                ASSERT_TRUE(rows.commit());
            }
        }
        std::vector<int> before;
        // Counted after the rows were added and before the dialog is shown. For a kept contract
        // the counts must be the same afterwards, in every one of these tables.
        for (const char* name : hanging) before.push_back(rowsWith(name, number));
        // The case decides two things at once: how the dialog is left and how the box is answered.
        // For Escape and the close box the answer is the one the box itself gives on Escape, asked
        // from the library instead of written down as "Nein" here.
        const gui::BoxAnswer answer = c.leave == Leave::Yes ? gui::BoxAnswer::Yes
                                      : c.leave == Leave::No
                                          ? gui::BoxAnswer::No
                                          : gui::escapeAnswer(gui::BoxButtons::YesNo);
        gui::test::ModalScript script;
        // One queue serves both: show() takes the dialog entry, and the box comes up while that
        // callback is still running, as the dialog is being left. The text differs because a
        // stored contract is not deleted, and the question has to say so.
        script
            .expectDialog("DLGTABVERTRAEGE",
                          [&c](gui::DialogWindow& d) {
                              auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
                              page(contract).control("SLEVERSNR")->setText("NEU-7");
                              if (c.leave == Leave::Escape)
                                  QTest::keyClick(d.frameWidget(), Qt::Key_Escape);
                              else if (c.leave == Leave::CloseBox)
                                  d.frameWidget()->close();
                              else
                                  close(contract);
                              // The question is answered inside the call that leaves the dialog,
                              // so the result is already fixed here. All three ways out have to
                              // end it, whatever the answer.
                              EXPECT_TRUE(d.isEnded());
                          })
            .expectBox(answer, c.made ? "Soll dieser Vertrag trotzdem gespeichert werden?"
                                      : "Bei „Nein“ bleibt der Vertrag so, wie er gespeichert ist");
        dialog->show();
        ASSERT_FALSE(script.shown().empty());
        // Checks the answer the Return key would give, which must be "Nein" in every case and not
        // depend on the answer this round chose.
        EXPECT_EQ(script.shown().back().onReturn, gui::BoxAnswer::No);
        EXPECT_FALSE(table_.isLocked()) << "the row's lock ends with the dialog";
        // Two conditions and not one: a stored contract is not discarded on any answer, and a new
        // one goes on everything but "Ja". LDELETE() has to report exactly this.
        const bool discarded = c.made && answer != gui::BoxAnswer::Yes;
        EXPECT_EQ(dialog->LDELETE(), discarded);
        if (discarded) {
            // Protokol.dbf is checked as well although the test puts no row there. An entry
            // written for the contract on the way must not remain after the contract is gone.
            for (const char* file : {"Vertrag.dbf", "VKFZ.dbf", "VKFZSZB.dbf", "Schaden.dbf",
                                     "Vertrago.dbf", "Protokol.dbf"})
                EXPECT_EQ(rowsWith(file, number), 0) << file;
            // The line pages saved once, before the rows went.
            EXPECT_EQ(saves(), linePagesSaved);
            continue;
        }
        EXPECT_EQ(rowsWith("Vertrag.dbf", number), 1);
        for (std::size_t i = 0; i < std::size(hanging); ++i)
            EXPECT_EQ(rowsWith(hanging[i], number), before[i]) << hanging[i];
        const bool saved = answer == gui::BoxAnswer::Yes;
        // "ALT-1" can be reached by the stored contract alone, since a new one answered with
        // "Nein" has left the loop body above. NEU-7 was typed in every round, so finding ALT-1
        // proves that the typing was dropped.
        EXPECT_EQ(rt::trim(stored(number, "VERSNR").asString()), saved ? "NEU-7" : "ALT-1");
        EXPECT_EQ(rt::trim(stored(number, "GESELL").asString()), "");
        EXPECT_EQ(saves(), saved ? linePagesSaved : std::vector<std::string>{});
    }
}

TEST_F(ContractDialogTest, AnEmptyContractKeptOnYesStays) {
    // Insurer and risk key are both emptied, which is what brings the question up. The contract is
    // an existing one, so even the wrong answer would not delete it; the test looks at "Ja"
    // leaving the row and LDELETE() alone.
    prepare(4, {{"GESELL", rt::Value("")}, {"RISIKONR", rt::Value("")}});
    auto dialog = open(4);
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt)
        .expectBox(gui::BoxAnswer::Yes, "trotzdem gespeichert");
    dialog->show();
    EXPECT_FALSE(dialog->LDELETE());
    EXPECT_EQ(rowsWith("Vertrag.dbf", 4), 1);
}

// Escape and the close box leave a new contract as "&Schließen" does: what was typed reaches
// the row, and a contract without insurer and risk key is questioned (No takes it away again).
TEST_F(ContractDialogTest, EveryWayOfLeavingANewContractAsksAboutItsEmptyFields) {
    const struct {
        const char* leave;
        gui::BoxAnswer answer;
        int rowsAfter;
    } cases[] = {{"Escape", gui::BoxAnswer::No, 0},
                 {"close box", gui::BoxAnswer::Yes, 1},
                 {"Schließen", gui::BoxAnswer::No, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leave) + (c.answer == gui::BoxAnswer::Yes ? " Yes" : " No"));
        auto dialog = openNew();
        const int number = dialog->general()->contractNumber();
        // Confirms that there is something to take away. Without the row in place beforehand, the
        // expected count of 0 after "Nein" would prove nothing.
        ASSERT_EQ(rowsWith("Vertrag.dbf", number), 1) << "a new contract is appended at once";
        gui::test::ModalScript script;
        script
            .expectDialog("DLGTABVERTRAEGE",
                          [&c](gui::DialogWindow& d) {
                              auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
                              // The ^T is a key press and not text: the row later holds "VS-4711".
                              // The number arrives by keyboard here, where other tests set the
                              // text directly.
                              testsupport::typeInto(page(contract), "SLEVERSNR", "VS-4711^T");
                              const std::string leave = c.leave;
                              if (leave == "Escape")
                                  QTest::keyClick(d.frameWidget(), Qt::Key_Escape);
                              else if (leave == "close box")
                                  d.frameWidget()->close();
                              else
                                  close(contract);
                              EXPECT_TRUE(d.isEnded());
                          })
            .expectBox(c.answer, "relevanten Felder leer gelassen");
        dialog->show();
        // With "Nein" the row made on opening is gone again, with "Ja" it stays and must also hold
        // the typed number. Escape and the close box are measured by the same two results as the
        // button.
        EXPECT_EQ(rowsWith("Vertrag.dbf", number), c.rowsAfter);
        if (c.rowsAfter == 1) {
            EXPECT_EQ(rt::trim(stored(number, "VERSNR").asString()), "VS-4711");
        }
        EXPECT_FALSE(table_.isLocked()) << "the row's lock ends with the dialog";
    }
}

// --- the page's lists and date questions ------------------------------------------------------

TEST_F(ContractDialogTest, ReasonsFollowTheStateAndDefaultsShowForEmptyFields) {
    // A reason that is in no list, and two fields left empty. VRPRO 0 and a blank VRSTATUS count
    // as not filled, so the page shows 100 and "Alleinbestand" for them, and the close writes
    // these values to the row.
    prepare(2, {{"VERTRAG", rt::Value("Eigen")},
                {"ABGGRUND", rt::Value("eigener Grund")},
                {"VRPRO", rt::Value(0.0)},
                {"VRSTATUS", rt::Value("")}});
    auto dialog = open(2);
    DLGVERTRAEGE1& general = page(*dialog);
    auto* reasons = general.control<gui::ComboBox>("CMBABGGRUND");
    EXPECT_EQ(general.control("TXTABGGRUND")->text(), "Änderungsgrund:");
    EXPECT_EQ(reasons->itemCount(), 35);
    EXPECT_EQ(reasons->text(), "eigener Grund");
    EXPECT_EQ(general.control("CMBVRSTATUS")->text(), "Alleinbestand");
    EXPECT_EQ(rt::trim(general.control("SLEVRPRO")->text()), "100");

    auto* states = general.control<gui::ComboBox>("CMBVERTRAG");
    states->chooseItem(states->findItem("Storno"));
    EXPECT_EQ(general.control("TXTABGGRUND")->text(), "Abgangsgrund:");
    // The list of reasons changes with the state, from 35 to 27 entries, but the text in the box
    // is kept even though it is in neither list. Refilling the list must not clear it.
    EXPECT_EQ(reasons->itemCount(), 27);
    EXPECT_EQ(reasons->text(), "eigener Grund");
    EXPECT_EQ(rt::trim(table_.fieldGet("VERTRAG").asString()), "Storno") << "written at once";
    // "Stornogefahr" begins with "Storno" and still belongs to the other group with its 35
    // reasons. A comparison by the beginning of the word would offer the wrong list here.
    states->chooseItem(states->findItem("Stornogefahr"));
    EXPECT_EQ(reasons->itemCount(), 35);
    states->chooseItem(states->findItem("Deckungsauftrag"));
    // This button sits on the dialog and not on the general page, so choosing a state on the page
    // has to reach the window around it.
    EXPECT_TRUE(dialog->control("PSHDECKUNGSAUFTRAG")->isVisible());

    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_DOUBLE_EQ(stored(2, "VRPRO").asNumber(), 100);
    EXPECT_EQ(rt::trim(stored(2, "VRSTATUS").asString()), "Alleinbestand");
    EXPECT_EQ(rt::trim(stored(2, "VERTRAG").asString()), "Deckungsauftrag");
}

TEST_F(ContractDialogTest, InsuredPersonsOfAFirmAndOfAPrivateCustomer) {
    // Contract 13 belongs to customer row 4, a firm with contact persons.
    const testdata::Customer firm = customers_.at(std::size_t(contract(13).customer));
    // The test depends on which customer the data gives contract 13. If the builder changes, these
    // two assertions stop it here instead of letting the counts below fail for no visible reason.
    ASSERT_TRUE(firm.firm);
    ASSERT_GT(firm.contacts, 0);
    {
        auto dialog = open(13);
        auto* persons = page(*dialog).control<gui::ComboBox>("CMBPERSON");
        // One entry for each contact person and one more at the end, the firm's own VNAME. With
        // two contacts the list has three entries and the firm is item 2.
        EXPECT_EQ(persons->itemCount(), firm.contacts + 1);
        EXPECT_EQ(rt::trim(persons->itemText(firm.contacts)), rt::trim(firm.vname));
    }
    auto dialog = open(1);
    auto* persons = page(*dialog).control<gui::ComboBox>("CMBPERSON");
    EXPECT_EQ(persons->itemCount(), 13);
    EXPECT_EQ(persons->itemText(1), "beide Ehepartner");
    // "Jürgen + Lebenspartner" does not fit the contract's 16 characters: offered shorter.
    ASSERT_EQ(rt::trim(customers_.at(0).vname), "Jürgen");
    // "Jürgen + Lebenspartner" has 6 + 3 + 13 = 22 characters; with "Partner" it is 6 + 3 + 7 = 16
    // and fills the field exactly. The assertion on the name above keeps this sum valid.
    EXPECT_EQ(persons->itemText(6), "Jürgen + Partner");
}

// "Erika + Lebenspartner" is longer than the contract's PERSON (16): the list offers it as it is
// stored, shortened where the clerk sees it, and the contract holds what the list showed.
TEST_F(ContractDialogTest, TheInsuredPartnerIsOfferedAndStoredAsItFits) {
    // The name is changed before the dialog is made, because the list of persons is built from the
    // customer's row. "Erika + Lebenspartner" has 21 characters, the shortened form 15.
    ASSERT_TRUE(addresses_.seek(rt::Value(contract(1).adressnr)));
    ASSERT_TRUE(addresses_.fieldPut("VNAME", rt::Value("Erika")));
    ASSERT_TRUE(addresses_.commit());
    auto dialog = open(1);
    auto* persons = page(*dialog).control<gui::ComboBox>("CMBPERSON");
    ASSERT_EQ(persons->itemText(6), "Erika + Partner");
    // Goes through the whole list and not just the partner's entry: any text longer than 16
    // characters would be chosen in one form and stored in another.
    for (int i = 0; i < persons->itemCount(); ++i)
        EXPECT_LE(rt::length(persons->itemText(i)), 16u) << persons->itemText(i);
    persons->chooseItem(6);
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(1, "PERSON").asString()), "Erika + Partner");
}

// A text the page stores that its field cannot take is refused in words naming its box, and
// nothing of the page is stored: the clerk stays in the dialog to shorten it.
TEST_F(ContractDialogTest, ATextLongerThanItsFieldIsRefusedByItsLabel) {
    prepare(2, {{"VERMITTLER", rt::Value("V100")}, {"TARIFBEZ", rt::Value("alt")}});
    auto dialog = open(2);
    DLGVERTRAEGE1& general = page(*dialog);
    // The limit on typing is the width of the field behind each box. It holds for the keyboard;
    // the long text below gets past it because it is set by the program, which is how the check at
    // saving can be reached at all.
    EXPECT_EQ(general.control<gui::ComboBox>("CMBVERMITTLER")->maxLength(), 15);
    EXPECT_EQ(general.control<gui::ComboBox>("CMBABGGRUND")->maxLength(), 60);
    EXPECT_EQ(general.control<gui::ComboBox>("CMBKUEGRUND")->maxLength(), 30);
    // A text the program puts in stays whole, for the save to refuse.
    general.control("CMBVERMITTLER")->setText("Vermittler Name Sehr Lang");
    EXPECT_EQ(general.control("CMBVERMITTLER")->text(), "Vermittler Name Sehr Lang");
    general.control("SLETARIFBEZ")->setText("neu");
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
        // A second script inside the callback answers the box of the first close. It names the
        // label, the 25 characters of the text (10 + 4 + 4 + 4 and three spaces) and the 15
        // allowed. The second close has a short broker and asks nothing.
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::Ok,
                        "Der Text im Feld „Vermittler“ ist zu lang: er hat 25 Zeichen.\r\nEs "
                        "sind höchstens 15 Zeichen möglich.");
        close(static_cast<DLGTABVERTRAEGE&>(d));
        EXPECT_FALSE(d.isEnded()) << "the dialog stays open";
        page(static_cast<DLGTABVERTRAEGE&>(d)).control("CMBVERMITTLER")->setText("V101");
        close(static_cast<DLGTABVERTRAEGE&>(d));
        EXPECT_TRUE(d.isEnded());
    });
    dialog->show();
    EXPECT_EQ(rt::trim(stored(2, "VERMITTLER").asString()), "V101");
    EXPECT_EQ(rt::trim(stored(2, "TARIFBEZ").asString()), "neu");
}

TEST_F(ContractDialogTest, ACancellationBeforeTheEndMovesTheEndWhenKept) {
    // The end lies years ahead, so the notice of 3 is in time and the notice box stays away. That
    // isolates the other question, about a cancellation date earlier than the end.
    prepare(3, {{"ENDE", rt::Value(rt::makeDate(2030, 12, 31))},
                {"KUEFRIST", rt::Value(3.0)},
                {"GEKUENDIGT", rt::Value(false)}});
    auto dialog = open(3);
    DLGVERTRAEGE1& general = page(*dialog);
    general.control<gui::CheckBox>("CHKKUENDIGUNG")->click();
    EXPECT_EQ(general.control("SLEKUENDZUM")->text(), "31.12.2030");
    EXPECT_TRUE(general.control("CMBKUEGRUND")->isEnabled());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie das Kündigungsdatum beibehalten?");
    general.control("SLEKUENDZUM")->setText("30.06.2030");
    general.EDITFOCUSCHANGE({general.control("SLEKUENDZUM"), false});
    // "Ja" keeps the cancellation date and pulls the end of the contract to it, from 31.12.2030 to
    // 30.06.2030. The tick remains, unlike in the case where the notice was missed.
    EXPECT_EQ(general.control("SLEENDE")->text(), "30.06.2030");
    EXPECT_TRUE(general.control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked());
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");

    // Unchecking empties date and reason and leaves renewal off.
    general.control<gui::CheckBox>("CHKKUENDIGUNG")->click();
    EXPECT_EQ(general.control("SLEKUENDZUM")->text(), "  .  .    ");
    EXPECT_FALSE(general.control("CMBKUEGRUND")->isEnabled());
    EXPECT_FALSE(general.renewal());
    // The button shown names the present state and a click changes it: PSHVERLNEIN is visible
    // while renewal is off and switches it on, after which PSHVERLJA stands in its place.
    // Unticking the cancellation does not do this by itself.
    general.control<gui::PushButton>("PSHVERLNEIN")->click();
    EXPECT_TRUE(general.renewal());
    EXPECT_TRUE(general.control("PSHVERLJA")->isVisible());
}

// A cancellation the notice check refuses changes nothing: "Ja" to keep its date before the end
// moved the end only for the check, which takes the tick back and puts the end back with it.
TEST_F(ContractDialogTest, ARefusedCancellationLeavesTheEndAsItWas) {
    // Counted in months, a notice of 12 is still in time for 31.12.2027. Moved to 31.12.2026, the
    // cancellation would have been due by the end of 2025, before the fixed day. The changed date
    // alone is what makes it too late.
    prepare(3, {{"ENDE", rt::Value(rt::makeDate(2027, 12, 31))},
                {"KUEFRIST", rt::Value(12.0)},
                {"GEKUENDIGT", rt::Value(false)}});
    auto dialog = open(3);
    DLGVERTRAEGE1& general = page(*dialog);
    general.control<gui::CheckBox>("CHKKUENDIGUNG")->click();
    gui::test::ModalScript script;
    // Two boxes from one focus change, in this order: first whether to keep the earlier date, then
    // the refusal. The first answer has moved the end already, so the refusal has to restore it
    // along with taking the tick back.
    script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie das Kündigungsdatum beibehalten?")
        .expectBox(gui::BoxAnswer::Ok, "überschrittenen Kündigungsfrist");
    general.control("SLEKUENDZUM")->setText("31.12.2026");
    general.EDITFOCUSCHANGE({general.control("SLEKUENDZUM"), false});
    EXPECT_EQ(general.control("SLEENDE")->text(), "31.12.2027");
    EXPECT_FALSE(general.control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked());
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(stored(3, "ENDE").asDate(), rt::makeDate(2027, 12, 31));
    EXPECT_FALSE(stored(3, "GEKUENDIGT").asLogic());
}

// A contract kept without a state ("Vertrag:") is counted nowhere, neither as the customer's
// own or another's contract nor in the statistics: the close asks, "Nein" keeps the dialog open
// on the box, "Ja" saves the contract so.
TEST_F(ContractDialogTest, AContractWithoutAStateIsSavedSoOnlyWhenTheClerkSaysSo) {
    for (const bool keepWithout : {false, true}) {
        SCOPED_TRACE(keepWithout ? "Ja" : "Nein");
        // Emptied anew in each round, because the first one ends with "Eigen" stored. Without this
        // the second round would meet a filled state and the question would not come.
        prepare(3, {{"VERTRAG", rt::Value("")}});
        auto dialog = open(3);
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [keepWithout](gui::DialogWindow& d) {
            auto& tab = static_cast<DLGTABVERTRAEGE&>(d);
            gui::test::ModalScript boxes;
            boxes.expectBox(keepWithout ? gui::BoxAnswer::Yes : gui::BoxAnswer::No,
                            "Sie haben im Feld „Vertrag:“ keinen Vertragsstatus gewählt.");
            close(tab);
            // With "Ja" the first close has ended the dialog and there is nothing left to do. With
            // "Nein" it is still open, the state is filled in, and the second close must go
            // through without a question.
            if (keepWithout) return;
            EXPECT_FALSE(d.isEnded()) << "open on the box";
            page(tab).control("CMBVERTRAG")->setText("Eigen");
            close(tab);
        });
        dialog->show();
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(rt::trim(stored(3, "VERTRAG").asString()), keepWithout ? "" : "Eigen");
    }
}

TEST_F(ContractDialogTest, TheGlassPageComesAndGoesAndStillSavesAtClose) {
    // Each factory captures its name by value, since the loop variable is gone when the dialog
    // calls it. The pointer stays valid because it points to a string literal.
    for (const char* name : {"DLGHAUSRAT", "DLGGLAS"})
        contracts::registerLinePage(name, [this, name](const contracts::LinePageContext& c) {
            return new FakeLinePage(c.dialog, log_, name);
        });
    // Each number ends up as the last matching contract of its kind. Zero means none was found,
    // and the assertions below stop the test then, as contract numbers begin at 1.
    int withGlass = 0, withoutGlass = 0;
    for (const auto& c : rows_) {
        if (c.line != "Hausrat" || c.insurer.empty()) continue;
        (c.glass ? withGlass : withoutGlass) = c.number;
    }
    ASSERT_NE(withGlass, 0);
    ASSERT_NE(withoutGlass, 0);
    {
        auto dialog = open(withGlass);
        EXPECT_EQ(dialog->tabs().tabCount(), 3);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGGLAS"), "  Glasversicherung ");
    }
    auto dialog = open(withoutGlass);
    EXPECT_EQ(dialog->tabs().tabCount(), 2);
    EXPECT_EQ(dialog->tabs().tabCaption("DLGHAUSRAT"), "  Hausratdaten  ");
    dialog->PSHTABGLASJA();
    EXPECT_EQ(dialog->tabs().tabCount(), 3);
    dialog->tabs().selectTab("DLGGLAS");
    // The glass tab is the selected one when it is taken away, the harder case: the selection has
    // to move to a tab that still exists, here the household page.
    dialog->PSHTABGLASNEIN();
    EXPECT_EQ(dialog->tabs().tabCount(), 2);
    EXPECT_EQ(dialog->tabs().selectedTab(), "DLGHAUSRAT");
    // Only the tab is gone; the page itself still exists as the second line page, counted from 0.
    // That is why it still receives PSHSPEICHERN when the dialog closes, as the log below shows.
    ASSERT_NE(dialog->linePage(1), nullptr);
    log_.clear();
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(log_, (std::vector<std::string>{"DLGHAUSRAT PSHOK", "DLGGLAS PSHSPEICHERN"}));
}

// --- the customer's flags ----------------------------------------------------------------------

TEST_F(ContractDialogTest, ClosingTellsTheCustomerRowWhatTheContractMakesOfIt) {
    const struct {
        const char* state;
        const char* kind;
        bool eigen, fremd;
        const char* kennz;
        bool eigenAfter, fremdAfter;
    } cases[] = {
        {"Antrag an VN", "ADRESS", false, false, "K", false, false},
        {"Eigen", "ADRESS", false, false, "K", true, false},
        {"Eigen", "ADRESS", true, false, "K", true, false},
        {"Fremd", "ADRESS", false, false, "I", false, true},
        {"beendet", "ADRESS", false, false, "I", false, false},
        {"Eigen", "GESELL", false, false, "I", false, false},
    };
    for (const auto& c : cases) {
        prepare(5, {{"VERTRAG", rt::Value(c.state)}});
        addresses_.fieldPut("KENNZ", rt::Value("I"));
        addresses_.fieldPut("EIGEN", rt::Value(c.eigen));
        addresses_.fieldPut("FREMD", rt::Value(c.fremd));
        addresses_.commit();
        auto dialog = open(5, c.kind);
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", closeIt);
        dialog->show();
        const std::string what = std::string(c.state) + " from " + c.kind;
        EXPECT_EQ(rt::trim(addresses_.fieldGet("KENNZ").asString()), c.kennz) << what;
        EXPECT_EQ(addresses_.fieldGet("EIGEN").asLogic(), c.eigenAfter) << what;
        EXPECT_EQ(addresses_.fieldGet("FREMD").asLogic(), c.fremdAfter) << what;
    }
}

// The dialog's OK and a new contract's number, each killed at every kind of write in a process of
// its own (the dialog made there over servers of its own), then the next start: the contract row,
// the customer's flags and the counter are as before the save or as after it, never a mix.
TEST_F(ContractDialogTest, AKilledSaveIsAfterTheNextStartWholeOrNotAtAll) {
    // Stamped today already: opening the dialog, which stamps the row, changes nothing.
    prepare(5,
            {{"VERTRAG", rt::Value("Eigen")}, {"GEAENDERT", rt::Value(rt::makeDate(2026, 3, 17))}});
    addresses_.fieldPut("KENNZ", rt::Value("I"));
    addresses_.fieldPut("EIGEN", rt::Value(false));
    addresses_.commit();
    // The lock that position() took is given up before the servers are closed, as the saves below
    // lock the row through servers of their own.
    addresses_.unlock();
    const std::string number = contract(5).adressnr;
    // Puts everything a save may touch into one text: number, state and policy number of each
    // contract, the customer's KENNZ and EIGEN, and the counter. Comparing texts shows a half-done
    // save at once, and a table that cannot be opened appears as "(unreadable)" and so differs
    // too.
    const auto state = [&] {
        std::string text;
        dbf::DbServer t;
        if (!t.open(folder_ + "Vertrag.dbf", true, true)) return std::string("(unreadable)");
        for (t.goTop(); !t.eof(); t.skip(1))
            text += std::to_string(int(t.fieldGet("V_NR").asNumber())) + ":" +
                    rt::trim(t.fieldGet("VERTRAG").asString()) + ":" +
                    rt::trim(t.fieldGet("VERSNR").asString()) + " ";
        dbf::DbServer a;
        if (!a.open(folder_ + "Adressen.dbf", true, true)) return text + "(unreadable)";
        for (a.goTop(); !a.eof(); a.skip(1))
            if (rt::trim(a.fieldGet("ADRESSNR").asString()) == rt::trim(number))
                text += "| " + rt::trim(a.fieldGet("KENNZ").asString()) +
                        (a.fieldGet("EIGEN").asLogic() ? " eigen" : "");
        dbf::DbServer counter;
        if (counter.open(folder_ + "SteuerB.dbf", true, true))
            text += " | " + std::to_string(int(counter.fieldGet("V_NR").asNumber()));
        return text;
    };
    table_.close();
    addresses_.close();
    // The dialog's servers, opened again in the child over the killing file system.
    const auto reopened = [this] {
        // The && stops at the first table or index that fails, and the save then reports failure
        // instead of working on half the servers.
        return addresses_.open(folder_ + "Adressen.dbf") &&
               addresses_.setIndex(folder_ + "Adressnr.ntx") &&
               table_.open(folder_ + "Vertrag.dbf") && table_.setIndex(folder_ + "Vertrag.ntx");
    };
    struct Case {
        const char* what;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"OK",
         [&] {
             if (!reopened()) return false;
             auto dialog = open(5);
             page(*dialog).control("SLEVERSNR")->setText("KILL-1");
             gui::ScriptedModalDriver quiet([](const std::string&) {});
             const gui::ScopedModalDriver installed(quiet);
             // Presses the button without showing the dialog, so no modal loop runs in the child.
             // isEnded() afterwards tells whether the save went through.
             close(*dialog);
             return dialog->isEnded();
         }},
        {"new contract",
         [&] {
             if (!reopened()) return false;
             // Left open: the child ends with the new contract made, before any close.
             DLGTABVERTRAEGE* dialog = openNew().release();
             return page(*dialog).hasRow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
            folder_, {"vertrag", "adressen", "steuerb"}, c.save, state);
        // An empty text means that every round ended in the state before or the state after. The
        // count below belongs to it: with no kill at all there would be no problems either, so a
        // minimum of killed rounds is required.
        EXPECT_EQ(killedsave::problems(rounds), "");
        EXPECT_GT(rounds.killed, 2);
    }
    // Leaves both servers open again, the way TearDown finds them after the other tests.
    reopened();
}

// --- a row locked elsewhere ---------------------------------------------------------------------

TEST_F(ContractDialogTest, AContractLockedByAnotherServerOpensReadOnly) {
    registerMotorPages();
    const int number = firstOfLine("Kraftfahrt");
    position(number);
    // The record number is taken from table_, since the other server has to lock the same physical
    // row and does not share this one's position.
    const std::uint32_t row = table_.recNo();
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "Vertrag.dbf"));
    ASSERT_TRUE(other.rlock(row));
    const rt::Value changed = stored(number, "GEAENDERT");

    gui::test::ModalScript script;
    // The lock is met while the dialog is being made, so the script has to be there before open().
    // The dialog is still made, but read-only.
    script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
    auto dialog = open(number);
    EXPECT_TRUE(dialog->READONLY());
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    DLGVERTRAEGE1& general = page(*dialog);
    EXPECT_FALSE(general.control("SLEVERSNR")->isEnabled());
    EXPECT_FALSE(general.control("PSHDEM2EUR")->isEnabled());
    // Calls the operation directly although its button is disabled. The read-only state has to
    // hold in the operation itself and not just in the look of the button.
    general.PSHDEM2EUR();
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    // The other server lets go of the row before the stored values are read, so the comparison is
    // of what stands in the file and not of a locked row.
    other.close();
    EXPECT_EQ(stored(number, "GEAENDERT").asDate(), changed.asDate()) << "nothing was written";
    EXPECT_EQ(stored(number, "NETTO").asNumber(), table_.fieldGet("NETTO").asNumber());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log_.empty()) << "the line pages were sent " << log_.front();
}

// --- the currency switch -------------------------------------------------------------------------

TEST_F(ContractDialogTest, TheCurrencySwitchConvertsTheRowAndItsClaimsBothWays) {
    // Needs a contract with at least two claims, so that a switch which converts just the first
    // one is noticed.
    const int number = firstOfLine(contract(14).line, 2);
    const int claims = contract(number).claims;
    ASSERT_GE(claims, 2);
    prepare(number, {{"WAEHRUNG", rt::Value("DEM")},
                     {"NETTO", rt::Value(100.0)},
                     {"ZUSCHLAG1", rt::Value(10.0)},
                     {"BEITRAG", rt::Value(195.58)},
                     {"BEWSUMME", rt::Value(1955.83)}});
    auto dialog = open(number);
    DLGVERTRAEGE1& general = page(*dialog);
    EXPECT_TRUE(general.control("PSHDEM2EUR")->isVisible());
    EXPECT_TRUE(dialog->caption().ends_with(" (in DM)"));
    // Claims are in euro already (the builder's): a DM to euro switch leaves them alone.
    general.control<gui::PushButton>("PSHDEM2EUR")->click();
    // The fixed rate is 1.95583 DM to the euro, rounded to cents: 100.00 becomes 51.13, 10.00
    // becomes 5.11, 1955.83 becomes 1000.00, and the premium of 195.58 shows as 100,00.
    EXPECT_DOUBLE_EQ(table_.fieldGet("NETTO").asNumber(), 51.13);
    EXPECT_DOUBLE_EQ(table_.fieldGet("ZUSCHLAG1").asNumber(), 5.11);
    EXPECT_DOUBLE_EQ(table_.fieldGet("BEWSUMME").asNumber(), 1000.00);
    EXPECT_EQ(general.control("SLEBEITRAG")->text(), "100,00");
    EXPECT_TRUE(dialog->caption().ends_with(" (in Euro)"));
    EXPECT_TRUE(general.control("PSHEUR2DEM")->isVisible());
    EXPECT_FALSE(general.control("PSHDEM2EUR")->isVisible());
    // The first claim keeps its 250. Each claim carries its own currency, and one that is in euro
    // already must not be divided when the contract follows.
    EXPECT_DOUBLE_EQ(stored(number, "SCHADEN", "Schaden.dbf").asNumber(), 250.0);

    general.control<gui::PushButton>("PSHEUR2DEM")->click();
    EXPECT_DOUBLE_EQ(table_.fieldGet("NETTO").asNumber(), 100.00);
    // Converting back does not restore each amount: 5.11 times 1.95583 is 9.994 and becomes 9.99,
    // not the former 10.00. NETTO comes out even because 51.13 gives 100.0016. The loss of a
    // pfennig is expected and not a fault of the test.
    EXPECT_DOUBLE_EQ(table_.fieldGet("ZUSCHLAG1").asNumber(), 9.99);
    EXPECT_TRUE(dialog->caption().ends_with(" (in DM)"));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    int converted = 0;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.fieldGet("V_NR").asNumber() != number) continue;
        EXPECT_EQ(rt::trim(t.fieldGet("WAEHRUNG").asString()), "DEM");
        const double k = t.fieldGet("SCHADZAHL").asNumber();
        // The builder's claims are 250 euro times their number SCHADZAHL, so claim 1 becomes
        // 488.96 DM. Deriving the amount from the row makes the check independent of the order of
        // the claims.
        EXPECT_DOUBLE_EQ(t.fieldGet("SCHADEN").asNumber(), rt::round(250.0 * k * 1.95583, 2));
        ++converted;
    }
    // Without this count the loop would also pass if it had found no claim of the contract.
    EXPECT_EQ(converted, claims);

    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(number, "WAEHRUNG").asString()), "DEM");
}

// Another workstation holds the contract's last claim while the clerk switches the contract to
// euro: the contract row and every claim stay in DM, the page shows the contract in DM, and the
// clerk is told which record was held. Once the other lets go, the same switch goes through whole.
TEST_F(ContractDialogTest, ACurrencySwitchWithAClaimHeldElsewhereConvertsNothingAndSaysSo) {
    const int number = firstOfLine(contract(14).line, 2);
    prepare(number, {{"WAEHRUNG", rt::Value("DEM")},
                     {"NETTO", rt::Value(100.0)},
                     {"BEITRAG", rt::Value(195.58)}});
    std::uint32_t lastClaim = 0;
    {
        dbf::DbServer claims;
        ASSERT_TRUE(claims.open(folder_ + "Schaden.dbf"));
        for (claims.goTop(); !claims.eof(); claims.skip(1)) {
            // All claims of the contract are put into DM with 100.00 each, so the switch has work
            // to do on every one. The last number kept is the last claim in record order: a
            // conversion going row by row would have changed the others before meeting the held
            // one.
            if (claims.fieldGet("V_NR").asNumber() != number) continue;
            claims.fieldPut("WAEHRUNG", rt::Value("DEM"));
            claims.fieldPut("SCHADEN", rt::Value(100.0));
            ASSERT_TRUE(claims.commit());
            lastClaim = claims.recNo();
        }
    }
    ASSERT_NE(lastClaim, 0u);
    // The contract's currency and net premium, then each claim's currency and amount.
    const auto state = [&] {
        const auto amount = [](double value) { return rt::alltrim(rt::str(value, 10, 2)); };
        std::string text = rt::trim(stored(number, "WAEHRUNG").asString()) + " " +
                           amount(stored(number, "NETTO").asNumber());
        dbf::DbServer claims;
        if (!claims.open(folder_ + "Schaden.dbf", true, true)) return std::string("(unreadable)");
        for (claims.goTop(); !claims.eof(); claims.skip(1))
            if (claims.fieldGet("V_NR").asNumber() == number)
                text += " | " + rt::trim(claims.fieldGet("WAEHRUNG").asString()) + " " +
                        amount(claims.fieldGet("SCHADEN").asNumber());
        return text;
    };
    // Taken before the dialog is made and compared after the refused switch. One text covers the
    // contract and all its claims, so any single row left in euro makes it differ.
    const std::string before = state();
    auto dialog = open(number);
    DLGVERTRAEGE1& general = page(*dialog);
    const testsupport::DefaultAnswers answers;
    {
        // The record is held until the end of this block. The same click is repeated behind the
        // closing brace, when nothing stands in its way any more.
        testsupport::RecordHeldElsewhere other(folder_ + "Schaden.dbf", lastClaim);
        ASSERT_TRUE(other.held());
        const std::string told = testsupport::refusedStepTold(
            nullptr, "Die Währung des Vertrags wurde nicht umgestellt.",
            [&] { general.control<gui::PushButton>("PSHDEM2EUR")->click(); });
        // The message has to name both the record number and the table, so the clerk can find out
        // who holds the claim. The number is the one collected above, not a fixed one.
        EXPECT_NE(told.find("Satz " + std::to_string(lastClaim) + " der Tabelle „Schaden.dbf“"),
                  std::string::npos)
            << told;
        EXPECT_EQ(state(), before) << "a part of the switch stayed";
        EXPECT_TRUE(dialog->caption().ends_with(" (in DM)"));
        EXPECT_TRUE(general.control("PSHDEM2EUR")->isVisible());
        // The page must show the unconverted 195,58 again, together with the DM caption and
        // button. A page already in euro over a row still in DM would store wrong amounts at the
        // next save.
        EXPECT_EQ(general.control("SLEBEITRAG")->text(), "195,58");
    }
    general.control<gui::PushButton>("PSHDEM2EUR")->click();
    EXPECT_EQ(rt::trim(stored(number, "WAEHRUNG").asString()), "EUR");
    EXPECT_DOUBLE_EQ(stored(number, "NETTO").asNumber(), 51.13);
    EXPECT_EQ(general.control("SLEBEITRAG")->text(), "100,00");
    // Searches the whole text for "DEM", which covers the contract and every claim in one check.
    EXPECT_EQ(state().find("DEM"), std::string::npos) << state();
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
}

// The tick only says in which currency the amounts are meant, whereas the buttons convert them.
// NETTO therefore stays 100.00 and does not become 51.13, while WAEHRUNG is stored as EUR.
TEST_F(ContractDialogTest, TheEuroBoxAloneChangesOnlyTheCaptionAndTheStoredCurrency) {
    prepare(7, {{"WAEHRUNG", rt::Value("DEM")}, {"NETTO", rt::Value(100.0)}});
    auto dialog = open(7);
    page(*dialog).control<gui::CheckBox>("CHKEURO")->click();
    EXPECT_TRUE(dialog->caption().ends_with(" (in Euro)"));
    EXPECT_TRUE(page(*dialog).control("PSHEUR2DEM")->isVisible());
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(7, "WAEHRUNG").asString()), "EUR");
    EXPECT_DOUBLE_EQ(stored(7, "NETTO").asNumber(), 100.0);
}

// --- the master password
// --------------------------------------------------------------------------

TEST_F(ContractDialogTest, ATypedBrokerIsCheckedAgainstTheMasterPasswordAtSaving) {
    MASTERPWAKTIV = 1;
    // The refused round is recognised by V100 being left in the row, so the data has to start with
    // that broker. The refusal also runs first, which leaves V100 there for the second round.
    ASSERT_EQ(contract(1).broker, "V100");
    for (const bool given : {false, true}) {
        auto dialog = open(1);
        // Typed, not chosen from the list: no selection event.
        page(*dialog).control("CMBVERMITTLER")->setText("V102");
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", closeIt)
            .expectDialog("DLGPASSWORTABFRAGE", [given](gui::DialogWindow& d) {
                // Result 1 counts as the password given. Cancelling does not keep the contract
                // dialog open: it closes and saves, but the broker in the row remains the old one.
                if (given)
                    d.endDialog(1);
                else
                    d.control<gui::PushButton>("PSHABBRECHEN")->click();
            });
        dialog->show();
        EXPECT_EQ(rt::trim(stored(1, "VERMITTLER").asString()), given ? "V102" : "V100");
    }
    // Without a master password nothing is asked.
    MASTERPWAKTIV = 0;
    auto dialog = open(1);
    page(*dialog).control("CMBVERMITTLER")->setText("V101");
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(1, "VERMITTLER").asString()), "V101");
}

// Choosing from the list raises a selection event, so the password is asked for on the spot. A
// refusal does not settle the matter and the save asks again; a password given for a broker is
// remembered for the rest of the dialog.
TEST_F(ContractDialogTest, ABrokerChosenFromTheListIsCheckedAtOnceAndAgainAtSaving) {
    MASTERPWAKTIV = 1;
    auto refuse = [](gui::DialogWindow& d) { d.endDialog(2); };
    auto give = [](gui::DialogWindow& d) { d.endDialog(1); };
    {
        auto dialog = open(1);
        auto* brokers = page(*dialog).control<gui::ComboBox>("CMBVERMITTLER");
        gui::test::ModalScript script;
        script.expectDialog("DLGPASSWORTABFRAGE", refuse);
        brokers->chooseItem(brokers->findItem("V101      "));
        // The entry is used up before the dialog is shown, which proves that the question came
        // with the choice and not with the save.
        EXPECT_EQ(script.pending(), 0u) << "asked at the choice";
        script.expectDialog("DLGTABVERTRAEGE", closeIt).expectDialog("DLGPASSWORTABFRAGE", refuse);
        dialog->show();
        EXPECT_EQ(rt::trim(stored(1, "VERMITTLER").asString()), "V100");
    }
    auto dialog = open(1);
    auto* brokers = page(*dialog).control<gui::ComboBox>("CMBVERMITTLER");
    gui::test::ModalScript script;
    script.expectDialog("DLGPASSWORTABFRAGE", give);
    // The refused round above has left V100 in the row, so this choice is again a change of
    // broker. The script for the close has no password entry.
    brokers->chooseItem(brokers->findItem("V102      "));
    // Given once, the same broker is not asked for again when the dialog saves.
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
    EXPECT_EQ(rt::trim(stored(1, "VERMITTLER").asString()), "V102");
}

// --- the sub-dialogs -----------------------------------------------------------------------------

TEST_F(ContractDialogTest, TheButtonsSaveFirstAndOpenTheirDialogs) {
    auto dialog = open(2);
    DLGVERTRAEGE1& general = page(*dialog);
    general.control("SLEVERSNR")->setText("VOR-BEITRAG");
    gui::test::ModalScript script;
    script.expectDialog("DLGVBEITRAG", [this](gui::DialogWindow& d) {
        // The premium dialog works on the row the page has just saved.
        EXPECT_EQ(rt::trim(table_.fieldGet("VERSNR").asString()), "VOR-BEITRAG");
        // Stands for the premium dialog changing the row. When it ends with 1 the page has to read
        // the premium again, because SLEBEITRAG shows 123,45 without anyone having typed it there.
        table_.fieldPut("BEITRAG", rt::Value(123.45));
        d.endDialog(1);
    });
    general.control<gui::PushButton>("PSHBEITRAG")->click();
    EXPECT_EQ(general.control("SLEBEITRAG")->text(), "123,45");

    script.expectDialog("DLGORTE", [](gui::DialogWindow& d) { d.endDialog(2); });
    // The page has two buttons for the places and shows one of them at a time. Which one depends
    // on the contract, so the visible one is pressed. After the dialog ends with 2, PSHORTE2 must
    // be the one shown.
    general
        .control<gui::PushButton>(general.control("PSHORTE1")->isVisible() ? "PSHORTE1"
                                                                           : "PSHORTE2")
        ->click();
    EXPECT_TRUE(general.control("PSHORTE2")->isVisible());
    EXPECT_FALSE(general.control("PSHORTE1")->isVisible());

    // Ends with 0, nothing chosen. The contract keeps its risk key, and the close below has no
    // question to answer.
    script.expectDialog("DLGRISIKOSCHLUESSEL", [](gui::DialogWindow& d) { d.endDialog(0); });
    general.control<gui::PushButton>("PSHRISIKOSCHLUESSEL")->click();
    script.expectDialog("DLGTABVERTRAEGE", closeIt);
    dialog->show();
}

// --- mailer and picture ------------------------------------------------------------------------

TEST_F(ContractDialogTest, TheMailButtonRunsTheRegisteredMailerWithTheContractsValues) {
    auto dialog = open(8);
    // SetUp has registered an empty handler under this name, which counts as none. The click must
    // neither call it nor bring up a box, as no script is installed here.
    dialog->control<gui::PushButton>("PSHMAIL")->click();  // not registered: nothing happens
    shell::Arguments seen;
    shell::registerDialog("DLGMAIL", [&](gui::Window*, const shell::Arguments& arguments) {
        seen = arguments;
        return 1;
    });
    page(*dialog).control("SLEVORLDECKV")->setText("01.04.2026");
    // The date set above counts once the field has been left, so the event is raised by hand. The
    // mailer then gets it as its fourth argument.
    page(*dialog).EDITFOCUSCHANGE({page(*dialog).control("SLEVORLDECKV"), false});
    dialog->control<gui::PushButton>("PSHMAIL")->click();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].asString(), contract(8).adressnr);
    EXPECT_EQ(rt::trim(seen[1].asString()), contract(8).line);
    EXPECT_EQ(seen[2].asString(), contract(8).insurer);
    EXPECT_EQ(seen[3].asDate(), rt::makeDate(2026, 4, 1));

    // The cover-order texts, shown for a contract in state "Deckungsauftrag".
    auto* states = page(*dialog).control<gui::ComboBox>("CMBVERTRAG");
    states->chooseItem(states->findItem("Deckungsauftrag"));
    dialog->control<gui::PushButton>("PSHDECKUNGSAUFTRAG")->click();  // not registered yet
    shell::registerDialog("DLGDECKUNGSAUFTRAG",
                          [&](gui::Window* owner, const shell::Arguments& arguments) {
                              // The owner handed over is the general page, although the button
                              // belongs to the dialog around it.
                              EXPECT_EQ(owner, dialog->general());
                              seen = arguments;
                              return 1;
                          });
    dialog->control<gui::PushButton>("PSHDECKUNGSAUFTRAG")->click();
    // The handler captures local variables by reference and would outlive them in the global
    // registry. TearDown clears DLGMAIL but not this name, so it is taken out here.
    shell::registerDialog("DLGDECKUNGSAUFTRAG", {});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].asString(), contract(8).adressnr);
    EXPECT_EQ(seen[1].asNumber(), 8);
}

// The dialog as it is shown: every page fits the room its tab leaves, the notes box at the
// bottom of the general page too, and every caption fits its control. The same runs at 150 %
// scaling, where the tabs' bar takes a little more of the room than the forms expect.
TEST_F(ContractDialogTest, EveryPageFitsItsTabAndEveryCaptionItsControl) {
    lookAtShown(1, [](DLGTABVERTRAEGE& d) {
        for (const gui::test::Misfit& m : gui::test::misfits(d))
            ADD_FAILURE() << gui::test::describe("DLGTABVERTRAEGE", m);
        // The general page shows its notes whole: the box lies inside the tab's page, and its
        // frame's lower line is drawn (at 150 % the text area painted over it when the box
        // stood half a screen pixel off).
        DLGVERTRAEGE1& general = page(d);
        const QWidget* notes = general.control("MLENOTIZEN")->widget();
        // QRect's bottom() is top plus height minus 1, hence the minus 1 on the other side. A box
        // that ends flush with the page passes; one pixel lower fails.
        EXPECT_LE(notes->geometry().bottom(), general.clientWidget()->height() - 1);
        const QImage shot = d.frameWidget()->grab().toImage();
        // The grabbed picture is in device pixels and the widget geometry in logical ones, so
        // every coordinate is multiplied by this ratio before a pixel is read.
        const double ratio = shot.devicePixelRatio();
        const QPoint bottom = notes->mapTo(d.frameWidget(), QPoint(notes->width() / 2, 0));
        const int last = int((bottom.y() + notes->height()) * ratio);
        int darkest = 255;
        // Looks at the last two logical lines of the box, halfway along its width. At a ratio of
        // 1.5 and a lower edge at 600, these are the picture rows 897 to 899. The darkest of them
        // has to be clearly darker than a light background.
        for (int y = int((bottom.y() + notes->height() - 2) * ratio); y < last; ++y)
            darkest = std::min(darkest, qGray(shot.pixel(int(bottom.x() * ratio), y)));
        EXPECT_LT(darkest, 200) << "no frame line under the notes";
        EXPECT_TRUE(testsupport::screenshot(d, "contract_dialog_pages"));
    });
}

// The general page as the modal dialog shows it, kept in build/screenshots/: the contract's
// insurer, policy number, line and state in their fields.
TEST_F(ContractDialogTest, TheGeneralPageShowsTheContractsRow) {
    lookAtShown(1, [&](DLGTABVERTRAEGE& d) {
        DLGVERTRAEGE1& general = page(d);
        EXPECT_EQ(general.contractNumber(), 1);
        EXPECT_EQ(rt::trim(general.control("CMBGESELL")->text()),
                  rt::trim(stored(1, "GESELL").asString()));
        EXPECT_EQ(rt::trim(general.control("SLEVERSNR")->text()),
                  rt::trim(stored(1, "VERSNR").asString()));
        EXPECT_EQ(rt::trim(general.control("CMBVERSSPARTE")->text()),
                  rt::trim(stored(1, "VERSSPARTE").asString()));
        EXPECT_EQ(rt::trim(general.control("CMBVERTRAG")->text()),
                  rt::trim(stored(1, "VERTRAG").asString()));
        // The comparison above would also hold if both the field and the row were empty, so the
        // insurer is checked for content as well.
        EXPECT_FALSE(rt::trim(general.control("CMBGESELL")->text()).empty());
        EXPECT_TRUE(testsupport::screenshot(d, "contract_general_page"));
    });
}

// --- dates typed from the keyboard --------------------------------------------------------------

TEST_F(ContractDialogTest, DatesTypedWithOrWithoutDotsReachTheRow) {
    prepare(3, {{"ENDE", rt::Value(rt::makeDate(2027, 12, 31))}});
    auto dialog = open(3);
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
        auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
        DLGVERTRAEGE1& general = page(contract);
        // The begin first: it proposes the end.
        testsupport::typeInto(general, "SLEBEGINN", "^A15032005^T");
        // Eight digits typed over the selected text, without dots, come out as a full date:
        // 15032005 is 15.03.2005.
        EXPECT_EQ(general.control("SLEBEGINN")->text(), "15.03.2005");
        // The new beginning has changed the end by its proposal. It is set back to a full date so
        // that the typing below starts from a filled field and has something to overwrite.
        general.control("SLEENDE")->setText("31.12.2027");
        testsupport::typeInto(general, "SLEENDE", "^H01.01.2027^T");
        EXPECT_EQ(general.control("SLEENDE")->text(), "01.01.2027");
        EXPECT_TRUE(testsupport::screenshot(d, "contract_typed_dates"));
        close(contract);
    });
    dialog->show();
    EXPECT_EQ(stored(3, "BEGINN").asDate(), rt::makeDate(2005, 3, 15));
    EXPECT_EQ(stored(3, "ENDE").asDate(), rt::makeDate(2027, 1, 1));
}

// The notice comes twice, once when the field is left and once when the dialog is closed, and both
// times the focus stays in the field. The second check matters because the button could otherwise
// store a date that was refused before.
TEST_F(ContractDialogTest, ADateThatDoesNotExistKeepsTheDialogOpenOnIt) {
    auto dialog = open(3);
    gui::test::ModalScript script;
    const char* notice = "Das Datum \"31.02.2025\" gibt es nicht.";
    script.expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
        auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
        DLGVERTRAEGE1& general = page(contract);
        testsupport::typeInto(general, "SLEBEGINN", "^A31.02.2025^T");
        QWidget* begin = general.control("SLEBEGINN")->widget();
        EXPECT_TRUE(begin->hasFocus()) << "the field keeps the focus";
        EXPECT_EQ(general.control("SLEBEGINN")->text(), "31.02.2025");
        EXPECT_TRUE(testsupport::screenshot(d, "contract_wrong_date"));
        // OK says it again and the dialog stays open.
        close(contract);
        EXPECT_FALSE(d.isEnded());
        EXPECT_TRUE(begin->hasFocus());
        // Goes to the start of the field and overwrites the day alone. 31.02.2025 becomes
        // 28.02.2025, which exists, and the next close passes without another tab out of the
        // field.
        testsupport::typeKeys(begin, "^H28");
        close(contract);
        EXPECT_TRUE(d.isEnded());
    });
    // Queued before show(), though the boxes come up while the dialog's callback runs. Two
    // entries, one for leaving the field and one for the button.
    script.expectBox(gui::BoxAnswer::Ok, notice).expectBox(gui::BoxAnswer::Ok, notice);
    dialog->show();
    EXPECT_EQ(stored(3, "BEGINN").asDate(), rt::makeDate(2025, 2, 28));
}

TEST_F(ContractDialogTest, AnEndTypedOverAFilledOneIsTheDateTypedNeverAYearWithoutADigit) {
    // The beginning lies before every end typed below, so the question about an end before the
    // beginning cannot mix with the notices. The end is filled, since typing over an existing date
    // is the case in hand.
    prepare(3, {{"BEGINN", rt::Value(rt::makeDate(2020, 1, 1))},
                {"ENDE", rt::Value(rt::makeDate(2027, 12, 31))}});
    auto dialog = open(3);
    gui::test::ModalScript script;
    const char* notice = "Im Datum \"01.03.202\" fehlt eine Ziffer des Jahres.";
    script.expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
        auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
        DLGVERTRAEGE1& general = page(contract);
        QWidget* end = general.control("SLEENDE")->widget();
        // A click between the month's digits, and a whole date typed.
        ASSERT_TRUE(testsupport::clickAtCaret(general, "SLEENDE", 4));
        // In "31.12.2027" caret position 4 lies between the 1 and the 2 of the month. A whole date
        // typed from there must replace the old one, not be pushed in from the middle.
        testsupport::typeKeys(end, "01.01.2027");
        EXPECT_EQ(general.control("SLEENDE")->text(), "01.01.2027");
        // A click behind the year, and a date typed.
        ASSERT_TRUE(testsupport::clickAtCaret(general, "SLEENDE", 10));
        // Position 10 is behind the last of the ten characters, where there is no room left to
        // type into. The new date still has to replace the old one.
        testsupport::typeKeys(end, "02.02.2027");
        EXPECT_EQ(general.control("SLEENDE")->text(), "02.02.2027");
        // A year with a digit missing is refused, the field keeps it and the focus.
        testsupport::typeKeys(end, "^A01.03.202^T");
        EXPECT_TRUE(end->hasFocus());
        // The field keeps its ten characters, so the missing digit shows as a trailing space,
        // while the notice quotes the date without it.
        EXPECT_EQ(general.control("SLEENDE")->text(), "01.03.202 ");
        close(contract);
        EXPECT_FALSE(d.isEnded());
        testsupport::typeKeys(end, "^A01.03.2028");
        close(contract);
        EXPECT_TRUE(d.isEnded());
    });
    script.expectBox(gui::BoxAnswer::Ok, notice).expectBox(gui::BoxAnswer::Ok, notice);
    dialog->show();
    EXPECT_EQ(stored(3, "ENDE").asDate(), rt::makeDate(2028, 3, 1));
}

TEST_F(ContractDialogTest, AnEndBeforeTheBeginningIsQuestionedBeforeItIsStored) {
    prepare(3, {{"BEGINN", rt::Value(rt::makeDate(2025, 7, 1))},
                {"ENDE", rt::Value(rt::makeDate(2026, 12, 31))}});
    auto dialog = open(3);
    gui::test::ModalScript script;
    script.expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
        auto& contract = static_cast<DLGTABVERTRAEGE&>(d);
        DLGVERTRAEGE1& general = page(contract);
        // The end falls one day before the beginning of 01.07.2025, and the provisional cover ends
        // a day before it starts. Leaving the fields asks nothing about either; both questions
        // wait for the close.
        testsupport::typeInto(general, "SLEENDE", "^A30.06.2025^T");
        testsupport::typeInto(general, "SLEVORLDECKV", "^A01.05.2025^T");
        testsupport::typeInto(general, "SLEVORLDECKB", "^A30.04.2025^T");
        // No: the dialog stays, on the end.
        close(contract);
        EXPECT_FALSE(d.isEnded());
        EXPECT_TRUE(general.control("SLEENDE")->widget()->hasFocus());
        // Yes to both: stored as typed.
        close(contract);
        EXPECT_TRUE(d.isEnded());
    });
    // Three boxes for two closes. "Nein" to the first stops the close before the cover is looked
    // at. The second close starts again with the end and only after "Ja" goes on to the cover.
    script.expectBox(gui::BoxAnswer::No, "Das Vertragsende liegt vor dem Vertragsbeginn.")
        .expectBox(gui::BoxAnswer::Yes, "Das Vertragsende liegt vor dem Vertragsbeginn.")
        .expectBox(gui::BoxAnswer::Yes, "Das Ende der vorläufigen Deckung liegt vor ihrem Beginn.");
    dialog->show();
    EXPECT_EQ(stored(3, "ENDE").asDate(), rt::makeDate(2025, 6, 30));
    EXPECT_EQ(stored(3, "VORLDECKB").asDate(), rt::makeDate(2025, 4, 30));
}

// On a full disk no save of a contract is told as anything else (tests/support/fulldisk.h): a new
// contract's number and row, a copy, a deletion. Each says the disk is full and to make room, and
// the contracts, the counter and the claims stay as they were.
TEST_F(ContractDialogTest, OnAFullDiskEverySaveOfAContractNamesTheFullDisk) {
    // One line of text from the counter, the rows of contract 3, and the visible rows of contracts
    // and claims. A number drawn without a contract, or a contract deleted without its claims,
    // would change it.
    const auto state = [&] {
        dbf::DbServer counter;
        EXPECT_TRUE(counter.open(folder_ + "SteuerB.dbf"));
        return std::to_string(counter.fieldGet("V_NR").asNumber()) + " contracts " +
               std::to_string(rowsWith("Vertrag.dbf", 3)) + "/" +
               std::to_string(visibleRows("Vertrag.dbf")) + " claims " +
               std::to_string(visibleRows("Schaden.dbf"));
    };
    // Collects the text of each box shown, since the new contract reports its failure in a box.
    // The copy and the deletion return theirs as a refusal, and so all three rows hand over a text
    // to be checked.
    const auto boxes = [](const gui::ScriptedModalDriver& driver) {
        std::string text;
        for (const gui::ShownModal& box : driver.shown()) text += box.text + "\n";
        return text;
    };
    using fulldisk::Point;
    const std::vector<Point>& all = fulldisk::kEveryPoint;
    fulldisk::runRows(fulldisk::inFolder(
        folder_, {
                     {"a new contract", all, [] {}, state,
                      [&] {
                          gui::test::ModalScript script;
                          // Expects a box without fixing its text here; the wording goes back
                          // through boxes() instead. It appears while the dialog is being made, so
                          // the script comes first.
                          script.expectBox(gui::BoxAnswer::Ok);
                          auto dialog = openNew();
                          // Number 0 is what the page reports when no contract was made. A number
                          // drawn from the counter must not be left standing in a dialog without a
                          // row.
                          EXPECT_EQ(dialog->general()->contractNumber(), 0);
                          return boxes(script);
                      }},
                     {"a copy", all, [&] { position(3); }, state,
                      [&] {
                          // The copy starts from the contract that position(3) put table_ on in
                          // this row's preparation.
                          const contracts::CopyOutcome outcome = contracts::copyContract(
                              table_, folder_, 3, contracts::CopyKind::CoverOrder,
                              rt::makeDate(2026, 3, 17));
                          EXPECT_FALSE(outcome.copied());
                          return outcome.refusal;
                      }},
                     {"a deletion", all, [] {}, state,
                      [&] {
                          // The deletion takes the claims through an open server with its index,
                          // next to the contract table and the folder. Contract and claims have to
                          // go together, so a refusal must leave both counts as they were.
                          dbf::DbServer claims;
                          EXPECT_TRUE(claims.open(folder_ + "Schaden.dbf"));
                          EXPECT_TRUE(claims.setIndex(folder_ + "Schaden.ntx"));
                          const contracts::DeleteOutcome outcome = contracts::deleteContract(
                              table_, claims, folder_, contract(3).adressnr, 3);
                          EXPECT_FALSE(outcome.deleted);
                          return outcome.refusal;
                      }},
                 }));
}

}  // namespace
