// The runtime's text functions and comparison rules, and Value types, equality and emptiness.
#include <gtest/gtest.h>

#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace rt {
namespace {

// Checks the text functions first and the Value type after them, mostly through tables of inputs
// with the exact result. Text is UTF-8 but positions and lengths count characters, which is why so
// many inputs carry umlauts. The comparison rules tested on plain strings here return in the Value
// tests, where xbaseEquals follows the prefix rule and exactEquals does not.
TEST(StringsTest, ComparisonsFollowTheRuntimeRules) {
    struct Case {
        const char* a;
        const char* b;
        bool prefix;  // a = b
        bool exact;   // a == b
        int order;    // sign of compareXbase(a, b)
    };
    // The prefix rule is not symmetric: "Müller" = "Mü" holds because the right side ends first,
    // while "Mü" = "Müller" does not. The order agrees with it, giving 0 for the first and -1 for
    // the second, so swapping the arguments does not simply flip the sign. Trailing blanks count
    // as characters.
    const Case cases[] = {
        {"Müller", "Mü", true, false, 0},
        {"Mü", "Müller", false, false, -1},
        {"abc", "", true, false, 0},
        {"", "abc", false, false, -1},
        {"", "", true, true, 0},
        {"abc ", "abc", true, false, 0},
        {"abc", "abc ", false, false, -1},
        {"abc", "abc", true, true, 0},
        {"b", "abc", false, false, 1},
        {"abd", "abc", false, false, 1},
        {"Müller", "Mueller", false, false, 1},
        {"ü", "z", false, false, 1},
        {"Schmidt   ", "Schmidt", true, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsPrefix(c.a, c.b), c.prefix) << c.a << " = " << c.b;
        EXPECT_EQ(equalsExact(c.a, c.b), c.exact) << c.a << " == " << c.b;
        const int o = compareXbase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign is compared.
        EXPECT_EQ((o > 0) - (o < 0), c.order) << c.a << " <> " << c.b;
    }
}

TEST(StringsTest, SubstrCountsCharactersFromEitherEnd) {
    struct Case {
        const char* s;
        long start;
        long count;  // -1: no count
        const char* expected;
    };
    // Positions count from 1, and 0 acts like 1. A negative start counts from the end, so -3 in
    // "Hallo" begins at the first l; one that reaches before the text, such as -10, begins at the
    // first character. A count beyond the end takes what is left.
    const Case cases[] = {
        {"Hallo", 2, 3, "all"},  {"Hallo", -3, -1, "llo"},     {"Hallo", 0, 2, "Ha"},
        {"Hallo", 6, -1, ""},    {"Hallo", 10, 2, ""},         {"Hallo", -10, 2, "Ha"},
        {"Hallo", 1, 0, ""},     {"Hallo", 4, 10, "lo"},       {"Müller", 2, 1, "ü"},
        {"Müller", -5, 2, "ül"}, {"20051231", -4, -1, "1231"}, {"", 1, -1, ""},
    };
    for (const Case& c : cases) {
        // A negative count in the table selects the call without a count; it is not passed on to
        // substr().
        const std::string got = c.count < 0 ? substr(c.s, c.start) : substr(c.s, c.start, c.count);
        EXPECT_EQ(got, c.expected) << c.s << " " << c.start << " " << c.count;
    }
    EXPECT_EQ(left("Müller", 2), "Mü");
    EXPECT_EQ(right("Müller", 5), "üller");
    EXPECT_EQ(right("ab", 5), "ab");
    EXPECT_EQ(left("ab", -1), "");
}

TEST(StringsTest, CaseChangesTouchOnlyAsciiLetters) {
    // Letters outside ASCII stay as they are, so a name in mixed case keeps its small umlaut:
    // "MüLLER".
    EXPECT_EQ(upper("müller straße é"), "MüLLER STRAßE é");
    EXPECT_EQ(lower("MÜLLER ÄRGER"), "mÜller Ärger");
    // Unlike upper() and lower(), proper() does change umlauts. A hyphen starts a new word, but a
    // digit does not, so "2te" keeps its small t.
    EXPECT_EQ(proper("hans MÜLLER-lüdenscheid"), "Hans Müller-Lüdenscheid");
    EXPECT_EQ(proper("ÄRZTE 2te straße"), "Ärzte 2te Straße");
    // The display upper case changes the Latin-1 letters as well.
    EXPECT_EQ(upperLatin1("müller straße é ÿ ø÷"), "MÜLLER STRAßE É ÿ Ø÷");
}

TEST(StringsTest, TrimPadAndSearch) {
    EXPECT_EQ(trim("  ab  "), "  ab");
    EXPECT_EQ(ltrim("  ab  "), "ab  ");
    EXPECT_EQ(alltrim("  ab  "), "ab");
    EXPECT_EQ(padR("Mü", 4), "Mü  ");
    EXPECT_EQ(padL("Mü", 4, U'ä'), "ääMü");
    // Three blanks are to be shared out: the odd one goes to the right.
    EXPECT_EQ(padC("ab", 5), " ab  ");
    // Padding to a smaller width cuts the text, counted in characters, so the two-byte ü stays
    // whole.
    EXPECT_EQ(padR("Müller", 2), "Mü");
    EXPECT_EQ(padL("x", -1), "");
    EXPECT_EQ(length("Müller"), 6u);
    // The result is a position from 1 in characters; in bytes the first l would be the fourth. 0
    // means not found, also for an empty search text.
    EXPECT_EQ(at("l", "Müller"), 3u);
    EXPECT_EQ(rat("l", "Müller"), 4u);
    EXPECT_EQ(at("", "abc"), 0u);
    EXPECT_EQ(at("x", "abc"), 0u);
    // Replaced text is not searched again; otherwise this call would never end.
    EXPECT_EQ(strTran("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(strTran("Herr Hans Herr", "Herr", "Frau"), "Frau Hans Frau");
    EXPECT_EQ(strTran("abc", "", "x"), "abc");
    EXPECT_EQ(replicate("ab", 3), "ababab");
    EXPECT_EQ(replicate("ab", 0), "");
    EXPECT_EQ(space(3), "   ");
    EXPECT_TRUE(isBlank("  \t"));
    EXPECT_FALSE(isBlank(" a"));
}

TEST(StringsTest, String2ArrayAndStringSort) {
    using V = std::vector<std::string>;
    // A separator at the end yields one more empty element, and an empty text yields one empty
    // element, not an empty array.
    EXPECT_EQ(string2Array("a,b,,c,"), (V{"a", "b", "", "c", ""}));
    EXPECT_EQ(string2Array(""), (V{""}));
    EXPECT_EQ(string2Array("abc"), (V{"abc"}));
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "K1".
    EXPECT_EQ(string2Array(std::string("K1\0K2", 5), std::string(1, '\0')), (V{"K1", "K2"}));
    EXPECT_EQ(stringSort("RKH"), "HKR");
    // Blanks are dropped, not sorted to the front.
    EXPECT_EQ(stringSort(" L L A "), "ALL");
    EXPECT_EQ(stringSort(""), "");
}

// Covers the type letters, both equalities, the order, emptiness and what the accessors give for a
// value of another type.
TEST(ValueTest, TypesEqualityAndEmptiness) {
    EXPECT_EQ(Value().typeLetter(), 'U');
    EXPECT_EQ(Value(true).typeLetter(), 'L');
    EXPECT_EQ(Value(1.5).typeLetter(), 'N');
    EXPECT_EQ(Value(std::size_t(3)).asNumber(), 3.0);
    EXPECT_EQ(Value("x").typeLetter(), 'C');
    EXPECT_EQ(Value(Date()).typeLetter(), 'D');
    EXPECT_EQ(Value(Symbol("gf")).typeLetter(), 'S');
    EXPECT_EQ(Value::array().typeLetter(), 'A');
    EXPECT_EQ(Value(CodeBlock([](std::vector<Value>&) { return Value(1); })).typeLetter(), 'B');

    EXPECT_TRUE(xbaseEquals(Value("Müller"), Value("Mü")));
    EXPECT_FALSE(exactEquals(Value("Müller"), Value("Mü")));
    // Values of different types are unequal and have no order: xbaseCompare() then returns an
    // empty optional, so a caller must test it before dereferencing.
    EXPECT_FALSE(xbaseEquals(Value("1"), Value(1)));
    EXPECT_TRUE(exactEquals(Value(Symbol("gf")), Value(Symbol("GF"))));
    EXPECT_FALSE(xbaseCompare(Value(1), Value("1")).has_value());
    // The empty date sorts before real dates, even one as early as 1496.
    EXPECT_EQ(*xbaseCompare(Value(Date()), Value(Date::fromYmd(1496, 1, 1))), -1);

    // Arrays are shared by reference, as the program's arrays are.
    Value a = Value::array({Value(1)});
    Value b = a;
    b.asArray()->push_back(Value(2));
    EXPECT_EQ(a.asArray()->size(), 2u);
    EXPECT_TRUE(exactEquals(a, b));
    // Arrays are equal by identity: the same elements in another array do not make them equal.
    EXPECT_FALSE(exactEquals(a, Value::array({Value(1), Value(2)})));

    for (const Value& v :
         {Value(), Value(false), Value(0), Value("   "), Value(Date()), Value::array()})
        EXPECT_TRUE(isEmpty(v)) << toDisplayText(v);
    for (const Value& v : {Value(true), Value(0.01), Value(" x"), Value(Date::fromYmd(2005, 1, 1))})
        EXPECT_FALSE(isEmpty(v)) << toDisplayText(v);
    EXPECT_TRUE(emptyValue('D').isDate());
    EXPECT_EQ(emptyValue('C').asString(), "");
    // Asking for the wrong type gives that type's empty value.
    EXPECT_EQ(Value(5).asString(), "");
    EXPECT_TRUE(Value("x").asDate().isEmpty());
    // Calling a value that is no code block yields nil.
    EXPECT_TRUE(Value(1).call().isNil());
}

TEST(ValueTest, TextForWritingKeepsAHeldTextAndReplacesAnythingElse) {
    // A text value keeps its buffer: what fits is written where the old text was.
    Value text(std::string(40, 'x'));
    // Forty characters exceed the space that common string implementations keep inside the object,
    // so this points to an allocated buffer that the shorter text can reuse.
    const char* buffer = text.asString().data();
    text.assignText("Müller");
    EXPECT_EQ(text.asString(), "Müller");
    EXPECT_EQ(text.asString().data(), buffer);
    text.textForWriting().append(" GmbH");
    EXPECT_EQ(text.asString(), "Müller GmbH");
    text.assignText("");
    EXPECT_TRUE(text.isString());
    EXPECT_EQ(text.asString(), "");
    // Any other value becomes a text, starting empty.
    for (const Value& other : {Value(), Value(true), Value(12.5), Value(Date::fromYmd(2005, 1, 1)),
                               Value::array({Value("a")})}) {
        Value v = other;
        // The call itself turns the value into an empty text, whether or not anything is then
        // written.
        EXPECT_EQ(v.textForWriting(), "") << toDisplayText(other);
        v.assignText("neu");
        EXPECT_TRUE(exactEquals(v, Value("neu"))) << toDisplayText(other);
    }
}

// Words match in any case but only as a whole: "ja " with its blank is not true. Numbers are true
// unless zero, and a date is false.
TEST(ValueTest, Usual2Logic) {
    for (const char* t : {"Ja", "JA", "yes", "True", "J", "y", "1", "on", "EIN"})
        EXPECT_TRUE(usual2Logic(Value(t))) << t;
    for (const char* t : {"Nein", "0", "FALSE", "", "ja ", "2", "ja_/_yes", "_on_"})
        EXPECT_FALSE(usual2Logic(Value(t))) << t;
    EXPECT_TRUE(usual2Logic(Value(true)));
    EXPECT_TRUE(usual2Logic(Value(-1)));
    EXPECT_FALSE(usual2Logic(Value(0)));
    EXPECT_FALSE(usual2Logic(Value(Date::fromYmd(2005, 1, 1))));
}

}  // namespace
}  // namespace rt
