// The array server: field access, defaults, moves over deleted rows, edits, appends and notices.

#include "framework/commission/arrayserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"

namespace {

using rt::Value;

// A client that writes down what it hears and can refuse moves.
class Recorder : public dbf::DbClient {
public:
    // The answer counts only for IntentToMove, where allowMoves decides whether the server may
    // leave its row; every other code is answered with true. The description is kept beside the
    // code so that a test can also check what came with it.
    bool notify(dbf::Notification code, const Value& description) override {
        codes.push_back(int(code));
        descriptions.push_back(description);
        return code == dbf::Notification::IntentToMove ? allowMoves : true;
    }
    // Hands over the codes heard since the last call and empties both lists, so each expectation
    // covers just the calls made in between.
    std::vector<int> take() {
        std::vector<int> c = codes;
        codes.clear();
        descriptions.clear();
        return c;
    }
    std::vector<int> codes;
    std::vector<Value> descriptions;
    bool allowMoves = true;
};

// One field for each type the server knows here. BETRAG is named by a symbol and the others by
// strings, so both forms must work as a field name.
Value structure() {
    return Value::array(
        {Value::array({Value("NAME"), Value("C"), Value(10), Value(0)}),
         Value::array({Value(rt::Symbol("BETRAG")), Value("N"), Value(8), Value(2)}),
         Value::array({Value("DATUM"), Value("D"), Value(8), Value(0)}),
         Value::array({Value("AKTIV"), Value("L"), Value(1), Value(0)}),
         Value::array({Value("NOTIZ"), Value("M"), Value(10), Value(0)})});
}

// n rows: "Zeile 1", 1.0 ... "Zeile n", n.
Value rowsOf(int n) {
    // Each row is an array of its own, so an edit stored in one row cannot show up in another. The
    // values stand in the order of structure().
    rt::Array rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(Value::array({Value("Zeile " + std::to_string(i)), Value(double(i)),
                                     Value(rt::Date()), Value(false), Value("")}));
    return Value::array(rows);
}

// Reads the caller's array and not the server, which shows whether an edit has left the buffer. n
// counts from 1 like RECNO; row n must exist and have a first element.
std::string nameIn(const Value& rows, int n) {
    return (*(*rows.asArray())[std::size_t(n - 1)].asArray())[0].asString();
}

class FwcArrayServerTest : public ::testing::Test {
protected:
    // The server takes its own switch for hiding deleted rows from this setting: the first test
    // reads SETDELETED() as true without having set it.
    void SetUp() override { dbf::dbSettings().hideDeleted = true; }
};

TEST_F(FwcArrayServerTest, StandsOnTheFirstRowAndReadsFieldsByPositionSymbolOrBeginningOfTheName) {
    const Value rows = rowsOf(3);
    fwc::ARRAYSERVER server(structure(), rows);
    EXPECT_EQ(server.RECNO(), 1u);
    EXPECT_EQ(server.RECCOUNT(), 3u);
    EXPECT_EQ(server.LASTREC(), 3u);
    EXPECT_FALSE(server.ISEOF());
    EXPECT_FALSE(server.BOF());
    EXPECT_TRUE(server.SETDELETED());
    EXPECT_EQ(server.HYPERLABEL().name, "ARRAYSERVER");
    EXPECT_EQ(server.HYPERLABEL().caption, "ArrayServer");
    EXPECT_EQ(server.FCOUNT(), 5);
    EXPECT_EQ(server.FIELDNAME(1), "NAME");

    struct Case {
        Value field;
        int pos;
    };
    // Positions outside 1 to 5 give 0. A symbol matches in any case, so datum finds field 3. A
    // string may be just the beginning of a name but must match in case: BET finds BETRAG, bet
    // finds nothing. NAMEX is longer than NAME and fails, and a logical names no field.
    const std::vector<Case> cases = {
        {Value(2), 2},     {Value(0), 0},     {Value(6), 0},       {Value(rt::Symbol("datum")), 3},
        {Value("BET"), 2}, {Value("bet"), 0}, {Value("NAMEX"), 0}, {Value(true), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server.FIELDPOS(c.field), c.pos) << rt::toDisplayText(c.field);
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "Zeile 1");
    EXPECT_TRUE(server.FIELDGET(Value("FEHLT")).isNil());
}

TEST_F(FwcArrayServerTest, DefaultValuesFollowTheFieldTypes) {
    // The type letter is compared as written: a lower-case c is no known type, so field Y has nil
    // as its default where an upper-case C gives an empty string.
    const Value odd = Value::array({Value::array({Value("X"), Value("C"), Value(3), Value(0)}),
                                    Value::array({Value("Y"), Value("c"), Value(3), Value(0)})});
    // Defaults come from the structure alone, so no rows are needed.
    fwc::ARRAYSERVER typed(structure(), Value::array());
    fwc::ARRAYSERVER lower(odd, Value::array());
    EXPECT_EQ(typed.DEFAULTVALUE(Value(1)).asString(), "");
    EXPECT_EQ(typed.DEFAULTVALUE(Value(2)).asNumber(), 0);
    EXPECT_TRUE(typed.DEFAULTVALUE(Value(3)).isDate());
    EXPECT_TRUE(typed.DEFAULTVALUE(Value(3)).asDate().isEmpty());
    EXPECT_TRUE(typed.DEFAULTVALUE(Value(4)).isLogic());
    EXPECT_EQ(typed.DEFAULTVALUE(Value(5)).asString(), "");
    EXPECT_TRUE(typed.DEFAULTVALUE(Value("ZZ")).isNil());
    EXPECT_TRUE(lower.DEFAULTVALUE(Value(2)).isNil());
}

TEST_F(FwcArrayServerTest, AnEmptyArrayStandsAtTheEndAndAppendAddsToTheCallersArray) {
    const Value rows = Value::array();
    fwc::ARRAYSERVER server(structure(), rows);
    Recorder client;
    server.REGISTERCLIENT(&client);
    EXPECT_TRUE(server.ISEOF());
    EXPECT_TRUE(server.BOF());
    // With no rows the server stands at row count plus one, 0 + 1 = 1, with both the start and the
    // end flag set. Reads there give the default of the field's type.
    EXPECT_EQ(server.RECNO(), 1u);
    EXPECT_EQ(server.RECCOUNT(), 0u);
    EXPECT_EQ(server.FIELDGET(Value(2)).asNumber(), 0);

    // On an empty array these three moves do nothing and ask nobody. SKIP does send code 3, but
    // without the question (code 2) that comes first when there are rows.
    server.GOTO(1);
    server.GOTOP();
    server.GOBOTTOM();
    EXPECT_TRUE(client.take().empty());
    server.SKIP(1);
    EXPECT_EQ(client.take(), std::vector<int>{3});

    // APPEND asks with 2 as a move does, then reports 7. The new row takes number 1, which was the
    // end position before.
    ASSERT_TRUE(server.APPEND());
    EXPECT_EQ(client.take(), (std::vector<int>{2, 7}));
    EXPECT_EQ(server.RECNO(), 1u);
    EXPECT_FALSE(server.ISEOF());
    EXPECT_EQ(server.FIELDPUT(Value("NAME"), Value("Neu")).asString(), "Neu");
    EXPECT_EQ(client.take(), std::vector<int>{-1});
    // The new row is the caller's, and the buffer is that row until the next move.
    ASSERT_EQ(rows.asArray()->size(), 1u);
    EXPECT_EQ(nameIn(rows, 1), "Neu");
}

TEST_F(FwcArrayServerTest, EditsReachTheRowOnCommitOrMoveAndARefusedMoveDropsThem) {
    const Value rows = rowsOf(3);
    fwc::ARRAYSERVER server(structure(), rows);
    Recorder client;
    server.REGISTERCLIENT(&client);

    // A put is reported with code -1 and the field's symbol as description, though the row itself
    // is not yet changed.
    server.FIELDPUT(Value("NAME"), Value("Geaendert"));
    EXPECT_EQ(client.descriptions.back().asSymbol().name(), "NAME");
    EXPECT_EQ(nameIn(rows, 1), "Zeile 1");  // only in the buffer yet
    // Leaving the row stores the buffer first, so the caller's array has the new name only after
    // this move.
    server.SKIP(1);
    EXPECT_EQ(nameIn(rows, 1), "Geaendert");
    client.take();

    server.FIELDPUT(Value("NAME"), Value("Verworfen"));
    client.allowMoves = false;
    // The refused move loads row 2 afresh, which drops the pending name. Codes: -1 from the put, 2
    // for the question, and then 3 although the position is unchanged, since the clients must show
    // the old values again.
    server.SKIP(1);
    EXPECT_EQ(client.take(), (std::vector<int>{-1, 2, 3}));
    EXPECT_EQ(server.RECNO(), 2u);
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "Zeile 2");
    EXPECT_EQ(nameIn(rows, 2), "Zeile 2");
    client.allowMoves = true;

