// The voucher dialog over a real ProvGB.dbf: numbering and writing new vouchers, editing and
// booking, the checks of "&OK", the duplicate-number notice, and the lists it is given.

#include <QApplication>
#include <QFocusEvent>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/statements/statementsregister.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/voucherrules.h"
#include "framework/commission/serverobject.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "statementstest.h"
#include "tests/framework/fwtest.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using gui::BoxAnswer;
using Mode = prov::DLGPROVGESELL::Mode;
using statementstest::VoucherRow;

// The window that opens the dialog: it counts the refreshes the dialog asks for.
class OwnerWindow : public gui::Window {
    // Goes with the TARVIK_COMMAND_TABLE line behind the class, which enters REFRESHBROWSER under
    // its name. A method added here for the dialog to call by name needs its entry there as well.
    TARVIK_COMMANDS
public:
    // Starts at 0 for each test, as gtest builds a new fixture. The tests expect 1 after a stored
    // voucher and 0 where the dialog was cancelled.
    int refreshes = 0;
    void REFRESHBROWSER() { ++refreshes; }
};

TARVIK_COMMAND_TABLE(OwnerWindow, gui::Window, {"REFRESHBROWSER", &OwnerWindow::REFRESHBROWSER})

class VoucherDialog : public statementstest::StatementsTest {
protected:
    // The two accounts differ in their main flag, and the main one is number 2 though it is
    // written first. That lets the tests tell the preselected account from the lowest number. The
    // server is opened last and is the one handed to the dialogs.
    void SetUp() override {
        StatementsTest::SetUp();
        addAccount(2, "Sparkasse", true);
        addAccount(1, "Volksbank", false);
        ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
    }
    // Closed before the base class gives up the scratch folder in which the table lies.
    void TearDown() override {
        vouchers.close();
        StatementsTest::TearDown();
    }

    // Opens the dialog on the voucher table; the script works it.
    int run(Mode mode, const gui::ScriptedModalDriver::DialogScript& work) {
        // The script has to be registered before show(), which comes back once the dialog has
        // ended; the work passed in therefore runs inside show() and must end the dialog itself.
        // In these tests the result is 1 after a stored voucher and 2 after cancelling.
        gui::test::ModalScript script;
        script.expectDialog("DLGPROVGESELL", work);
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), mode, data());
        dialog.show();
        return dialog.result();
    }

    // The voucher with bytes another program left in its fields, written as that program does.
    void putRaw(std::uint32_t record,
                std::initializer_list<std::pair<const char*, const char*>> fields) {
        // Writes through a second server and puts the bytes in unconverted, so a numeric or date
        // column can hold what fieldPut with a number or date would not produce. To be called
        // after addVoucher, which fills the same columns.
        dbf::DbServer other;
        ASSERT_TRUE(prov::openVoucherTable(other, data(), prov::kOrderBelegId));
        ASSERT_TRUE(other.goTo(record));
        for (const auto& [field, bytes] : fields) ASSERT_TRUE(other.fieldPutRaw(field, bytes));
        ASSERT_TRUE(other.commit());
    }

    // Shared between a test and the dialog: BEARBEITEN and BUCHEN work on the record this server
    // stands on, so a test moves it there first and, where it needs to, takes the lock itself.
    dbf::DbServer vouchers;
    OwnerWindow owner;
    // Begins with "<alle>" as a list for filtering does. The dialog offers " " in that place, and
    // the first test checks that this array itself stays as it is.
    rt::Value insurers = rt::Value::array({"<alle>", "Alsenia", "Harle Leben"});
};

// Selects by position after looking the text up, without keys or mouse. Passing " " picks the
// blank first entry, which stands for no choice.
void choose(gui::DialogWindow& d, const char* list, const char* text) {
    auto* combo = d.control<gui::ComboBox>(list);
    combo->setCurrentItem(combo->findItem(text));
}

// Sets the number directly, past the key handling and the checks on typing. Tests about typed
// amounts send keys to the widget instead.
void setAmount(gui::DialogWindow& d, const char* edit, double value) {
    d.control<fw::SLENUMERIC>(edit)->VALUE(value);
}

// Clicks by program, without the mouse first taking the focus to the button. Where that change of
// focus matters, a test uses QTest::mouseClick.
void click(gui::DialogWindow& d, const char* button) {
    d.control<gui::PushButton>(button)->click();
}

