// A field as text through the table server: a character field with its trailing blanks or
// trimmed on both sides, a memo's text, "" for other types, blanks at end of file, and unknown
// names through the handler as fieldGet sends them.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerFieldText : public ::testing::Test {
protected:
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;

    // The small table with a date, a true flag and a memo in its first record.
    std::string tableWithFirstRecordFilled(const std::vector<std::pair<std::string, double>>& rows,
                                           const std::string& memo) {
        const std::string path = servertest::smallTable(dir_, "t.dbf", rows);
        dbf::DbServer w;
        EXPECT_TRUE(w.open(path));
        EXPECT_TRUE(w.goTo(1));
        EXPECT_TRUE(w.fieldPut("DATUM", rt::Value(rt::Date::fromYmd(2024, 2, 29))));
        EXPECT_TRUE(w.fieldPut("FLAG", rt::Value(true)));
        EXPECT_TRUE(w.fieldPut("NOTIZ", rt::Value(memo)));
        EXPECT_TRUE(w.close());
        return path;
    }
};

TEST_F(ServerFieldText, TextAndTrimmedTextByNameAndPosition) {
    const std::string path = tableWithFirstRecordFilled(
        {{"  Müller", 12.5}, {"", 0}, {"Zehn Zeich", 1}}, "  Zeile 1\r\nÄrger  ");
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    struct Case {
        const char* what;
        std::uint32_t recno;  // beyond the last record: end of file
        const char* field;
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"padded value", 1, "NAME", "  Müller  ", "Müller"},
        {"blank value", 2, "NAME", "          ", ""},
        {"full width", 3, "NAME", "Zehn Zeich", "Zehn Zeich"},
        {"number", 1, "NUMMER", "", ""},
        {"date", 1, "DATUM", "", ""},
        {"logical", 1, "FLAG", "", ""},
        {"memo", 1, "NOTIZ", "  Zeile 1\r\nÄrger  ", "Zeile 1\r\nÄrger"},
        {"empty memo", 2, "NOTIZ", "", ""},
        {"end of file", 4, "NAME", "          ", ""},
        {"memo at end of file", 4, "NOTIZ", "", ""},
        {"number at end of file", 4, "NUMMER", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.goTo(c.recno);
        ASSERT_EQ(s.eof(), c.recno > 3);
        EXPECT_EQ(s.fieldText(c.field), c.text);
        EXPECT_EQ(s.fieldTrimmed(c.field), c.trimmed);
        const int pos = s.fieldPos(c.field);
        EXPECT_EQ(s.fieldText(pos), c.text);
        EXPECT_EQ(s.fieldTrimmed(pos), c.trimmed);
    }
    EXPECT_TRUE(handler_.seen.empty());

    // An unknown name goes to the handler, as in fieldGet, and reads as "" by default; a
    // position that names no field and a closed server read as "" without a word.
    s.goTo(1);
    EXPECT_EQ(s.fieldText("GIBTESNICHT"), "");
    EXPECT_EQ(s.fieldTrimmed("GIBTESNICHT"), "");
    ASSERT_EQ(handler_.seen.size(), 2u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenNoVariable);
    EXPECT_EQ(handler_.seen[1].genCode, rt::kGenNoVariable);
    handler_.seen.clear();
    EXPECT_EQ(s.fieldText(0), "");
    EXPECT_EQ(s.fieldTrimmed(s.fCount() + 1), "");
    ASSERT_TRUE(s.close());
    EXPECT_EQ(s.fieldText("NAME"), "");
    EXPECT_EQ(s.fieldTrimmed(1), "");
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerFieldText, FieldGetIntoSetsWhatFieldGetGivesWhateverTheValueHeld) {
    const std::string path =
        tableWithFirstRecordFilled({{"Müller", 12.5}, {"", 0}, {"Weber", -3}}, "Zeile 1\r\nÄrger");
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    // What a reused row's value may hold from before: nothing of it may stay.
    const std::vector<rt::Value> before = {rt::Value(),
                                           rt::Value(std::string(60, 'x')),
                                           rt::Value("kurz"),
                                           rt::Value(99.5),
                                           rt::Value(rt::Date::fromYmd(1999, 12, 31)),
                                           rt::Value(false)};
    struct Case {
        const char* what;
        std::uint32_t recno;  // beyond the last record: end of file
        const char* field;
    };
    const std::vector<Case> cases = {
        {"non-ASCII text", 1, "NAME"},
        {"blank text", 2, "NAME"},
        {"plain text", 3, "NAME"},
        {"number", 1, "NUMMER"},
        {"negative number", 3, "NUMMER"},
        {"date", 1, "DATUM"},
        {"empty date", 2, "DATUM"},
        {"logical", 1, "FLAG"},
        {"memo", 1, "NOTIZ"},
        {"empty memo", 2, "NOTIZ"},
        {"text at end of file", 4, "NAME"},
        {"number at end of file", 4, "NUMMER"},
        {"memo at end of file", 4, "NOTIZ"},
    };
    for (const Case& c : cases) {
        for (const rt::Value& old : before) {
            SCOPED_TRACE(std::string(c.what) + " over " + rt::toDisplayText(old));
            s.goTo(c.recno);
            const int pos = s.fieldPos(c.field);
            const rt::Value expected = s.fieldGet(pos);
            rt::Value into = old;
            EXPECT_TRUE(s.fieldGetInto(pos, into));
            EXPECT_EQ(into.type(), expected.type());
            EXPECT_TRUE(rt::exactEquals(into, expected)) << rt::toDisplayText(into);
        }
    }
    // A text read over a longer text goes into its buffer.
    s.goTo(1);
    rt::Value into(std::string(60, 'x'));
    const char* buffer = into.asString().data();
    ASSERT_TRUE(s.fieldGetInto(s.fieldPos("NAME"), into));
    EXPECT_EQ(into.asString(), "Müller    ");
    EXPECT_EQ(into.asString().data(), buffer);
    // A position that names no field gives nil, quietly.
    for (int pos : {0, s.fCount() + 1}) {
        rt::Value none("alt");
        EXPECT_FALSE(s.fieldGetInto(pos, none));
        EXPECT_TRUE(none.isNil());
    }
    EXPECT_TRUE(handler_.seen.empty());
    ASSERT_TRUE(s.close());
    // A memo put and not yet written reads as put.
    dbf::DbServer w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.goTo(2));
    ASSERT_TRUE(w.fieldPut("NOTIZ", rt::Value("Überweisung")));
    rt::Value memo(std::string(40, 'y'));
    ASSERT_TRUE(w.fieldGetInto(w.fieldPos("NOTIZ"), memo));
    EXPECT_TRUE(rt::exactEquals(memo, rt::Value("Überweisung")));
    w.discardChanges();
}

}  // namespace
