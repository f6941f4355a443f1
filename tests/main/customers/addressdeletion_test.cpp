// Deleting an address over real tables: refused while a contract exists, the last address of a
// young table kept, nothing done on "Nein", and on "Ja" the record and every row of its
// number in the links (both sides), the contact persons and the companion table gone, while the
// rows of other addresses stay. In selection mode the real record goes with the copy. A deletion
// killed at any of its writes is, after the next start, all of it or none of it.

#include "main/customers/addressdeletion.h"

#include <fstream>

#include "main/customers/addresslinks.h"
#include "platform/gui/modalscript.h"
#include "tests/main/customers/custtables.h"
#include "tests/support/killedsave.h"

namespace {

using customers::DeleteOutcome;
using custtest::appendRow;
using custtest::column;

// Works on real tables built anew for the test. The address table already holds 200001 after the
// build, which is why that number turns up in tests that do not add it. A test puts addresses on a
// record with goTo, tells the script which box to expect and then calls remove; contact persons
// and contracts are reached through servers of their own, opened for a short time.
class AddressDeletion : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* b : {"ADRESSENDBF", "ADRESSVDBF", "ADRESSGDBF", "VERTRAGDBF"})
            tables.build(b);
        custtest::Tables::open(addresses, tables.address("Adressen.dbf"),
                               tables.address("Adressnr.ntx"));
        custtest::Tables::open(links, tables.program("AdressV.dbf"), tables.program("AdressV.ntx"));
    }
    void addAddress(const std::string& nr, const std::string& anrede, const std::string& name) {
        appendRow(addresses, {{"ADRESSNR", nr}, {"ANREDE", anrede}, {"NNAME", name}});
    }
    // The server lives for this call, so the contact table is not held open by the test when the
    // deletion needs it.
    void addContacts(const std::string& nr, int count) {
        dbf::DbServer g;
        custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
        for (int i = 0; i < count; ++i)
            appendRow(g, {{"ADRESSNR", nr}, {"NNAME", "Kontakt" + std::to_string(i)}});
    }
    // Gives one entry per contact row, so a number with two contacts appears twice and the size
    // counts rows, not addresses.
    std::vector<std::string> contactNumbers() {
        dbf::DbServer g;
        custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
        return column(g, "ADRESSNR");
    }
    // The order of the arguments matters to the tests that want the number on both sides of the
    // link table.
    void link(const std::string& a, const std::string& b) {
        ASSERT_EQ(customers::makeLink(links, {a, "A"}, {b, "B"}), customers::LinkResult::Made);
    }
    // A failed ASSERT leaves this helper and not the calling test, which then goes on with the
    // server wherever the seek left it.
    void goTo(const std::string& nr) { ASSERT_TRUE(addresses.seek(rt::Value(nr))); }
    // Deletes the record on which addresses stands, so goTo comes first, and the expected box must
    // be in the script before the call because it is answered during it.
    DeleteOutcome remove(bool selection = false) {
        return customers::DATENSATZLOESCHEN(nullptr, script, addresses, links, tables.folders(),
                                            selection);
    }

    // Declared first and so destroyed last, after the servers that work on its files.
    custtest::Tables tables;
    dbf::DbServer addresses;
    dbf::DbServer links;
    gui::test::ModalScript script;
};

TEST_F(AddressDeletion, AContractRefusesTheDeletion) {
    addAddress("200002", "Herr", "Berger");
    {
        // The block ends the life of this server before remove looks for contracts.
        dbf::DbServer contracts;
        custtest::Tables::open(contracts, tables.program("Vertrag.dbf"),
                               tables.program("Vertrag.ntx"));
        appendRow(contracts, {{"ADRESSNR", "200002"}, {"NNAME", "Berger"}});
    }
    goTo("200002");
    script.expectBox(gui::BoxAnswer::Ok,
                     "Dieser Kunde hat noch Verträge gespeichert! Löschen Sie zuerst diese!");
    EXPECT_EQ(remove(), DeleteOutcome::HasContracts);
    EXPECT_EQ(script.shown().at(0).title, "QUENDOR");
    // The refusal must leave both records, the built-in 200001 and the new one.
    EXPECT_EQ(column(addresses, "ADRESSNR"), (std::vector<std::string>{"200001", "200002"}));
}

