// The premium dialog over the test data builder's contracts: computing in both entry modes and
// writing back into the contract row, the proposal of a saved yearly net, the list of saved
// premiums, the calculator, and what closing without "Schliessen" leaves.

#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "framework/slenumeric.h"
#include "main/contracts/dlgvbeitrag.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"
#include "tests/main/contracts/contracttest.h"
#include "tests/support/customerdata.h"
#include "tests/support/press.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGVBEITRAG;

fw::SLENUMERIC& num(gui::DialogWindow& d, const char* name) {
    return *d.control<fw::SLENUMERIC>(name);
}
std::int64_t centsDlgvbeitrag(gui::DialogWindow& d, const char* name) {
    return rt::toCents(num(d, name).VALUE());
}
void pick(gui::DialogWindow& d, const char* list, const char* entry) {
    auto* box = d.control<gui::ComboBox>(list);
    const int i = box->findItem(entry);
    ASSERT_GE(i, 0) << list << " " << entry;
    box->chooseItem(i);
}
using testsupport::press;

class PremiumDialog : public ctrtest::ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        testdata::buildCustomerData(folder_, {.customers = 3, .contractsEach = 2});
        buildTables({"VERTRAGBDBF"});
        ASSERT_TRUE(contracts_.open(file("Vertrag.dbf")));
        // The first contract as the general page leaves it: line, insurer, risk, net entry.
        edit(1, [](dbf::DbServer& t) {
            t.fieldPut("VERSSPARTE", rt::Value("Hausrat"));
            t.fieldPut("GESELL", rt::Value("Allgemeine"));
            t.fieldPut("RISIKONR", rt::Value("120"));
            t.fieldPut("ERFNETTO", rt::Value(true));
            t.fieldPut("BEWSUMME", rt::Value(5000.0));
        });
    }
    void TearDown() override {
        contracts_.close();
        ContractTest::TearDown();
    }
    template <class F>
    void edit(std::uint32_t recno, F change) {
        ASSERT_TRUE(contracts_.goTo(recno));
        ASSERT_TRUE(contracts_.rlock());
        change(contracts_);
        ASSERT_TRUE(contracts_.commit());
        ASSERT_TRUE(contracts_.unlock());
    }
    // Runs the dialog on contract row 1 as the general page does (the row locked by the
    // contract dialog, committed afterwards). inner queues what the dialog shows in turn.
    void run(gui::test::ModalScript& modal, const gui::ScriptedModalDriver::DialogScript& script,
             const std::function<void()>& inner = {}, const std::string& line = "Hausrat") {
        ASSERT_TRUE(contracts_.goTo(1));
        ASSERT_TRUE(contracts_.rlock());
        modal.expectDialog("DLGVBEITRAG", script);
        if (inner) inner();
        DLGVBEITRAG dialog(nullptr, contracts_, line, "Allgemeine", "120  ", "Einfamilienhaus");
        dialog.show();
        ASSERT_TRUE(contracts_.commit());
        ASSERT_TRUE(contracts_.unlock());
    }
    double number(const char* field) {
        contracts_.goTo(1);
        return contracts_.fieldGet(field).asNumber();
    }
    std::string text(const char* field) {
        return (contracts_.goTo(1), rt::trim(contracts_.fieldText(field)));
    }
    std::uint32_t savedRow(const std::string& line, const std::string& insurer, double net,
                           const std::string& riskNumber, const std::string& riskName) {
        dbf::DbServer saved;
        EXPECT_TRUE(saved.open(file("Vertragb.dbf")));
        return ctrtest::appendRow(saved, {{"VERSSPARTE", line},
                                          {"GESELL", insurer},
                                          {"NETTO", rt::ntrim(net, 2)},
                                          {"RISIKONR", riskNumber},
                                          {"RISIKOBEZ", riskName},
                                          {"WAEHRUNG", "EUR"}});
    }

    dbf::DbServer contracts_;
};

// Today's insurance tax rates are offered beside the old ones and computed like them: the
// worked example's taxable 103,00 at 19 %, for residential buildings with fire and for fire.
TEST_F(PremiumDialog, TodaysTaxRatesAreOfferedAndComputed) {
    gui::test::ModalScript modal;
    run(modal, [](gui::DialogWindow& d) {
        num(d, "SLEZUSCHLAG2").VALUE(2.00);
        num(d, "SLEGEBUEHR").VALUE(3.00);
        pick(d, "CMBRATENPRO", "3,00");
        num(d, "SLENACHPRO1").VALUE(10);
        num(d, "SLEZUPRO1").VALUE(5);
        num(d, "SLENETTO").VALUE(100.00);
        for (const auto& [rate, tax] :
             {std::pair{"19,00", 1957}, std::pair{"16,34", 1683}, std::pair{"13,20", 1360}}) {
            pick(d, "CMBVSTEUER", rate);
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), tax) << rate;
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 10300 + tax) << rate;
        }
        press(d, "PSHOK");
    });
    EXPECT_EQ(number("VSTEUER"), 13.2);
    EXPECT_EQ(rt::toCents(number("VSTEUERDM")), 1360);
}