// Follows one voucher from the dialog's defaults to the stored row. The table is empty at the
// start, so the new voucher gets number 1 and record 1, and the later reads can use record 1
// without looking it up.
TEST_F(VoucherDialog, ANewVoucherStartsEmptyAndIsStoredScrambledAsTheFirstNumber) {
    const int result = run(Mode::NEU, [](gui::DialogWindow& d) {
        auto& dialog = dynamic_cast<prov::DLGPROVGESELL&>(d);
        EXPECT_EQ(dialog.insurerList(), (std::vector<std::string>{" ", "Alsenia", "Harle Leben"}));
        EXPECT_EQ(dialog.lineList().front(), " ");
        EXPECT_EQ(d.control("SLEBELEGID")->text(), "---");
        // The day of arrival is proposed from the fixed clock, while the voucher's own date starts
        // as an empty mask and has to be entered.
        EXPECT_EQ(d.control("SLEEINGANGDAT")->text(), "14.05.2026");
        EXPECT_EQ(d.control("SLEGESDATUM")->text(), "  .  .    ");
        EXPECT_EQ(d.control<gui::ComboBox>("CMBKTOBEZEICH")->text(), "Sparkasse");
        EXPECT_FALSE(d.control("CMBKTOBEZEICH")->isEnabled());
        EXPECT_FALSE(d.control("SLEZAHLDATUM")->isEnabled());
        EXPECT_TRUE(d.control("CMBGESELL")->isEnabled());
        EXPECT_EQ(d.control("SLEPROVBETRAG")->text(), "0,00");
        EXPECT_TRUE(testsupport::screenshot(d, "voucherdialog"));
        choose(d, "CMBGESELL", "Harle Leben");
        choose(d, "CMBSPARTE", "LV");
        d.control("SLEGESBELEGNR")->setText(" AB-4711 ");
        d.control("SLEGESDATUM")->setText("02.05.2026");
        d.control("SLEBEMERKUNG")->setText("  erste Rate");
        setAmount(d, "SLEPROVSUMME", 1250.5);
        setAmount(d, "SLEPROVSTORES", 50);
        setAmount(d, "SLEPROVBETRAG", 1200.5);
        click(d, "PSHOK");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(owner.refreshes, 1);
    ASSERT_EQ(voucherRows(), 1u);
    EXPECT_EQ(voucherField(1, "BelegID").asNumber(), 1);
    // AbsBelegID counts down as the number goes up: 9999999 - 1 = 9999998. An ascending order on
    // it therefore puts the highest voucher number first.
    EXPECT_EQ(voucherField(1, "AbsBelegID").asNumber(), 9999998);
    EXPECT_EQ(plainVoucherField("Gesell", 1), "Harle Leben");
    EXPECT_EQ(voucherField(1, "Gesell").asString().find("Hollwede"), std::string::npos);
    EXPECT_EQ(plainVoucherField("Sparte", 1), "LV");
    EXPECT_EQ(plainVoucherField("GesBelegNr", 1), "AB-4711");
    EXPECT_EQ(plainVoucherField("KtoBezeich", 1), "Sparkasse");
    EXPECT_EQ(voucherField(1, "Konto").asNumber(), 2);
    EXPECT_EQ(voucherField(1, "GesDatum").asDate(), rt::makeDate(2026, 5, 2));
    EXPECT_EQ(voucherField(1, "EingangDat").asDate(), today_);
    EXPECT_TRUE(voucherField(1, "ZahlDatum").asDate().isEmpty());
    EXPECT_EQ(voucherField(1, "ProvSumme").asNumber(), 1250.5);
    EXPECT_EQ(voucherField(1, "ProvStoRes").asNumber(), 50);
    EXPECT_FALSE(voucherField(1, "ZuOrdnung").asLogic());
    EXPECT_EQ(voucherField(1, "ZuOrdW").asNumber(), 0);
    // Nothing allocated yet: the whole commission sum is open.
    EXPECT_EQ(voucherField(1, "ZuOrdF").asNumber(), 1250.5);
    EXPECT_EQ(rt::trim(voucherField(1, "UNameNeu").asString()), "PRUEFER");
    EXPECT_EQ(voucherField(1, "UDatumAend").asDate(), today_);
    // The note keeps its leading blanks in the table and loses them when read back.
    EXPECT_EQ(plainVoucherField("Bemerkung", 1), "erste Rate");
    dbf::DbServer raw;
    ASSERT_TRUE(raw.open(dataFile("ProvGB.dbf"), true));
    // Compares the stored bytes with the scrambled text including its two leading blanks. Only the
    // right end is trimmed, because the fixed-width column pads the value there.
    EXPECT_EQ(rt::rtrim(raw.fieldGetRaw("Bemerkung")), prov::ENCRYPTPROV("  erste Rate"));
    raw.close();
    // The caller's list and the shared line groups still begin with "<alle>".
    EXPECT_EQ(insurers.asArray()->front().asString(), "<alle>");
    // ARRAYREPLACEVALUE changes the array it is given, so the dialog must swap "<alle>" for " " in
    // a copy. Otherwise the global list would lose its first entry for the rest of the program.
    EXPECT_EQ(GETGLOBAL("BUCHUNGSSPARTEN").asArray()->front().asString(), "<alle>");
    // The new row's lock is not left behind.
    EXPECT_TRUE(voucherLockable(1));
}

// Rebuilds the table for each case, asks for the next number and then saves a voucher to see the
// same number given. The filter check at the end relies on the rows which the last case leaves
// behind.
TEST_F(VoucherDialog, NewNumbersFollowTheHighestVoucher) {
    struct Case {
        std::vector<std::uint32_t> present;
        std::uint32_t expected;
    };
    // Numbers of deleted vouchers (the last ones given) are not given again.
    struct Deleted {
        // Record numbers, not voucher ids. With vouchers 1, 2 and 7 written in that order, record
        // 3 is voucher 7.
        std::vector<std::uint32_t> records;
    };
    // The row 7, 2, 1 shows that the highest number counts and not that of the last record. With
    // voucher 7 deleted from 1, 2, 7 the next is still 8; with 2 and 3 deleted from 1, 2, 3 it is
    // 4.
    const std::pair<Case, Deleted> cases[] = {{{{}, 1}, {}},           {{{1, 2, 3, 4, 5}, 6}, {}},
                                              {{{1, 2, 7}, 8}, {}},    {{{7, 2, 1}, 8}, {}},
                                              {{{1, 2, 7}, 8}, {{3}}}, {{{1, 2, 3}, 4}, {{2, 3}}}};
    for (const auto& [c, deleted] : cases) {
        vouchers.close();
        // The file can go once the server is closed. Opening the voucher table afterwards, through
        // addVoucher or directly for the empty case, has to make it anew.
        std::filesystem::remove(dataFile("ProvGB.dbf"));
        for (std::uint32_t id : c.present) addVoucher({.id = id, .gesell = "Alsenia"});
        ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
        for (std::uint32_t record : deleted.records) {
            ASSERT_TRUE(vouchers.goTo(record));
            // The record lock is taken before the deletion and given back after the commit. A
            // deleted row stays in the file, which is how its number can still count.
            ASSERT_TRUE(vouchers.rlock() && vouchers.deleteRecord() && vouchers.commit());
            vouchers.unlock(record);
        }
        vouchers.goTop();
        EXPECT_EQ(prov::nextVoucherId(vouchers), c.expected) << c.present.size();
        // Looking for the highest number must leave the caller's server in the order it had.
        EXPECT_EQ(vouchers.order(), prov::kOrderAbsBelegId);
        prov::VoucherEntry entry;
        entry.gesell = "Alsenia";
        entry.provBetrag = 10;
        // nextVoucherId has written nothing, so the save arrives at the same number. The next line
        // reads AbsBelegID without moving the server, so the save must also leave it standing on
        // the new row.
        EXPECT_EQ(prov::saveNewVoucher(vouchers, entry).id, c.expected);
        EXPECT_EQ(vouchers.fieldGet("AbsBelegID").asNumber(), 9999999 - c.expected);
    }
    // A filter on the caller's server hides no number: 1 to 4 are given (2 and 3 deleted).
    vouchers.setFilter([](dbf::DbServer& row) { return row.fieldGet("BelegID").asNumber() < 2; });
    // The last case left vouchers 1 to 3 and saved a fourth. The filter shows voucher 1 alone; a
    // number drawn from the visible rows would be 2 instead of 5.
    EXPECT_EQ(prov::nextVoucherId(vouchers), 5u);
    vouchers.clearFilter();
}

// Two locks are told apart here. A lock on an ordinary voucher row must not hinder the numbering,
// while the numbering lock held by another server must stop a new voucher from being written at
// all.
TEST_F(VoucherDialog, NewNumbersAreDrawnOneStationAtATime) {
    addVoucher({.id = 1, .gesell = "Alsenia", .gesDatum = rt::makeDate(2026, 4, 1)});
    vouchers.close();
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
    // Another station edits voucher 1: new vouchers are still numbered.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("ProvGB.dbf"), true));
    // Voucher 1 has the highest number so far. If the numbering needed that row's lock, editing it
    // elsewhere would block new vouchers.
    ASSERT_TRUE(other.rlock(1));
    prov::VoucherEntry entry;
    entry.gesell = "Alsenia";
    entry.provBetrag = 10;
    const prov::VoucherSaveResult second = prov::saveNewVoucher(vouchers, entry);
    EXPECT_EQ(second.id, 2u);
    EXPECT_FALSE(second.numberingBusy);
    // Another station is drawing a number: nothing is written, and the dialog says why and
    // keeps the entries.
    ASSERT_TRUE(other.rlock(prov::kVoucherNumberingLock));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          d.control("SLEGESDATUM")->setText("02.05.2026");
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_EQ(d.control("SLEGESDATUM")->text(), "02.05.2026");
                          // The refused save leaves the dialog open, so the script has to cancel
                          // it; otherwise show() would not return.
                          click(d, "PSHABBRECHEN");
                      })
        .expectBox(BoxAnswer::Ok, "Gerade legt ein anderer Benutzer einen Provisionsbeleg an.");
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().title, "Netzwerkmeldung");
    // Vouchers 1 and 2: the refused attempt added no row. The save after the unlock gets 3, so the
    // refusal used up no number either.
    EXPECT_EQ(voucherRows(), 2u);
    // Once the other station is done, the next number follows.
    other.unlock(prov::kVoucherNumberingLock);
    EXPECT_EQ(prov::saveNewVoucher(vouchers, entry).id, 3u);
    other.close();
}

