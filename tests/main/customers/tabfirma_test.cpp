// The firm page over real tables: enabled with its title for a firm and disabled for a person,
// the contact grid scoped to the customer in front, AdressG.dbf opened once however often the
// page is shown, and the managing-directors dialog creating, browsing, editing and deleting
// contacts, with the list GF rebuilt after "Schließen" and left alone after the close box.

#include "main/customers/tabfirma.h"

#include <QTableView>

#include "framework/dbowner.h"
#include "framework/dlgdatentabelle.h"
#include "framework/editclasses.h"
#include "framework/tabstandard.h"
#include "main/customers/dlgfirmaneu.h"
#include "main/customers/managingdirectors.h"
#include "main/customers/subfirma.h"
#include "main/shell/globalstore.h"
#include "main/shell/shellpictures.h"
#include "platform/grid/browser.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/customers/custtables.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using custtest::appendRow;
using custtest::column;

// The customer window as the page sees it: the owner of the address server.
class Host : public gui::Window, public fw::DbOwner {
public:
    explicit Host(dbf::DbServer* db) : db_(db) {}
    dbf::DbServer* DB() const override { return db_; }

private:
    dbf::DbServer* db_;
};

// A picture edit's text without the blanks the picture pads it with.
std::string shown(gui::Window& w, const char* name) {
    return rt::trim(w.control(name)->text());
}

std::vector<std::string> texts(const rt::Value& list) {
    std::vector<std::string> out;
    if (list.isArray())
        for (const rt::Value& v : *list.asArray()) out.push_back(v.asString());
    return out;
}

class FirmPage : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerEditClasses();
        shell::registerShellPictures();
        shell::resetGlobalStores();
        for (const char* b :
             {"ADRESSENDBF", "ADRESSGDBF", "TABRFORMDBF", "TABTITELDBF", "TABFUNKDBF"})
            tables.build(b);
        custtest::Tables::open(addresses, tables.address("Adressen.dbf"),
                               tables.address("Adressnr.ntx"));
        appendRow(addresses, {{"ADRESSNR", "200002"},
                              {"ANREDE", "Firma"},
                              {"VNAME", "Bau GmbH"},
                              {"UMSATZ", "500000"}});
        appendRow(addresses, {{"ADRESSNR", "200003"}, {"ANREDE", "Herr"}, {"NNAME", "Conrad"}});
        appendRow(addresses, {{"ADRESSNR", "200005"}, {"ANREDE", "Firma"}, {"VNAME", "Neu AG"}});
        dbf::DbServer g;
        custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
        appendRow(
            g, {{"ADRESSNR", "200002"}, {"ANREDE", "Herr"}, {"VNAME", "Otto"}, {"NNAME", "Eins"}});
        appendRow(g, {{"ADRESSNR", "200003"}, {"NNAME", "Fremd"}});
        appendRow(g, {{"ADRESSNR", "200002"},
                      {"ANREDE", "Frau"},
                      {"TITEL", "Dr."},
                      {"VNAME", "Ute"},
                      {"NNAME", "Zwei"},
                      {"WAHL", "T"}});
        goTo("200002");
        page = new customers::TABFIRMA(&host, tables.folders());
    }
    void TearDown() override { delete page; }
    void goTo(const std::string& nr) { ASSERT_TRUE(addresses.seek(rt::Value(nr))); }
    int gridRows() {
        page->EXPOSE();
        return page->contactList().BROWSER().rowCount();
    }
    static void press(gui::Window& w, const char* button) {
        w.control<gui::PushButton>(button)->click();
    }

    custtest::Tables tables;
    dbf::DbServer addresses;
    Host host{&addresses};
    customers::TABFIRMA* page = nullptr;
};