// The worked example, typed in net entry, saved into the contract row.
TEST_F(PremiumDialog, NetEntryComputesAndWritesTheContract) {
    gui::test::ModalScript modal;
    run(modal, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Beiträge");
        EXPECT_TRUE(d.control("SLENETTO")->isEnabled());
        EXPECT_FALSE(d.control("SLEBEITRAG")->isEnabled());
        EXPECT_FALSE(d.control("SLEZUPRO2")->isEnabled());
        // Hausrat: valuation sum and reserve are not edited, yet kept.
        EXPECT_FALSE(d.control("SLEBEWSUMME")->isEnabled());
        pick(d, "CMBZAHLWEISE", "1/4");
        num(d, "SLEZUSCHLAG2").VALUE(2.00);
        num(d, "SLEGEBUEHR").VALUE(3.00);
        pick(d, "CMBRATENPRO", "3,00");
        pick(d, "CMBVSTEUER", "16,00");
        num(d, "SLENACHPRO1").VALUE(10);
        pick(d, "CMBNACHTEXT1", "Dauerrabatt");
        num(d, "SLEZUPRO1").VALUE(5);
        d.control("SLEZUTEXT1")->setText("Glasbruch");
        num(d, "SLENETTO").VALUE(100.00);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENACHLASS1"), -1000);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENACHLASSSU"), -1000);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEZUSCHLAG1"), 500);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEZUSCHLAGSU"), 700);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLERATENZU"), 300);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), 1648);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 11948);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEJAHRNETTO"), 40000);
        pick(d, "CMBZAHLART", "Einzug");
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "premium_dialog_net"));
        press(d, "PSHOK");
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), 10000);
    EXPECT_EQ(rt::toCents(number("BEITRAG")), 11948);
    EXPECT_EQ(rt::toCents(number("VSTEUERDM")), 1648);
    EXPECT_EQ(rt::toCents(number("JAHRNETTO")), 40000);
    EXPECT_EQ(rt::toCents(number("NACHLASS1")), -1000);
    EXPECT_EQ(rt::toCents(number("ZUSCHLAGSU")), 700);
    EXPECT_EQ(number("RATENPRO"), 3.0);
    EXPECT_EQ(number("VSTEUER"), 16.0);
    EXPECT_EQ(number("BEWSUMME"), 5000.0);
    EXPECT_EQ(text("ZAHLWEISE"), "1/4");
    EXPECT_EQ(text("NACHTEXT1"), "Dauerrabatt");
    EXPECT_EQ(text("ZUTEXT1"), "Glasbruch");
    EXPECT_EQ(text("ZAHLART"), "Einzug");
    // "Einzug" with no account chosen is a private account; no collection kind was stored.
    EXPECT_EQ(text("KONTOPG"), "privat");
    EXPECT_EQ(text("INKASSO"), "Zentrale");
    contracts_.goTo(1);
    EXPECT_TRUE(contracts_.fieldGet("ERFNETTO").asLogic());
}

// Gross entry of the gross the net entry gave: the net of 100,00 comes back (it used to come
// back as 83,40), and the contract reopens in gross entry.
TEST_F(PremiumDialog, GrossEntryGivesTheNetBackAndIsKept) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("ZAHLWEISE", rt::Value("1/4"));
        t.fieldPut("NACHPRO1", rt::Value(10.0));
        t.fieldPut("ZUPRO1", rt::Value(5.0));
        t.fieldPut("ZUSCHLAG2", rt::Value(2.0));
        t.fieldPut("GEBUEHR", rt::Value(3.0));
        t.fieldPut("RATENPRO", rt::Value(3.0));
        t.fieldPut("VSTEUER", rt::Value(16.0));
        t.fieldPut("KONTOPG", rt::Value("G"));
        t.fieldPut("INKASSO", rt::Value("Vermittler"));
    });
    gui::test::ModalScript modal;
    run(modal, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control<gui::ComboBox>("CMBRATENPRO")->text(), "3,00");
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBINKASSOV")->isChecked());
        d.control<gui::CheckBox>("CHKBRUTTO")->click();
        EXPECT_FALSE(d.control<gui::CheckBox>("CHKNETTO")->isChecked());
        EXPECT_FALSE(d.control("SLENETTO")->isEnabled());
        EXPECT_EQ(d.control("GRPNACHZU")->text(), "Nachlässe/Zuschläge bezogen auf Bruttobeitrag");
        num(d, "SLEBEITRAG").VALUE(119.48);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 10000);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENACHLASS1"), -1000);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEZUSCHLAG1"), 500);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLERATENZU"), 300);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), 1648);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEJAHRNETTO"), 40000);
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "premium_dialog_gross"));
        press(d, "PSHOK");
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), 10000);
    EXPECT_EQ(rt::toCents(number("BEITRAG")), 11948);
    EXPECT_EQ(text("KONTOPG"), "");  // no account for the payment kind stored ("Abbuchung" none)
    EXPECT_EQ(text("INKASSO"), "Vermittler");
    contracts_.goTo(1);
    EXPECT_FALSE(contracts_.fieldGet("ERFNETTO").asLogic());

    run(modal, [](gui::DialogWindow& d) {
        EXPECT_TRUE(d.control<gui::CheckBox>("CHKBRUTTO")->isChecked());
        EXPECT_TRUE(d.control("SLEBEITRAG")->isEnabled());
        EXPECT_EQ(d.control("GRPNACHZU")->text(), "Nachlässe/Zuschläge bezogen auf Bruttobeitrag");
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 10000);
        d.close();  // the close box writes nothing
    });
}

// A gross typed into the dialog is stored with the tax it contains and the net as the rest:
// net and tax add up to the gross (1.234,50 at 19 % once stored 1.037,39 + 197,10).
TEST_F(PremiumDialog, ATypedGrossIsStoredWithANetAndTaxThatAddUpToIt) {
    const struct {
        const char* keys;
        double rate;
        std::int64_t net, tax, gross;
    } cases[] = {
        {"1.234,50", 19, 103739, 19711, 123450},
        {"15,00", 19, 1261, 239, 1500},
        {"15,00", 16, 1293, 207, 1500},
        {"1.234,50", 0, 123450, 0, 123450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.rate));
        edit(1, [&c](dbf::DbServer& t) {
            t.fieldPut("NETTO", rt::Value(238.0));
            t.fieldPut("BEITRAG", rt::Value(283.22));
            t.fieldPut("VSTEUER", rt::Value(c.rate));
            t.fieldPut("RATENPRO", rt::Value(0.0));
            t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
            t.fieldPut("ERFNETTO", rt::Value(false));
        });
        gui::test::ModalScript modal;
        run(modal, [&](gui::DialogWindow& d) {
            fwtest::activate(d);
            d.control("SLEZUSCHLAG2")->setFocus();
            QWidget* w = d.control("SLEBEITRAG")->widget();
            fwtest::clickInto(w, QPoint(8, 5));
            fwtest::type(w, c.keys);
            d.control("SLEZUSCHLAG2")->setFocus();
            EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO") + centsDlgvbeitrag(d, "SLEVSTEUERDM"),
                      c.gross);
            press(d, "PSHOK");
        });
        EXPECT_EQ(rt::toCents(number("NETTO")), c.net);
        EXPECT_EQ(rt::toCents(number("VSTEUERDM")), c.tax);
        EXPECT_EQ(rt::toCents(number("BEITRAG")), c.gross);
        EXPECT_EQ(rt::toCents(number("JAHRNETTO")), c.net);
    }
}

