// The firm's bank accounts: numbering and the main-account rule over ProvKto.dbf, and the list
// window with its account dialog driven through the modal script.

#include <QWidget>

#include <gtest/gtest.h>

#include "commission/masterdata/accountrules.h"
#include "commission/masterdata/accountwindow.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/mastertables.h"
#include "framework/serviceregistry.h"
#include "masterdatatest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/placement.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using mdtest::MasterDataTest;
using testsupport::screenshot;
namespace fs = std::filesystem;

// Saves bank accounts through the numbering rule and through the list window, then checks what
// ProvKto.dbf holds afterwards. The first fixture calls the rule directly: each save opens the
// table, writes one account and closes it again, and small readers fetch single columns back from
// the file. The second fixture builds on it, registers the window services and drives the account
// dialog with scripted answers. Those answers have to be queued before the command that opens the
// dialog, because the command runs the dialog to its end before it returns. Where another user is
// needed, a test opens the table a second time and holds a lock there.
class Accounts : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        // The accounts window makes its table itself.
        fs::remove(dataFile("ProvKto.dbf"));
    }
    // Returns what the rule returns: the number of the saved record, or 0 when nothing was saved.
    // An edit needs both isNew = false and the record number, since record 0 leaves the table
    // where opening put it. The table is closed before returning, so no lock of this helper can
    // disturb the next step.
    std::uint32_t save(const prov::KONTODATEN& account, bool isNew = true,
                       std::uint32_t record = 0) const {
        dbf::DbServer table;
        EXPECT_TRUE(prov::openMasterTable(table, data(), "ProvKto.dbf", 2));
        if (record != 0) table.goTo(record);
        const std::uint32_t saved = prov::KONTOSPEICHERN(table, account, isNew);
        table.close();
        return saved;
    }
    // Lists the account numbers in record order. Deleted rows are left out: after record 3 is
    // deleted and a fourth added, the result is 1, 2, 4.
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (const rt::Value& v : column("ProvKto.dbf", "Konto"))
            result.push_back(int(v.asNumber()));
        return result;
    }
    // Entry n belongs to the same row as entry n of numbers(), so the position tells which account
    // carries the mark.
    std::vector<bool> mains() const {
        std::vector<bool> result;
        for (const rt::Value& v : column("ProvKto.dbf", "HauptKonto"))
            result.push_back(v.asLogic());
        return result;
    }
    // Deleting marks the row and leaves it in the file, so the record numbers behind it do not
    // shift.
    void removeRecord(std::uint32_t record) const {
        dbf::DbServer table;
        EXPECT_TRUE(prov::openMasterTable(table, data(), "ProvKto.dbf", 2));
        table.goTo(record);
        table.deleteRecord();
        table.close();
    }
};

TEST_F(Accounts, AccountsAreNumberedFromOneAndADeletedNumberIsNotGivenAgain) {
    // The values are name, bank, town, bank code and account number; a sixth one, the main-account
    // tick, may be left out and is then off. The result is a record number counted from 1.
    EXPECT_EQ(save({"Giro", "Sparkasse", "Köln", "90030000", "123"}), 1u);
    EXPECT_EQ(save({"Anlage", "Volksbank", "Bonn", "", ""}), 2u);
    EXPECT_EQ(save({"Tages", "", "", "", ""}), 3u);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    // Vouchers booked on account 3 still name it: a new account gets 4.
    removeRecord(3);
    // The deleted row's number still counts, so the next one is 3 + 1 = 4 and not a second 3.
    save({"Neu", "", "", "", ""});
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(texts("ProvKto.dbf", "Bezeich"), (std::vector<std::string>{"Giro", "Anlage", "Neu"}));
}

TEST_F(Accounts, ANumberIsDrawnOnlyUnderTheFileLock) {
    save({"Giro", "", "", "", ""});
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvKto.dbf"));
    // Another workstation is drawing a number.
    ASSERT_TRUE(other.flock());
    // With the file lock held elsewhere the rule gives 0 and appends nothing, so two stations
    // cannot draw the same number.
    EXPECT_EQ(save({"Zweites", "", "", "", ""}), 0u);
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    // Closing gives the file lock back. The refused attempt left no gap, so the same account now
    // gets number 2.
    other.close();
    EXPECT_EQ(save({"Zweites", "", "", "", ""}), 2u);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
}

