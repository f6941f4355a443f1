// Index keys computed from the raw record bytes must be the keys the evaluator computes from the
// record's values, for every form the fast path knows and for field contents other tools write
// (blank numbers, "-0.00", numbers not in the field's own format, umlauts).

#include "platform/dbf/keybuilder.h"
#include "platform/runtime/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbf::Field;

// Columns are name, type, width, decimals and byte offset. Offsets start at 1 because byte 0 of a
// record is the deletion flag, and each is the one before plus its width, so TEXT at 34 with 8
// bytes ends a 42-byte record.
const std::vector<Field>& fields() {
    static const std::vector<Field> f = {
        {"NAME", 'C', 10, 0, 1}, {"BETRAG", 'N', 10, 2, 11}, {"ANZ", 'N', 5, 0, 21},
        {"GEB", 'D', 8, 0, 26},  {"TEXT", 'C', 8, 0, 34},
    };
    return f;
}

// Nothing is padded here: each argument must already fill its field's width, or every later field
// shifts. The size check catches a wrong total (1+10+10+5+8+8 = 42), but not two errors that
// cancel out.
std::string record(const std::string& name, const std::string& betrag, const std::string& anz,
                   const std::string& geb, const std::string& text) {
    std::string r = " " + name + betrag + anz + geb + text;
    EXPECT_EQ(r.size(), 42u);
    return r;
}

// build gets a bare pointer without a length, so rec must reach to the end of every field the key
// uses.
std::string keyOf(const dbf::detail::KeyBuilder& k, const std::string& rec) {
    std::string out;
    k.build(reinterpret_cast<const std::uint8_t*>(rec.data()), out, nullptr);
    return out;
}

TEST(ServerKeys, FastPathGivesTheEvaluatorsKeys) {
    // The literal with \xE1 is split because a hex escape swallows every hex digit after it, and
    // the "e" that follows is one.
    const std::vector<std::string> records = {
        record("m\x81ller    ", "      1.50", "  -12", "19991231", "  12.5  "),
        record("ABC def   ", "     -1.50", "    0", "        ", "abc     "),
        record("          ", "     -0.00", "     ", "20240229", "-3      "),
        record("zz top    ", "          ", "-9999", "18000101", "        "),
        record("Stra\xE1"
               "e    ",
               "  1.5     ", "99999", "20000101", " 7.25e3 "),
        record("x         ", "**********", "  3.0", "20000101", "1.234567"),
        record("y         ", "1234567.89", "00012", "20000101", "00000042"),
        record("q         ", "-123456.78", "  - 1", "20000101", "--5     "),
        // The bytes around a..z, and letters of code page 850, which Upper leaves alone.
        record("`az{@AZ[\xE1\xFA", "      0.01", "    1", "20000101", "\x84\xA0yz`{Aa"),
    };
    // Each entry must be a form the fast path takes, since the loop below fails on one that it
    // leaves to the evaluator.
    const std::vector<std::string> expressions = {
        "NAME",
        "UPPER(NAME)",
        "upper( name ) + TEXT",
        "Uppe(NAME)+UPPER(TEXT)",
        "DTOS(GEB)",
        "GEB",
        "NAME + DTOS(GEB)",
        "SUBSTR(DTOS(GEB), -4)",
        "SUBSTR(NAME, 2, 3)",
        "SUBSTR(TEXT,3)",
        "BETRAG",
        "ANZ",
        "VAL(TEXT)",
        "TEXT+NAME",
    };
    for (const std::string& text : expressions) {
        SCOPED_TRACE(text);
        dbf::detail::KeyBuilder fast, slow;
        rt::CompileError error;
        ASSERT_TRUE(fast.compile(text, fields(), error)) << error.message;
        // In brackets the fast path does not recognise the form: the evaluator computes it.
        ASSERT_TRUE(slow.compile("(" + text + ")", fields(), error)) << error.message;
        // Without these two checks the key comparison could pass emptily, with both builders going
        // the same way.
        EXPECT_TRUE(fast.usesFastPath());
        EXPECT_FALSE(slow.usesFastPath());
        EXPECT_EQ(fast.type(), slow.type());
        EXPECT_EQ(fast.size(), slow.size());
        EXPECT_EQ(fast.decimals(), slow.decimals());
        for (const std::string& r : records) {
            EXPECT_EQ(keyOf(fast, r), keyOf(slow, r)) << r;
        }
    }
}