TEST_F(PremiumDialog, PaymentPeriodAndPaymentKindRules) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(250.0));
        t.fieldPut("RATENPRO", rt::Value(5.0));
        t.fieldPut("VSTEUER", rt::Value(14.75));
        t.fieldPut("ZAHLWEISE", rt::Value("1/12"));
        t.fieldPut("ZAHLART", rt::Value("Abbuchung"));
        t.fieldPut("KONTOPG", rt::Value("gesch."));
    });
    gui::test::ModalScript modal;
    run(modal, [](gui::DialogWindow& d) {
        // Opening computes from the stored inputs.
        EXPECT_EQ(centsDlgvbeitrag(d, "SLERATENZU"), 1250);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), 3872);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 30122);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEJAHRNETTO"), 300000);
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBG")->isChecked());
        // A fee counts from the next change of the focus on.
        num(d, "SLEGEBUEHR").VALUE(10.00);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 30122);
        dynamic_cast<DLGVBEITRAG&>(d).EDITFOCUSCHANGE({d.control("SLEGEBUEHR"), false});
        EXPECT_EQ(centsDlgvbeitrag(d, "SLERATENZU"), 1300);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 31327);
        pick(d, "CMBZAHLWEISE", "1/1 ");
        EXPECT_FALSE(d.control("CMBRATENPRO")->isEnabled());
        EXPECT_EQ(d.control<gui::ComboBox>("CMBRATENPRO")->text(), "0,00");
        EXPECT_EQ(centsDlgvbeitrag(d, "SLERATENZU"), 0);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEJAHRNETTO"), 25000);
        pick(d, "CMBZAHLWEISE", "1/12");
        EXPECT_TRUE(d.control("CMBRATENPRO")->isEnabled());
        pick(d, "CMBZAHLART", "Rechnung");
        EXPECT_FALSE(d.control("RDBG")->isEnabled());
        press(d, "PSHOK");
    });
    EXPECT_EQ(number("RATENPRO"), 0.0);
    EXPECT_EQ(text("KONTOPG"), "");
    EXPECT_EQ(text("ZAHLART"), "Rechnung");
}

// The net typed over with the keyboard as a user does: Ctrl+A selects the shown net, the typed
// "232,00" replaces it (it once gave 232116.00 and a premium computed from that), every amount
// shows a decimal comma, a digit too many is refused with a message, and no key makes the
// premium negative.
TEST_F(PremiumDialog, TheNetTypedOverWithTheKeyboardReplacesTheShownNet) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(116.0));
        t.fieldPut("RATENPRO", rt::Value(0.0));
        t.fieldPut("VSTEUER", rt::Value(16.0));
        t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
    });
    gui::test::ModalScript modal;
    run(modal, [&modal](gui::DialogWindow& d) {
        fw::SLENUMERIC& net = num(d, "SLENETTO");
        EXPECT_EQ(net.text(), "116,00");
        EXPECT_EQ(num(d, "SLEBEITRAG").text(), "134,56");
        QWidget* w = net.widget();
        net.setFocus();
        fwtest::key(w, Qt::Key_End);
        fwtest::key(w, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        fwtest::type(w, "232,00");
        EXPECT_EQ(net.text(), "232,00");
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 23200);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), 3712);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 26912);
        EXPECT_EQ(num(d, "SLEBEITRAG").text(), "269,12");
        EXPECT_EQ(d.control<gui::ComboBox>("CMBVSTEUER")->text(), "16,00");
        // Every amount of the dialog shows as every amount does: a decimal comma, points only
        // grouping thousands while it is not being edited.
        for (gui::Control* c : d.controls()) {
            if (auto* amount = dynamic_cast<fw::SLENUMERIC*>(c);
                amount != nullptr && amount != &net) {
                EXPECT_EQ(amount->text(),
                          rt::germanAmount(amount->VALUE(), int(amount->decimals())))
                    << amount->name();
            }
        }

        // The minus key does not make the premium negative; it says so, naming the field.
        fwtest::key(w, Qt::Key_Home);
        modal.expectBox(gui::BoxAnswer::Ok,
                        "Im Feld „Nettozahlbeitrag“ sind keine negativen Beträge möglich.");
        fwtest::type(w, "-");
        EXPECT_EQ(net.text(), "232,00");
        // A digit more than the field holds is refused with a message, and the figure typed
        // with it: the net shows the amount from before, never a part of the figure typed.
        fwtest::key(w, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        const std::string full(net.integerDigits(), '9');
        fwtest::type(w, full);
        EXPECT_EQ(net.text(), full + ",00");
        modal.expectBox(gui::BoxAnswer::Ok, "zu groß für das Feld „Nettozahlbeitrag“");
        fwtest::type(w, "9");
        EXPECT_EQ(net.text(), "232,00");
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "premium_dialog_typed"));
        fwtest::key(w, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        fwtest::type(w, "232,00");
        press(d, "PSHOK");
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), 23200);
    EXPECT_EQ(rt::toCents(number("BEITRAG")), 26912);
}