    server.FIELDPUT(Value("BETRAG"), Value(12.5));
    server.COMMIT();
    EXPECT_EQ((*(*rows.asArray())[1].asArray())[1].asNumber(), 12.5);
    // After COMMIT buffer and row are one array: a put reaches the row at once.
    server.FIELDPUT(Value("NAME"), Value("Sofort"));
    EXPECT_EQ(nameIn(rows, 2), "Sofort");
    // Closing reports 0 as its last code and leaves the caller's rows in place.
    server.CLOSE();
    EXPECT_EQ(client.take().back(), 0);
    EXPECT_EQ(rows.asArray()->size(), 3u);
}

TEST_F(FwcArrayServerTest, FieldPutRefusesValuesThatDoNotFitAndWritesNothingAtTheEnd) {
    const Value rows = rowsOf(2);
    fwc::ARRAYSERVER server(structure(), rows);
    struct Case {
        Value field;
        Value value;
        bool stored;
    };
    // Limits follow the field's width: ten characters fit NAME and eleven do not. 99999.99 takes
    // exactly the eight places of BETRAG, 100000.00 would take nine. A date field refuses text,
    // and the memo takes 300 characters in spite of its width of 10.
    const std::vector<Case> cases = {
        {Value("NAME"), Value("0123456789"), true},
        {Value("NAME"), Value("0123456789X"), false},
        {Value("NAME"), Value(5), false},
        {Value("BETRAG"), Value(99999.99), true},
        {Value("BETRAG"), Value(100000.0), false},
        {Value("DATUM"), Value("1.1.2020"), false},
        {Value("AKTIV"), Value(true), true},
        {Value("NOTIZ"), Value(std::string(300, 'x')), true},
    };
    for (const Case& c : cases) {
        // A refused put answers with the field's default and not with the value still stored, so a
        // caller cannot read the old content from the answer.
        const Value answer = server.FIELDPUT(c.field, c.value);
        if (c.stored)
            EXPECT_TRUE(rt::exactEquals(server.FIELDGET(c.field), c.value))
                << rt::toDisplayText(c.value);
        else
            EXPECT_TRUE(rt::exactEquals(answer, server.DEFAULTVALUE(c.field)))
                << rt::toDisplayText(c.value);
    }
    EXPECT_TRUE(server.FIELDPUT(Value("FEHLT"), Value("x")).isNil());
    // Row 9 of 2 is the end position. A put there answers with the default and must not spill into
    // the last row, which the check on row 2 shows.
    server.GOTO(9);
    EXPECT_TRUE(server.ISEOF());
    EXPECT_EQ(server.FIELDPUT(Value("NAME"), Value("Ende")).asString(), "");
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "");
    EXPECT_EQ(nameIn(rows, 2), "Zeile 2");
}

