// What clients hear of a table server, how they refuse or redirect moves from inside their own
// notifications, and filters given as predicates or expression text.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using dbf::Notification;
using servertest::TempDir;

class ServerNotify : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}, {"C", 3}, {"B", 4}});
        ASSERT_TRUE(s_.open(path_));
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (s_.goTop(); !s_.eof(); s_.skip(1)) out.push_back(rt::trim(s_.fieldGet(1).asString()));
        return out;
    }
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
    dbf::DbServer s_;
};

TEST_F(ServerNotify, EachOperationSendsItsCodes) {
    ASSERT_TRUE(s_.createIndex(dir_.file("name.ntx"), "NAME"));
    servertest::RecordingClient client;
    s_.registerClient(&client);
    s_.registerClient(&client);  // once is enough
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"goTop", [&] { s_.goTop(); }, {2, 5}},
        {"skip", [&] { s_.skip(1); }, {2, 3}},
        {"goBottom", [&] { s_.goBottom(); }, {2, 4}},
        {"goTo", [&] { s_.goTo(1); }, {2, 3}},
        {"seek", [&] { s_.seek(rt::Value("C")); }, {2, 3}},
        {"fieldPut", [&] { s_.fieldPut("NUMMER", rt::Value(7.0)); }, {-1}},
        {"deleteRecord", [&] { s_.deleteRecord(); }, {6}},
        {"append", [&] { s_.append(); }, {2, 7}},
        {"notify", [&] { s_.notify(Notification::RecordChange); }, {3}},
        {"close", [&] { s_.close(); }, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.log.clear();
        std::uint64_t serial = s_.changeSerial();
        c.run();
        EXPECT_EQ(client.codes(), c.codes);
        if (c.codes != std::vector<int>{3}) {
            EXPECT_GT(s_.changeSerial(), serial);
        }
    }
    // The field change names its field.
    EXPECT_EQ(s_.clients().size(), 1u);
}

TEST_F(ServerNotify, FieldChangeCarriesTheFieldName) {
    servertest::RecordingClient client;
    s_.registerClient(&client);
    s_.fieldPut("nummer", rt::Value(3.0));
    ASSERT_EQ(client.log.size(), 1u);
    EXPECT_EQ(client.log[0].second.asSymbol().name(), "NUMMER");
}

TEST_F(ServerNotify, ARefusedMoveKeepsThePositionAndTheUnwrittenBuffer) {
    servertest::RecordingClient client;
    bool allow = false;
    client.onNotify = [&](Notification code) {
        return code != Notification::IntentToMove || allow;
    };
    s_.registerClient(&client);
    s_.goTo(2);  // refused: stays on 1
    EXPECT_EQ(s_.recNo(), 1u);
    s_.fieldPut("NAME", rt::Value("X"));
    EXPECT_FALSE(s_.skip(1));
    EXPECT_FALSE(s_.goBottom());
    EXPECT_FALSE(s_.append());
    EXPECT_FALSE(s_.close());
    EXPECT_TRUE(s_.used());
    EXPECT_EQ(s_.recNo(), 1u);
    EXPECT_EQ(s_.lastRec(), 4u);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path_));
    EXPECT_EQ(rt::trim(other.fieldGet("NAME").asString()), "A");
    allow = true;
    EXPECT_TRUE(s_.skip(1));
    EXPECT_EQ(s_.recNo(), 2u);
    other.goTo(1);
    EXPECT_EQ(rt::trim(other.fieldGet("NAME").asString()), "X");
}

TEST_F(ServerNotify, SuspensionsNestAndSilenceEverything) {
    servertest::RecordingClient client;
    client.onNotify = [](Notification) { return false; };  // would refuse every move
    s_.registerClient(&client);
    s_.suspendNotification();
    s_.suspendNotification();
    EXPECT_TRUE(s_.skip(1));
    s_.resetNotification();
    EXPECT_TRUE(s_.skip(1));
    EXPECT_TRUE(client.log.empty());
    std::uint64_t serial = s_.changeSerial();
    s_.resetNotification();
    EXPECT_FALSE(s_.skip(1));
    EXPECT_EQ(s_.recNo(), 3u);
    EXPECT_EQ(client.codes(), std::vector<int>{2});
    EXPECT_GT(serial, 0u);
}