// A stored rate that no list entry shows stays the rate, in the computation and on saving.
TEST_F(PremiumDialog, AStoredRateOutsideTheListIsKept) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(100.0));
        t.fieldPut("VSTEUER", rt::Value(17.5));
        t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
    });
    gui::test::ModalScript modal;
    run(modal, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control<gui::ComboBox>("CMBVSTEUER")->currentItem(), -1);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 11750);
        press(d, "PSHOK");
    });
    EXPECT_EQ(number("VSTEUER"), 17.5);
    EXPECT_EQ(rt::toCents(number("BEITRAG")), 11750);
}

// A contract without a net opens with the saved yearly net of its line, insurer and risk; the
// yearly net is saved back into that row (not a new one) after the list was looked at.
TEST_F(PremiumDialog, SavedYearlyNetIsProposedAndSavedAgain) {
    savedRow("Leben", "Allgemeine", 99.0, "120", "Kapital");
    const std::uint32_t row = savedRow("Hausrat", "Allgemeine", 1200.0, "120", "Einfamilienhaus");
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(0.0));
        t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
        t.fieldPut("WAEHRUNG", rt::Value("EUR"));
    });
    gui::test::ModalScript modal;
    run(
        modal,
        [](gui::DialogWindow& d) {
            EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 120000);
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEJAHRNETTO"), 120000);
            num(d, "SLENETTO").VALUE(1250.00);
            press(d, "PSHLISTEBEITRAG");
            press(d, "PSHSPEICHERNB");
            press(d, "PSHOK");
        },
        [&] {
            modal.expectDialog("DLGLISTEBEITRAG", [](gui::DialogWindow& l) {
                EXPECT_EQ(l.control<gui::ListView>("LISTVIEW1")->rowCount(), 2);
                press(l, "PSHOK");
            });
            modal.expectBox(gui::BoxAnswer::Ok,
                            "Das Jahresnetto von EUR 1.250,00 der Allgemeine und dem Risiko "
                            "Einfamilienhaus wurde gespeichert. Beim Anlegen eines Vertrags mit "
                            "gleichem Risiko wird der Betrag automatisch eingefügt.");
        });
    EXPECT_EQ(modal.shown().back().title, "QUENDOR");
    dbf::DbServer saved;
    ASSERT_TRUE(saved.open(file("Vertragb.dbf")));
    EXPECT_EQ(saved.lastRec(), 2u);
    saved.goTo(row);
    EXPECT_EQ(rt::toCents(saved.fieldGet("NETTO").asNumber()), 125000);
    EXPECT_EQ(rt::trim(saved.fieldText("RISIKOBEZ")), "Einfamilienhaus");
}

// Two clerks have premium dialogs of the same risk open, each in a program of its own (a table
// server each on the saved premiums), and the second saves a yearly net after the first: a
// yearly net the first saved otherwise stays, and the second is told which one was not saved.
TEST_F(PremiumDialog, TwoClerksSavingAYearlyNetOfOneRiskKeepTheFirstAndTellTheSecond) {
    struct Case {
        double first;   // what the first clerk saves (0: nothing)
        double second;  // what the second clerk saves
        double stored;
        bool told;
    } cases[] = {
        {1250, 1300, 1250, true},
        {1250, 1250, 1250, false},
        {0, 1300, 1300, false},
    };
    const std::uint32_t row = savedRow("Hausrat", "Allgemeine", 1200.0, "120", "Einfamilienhaus");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // A contract without a net premium of its own, so that both dialogs propose the saved one.
        edit(1, [](dbf::DbServer& t) {
            t.fieldPut("NETTO", rt::Value(0.0));
            t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
            t.fieldPut("WAEHRUNG", rt::Value("EUR"));
        });
        {
            dbf::DbServer saved;
            ASSERT_TRUE(saved.open(file("Vertragb.dbf")));
            ASSERT_TRUE(saved.goTo(row));
            saved.fieldPut("NETTO", rt::Value(1200.0));
            ASSERT_TRUE(saved.commit());
        }
        dbf::DbServer otherContracts;
        ASSERT_TRUE(otherContracts.open(file("Vertrag.dbf")));
        ASSERT_TRUE(otherContracts.goTo(1));
        DLGVBEITRAG other(nullptr, otherContracts, "Hausrat", "Allgemeine", "120  ",
                          "Einfamilienhaus");
        ASSERT_EQ(rt::toCents(num(other, "SLEJAHRNETTO").VALUE()), 120000);

        gui::test::ModalScript modal;
        run(
            modal,
            [&](gui::DialogWindow& d) {
                if (c.first != 0) {
                    num(d, "SLENETTO").VALUE(c.first);
                    press(d, "PSHSPEICHERNB");
                }
                press(d, "PSHOK");
            },
            [&] {
                if (c.first != 0) modal.expectBox(gui::BoxAnswer::Ok, "wurde gespeichert");
            });
        modal.expectBox(gui::BoxAnswer::Ok, c.told ? "anderen Arbeitsplatz" : "wurde gespeichert");
        num(other, "SLENETTO").VALUE(c.second);
        press(other, "PSHSPEICHERNB");
        ASSERT_EQ(modal.pending(), 0u);
        if (c.told) {
            const std::string text = modal.shown().back().text;
            EXPECT_NE(text.find("Jahresnetto: \"1.300,00\""), std::string::npos) << text;
        }
        dbf::DbServer saved;
        ASSERT_TRUE(saved.open(file("Vertragb.dbf")));
        EXPECT_EQ(saved.lastRec(), 1u);
        saved.goTo(row);
        EXPECT_EQ(rt::toCents(saved.fieldGet("NETTO").asNumber()), rt::toCents(c.stored));
    }
}