TEST_F(Accounts, OnlyOneAccountIsTheMainAccount) {
    save({"Giro", "", "", "", "", true});
    save({"Anlage", "", "", "", "", false});
    EXPECT_EQ(mains(), (std::vector<bool>{true, false}));
    // A new main account takes the mark over.
    save({"Tages", "", "", "", "", true});
    // Record 3 comes in with the tick and record 1 loses it in the same save; record 2 had none
    // and stays as it was.
    EXPECT_EQ(mains(), (std::vector<bool>{false, false, true}));
    // Editing the main account and keeping the tick touches nobody; ticking another moves it.
    save({"Tages2", "", "", "", "", true}, false, 3);
    EXPECT_EQ(mains(), (std::vector<bool>{false, false, true}));
    save({"Anlage", "", "", "", "", true}, false, 2);
    EXPECT_EQ(mains(), (std::vector<bool>{false, true, false}));
    // Clearing the tick leaves no main account.
    save({"Anlage", "", "", "", "", false}, false, 2);
    EXPECT_EQ(mains(), (std::vector<bool>{false, false, false}));
}

TEST_F(Accounts, TextsLoseTrailingBlanksAndStampsTellWhoAndWhen) {
    // The change date is taken from the clock, so it is fixed here to have a known day to compare
    // with.
    rt::FixedClock clock(rt::makeDate(2026, 7, 8), {});
    rt::ScopedClock useClock(clock);
    const auto record = save({"  Giro  ", "Bank ", "Ort ", "123 ", "456 "});
    // Leading blanks belong to the name and stay; the two trailing ones go.
    EXPECT_EQ(texts("ProvKto.dbf", "Bezeich")[0], "  Giro");
    dbf::DbServer table;
    ASSERT_TRUE(table.open(dataFile("ProvKto.dbf"), true));
    table.goTo(record);
    // Read raw, the field is padded to its width: two blanks, four letters and the first padding
    // blank make the seven characters compared.
    EXPECT_EQ(table.fieldGet("Bezeich").asString().substr(0, 7), "  Giro ");
    EXPECT_EQ(rt::trim(table.fieldGet("UNameNeu").asString()), "PRUEFER");
    // A new record gets its change stamp at once, not just at the first edit.
    EXPECT_EQ(table.fieldGet("UDatumAend").asDate(), rt::makeDate(2026, 7, 8));
    table.close();
    // Another user can edit the new account at once: its append lock was given back.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("ProvKto.dbf"), true));
    EXPECT_TRUE(other.rlock(record));
    other.close();
}

// --- the window and its dialog -------------------------------------------------------------------

class AccountWindow : public Accounts {
protected:
    void SetUp() override {
        Accounts::SetUp();
        // Windows are created by name, so the services must be registered before open() is called.
        // The base set-up comes first because it prepares the program that is passed here.
        prov::registerMasterDataServices(program());
    }
    // The cast gives nullptr when the window is missing or of another type, so tests assert the
    // result before using it. They end with close() and processEvents(), which lets pending events
    // run while the fixture still exists.
    prov::DTASTAMMKONTO* open() {
        return dynamic_cast<prov::DTASTAMMKONTO*>(fw::createWindow("DTASTAMMKONTO", owner));
    }
    // Replaces name, bank, town and tick, and leaves bank code and account number as the dialog
    // shows them.
    static void fill(gui::DialogWindow& d, const std::string& name, const std::string& bank,
                     const std::string& town, bool main) {
        d.control("SLEBEZEICHNUNG")->setText(name);
        d.control("SLEINSTITUT")->setText(bank);
        d.control("SLEORT")->setText(town);
        d.control<gui::CheckBox>("CHKHAUPTKONTO")->setChecked(main);
    }
    static void click(gui::DialogWindow& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }
    // Answers the delete question without showing it and keeps its first argument in questions.
    // Answer 1 deletes and 2 keeps the account; a later call replaces the earlier answer.
    void confirmDeletes(int answer) {
        fw::registerDialog("DLGLOESCHEN", [this, answer](gui::Window*, const fw::Arguments& args) {
            questions.push_back(args.empty() ? std::string() : args[0].asString());
            return answer;
        });
    }
    // Parent of the windows from open(); as a fixture member it outlives the test body.
    gui::Window owner;
    // Stays empty when a delete was stopped before the user was asked, which is how the lock and
    // rights tests tell a refusal from a declined question.
    std::vector<std::string> questions;
};