// Sets one faulty entry for each case, presses OK and checks that the dialog stays open with its
// entries and the one message. Cancelling afterwards must leave the table and the owner's refresh
// count untouched.
TEST_F(VoucherDialog, OkRefusesInTheGivenOrderAndKeepsTheEntries) {
    struct Case {
        Mode mode;
        const char* insurer;
        const char* payDate;
        double betrag;
        double summe;
        const char* message;
        const char* focus;
        // A date typed into an edit after the rest (none: the date edits keep their text).
        const char* dateControl = nullptr;
        const char* dateText = nullptr;
    };
    // Rows with several faults fix the order of the checks. With both amounts 0 on a new voucher
    // the payout is named, not the sum; in booking, an empty payment date is named before the two
    // amounts.
    const Case cases[] = {
        {Mode::NEU, " ", "", 100, 100, "Bitte wählen Sie eine Gesellschaft aus!", "CMBGESELL"},
        {Mode::NEU, "Alsenia", "", 0, 0, "Der Provisionsbetrag darf nicht 0,00 EUR sein!",
         "SLEPROVBETRAG"},
        {Mode::NEU, "Alsenia", "", 100, 0, "Die Provisionssumme darf nicht 0,00 EUR sein!",
         "SLEPROVSUMME"},
        {Mode::BEARBEITEN, " ", "", 100, 100, "Bitte wählen Sie eine Gesellschaft aus!",
         "CMBGESELL"},
        {Mode::BUCHEN, "Alsenia", "  .  .    ", 0, 0,
         "Das Datum des Zahlungseingangs darf nicht leer bleiben!", "SLEZAHLDATUM"},
        {Mode::BUCHEN, "Alsenia", "20.05.2026", 0, 5,
         "Der Provisionsbetrag darf nicht 0,00 EUR sein!", "SLEPROVBETRAG"},
        // A voucher needs its date, and no date edit takes a day that does not exist.
        {Mode::NEU, "Alsenia", "", 100, 100, "Bitte geben Sie das Belegdatum ein!", "SLEGESDATUM",
         "SLEGESDATUM", "  .  .    "},
        {Mode::NEU, "Alsenia", "", 100, 100,
         "Das Datum \"31.02.2025\" gibt es nicht.\r\nBitte geben Sie ein gültiges Datum ein.",
         "SLEGESDATUM", "SLEGESDATUM", "31.02.2025"},
        {Mode::BEARBEITEN, "Alsenia", "", 100, 100, "Bitte geben Sie das Belegdatum ein!",
         "SLEGESDATUM", "SLEGESDATUM", "  .  .    "},
        {Mode::BEARBEITEN, "Alsenia", "", 100, 100, "Das Datum \"31.04.2026\" gibt es nicht.",
         "SLEVONDATUM", "SLEVONDATUM", "31.04.2026"},
        {Mode::BEARBEITEN, "Alsenia", "", 100, 100, "Das Datum \"00.05.2026\" gibt es nicht.",
         "SLEEINGANGDAT", "SLEEINGANGDAT", "00.05.2026"},
        {Mode::BUCHEN, "Alsenia", "30.02.2026", 100, 100, "Das Datum \"30.02.2026\" gibt es nicht.",
         "SLEZAHLDATUM", "SLEZAHLDATUM", "30.02.2026"},
    };
    // The row that BEARBEITEN and BUCHEN work on. Its amounts of 9 differ from what the cases
    // enter, so a wrongly stored value would show at the end.
    const std::uint32_t record = addVoucher({.id = 1,
                                             .gesell = "Alsenia",
                                             .gesDatum = rt::makeDate(2026, 4, 1),
                                             .provBetrag = 9,
                                             .provSumme = 9});
    for (const Case& c : cases) {
        // Puts the server back on the voucher for each pass, since the dialog works on the record
        // it stands on.
        vouchers.goTo(record);
        gui::test::ModalScript script;
        script
            .expectDialog("DLGPROVGESELL",
                          [&c](gui::DialogWindow& d) {
                              choose(d, "CMBGESELL", c.insurer);
                              if (c.mode == Mode::BUCHEN)
                                  d.control("SLEZAHLDATUM")->setText(c.payDate);
                              // A new voucher starts without a date, so a valid one is given to
                              // let the cases about other entries reach their own message.
                              if (c.mode == Mode::NEU)
                                  d.control("SLEGESDATUM")->setText("02.05.2026");
                              // Runs after the valid dates are set, so the date under test
                              // replaces them.
                              if (c.dateControl != nullptr)
                                  d.control(c.dateControl)->setText(c.dateText);
                              setAmount(d, "SLEPROVBETRAG", c.betrag);
                              setAmount(d, "SLEPROVSUMME", c.summe);
                              click(d, "PSHOK");
                              EXPECT_FALSE(d.isEnded()) << c.message;
                              // A wrong date stays for correction.
                              if (c.dateControl != nullptr) {
                                  EXPECT_EQ(d.control(c.dateControl)->text(), c.dateText);
                              }
                              EXPECT_EQ(d.control("SLEPROVSUMME")->text(), c.summe == 0 ? "0,00"
                                                                           : c.summe == 5
                                                                               ? "5,00"
                                                                               : "100,00");
                              click(d, "PSHABBRECHEN");
                          })
            .expectBox(BoxAnswer::Ok, c.message);
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), c.mode, data());
        dialog.show();
        // The result of cancelling; a refused OK by itself leaves the dialog running and gives no
        // result.
        EXPECT_EQ(dialog.result(), 2);
        ASSERT_FALSE(script.shown().empty());
        EXPECT_EQ(script.shown().back().title, "Hinweis");
    }
    EXPECT_EQ(voucherRows(), 1u);
    EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 9);
    EXPECT_EQ(voucherField(record, "GesDatum").asDate(), rt::makeDate(2026, 4, 1));
    EXPECT_TRUE(voucherField(record, "VonDatum").asDate().isEmpty());
    EXPECT_EQ(owner.refreshes, 0);
    // A voucher dated long after today is a date like any other.
    run(Mode::NEU, [](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", "Alsenia");
        d.control("SLEGESDATUM")->setText("29.02.2032");
        setAmount(d, "SLEPROVBETRAG", 5);
        setAmount(d, "SLEPROVSUMME", 5);
        click(d, "PSHOK");
    });
    // Record 2, since the refused cases added nothing behind the first voucher. 2032 is a leap
    // year, so 29.02. is a real day there.
    EXPECT_EQ(voucherField(2, "GesDatum").asDate(), rt::makeDate(2032, 2, 29));
}

TEST_F(VoucherDialog, ANegativePayoutIsAccepted) {
    run(Mode::NEU, [](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", "Alsenia");
        d.control("SLEGESDATUM")->setText("02.05.2026");
        setAmount(d, "SLEPROVBETRAG", -80);
        setAmount(d, "SLEPROVSUMME", -80);
        click(d, "PSHOK");
    });
    ASSERT_EQ(voucherRows(), 1u);
    // The rest keeps the sign of the sum: -80 less 0 allocated is -80. Just a zero amount is
    // refused, not a negative one.
    EXPECT_EQ(voucherField(1, "ZuOrdF").asNumber(), -80);
}

// What a clerk types and pastes into the payout, and what reaches ProvGB.dbf: the typed amount
// exactly, or a refusal with a word and the amount shown before (80,00) kept. Each case clicks
// into the payout first. "~V" pastes the case's clipboard text with Ctrl+V, "~M" with "Einfügen"
// of the context menu.
TEST_F(VoucherDialog, AClerksTypingReachesTheVoucherExactlyOrIsRefusedWithAWord) {
    // Positive amounts may have nine digits before the comma, negative ones eight: 123456789,00
    // and -12345678,00 both take twelve characters. The expected stored value is 80 wherever a box
    // is named, as the entry is then dropped whole.
    struct Case {
        const char* keys;
        const char* clipboard;
        const char* box;  // the words of the refusal; nullptr: none
        double stored;
    } cases[] = {
        {"-1.234,56", "", nullptr, -1234.56},  // once -1,56
        {"1.234,50", "", nullptr, 1234.50},
        {"1234.50", "", nullptr, 1234.50},
        {"1234,50", "", nullptr, 1234.50},
        {"~V", "-1.234,56", nullptr, -1234.56},
        {"~M", "1.234,56", nullptr, 1234.56},
        {"~V", "abc 1.234,56 EUR", "\"abc 1.234,56 EUR\" ist keine Zahl", 80},
        {"~M", "12,5,5", "ist keine Zahl", 80},
        {"~V", "-123456789", "bei einem negativen Betrag 8 Stellen", 80},
        // A refused key never leaves half a figure: the amount shown before is kept.
        {"-123456789", "", "bei einem negativen Betrag 8 Stellen", 80},
        {"12,345", "", "höchstens 2 Stellen nach dem Komma", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " [" + c.clipboard + "]");
        // Set for each case, also to the empty text, so that a paste cannot pick up what an
        // earlier case left on the clipboard.
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        // Every case stores one voucher, the refused entries too since 80 remains valid. The new
        // row is therefore record before + 1.
        const std::uint32_t before = voucherRows();
        run(Mode::NEU, [&c](gui::DialogWindow& d) {
            fwtest::activate(d);
            choose(d, "CMBGESELL", "Alsenia");
            d.control("SLEGESDATUM")->setText("02.05.2026");
            setAmount(d, "SLEPROVSUMME", 100);
            setAmount(d, "SLEPROVBETRAG", 80);
            // The focus is put elsewhere first, so that the click is a real entry into the payout
            // with whatever the edit does on being entered.
            d.control("SLEPROVSUMME")->setFocus();
            QWidget* w = d.control("SLEPROVBETRAG")->widget();
            fwtest::clickInto(w, QPoint(8, 5));
            // A second script inside the dialog's own one. It has to live until after the OK
            // click, so that a refusal raised on leaving the edit or on saving is still answered.
            gui::test::ModalScript boxes;
            if (c.box != nullptr) boxes.expectBox(BoxAnswer::Ok, c.box);
            // The context menu needs a helper of its own; other keys, among them "~V", go through
            // fwtest::type.
            if (std::string(c.keys) == "~M")
                fwtest::pasteByContextMenu(w);
            else
                fwtest::type(w, c.keys);
            click(d, "PSHOK");
        });
        ASSERT_EQ(voucherRows(), before + 1);
        // Compared in whole cents, for example -123456 for -1234.56, so that the binary rounding
        // of a decimal fraction does not decide the test.
        EXPECT_EQ(rt::toCents(voucherField(before + 1, "ProvBetrag").asNumber()),
                  rt::toCents(c.stored));
    }
}

