// Address links: the two rows of a link, found and deleted by the two numbers alone (a renamed
// address keeps links that can still be deleted), from either side; and the link dialog's two
// visits, refusals, deletion and jump, driven through a page over real tables. A link made or
// deleted and killed between its two rows is, after the next start, both rows or neither.

#include "main/customers/addresslinks.h"

#include <memory>

#include "main/customers/dlgverknuepfung.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/customers/custtables.h"
#include "tests/support/failingcommit.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"
#include "tests/support/screenshot.h"

namespace {

using customers::LinkParty;
using custtest::appendRow;
using custtest::column;

class AddressLinks : public ::testing::Test {
protected:
    void SetUp() override {
        // The office's contract table holds the gate of the change a link is.
        tables.build("VERTRAGDBF");
        tables.build("ADRESSVDBF");
        custtest::Tables::open(links, tables.program("AdressV.dbf"), tables.program("AdressV.ntx"));
    }
    int rowCount() { return static_cast<int>(column(links, "ADRESSNR1").size()); }

    custtest::Tables tables;
    dbf::DbServer links;
    const LinkParty a{"200001", "Anna Adler"};
    const LinkParty b{"200002", "Bernd Berger"};
    const LinkParty c{"200003", "Carla Conrad"};
};

TEST_F(AddressLinks, ALinkIsTwoRowsListedFromBothSides) {
    EXPECT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Made);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(customers::linkEntries(links, "200001"),
              std::vector<std::string>{"200002 " + rt::padR("Bernd Berger", 35)});
    EXPECT_EQ(customers::linkEntries(links, "200002"),
              std::vector<std::string>{"200001 " + rt::padR("Anna Adler", 35)});
    EXPECT_TRUE(customers::hasLinks(links, "200002"));
    EXPECT_FALSE(customers::hasLinks(links, "200003"));
    EXPECT_TRUE(customers::linkEntries(links, "200003").empty());
}

TEST_F(AddressLinks, AKilledLinkIsAfterTheNextStartBothRowsOrNeither) {
    ASSERT_EQ(customers::makeLink(links, a, c), customers::LinkResult::Made);
    links.close();
    const auto state = [&] {
        dbf::DbServer t;
        if (!t.open(tables.program("AdressV.dbf"), true, true)) return std::string("(unreadable)");
        std::string text;
        for (t.goTop(); !t.eof(); t.skip())
            text +=
                rt::trim(t.fieldText("ADRESSNR1")) + ">" + rt::trim(t.fieldText("ADRESSNR2")) + " ";
        return text;
    };
    const auto withLinks = [&](const std::function<bool(dbf::DbServer&)>& act) {
        return [&, act] {
            dbf::DbServer own;
            return own.open(tables.program("AdressV.dbf")) &&
                   own.setIndex(tables.program("AdressV.ntx")) && act(own);
        };
    };
    struct Case {
        const char* what;
        std::function<bool(dbf::DbServer&)> act;
    };
    const Case cases[] = {
        {"made",
         [&](dbf::DbServer& own) {
             return customers::makeLink(own, a, b) == customers::LinkResult::Made;
         }},
        {"deleted",
         [&](dbf::DbServer& own) { return customers::deleteLink(own, "200001", "200003") == 2; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
            tables.folders().programFolder(), {"adressv", "vertrag.dbu"}, withLinks(k.act), state);
        EXPECT_EQ(killedsave::problems(rounds), "");
    }
}

TEST_F(AddressLinks, RefusesTheSameAddressAndAnExistingLinkFromEitherSide) {
    EXPECT_EQ(customers::makeLink(links, a, a), customers::LinkResult::SameAddress);
    ASSERT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Made);
    EXPECT_EQ(customers::makeLink(links, b, a), customers::LinkResult::Exists);
    EXPECT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Exists);
    EXPECT_EQ(rowCount(), 2);
}