// The list of saved premiums: sorted by line at opening, by amount on each click the other
// way (an amount with the thousands point by its value), and deleting exactly the row of the
// item chosen, even beside a row with the same line, insurer and risk.
TEST_F(PremiumDialog, SavedPremiumsListedSortedAndDeletedByRecordNumber) {
    savedRow("Leben", "Allgemeine", 1300.0, "1", "Risikoleben");
    savedRow("Hausrat", "Allgemeine", 120.0, "120", "Einfamilienhaus");
    const std::uint32_t second = savedRow("Hausrat", "Allgemeine", 80.0, "120", "Einfamilienhaus");
    GETSETGLOBAL("SORT", false);
    gui::test::ModalScript modal;
    run(
        modal,
        [](gui::DialogWindow& d) {
            press(d, "PSHLISTEBEITRAG");
            press(d, "PSHOK");
        },
        [&] {
            modal.expectDialog("DLGLISTEBEITRAG", [](gui::DialogWindow& l) {
                auto* list = l.control<gui::ListView>("LISTVIEW1");
                EXPECT_EQ(l.caption(), "gespeicherte Beiträge");
                ASSERT_EQ(list->columnCount(), 5);
                EXPECT_EQ(list->columnCaption(4), "Risikobez");
                EXPECT_EQ(list->rowText(0, 0), "Hausrat");
                EXPECT_EQ(list->rowText(2, 0), "Leben");
                press(l, "PSHLOESCHEN");  // nothing chosen
                list->clickColumn(2);
                EXPECT_EQ(list->rowText(0, 2), "80,00");
                list->clickColumn(2);
                EXPECT_EQ(list->rowText(0, 2), "1.300,00");
                EXPECT_EQ(list->rowText(1, 2), "120,00");
                EXPECT_FALSE(GETSETGLOBAL("SORT").asLogic());
                // 1300, 120, 80: the second Hausrat row is the last.
                list->chooseRow(2);
                press(l, "PSHLOESCHEN");  // answered No
                EXPECT_EQ(list->rowCount(), 3);
                list->chooseRow(2);
                press(l, "PSHLOESCHEN");
                EXPECT_EQ(list->rowCount(), 2);
                EXPECT_EQ(list->columnCount(), 5);
                press(l, "PSHOK");
            });
            modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst einen Eintrag an!");
            modal.expectBox(
                gui::BoxAnswer::No,
                "Möchten Sie den Eintrag: Hausrat bei der Allgemeine EUR 80,00 wirklich "
                "löschen?");
            modal.expectBox(gui::BoxAnswer::Yes, "EUR 80,00");
        });
    dbf::DbServer saved;
    ASSERT_TRUE(saved.open(file("Vertragb.dbf")));
    std::vector<double> left;
    for (saved.goTop(); !saved.eof(); saved.skip(1))
        left.push_back(saved.fieldGet("NETTO").asNumber());
    EXPECT_EQ(left, (std::vector<double>{1300.0, 120.0}));
    saved.goTo(second);
    EXPECT_TRUE(saved.deleted());
}

TEST_F(PremiumDialog, TaxInformationAndInsurerSoftwareNotice) {
    gui::test::ModalScript modal;
    run(
        modal,
        [](gui::DialogWindow& d) {
            press(d, "PSHINFOVSTEUER");
            // For the statutory lines the notice is all the button gives.
            EXPECT_TRUE(d.control("PSHSOFTWARE")->isEnabled());
            press(d, "PSHSOFTWARE");
            press(d, "PSHOK");
        },
        [&] {
            modal.expectDialog("DLGINFOVSTEUER", [](gui::DialogWindow& i) {
                EXPECT_EQ(i.caption(), "Info zur Versicherungssteuer");
                EXPECT_EQ(i.control("TXTSONSTIGEPRO")->text(), "19%");
                EXPECT_EQ(i.control("TXTWOHNGEBPRO")->text(), "16,34%");
                EXPECT_EQ(i.control("TXTFEUERPRO")->text(), "13,2%");
                press(i, "PSHOK");
            });
            modal.expectBox(gui::BoxAnswer::Ok, "Keine Gesellschaftssoftware möglich!");
        },
        "Kranken-GKV");
    EXPECT_EQ(modal.shown().back().title, "HINWEIS");
}

// The calculator starts as one program found on the search path, without a shell and without
// arguments; without one the user is told.
TEST_F(PremiumDialog, CalculatorStartedDirectlyOrMissingTold) {
    const std::filesystem::path bin = std::filesystem::path(folder_) / "bin";
    std::filesystem::create_directories(bin);
    const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    gui::test::ModalScript modal;

    ::setenv("PATH", bin.c_str(), 1);
    run(
        modal,
        [](gui::DialogWindow& d) {
            press(d, "PSHCALC");
            press(d, "PSHOK");
        },
        [&] { modal.expectBox(gui::BoxAnswer::Ok, "Es wurde kein Taschenrechner gefunden."); });
    EXPECT_TRUE(desktop.calls().empty());

    const std::filesystem::path calc = bin / "kcalc";
    std::ofstream(calc) << "#!/bin/sh\n";
    std::filesystem::permissions(calc, std::filesystem::perms::owner_all);
    EXPECT_EQ(contracts::findCalculator(), calc.string());
    run(modal, [](gui::DialogWindow& d) {
        press(d, "PSHCALC");
        press(d, "PSHOK");
    });
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].kind, os::DesktopCall::Kind::StartProgram);
    EXPECT_EQ(desktop.calls()[0].target, calc.string());
    EXPECT_TRUE(desktop.calls()[0].arguments.empty());
}