// The amounts typed as a user does: a decimal comma, Ctrl+A and typing over the selection, a
// sign where a statement may take commission back, a digit too many refused with a message.
TEST_F(VoucherDialog, AmountsTypedWithTheKeyboard) {
    // Works the two amount edits with key events in one dialog, so that each entry starts from the
    // text the previous one left.
    run(Mode::NEU, [](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", "Alsenia");
        d.control("SLEGESDATUM")->setText("02.05.2026");
        auto* sum = d.control<fw::SLENUMERIC>("SLEPROVSUMME");
        auto* payout = d.control<fw::SLENUMERIC>("SLEPROVBETRAG");
        setAmount(d, "SLEPROVSUMME", 116);
        EXPECT_EQ(sum->text(), "116,00");
        fwtest::key(sum->widget(), Qt::Key_End);
        // Character 1 is the text that a Ctrl+A key event carries. The selection makes the typed
        // figure replace 116,00 instead of being added to it.
        fwtest::key(sum->widget(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        fwtest::type(sum->widget(), "1148,85");
        EXPECT_EQ(sum->text(), "1148,85");
        fwtest::key(payout->widget(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        // The minus typed at the end moves to the front and the missing decimal is filled in:
        // "80.5-" becomes -80,50.
        fwtest::type(payout->widget(), "80.5-");  // the point jumps behind the comma too
        EXPECT_EQ(payout->text(), "-80,50");
        {
            // The inner script covers this block alone, so the box is expected for the too wide
            // figure and not for the typing after it.
            gui::test::ModalScript tooWide;
            tooWide.expectBox(BoxAnswer::Ok, "höchstens 9 Stellen vor dem Komma");
            fwtest::key(payout->widget(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
            // Ten digits where nine are allowed: the tenth raises the box, and the nine accepted
            // before it go as well.
            fwtest::type(payout->widget(), "1234567890");
            // The refused digit takes the figure typed with it: the amount before is shown.
            EXPECT_EQ(payout->text(), "-80,50");
        }
        fwtest::key(payout->widget(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        // The same amount with a comma, typed over the restored text, shows that the edit takes
        // input normally again after the refusal.
        fwtest::type(payout->widget(), "80,5-");
        EXPECT_TRUE(testsupport::screenshot(d, "voucherdialog_typed"));
        click(d, "PSHOK");
    });
    ASSERT_EQ(voucherRows(), 1u);
    EXPECT_DOUBLE_EQ(voucherField(1, "ProvSumme").asNumber(), 1148.85);
    EXPECT_DOUBLE_EQ(voucherField(1, "ProvBetrag").asNumber(), -80.5);
}

TEST_F(VoucherDialog, EditingRecomputesTheAllocationStateFromTheCommissionSum) {
    // Allocated are 1000 against a sum of 1100, and neither value tried below equals that sum, so
    // both saves change it.
    const std::uint32_t record = addVoucher({.id = 4,
                                             .gesell = "Alsenia",
                                             .sparte = "KV",
                                             .belegNr = "X1",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 1000,
                                             .provSumme = 1100,
                                             .zuOrdW = 1000,
                                             .ktoBezeich = "Volksbank",
                                             .konto = 1});
    // The amount to allocate is the commission sum; the payout plays no part.
    for (const auto& [sum, done, rest] :
         {std::tuple{1000.0, true, 0.0}, std::tuple{1200.0, false, 200.0}}) {
        // The second pass starts from the row the first one saved. Repositioning before each lock
        // makes the dialog load that stored state.
        vouchers.goTo(record);
        ASSERT_TRUE(vouchers.rlock());
        // The init capture copies sum because a structured binding cannot be captured by name
        // before C++20.
        run(Mode::BEARBEITEN, [sum = sum](gui::DialogWindow& d) {
            EXPECT_EQ(d.control("SLEBELEGID")->text(), "4");
            EXPECT_EQ(d.control<gui::ComboBox>("CMBGESELL")->text(), "Alsenia");
            EXPECT_EQ(d.control<gui::ComboBox>("CMBSPARTE")->text(), "KV");
            EXPECT_EQ(d.control<gui::ComboBox>("CMBKTOBEZEICH")->text(), "Volksbank");
            EXPECT_EQ(d.control("SLEGESDATUM")->text(), "01.03.2026");
            EXPECT_FALSE(d.control("CMBKTOBEZEICH")->isEnabled());
            setAmount(d, "SLEPROVSUMME", sum);
            setAmount(d, "SLEPROVBETRAG", 900);
            click(d, "PSHOK");
        });
        vouchers.unlock(record);
        // Traced: 1000 - 1000 leaves 0 and the voucher counts as allocated; 1200 - 1000 leaves 200
        // and it does not. Reckoned from the payout of 900, both passes would have given -100.
        EXPECT_EQ(voucherField(record, "ZuOrdnung").asLogic(), done) << sum;
        EXPECT_EQ(voucherField(record, "ZuOrdF").asNumber(), rest) << sum;
        EXPECT_EQ(voucherField(record, "ZuOrdW").asNumber(), 1000);
    }
    EXPECT_EQ(plainVoucherField("KtoBezeich", record), "Volksbank");
    EXPECT_EQ(voucherField(record, "Konto").asNumber(), 1);
    EXPECT_EQ(rt::trim(voucherField(record, "UNameAend").asString()), "PRUEFER");
    // addVoucher writes no creator, and an edit fills UNameAend alone, so UNameNeu stays blank. A
    // new voucher is where UNameNeu is filled.
    EXPECT_EQ(rt::trim(voucherField(record, "UNameNeu").asString()), "");
}

// Bytes another program left in a date or amount that are none show as unreadable, named once,
// never as 0,00 or an empty date; saving the voucher keeps them and what follows from them (the
// allocation state), and takes the rest as typed.
TEST_F(VoucherDialog, AStoredValueThatIsNoNumberOrDateShowsAsUnreadableAndStays) {
    // The readable payout sits beside an unreadable sum and date, so the test can tell that just
    // the damaged fields are shown as hashes.
    const std::uint32_t record = addVoucher({.id = 4,
                                             .gesell = "Alsenia",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 1000,
                                             .provSumme = 1100,
                                             .zuOrdW = 1000});
    // The date names month 13 and day 45. The asterisks fill the column's twelve characters.
    // Neither can be converted, so the dialog has to tell them from a real 0,00 or an empty date.
    putRaw(record, {{"ProvSumme", "************"}, {"GesDatum", "20261345"}});
    // Read before the dialog opens, as the save must not touch it. Taking the unreadable sum for 0
    // would give 0 - 1000 = -1000.
    const double zuOrdF = voucherField(record, "ZuOrdF").asNumber();
    vouchers.goTo(record);
    ASSERT_TRUE(vouchers.rlock());
    // Told once the dialog is up, over it.
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          // The notice is raised once the dialog is running, so events are
                          // processed here to bring it up and have it answered before the texts
                          // are read.
                          QApplication::processEvents();
                          EXPECT_EQ(d.control("SLEGESDATUM")->text(), "########");
                          EXPECT_EQ(d.control("SLEPROVSUMME")->text(), "########");
                          EXPECT_EQ(d.control("SLEPROVBETRAG")->text(), "1.000,00");
                          testsupport::typeInto(d, "SLEBEMERKUNG", "geprüft");
                          click(d, "PSHOK");
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "Im Datensatz " + std::to_string(record) +
                                      " der Tabelle ProvGB.dbf enthalten die Felder "
                                      "„Belegdatum“ und „Provisionssumme“ keine lesbaren Werte");
    {
        // The inner block destroys the dialog before the record is unlocked and its fields are
        // read back.
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::BEARBEITEN,
                                   data());
        dialog.show();
    }
    vouchers.unlock(record);
    EXPECT_EQ(plainVoucherField("Bemerkung", record), "geprüft");
    dbf::DbServer other;
    ASSERT_TRUE(other.open(data() + "ProvGB.dbf", true));
    ASSERT_TRUE(other.goTo(record));
    // Read raw, because voucherField would convert the bytes and could not show that they are
    // unchanged.
    EXPECT_EQ(other.fieldGetRaw("ProvSumme"), "************");
    EXPECT_EQ(other.fieldGetRaw("GesDatum"), "20261345");
    EXPECT_EQ(voucherField(record, "ZuOrdF").asNumber(), zuOrdF);
    EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 1000);
}

// The rest to allocate follows from the commission sum and the amount: while the sum cannot be
// read, an amount typed beside it would be stored beside the rest of the old one. The save is
// refused in words naming the sum; typed anew, both are stored and the rest follows them.
TEST_F(VoucherDialog, AnAmountChangedBesideAnUnreadableCommissionSumIsRefusedUntilTheSumIsTyped) {
    // Runs one dialog through refusal and repair: the notice on opening, an OK refused for the
    // changed payout, then the sum typed anew and a second OK which stores both. The boxes are
    // scripted in that order.
    const std::uint32_t record = addVoucher({.id = 6,
                                             .gesell = "Alsenia",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 1000,
                                             .provSumme = 1100,
                                             .zuOrdW = 1000});
    putRaw(record, {{"ProvSumme", "************"}});
    // addVoucher reckons the rest from the payout, here 1000 - 1000 = 0, which gives the later
    // comparison its starting value.
    const double rest = voucherField(record, "ZuOrdF").asNumber();
    vouchers.goTo(record);
    ASSERT_TRUE(vouchers.rlock());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [&](gui::DialogWindow& d) {
                          QApplication::processEvents();
                          // "^A" selects the shown amount, so 900,00 replaces it. Real typing is
                          // used because the refusal concerns an amount the clerk has changed.
                          testsupport::typeInto(d, "SLEPROVBETRAG", "^A900,00");
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // The stored rest stays whole while the dialog is open.
                          EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 1000);
                          // Typing over the hashes gives the sum a readable value again, which
                          // removes the reason for the refusal; the payout of 900 is still in its
                          // edit.
                          testsupport::typeInto(d, "SLEPROVSUMME", "^A1050,00");
                          click(d, "PSHOK");
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "Feld „Provisionssumme“ keinen lesbaren Wert")
        .expectBox(BoxAnswer::Ok,
                   "Der noch zuzuordnende Betrag kann nicht berechnet werden, solange "
                   "„Provisionssumme“ keinen lesbaren Wert enthält (\"########\"). Ihre "
                   "Änderung an „Auszahlungsbetrag“ stünde sonst neben dem alten Wert.");
    {
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::BEARBEITEN,
                                   data());
        dialog.show();
    }
    vouchers.unlock(record);
    EXPECT_EQ(voucherField(record, "ProvSumme").asNumber(), 1050);
    EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 900);
    // The new rest follows the sum typed: 1050 - 1000 allocated is 50, against the 0 stored
    // before.
    EXPECT_NE(voucherField(record, "ZuOrdF").asNumber(), rest) << "follows the typed amounts";
}

TEST_F(VoucherDialog, BookingThePaymentOfAnAllocatedVoucherKeepsItAllocated) {
    // Allocated against the commission sum 1100.00 up to 0.20, within the tolerance 0.50; the
    // insurer pays the sum less its reserve.
    prov::BUCHUNGSDIFFERENZ = 0.5;
    // The sum 1100 less 1099.80 leaves 0.20, within the tolerance, so the voucher counts as
    // allocated. Reckoned from the payout of 995 the rest would be -104.80 and the voucher would
    // fall out of that state.
    const std::uint32_t record = addVoucher({.id = 5,
                                             .gesell = "Alsenia",
                                             .sparte = "KV",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 1000,
                                             .provStoRes = 100,
                                             .provSumme = 1100,
                                             .zuOrdnung = true,
                                             .zuOrdW = 1099.8});
    vouchers.goTo(record);
    ASSERT_TRUE(vouchers.rlock());
    run(Mode::BUCHEN, [](gui::DialogWindow& d) {
        d.control("SLEZAHLDATUM")->setText("20.05.2026");
        setAmount(d, "SLEPROVBETRAG", 995);
        click(d, "PSHOK");
    });
    vouchers.unlock(record);
    EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 995);
    EXPECT_TRUE(voucherField(record, "ZuOrdnung").asLogic());
    // The row was written with 1000 - 1099.80 = -99.80, so 0.20 can come from the save alone. The
    // margin allows for the rounding of the subtraction in binary.
    EXPECT_NEAR(voucherField(record, "ZuOrdF").asNumber(), 0.2, 1e-9);
    EXPECT_EQ(voucherField(record, "ZuOrdW").asNumber(), 1099.8);
    // allocationState works on the record the server stands on, so it is positioned again after
    // the save.
    vouchers.goTo(record);
    EXPECT_EQ(prov::allocationStateText(prov::allocationState(vouchers)),
              "Belegzuordnung erledigt");
}

// Booking opens the payment fields and locks those that describe the voucher. The test then makes
// sure that locked fields whose value no list offers are stored as they were, and not as the blank
// shown.
TEST_F(VoucherDialog, BookingSetsThePaymentAndKeepsDataTheListsNoLongerOffer) {
    const std::uint32_t record = addVoucher({.id = 9,
                                             .gesell = "Alte Lorbacher",
                                             .sparte = "Sach",
                                             .belegNr = "R-77",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 300,
                                             .provSumme = 320});
    vouchers.goTo(record);
    run(Mode::BUCHEN, [](gui::DialogWindow& d) {
        // The insurer is not in the caller's list: no entry is shown.
        EXPECT_EQ(d.control<gui::ComboBox>("CMBGESELL")->currentItem(), -1);
        for (const char* name : {"CMBGESELL", "CMBSPARTE", "SLEGESBELEGNR", "SLEGESDATUM",
                                 "SLEEINGANGDAT", "SLEVONDATUM", "SLEBISDATUM"})
            EXPECT_FALSE(d.control(name)->isEnabled()) << name;
        for (const char* name : {"CMBKTOBEZEICH", "SLEZAHLDATUM", "SLEKTOAUSNR", "SLEKTOAUSSEIT",
                                 "SLEPROVBETRAG", "SLEBEMERKUNG"})
            EXPECT_TRUE(d.control(name)->isEnabled()) << name;
        d.control("SLEZAHLDATUM")->setText("20.05.2026");
        // The account is picked by its designation, and the save has to put the matching number
        // into Konto as well: "Volksbank" gives 1.
        choose(d, "CMBKTOBEZEICH", "Volksbank");
        d.control("SLEKTOAUSNR")->setText("12");
        d.control("SLEKTOAUSSEIT")->setText("3");
        click(d, "PSHOK");
    });
    EXPECT_EQ(voucherField(record, "ZahlDatum").asDate(), rt::makeDate(2026, 5, 20));
    EXPECT_EQ(plainVoucherField("Gesell", record), "Alte Lorbacher");
    EXPECT_EQ(plainVoucherField("Sparte", record), "Sach");
    EXPECT_EQ(plainVoucherField("KtoBezeich", record), "Volksbank");
    EXPECT_EQ(voucherField(record, "Konto").asNumber(), 1);
    EXPECT_EQ(plainVoucherField("KtoAusNr", record), "12");
    EXPECT_EQ(plainVoucherField("KtoAusSeit", record), "3");
}

// A payment date after today (a year typed one too high) is asked about before it is booked,
// since the booking locks the voucher's amounts: "Nein" keeps the dialog open with the date for
// correcting and nothing stored. A voucher dated ahead is asked about the same way; "Ja" takes
// it. A two-digit year is the near one.
TEST_F(VoucherDialog, ADateAfterTodayIsAskedAboutBeforeItIsBooked) {
    // Has no payment date yet, so the empty ZahlDatum inside the dialog shows that the refused
    // booking stored nothing.
    const std::uint32_t record = addVoucher({.id = 9,
                                             .gesell = "Alsenia",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 300,
                                             .provSumme = 320});
    vouchers.goTo(record);
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [this, record](gui::DialogWindow& d) {
                          // "^T" leaves the edit with Tab. The script has the question answered
                          // once; it belongs to the OK click that follows and not to leaving the
                          // field.
                          testsupport::typeInto(d, "SLEZAHLDATUM", "05.01.2027^T");
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // After "Nein" the focus is back in the date, ready for correcting.
                          EXPECT_TRUE(d.control("SLEZAHLDATUM")->widget()->hasFocus());
                          EXPECT_TRUE(voucherField(record, "ZahlDatum").asDate().isEmpty());
                          // With the year put right the day lies before 14.05.2026, so the second
                          // OK books without asking again.
                          testsupport::typeInto(d, "SLEZAHLDATUM", "^A05.01.2026^T");
                          click(d, "PSHOK");
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::No,
                   "Das Datum des Zahlungseingangs 05.01.2027 liegt in der Zukunft (heute ist der "
                   "14.05.2026).");
    {
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::BUCHEN, data());
        dialog.show();
    }
    EXPECT_EQ(voucherField(record, "ZahlDatum").asDate(), rt::makeDate(2026, 1, 5));

    // The same script takes further expectations for the second dialog, once the inner block has
    // ended the first one.
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          // "1.1.27" is completed to 01.01.2027, the form in which the question
                          // quotes it.
                          testsupport::typeInto(d, "SLEGESDATUM", "1.1.27^T");
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          click(d, "PSHOK");
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Yes, "Das Belegdatum 01.01.2027 liegt in der Zukunft");
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    ASSERT_EQ(voucherRows(), 2u);
    EXPECT_EQ(voucherField(2, "GesDatum").asDate(), rt::makeDate(2027, 1, 1));
}