// The rows carry the names of the time of linking; matching by name made links of a renamed
// address undeletable and let a second link appear beside the first.
TEST_F(AddressLinks, ARenamedAddressKeepsOneLinkThatDeletesFromEitherSide) {
    ASSERT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Made);
    const LinkParty renamed{"200001", "Anna Adler-Ziegler"};
    EXPECT_EQ(customers::makeLink(links, b, renamed), customers::LinkResult::Exists);
    EXPECT_EQ(customers::deleteLink(links, "200002", "200001"), 2);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(customers::hasLinks(links, "200001"));
}

// A name longer than the link's field is listed shortened, marked "..." where the list shows
// it, and the link still links and unlinks by the numbers.
TEST_F(AddressLinks, ANameLongerThanTheFieldIsShortenedVisiblyAndStillLinksAndUnlinks) {
    const LinkParty longName{"200004", std::string(44, 'x')};
    ASSERT_EQ(customers::makeLink(links, longName, a), customers::LinkResult::Made);
    EXPECT_EQ(customers::linkEntries(links, "200001"),
              std::vector<std::string>{"200004 " + std::string(32, 'x') + "..."});
    EXPECT_EQ(customers::makeLink(links, a, longName), customers::LinkResult::Exists);
    EXPECT_EQ(customers::deleteLink(links, "200004", "200001"), 2);
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(AddressLinks, DeletingALinkLeavesTheOthersAndAHalfLinkGoesQuietly) {
    ASSERT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Made);
    ASSERT_EQ(customers::makeLink(links, a, c), customers::LinkResult::Made);
    // One row of the a-c link is lost elsewhere: the other still goes.
    links.goTo(customers::linkRows(links, "200003", "200001").at(0));
    links.deleteRecord();
    links.commit();
    EXPECT_EQ(customers::deleteLink(links, "200001", "200003"), 1);
    EXPECT_EQ(customers::linkEntries(links, "200001").size(), 1u);
    EXPECT_EQ(customers::deleteLink(links, "200001", "200003"), 0);
}

TEST_F(AddressLinks, DeletingAnAddressTakesEveryLinkOnBothSides) {
    for (int i = 0; i < 6; ++i) {
        const LinkParty other{std::to_string(200010 + i), "Person " + std::to_string(i)};
        ASSERT_EQ(i % 2 == 0 ? customers::makeLink(links, a, other)
                             : customers::makeLink(links, other, a),
                  customers::LinkResult::Made);
    }
    ASSERT_EQ(customers::makeLink(links, b, c), customers::LinkResult::Made);
    EXPECT_EQ(customers::deleteLinksOf(links, "200001"), 12);
    EXPECT_EQ(column(links, "ADRESSNR1"), (std::vector<std::string>{"200002", "200003"}));
}

TEST(AddressText, NumberAndNameTextOfTheText) {
    const LinkParty p = customers::partyOf("200007 Hans " + std::string(50, 'M'));
    EXPECT_EQ(p.number, "200007");
    EXPECT_EQ(p.name, "Hans " + std::string(40, 'M'));
}

// --- the dialog ---------------------------------------------------------------------------------

// The address page as the dialog sees it: the customer window's address server and the
// remembered Adresse1.
class LinkPage : public gui::DataWindow, public customers::LinkMemory {
public:
    std::string CVERKNUEPFUNG() const override { return remembered; }
    void CVERKNUEPFUNG(std::string text) override { remembered = std::move(text); }
    dbf::DbServer* SERVER() const override { return server(); }
    std::string remembered;
};