TEST_F(AddressDeletion, TheOnlyAddressOfAYoungTableStaysAndAnOlderOneGoes) {
    // No goTo is needed, as 200001 is the single record of the new table.
    script.expectBox(gui::BoxAnswer::Ok,
                     "Achtung! Mindestens eine Adresse muß in der Datenbank erhalten bleiben!");
    EXPECT_EQ(remove(), DeleteOutcome::LastAddress);
    EXPECT_EQ(script.shown().at(0).title, "Löschen");
    EXPECT_EQ(rt::trim(addresses.fieldText("ADRESSNR")), "200001");

    addAddress("200009", "Frau", "Neu");
    goTo("200001");
    // Leaves 200009 as the one remaining address. Unlike the first case, the table has by now held
    // a second record, and here the deletion is carried out and may leave the table empty.
    addresses.deleteRecord();
    addresses.commit();
    goTo("200009");
    script.expectBox(gui::BoxAnswer::Yes, "Den Versicherungskunden Frau Neu (200009)  löschen ?");
    EXPECT_EQ(remove(), DeleteOutcome::Deleted);
    EXPECT_TRUE(column(addresses, "ADRESSNR").empty());
}

TEST_F(AddressDeletion, NoKeepsEverything) {
    addAddress("200002", "Firma", "Bau GmbH");
    addContacts("200002", 2);
    link("200002", "200001");
    goTo("200002");
    // A part of the message is enough for the script; the full wording is checked in the tests
    // that answer "Ja".
    script.expectBox(gui::BoxAnswer::No, "Bau GmbH");
    EXPECT_EQ(remove(), DeleteOutcome::NotConfirmed);
    EXPECT_EQ(script.shown().at(0).boxKind, gui::BoxKind::Question);
    EXPECT_EQ(script.shown().at(0).buttons, gui::BoxButtons::YesNo);
    // Records, contacts and links are checked separately, since each is in a table of its own and
    // could be lost without the others.
    EXPECT_EQ(column(addresses, "ADRESSNR").size(), 2u);
    EXPECT_EQ(contactNumbers().size(), 2u);
    EXPECT_TRUE(customers::hasLinks(links, "200002"));
}