TEST_F(VoucherDialog, LeavingTheNumberWarnsOfTheSameNumberUnderTheSameInsurer) {
    // The notice names the date the insurer gave the voucher, not when it arrived or was typed.
    addVoucher({.id = 1,
                .gesell = "ALSENIA",
                .belegNr = "AB-4711",
                .gesDatum = rt::makeDate(2026, 1, 28),
                .eingangDat = rt::makeDate(2026, 2, 2),
                .provSumme = 1234.5,
                .created = rt::makeDate(2026, 2, 3)});
    addVoucher({.id = 2, .gesell = "Harle Leben", .belegNr = "HL-1"});
    struct Case {
        const char* insurer;
        const char* number;
        bool warns;
    };
    // The rows set the limits of the match. The insurer is compared regardless of case, "Alsenia"
    // against the stored "ALSENIA", and blanks round the number are ignored; the number itself
    // must agree in case and in full, so "ab-4711" and "AB-47" raise nothing.
    const Case cases[] = {{"Alsenia", " AB-4711 ", true},
                          {"Harle Leben", "AB-4711", false},
                          {"Alsenia", "ab-4711", false},
                          {"Alsenia", "AB-47", false}};
    for (const Case& c : cases) {
        gui::test::ModalScript script;
        script.expectDialog("DLGPROVGESELL", [&c, this](gui::DialogWindow& d) {
            choose(d, "CMBGESELL", c.insurer);
            gui::Control* number = d.control("SLEGESBELEGNR");
            number->setText(c.number);
            // The search for the same number runs while the caller's server is in use, so it has
            // to leave both its record and its order alone.
            const std::uint32_t before = vouchers.recNo();
            // Calls the handler directly with false for the focus being lost, which does without a
            // real change of focus between widgets.
            d.EDITFOCUSCHANGE({number, false});
            EXPECT_EQ(vouchers.recNo(), before);
            EXPECT_EQ(vouchers.order(), prov::kOrderAbsBelegId);
            click(d, "PSHABBRECHEN");
        });
        if (c.warns)
            script.expectBox(BoxAnswer::Ok,
                             "Ein Beleg mit dieser Gesellschaftsbelegnummer und dem Belegdatum "
                             "28.01.2026\r\nwurde bereits unter der Gesellschaft ALSENIA\r\n"
                             "mit einer Provisionssumme in Höhe von EUR 1234,50 erfasst!");
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
        dialog.show();
    }
    // Editing never warns.
    vouchers.goTo(2);
    run(Mode::BEARBEITEN, [](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", "Alsenia");
        d.control("SLEGESBELEGNR")->setText("AB-4711");
        d.EDITFOCUSCHANGE({d.control("SLEGESBELEGNR"), false});
        click(d, "PSHABBRECHEN");
    });
}

