// The broker window over the shared builders' tables: its full and restricted page sets, the
// broker a caller asks for, the broker page with its panels showing and saving (and writing
// nothing back merely by showing), the number changes through the number dialog, the letter
// files and the print choice, the info panel, and a picture of it.

#include "main/brokers/dtavermittler.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>

#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "main/brokers/subinfov.h"
#include "main/brokers/subkommunikationv.h"
#include "main/brokers/subvermittler.h"
#include "main/brokers/tabvermittler1.h"
#include "main/contracts/tabvertraege.h"
#include "main/documents/tabdokumente.h"
#include "main/shell/globalstore.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/report/previewwindow.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"
#include "tests/main/brokers/brokertest.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using brokertest::BrokerTest;

class BrokerWindowTest : public BrokerTest {
protected:
    void loginAsBroker(const std::string& number) {
        MASTERPWAKTIV = 1;
        ZUGANGSSTATUS = "Vermittler";
        GETSETGLOBAL("VERMITTLERADRESSE", number);
    }
    void loginAsMaster() {
        MASTERPWAKTIV = 1;
        ZUGANGSSTATUS = "Master";
    }
    std::string shown(const char* control) { return page().control(control)->text(); }
    void typeInto(const char* control, const std::string& keys) {
        gui::Control* c = page().control(control);
        fwtest::activate(*window_);
        c->setFocus();
        fwtest::settle();
        fwtest::key(c->widget(), Qt::Key_Home);
        fwtest::type(c->widget(), keys);
        c->setValueChanged(true);
    }
    int contractsOf(const std::string& broker) const {
        int n = 0;
        for (const testdata::Contract& c : contracts_) n += c.broker == broker;
        return n;
    }
};

TEST_F(BrokerWindowTest, WithoutMasterPasswordTheFullWindowOpensOnTheBrokerPage) {
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    EXPECT_EQ(w.caption(), "Vermittler");
    EXPECT_FALSE(w.restricted());
    ASSERT_NE(w.DB(), nullptr);
    EXPECT_EQ(w.DB()->orderCount(), 3);
    EXPECT_EQ(w.DB()->order(), 1);
    const auto tabs = w.TABCONTROL().PAGES();
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(tabs[0].caption, " Vermittler ");
    EXPECT_EQ(tabs[2].caption, " Historie ");
    EXPECT_EQ(tabs[4].caption, " Dokumente ");
    EXPECT_EQ(w.TABCONTROL().tipText("TABVERMITTLER1"), "Eingabemaske für Vemittler");
    // Nobody logged in as a broker: the window's own first page.
    EXPECT_EQ(w.selectedTab(), "TABVERMITTLER1");
    EXPECT_FALSE(w.menu()->isItemEnabled(fw::mendata::DATEIFILTER));
    EXPECT_TRUE(w.menu()->isItemEnabled(fw::mendata::DATENSATZNEU));
    EXPECT_EQ(GETSETGLOBAL("DURSPRUNG").asString(), "B");
    EXPECT_EQ(URSPRUNG, "B");
    for (const auto& tab : tabs) w.selectPage(tab.symbol);

    // Closing reads the broker lists again; the origin code goes, DURSPRUNG stays.
    append("Vermitt.dbf", {{"VERMITTNR", rt::Value("NEU1")}, {"BETREUNR", rt::Value("TEAM9")}});
    closeWindow();
    EXPECT_EQ(URSPRUNG, "");
    EXPECT_EQ(GETSETGLOBAL("DURSPRUNG").asString(), "B");
    bool listed = false;
    for (const rt::Value& v : *GETSETGLOBAL("VERMITTLER").asArray())
        listed |= rt::trim(v.asString()) == "NEU1";
    EXPECT_TRUE(listed);
}