class LinkDialog : public AddressLinks {
protected:
    void SetUp() override {
        AddressLinks::SetUp();
        tables.build("ADRESSENDBF");
        custtest::Tables::open(addresses, tables.address("Adressen.dbf"),
                               tables.address("Adressnr.ntx"));
        addresses.goTop();
        addresses.fieldPut("VNAME", rt::Value("Anna"));
        addresses.fieldPut("NNAME", rt::Value("Adler"));
        addresses.commit();
        appendRow(addresses, {{"ADRESSNR", "200002"}, {"VNAME", "Bernd"}, {"NNAME", "Berger"}});
        page.use(&addresses);
        goTo("200001");
    }
    void TearDown() override { page.use(nullptr); }
    void goTo(const std::string& nr) { ASSERT_TRUE(addresses.seek(rt::Value(nr))); }
    static void press(gui::DialogWindow& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }
    static gui::ListBox& list(gui::DialogWindow& d) { return *d.control<gui::ListBox>("LST1"); }

    dbf::DbServer addresses;
    LinkPage page;
};

TEST_F(LinkDialog, TwoVisitsLinkTheAddressesAndTheListShowsTheAddressInFront) {
    gui::test::ModalScript script;
    script.expectDialog("DLGVERKNUEPFUNG", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Verknüpfungen");
        EXPECT_EQ(d.control("TXTSPEICHER1")->text(), "200001 Anna Adler");
        EXPECT_EQ(d.control("TXTSPEICHER2")->text(), "<leer>");
        EXPECT_EQ(list(d).itemCount(), 0);
        press(d, "PSHABSCHLUß");  // step 1: closes, Adresse1 stays remembered
    });
    customers::PSHVERKNUEPFUNG(page, links);
    EXPECT_EQ(page.remembered, "200001 Anna Adler");

    goTo("200002");
    script.expectDialog("DLGVERKNUEPFUNG", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("TXTSPEICHER1")->text(), "200001 Anna Adler");
        EXPECT_EQ(d.control("TXTSPEICHER2")->text(), "200002 Bernd Berger");
        EXPECT_EQ(d.control("MLE1")->text(),
                  "Die Adresse1  und die Adress2  sind für die Verknüpfung gespeichert. Drücken "
                  "Sie nun die Taste  'Übernehmen/Schließen'.");
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "links_dialog"));
        press(d, "PSHABSCHLUß");
        EXPECT_EQ(list(d).itemCount(), 1);  // rebuilt before the box
    });
    script.expectBox(gui::BoxAnswer::Ok, "Die Verknüpfung ist hergestellt!");
    customers::PSHVERKNUEPFUNG(page, links);
    EXPECT_EQ(page.remembered, "");
    EXPECT_EQ(script.shown().back().title, "QUENDOR");
    EXPECT_EQ(customers::linkEntries(links, "200001").size(), 1u);
    EXPECT_EQ(customers::linkEntries(links, "200002").size(), 1u);
}

TEST_F(LinkDialog, RefusalsKeepTheDialogOpenAndAdresse1Remembered) {
    page.remembered = "200001 Anna Adler";
    gui::test::ModalScript script;
    script.expectDialog("DLGVERKNUEPFUNG", [](gui::DialogWindow& d) {
        press(d, "PSHABSCHLUß");
        EXPECT_FALSE(d.isEnded());
        press(d, "PSHLOESCHEN");
        EXPECT_FALSE(d.isEnded());
        press(d, "PSHVERWERFEN2");
    });
    script.expectBox(gui::BoxAnswer::Ok,
                     "Die Verknüpfung ist auf sich selbst bezogen - wählen Sie zuerst eine 2. "
                     "Adresse!");
    script.expectBox(gui::BoxAnswer::Ok, "Bitte zuerst eine bestehende Verknüpfung auswählen!");
    customers::PSHVERKNUEPFUNG(page, links);
    EXPECT_EQ(page.remembered, "200001 Anna Adler");
    EXPECT_EQ(rowCount(), 0);
}