TEST_F(AccountWindow, NewAccountsAreCheckedForANameAndShownInNameOrder) {
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(os::fileExists(dataFile("ProvKto.dbf")));
    EXPECT_EQ(window->caption(), "Stammdaten [Konten]");
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMKONTO",
                      [](gui::DialogWindow& d) {
                          EXPECT_FALSE(d.control<gui::CheckBox>("CHKHAUPTKONTO")->isChecked());
                          // Three blanks count as an empty name: OK brings up the box and the
                          // dialog stays open for a second try.
                          fill(d, "   ", "Sparkasse", "Köln", true);
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          fill(d, "Zahlungen", "Sparkasse", "Köln", true);
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Die Kontobezeichnung darf nicht leer sein,\r\nda diese");
    window->control<gui::PushButton>("PSHKONTONEU")->click();
    // This second account is ticked too, so it takes the mark from the first one.
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        fill(d, "Anlage", "Volksbank", "Bonn", true);
        click(d, "PSHOK");
    });
    window->PSHKONTONEU();
    // Cancelling must leave neither a row nor a used number behind, although the fields were
    // filled.
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        fill(d, "Verworfen", "", "", true);
        click(d, "PSHABBRECHEN");
    });
    window->PSHKONTONEU();

    grid::Browser* grid = window->BBKONTEN();
    ASSERT_EQ(grid->rowCount(), 2);
    // Anlage was saved second but comes first, because the grid sorts by name while numbers()
    // below reads in record order.
    EXPECT_EQ(grid->cellText(1, 2), "Anlage");
    // The fifth column joins bank and town with a blank.
    EXPECT_EQ(grid->cellText(1, 5), "Volksbank Bonn");
    EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(true));
    EXPECT_EQ(grid->cellCheck(2, 1), std::optional<bool>(false));
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
    window->show();
    EXPECT_TRUE(screenshot(*window, "commission_bank_accounts"));
    window->close();
    processEvents();
}

TEST_F(AccountWindow, EditingShowsTheAccountAndCancelLeavesItAlone) {
    save({"Giro", "Sparkasse", "Köln", "90030000", "4711", true});
    save({"Anlage", "Volksbank", "Bonn", "", "", false});
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    // This is a row of the grid, not a record: sorted by name, Anlage is row 1 and Giro, which is
    // record 1, is row 2.
    ASSERT_TRUE(window->BBKONTEN()->SetCurrentRow(2));  // Giro
    window->REFRESHSTATUSBAR();
    const std::string today = rt::dtoc(rt::today());
    EXPECT_EQ(window->statusText(), "Neu: PRUEFER/" + today + " - Änderung: PRUEFER/" + today);
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "Giro");
        EXPECT_EQ(d.control("SLEBLZ")->text(), "90030000");
        EXPECT_EQ(d.control("SLEKONTONR")->text(), "4711");
        EXPECT_TRUE(d.control<gui::CheckBox>("CHKHAUPTKONTO")->isChecked());
        // Every value differs from the stored one, so a cancel that still wrote something would
        // show in the name read back below.
        fill(d, "Geändert", "x", "y", false);
        click(d, "PSHABBRECHEN");
    });
    window->CELLDOUBLECLICK({});
    EXPECT_EQ(texts("ProvKto.dbf", "Bezeich")[0], "Giro");

    // Ticking another account while it is locked for the dialog moves the mark to it.
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        EXPECT_FALSE(d.control<gui::CheckBox>("CHKHAUPTKONTO")->isChecked());
        d.control<gui::CheckBox>("CHKHAUPTKONTO")->setChecked(true);
        click(d, "PSHOK");
    });
    // goTo takes a record number, so this is Anlage whatever its place in the grid.
    window->accounts()->goTo(2);
    window->PSHKONTOBEARBEITEN();
    EXPECT_EQ(mains(), (std::vector<bool>{false, true}));
    // Giro lost the mark in the step before. Saving it without the tick must not clear the mark
    // Anlage now holds.
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        fill(d, "Giro", "Sparkasse", "Köln", false);
        click(d, "PSHOK");
    });
    window->accounts()->goTo(1);
    window->PSHKONTOBEARBEITEN();
    EXPECT_EQ(mains(), (std::vector<bool>{false, true}));
    // The account's lock is given back after the dialog.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("ProvKto.dbf"), true));
    // The lock taken here is kept on purpose: it plays the other user's hold on Giro in the steps
    // that follow.
    EXPECT_TRUE(other.rlock(1));
    // A row another user holds is neither edited nor deleted.
    confirmDeletes(1);
    // Both boxes are queued in the order of the commands, edit first and then delete. No dialog is
    // expected, since the row lock is tried before one opens.
    script.expectBox(BoxAnswer::Ok, "kann daher nicht geöffnet werden!")
        .expectBox(BoxAnswer::Ok, "kann daher nicht gelöscht werden!");
    window->accounts()->goTo(1);
    window->PSHKONTOBEARBEITEN();
    window->accounts()->goTo(1);
    window->PSHKONTOLOESCHEN();
    EXPECT_EQ(script.shown().back().title, "Netzwerkmeldung");
    // The refused lock stops the delete before the question, although answer 1 would have
    // confirmed it.
    EXPECT_TRUE(questions.empty());
    other.close();
    window->close();
    processEvents();
}