// Numbers in fields that begin the record are read byte by byte, those further in sixteen bytes
// at a time: both give the evaluator's keys for the texts other tools write.
TEST(ServerKeys, NumericKeysFromTheRecordsStartAndFurtherIn) {
    // Both layouts hold the same two fields and differ in offsets: ZAHL fills bytes 1 to 10 or 11
    // to 20, so only in the second does the record have sixteen bytes up to the field's end.
    const std::vector<Field> atStart = {{"ZAHL", 'N', 10, 2, 1}, {"MENGE", 'N', 5, 0, 11}};
    const std::vector<Field> furtherIn = {
        {"NAME", 'C', 10, 0, 1}, {"ZAHL", 'N', 10, 2, 11}, {"MENGE", 'N', 5, 0, 21}};
    // Each pair is the text of ZAHL (10 characters) and of MENGE (5). No check guards the widths
    // here, and a short ZAHL would shift MENGE.
    const std::vector<std::pair<std::string, std::string>> numbers = {
        {"      1.50", "  -12"}, {"     -1.50", "    0"}, {"     -0.00", "     "},
        {"          ", "-9999"}, {"  1.5     ", "99999"}, {"**********", "  3.0"},
        {"1234567.89", "00012"}, {"-123456.78", "  - 1"}, {"      0.01", "    1"},
        {"      -.50", "-    "}, {"     - .50", "   -0"}, {"    .50   ", "1 2  "},
    };
    // The loop variable hides the function fields() and is a pointer, so its address tells the
    // layouts apart in the trace.
    for (const auto* fields : {&atStart, &furtherIn}) {
        for (const char* text : {"ZAHL", "MENGE"}) {
            SCOPED_TRACE(std::string(text) +
                         (fields == &atStart ? " at the start" : " further in"));
            dbf::detail::KeyBuilder fast, slow;
            rt::CompileError error;
            ASSERT_TRUE(fast.compile(text, *fields, error)) << error.message;
            ASSERT_TRUE(slow.compile(std::string("(") + text + ")", *fields, error));
            ASSERT_TRUE(fast.usesFastPath());
            for (const auto& [zahl, menge] : numbers) {
                std::string r = " ";
                // Stands in for NAME. As letters, these bytes cannot pass for leading blanks if a
                // read of ZAHL reaches too far left.
                if (fields == &furtherIn) r += std::string(10, 'x');
                r += zahl;
                r += menge;
                EXPECT_EQ(keyOf(fast, r), keyOf(slow, r)) << r;
            }
        }
    }
}

TEST(ServerKeys, KeyTypesSizesAndSeekValues) {
    struct Case {
        const char* text;
        char type;
        int size;
        int decimals;
    };
    // Sizes are fixed at compile time, before any record is seen: the joined key has 10 + 8 = 18
    // bytes, and TRIM(NAME) keeps the full 10 however short a name is.
    const Case cases[] = {
        {"NAME", 'C', 10, 0},       {"UPPER(NAME)+DTOS(GEB)", 'C', 18, 0},
        {"BETRAG", 'N', 10, 2},     {"VAL(TEXT)", 'N', 20, 5},
        {"GEB", 'D', 8, 0},         {"BETRAG > 0", 'L', 1, 0},
        {"TRIM(NAME)", 'C', 10, 0}, {"STR(ANZ)", 'C', 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dbf::detail::KeyBuilder k;
        rt::CompileError error;
        ASSERT_TRUE(k.compile(c.text, fields(), error)) << error.message;
        EXPECT_EQ(k.type(), c.type);
        EXPECT_EQ(k.size(), c.size);
        EXPECT_EQ(k.decimals(), c.decimals);
    }
    dbf::detail::KeyBuilder name, amount, date;
    rt::CompileError error;
    ASSERT_TRUE(name.compile("NAME", fields(), error));
    ASSERT_TRUE(amount.compile("BETRAG", fields(), error));
    ASSERT_TRUE(date.compile("GEB", fields(), error));
    EXPECT_EQ(name.keyOfValue(rt::Value("Mü")), "M\x81");  // partial, not padded
    // The cut to 10 counts code page bytes, where ü is one, so the key ends just after it.
    EXPECT_EQ(name.keyOfValue(rt::Value("zu lang für den Schlüssel")), "zu lang f\x81");
    // A negative number is zero-filled to the key's width, 0000998.92, then each character c
    // becomes 0x5C - c: 0 gives a comma, 9 gives #, 8 gives $, 2 gives *, and the point stays.
    // Larger amounts thus sort lower, and all negatives before the digits.
    EXPECT_EQ(amount.keyOfValue(rt::Value(-998.92)), ",,,,##$.#*");
    EXPECT_EQ(amount.keyOfValue(rt::Value("000")), "000");  // key text as it is
    EXPECT_EQ(date.keyOfValue(rt::Value(rt::Date::fromYmd(2001, 2, 3))), "20010203");
    // These come last because they compile into name again, whose earlier key is no longer needed.
    EXPECT_FALSE(name.compile("NAME +", fields(), error));
    EXPECT_FALSE(name.compile("GIBTSNICHT", fields(), error));
}

}  // namespace