TEST_F(FwcArrayServerTest, FormattedReadsUseTheFieldsPicture) {
    fwc::ARRAYSERVER server(structure(), rowsOf(1));
    // The picture belongs to the field object, so it holds for later formatted reads. @E swaps
    // point and comma: 1234.5 becomes 1.234,50.
    server.DATAFIELDAT(2)->picture = "@E 9,999.99";
    server.FIELDPUT(Value("BETRAG"), Value(1234.5));
    EXPECT_EQ(server.FIELDGETFORMATTED(Value("BETRAG")).asString(), "1.234,50");
    // Past the last row the read gives the field's default, 0. Position 0 names no field and gives
    // nil.
    server.GOTO(5);
    EXPECT_EQ(server.FIELDGETFORMATTED(Value("BETRAG")).asNumber(), 0);
    EXPECT_TRUE(server.FIELDGETFORMATTED(Value(0)).isNil());
}

TEST_F(FwcArrayServerTest, GotoReachesAnyRowAndNotifiesTheMove) {
    fwc::ARRAYSERVER server(structure(), rowsOf(3));
    Recorder client;
    server.REGISTERCLIENT(&client);
    server.GOTO(2);
    server.DELETE();
    client.take();

    // GOTO does not look at the delete flag, and going to the row it already stands on still sends
    // the question and the report.
    server.GOTO(2);  // deleted rows too
    EXPECT_EQ(server.RECNO(), 2u);
    EXPECT_TRUE(server.DELETED());
    EXPECT_EQ(client.take(), (std::vector<int>{2, 3}));

    // Any number beyond the last row ends at row count plus one, here 3 + 1 = 4, where nothing
    // counts as deleted and fields read as blank.
    server.GOTO(7);
    EXPECT_EQ(server.RECNO(), 4u);
    EXPECT_TRUE(server.ISEOF());
    EXPECT_FALSE(server.DELETED());
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "");

    // 0: row 1 with the start flag, and no longer at the end.
    server.GOTO(0);
    EXPECT_EQ(server.RECNO(), 1u);
    EXPECT_TRUE(server.BOF());
    EXPECT_FALSE(server.ISEOF());
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "Zeile 1");

    // RECNO with an argument moves like GOTO and answers with the new position.
    EXPECT_EQ(server.RECNO(3), 3u);
    client.allowMoves = false;
    // A refused GOTO ends with the question, code 2. Unlike a refused SKIP it sends no 3
    // afterwards.
    server.GOTO(1);
    EXPECT_EQ(server.RECNO(), 3u);
    EXPECT_EQ(client.take().back(), 2);
}