TEST_F(AccountWindow, EditAndDeleteWaitForAnAccount) {
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    const auto enabled = [window](const char* button) {
        return window->control<gui::PushButton>(button)->isEnabled();
    };
    EXPECT_TRUE(enabled("PSHKONTONEU"));
    // With an empty table there is nothing to edit or delete, so New alone of the three is
    // enabled.
    EXPECT_FALSE(enabled("PSHKONTOBEARBEITEN"));
    EXPECT_FALSE(enabled("PSHKONTOLOESCHEN"));
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMKONTO", [](gui::DialogWindow& d) {
        fill(d, "Giro", "", "", false);
        click(d, "PSHOK");
    });
    window->control<gui::PushButton>("PSHKONTONEU")->click();
    EXPECT_TRUE(enabled("PSHKONTOBEARBEITEN"));
    EXPECT_TRUE(enabled("PSHKONTOLOESCHEN"));
    confirmDeletes(1);
    window->accounts()->goTo(1);
    window->control<gui::PushButton>("PSHKONTOLOESCHEN")->click();
    EXPECT_EQ(liveRows("ProvKto.dbf"), 0);
    // Deleting the last account disables both buttons again, so their state follows the table
    // after a delete as well as after an insert.
    EXPECT_FALSE(enabled("PSHKONTOBEARBEITEN"));
    EXPECT_FALSE(enabled("PSHKONTOLOESCHEN"));
    window->close();
    processEvents();
}

TEST_F(AccountWindow, TheWindowOpensInsideTheMainWindowsArea) {
    gui::ShellWindow shell;
    shell.show();
    // From origin 120, 90 a shell of 700 by 460 leaves at most 580 by 370 to the right and below,
    // so a window that is too large or is not moved back would stick out.
    shell.frameWidget()->resize(700, 460);
    processEvents();
    auto* window = dynamic_cast<prov::DTASTAMMKONTO*>(fw::createWindow("DTASTAMMKONTO", shell));
    ASSERT_NE(window, nullptr);
    // Where the main window would put the next of several child windows.
    window->setOrigin({120, 90});
    window->show();
    processEvents();
    testsupport::expectInsideItsArea(*window);
    window->close();
    processEvents();
}