// What a clerk types and pastes into the premium dialog's amounts, and what reaches
// Vertrag.dbf: the typed amount exactly, or a refusal with a word and the stored one kept. Each
// case clicks into its edit first. "~V" pastes the case's clipboard text with Ctrl+V, "~M" with
// "Einfügen" of the context menu.
TEST_F(PremiumDialog, AClerksTypingReachesTheContractExactlyOrIsRefusedWithAWord) {
    struct Case {
        bool net;  // net entry, else gross entry
        const char* edit;
        const char* keys;
        const char* clipboard;
        const char* box;  // the words of the refusal; nullptr: none
        const char* field;
        double stored;
    } cases[] = {
        {true, "SLENETTO", "1.234,50", "", nullptr, "NETTO", 1234.50},
        {true, "SLENETTO", "1234,50", "", nullptr, "NETTO", 1234.50},
        {true, "SLENETTO", "1234.50", "", nullptr, "NETTO", 1234.50},
        {true, "SLENETTO", "119,00", "", nullptr, "BEITRAG", 141.61},  // never 119238,00
        {true, "SLENETTO", "~V", "1.234,56", nullptr, "NETTO", 1234.56},
        {true, "SLENETTO", "~M", "1.234,56", nullptr, "NETTO", 1234.56},
        {true, "SLENETTO", "1234567", "", "höchstens 6 Stellen vor dem Komma", "NETTO", 238},
        {true, "SLEGEBUEHR", "~V", "abc 1.234,56 EUR", "ist keine Zahl", "GEBUEHR", 0},
        {true, "SLEGEBUEHR", "~M", "abc 1.234,56 EUR", "ist keine Zahl", "NETTO", 238},
        {true, "SLEGEBUEHR", "~V", "12,50", nullptr, "BEITRAG", 298.10},
        {true, "SLEGEBUEHR", "123,45", "", nullptr, "GEBUEHR", 123.45},
        {false, "SLEBEITRAG", "1.190,00", "", nullptr, "NETTO", 1000},
        // A figure whose computed net would not fit is refused whole: never the digits before
        // the one that overflowed.
        {false, "SLEBEITRAG", "1.190.000", "", "„Nettozahlbeitrag“ (1.000.000,00) ist zu groß",
         "BEITRAG", 283.22},
        {false, "SLEBEITRAG", "1190000", "", "„Nettozahlbeitrag“", "NETTO", 238},
        {false, "SLEBEITRAG", "1190000", "", "„Nettozahlbeitrag“", "BEITRAG", 283.22},
        // Blanks around a figure are no part of it; a letter in it is refused.
        {false, "SLEBEITRAG", "12 ", "", nullptr, "BEITRAG", 12},
        {false, "SLEBEITRAG", " 12 ", "", nullptr, "NETTO", 10.08},
        {false, "SLEBEITRAG", "1e", "", "\"1e\" ist keine Zahl", "BEITRAG", 283.22},
        {false, "SLEBEITRAG", "~V", "1.234.567.890,00", "„Nettozahlbeitrag“", "BEITRAG", 283.22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.keys + " [" + c.clipboard + "]");
        edit(1, [&c](dbf::DbServer& t) {
            t.fieldPut("NETTO", rt::Value(238.0));
            t.fieldPut("BEITRAG", rt::Value(283.22));
            t.fieldPut("GEBUEHR", rt::Value(0.0));
            t.fieldPut("VSTEUER", rt::Value(19.0));
            t.fieldPut("RATENPRO", rt::Value(0.0));
            t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
            t.fieldPut("ERFNETTO", rt::Value(c.net));
        });
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        gui::test::ModalScript modal;
        run(modal, [&](gui::DialogWindow& d) {
            fwtest::activate(d);
            // Into another field first, so that the click enters the edit.
            d.control("SLEZUSCHLAG2")->setFocus();
            QWidget* w = d.control(c.edit)->widget();
            fwtest::clickInto(w, QPoint(8, 5));
            ASSERT_TRUE(d.control(c.edit)->hasFocus());
            if (c.box != nullptr) modal.expectBox(gui::BoxAnswer::Ok, c.box);
            const std::string keys = c.keys;
            if (keys == "~M")
                fwtest::pasteByContextMenu(w);
            else
                fwtest::type(w, keys);
            d.control("SLEZUSCHLAG2")->setFocus();
            press(d, "PSHOK");
        });
        EXPECT_EQ(rt::toCents(number(c.field)), rt::toCents(c.stored));
    }
}

// Each number edit of the dialog takes what its contract field holds: as many places before and
// after the comma, never fewer (a fee of 123,45 refused) nor more (cut on saving).
TEST_F(PremiumDialog, EveryNumberEditTakesWhatItsFieldHolds) {
    gui::test::ModalScript modal;
    int checked = 0;
    run(modal, [&](gui::DialogWindow& d) {
        for (gui::Control* c : d.controls()) {
            auto* edit = dynamic_cast<fw::SLENUMERIC*>(c);
            if (edit == nullptr) continue;
            const std::string field = c->name().substr(3);
            const std::optional<dbf::FieldSpec> spec =
                contracts_.fieldInfo(contracts_.fieldPos(field));
            ASSERT_TRUE(spec.has_value()) << c->name();
            ASSERT_EQ(spec->type, 'N') << c->name();
            const int integers =
                spec->decimals > 0 ? spec->length - spec->decimals - 1 : spec->length;
            EXPECT_EQ(int(edit->integerDigits()), integers) << c->name();
            EXPECT_EQ(int(edit->decimals()), spec->decimals) << c->name();
            ++checked;
        }
        press(d, "PSHOK");
    });
    EXPECT_EQ(checked, 20);
}