TEST_F(FwcArrayServerTest, TopBottomAndSkipPassOverDeletedRowsWhileTheSwitchIsOn) {
    struct Case {
        std::vector<int> deleted;
        bool top;
        std::uint32_t recno;
        bool eof;
        bool bof;
    };
    // With rows 1 and 2 hidden the top is 3, with 4 and 5 hidden the bottom is 3. If all five are
    // hidden, both moves end at 5 + 1 = 6 with the end flag, and only GOBOTTOM sets the start flag
    // too.
    const std::vector<Case> cases = {
        {{1, 2}, true, 3, false, false},
        {{4, 5}, false, 3, false, false},
        {{1, 2, 3, 4, 5}, true, 6, true, false},
        {{1, 2, 3, 4, 5}, false, 6, true, true},
    };
    for (const Case& c : cases) {
        fwc::ARRAYSERVER server(structure(), rowsOf(5));
        // DELETE marks the current row, so each row must be visited first. That works with hiding
        // on because GOTO reaches deleted rows.
        for (int d : c.deleted) {
            server.GOTO(std::uint32_t(d));
            server.DELETE();
        }
        // Registered only after the rows are marked, so the codes are those of the one move under
        // test.
        Recorder client;
        server.REGISTERCLIENT(&client);
        if (c.top)
            server.GOTOP();
        else
            server.GOBOTTOM();
        EXPECT_EQ(server.RECNO(), c.recno);
        EXPECT_EQ(server.ISEOF(), c.eof);
        EXPECT_EQ(server.BOF(), c.bof);
        // After the question comes 5 for the top and 4 for the bottom, also where no visible row
        // is left.
        EXPECT_EQ(client.take(), (std::vector<int>{2, c.top ? 5 : 4}));
    }

    fwc::ARRAYSERVER server(structure(), rowsOf(5));
    server.GOTO(3);
    server.DELETE();
    server.GOTOP();
    // Hidden rows do not count as steps: from row 1, two steps pass 2 and land on 4, as 3 is
    // deleted. One step back from 4 gives 2.
    server.SKIP(2);
    EXPECT_EQ(server.RECNO(), 4u);
    server.SKIP(-1);
    EXPECT_EQ(server.RECNO(), 2u);
    // Changing the switch also moves the server to the top, from row 2 to row 1. With deleted rows
    // shown again, two steps then reach row 3.
    server.SETDELETED(Value(false));
    EXPECT_EQ(server.RECNO(), 1u);
    server.SKIP(2);
    EXPECT_EQ(server.RECNO(), 3u);
    server.SETDELETED(Value("ja"));  // no logical: ignored
    EXPECT_FALSE(server.SETDELETED());
}