TEST_F(AccountWindow, ANewAccountRefusedByTheLockIsSaidAndTheDialogStays) {
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvKto.dbf"));
    // The lock is taken after the window has opened, so it hits the save and not the creation of
    // the table.
    ASSERT_TRUE(other.flock());
    bool stayed = false;
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMKONTO",
                      [&](gui::DialogWindow& d) {
                          fill(d, "Giro", "", "", false);
                          click(d, "PSHOK");
                          // Noted inside the script because the dialog is gone once the command
                          // returns.
                          stayed = !d.isEnded();
                          // The second OK goes to the same dialog with the same input, showing
                          // that a refusal loses nothing the clerk typed.
                          other.unlock();
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Das Konto wurde nicht gespeichert!");
    window->PSHKONTONEU();
    EXPECT_TRUE(stayed);
    other.close();
    // One row with number 1: the refused first OK neither appended a row nor used up a number.
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    window->close();
    processEvents();
}

// Accounts another program appended without counting them (records beyond the header's count):
// a new account cannot go in until the reorganisation took them in, and the clerk is told so
// and where to start it, never that another user is at work.
TEST_F(AccountWindow, ANewAccountOverHiddenRecordsNamesTheReorganisation) {
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    addRow("ProvKto.dbf", {{"Konto", rt::Value(1.0)}, {"Bezeich", rt::Value("Giro")}});
    addRow("ProvKto.dbf", {{"Konto", rt::Value(2.0)}, {"Bezeich", rt::Value("Tagesgeld")}});
    {
        // The file handle lives in this block, so it is closed again before the window works on
        // the table.
        auto raw = dbf::realFileSystem().open(dataFile("ProvKto.dbf"), dbf::OpenMode::ReadWrite);
        const std::uint8_t none[4] = {0, 0, 0, 0};
        // Bytes 4 to 7 of a dBASE header hold the record count. Zeroing them makes the table claim
        // 0 records while both rows are still in the file.
        raw->writeAt(4, none, sizeof none);
    }
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMKONTO",
                      [](gui::DialogWindow& d) {
                          fill(d, "Sparbuch", "", "", false);
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // Cancel is the way out here, because OK cannot succeed while the hidden
                          // records are there.
                          click(d, "PSHABBRECHEN");
                      })
        .expectBox(BoxAnswer::Ok, "Bitte starten Sie die Reorganisation (Menü „System“");
    window->PSHKONTONEU();
    ASSERT_EQ(script.shown().size(), 2u);
    // Entry 0 is the dialog and entry 1 the box, in the order they appeared.
    EXPECT_NE(script.shown()[1].text.find("„ProvKto.dbf“ enthält 2 vollständige Datensätze"),
              std::string::npos)
        << script.shown()[1].text;
    EXPECT_EQ(script.shown()[1].text.find("anderen Benutzer"), std::string::npos);
    // The count is still 0 and both records are still found behind it. An append going by the
    // header would have become record 1 and overwritten Giro.
    EXPECT_EQ(allRecords("ProvKto.dbf"), 0);
    EXPECT_EQ(dbf::hiddenRecordsOf(dataFile("ProvKto.dbf")), 2u);
    window->close();
    processEvents();
}