TEST_F(BrokerWindowTest, MasterOpensOnTheBrokerPageAtTheRequestedBroker) {
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V101");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    EXPECT_EQ(w.selectedTab(), "TABVERMITTLER1");
    EXPECT_EQ(rt::trim(shown("VERMITTNR")), "V101");
    EXPECT_EQ(rt::trim(shown("NNAME")), "Vogt");
    EXPECT_EQ(GETSETGLOBAL("TERMINADRESSE").asString(), "V V101       Bärbel Vogt");
    EXPECT_EQ(GETSETGLOBAL("DOKAUFRUF").asString(), "B" + std::string(12, ' '));
    EXPECT_EQ(GETSETGLOBAL("DOKNAMENEU").asString(), "B" + std::string(12, ' ') + "BV2026");

    GETSETGLOBAL("VERMITTLERADRESSE", "V102");
    w.TOTOP();
    EXPECT_EQ(rt::trim(shown("VERMITTNR")), "V102");
    // The last broker: the next step stays and says so.
    w.DB()->goBottom();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Letzter Datensatz von insgesamt 4 erreicht !");
    w.SKIPNEXT();
    EXPECT_FALSE(w.DB()->eof());

    closeWindow();
    // Start argument 4 opens a master's window on the contracts.
    openWindow(rt::Value(4));
    EXPECT_EQ(window_->selectedTab(), "TABVERTRAEGE");
}

// A customer without a broker publishes a blank number, one whose broker is gone a number no
// broker has: the window shows a broker all the same (the first when it opens, else the one it
// showed), never the empty place behind the last.
TEST_F(BrokerWindowTest, ANumberNoBrokerHasLeavesTheWindowOnABroker) {
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(file("Vermitt.dbf")));
    ASSERT_TRUE(brokers.setIndex(file("Vermitt.ntx")));
    brokers.goTop();
    const std::string first = rt::trim(brokers.fieldGet("VERMITTNR").asString());
    brokers.close();
    for (const std::string& asked : {std::string(10, ' '), std::string("XX99")}) {
        SCOPED_TRACE("[" + asked + "]");
        GETSETGLOBAL("VERMITTLERADRESSE", asked);
        DTAVERMITTLER& w = openWindow(rt::Value(1));
        EXPECT_FALSE(w.DB()->eof());
        EXPECT_EQ(rt::trim(shown("VERMITTNR")), first);
        GETSETGLOBAL("VERMITTLERADRESSE", "V102");
        w.TOTOP();
        EXPECT_EQ(rt::trim(shown("VERMITTNR")), "V102");
        GETSETGLOBAL("VERMITTLERADRESSE", asked);
        w.TOTOP();
        EXPECT_EQ(rt::trim(shown("VERMITTNR")), "V102") << "the broker it showed";
        closeWindow();
    }
}

TEST_F(BrokerWindowTest, ALoggedInBrokerSeesOnlyHisOwnContractsAndDocuments) {
    setBroker("V100", {{"BETREUNR", rt::Value("BETR100")}});
    setBroker("V101", {{"BETREUNR", rt::Value("BETR101")}});
    append("DokVW.dbf", {{"VERMITTNR", rt::Value("BETR101")}, {"DOKTITEL", rt::Value("Eigener")}});
    append("DokVW.dbf", {{"VERMITTNR", rt::Value("BETR100")}, {"DOKTITEL", rt::Value("Fremder")}});
    loginAsBroker("V101");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    EXPECT_TRUE(w.restricted());
    const auto tabs = w.TABCONTROL().PAGES();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].symbol, "TABVERTRAEGE");
    EXPECT_EQ(w.selectedTab(), "TABVERTRAEGE");
    EXPECT_EQ(w.DB()->countVisible(), 1u);
    EXPECT_EQ(rt::trim(w.DB()->fieldGet("VERMITTNR").asString()), "V101");
    for (int item : {fw::mendata::DATENSATZNEU, fw::mendata::DATENSATZLOESCHEN,
                     fw::mendata::DATEITEXTVERARBEITUNG, fw::mendata::SKIPNEXT,
                     fw::mendata::DATENSATZSUCHEN, fw::mendata::GOBOTTOM}) {
        EXPECT_FALSE(w.menu()->isItemEnabled(item)) << item;
        // A click on the grey item says why.
        EXPECT_NE(w.menu()->greyedWhy(item).find("nur Ihre eigenen Daten"), std::string::npos)
            << item;
    }

    // Another window asks for another broker, and the keys of the record steps come in: the
    // window stays on its own broker.
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    w.TOTOP();
    w.runCommand("GOBOTTOM");
    w.runCommand("SKIPNEXT");
    w.runCommand("DATENSATZNEU");
    EXPECT_EQ(rt::trim(w.DB()->fieldGet("VERMITTNR").asString()), "V101");

    auto* list = dynamic_cast<contracts::TABVERTRAEGE*>(w.selectPage("TABVERTRAEGE"));
    ASSERT_NE(list, nullptr);
    list->DELETELISTVIEWITEMS();
    list->BUILDLISTVIEWITEMS();
    const int rows = list->listView().rowCount();
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, contractsOf("V101"));
    dbf::DbServer& contracts = list->contractServer();
    for (int r = 0; r < rows; ++r) {
        contracts.goTo(list->shownRow(r).recno);
        EXPECT_EQ(rt::trim(contracts.fieldGet("VERMITTLER").asString()), "V101");
    }

    auto* docs = dynamic_cast<documents::TABDOKUMENTE*>(w.selectPage("TABDOKUMENTE"));
    ASSERT_NE(docs, nullptr);
    ASSERT_EQ(docs->list().rowCount(), 1);

    // Leaving the window ends the broker's login.
    closeWindow();
    EXPECT_EQ(ZUGANGSSTATUS, "");
}

