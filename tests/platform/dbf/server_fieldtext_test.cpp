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
};

TEST_F(ServerFieldText, TextAndTrimmedTextByNameAndPosition) {
    const std::string path =
        servertest::smallTable(dir_, "t.dbf", {{"  Müller", 12.5}, {"", 0}, {"Zehn Zeich", 1}});
    {
        dbf::DbServer w;
        ASSERT_TRUE(w.open(path));
        ASSERT_TRUE(w.goTo(1));
        ASSERT_TRUE(w.fieldPut("DATUM", rt::Value(rt::Date::fromYmd(2024, 2, 29))));
        ASSERT_TRUE(w.fieldPut("FLAG", rt::Value(true)));
        ASSERT_TRUE(w.fieldPut("NOTIZ", rt::Value("  Zeile 1\r\nÄrger  ")));
        ASSERT_TRUE(w.close());
    }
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

}  // namespace