// A character no table holds is refused by name before a number is drawn: OK twice leaves
// no record behind and uses up no number, and the corrected account is account 1.
TEST_F(AccountWindow, ARefusedCharacterAppendsNothingAndUsesUpNoNumber) {
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMKONTO",
                      [](gui::DialogWindow& d) {
                          // The letter stands in both bank and town, yet each OK brings one box,
                          // so the two clicks need exactly two expected boxes.
                          fill(d, "Giro", "Bank Łódź", "Łódź", false);
                          click(d, "PSHOK");
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          fill(d, "Giro", "Bank Lodz", "Lodz", false);
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Das Zeichen „Ł“ kann in der Tabelle ProvKto.dbf nicht")
        .expectBox(BoxAnswer::Ok, "Das Zeichen „Ł“ kann in der Tabelle ProvKto.dbf nicht");
    window->control<gui::PushButton>("PSHKONTONEU")->click();
    // Three clicks on OK, one record: had the refused ones appended first and checked later, there
    // would be more rows or a higher number.
    EXPECT_EQ(allRecords("ProvKto.dbf"), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    EXPECT_EQ(texts("ProvKto.dbf", "Institut"), (std::vector<std::string>{"Bank Lodz"}));
    window->close();
    processEvents();
}

// A value the table refuses after all (a rule called without the dialog's check) leaves no row.
TEST_F(Accounts, AnAccountTheTableRefusesLeavesNoRecordAndNoNumberUsed) {
    // As the program's error box does: the put fails and the rule goes on.
    const rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    // The tick sign cannot be stored in the table, so the put fails. As the handler lets the
    // program carry on, the rule has to notice the failure itself and report 0.
    EXPECT_EQ(save({"Giro", "Bank ✓", "", "", "", false}), 0u);
    // The handler applies to the whole program, so the earlier one must be back before the next
    // save.
    rt::setErrorHandler(previous);
    EXPECT_EQ(allRecords("ProvKto.dbf"), 0);
    // Record 1 and number 1 are both free again, so the failed attempt took neither.
    EXPECT_EQ(save({"Giro", "Bank", "", "", "", false}), 1u);
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
}

// Another user edits the old main account while this one makes another account the main
// account: the account is saved, the dialog closes and says that the old mark stays.
TEST_F(AccountWindow, AMainAccountHeldElsewhereKeepsItsMarkAndTheSaveIsSaid) {
    save({"Giro", "", "", "", "", true});
    save({"Anlage", "", "", "", ""});
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvKto.dbf"));
    // Record 1 is Giro, the current main account; its mark cannot be cleared while this lock is
    // held.
    ASSERT_TRUE(other.rlock(1));
    bool ended = false;
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMKONTO",
                      [&](gui::DialogWindow& d) {
                          fill(d, "Anlage", "Bank", "", true);
                          click(d, "PSHOK");
                          ended = d.isEnded();
                      })
        .expectBox(BoxAnswer::Ok, "weiterhin als Hauptkonto markiert:\r\nGiro");
    window->accounts()->goTo(2);
    window->PSHKONTOBEARBEITEN();
    EXPECT_TRUE(ended);
    other.close();
    EXPECT_EQ(texts("ProvKto.dbf", "Institut"), (std::vector<std::string>{"", "Bank"}));
    // Both accounts carry the mark: Anlage was saved with it, and Giro's row could not be written.
    // The box names Giro so that the clerk can clear the old mark later.
    EXPECT_EQ(mains(), (std::vector<bool>{true, true}));
    window->close();
    processEvents();
}

TEST_F(AccountWindow, DeletingAsksFirstAndHidesTheAccount) {
    save({"Giro", "", "", "", ""});
    save({"Anlage", "", "", "", ""});
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    // Answer 2 declines: the question is asked, but both rows stay.
    confirmDeletes(2);
    window->accounts()->goTo(1);
    window->PSHKONTOLOESCHEN();
    EXPECT_EQ(questions, (std::vector<std::string>{"Bankverbindung Giro"}));
    EXPECT_EQ(liveRows("ProvKto.dbf"), 2);
    confirmDeletes(1);
    window->accounts()->goTo(1);
    window->PSHKONTOLOESCHEN();
    EXPECT_EQ(texts("ProvKto.dbf", "Bezeich"), (std::vector<std::string>{"Anlage"}));
    // The grid drops the row along with the table, without the window being opened anew.
    EXPECT_EQ(window->BBKONTEN()->rowCount(), 1);
    window->close();
    processEvents();
}

TEST_F(AccountWindow, EachCommandNeedsItsRight) {
    save({"Giro", "", "", "", ""});
    // The one right left lets the window open but covers none of the three commands.
    grantOnly("STAMMKONTO", {"FR"});
    prov::DTASTAMMKONTO* window = open();
    ASSERT_NE(window, nullptr);
    confirmDeletes(1);
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "\"Anlegen von Kontostammdaten\"")
        .expectBox(BoxAnswer::Ok, "\"Ändern von Kontostammdaten\"")
        .expectBox(BoxAnswer::Ok, "\"Löschen von Kontostammdaten\"");
    window->PSHKONTONEU();
    // A double-click is an edit, so it is refused with the message for changing accounts.
    window->CELLDOUBLECLICK({});
    window->PSHKONTOLOESCHEN();
    // The right is checked before the question, so the confirming answer registered above is never
    // used.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(liveRows("ProvKto.dbf"), 1);
    window->close();
    processEvents();
}

}  // namespace