// A page locks the record it shows at every display and moves on when another user holds it; it
// saves on leaving a record by going to its own record number with notifications suspended.
class LockingPage : public dbf::DbClient {
public:
    explicit LockingPage(dbf::DbServer& s) : s_(s) {}
    bool notify(Notification code, const rt::Value&) override {
        switch (code) {
            case Notification::IntentToMove:
                if (saveValue) {
                    s_.fieldPut("NUMMER", rt::Value(*saveValue));
                    saveValue.reset();
                    s_.suspendNotification();
                    s_.goTo(s_.recNo());
                    s_.resetNotification();
                }
                return true;
            case Notification::RecordChange:
            case Notification::GoTop:
            case Notification::GoBottom:
            case Notification::Append:
                if (s_.eof()) return true;
                if (!s_.rlock()) {
                    skipped.push_back(s_.recNo());
                    s_.skip(1);
                    if (s_.eof()) s_.goTop();
                    return true;
                }
                shown.push_back(s_.recNo());
                return true;
            default:
                return true;
        }
    }
    std::vector<std::uint32_t> shown, skipped;
    std::optional<double> saveValue;

private:
    dbf::DbServer& s_;
};

TEST_F(ServerNotify, AClientMayMoveTheServerInsideItsNotification) {
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path_));
    ASSERT_TRUE(other.rlock(2));

    LockingPage page(s_);
    s_.registerClient(&page);
    s_.goTop();
    EXPECT_EQ(page.shown, std::vector<std::uint32_t>{1});
    page.saveValue = 99.0;
    s_.skip(1);  // 2 is locked elsewhere: the page walks on to 3
    EXPECT_EQ(s_.recNo(), 3u);
    EXPECT_EQ(page.skipped, std::vector<std::uint32_t>{2});
    EXPECT_EQ(page.shown, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(s_.lockList(), std::vector<std::uint32_t>{3});
    // The save of record 1 went out before the move, under the page's lock.
    other.goTo(1);
    EXPECT_DOUBLE_EQ(other.fieldGet("NUMMER").asNumber(), 99.0);
    other.goTo(2);
    EXPECT_DOUBLE_EQ(other.fieldGet("NUMMER").asNumber(), 2.0);
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerNotify, ANotificationLoopEndsInsteadOfRecursingForever) {
    servertest::RecordingClient client;
    int calls = 0;
    client.onNotify = [&](Notification code) {
        ++calls;
        if (code == Notification::RecordChange) s_.goTo(s_.recNo());
        return true;
    };
    s_.registerClient(&client);
    EXPECT_TRUE(s_.goTo(2));
    EXPECT_EQ(s_.recNo(), 2u);
    EXPECT_LT(calls, 100);
}

TEST_F(ServerNotify, ClientsLeavingDuringANotificationAreNotCalled) {
    servertest::RecordingClient first, second;
    first.onNotify = [&](Notification) {
        s_.unregisterClient(&second);
        return true;
    };
    s_.registerClient(&first);
    s_.registerClient(&second);
    s_.skip(1);
    EXPECT_TRUE(second.log.empty());
    EXPECT_EQ(s_.clients(), std::vector<dbf::DbClient*>{&first});
    // The last client leaving with permission closes the server.
    EXPECT_TRUE(s_.unregisterClient(&first, true));
    EXPECT_FALSE(s_.used());
}

TEST_F(ServerNotify, AClientClosingTheServerInsideANotificationEndsTheMove) {
    ASSERT_TRUE(s_.createIndex(dir_.file("name.ntx"), "NAME"));
    servertest::RecordingClient client;
    client.onNotify = [&](dbf::Notification code) {
        if (code == dbf::Notification::IntentToMove) s_.close();
        return true;
    };
    s_.registerClient(&client);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(s_.open(path_));
        s_.setIndex(dir_.file("name.ntx"));
        switch (i) {
            case 0:
                EXPECT_FALSE(s_.skip(1));
                break;
            case 1:
                EXPECT_FALSE(s_.seek(rt::Value("B")));
                break;
            case 2:
                EXPECT_FALSE(s_.append());
                break;
            case 3:
                EXPECT_FALSE(s_.goToKeyNo(2));
                break;
            case 4:
                EXPECT_TRUE(s_.close());
                break;
            default:
                EXPECT_FALSE(s_.goBottom());
                break;
        }
        EXPECT_FALSE(s_.used());
    }
}