TEST_F(FwcArrayServerTest, GotopKeepsTheFirstRowsValuesWhenItSkipsDeletedRows) {
    const Value rows = rowsOf(4);
    fwc::ARRAYSERVER server(structure(), rows);
    server.GOTO(1);
    server.DELETE();
    server.GOTO(4);
    // Leaves an edit pending in row 4. GOTOP has to store it there before it passes the deleted
    // row 1; stored later, the buffer could overwrite the values of row 1.
    server.FIELDPUT(Value("NAME"), Value("Vier neu"));
    server.GOTOP();
    EXPECT_EQ(server.RECNO(), 2u);
    EXPECT_EQ(nameIn(rows, 1), "Zeile 1");
    EXPECT_EQ(nameIn(rows, 4), "Vier neu");
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "Zeile 2");
}

TEST_F(FwcArrayServerTest, BackwardSkipsPastTheFirstRowStopThereWithTheStartFlag) {
    struct Case {
        bool hide;
        std::vector<int> deleted;
        std::uint32_t recno;
    };
    // Both with and without hidden rows the server stops on the first row it may show.
    const std::vector<Case> cases = {
        {false, {}, 1},
        {true, {}, 1},
        {true, {1}, 2},
        {false, {1}, 1},
    };
    for (const Case& c : cases) {
        fwc::ARRAYSERVER server(structure(), rowsOf(5));
        server.SETDELETED(Value(c.hide));
        for (int d : c.deleted) {
            server.GOTO(std::uint32_t(d));
            server.DELETE();
        }
        server.GOTO(5);
        server.SKIP(-10);
        EXPECT_EQ(server.RECNO(), c.recno) << c.hide;
        EXPECT_TRUE(server.BOF());
        EXPECT_FALSE(server.ISEOF());
    }
}

