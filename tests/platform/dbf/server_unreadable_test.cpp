// Stored bytes that are no value of their field: another program's "**********" in a number
// field or "20261345" in a date field read as 0 or the empty date, and the server says that they
// are unreadable, so that a window does not show them as if real.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerUnreadable, NumberAndDateBytesThatAreNoneAreUnreadable) {
    servertest::Settings settings;
    servertest::Handler handler;
    const servertest::TempDir dir;
    const std::string path = servertest::smallTable(dir, "t.dbf", {{"Zeile", 1}});
    struct Case {
        const char* field;  // NUMMER N 8.2, DATUM D 8
        std::string bytes;
        bool readable;
    };
    const Case cases[] = {
        {"NUMMER", " 1234.50", true},  {"NUMMER", "  -12.50", true},
        {"NUMMER", "   .5   ", true},  {"NUMMER", "+5      ", true},
        {"NUMMER", "        ", true},  {"NUMMER", std::string(8, '\0'), true},
        {"NUMMER", "********", false},  // a number too wide for the field
        {"NUMMER", "   1.2.3", false}, {"NUMMER", "   12,50", false},
        {"NUMMER", "   1e5  ", false}, {"NUMMER", "  1 234 ", false},
        {"NUMMER", "     -  ", false}, {"DATUM", "20261231", true},
        {"DATUM", "        ", true},   {"DATUM", "00000000", true},  // some tools' empty date
        {"DATUM", "20261345", false},  {"DATUM", "20260230", false},
        {"DATUM", "2026-1-1", false},  {"NAME", "**********", true},
    };
    for (const Case& c : cases) {
        {
            dbf::DbServer w;
            ASSERT_TRUE(w.open(path));
            ASSERT_TRUE(w.goTo(1));
            ASSERT_TRUE(w.fieldPutRaw(c.field, c.bytes));
            ASSERT_TRUE(w.close());
        }
        dbf::DbServer r;
        ASSERT_TRUE(r.open(path));
        ASSERT_TRUE(r.goTo(1));
        EXPECT_EQ(r.fieldReadable(c.field), c.readable) << c.field << " \"" << c.bytes << "\"";
        // Whatever it is, the bytes are what the other program left.
        EXPECT_EQ(r.fieldGetRaw(c.field), c.bytes) << c.bytes;
        // At the end of the file every field is blank and readable.
        ASSERT_TRUE(r.goTo(2));
        EXPECT_TRUE(r.fieldReadable(c.field));
    }
}

}  // namespace