TEST_F(ServerNotify, FiltersFromTextAndPredicatesHideRecords) {
    EXPECT_TRUE(s_.setFilter("NAME = 'B' .OR. NUMMER > 2.5"));
    EXPECT_EQ(s_.filterText(), "NAME = 'B' .OR. NUMMER > 2.5");
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "B"}));
    EXPECT_EQ(s_.countVisible(), 3u);
    // Deleted records stay hidden under a filter.
    s_.goTo(4);
    s_.deleteRecord();
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
    // A seek in an order skips what the filter hides.
    ASSERT_TRUE(s_.createIndex(dir_.file("n.ntx"), "NUMMER"));
    EXPECT_FALSE(s_.seek(rt::Value(1.0)));
    EXPECT_FALSE(s_.seek(rt::Value(1.0), true));
    EXPECT_EQ(s_.recNo(), 2u);
    // A text that does not compile goes to the handler and keeps the filter.
    EXPECT_FALSE(s_.setFilter("NAME = "));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].subSystem, "EXPR");
    EXPECT_EQ(s_.filterText(), "NAME = 'B' .OR. NUMMER > 2.5");
    // A predicate reads the record through the server.
    s_.setFilter([](dbf::DbServer& s) { return s.fieldGet("NUMMER").asNumber() < 2; }, "klein");
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    s_.clearFilter();
    EXPECT_FALSE(s_.hasFilter());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // Every record filtered away: top and bottom are at end of file with bof set.
    s_.setFilter("NUMMER > 100");
    s_.goTop();
    EXPECT_TRUE(s_.eof());
    EXPECT_TRUE(s_.bof());
    EXPECT_EQ(s_.recNo(), 5u);
}

// A condition from a shared table compiles with fields, constants, comparisons and a few date
// and text functions only; whatever else it names is refused before it sees a record.
TEST_F(ServerNotify, StoredConditionsCompileOnlyWithTheirFunctions) {
    struct Case {
        const char* text;
        bool compiles;
    };
    const Case cases[] = {
        {"NAME = 'B' .AND. .NOT. NUMMER >= 3", true},
        {"UPPER(ALLTRIM(NAME)) == 'B' .OR. EMPTY(NAME)", true},
        {"NUMMER > 1 .AND. DTOS(CTOD('01.02.2020')) = '2020'", true},
        {"IIF(NUMMER > 1, .T., .F.)", false},
        {"DELETED()", false},
        {"REPLICATE(NAME, 100000) = 'B'", false},
        {"SUBSTR(NAME, 1, 1) = 'B'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!s_.checkExpression(c.text, dbf::ExprScope::Stored).has_value(), c.compiles);
        // The program's own expressions may call every function.
        EXPECT_FALSE(s_.checkExpression(c.text).has_value());
    }
    const auto refused = s_.checkExpression("IIF(.T., .T., .F.)", dbf::ExprScope::Stored);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->position, 1u);
    EXPECT_TRUE(handler_.seen.empty());

    // Applied as a filter, a refused condition goes to the handler and keeps the filter.
    ASSERT_TRUE(s_.setFilter("NAME = 'B'", dbf::ExprScope::Stored));
    EXPECT_FALSE(s_.setFilter("SUBSTR(NAME, 1, 1) = 'A'", dbf::ExprScope::Stored));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(s_.filterText(), "NAME = 'B'");
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "B"}));
}

TEST_F(ServerNotify, BofAndEofAtTheEdges) {
    s_.goTop();
    EXPECT_FALSE(s_.bof());
    s_.skip(-1);
    EXPECT_TRUE(s_.bof());
    EXPECT_EQ(s_.recNo(), 1u);
    s_.goBottom();
    s_.skip(1);
    EXPECT_TRUE(s_.eof());
    EXPECT_EQ(s_.recNo(), 5u);
    s_.skip(-1);  // from the end back to the last record
    EXPECT_EQ(s_.recNo(), 4u);
    s_.skip(-10);
    EXPECT_TRUE(s_.bof());
    EXPECT_EQ(s_.recNo(), 1u);
    s_.skip(2);
    EXPECT_EQ(s_.recNo(), 3u);
    s_.skip(0);
    EXPECT_EQ(s_.recNo(), 3u);
}

}  // namespace