TEST_F(BrokerWindowTest, ShowingWritesNothingBackAndTheUsersChangesAreStamped) {
    const std::string scrambled = shell::scramblePassword("geheim");
    setBroker("V100", {{"NNAME", rt::Value("häberle-müller")},
                       {"ORT", rt::Value("münchen")},
                       {"PW", rt::Value(scrambled)},
                       {"BLZ", rt::Value("12345678")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    // The password is never shown in clear.
    EXPECT_EQ(p.subVermittler()->control("SLEPW")->text(), brokers::kPasswordMask);
    EXPECT_FALSE(p.subVermittler()->control("SLEPW")->isEnabled());
    // Through every broker and back, and the panels switched: nothing changes.
    for (int i = 0; i < 4; ++i) w.DB()->skip(1);
    w.DB()->goTop();
    p.PSHSUBKOMMUNIKATIONVAN();
    p.PSHSUBVERMITTLERAN();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    w.TOTOP();
    w.DB()->skip(1);
    EXPECT_EQ(rt::trim(broker("V100", "NNAME").asString()), "häberle-müller");
    EXPECT_EQ(rt::trim(broker("V100", "ORT").asString()), "münchen");
    EXPECT_EQ(rt::trim(broker("V100", "BLZ").asString()), "12345678");
    EXPECT_EQ(rt::rtrim(brokerRaw("V100", "PW")), rt::rtrim(scrambled));
    EXPECT_TRUE(broker("V100", "GEAENDERT").asDate().isEmpty());

    // What the user types is stored, and the row gets today's date when it is left.
    w.TOTOP();
    typeInto("STRASSE", "Lindenweg 3");
    w.DB()->skip(1);
    EXPECT_EQ(rt::trim(broker("V100", "STRASSE").asString()), "Lindenweg 3");
    EXPECT_EQ(broker("V100", "GEAENDERT").asDate(), rt::makeDate(2026, 3, 17));
}

// A character the broker table cannot hold: the box says so once for each thing the user does,
// the record is not left, OK does not close the window, and the typed text stays to be
// corrected; once it is, moving on stores it.
TEST_F(BrokerWindowTest, ARefusedCharacterKeepsTheRecordTheWindowAndTheTypedText) {
    setBroker("V100", {{"STRASSE", rt::Value("Ringstraße 1")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    const std::uint32_t record = w.DB()->recNo();
    const std::string refusal =
        "Das Zeichen „✓“ kann in der Tabelle Vermitt.dbf nicht gespeichert werden. Bitte "
        "ersetzen Sie es.";
    // Each box takes the focus from the field while it is up, as a real one does: that is no
    // leaving of the field to be told about once more.
    gui::Control* street = p.control("STRASSE");
    const auto takeFocus = [&] {
        street->widget()->clearFocus();
        QApplication::processEvents();
    };
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, refusal, takeFocus)
        .expectBox(gui::BoxAnswer::Ok, refusal, takeFocus)
        .expectBox(gui::BoxAnswer::Ok, refusal, takeFocus);
    testsupport::typeInto(p, "STRASSE", "^ARingweg 1 ✓");
    // The next record asked for through the toolbar's command.
    p.SKIPNEXT();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(w.DB()->recNo(), record);
    EXPECT_EQ(rt::trim(shown("STRASSE")), "Ringweg 1 ✓");
    // The window's own first-record command, and OK: told each time, nothing left or closed.
    // (Between two actions of the user the program's loop turns.)
    QApplication::processEvents();
    EXPECT_FALSE(p.goTop());
    ASSERT_EQ(script.shown().size(), 2u);
    QApplication::processEvents();
    p.PSHOK();
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_TRUE(w.frameWidget()->isVisible());
    EXPECT_EQ(w.DB()->recNo(), record);
    EXPECT_EQ(rt::trim(shown("STRASSE")), "Ringweg 1 ✓");
    EXPECT_EQ(rt::trim(broker("V100", "STRASSE").asString()), "Ringstraße 1");

    testsupport::typeKeys(p.control("STRASSE")->widget(), "^ARingweg 1b");
    p.SKIPNEXT();
    EXPECT_EQ(script.shown().size(), 3u);
    EXPECT_NE(w.DB()->recNo(), record);
    EXPECT_EQ(rt::trim(broker("V100", "STRASSE").asString()), "Ringweg 1b");
}

TEST_F(BrokerWindowTest, APasswordIsChangedThroughTheMaskAndStoredScrambled) {
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V102");
    openWindow(rt::Value(1));
    SUBVERMITTLER& details = *page().subVermittler();
    EXPECT_EQ(details.control("SLEPW")->text(), "");
    details.PSHPWAENDERN();
    EXPECT_TRUE(details.control("SLEPW")->isEnabled());
    details.control("SLEPW")->setText("Geheim7");
    details.SPEICHERN();
    EXPECT_EQ(rt::rtrim(brokerRaw("V102", "PW")), rt::rtrim(shell::scramblePassword("Geheim7")));
    EXPECT_TRUE(shell::brokerLoginMatches("V102", "geheim7"));
    details.REFRESH();
    EXPECT_EQ(details.control("SLEPW")->text(), brokers::kPasswordMask);
    // The broker without a password cannot log in with an empty one.
    EXPECT_FALSE(shell::brokerLoginMatches("V100", ""));
}

TEST_F(BrokerWindowTest, PanelsFollowTheRecordAndTheirIconsCallThePage) {
    setBroker("V101", {{"FAX", rt::Value("089 1")},
                       {"VART", rt::Value("Handelsvertreter")},
                       {"WV", rt::Value(rt::makeDate(2026, 5, 4))},
                       {"WVGRUND", rt::Value("Verlängerung")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V101");
    openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    SUBVERMITTLER& details = *p.subVermittler();
    SUBKOMMUNIKATIONV& comm = *p.subKommunikation();
    EXPECT_TRUE(details.control("VERWFAX2")->isVisible());
    EXPECT_FALSE(details.control("VERWTEL2A")->isVisible());
    EXPECT_TRUE(details.control("VERWSPR2A")->isVisible());
    EXPECT_EQ(details.control("TXTWVDATUM")->text(), "04.05.2026");
    EXPECT_EQ(details.control("TXTWVGRUND")->text(), "Verlängerung");
    EXPECT_FALSE(comm.isVisible());
    // The corner picture switches to the communication panel.
    gui::MouseEvent at{.position = details.control("BMPSUBWECHSEL")->geometry().origin()};
    at.position.x += 2;
    at.position.y += 2;
    details.MOUSEMOVE(at);
    at.button = gui::MouseButton::Left;
    details.MOUSEBUTTONDOWN(at);
    EXPECT_TRUE(comm.isVisible());
    EXPECT_FALSE(details.isVisible());
    EXPECT_EQ(rt::trim(comm.control("FAX")->text()), "089 1");
    // The fax icon is no link.
    for (const customers::HoverLink& link : comm.hoverLinks()) EXPECT_STRNE(link.action, "PSHFAX");
    EXPECT_EQ(comm.hoverLinks().size(), 7u);
}

TEST_F(BrokerWindowTest, ChangingTheBrokerNumberRewritesWhatTheUserAgreesTo) {
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    const int ofV100 = contractsOf("V100");
    ASSERT_GT(ofV100, 0);
    gui::test::ModalScript script;
    script
        .expectDialog("Vermittlernummer ändern",
                      [](gui::DialogWindow& d) {
                          d.control("SLEVERMITTNR")->setText("V101");
                          d.control<gui::PushButton>("PSHOK")->click();
                          d.control("SLEVERMITTNR")->setText("VH0001");
                          d.control<gui::PushButton>("PSHOK")->click();
                      })
        .expectBox(gui::BoxAnswer::Ok, "Die Vermittlernummer ist bereits vergeben!")
        .expectBox(gui::BoxAnswer::No, "allen bestehenden Adressen")
        .expectBox(gui::BoxAnswer::Yes, "allen bestehenden Verträgen")
        .expectBox(gui::BoxAnswer::No, "Provisionsbelegen")
        .expectBox(gui::BoxAnswer::Ok, "Alle Vermittlernummern wurden angepaßt.");
    p.PSHVERMITTNRAENDERN();
    EXPECT_EQ(rt::trim(shown("VERMITTNR")), "VH0001");
    EXPECT_EQ(rt::trim(broker("VH0001", "NNAME").asString()), "Häberle");
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
    ASSERT_TRUE(contracts.setIndex(file("Vertrag4.ntx")));
    int found = 0;
    for (contracts.seek(rt::Value("VH0001")); !contracts.eof(); contracts.skip(1)) {
        if (rt::trim(contracts.fieldGet("VERMITTLER").asString()) != "VH0001") break;
        ++found;
    }
    EXPECT_EQ(found, ofV100);

    // A broker without an account-manager number: the new one goes to his row only, the
    // customers without one keep theirs empty; no question is asked.
    dbf::DbServer customers;
    ASSERT_TRUE(customers.open(file("Adressen.dbf")));
    int blank = 0;
    for (customers.goTop(); !customers.eof(); customers.skip(1))
        blank += rt::isBlank(customers.fieldGet("BETREUNR").asString());
    customers.close();
    script
        .expectDialog("Betreuernummer ändern",
                      [](gui::DialogWindow& d) {
                          d.control("SLEVERMITTNR")->setText("");
                          d.control<gui::PushButton>("PSHOK")->click();
                          d.control("SLEVERMITTNR")->setText("TEAMNORD01");
                          d.control<gui::PushButton>("PSHOK")->click();
                      })
        .expectBox(gui::BoxAnswer::Ok, "Die Betreuernummer darf nicht leer sein!")
        .expectBox(gui::BoxAnswer::Ok, "Zuweisung beendet!");
    p.PSHBETREUNRAENDERN();
    EXPECT_EQ(rt::trim(broker("VH0001", "BETREUNR").asString()), "TEAMNORD01");
    ASSERT_TRUE(customers.open(file("Adressen.dbf")));
    int stillBlank = 0;
    for (customers.goTop(); !customers.eof(); customers.skip(1))
        stillBlank += rt::isBlank(customers.fieldGet("BETREUNR").asString());
    EXPECT_EQ(stillBlank, blank);
}

TEST_F(BrokerWindowTest, ClosingGeneratesAUniqueAccountManagerNumber) {
    setBroker("V100", {{"VNAME", rt::Value("Anna")},
                       {"NNAME", rt::Value("Bergmann")},
                       {"BETREUNR", rt::Value("AnBergmann")}});
    setBroker("V102", {{"VNAME", rt::Value("Anton")}, {"NNAME", rt::Value("Bergmann")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V102");
    openWindow(rt::Value(1));
    page().PSHOK();
    window_ = nullptr;  // the page closed the window; it is gone with its owner
    EXPECT_EQ(rt::trim(broker("V102", "BETREUNR").asString()), "AnBergmann01");
}

// The panel puts its dates into the record as they are typed: a year typed with a digit missing
// reached the table as the year 202, and an end before the beginning went unasked.
TEST_F(BrokerWindowTest, TheBrokersContractDatesReachTheTableOnlyAsDatesAndInOrder) {
    setBroker("V100", {{"BEGINN", rt::Value(rt::makeDate(2020, 1, 1))},
                       {"ENDE", rt::Value(rt::makeDate(2030, 12, 31))}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    QWidget* end = p.subVermittler()->control("SLEENDE")->widget();
    const char* before = "Das Ende des Vermittlervertrags liegt vor seinem Beginn.";
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Im Datum \"01.03.202\" fehlt eine Ziffer des Jahres.")
        .expectBox(gui::BoxAnswer::No, before)
        .expectBox(gui::BoxAnswer::Yes, before);
    testsupport::typeKeys(end, "^A01.03.202");
    p.PSHOK();
    EXPECT_TRUE(w.frameWidget()->isVisible());
    EXPECT_EQ(broker("V100", "ENDE").asDate(), rt::makeDate(2030, 12, 31));
    testsupport::typeKeys(end, "^A31.12.2019");
    p.PSHOK();
    EXPECT_TRUE(w.frameWidget()->isVisible());
    EXPECT_EQ(broker("V100", "ENDE").asDate(), rt::makeDate(2030, 12, 31));
    p.PSHOK();
    window_ = nullptr;  // the page closed the window; it is gone with its owner
    EXPECT_EQ(broker("V100", "ENDE").asDate(), rt::makeDate(2019, 12, 31));
}

TEST_F(BrokerWindowTest, SerialLetterFilesFromTheLetterCommand) {
    loginAsMaster();
    openWindow(rt::Value(1));
    const std::uint32_t before = window_->DB()->recNo();
    gui::test::ModalScript script;
    script
        .expectDialog("Vermittler",
                      [](gui::DialogWindow& d) {
                          d.control<gui::RadioButton>("RDBALLE")->click();
                          d.control<gui::PushButton>("PSHPREVIEW")->click();
                      })
        .expectBox(gui::BoxAnswer::Ok, "mit insgesamt 4 Datensätzen");
    window_->selectPage("TABNOTIZ");
    window_->DATEITEXTVERARBEITUNG();
    EXPECT_EQ(window_->selectedTab(), "TABVERMITTLER1");
    EXPECT_TRUE(std::filesystem::exists(file("Uber1.txt")));
    EXPECT_EQ(window_->DB()->recNo(), before);
    // With the contracts in front the command does nothing.
    window_->selectPage("TABVERTRAEGE");
    window_->DATEITEXTVERARBEITUNG();
}

TEST_F(BrokerWindowTest, PrintsTheRecordSheetIntoThePreview) {
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V101");
    openWindow(rt::Value(1));
    window_->selectPage("TABNOTIZ");
    int pages = 0;
    std::string caption;
    gui::test::ModalScript script;
    script
        .expectDialog("Druckauswahl Vermittler",
                      [](gui::DialogWindow& d) {
                          d.control<gui::CheckBox>("CHKVERMITTLER")->setChecked(true);
                          d.control<gui::PushButton>("PSHPREVIEW")->click();
                      })
        .expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
            caption = d.caption();
            pages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
            d.close();
        });
    window_->DATENSATZDRUCKEN();
    EXPECT_EQ(window_->selectedTab(), "TABVERMITTLER1");
    EXPECT_GE(pages, 1);
    EXPECT_FALSE(caption.empty());
    // A choice closed without its buttons prints nothing.
    script.expectDialog("Druckauswahl Vermittler", [](gui::DialogWindow& d) { d.close(); });
    window_->DATENSATZDRUCKEN();
}

TEST_F(BrokerWindowTest, TheInfoPanelShowsTheBrokersFiguresInTheDisplayCurrency) {
    append("Vertrag.dbf", {{"VERMITTLER", rt::Value("V102")},
                           {"VERTRAG", rt::Value("Storno")},
                           {"ZAHLWEISE", rt::Value("1/1")},
                           {"WAEHRUNG", rt::Value("DEM")},
                           {"JAHRNETTO", rt::Value(1955.83)}});
    WAEHRUNGSANZEIGE = "EURO";
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V102");
    openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    SUBINFOV& info = *p.subInfo();
    EXPECT_EQ(info.control("TXTSTORNOVORDM")->text(), "---");
    EXPECT_EQ(p.control("CHKINFOV")->text(), "Vertragsinfo - Ein");
    p.INFOAKTIV();
    EXPECT_TRUE(brokers::brokerInfoSwitch());
    EXPECT_EQ(p.control("CHKINFOV")->text(), "Vertragsinfo - Aus");
    const brokers::BrokerTotals expected =
        brokers::brokerTotals(folder_, "V102", customers::DisplayCurrency{"EURO"});
    EXPECT_GE(expected.cancelled, 1);
    EXPECT_EQ(info.control("TXTANZAHLSTORNOVOR")->text(), std::to_string(expected.cancelled));
    EXPECT_EQ(info.control("TXTSTORNOVORDM")->text().substr(0, 4), "EUR ");
    // 1955,83 DM are 1000,00 EUR: with the thousands point, as every amount is shown.
    EXPECT_GE(expected.cancelledNet, 1000.0);
    EXPECT_EQ(info.control("TXTSTORNOVORDM")->text(),
              "EUR " + rt::germanAmount(expected.cancelledNet));
    WAEHRUNGSANZEIGE = "ATS";
    info.REFRESHINFOANZEIGE("V102");
    EXPECT_EQ(info.control("TXTSTORNOVORDM")->text().substr(0, 4), "ATS ");
    p.INFOPASSIV();
    EXPECT_EQ(info.control("TXTJNETTODM")->text(), "---");
}

// The broker table could not be read: the window says so and its fields take no typing.
TEST_F(BrokerWindowTest, AnUnreadBrokerTableIsSaidAndTakesNoTyping) {
    loginAsMaster();
    std::filesystem::resize_file(file("Vermitt.dbf"), 10);
    const rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Die Datei Vermitt.dbf konnte nicht gelesen werden.");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    EXPECT_TRUE(w.tableUnread());
    EXPECT_TRUE(page().control<gui::SingleLineEdit>("NNAME")->isReadOnly());
    closeWindow();  // reads the broker list again, which fails as quietly
    rt::setErrorHandler(previous);
}

TEST_F(BrokerWindowTest, DeletingAndCreatingBrokers) {
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V101");
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Den Vermittler Frau Vogt (V101      )  löschen ?");
    w.DATENSATZLOESCHEN();
    EXPECT_EQ(script.shown().back().onReturn, gui::BoxAnswer::No);
    EXPECT_EQ(w.DB()->countVisible(), 3u);
    // A number the table cannot hold is said in the number dialog: no broker without it.
    script
        .expectDialog("neuen Vermittler anlegen",
                      [](gui::DialogWindow& d) {
                          d.control("SLEVERMITTNR")->setText("V2✓");
                          d.control<gui::PushButton>("PSHOK")->click();
                          EXPECT_FALSE(d.isEnded());
                          d.control("SLEVERMITTNR")->setText("V200");
                          d.control<gui::PushButton>("PSHOK")->click();
                      })
        .expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle Vermitt.dbf");
    const std::uint32_t records = w.DB()->lastRec();
    w.DATENSATZNEU();
    EXPECT_EQ(w.DB()->lastRec(), records + 1);
    EXPECT_EQ(rt::trim(shown("VERMITTNR")), "V200");
    EXPECT_EQ(rt::trim(broker("V200", "ANREDE").asString()), "Herr");
    EXPECT_EQ(broker("V200", "ANGELEGT").asDate(), rt::makeDate(2026, 3, 17));
}

// The broker page with its info panel switched on, as build/screenshots/ keeps it: the broker's
// record in the fields, the info panel beside them.
TEST_F(BrokerWindowTest, TheBrokerPageShowsTheRecordWithTheInfoPanel) {
    setBroker("V100", {{"TELEFONA", rt::Value("089 123456")},
                       {"VERMEMAIL1", rt::Value("joerg.haeberle@beispiel.de")},
                       {"BANK", rt::Value("Musterbank München")},
                       {"VART", rt::Value("Untervermittler")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    p.INFOAKTIV();
    QApplication::processEvents();
    EXPECT_EQ(window_->selectedTab(), "TABVERMITTLER1");
    EXPECT_EQ(p.subVermittler()->control("TXTKOMMUNIKATION")->text(), "089 123456");
    EXPECT_EQ(p.subVermittler()->control("CMBVERTRAGSART")->text(), "Untervermittler");
    EXPECT_EQ(p.control("CHKINFOV")->text(), "Vertragsinfo - Aus");
    EXPECT_TRUE(p.subInfo()->isVisible());
    QWidget* frame = window_->FORMFRAME();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testsupport::screenshot(frame, "broker_window_broker_page"));
}

// Two clerks on one broker: the first has the broker page open and types into a box, the second
// (a table server of its own on the folder) saves another box meanwhile, then the first makes an
// account manager number, which saves the record without leaving it. Both boxes are kept and the
// page shows the second clerk's too; a box both changed keeps what was saved first, and the
// first clerk is told at once, in German, what was not saved.
struct BrokerTwoClerksCase {
    const char* firstBox;
    const char* firstText;
    const char* secondField;
    const char* secondText;
    bool bothChanged;
};

class BrokerTwoClerks : public BrokerWindowTest,
                        public ::testing::WithParamInterface<BrokerTwoClerksCase> {};

TEST_P(BrokerTwoClerks, BothChangesAreKeptAndABoxBothChangedIsToldAtOnce) {
    const BrokerTwoClerksCase& c = GetParam();
    setBroker("V100", {{"VNAME", rt::Value("Anna")},
                       {"NNAME", rt::Value("Bergmann")},
                       {"STRASSE", rt::Value("Ringstraße 1")},
                       {"ORT", rt::Value("München")}});
    loginAsMaster();
    GETSETGLOBAL("VERMITTLERADRESSE", "V100");
    openWindow(rt::Value(1));
    TABVERMITTLER1& p = page();
    ASSERT_EQ(rt::trim(shown("STRASSE")), "Ringstraße 1");

    setBroker("V100", {{c.secondField, rt::Value(std::string(c.secondText))}});
    testsupport::typeInto(p, c.firstBox, std::string("^A") + c.firstText);
    gui::test::ModalScript script;
    if (c.bothChanged) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    p.runCommand("PSHBETREUNRERSTELLEN");
    ASSERT_EQ(script.pending(), 0u);
    if (c.bothChanged) {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find(std::string("\"") + c.firstText + "\""), std::string::npos) << text;
    }

    EXPECT_EQ(rt::trim(broker("V100", "BETREUNR").asString()), "AnBergmann");
    EXPECT_EQ(rt::trim(broker("V100", c.secondField).asString()), c.secondText);
    if (!c.bothChanged) {
        EXPECT_EQ(rt::trim(broker("V100", c.firstBox).asString()), c.firstText);
    }
    // The page shows the record as stored, the other clerk's box among them.
    EXPECT_EQ(rt::trim(shown(c.secondField)), c.secondText);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BrokerTwoClerks,
    ::testing::Values(BrokerTwoClerksCase{"STRASSE", "Lindenweg 3", "ORT", "Augsburg", false},
                      BrokerTwoClerksCase{"ORT", "Freising", "STRASSE", "Am Bach 2", false},
                      BrokerTwoClerksCase{"ORT", "Freising", "ORT", "Augsburg", true}));

}  // namespace