TEST_F(VoucherDialog, ReplacingAValueTakesTheFirstExactMatchInTheGivenArray) {
    struct Case {
        const char* search;
        std::vector<std::string> expected;
    };
    // Blanks round the search text are ignored, but case counts. In the first row the leading
    // "<alle>" is replaced while the one at the end stays; a text that is not found leaves the
    // array unchanged.
    const Case cases[] = {{" <alle> ", {" ", "KV", "<alle>"}},
                          {"<ALLE>", {"<alle>", "KV", "<alle>"}},
                          {"LV", {"<alle>", "KV", "<alle>"}}};
    for (const Case& c : cases) {
        const rt::Value array = rt::Value::array({"<alle>", "KV", "<alle>"});
        const rt::Value result = prov::ARRAYREPLACEVALUE(array, c.search, rt::Value(" "));
        // The result is the very array passed in, changed in place and not copied. A caller who
        // still needs the old values must copy them first.
        EXPECT_EQ(result.asArray(), array.asArray());
        std::vector<std::string> texts;
        for (const rt::Value& v : *array.asArray()) texts.push_back(v.asString());
        EXPECT_EQ(texts, c.expected) << c.search;
    }
}

TEST_F(VoucherDialog, TheDialogIsReachedByNameWithTheServerAndTheModeSymbol) {
    // SetUp clears the service registry, so the dialog's name is unknown until the services are
    // registered here.
    prov::registerStatementServices();
    const std::uint32_t record =
        addVoucher({.id = 3, .gesell = "Alsenia", .provBetrag = 5, .provSumme = 5});
    vouchers.goTo(record);
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        // The symbol BUCHEN from the argument list must arrive as the mode; the cast also proves
        // that the name led to this dialog class.
        EXPECT_EQ(dynamic_cast<prov::DLGPROVGESELL&>(d).mode(), Mode::BUCHEN);
        d.control("SLEZAHLDATUM")->setText("01.06.2026");
        click(d, "PSHOK");
    });
    // The arguments follow the constructor's order after the owner: server object, insurer list,
    // an empty value and the mode as a symbol.
    const std::optional<int> result = fw::runDialog("DLGPROVGESELL", &owner,
                                                    {fwc::SERVEROBJECT::make(vouchers), insurers,
                                                     rt::Value(), rt::Value(rt::Symbol("BUCHEN"))});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(voucherField(record, "ZahlDatum").asDate(), rt::makeDate(2026, 6, 1));
    EXPECT_EQ(owner.refreshes, 1);
    // Without a server or with an unknown mode nothing opens.
    EXPECT_EQ(fw::runDialog("DLGPROVGESELL", &owner, {rt::Value(), insurers}), 0);
    // LOESCHEN is no mode of the dialog. The call comes back with 0, different from the 1 of a
    // save and the 2 of a cancel, and no dialog is scripted for it.
    EXPECT_EQ(fw::runDialog("DLGPROVGESELL", &owner,
                            {fwc::SERVEROBJECT::make(vouchers), insurers, rt::Value(),
                             rt::Value(rt::Symbol("LOESCHEN"))}),
              0);
}