// A gross premium whose net does not fit NETTO (N 9,2) once opened the technical error window
// on closing and stored the old net beside the new premium. A computed amount that does not
// fit is refused with its name at once; should one still be shown at "Schliessen" (a stored
// rate changed), nothing is written.
TEST_F(PremiumDialog, AComputedAmountThatDoesNotFitIsRefusedAndNothingIsStored) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(900000.0));
        t.fieldPut("VSTEUER", rt::Value(19.0));
        t.fieldPut("ZAHLWEISE", rt::Value("1/12"));
        t.fieldPut("ERFNETTO", rt::Value(false));
        t.fieldPut("BEITRAG", rt::Value(1071000.0));
    });
    gui::test::ModalScript modal;
    run(modal, [&modal](gui::DialogWindow& d) {
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 90000000);
        // The yearly net of 10.800.000,00 does not fit the saved yearly nets (N 9,2).
        modal.expectBox(gui::BoxAnswer::Ok, "Jahresnetto 10.800.000,00 ist zu groß");
        press(d, "PSHSPEICHERNB");
        // No tax: the net would be 1.071.000,00.
        modal.expectBox(gui::BoxAnswer::Ok, "„Nettozahlbeitrag“ (1.071.000,00) ist zu groß");
        pick(d, "CMBVSTEUER", "0,00");
        EXPECT_EQ(d.control<gui::ComboBox>("CMBVSTEUER")->text(), "19,00") << "put back";
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), 90000000);
        press(d, "PSHOK");
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), 90000000);
    EXPECT_EQ(rt::toCents(number("VSTEUER")), 1900);
    dbf::DbServer saved;
    ASSERT_TRUE(saved.open(file("Vertragb.dbf")));
    EXPECT_EQ(saved.recCount(), 0u) << "no yearly net saved";

    // A net wider than its field that did not come from typing (the program put it there):
    // said on closing, and nothing of the dialog is written.
    run(modal, [&modal](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKNETTO")->click();
        num(d, "SLEGEBUEHR").setText("9,00");
        num(d, "SLENETTO").setText("2000000,00");
        modal.expectBox(gui::BoxAnswer::Ok,
                        "„Nettozahlbeitrag“ (2.000.000,00) ist zu groß für sein Feld");
        press(d, "PSHOK");
        EXPECT_FALSE(d.isEnded());
        d.close();
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), 90000000);
    EXPECT_EQ(rt::toCents(number("GEBUEHR")), 0);
}

// A fee above the gross premium leaves a negative net: asked before it is stored.
TEST_F(PremiumDialog, ANegativeNetIsAskedBeforeItIsStored) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("NETTO", rt::Value(0.0));
        t.fieldPut("VSTEUER", rt::Value(19.0));
        t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
        t.fieldPut("ERFNETTO", rt::Value(false));
        t.fieldPut("BEITRAG", rt::Value(0.0));
    });
    gui::test::ModalScript modal;
    run(modal, [&modal](gui::DialogWindow& d) {
        num(d, "SLEGEBUEHR").VALUE(50);
        num(d, "SLEBEITRAG").VALUE(40);
        EXPECT_EQ(centsDlgvbeitrag(d, "SLENETTO"), -1639);
        modal.expectBox(gui::BoxAnswer::No, "Nettozahlbeitrag ist negativ: -16,39");
        press(d, "PSHOK");
        EXPECT_FALSE(d.isEnded());
        modal.expectBox(gui::BoxAnswer::Yes, "Nettozahlbeitrag ist negativ");
        press(d, "PSHOK");
    });
    EXPECT_EQ(rt::toCents(number("NETTO")), -1639);
    EXPECT_EQ(rt::toCents(number("GEBUEHR")), 5000);
}

}  // namespace

namespace {

// Bytes another program left in the contract's number fields ("**********" in the net premium,
// " 1.2.3" in the fee): the dialog shows them as unreadable and names them once, works nothing
// out from them (no gross of 0,00, no tax), and the contract keeps them as stored; a net typed
// over the mark is computed and stored as any other.
TEST_F(PremiumDialog, AStoredValueThatIsNoNumberShowsAsUnreadableAndNothingIsComputedFromIt) {
    edit(1, [](dbf::DbServer& t) {
        t.fieldPut("BEITRAG", rt::Value(119.0));
        t.fieldPut("VSTEUERDM", rt::Value(19.0));
    });
    const auto putRaw = [this](const char* field, const std::string& tail) {
        edit(1, [&](dbf::DbServer& t) {
            const dbf::FieldSpec spec = *t.fieldInfo(t.fieldPos(field));
            const std::size_t width = std::size_t(spec.length);
            const std::size_t kept = std::min(width, tail.size());
            t.fieldPutRaw(field, std::string(width - kept, ' ') + tail.substr(tail.size() - kept));
        });
    };
    putRaw("NETTO", std::string(20, '*'));
    putRaw("GEBUEHR", "1.2.3");
    const std::string net = (contracts_.goTo(1), contracts_.fieldGetRaw("NETTO"));
    const std::string fee = contracts_.fieldGetRaw("GEBUEHR");
    gui::test::ModalScript modal;
    run(
        modal,
        [](gui::DialogWindow& d) {
            QApplication::processEvents();
            EXPECT_EQ(d.control("SLENETTO")->text(), "########");
            EXPECT_EQ(d.control("SLEGEBUEHR")->text(), "########");
            // Nothing computed from them: the gross and tax as stored.
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 11900);
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEVSTEUERDM"), 1900);
            press(d, "PSHOK");
        },
        [&modal] {
            modal.expectBox(gui::BoxAnswer::Ok,
                            "Im Datensatz 1 der Tabelle Vertrag.dbf enthalten die Felder "
                            "„Nettozahlbeitrag“ und „Gebühr“ keine lesbaren Werte");
        });
    EXPECT_EQ((contracts_.goTo(1), contracts_.fieldGetRaw("NETTO")), net);
    EXPECT_EQ(contracts_.fieldGetRaw("GEBUEHR"), fee);
    EXPECT_EQ(rt::toCents(number("BEITRAG")), 11900);

