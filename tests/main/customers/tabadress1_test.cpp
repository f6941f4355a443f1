// The address page over real tables: the record lock on display (another server holding it),
// the change date stamped on leaving and on OK, new addresses with their defaults and numbers,
// deleting a person.

#include "main/customers/tabadress1.h"

#include <memory>
#include <vector>

#include "framework/inifile.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"

namespace {

using custtest::CustomerTest;

class AddressPageTest : public CustomerTest {
protected:
    // Another workstation: the record of that number locked through a server of its own.
    std::unique_ptr<dbf::DbServer> lockElsewhere(const std::string& number) {
        auto other = std::make_unique<dbf::DbServer>();
        EXPECT_TRUE(other->open(file("Adressen.dbf")));
        EXPECT_TRUE(other->setIndex(file("Adressnr.ntx")));
        EXPECT_TRUE(other->seek(rt::Value(number)));
        EXPECT_TRUE(other->rlock());
        return other;
    }
    // Appends rows of number and surname to a table of the folder, its indexes kept.
    void appendNamed(const char* table, std::initializer_list<const char*> indexes,
                     std::initializer_list<std::pair<const char*, const char*>> rows) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        for (const char* index : indexes) ASSERT_TRUE(t.setIndex(file(index)));
        for (const auto& [number, name] : rows) {
            ASSERT_TRUE(t.append());
            t.fieldPut("ADRESSNR", rt::Value(number));
            t.fieldPut("NNAME", rt::Value(name));
            ASSERT_TRUE(t.commit());
        }
    }
};

TEST_F(AddressPageTest, PublishesTheCustomerAndLocksTheRecordShown) {
    build(6);
    openWindow();
    EXPECT_EQ(GETSETGLOBAL("DOKAUFRUF").asString(), "K200001");
    const testdata::Customer& c = customers_[0];
    EXPECT_EQ(GETSETGLOBAL("TERMINADRESSE").asString(),
              c.kennz + " 200001 " + c.vname + " " + c.nname);
    EXPECT_EQ(GETSETGLOBAL("DOKNAMENEU").asString(),
              "K200001" + c.vname.substr(0, 1) + c.nname.substr(0, 1) + "2026");
    // Another server cannot lock what the window shows.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Adressen.dbf")));
    other.goTo(1);
    EXPECT_FALSE(other.rlock());
}

TEST_F(AddressPageTest, EveryRecordLockedElsewhereIsShownReadOnlyWithoutABox) {
    build(4);
    std::vector<std::unique_ptr<dbf::DbServer>> others;
    for (const auto& c : customers_) others.push_back(lockElsewhere(c.number));
    gui::test::ModalScript script;
    openWindow();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(page().readOnlyShown());
    EXPECT_EQ(page().control("TXTINFO")->text(), "200001");
    EXPECT_TRUE(page().control<gui::SingleLineEdit>("VNAME")->isReadOnly());
    // Walking on shows each record read-only in turn, never a box.
    window_->runCommand("SKIPNEXT");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200002");
    EXPECT_TRUE(page().readOnlyShown());
    EXPECT_TRUE(script.shown().empty());
    // The record shown is the one the calendar and the documents take, held or not.
    EXPECT_EQ(GETSETGLOBAL("DOKAUFRUF").asString(), "K200002");
    // OK writes nothing into the record it never locked.
    page().PSHOK();
    window_ = nullptr;  // OK closed it
    EXPECT_EQ(field("200002", "VNAME"), customers_[1].vname);
}

TEST_F(AddressPageTest, ChangeDateIsStampedWhenAModifiedRecordIsLeftOrSavedWithOk) {
    build(6);
    openWindow();
    dbf::DbServer& db = *window_->DB();
    const rt::Value before = value("200002", "DATUM2");
    // Moving on without a change leaves the date alone.
    window_->runCommand("SKIPNEXT");
    window_->runCommand("SKIPNEXT");
    EXPECT_EQ(value("200002", "DATUM2").asDate(), before.asDate());
    // A change, then a move: the record left carries today's date.
    db.fieldPut("ORT", rt::Value("Würzburg"));
    window_->runCommand("SKIPNEXT");
    EXPECT_EQ(value("200003", "DATUM2").asDate(), rt::makeDate(2026, 3, 17));
    EXPECT_EQ(field("200003", "ORT"), "Würzburg");
    // A change saved with OK is stamped too.
    db.fieldPut("SONSTIGES", rt::Value("Neu"));
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(value("200004", "DATUM2").asDate(), rt::makeDate(2026, 3, 17));
    EXPECT_EQ(field("200004", "SONSTIGES"), "Neu");
}

TEST_F(AddressPageTest, FirmLayoutAndManagingDirectors) {
    build(10);
    GETSETGLOBAL("GESELLADRESSNR", "200005");  // row 4: a firm with contacts
    openWindow();
    ASSERT_TRUE(customers_[4].firm);
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Firma1:");
    EXPECT_EQ(page().control("TXTBSTATUS1")->text(), "Anspr.partner:");
    EXPECT_TRUE(page().control("CMBGF")->isVisible());
    EXPECT_FALSE(page().control("BSTATUS1")->isVisible());
    const auto gf = GETSETGLOBAL("GF").asArray();
    ASSERT_NE(gf, nullptr);
    EXPECT_EQ(gf->size(), std::size_t(1 + customers_[4].contacts));
    EXPECT_EQ((*gf)[0].asString().substr(1, 6), "200005");
    EXPECT_EQ((*gf)[1].asString()[0], 'X');
    window_->runCommand("SKIPNEXT");
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Vorname:");
    EXPECT_FALSE(page().control("CMBGF")->isVisible());
}