TEST_F(VoucherDialog, DatesTypedFromTheKeyboardAreStored) {
    run(Mode::NEU, [](gui::DialogWindow& d) {
        choose(d, "CMBGESELL", "Alsenia");
        // Eight digits without points fill the date mask; the next entry shows that single-digit
        // days and months typed with points are padded, 1.4.2026 to 01.04.2026.
        testsupport::typeInto(d, "SLEGESDATUM", "02052026^T");
        testsupport::typeInto(d, "SLEVONDATUM", "1.4.2026^T");
        testsupport::typeInto(d, "SLEBISDATUM", "30.04.2026^T");
        // Over the proposed day of arrival: Ctrl+A and the new date.
        testsupport::typeInto(d, "SLEEINGANGDAT", "^A03.05.2026^T");
        EXPECT_EQ(d.control("SLEGESDATUM")->text(), "02.05.2026");
        EXPECT_EQ(d.control("SLEVONDATUM")->text(), "01.04.2026");
        setAmount(d, "SLEPROVBETRAG", 5);
        setAmount(d, "SLEPROVSUMME", 5);
        click(d, "PSHOK");
    });
    ASSERT_EQ(voucherRows(), 1u);
    EXPECT_EQ(voucherField(1, "GesDatum").asDate(), rt::makeDate(2026, 5, 2));
    EXPECT_EQ(voucherField(1, "VonDatum").asDate(), rt::makeDate(2026, 4, 1));
    EXPECT_EQ(voucherField(1, "BisDatum").asDate(), rt::makeDate(2026, 4, 30));
    // The typed day of arrival and not the proposed 14.05.2026.
    EXPECT_EQ(voucherField(1, "EingangDat").asDate(), rt::makeDate(2026, 5, 3));
}

TEST_F(VoucherDialog, APeriodEndingBeforeItBeginsIsQuestionedAndAShortYearRefused) {
    // Used for two boxes: the question comes again with the second OK, since "Nein" settles
    // nothing.
    const char* before = "Das Ende des Zeitraums liegt vor seinem Beginn.";
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          testsupport::typeInto(d, "SLEGESDATUM", "02052026^T");
                          testsupport::typeInto(d, "SLEVONDATUM", "01.04.2026^T");
                          // Never the year 202.
                          testsupport::typeInto(d, "SLEBISDATUM", "01.03.202^T");
                          // A year of three digits is caught on leaving the edit, so the focus
                          // stays there. The text ends in a blank where the fourth digit is
                          // missing.
                          EXPECT_TRUE(d.control("SLEBISDATUM")->widget()->hasFocus());
                          EXPECT_EQ(d.control("SLEBISDATUM")->text(), "01.03.202 ");
                          // A real date, but one day before the start on 01.04.2026, so it passes
                          // the edit's own check and is questioned at OK.
                          testsupport::typeInto(d, "SLEBISDATUM", "^A31.03.2026^T");
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // "Nein" leads back to the end of the period; the click after it is
                          // answered with "Ja" and saves.
                          EXPECT_TRUE(d.control("SLEBISDATUM")->widget()->hasFocus());
                          click(d, "PSHOK");
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "Im Datum \"01.03.202\" fehlt eine Ziffer des Jahres.")
        .expectBox(BoxAnswer::No, before)
        .expectBox(BoxAnswer::Yes, before);
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    ASSERT_EQ(voucherRows(), 1u);
    // After "Ja" both dates are stored as typed; they are not swapped.
    EXPECT_EQ(voucherField(1, "VonDatum").asDate(), rt::makeDate(2026, 4, 1));
    EXPECT_EQ(voucherField(1, "BisDatum").asDate(), rt::makeDate(2026, 3, 31));
}

// The voucher's texts stop at their columns' widths: typing ends there and says so once, a paste
// is cut there and says so once, its typographic characters put as plain ones.
TEST_F(VoucherDialog, TextsStopAtTheirColumnsWidthsWhileTypedAndPasted) {
    // 62 characters, 3 and 59, against a width of 30. The 32 keys too many must raise one notice
    // between them and not one each.
    const std::string number62 = "AB-" + std::string(59, '7');
    const std::string note = "Rate 1 – Provision „Mai“ " + std::string(120, 'x');
    // The plain beginning is 25 characters long, so 75 of the 120 x fit into the 100. The dash and
    // quotation marks replaced count as one character each, although they take several bytes in
    // UTF-8.
    const std::string noteStored = "Rate 1 - Provision \"Mai\" " + std::string(75, 'x');
    QApplication::clipboard()->setText(QString::fromStdString(note));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [&](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          testsupport::typeInto(d, "SLEGESDATUM", "02052026^T");
                          testsupport::typeInto(d, "SLEGESBELEGNR", number62 + "^T");
                          testsupport::typeInto(d, "SLEBEMERKUNG", "^V^T");
                          EXPECT_EQ(d.control("SLEBEMERKUNG")->text(), noteStored);
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "höchstens 30 Zeichen")
        .expectBox(BoxAnswer::Ok, "die ersten 100 Zeichen");
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(script.shown().size(), 3u)
        << "the dialog, the one notice of the typing, of the paste";
    ASSERT_EQ(voucherRows(), 1u);
    // Of the typed number the first 30 characters remain, "AB-" and 27 sevens.
    EXPECT_EQ(plainVoucherField("GesBelegNr", 1), number62.substr(0, 30));
    EXPECT_EQ(plainVoucherField("Bemerkung", 1), noteStored);
}

TEST_F(VoucherDialog, ATypedDateThatDoesNotExistIsRefusedOnLeavingTheField) {
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          // Tab tries to leave the edit, which sets off the check; the box answers
                          // it and the focus and the typed text stay.
                          testsupport::typeInto(d, "SLEGESDATUM", "31.02.2025^T");
                          EXPECT_TRUE(d.control("SLEGESDATUM")->widget()->hasFocus());
                          EXPECT_EQ(d.control("SLEGESDATUM")->text(), "31.02.2025");
                          EXPECT_TRUE(testsupport::screenshot(d, "voucherdialog_wrong_date"));
                          // Backspace and Delete mend the day where it stands.
                          testsupport::typeInto(d, "SLEGESDATUM", "^H^D^D28^T");
                          // The day changes to 28 while month and year stay as typed. 2025 is no
                          // leap year, so 28.02. is the last day of that February.
                          EXPECT_EQ(d.control("SLEGESDATUM")->text(), "28.02.2025");
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.");
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    ASSERT_EQ(voucherRows(), 1u);
    EXPECT_EQ(voucherField(1, "GesDatum").asDate(), rt::makeDate(2025, 2, 28));
}