// The old command deleted four links a side and five companion rows; the rest stayed behind,
// orphaned, for the next address to get the number.
TEST_F(AddressDeletion, YesDeletesTheRecordAndEveryRowOfItsNumber) {
    addAddress("200002", "Firma", "Bau GmbH");
    addAddress("200003", "Herr", "Conrad");
    // Makes six links, for 10 to 15: with the even numbers 200002 is named first, with the odd
    // ones second, so three are made in each direction.
    for (int i = 10; i < 16; ++i) {
        addAddress("2000" + std::to_string(i), "Frau", "L" + std::to_string(i));
        if (i % 2 == 0)
            link("200002", "2000" + std::to_string(i));
        else
            link("2000" + std::to_string(i), "200002");
    }
    // This link and the single contact and companion row of 200003 do not belong to the deleted
    // number. They show that the deletion does not take too much.
    link("200001", "200003");
    addContacts("200002", 7);
    addContacts("200003", 1);
    const std::string companion = tables.address("Adrw.dbf");
    // The companion table is not among those built in SetUp, so the test creates it with its
    // index, and the block below closes it again before the deletion.
    ASSERT_TRUE(dbf::DbServer::create(companion, {{"ADRESSNR", 'C', 6, 0}, {"WERT", 'C', 10, 0}}));
    {
        dbf::DbServer w;
        ASSERT_TRUE(w.open(companion));
        ASSERT_TRUE(w.createIndex(tables.address("Adrwnr.ntx"), "Adressnr"));
        for (int i = 0; i < 7; ++i) appendRow(w, {{"ADRESSNR", "200002"}});
        appendRow(w, {{"ADRESSNR", "200003"}});
    }

    goTo("200002");
    script.expectBox(gui::BoxAnswer::Yes,
                     "Den Versicherungskunden Firma Bau GmbH (200002)  löschen ?");
    EXPECT_EQ(remove(), DeleteOutcome::Deleted);
    EXPECT_EQ(rt::trim(addresses.fieldText("ADRESSNR")), "200003");  // the next address is shown
    // This seek moves the server, so the check of the address shown after the deletion has to
    // stand before it.
    EXPECT_FALSE(addresses.seek(rt::Value("200002")));
    EXPECT_FALSE(customers::hasLinks(links, "200002"));
    // Looks from the other end as well: a link row left behind would still show up at the partner.
    for (int i = 10; i < 16; ++i)
        EXPECT_FALSE(customers::hasLinks(links, "2000" + std::to_string(i)));
    // The entry left is the link with 200001.
    EXPECT_EQ(customers::linkEntries(links, "200003").size(), 1u);
    EXPECT_EQ(contactNumbers(), std::vector<std::string>{"200003"});
    dbf::DbServer w;
    custtest::Tables::open(w, companion, tables.address("Adrwnr.ntx"));
    EXPECT_EQ(column(w, "ADRESSNR"), std::vector<std::string>{"200003"});
}

// 200007 is the highest number, so no record follows it in the index. The server must go back to
// the one before, 200001, and not stay at the end of the file, where there is no record to show.
TEST_F(AddressDeletion, DeletingTheLastInOrderShowsTheNewLast) {
    addAddress("200007", "Herr", "Zander");
    goTo("200007");
    // No text is given here, because the position after the deletion is what this test is about.
    script.expectBox(gui::BoxAnswer::Yes);
    EXPECT_EQ(remove(), DeleteOutcome::Deleted);
    EXPECT_FALSE(addresses.eof());
    EXPECT_EQ(rt::trim(addresses.fieldText("ADRESSNR")), "200001");
}

// The selection copy stands for the customer: deleting it alone told the user the customer was
// deleted while Adressen.dbf kept it.
TEST_F(AddressDeletion, InSelectionModeTheRealRecordGoesWithTheCopy) {
    addAddress("200002", "Herr", "Berger");
    link("200002", "200001");
    addContacts("200002", 1);
    tables.build("ADRTEMPDBF");
    // This server takes the place of addresses in the call. The one of the fixture stays open on
    // Adressen.dbf and serves to check that the real record is gone too.
    dbf::DbServer selection;
    custtest::Tables::open(selection, tables.program("AdrTemp.dbf"),
                           tables.program("AdrTemp1.ntx"));
    appendRow(selection, {{"ADRESSNR", "200002"}, {"ANREDE", "Herr"}, {"NNAME", "Berger"}});
    // The deletion acts on the record in front, so the copy must be found before the call.
    ASSERT_TRUE(selection.seek(rt::Value("200002")));
    script.expectBox(gui::BoxAnswer::Yes, "(200002)");
    EXPECT_EQ(
        customers::DATENSATZLOESCHEN(nullptr, script, selection, links, tables.folders(), true),
        DeleteOutcome::Deleted);
    EXPECT_FALSE(selection.seek(rt::Value("200002")));
    EXPECT_FALSE(addresses.seek(rt::Value("200002")));
    // Asks for the partner, whose one link was the one with the deleted customer.
    EXPECT_FALSE(customers::hasLinks(links, "200001"));
    EXPECT_TRUE(contactNumbers().empty());
}