TEST_F(AddressPageTest, NewPersonAndNewFirmTakeTheNextNumberWithTheirDefaults) {
    build(8);
    fw::INIFILE(file("Tarvik.ini")).WRITESTRING("Werbemail", "Sperre", "Ja");
    openWindow();
    window_->runCommand("DATENSATZNEU");
    dbf::DbServer& db = *window_->DB();
    EXPECT_EQ(db.fieldGet("ADRESSNR").asString(), "200009");
    EXPECT_TRUE(db.isLocked());
    EXPECT_EQ(page().control("TXTINFO")->text(), "200009");
    EXPECT_EQ(field("200009", "KENNZ"), "I");
    EXPECT_EQ(field("200009", "ANREDE"), "Herr");
    EXPECT_EQ(field("200009", "NATION"), "deutsch");
    EXPECT_EQ(value("200009", "DATUM1").asDate(), rt::makeDate(2026, 3, 17));
    EXPECT_TRUE(value("200009", "WERBEMAIL").asLogic());
    db.fieldPut("NNAME", rt::Value("Öztürk"));

    window_->runCommand("DATENSATZNEU");  // saves the person, then the firm
    EXPECT_EQ(field("200009", "NNAME"), "Öztürk");
    EXPECT_EQ(db.fieldGet("ADRESSNR").asString(), "200010");
    db.fieldPut("ANREDE", rt::Value("Firma"));
    db.fieldPut("VNAME", rt::Value("Gärtnerei Groß"));
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(field("200010", "ANREDE"), "Firma");
    EXPECT_EQ(field("200010", "VNAME"), "Gärtnerei Groß");
}

// Imported addresses may carry numbers with letters, which sort behind all numbers of digits;
// "new" counts on from the highest number of digits and says nothing about a limit.
TEST_F(AddressPageTest, NewPassesOverImportedNumbersWithLetters) {
    build(8);
    appendNamed("Adressen.dbf",
                {"Adressnr.ntx", "Adrename.ntx", "Adresplz.ntx", "Adresstr.ntx", "Adresort.ntx"},
                {{"20000A", "Import"}, {"2000ZZ", "Import"}});
    openWindow();
    gui::test::ModalScript script;  // no box: the number is there to be taken
    window_->runCommand("DATENSATZNEU");
    EXPECT_EQ(window_->DB()->fieldGet("ADRESSNR").asString(), "200009");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200009");
    EXPECT_TRUE(script.shown().empty());
    window_->DB()->fieldPut("NNAME", rt::Value("Neumann"));
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(field("200009", "NNAME"), "Neumann");
    EXPECT_EQ(field("20000A", "NNAME"), "Import");
}

// Contact rows under a private person's number (left from when the address was a firm) go with
// the person: left behind they would still be listed, and a later address given the number
// would inherit them.
TEST_F(AddressPageTest, DeletingAPersonTakesTheContactRowsOfItsNumberAlong) {
    build(10);
    ASSERT_FALSE(customers_[2].firm);
    ASSERT_TRUE(customers_[4].firm);
    const auto contactNumbers = [this] {
        dbf::DbServer contacts;
        std::vector<std::string> numbers;
        EXPECT_TRUE(contacts.open(file("AdressG.dbf")));
        for (contacts.goTop(); !contacts.eof(); contacts.skip(1))
            numbers.push_back(rt::trim(contacts.fieldGet("ADRESSNR").asString()));
        return numbers;
    };
    appendNamed("AdressG.dbf", {"AdressG.ntx"}, {{"200003", "Kurz"}, {"200003", "Lang"}});
    std::vector<std::string> others = contactNumbers();
    std::erase(others, "200003");
    ASSERT_GE(others.size(), std::size_t(customers_[4].contacts));
    ASSERT_GT(customers_[4].contacts, 0);
    GETSETGLOBAL("GESELLADRESSNR", "200003");
    openWindow();
    ASSERT_EQ(page().control("TXTINFO")->text(), "200003");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Den Versicherungskunden");
    window_->runCommand("DATENSATZLOESCHEN");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200004");
    EXPECT_EQ(field("200003", "NNAME"), "");
    EXPECT_EQ(contactNumbers(), others) << "the firms' contacts stay";
}

TEST_F(AddressPageTest, NewAddressInTheSelectionWarnsThatItIsNotKept) {
    build(9, /*selection=*/true);
    openWindow(/*selection=*/true);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Achtung! Sie haben die 'AdrTemp.dbf' geöffnet");
    window_->runCommand("DATENSATZNEU");
    EXPECT_EQ(window_->DB()->fieldGet("ADRESSNR").asString(), "200008");  // after 200007
}

}  // namespace