TEST_F(VoucherDialog, AClickOnOkSaysAWrongDateOnceAndCancelLeavesWithoutAWord) {
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [](gui::DialogWindow& d) {
                          choose(d, "CMBGESELL", "Alsenia");
                          setAmount(d, "SLEPROVBETRAG", 5);
                          setAmount(d, "SLEPROVSUMME", 5);
                          // Typed without a closing Tab, so the focus is still in the date when
                          // the mouse goes for the button.
                          testsupport::typeInto(d, "SLEGESDATUM", "^A31.02.2025");
                          // The mouse takes the focus to the button, then clicks it.
                          QTest::mouseClick(d.control("PSHOK")->widget(), Qt::LeftButton);
                          QApplication::processEvents();
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_TRUE(d.control("SLEGESDATUM")->widget()->hasFocus());
                          // The date is still wrong when the focus leaves it for Cancel, yet no
                          // box may come and the dialog has to end at the first click.
                          QTest::mouseClick(d.control("PSHABBRECHEN")->widget(), Qt::LeftButton);
                          QApplication::processEvents();
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.");
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    QApplication::processEvents();
    // Counts the dialog itself as one of the two.
    EXPECT_EQ(script.shown().size(), 2u) << "the dialog and one notice";
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(voucherRows(), 0u);
}

// A commission sum or payout lowered below what the voucher's lines already hold, in either
// sign, is refused in words naming both sums, and nothing is stored: the voucher keeps its sum
// and rest (no ZuOrdF of -20,00, no "begun" state). The sum the lines hold is taken.
TEST_F(VoucherDialog, AnAmountBelowWhatIsAllocatedIsRefusedNamingBothSums) {
    // Traced: a sum of 1100 against 1120 allocated would leave -20, and with the signs turned
    // -1100 against -1120 would leave 20. The comparison therefore follows the sign, and the
    // wording changes from at least to at most.
    const struct {
        const char* name;
        double provSumme, provBetrag, zuOrdW;
        const char* edit;     // the amount typed over
        const char* typed;    // as the clerk types it
        const char* refusal;  // nullptr: stored
    } cases[] = {
        {"commission sum", 1200, 1000, 1120, "SLEPROVSUMME", "1100",
         "Die diesem Beleg bereits zugeordneten Provisionsbeträge (1.120,00) sind höher als "
         "die Provisionssumme (1.100,00).\r\nBitte geben Sie mindestens 1.120,00 ein, oder "
         "nehmen Sie zuerst Verträge aus der Zuordnung des Belegs."},
        {"charge-back", -1200, -1000, -1120, "SLEPROVSUMME", "1100-",
         "Die diesem Beleg bereits zugeordneten Provisionsbeträge (-1.120,00) sind niedriger "
         "als die Provisionssumme (-1.100,00).\r\nBitte geben Sie höchstens -1.120,00 ein, "
         "oder nehmen Sie zuerst Verträge aus der Zuordnung des Belegs."},
        {"down to what is allocated", 1200, 1000, 1120, "SLEPROVSUMME", "1120", nullptr},
    };
    std::uint32_t id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t record = addVoucher({.id = ++id,
                                                 .gesell = "Alsenia",
                                                 .gesDatum = rt::makeDate(2026, 3, 1),
                                                 .provBetrag = c.provBetrag,
                                                 .provSumme = c.provSumme,
                                                 .zuOrdW = c.zuOrdW});
        // addVoucher reckons this rest from the payout, 1000 - 1120 = -120 in the first case.
        // After a refusal it must be found unchanged.
        const double restBefore = voucherField(record, "ZuOrdF").asNumber();
        vouchers.goTo(record);
        ASSERT_TRUE(vouchers.rlock());
        gui::test::ModalScript script;
        script.expectDialog("DLGPROVGESELL", [&c](gui::DialogWindow& d) {
            testsupport::typeInto(d, c.edit, std::string("^A") + c.typed + "^T");
            click(d, "PSHOK");
            // With no refusal expected the OK has ended the dialog, so there is nothing left to
            // check or cancel.
            if (c.refusal == nullptr) return;
            EXPECT_FALSE(d.isEnded());
            EXPECT_TRUE(d.control(c.edit)->widget()->hasFocus()) << "back in the amount";
            click(d, "PSHABBRECHEN");
        });
        if (c.refusal != nullptr) script.expectBox(BoxAnswer::Ok, c.refusal);
        prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::BEARBEITEN,
                                   data());
        dialog.show();
        vouchers.unlock(record);
        // Nothing left in the script means that the expected refusal did appear; without this, a
        // missing box could go unnoticed.
        EXPECT_EQ(script.pending(), 0u);
        if (c.refusal != nullptr) {
            EXPECT_DOUBLE_EQ(voucherField(record, "ProvSumme").asNumber(), c.provSumme);
            EXPECT_DOUBLE_EQ(voucherField(record, "ProvBetrag").asNumber(), c.provBetrag);
            EXPECT_DOUBLE_EQ(voucherField(record, "ZuOrdF").asNumber(), restBefore);
        } else {
            EXPECT_DOUBLE_EQ(voucherField(record, "ProvSumme").asNumber(), 1120);
            // Lowered exactly to what is allocated, the sum leaves 1120 - 1120 = 0 and the voucher
            // becomes fully allocated.
            EXPECT_DOUBLE_EQ(voucherField(record, "ZuOrdF").asNumber(), 0);
            EXPECT_TRUE(voucherField(record, "ZuOrdnung").asLogic());
        }
    }
}

// The amounts read as every amount of the program does, with thousands points, while the clerk
// is not in them; in a field being typed into it is the plain figure the keys work on, and what
// is typed is stored exactly.
TEST_F(VoucherDialog, AmountsShowThousandsPointsWhileNotBeingEdited) {
    // Both amounts are above 1000 so that the thousands point shows, and the payout is left alone
    // to see that saving does not misread its formatted text.
    const std::uint32_t record = addVoucher({.id = 5,
                                             .gesell = "Alsenia",
                                             .gesDatum = rt::makeDate(2026, 3, 1),
                                             .provBetrag = 1425,
                                             .provSumme = 19008.51});
    vouchers.goTo(record);
    ASSERT_TRUE(vouchers.rlock());
    run(Mode::BEARBEITEN, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEPROVSUMME")->text(), "19.008,51");
        EXPECT_EQ(d.control("SLEPROVBETRAG")->text(), "1.425,00");
        EXPECT_EQ(d.control("SLEPROVSTORES")->text(), "0,00");
        // An empty text types nothing but still enters the edit, which switches it to the plain
        // figure.
        testsupport::typeInto(d, "SLEPROVSUMME", "");
        EXPECT_EQ(d.control("SLEPROVSUMME")->text(), "19008,51") << "being edited";
        // Keys go straight to the widget, which is already being edited. The figure is typed
        // without points; leaving with Tab puts them in and fills up the decimals.
        testsupport::typeKeys(d.control("SLEPROVSUMME")->widget(), "^A1234567,5^T");
        EXPECT_EQ(d.control("SLEPROVSUMME")->text(), "1.234.567,50");
        EXPECT_DOUBLE_EQ(d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(), 1234567.5);
        click(d, "PSHOK");
    });
    vouchers.unlock(record);
    EXPECT_DOUBLE_EQ(voucherField(record, "ProvSumme").asNumber(), 1234567.5);
    EXPECT_DOUBLE_EQ(voucherField(record, "ProvBetrag").asNumber(), 1425);
}

// A box about a text typed past its width takes the focus for a while, as on the desktop; when
// it closes, the caret is where the clerk left it: Backspace takes the last character typed,
// not nothing at the field's start.
TEST_F(VoucherDialog, AfterTheWidthBoxTheCaretStaysBehindTheLastCharacterTyped) {
    // Exactly the width of the note's column, so the tests below work at its limit.
    const std::string note(100, 'x');
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [&](gui::DialogWindow& d) {
        QWidget* edit = d.control("SLEBEMERKUNG")->widget();
        // Ends in "y" so that the last character can be told from the rest: 99 x and the y fill
        // the 100, and the z after them raises the box.
        testsupport::typeInto(d, "SLEBEMERKUNG", note.substr(0, 99) + "y");
        testsupport::typeKeys(edit, "z");
        // Plays the return of the focus to the edit when the box closes, with the reason Qt gives
        // for a window becoming active again. It pairs with the FocusOut sent while the box is up.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &back);
        fwtest::settle();
        // The Backspace must take the y. With the caret at the start of the field it would take
        // nothing and the text would still have 100 characters.
        testsupport::typeKeys(edit, "^B");
        EXPECT_EQ(d.control("SLEBEMERKUNG")->text(), note.substr(0, 99));
        // There is room for one character again, so w fits without a second box and lands at the
        // end.
        testsupport::typeKeys(edit, "w");
        EXPECT_EQ(d.control("SLEBEMERKUNG")->text(), note.substr(0, 99) + "w");
        click(d, "PSHABBRECHEN");
    });
    // The function passed along runs while the box is shown and sends the loss of focus that a
    // desktop would. focusWidget() can be null, in which case there is no edit to tell.
    script.expectBox(BoxAnswer::Ok, "höchstens 100 Zeichen", [] {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) return;
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(focused, &away);
    });
    prov::DLGPROVGESELL dialog(&owner, vouchers, insurers, rt::Value(), Mode::NEU, data());
    dialog.show();
    EXPECT_EQ(script.pending(), 0u);
}

}  // namespace