// The customer with its links, contacts and companion rows, killed at each kind of write of its
// deletion: the next start leaves all of them there or none of them.
TEST_F(AddressDeletion, AKilledDeletionIsAfterTheNextStartWholeOrNotAtAll) {
    // The address folder is the office's, as Tarvik.ini names it.
    std::ofstream(tables.program("Tarvik.ini")) << "[Verzeichnisse]\r\nOrvath=Orvath\r\n";
    addAddress("200002", "Firma", "Bau GmbH");
    addAddress("200003", "Herr", "Conrad");
    link("200002", "200003");
    link("200001", "200002");
    addContacts("200002", 3);
    const std::string companion = tables.address("Adrw.dbf");
    ASSERT_TRUE(dbf::DbServer::create(companion, {{"ADRESSNR", 'C', 6, 0}, {"WERT", 'C', 10, 0}}));
    {
        dbf::DbServer w;
        ASSERT_TRUE(w.open(companion));
        ASSERT_TRUE(w.createIndex(tables.address("Adrwnr.ntx"), "Adressnr"));
        for (int i = 0; i < 2; ++i) appendRow(w, {{"ADRESSNR", "200002"}});
    }
    // Lists one field of a table as text. A table that cannot be opened gives a marker instead of
    // stopping the test, so the damage appears in the state and differs from a good one.
    const auto numbers = [](const std::string& table, const char* field) {
        dbf::DbServer t;
        if (!t.open(table, true, true)) return std::string("(unreadable)");
        std::string text;
        for (t.goTop(); !t.eof(); t.skip()) text += rt::trim(t.fieldText(field)) + " ";
        return text;
    };
    // Puts the numbers of all four tables into one string, with both sides of the links, so that a
    // half-done deletion differs from the state before and from the state after: for example,
    // 200002 gone from Adressen but still in AdressG.
    const auto state = [&] {
        return "Adressen: " + numbers(tables.address("Adressen.dbf"), "ADRESSNR") +
               "| AdressV: " + numbers(tables.program("AdressV.dbf"), "ADRESSNR1") +
               numbers(tables.program("AdressV.dbf"), "ADRESSNR2") +
               "| AdressG: " + numbers(tables.program("AdressG.dbf"), "ADRESSNR") +
               "| Adrw: " + numbers(companion, "ADRESSNR");
    };
    // The fixture's servers are closed first, because the rounds change these files and open them
    // through servers of their own.
    addresses.close();
    links.close();
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        tables.folders().programFolder(),
        {"adressen.dbf", "adressv.dbf", "adressg.dbf", "adrw.dbf", "vertrag.dbu"},
        [&] {
            // The window's servers, opened over the killing file system.
            dbf::DbServer shown, linked;
            // A table that cannot be opened or a number that is not found ends the round with
            // false, so the deletion is not started on a wrong record.
            if (!shown.open(tables.address("Adressen.dbf")) ||
                !shown.setIndex(tables.address("Adressnr.ntx")) ||
                !shown.seek(rt::Value("200002")) || !linked.open(tables.program("AdressV.dbf")) ||
                !linked.setIndex(tables.program("AdressV.ntx")))
                return false;
            // A driver is made for each run, as its one expected answer is used up by the
            // deletion. Its callback ignores the message it gets; the run is judged by the outcome
            // returned below.
            gui::ScriptedModalDriver yes([](const std::string&) {});
            yes.expectBox(gui::BoxAnswer::Yes);
            return customers::DATENSATZLOESCHEN(nullptr, yes, shown, linked, tables.folders(),
                                                false) == DeleteOutcome::Deleted;
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    // Guards against an empty success: if hardly any write had been hit, the check above would
    // pass without having tested much.
    EXPECT_GT(rounds.killed, 5);
    // As the state holds all the tables, one search shows that the completed deletion left the
    // number in none of them; the state is printed if it fails.
    EXPECT_EQ(rounds.after.find("200002"), std::string::npos) << rounds.after;
}

}  // namespace
