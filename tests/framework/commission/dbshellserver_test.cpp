// The declared-table server: creating the table, index checks, field descriptions and auto-close.

#include "framework/commission/dbshellserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

namespace {

using rt::Value;

// Builds one row of a nested array. Field rows hold name, type, length and decimals; index rows
// may differ in length, which the completion of the index entries depends on.
Value entry(std::vector<Value> elements) {
    return Value::array(std::move(elements));
}

// A table's own server, as the program declares one: fields and indexes, then INIT.
class KONTOSERVER : public fwc::DBSHELLSERVER {
public:
    // The field and index rows are set before INIT because INIT works from them: it creates a
    // missing table from the field rows and checks the index rows against the files on disk.
    KONTOSERVER(const std::string& file, Value indexes, const std::string& driver = {}) {
        // Each row is name, type, length, decimals. The order matters to the tests, since fields
        // can also be asked for by number and KTONR has to be number 1.
        FIELDARRAY(Value::array({entry({Value("KTONR"), Value("C"), Value(10), Value(0)}),
                                 entry({Value("BANK"), Value("C"), Value(120), Value(0)}),
                                 entry({Value("SALDO"), Value("N"), Value(10), Value(2)}),
                                 entry({Value("ANZAHL"), Value("N"), Value(5), Value(0)}),
                                 entry({Value("DATUM"), Value("D"), Value(8), Value(0)}),
                                 entry({Value("AKTIV"), Value("L"), Value(1), Value(0)}),
                                 entry({Value("NOTIZ"), Value("M"), Value(10), Value(0)})}));
        INDEXARRAY(indexes);
        // The result is stored instead of asserted, as gtest's ASSERT macros return from a void
        // function and cannot be used in a constructor. Each test checks it before relying on the
        // server.
        opened = INIT(file, std::nullopt, false, driver);
    }
    bool opened = false;
};

// The three rows differ in shape on purpose: three elements with a file name lacking its
// extension, five elements with an extension and a flag of their own, and four elements ending in
// NIL. INIT brings them to 4, 5 and 5 elements.
Value ntxIndexes() {
    return Value::array(
        {entry({Value("Kontonummer"), Value("KtoNr"), Value("KTONR")}),
         entry({Value("Bank"), Value("KtoBank.ntx"), Value("UPPER(BANK)"), Value(), Value(true)}),
         entry({Value("Saldo"), Value("KtoSaldo"), Value("SALDO"), Value()})});
}

// The tests use only the registration of this client with a server, so it accepts each
// notification without looking at it.
class Client : public dbf::DbClient {
public:
    bool notify(dbf::Notification, const Value&) override { return true; }
};

class FwcDbShellServerTest : public ::testing::Test {
protected:
    // A table with three rows and all three index files.
    void fill(const std::string& file) {
        // An empty index list is passed, so this leaves a table without index files; tests that
        // need some build them. A failed ASSERT in here returns from fill() only, and the calling
        // test would go on.
        KONTOSERVER server(file, Value::array());
        ASSERT_TRUE(server.opened);
        // The rows are stored out of key order. Without an index the first record is 300, with the
        // KTONR order it is 100, so a test can tell which order is in control.
        for (const char* nr : {"300", "100", "200"}) {
            ASSERT_TRUE(server.append());
            server.fieldPut("KTONR", Value(nr));
            server.fieldPut("BANK", Value(std::string("Bank ") + nr));
        }
        // The rows are committed before the local server goes out of scope, because the tests open
        // the same file again through another server.
        ASSERT_TRUE(server.commit());
    }
    // gtest constructs a new fixture for each test, so the tables of one test are not seen by the
    // next.
    testsupport::ScratchFolder folder;
};

TEST_F(FwcDbShellServerTest, CreatesAMissingTableAndCompletesTheIndexEntries) {
    KONTOSERVER server(folder / "Konto", ntxIndexes());
    ASSERT_TRUE(server.opened);
    // The name was given without a dot, so the extension is added, in capitals.
    EXPECT_TRUE(std::filesystem::exists(folder / "Konto.DBF"));
    EXPECT_EQ(server.fCount(), 7);
    EXPECT_EQ(server.RDDNAME(), "DBFNTX");
    EXPECT_FALSE(server.ISCDX());
    EXPECT_TRUE(server.AUTOCLOSE());
    EXPECT_EQ(server.tableFolder(), folder / "");

    const rt::Array& entries = *server.INDEXARRAY().asArray();
    // The first row had three elements. It gains a fourth, the flag false, and its file name
    // "KtoNr" becomes "KtoNr.ntx".
    EXPECT_EQ(entries[0].asArray()->size(), 4u);
    EXPECT_EQ((*entries[0].asArray())[1].asString(), "KtoNr.ntx");
    EXPECT_FALSE((*entries[0].asArray())[3].asLogic());
    EXPECT_EQ((*entries[1].asArray())[1].asString(), "KtoBank.ntx");
    EXPECT_EQ(entries[1].asArray()->size(), 5u);  // ends with its own flag
    // The trailing NIL of the third row is not taken for a flag: it stays as the fourth element
    // and the flag is appended as the fifth.
    EXPECT_EQ(entries[2].asArray()->size(), 5u);

    // The value is kept in a local because pairs refers to the array inside it.
    const Value pairValue = server.INDEXARRAY2DIM();
    const rt::Array& pairs = *pairValue.asArray();
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ((*pairs[0].asArray())[0].asString(), "Kontonummer");
    EXPECT_EQ((*pairs[0].asArray())[1].asString(), "KtoNr");
    // The pairs carry the caption and the file name without its extension, whether or not the row
    // was declared with one: "KtoBank.ntx" gives "KtoBank".
    EXPECT_EQ((*pairs[1].asArray())[1].asString(), "KtoBank");
}

TEST_F(FwcDbShellServerTest, ANameWithADotIsOpenedAsGivenAndAnExistingTableIsNotReplaced) {
    fill(folder / "Konto.dbf");
    KONTOSERVER lower(folder / "KONTO", Value::array());  // found in any case
    ASSERT_TRUE(lower.opened);
    // Three rows show that the filled Konto.dbf was opened; a newly created table would be empty.
    EXPECT_EQ(lower.lastRec(), 3u);
    // This check needs a file system that tells upper and lower case apart. Elsewhere the name
    // would match the existing Konto.dbf.
    EXPECT_FALSE(std::filesystem::exists(folder / "KONTO.DBF"));

    fwc::DBSHELLSERVER plain;
    // No field rows are declared here, so INIT can only open what exists. The name contains a dot
    // and gets no further extension.
    ASSERT_TRUE(plain.INIT(folder / "Konto.dbf"));
    EXPECT_EQ(plain.lastRec(), 3u);
    EXPECT_TRUE(plain.INDEXCHECKED());  // no entries: nothing missing
    EXPECT_TRUE(plain.INDEXOPENED());
}

TEST_F(FwcDbShellServerTest, MissingIndexFilesAreCountedAndNoneIsOpenedUntilAllExist) {
    fill(folder / "Konto.dbf");
    {
        // The index is built by a plain server in its own scope, so that the builder is gone
        // before the server under test looks at the files.
        dbf::DbServer build;
        ASSERT_TRUE(build.open(folder / "Konto.dbf"));
        ASSERT_TRUE(build.createIndex(folder / "KtoNr.ntx", "KTONR"));
    }
    KONTOSERVER server(folder / "Konto", ntxIndexes());
    EXPECT_FALSE(server.INDEXCHECKED());
    EXPECT_FALSE(server.INDEXOPENED());
    EXPECT_EQ(server.INDEXITEMS(), 6u);  // two files missing, three rows each
    EXPECT_EQ(server.orderCount(), 0);   // not even the one that exists

    // Whoever builds the missing ones checks and opens again; the built ones are open already.
    ASSERT_TRUE(server.createIndex(folder / "KtoBank.ntx", "UPPER(BANK)"));
    // createIndex leaves the new index open in this server, so after this line two orders are open
    // and only KtoNr.ntx is not.
    ASSERT_TRUE(server.createIndex(folder / "KtoSaldo.ntx", "SALDO"));
    // The check has to be repeated before opening, as the one made during INIT found two files
    // missing.
    server.INDEXCHECK();
    server.INDEXOPEN();
    EXPECT_TRUE(server.INDEXCHECKED());
    EXPECT_TRUE(server.INDEXOPENED());
    // Three, not five: INDEXOPEN adds KtoNr.ntx and does not open the two indexes just built a
    // second time.
    EXPECT_EQ(server.orderCount(), 3);

    // This server opens the same table and index files while the first one still has them open, so
    // both must be able to share them.
    KONTOSERVER complete(folder / "Konto", ntxIndexes());
    EXPECT_TRUE(complete.INDEXOPENED());
    EXPECT_EQ(complete.INDEXITEMS(), 0u);
    ASSERT_EQ(complete.orderCount(), 3);
    // The first entry's file controls the order.
    complete.goTop();
    // The value is trimmed because a character field comes back padded to its length, here ten
    // characters.
    EXPECT_EQ(rt::trim(complete.fieldGet("KTONR").asString()), "100");
}

TEST_F(FwcDbShellServerTest, ACompoundIndexDriverCountsEveryTagWhenItsFileIsMissing) {
    fill(folder / "Konto.dbf");
    // Both rows name one file, once without and once with the extension, as a compound index keeps
    // several tags in a single file.
    const Value tags = Value::array(
        {entry({Value("Nummer"), Value("Konto"), Value("KTONR"), Value("KTONR")}),
         entry({Value("Bank"), Value("Konto.cdx"), Value("BANK"), Value("BANK"), Value()})});
    // The driver name is given in lower case and is still recognised as the compound one.
    KONTOSERVER server(folder / "Konto", tags, "dbfcdx");
    EXPECT_TRUE(server.ISCDX());
    EXPECT_FALSE(server.INDEXCHECKED());
    // The count goes by entries, not by files: one file is missing, but two tags times three rows
    // make 6.
    EXPECT_EQ(server.INDEXITEMS(), 6u);
    EXPECT_EQ((*(*server.INDEXARRAY().asArray())[0].asArray())[1].asString(), "Konto.cdx");
    const Value pairValue = server.INDEXARRAY2DIM();
    const rt::Array& pairs = *pairValue.asArray();
    // With a compound index the pair holds the tag instead of the file name, which would be the
    // same for both rows.
    EXPECT_EQ((*pairs[1].asArray())[1].asString(), "BANK");
}

TEST_F(FwcDbShellServerTest, FieldDescriptionsGetPicturesFromTheStructure) {
    KONTOSERVER server(folder / "Konto", Value::array());
    EXPECT_TRUE(server.FIELDSPECLIST().empty());
    EXPECT_TRUE(server.FIELDSPECS().empty());
    // Opening the table makes no descriptions. They exist only after this call, one for each of
    // the seven fields.
    server.SETUPFS();
    ASSERT_EQ(server.FIELDSPECLIST().size(), 7u);

    struct Case {
        const char* field;
        std::string picture;
    };
    // The picture follows type and size. SALDO is N 10,2, and the point counts towards the length:
    // seven nines, the point and two nines make ten. Logic and memo fields have no picture, and
    // the unknown field FEHLT also answers with an empty text.
    const std::vector<Case> cases = {
        {"KTONR", "XXXXXXXXXX"}, {"BANK", std::string(120, 'X')},
        {"SALDO", "9999999.99"}, {"ANZAHL", "99999"},
        {"DATUM", "99.99.9999"}, {"AKTIV", ""},
        {"NOTIZ", ""},           {"FEHLT", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server.GETPICTURE(rt::Symbol(c.field)), c.picture) << c.field;
    // GETPICTURE returns an empty text both for a field without a picture and for an unknown one.
    // The description tells them apart: AKTIV has one whose picture is unset, FEHLT has none.
    EXPECT_FALSE(server.GETFIELDSPEC(rt::Symbol("AKTIV"))->picture.has_value());
    EXPECT_EQ(server.GETFIELDSPEC(rt::Symbol("SALDO"))->decimals, 2);
    EXPECT_EQ(server.GETFIELDSPEC(rt::Symbol("FEHLT")), nullptr);

    server.SETPICTURE(rt::Symbol("ANZAHL"), "@Z 99999");
    EXPECT_EQ(server.GETPICTURE(rt::Symbol("ANZAHL")), "@Z 99999");
    // Setting a picture for an unknown field is ignored and adds no description, so the list stays
    // at seven.
    server.SETPICTURE(rt::Symbol("FEHLT"), "X");
    EXPECT_EQ(server.FIELDSPECLIST().size(), 7u);
}

TEST_F(FwcDbShellServerTest, ADescriptionReachesTheWindowsAndDropsThePicture) {
    KONTOSERVER server(folder / "Konto", Value::array());
    server.SETUPFS();
    // The new description keeps type and size but loses the picture SETUPFS had made. Code that
    // wants both has to set the picture after the description.
    server.SETDESCRIPTION(rt::Symbol("SALDO"), std::string("Kontostand in Euro"),
                          std::string("HLPSALDO"));
    const fwc::FIELDSPEC* saldo = server.GETFIELDSPEC(rt::Symbol("SALDO"));
    EXPECT_EQ(saldo->hyperLabel.caption, "SALDO");
    EXPECT_EQ(saldo->hyperLabel.description, "Kontostand in Euro");
    EXPECT_EQ(saldo->length, 10);
    EXPECT_EQ(server.GETPICTURE(rt::Symbol("SALDO")), "");
    // Without a help context the old one stays.
    server.SETDESCRIPTION(rt::Symbol("SALDO"), std::string("Saldo"));
    // The description is looked up again instead of reusing the pointer from above, as the second
    // SETDESCRIPTION may have replaced the object it points to.
    EXPECT_EQ(server.GETFIELDSPEC(rt::Symbol("SALDO"))->hyperLabel.helpContext, "HLPSALDO");

    const fw::FieldSpecSource* source = fw::fieldSpecSourceOf(&server);
    ASSERT_NE(source, nullptr);
    // Without this flag the loop would pass silently if no entry were named SALDO.
    bool found = false;
    for (const fw::FieldSpecEntry& e : source->FIELDSPECS()) {
        if (e.name != "SALDO") continue;
        found = true;
        EXPECT_EQ(e.hyperLabel.description, "Saldo");
        EXPECT_EQ(e.spec.type, 'N');
        EXPECT_EQ(e.spec.decimals, 2);
    }
    EXPECT_TRUE(found);
}

TEST_F(FwcDbShellServerTest, FieldsByPlainNameStructureExtractAndClients) {
    fill(folder / "Konto.dbf");
    KONTOSERVER server(folder / "Konto", Value::array());
    // No index is open, so the top is the first stored record, 300.
    server.goTop();
    EXPECT_EQ(rt::trim(server.NOIVARGET(rt::Symbol("ktonr")).asString()), "300");
    EXPECT_TRUE(server.NOIVARGET(rt::Symbol("FEHLT")).isNil());
    // NOIVARPUT hands back the value it stored. For an unknown field both access methods answer
    // NIL instead of failing.
    EXPECT_EQ(server.NOIVARPUT(rt::Symbol("ANZAHL"), Value(7)).asNumber(), 7);
    EXPECT_EQ(server.fieldGet("ANZAHL").asNumber(), 7);
    EXPECT_TRUE(server.NOIVARPUT(rt::Symbol("FEHLT"), Value(1)).isNil());

    // Fields may be picked by name or by number counted from 1, and the result keeps the order
    // asked for: SALDO first, then field 1, which is KTONR.
    const Value s = server.GETSTRUCT({Value("SALDO"), Value(1)});
    ASSERT_EQ(s.asArray()->size(), 2u);
    const rt::Array& saldo = *(*s.asArray())[0].asArray();
    EXPECT_EQ(saldo[0].asString(), "SALDO");
    EXPECT_EQ(saldo[1].asString(), "N");
    EXPECT_EQ(saldo[2].asNumber(), 10);
    EXPECT_EQ(saldo[3].asNumber(), 2);
    EXPECT_EQ((*(*s.asArray())[1].asArray())[0].asString(), "KTONR");

    Client a;
    server.registerClient(&a);
    EXPECT_EQ(server.CLIENTS().size(), 1u);
}

TEST_F(FwcDbShellServerTest, TheLastClientClosesTheServerOnlyWhileAutoCloseIsOn) {
    fill(folder / "Konto.dbf");
    // The clients are declared before the servers, so they are destroyed after them and a server
    // never outlives a client it has registered.
    Client a;
    Client b;
    KONTOSERVER closing(folder / "Konto", Value::array());
    closing.registerClient(&a);
    closing.registerClient(&b);
    EXPECT_TRUE(closing.UNREGISTERCLIENT(&a));
    // One of two clients is still registered, so the table stays open; removing the second one
    // closes it.
    EXPECT_TRUE(closing.used());
    EXPECT_TRUE(closing.UNREGISTERCLIENT(&b));
    EXPECT_FALSE(closing.used());

    KONTOSERVER kept(folder / "Konto", Value::array());
    // Switched off before the only client leaves, as the decision to close is taken when a client
    // is unregistered.
    kept.AUTOCLOSE(false);
    kept.registerClient(&a);
    kept.UNREGISTERCLIENT(&a);
    EXPECT_TRUE(kept.used());
}

}  // namespace