TEST_F(FwcArrayServerTest, SkipByZeroStoresTheEditsAndNotifiesTwiceButStaysAtTheEnd) {
    const Value rows = rowsOf(2);
    fwc::ARRAYSERVER server(structure(), rows);
    Recorder client;
    server.REGISTERCLIENT(&client);
    server.FIELDPUT(Value("NAME"), Value("Gesichert"));
    client.take();
    // No step is taken, yet the buffer is stored and the clients hear the question and then 3
    // twice.
    server.SKIP(0);
    EXPECT_EQ(client.take(), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(nameIn(rows, 1), "Gesichert");

    // Row 3 of 2 is the end. A skip by zero stays there and reports 3 just once.
    server.GOTO(3);
    client.take();
    server.SKIP(0);
    EXPECT_TRUE(server.ISEOF());
    EXPECT_EQ(server.RECNO(), 3u);
    EXPECT_EQ(client.take(), (std::vector<int>{2, 3}));
}

TEST_F(FwcArrayServerTest, DeleteAndRecallSetOnlyTheFlags) {
    const Value rows = rowsOf(3);
    fwc::ARRAYSERVER server(structure(), rows);
    Recorder client;
    server.REGISTERCLIENT(&client);
    server.GOTO(2);
    client.take();
    // Deleting sends 6 and no move codes. The row stays current although hiding is on, and it
    // remains in the caller's array.
    EXPECT_TRUE(server.DELETE());
    EXPECT_EQ(client.take(), std::vector<int>{6});
    EXPECT_EQ(server.RECNO(), 2u);
    EXPECT_TRUE(server.DELETED());
    EXPECT_EQ(rows.asArray()->size(), 3u);
    server.RECALL();
    EXPECT_FALSE(server.DELETED());
    server.DELETE();
    server.GOTO(3);
    server.DELETE();
    // Clears the marks of rows that are not current as well: row 2 is checked after the call was
    // made from row 3.
    server.RECALLALL();
    server.GOTO(2);
    EXPECT_FALSE(server.DELETED());
    client.take();
    // At the end there is no row to mark; DELETE still answers true but tells the clients nothing.
    server.GOTO(4);
    client.take();
    EXPECT_TRUE(server.DELETE());
    EXPECT_TRUE(client.take().empty());
}

TEST_F(FwcArrayServerTest, AppendStopsAtTheRowLimitWithAStatus) {
    // Fills the array exactly to the limit, so the very next APPEND must fail. The failure shows
    // as false and in STATUS, and the caller's array does not grow.
    rt::Array many(
        fwc::ARRAYSERVER::kMaxRows,
        Value::array({Value("x"), Value(1), Value(rt::Date()), Value(false), Value("")}));
    const Value rows = Value::array(many);
    fwc::ARRAYSERVER server(structure(), rows);
    EXPECT_FALSE(server.APPEND());
    EXPECT_EQ(server.STATUS().caption, "ArrayServer Overflow");
    EXPECT_EQ(server.STATUS().description, "Can't append a new record");
    EXPECT_EQ(rows.asArray()->size(), fwc::ARRAYSERVER::kMaxRows);

    // A longer array is still taken.
    rows.asArray()->push_back(rows.asArray()->front());
    fwc::ARRAYSERVER longer(structure(), rows);
    EXPECT_EQ(longer.RECCOUNT(), fwc::ARRAYSERVER::kMaxRows + 1);

    // A client's refusal is the other reason for APPEND to answer false, and it too leaves the row
    // count alone.
    fwc::ARRAYSERVER small(structure(), rowsOf(1));
    Recorder client;
    client.allowMoves = false;
    small.REGISTERCLIENT(&client);
    EXPECT_FALSE(small.APPEND());
    EXPECT_EQ(small.RECCOUNT(), 1u);
}

TEST_F(FwcArrayServerTest, AnUnmatchedResetSilencesTheClientsUntilASuspensionBalancesIt) {
    fwc::ARRAYSERVER server(structure(), rowsOf(3));
    Recorder client;
    server.REGISTERCLIENT(&client);
    // A reset with no suspension before it takes the counter from 0 to -1. Clients hear nothing
    // while it is not 0, but moves still happen.
    server.RESETNOTIFICATION();
    EXPECT_EQ(server.suspensionCount(), -1);
    server.SKIP(1);
    EXPECT_TRUE(client.take().empty());
    EXPECT_EQ(server.RECNO(), 2u);
    // With the clients silenced, the question is answered with true, so no move is blocked; a
    // plain report answers nil.
    EXPECT_TRUE(server.NOTIFY(2).asLogic());
    EXPECT_TRUE(server.NOTIFY(3).isNil());
    // Brings the counter from -1 back to 0, so this call turns the notices on again.
    server.SUSPENDNOTIFICATION();
    server.SKIP(1);
    EXPECT_EQ(client.take(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(server.UNREGISTERCLIENT(&client));
    EXPECT_FALSE(server.UNREGISTERCLIENT(&client));
}

TEST_F(FwcArrayServerTest, RowsTheCallerShortenedReadAsBlankInsteadOfFailing) {
    const Value rows = rowsOf(2);
    (*rows.asArray())[1] = Value::array({Value("Kurz")});
    fwc::ARRAYSERVER server(structure(), rows);
    server.GOTO(2);
    EXPECT_EQ(server.FIELDGET(Value("BETRAG")).asNumber(), 0);
    // AKTIV is field 4, so storing it stretches the one-element row to four elements, not to the
    // full five.
    server.FIELDPUT(Value("AKTIV"), Value(true));
    server.COMMIT();
    EXPECT_EQ((*rows.asArray())[1].asArray()->size(), 4u);
    // The caller empties the array under the server. GOTO must cope with a row that is gone, and
    // reads give defaults.
    rows.asArray()->clear();
    server.GOTO(1);
    EXPECT_EQ(server.FIELDGET(Value("NAME")).asString(), "");
    EXPECT_TRUE(server.SKIP(1));
}

}  // namespace