TEST_F(FirmPage, AFirmIsEnabledWithItsContactsAndAPersonIsDisabled) {
    page->show();
    EXPECT_EQ(page->control("TXT1")->text(), "Firma Bau GmbH");
    EXPECT_EQ(page->control("UMSATZ")->text().find("500000") != std::string::npos, true);
    EXPECT_TRUE(page->control("PSHGF")->isEnabled());
    EXPECT_EQ(gridRows(), 2);
    // The grid's headings are the words the contact dialog and the address page use.
    const QTableView* grid = page->contactList().BROWSER().view();
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> headings;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headings.push_back(grid->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(headings,
              (std::vector<std::string>{"Anrede", "Titel", "Vorname", "Nachname", "Funktion",
                                        "Geb.-Datum", "Kunden-Nr.", "Anspr.partner"}));
    host.setClientSize(page->clientSize());
    host.show();
    EXPECT_TRUE(testsupport::screenshot(page->surface(), "customer_firm_page"));

    goTo("200003");
    EXPECT_EQ(page->control("TXT1")->text(), "");
    EXPECT_FALSE(page->control("PSHGF")->isEnabled());
    EXPECT_FALSE(page->control("PSHRECHTSFORM")->isEnabled());
    EXPECT_FALSE(page->control("RECHTSFORM")->isEnabled());
    EXPECT_EQ(gridRows(), 1);

    goTo("200005");
    EXPECT_EQ(page->control("TXT1")->text(), "Firma Neu AG");
    EXPECT_TRUE(page->control("MAFEST")->isEnabled());
    EXPECT_EQ(gridRows(), 0);
}

// The page opened a new AdressG.dbf and a new relation on every showing and never closed the
// old ones.
TEST_F(FirmPage, ShowingThePageAgainKeepsItsOneContactTable) {
    for (int i = 0; i < 3; ++i) {
        page->show();
        page->hide();
    }
    page->show();
    EXPECT_EQ(page->contactOpens(), 1);
    EXPECT_EQ(gridRows(), 2);
}

TEST_F(FirmPage, NewContactAfterSchliessenRebuildsTheList) {
    goTo("200005");
    page->show();
    gui::test::ModalScript script;
    script.expectDialog("DLGFIRMANEU", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Ansprechpartner");
        EXPECT_FALSE(d.control("SLEVNAME")->isEnabled());
        EXPECT_FALSE(d.control("PSHTITEL")->isEnabled());
        press(d, "PSHNEU");
        EXPECT_TRUE(d.control("SLEVNAME")->isEnabled());
        d.control("CMBANREDE")->setText("Frau");
        d.control("SLEVNAME")->setText("Erika");
        d.control("SLENNAME")->setText("Muster");
        // A function longer than the row's 20 characters is refused naming its box, never cut.
        d.control("CMBFUNKTION")->setText("Geschäftsführerin der Gesellschaft");
        {
            gui::test::ModalScript boxes;
            boxes.expectBox(gui::BoxAnswer::Ok,
                            "Der Text im Feld „Funktion“ ist zu lang: er hat 34 Zeichen.");
            press(d, "PSHOK");
        }
        EXPECT_FALSE(d.isEnded());
        d.control("CMBFUNKTION")->setText("Geschäftsführerin");
        press(d, "PSHOK");
    });
    page->PSHGF();
    dbf::DbServer g;
    custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
    ASSERT_TRUE(g.seek(rt::Value("200005")));
    EXPECT_EQ(rt::trim(g.fieldText("NNAME")), "Muster");
    EXPECT_EQ(rt::trim(g.fieldText("FUNKTION")), "Geschäftsführerin");
    EXPECT_EQ(texts(GETSETGLOBAL("GF")), (std::vector<std::string>{" 200005" + std::string(50, ' '),
                                                                   " 200005Frau Erika Muster"}));
}

TEST_F(FirmPage, BrowsingSavesEditsAndTheCloseBoxKeepsTheOldList) {
    page->show();
    GETSETGLOBAL("GF", customers::managingDirectorsList(*page->OADRESSG(), "200002"));
    EXPECT_EQ(texts(GETSETGLOBAL("GF")),
              (std::vector<std::string>{" 200002" + std::string(50, ' '), " 200002Herr Otto Eins",
                                        "X200002Frau Dr. Ute Zwei"}));
    gui::test::ModalScript script;
    script.expectDialog("DLGFIRMANEU", [](gui::DialogWindow& d) {
        EXPECT_EQ(shown(d, "SLENNAME"), "Eins");
        press(d, "PSHRUECK");  // on the first row: stays
        EXPECT_EQ(shown(d, "SLENNAME"), "Eins");
        d.control("SLEVNAME")->setText("Otto-Karl");
        press(d, "PSHVOR");
        EXPECT_EQ(shown(d, "SLENNAME"), "Zwei");
        press(d, "PSHVOR");  // on the last row: stays
        EXPECT_EQ(shown(d, "SLENNAME"), "Zwei");
        press(d, "PSHLOESCHEN");
        EXPECT_EQ(shown(d, "SLENNAME"), "Eins");
        press(d, "PSHGOBOTTOM");
        EXPECT_EQ(shown(d, "SLEVNAME"), "Otto-Karl");
        d.control("SLENNAME")->setText("Verworfen");
        d.close();  // the close box: the shown edit is lost
    });
    page->PSHGF();
    EXPECT_EQ(texts(GETSETGLOBAL("GF")).size(), 3u);  // not rebuilt
    dbf::DbServer g;
    custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
    g.setFilter("ADRESSNR = '200002'");
    EXPECT_EQ(column(g, "NNAME"), std::vector<std::string>{"Eins"});
    EXPECT_EQ(column(g, "VNAME"), std::vector<std::string>{"Otto-Karl"});
}