// A link that cannot be stored whole: its making fails at the change's commit point (as on a full
// disk) after both rows were written, or another workstation holds the second row of a link the
// clerk deletes. Neither row changes, the dialog stays open with the list as stored, and the
// clerk is told that nothing was stored (and which record was held).
TEST_F(LinkDialog, ALinkThatCannotBeStoredWholeChangesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        bool deletion;  // else the link is made, the commit point failing
        const char* notStored;
        int rows;  // the link's rows before and after
    };
    const Case cases[] = {
        {"deleted, its second row held elsewhere", true, "Die Verknüpfung wurde nicht gelöscht.",
         2},
        {"made, the commit point failing", false, "Die Verknüpfung wurde nicht hergestellt.", 0},
    };
    const testsupport::DefaultAnswers answers;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<testsupport::RecordHeldElsewhere> other;
        std::string held;
        testsupport::FailingCommitPoint failing;
        if (k.deletion) {
            ASSERT_EQ(customers::makeLink(links, a, b), customers::LinkResult::Made);
            links.unlock();  // the append's own lock, which a window gives back as it moves on
            const std::uint32_t back = customers::linkRows(links, "200002", "200001").at(0);
            other = std::make_unique<testsupport::RecordHeldElsewhere>(
                tables.program("AdressV.dbf"), back);
            ASSERT_TRUE(other->held());
            held = "Satz " + std::to_string(back) + " der Tabelle „AdressV.dbf“";
        } else {
            page.remembered = "200002 Bernd Berger";
            dbf::dbSettings().fileSystem = &failing;
        }
        gui::test::ModalScript script;
        script.expectDialog("DLGVERKNUEPFUNG", [&](gui::DialogWindow& d) {
            if (k.deletion) {
                ASSERT_EQ(list(d).itemCount(), 1);
                list(d).chooseItem(0);
                press(d, "PSHLOESCHEN");
            } else {
                press(d, "PSHABSCHLUß");
            }
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(list(d).itemCount(), k.rows / 2);
            press(d, "PSHVERWERFEN1");
        });
        script.expectBox(gui::BoxAnswer::Ok, k.notStored);
        customers::PSHVERKNUEPFUNG(page, links);
        dbf::dbSettings().fileSystem = nullptr;
        EXPECT_EQ(script.pending(), 0u) << "the clerk was not told";
        const std::string told = script.shown().empty() ? "" : script.shown().back().text;
        EXPECT_NE(told.find(held), std::string::npos) << told;
        EXPECT_EQ(rowCount(), k.rows);
        if (k.deletion) {
            // Once the other lets go, the same deletion goes through.
            other->letGo();
            EXPECT_EQ(customers::deleteLink(links, "200001", "200002"), 2);
        }
    }
}

TEST_F(LinkDialog, DeletingFromTheOtherSideAndFollowingALink) {
    ASSERT_EQ(customers::makeLink(links, {"200001", "Anna Adler"}, {"200002", "Bernd Berger"}),
              customers::LinkResult::Made);
    goTo("200002");
    gui::test::ModalScript script;
    script.expectDialog("DLGVERKNUEPFUNG", [](gui::DialogWindow& d) {
        ASSERT_EQ(list(d).itemCount(), 1);
        list(d).chooseItem(0);
        press(d, "PSHLOESCHEN");
        EXPECT_EQ(list(d).itemCount(), 0);
        press(d, "PSHVERWERFEN1");  // forgets the Adresse1 this visit remembered
    });
    customers::PSHVERKNUEPFUNG(page, links);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(page.remembered, "");

    ASSERT_EQ(customers::makeLink(links, {"200002", "Bernd Berger"}, {"200001", "Anna Adler"}),
              customers::LinkResult::Made);
    script.expectDialog("DLGVERKNUEPFUNG", [](gui::DialogWindow& d) {
        list(d).doubleClickItem(0);
        EXPECT_TRUE(d.isEnded());
    });
    customers::PSHVERKNUEPFUNG(page, links);
    EXPECT_EQ(rt::trim(addresses.fieldText("ADRESSNR")), "200001");
    EXPECT_EQ(page.remembered, "");
}

}  // namespace