    // The clerk types the net and the fee anew: the block is worked out and stored.
    gui::test::ModalScript again;
    run(
        again,
        [](gui::DialogWindow& d) {
            QApplication::processEvents();
            num(d, "SLEGEBUEHR").VALUE(0.0);
            num(d, "SLENETTO").VALUE(100.0);
            EXPECT_EQ(centsDlgvbeitrag(d, "SLEBEITRAG"), 10000) << "worked out, not 119,00";
            press(d, "PSHOK");
        },
        [&again] {
            again.expectBox(gui::BoxAnswer::Ok,
                            "„Nettozahlbeitrag“ und „Gebühr“ keine lesbaren Werte");
        });
    EXPECT_EQ(rt::toCents(number("NETTO")), 10000);
    EXPECT_EQ(rt::toCents(number("GEBUEHR")), 0);
}

// A rate or amount the clerk changes while an input of the block could not be read would be
// stored beside amounts worked out from the old one (a tax rate of 13,20 % beside 19 % of the
// taxable premium). The dialog works nothing out, so "Schliessen" is refused in words naming the
// box to type anew, and the contract row keeps rate and amount together: as stored when the
// clerk leaves, or both worked out once the unreadable box is typed anew.
TEST_F(PremiumDialog, AChangeBesideAnUnreadableInputIsRefusedAndRateAndAmountStayTogether) {
    struct Case {
        const char* unreadable;  // the field holding bytes that are no number
        bool netEntry;
        std::function<void(gui::DialogWindow&)> change;
        const char* box;     // how the refusal names the unreadable box
        const char* retype;  // the edit the clerk types anew, and what
        const char* typed;
    };
    const auto typeInto = [](gui::DialogWindow& d, const char* edit, const char* text) {
        QWidget* w = num(d, edit).widget();
        num(d, edit).setFocus();
        fwtest::key(w, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        fwtest::type(w, text);
        // Leaving the box works the block out.
        d.control("SLEDATHAUPT")->setFocus();
        QApplication::processEvents();
    };
    const Case cases[] = {
        {"GEBUEHR", true, [](gui::DialogWindow& d) { pick(d, "CMBVSTEUER", "13,20"); }, "Gebühr",
         "SLEGEBUEHR", "5,00"},
        {"BEITRAG", false,
         [&typeInto](gui::DialogWindow& d) { typeInto(d, "SLENACHPRO1", "5,00"); }, "Beitrag",
         "SLEBEITRAG", "1250,00"},
        {"VSTEUER", true, [&typeInto](gui::DialogWindow& d) { typeInto(d, "SLENACHPRO1", "5,00"); },
         "Vers.-Steuer", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unreadable);
        edit(1, [&c](dbf::DbServer& t) {
            t.fieldPut("ERFNETTO", rt::Value(c.netEntry));
            t.fieldPut("ZAHLWEISE", rt::Value("1/1 "));
            t.fieldPut("NETTO", rt::Value(1037.39));
            t.fieldPut("NACHPRO1", rt::Value(0.0));
            t.fieldPut("NACHLASS1", rt::Value(0.0));
            t.fieldPut("NACHLASSSU", rt::Value(0.0));
            t.fieldPut("GEBUEHR", rt::Value(0.0));
            t.fieldPut("RATENPRO", rt::Value(0.0));
            t.fieldPut("VSTEUER", rt::Value(19.0));
            t.fieldPut("VSTEUERDM", rt::Value(197.10));
            t.fieldPut("BEITRAG", rt::Value(1234.49));
            const std::size_t width = std::size_t(t.fieldInfo(t.fieldPos(c.unreadable))->length);
            t.fieldPutRaw(c.unreadable, std::string(width, '*'));
        });
        const std::string raw = (contracts_.goTo(1), contracts_.fieldGetRaw(c.unreadable));
        const std::string refusal = std::string("solange „") + c.box + "“ keinen lesbaren Wert";

        // Refused, and left with the close box: the row as it was.
        {
            gui::test::ModalScript modal;
            run(
                modal,
                [&](gui::DialogWindow& d) {
                    QApplication::processEvents();
                    c.change(d);
                    modal.expectBox(gui::BoxAnswer::Ok, refusal);
                    press(d, "PSHOK");
                    EXPECT_FALSE(d.isEnded());
                    d.close();
                },
                [&modal, &c] {
                    modal.expectBox(gui::BoxAnswer::Ok, std::string("Feld „") + c.box + "“");
                });
        }
        EXPECT_EQ((contracts_.goTo(1), contracts_.fieldGetRaw(c.unreadable)), raw);
        if (std::string_view(c.unreadable) != "VSTEUER") {
            EXPECT_EQ(rt::toCents(number("VSTEUER")), 1900);
        }
        EXPECT_EQ(rt::toCents(number("NACHPRO1")), 0);
        EXPECT_EQ(rt::toCents(number("VSTEUERDM")), 19710);
        if (c.retype == nullptr) continue;

        // Typed anew, the block is worked out and stored whole.
        gui::test::ModalScript modal;
        run(
            modal,
            [&](gui::DialogWindow& d) {
                QApplication::processEvents();
                c.change(d);
                const std::int64_t tax = centsDlgvbeitrag(d, "SLEVSTEUERDM");
                typeInto(d, c.retype, c.typed);
                EXPECT_NE(centsDlgvbeitrag(d, "SLEVSTEUERDM"), tax) << "worked out on leaving";
                press(d, "PSHOK");
                EXPECT_TRUE(d.isEnded());
            },
            [&modal, &c] {
                modal.expectBox(gui::BoxAnswer::Ok, std::string("Feld „") + c.box + "“");
            });
        const double rate = number("VSTEUER");
        const double taxable = number("BEITRAG") - number("VSTEUERDM");
        EXPECT_TRUE(contracts_.fieldReadable(c.unreadable));
        // Worked back from a gross, the tax may lie a cent off the rate of the taxable rest.
        EXPECT_LE(std::abs(rt::toCents(number("VSTEUERDM")) -
                           rt::toCents(rt::round(taxable * rate / 100, 2))),
                  1)
            << "rate " << rate << " taxable " << taxable;
        EXPECT_EQ(rt::toCents(number("NACHLASS1")) != 0, number("NACHPRO1") != 0);
    }
}

}  // namespace