// The dialog reads the birth date's text itself: one that is no date was stored as the empty
// date without a word.
TEST_F(FirmPage, ABirthDateThatIsNoDateKeepsTheDialogOnItsRow) {
    page->show();
    const char* notice = "Das Datum \"31.02.1970\" gibt es nicht.";
    gui::test::ModalScript script;
    script.expectDialog("DLGFIRMANEU", [](gui::DialogWindow& d) {
        EXPECT_EQ(shown(d, "SLENNAME"), "Eins");
        testsupport::typeInto(d, "SLEGEBDAT", "^A31.02.1970");
        press(d, "PSHVOR");
        EXPECT_EQ(shown(d, "SLENNAME"), "Eins");
        EXPECT_EQ(d.control("SLEGEBDAT")->text(), "31.02.1970");
        press(d, "PSHOK");
        EXPECT_FALSE(d.isEnded());
        testsupport::typeInto(d, "SLEGEBDAT", "^A12.05.1970");
        press(d, "PSHOK");
        EXPECT_TRUE(d.isEnded());
    });
    script.expectBox(gui::BoxAnswer::Ok, notice).expectBox(gui::BoxAnswer::Ok, notice);
    page->PSHGF();
    dbf::DbServer g;
    custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
    g.setFilter("ADRESSNR = '200002' .AND. NNAME = 'Eins'");
    g.goTop();
    ASSERT_FALSE(g.eof());
    EXPECT_EQ(g.fieldGet("GEBDAT").asDate(), rt::makeDate(1970, 5, 12));
}

TEST_F(FirmPage, LeavingANameBoxOnNoRowAsksForNeuFirst) {
    goTo("200005");
    page->show();
    customers::DLGFIRMANEU d(page, *page->OADRESSG(), "200005", tables.folders());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Zum Anlegen eines neuen Geschäftsführers bitte zuerst auf 'NEU' drücken!");
    d.EDITFOCUSCHANGE({d.control("SLENNAME"), false});
    d.EDITFOCUSCHANGE({d.control("CMBTITEL"), false});
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(FirmPage, LegalFormsMaintainedFromThePageAndThePageRegisteredByName) {
    customers::registerFirmClasses();
    EXPECT_TRUE(fw::isPageClassRegistered("TabFirma"));
    auto* box = page->control<gui::ComboBox>("RECHTSFORM");
    EXPECT_EQ(box->itemCount(), 1);  // the blank entry of an empty table
    press(*page, "PSHRECHTSFORM");
    fw::DLGDATENTABELLE* dialog = nullptr;
    for (gui::Window* w : page->children())
        if (auto* d = dynamic_cast<fw::DLGDATENTABELLE*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->PSHNEU();
    dialog->control("SLEEINGABE")->setText("GmbH & Co. KG");
    dialog->PSHOK();
    dialog->PSHOK();  // RECHTSFORMREFRESH on the page
    ASSERT_EQ(box->itemCount(), 2);
    EXPECT_GE(box->findItem("GmbH & Co. KG"), 0);
}

// Two clerks have the same contact person of the firm open, each in the dialog of a program of
// their own (a table server each), and each saves another box: both are kept. A box both
// changed keeps what was saved first, and the later clerk is told in German what was not saved.
struct TwoClerksCase {
    const char* firstBox;
    const char* firstText;
    const char* secondBox;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class FirmContactTwoClerks : public FirmPage,
                             public ::testing::WithParamInterface<TwoClerksCase> {};

TEST_P(FirmContactTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const TwoClerksCase& c = GetParam();
    page->show();
    dbf::DbServer otherContacts;
    custtest::Tables::open(otherContacts, tables.program("AdressG.dbf"),
                           tables.program("AdressG.ntx"));
    customers::DLGFIRMANEU other(&host, otherContacts, "200002", tables.folders());
    ASSERT_EQ(shown(other, "SLENNAME"), "Eins");

    gui::test::ModalScript script;
    script.expectDialog("DLGFIRMANEU", [&c](gui::DialogWindow& d) {
        ASSERT_EQ(shown(d, "SLENNAME"), "Eins");
        d.control(c.firstBox)->setText(c.firstText);
        press(d, "PSHOK");
    });
    page->PSHGF();
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "Ansprechpartner");
    other.control(c.secondBox)->setText(c.secondText);
    press(other, "PSHOK");
    ASSERT_EQ(script.pending(), 0u);
    if (c.lostLine != nullptr) {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find("anderen Arbeitsplatz"), std::string::npos) << text;
        EXPECT_NE(text.find(c.lostLine), std::string::npos) << text;
    }

    dbf::DbServer g;
    custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
    ASSERT_TRUE(g.seek(rt::Value(std::string("200002"))));
    const auto field = [](const char* box) { return std::string(box).substr(3); };
    EXPECT_EQ(rt::trim(g.fieldText(field(c.firstBox))), c.firstText);
    if (c.lostLine == nullptr) {
        EXPECT_EQ(rt::trim(g.fieldText(field(c.secondBox))), c.secondText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FirmContactTwoClerks,
    ::testing::Values(TwoClerksCase{"SLEVNAME", "Otto-Karl", "CMBFUNKTION", "Prokurist", nullptr},
                      TwoClerksCase{"CMBTITEL", "Dr.", "SLENNAME", "Eins-Meier", nullptr},
                      TwoClerksCase{"SLENNAME", "Einsmann", "SLENNAME", "Einser",
                                    "Nachname: \"Einser\""}));

}  // namespace
