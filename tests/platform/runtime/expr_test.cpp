// The expression evaluator on the program's index keys, filters and conditions, and its errors.
#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "tests/platform/runtime/scopedhandler.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/strings.h"

namespace rt {
namespace {

// Fields of the address, contract and table-of-tables records the program's keys use.
struct Field {
    // Must be in capitals, because the resolver converts the name it looks for to capitals before
    // comparing.
    const char* name;
    // C is text of fixed width, D a date, N a number, L a logical value and M text without a fixed
    // width.
    char type;
    int length, decimals;
};
// A field's position in this table is its slot number, which the resolver hands to the compiler
// and the record uses as its key. With 18 entries the slots run from 0 to 17; they must stay below
// 100, where the two special slots begin.
const Field kFields[] = {
    {"ADRESSNR", 'C', 6, 0}, {"NNAME", 'C', 30, 0},      {"VNAME", 'C', 20, 0},
    {"PLZ", 'C', 5, 0},      {"GEBDAT", 'D', 8, 0},      {"VORLDECKB", 'D', 8, 0},
    {"ENDE", 'D', 8, 0},     {"DATUM", 'D', 8, 0},       {"TABINHALT", 'C', 40, 0},
    {"GESELL", 'C', 30, 0},  {"SPARTE", 'C', 20, 0},     {"VERMITTLER", 'C', 10, 0},
    {"BETRAG", 'N', 12, 2},  {"ANZAHL", 'N', 6, 0},      {"EIGEN", 'L', 1, 0},
    {"NETTO", 'N', 10, 2},   {"VERSSPARTE", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0},
};
// Not a field, but the value behind Server:OrderKeyNo. Its number lies beyond the table so that it
// cannot collide with a field's slot.
constexpr int kOrderKeySlot = 100;
constexpr int kDeletedSlot = 101;

// The compile-time half of the test data: it turns names into slots with type and width and knows
// no values. FakeRecord supplies the values by the same slots at evaluation, so the two must agree
// on kFields.
class FakeResolver : public Resolver {
public:
    explicit FakeResolver(bool withDeleted = false) : withDeleted_(withDeleted) {}
    std::optional<SlotInfo> field(std::string_view name) const override {
        // Makes the lookup ignore case, so Nname, NNAME and nname find the same slot.
        const std::string n = upper(name);
        for (int i = 0; i < int(std::size(kFields)); ++i)
            if (n == kFields[i].name)
                return SlotInfo{i, kFields[i].type, kFields[i].length, kFields[i].decimals};
        // An unknown name has no slot, which the compiler reports as kGenNoVariable at the place
        // of the name.
        return std::nullopt;
    }
    std::optional<SlotInfo> member(std::string_view object,
                                   std::string_view member) const override {
        // The one object member known here. Its type U leaves the type open until evaluation, so
        // Server:OrderKeyNo%2 compiles even if the slot later holds text.
        if (upper(object) == "SERVER" && upper(member) == "ORDERKEYNO")
            return SlotInfo{kOrderKeySlot, 'U', 0, 0};
        return std::nullopt;
    }
    std::optional<SlotInfo> deletedFlag() const override {
        // Without a slot for the flag, DELETED() is refused at compile time as an unknown
        // function.
        if (!withDeleted_) return std::nullopt;
        return SlotInfo{kDeletedSlot, 'L', 1, 0};
    }

private:
    bool withDeleted_;
};

// One record: field values padded to their length as the table layer delivers them.
class FakeRecord : public Source {
public:
    FakeRecord() {
        set("ADRESSNR", Value("200001"));
        set("NNAME", Value("Müller"));
        set("VNAME", Value("Jörg"));
        set("PLZ", Value("80331"));
        set("GEBDAT", Value(Date::fromYmd(1965, 3, 14)));
        set("VORLDECKB", Value(Date::fromYmd(2005, 1, 2)));
        set("ENDE", Value(Date()));
        set("DATUM", Value(Date::fromYmd(2004, 12, 31)));
        set("TABINHALT", Value("42.5"));
        set("GESELL", Value("Alsenia"));
        set("SPARTE", Value("Hausrat"));
        set("VERMITTLER", Value("V01"));
        set("BETRAG", Value(-1234.5));
        set("ANZAHL", Value(3));
        set("EIGEN", Value(true));
        set("NETTO", Value(150.0));
        set("VERSSPARTE", Value("Hausrat"));
        set("NOTIZ", Value("frei"));
        // These two slots have no name in kFields, so set cannot reach them and they are filled
        // directly.
        values[kOrderKeySlot] = Value(4);
        values[kDeletedSlot] = Value(false);
    }
    // The name must be one from kFields, since its slot is taken from the lookup without a test.
    void set(const char* name, Value v) {
        const int slot = FakeResolver().field(name)->slot;
        // Only text in a C field is padded. NOTIZ is of type M and keeps its bare "frei", and a
        // number put into a C field stays a number, which the test of evaluation errors uses to
        // create a wrong type.
        if (v.isString() && kFields[slot].type == 'C')
            v = Value(padR(v.asString(), kFields[slot].length));
        values[slot] = std::move(v);
    }
    Value value(int slot) const override {
        auto it = values.find(slot);
        // A slot that was not filled reads as nil.
        return it == values.end() ? Value() : it->second;
    }
    // Public so that tests can change the special slots between evaluations.
    std::map<int, Value> values;
};

using test::ScopedHandler;

// The default resolver is a temporary that is gone when the call's full expression ends, so
// evaluation has to manage with the slots stored in the expression and the record it is given.
Expression compiled(const std::string& text, const Resolver& r = FakeResolver()) {
    CompileResult c = Expression::compile(text, r);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the empty Expression evaluates to nil, so a loop
    // over a table can go on.
    EXPECT_TRUE(c.ok()) << text << ": " << (c.ok() ? "" : c.error().message);
    return c.ok() ? c.expression() : Expression();
}

// An index needs its key width before a record is read, so the width is worked out from the field
// widths when compiling: Adressnr+Nname is 6 + 30 = 36. A width of 0 stands for text whose length
// is not known until evaluation, as with NOTIZ or NTRIM.
TEST(ExpressionTest, IndexKeysCompileWithTheirKeyLength) {
    struct Case {
        const char* text;
        char type;
        int length, decimals;
        Value expected;
    };
    // Some values need a second look. Case conversion leaves umlauts alone, so Müller becomes
    // MüLLER. A negative start in substr counts from the end: "19650314" from -4 is "0314". STR
    // without a width takes that of the field, 12 with 2 decimals. INT cuts towards zero, and
    // 31.12.2004 is a Friday, day 6, so INT(-7.9) + DOW(DATUM) is -7 + 6 = -1.
    const Case cases[] = {
        {"Adressnr+Nname", 'C', 36, 0, Value("200001" + padR("Müller", 30))},
        {"Upper(Nname)+Upper(Vname)", 'C', 50, 0, Value(padR("MüLLER", 30) + padR("JöRG", 20))},
        {"Upper( NNAME ) + Upper( VNAME )", 'C', 50, 0,
         Value(padR("MüLLER", 30) + padR("JöRG", 20))},
        {"DToS(VorlDeckB)", 'C', 8, 0, Value("20050102")},
        {"DTos(Ende)", 'C', 8, 0, Value("        ")},
        {"dtos(Datum)", 'C', 8, 0, Value("20041231")},
        {"substr(dtos(GebDat),-4)", 'C', 4, 0, Value("0314")},
        {"val(TabInhalt)", 'N', kDefaultNumericWidth, kDefaultNumericDecimals, Value(42.5)},
        {"upper(NName)", 'C', 30, 0, Value(padR("MüLLER", 30))},
        {"GESELL+SPARTE", 'C', 50, 0, Value(padR("Alsenia", 30) + padR("Hausrat", 20))},
        {"Vermittler+Gesell+Adressnr", 'C', 46, 0,
         Value(padR("V01", 10) + padR("Alsenia", 30) + "200001")},
        {"PLZ + NNAME", 'C', 35, 0, Value("80331" + padR("Müller", 30))},
        {"BETRAG", 'N', 12, 2, Value(-1234.5)},
        {"GEBDAT", 'D', 8, 0, Value(Date::fromYmd(1965, 3, 14))},
        {"EIGEN", 'L', 1, 0, Value(true)},
        {"adressen->nname", 'C', 30, 0, Value(padR("Müller", 30))},
        {"STR(BETRAG)", 'C', 12, 0, Value("    -1234.50")},
        {"STR(ANZAHL,8)+ADRESSNR", 'C', 14, 0, Value("       3200001")},
        {"DTOC(GEBDAT)", 'C', 10, 0, Value("14.03.1965")},
        {"LEFT(NNAME,3)", 'C', 3, 0, Value("Mül")},
        {"PADR(ALLTRIM(VNAME),5)", 'C', 5, 0, Value("Jörg ")},
        {"IIF(EIGEN,NNAME,PADR(VNAME,30))", 'C', 30, 0, Value(padR("Müller", 30))},
        {"ABS(BETRAG)", 'N', 12, 2, Value(1234.5)},
        {"ROUND(BETRAG / 1.95583, 2)", 'N', kDefaultNumericWidth, 2, Value(-631.19)},
        {"YEAR(GEBDAT)", 'N', kDefaultNumericWidth, kDefaultNumericDecimals, Value(1965)},
        {"SUBS(NNAME,2,2)", 'C', 2, 0, Value("ül")},
        {"NOTIZ", 'C', 0, 0, Value("frei")},
        {"RIGHT(RTRIM(NNAME),3)+LOWER(PLZ)", 'C', 8, 0, Value("ler80331")},
        {"PADL(LTRIM(\"  7\"),4,\"0\")+SPACE(2)+REPLICATE(\"-\",3)", 'C', 9, 0, Value("0007  ---")},
        {"STOD(\"20050230\")", 'D', 8, 0, Value(Date())},
        {"STOD(\"20050228\") + 1", 'D', 8, 0, Value(Date::fromYmd(2005, 3, 1))},
        {"INT(-7.9) + DOW(DATUM)", 'N', kDefaultNumericWidth, kDefaultNumericDecimals, Value(-1)},
        {"INT(BETRAG)", 'N', 12, 0, Value(-1234)},
        {"NTRIM(ANZAHL) + \"x\"", 'C', 0, 0, Value("3x")},
    };
    const FakeRecord rec;
    for (const Case& c : cases) {
        const Expression e = compiled(c.text);
        const StaticType t = e.resultType();
        EXPECT_EQ(t.type, c.type) << c.text;
        EXPECT_EQ(t.length, c.length) << c.text;
        EXPECT_EQ(t.decimals, c.decimals) << c.text;
        const Value v = e.eval(rec);
        // exactEquals is needed because the language's own = is satisfied when the left text
        // merely begins with the right one, which would let padding errors pass.
        EXPECT_TRUE(exactEquals(v, c.expected))
            << c.text << " gave " << toDisplayText(v) << ", expected " << toDisplayText(c.expected);
        // Holds the value to the promised width, counted in characters: "Mül" counts as 3. Results
        // of width 0 promise none and are passed over.
        if (t.type == 'C' && t.length > 0 && v.isString()) {
            EXPECT_EQ(length(v.asString()), std::size_t(t.length)) << c.text;
        }
    }
}

// A width of 96 digits, far beyond any whole number, was converted out of range while the
// compiler worked out the result's length. Widths and counts are cut as evaluation cuts them,
// so the length the compiler gives is the length the value has.
TEST(ExpressionTest, WidthsBeyondTheRangeOfWholeNumbers) {
    // 96 digits still fit a double, at about 2.2e95, but no integer type, so the cut to the limit
    // has to come before the conversion.
    const std::string huge(96, '2');
    // Where the cut falls depends on the function: STR stops at 255 and PADR at 65535, LEFT cannot
    // give more than the 30 characters of the field, and a negative count for SPACE gives empty
    // text.
    const struct Case {
        std::string text;
        int length;
    } cases[] = {
        {"STR(BETRAG, " + huge + ", 2)", 255},
        {"PADR(NNAME, " + huge + ")", 65535},
        {"LEFT(NNAME, " + huge + ")", 30},
        {"SPACE(-" + huge + ")", 0},
    };
    const FakeRecord rec;
    for (const Case& c : cases) {
        const Expression e = compiled(c.text);
        EXPECT_EQ(e.resultType().length, c.length) << c.text;
        EXPECT_EQ(length(e.eval(rec).asString()), std::size_t(c.length)) << c.text;
    }
    // The decimals of ROUND are cut as well, to 20.
    EXPECT_EQ(compiled("ROUND(BETRAG, " + huge + ")").resultType().decimals, 20);
    // A day count this large leaves the range of dates and gives the empty date, as a step past
    // the end of year 9999 does.
    EXPECT_TRUE(compiled("DATUM + " + huge).eval(rec).asDate().isEmpty());
}

// With =, the right text sets how much is compared: NNAME = "Mü" is true and NNAME = "" matches
// any name, while == compares the whole padded text. The operator != is the opposite of =, so
// NNAME != "Mü" is false.
TEST(ExpressionTest, FiltersAndConditions) {
    struct Case {
        const char* text;
        bool expected;
    };
    // The dates can be checked by hand: from 31.12.2004 to 2.1.2005 is 2 days, and from 14.3.1965
    // to 15.6.2005 is 14703 days, more than 365 * 40 = 14600. NNAME - VNAME joins the texts
    // without the blanks after Müller; as = compares only the start, what follows Jörg is not
    // tested.
    const Case cases[] = {
        {"Server:OrderKeyNo%2=0", true},
        {"PLZ >= \"80000\" .and. Eigen = .T.", true},
        {"PLZ >= \"90000\" .and. Eigen = .T.", false},
        {"NNAME = \"Mü\"", true},
        {"NNAME == \"Mü\"", false},
        {"NNAME = \"\"", true},
        {"NNAME # \"Schmidt\"", true},
        {"NNAME <> \"Müller\"", false},
        {"NNAME != \"Mü\"", false},
        {"\"ll\" $ NNAME", true},
        {"!EIGEN", false},
        {".NOT. EIGEN .OR. ANZAHL = 3", true},
        {"GebDat >= ctod(\"01.01.1960\") .and. GebDat < ctod(\"01.01.70\")", true},
        {"day(GebDat) >= 14 .and. day(GebDat) <= 20 .and. month(GebDat) = 3", true},
        {"day(GebDat) >= 15 .and. day(GebDat) <= 20 .and. month(GebDat) = 3", false},
        // .and. binds more strongly than .or.
        {"VERSSPARTE = \"Leben\" .and. NETTO > 100 .or. GESELL = \"Alsenia\"", true},
        {"VERSSPARTE = \"Leben\" .and. (NETTO > 100 .or. GESELL = \"Alsenia\")", false},
        {"VERSSPARTE = \"Hausrat\" .AND. NETTO > 100", true},
        {"NETTO > 100.5 .and. NETTO <= 150", true},
        {"BETRAG * 2 < -2000 .and. -BETRAG > 1000", true},
        {"EMPTY(ENDE) .and. !EMPTY(GEBDAT)", true},
        {"IIF(EIGEN, \"J\", \"N\") = \"J\"", true},
        {"LEN(TRIM(NNAME)) = 6", true},
        {"AT(\"l\", NNAME) = 3", true},
        {"DATE() - GEBDAT > 365 * 40", true},
        {"DATE() = ctod(\"15.06.2005\")", true},
        {"VORLDECKB + 30 > DATUM .and. VORLDECKB - DATUM = 2", true},
        {"MAX(NETTO, 200) = 200 .and. MIN(GEBDAT, DATUM) = GEBDAT", true},
        {"TRANSFORM(BETRAG, \"@E 99,999.99\") = \"-1.234,50\"", true},
        {"CMONTH(GEBDAT) = \"März\" .and. CDOW(DATUM) = \"Freitag\"", true},
        {"NNAME - VNAME = \"MüllerJörg\"", true},
        {"2 ** 3 = 8 .and. 7 % 4 = 3 .and. 7 / 2 = 3.5", true},
    };
    // Two things depend on today: DATE() and the two-digit year in ctod("01.01.70"). For 2005 the
    // window is 1926 to 2025, so 70 is 1970, which lies after the birth date in 1965.
    const FixedClock fixed(Date::fromYmd(2005, 6, 15), TimeOfDay{12, 0, 0});
    const ScopedClock sc(fixed);
    FakeRecord rec;
    for (const Case& c : cases) EXPECT_EQ(compiled(c.text).evalLogic(rec), c.expected) << c.text;

    // Compiled once and evaluated again after the record changed: key number 4 gives 4 % 2 = 0,
    // key number 5 leaves 1. The expression must therefore read the slot afresh.
    const Expression colour = compiled("Server:OrderKeyNo%2=0");
    rec.values[kOrderKeySlot] = Value(5);
    EXPECT_FALSE(colour.evalLogic(rec));
}

TEST(ExpressionTest, CompileErrorsNameWhatAndWhere) {
    struct Case {
        const char* text;
        int genCode;
        std::size_t position;
    };
    // Positions count from 1. Where input is missing they point one past the end, so "Upper(NNAME"
    // with its 11 characters gives 12 and empty text gives 1. A type fault between operands points
    // at the operator, 7 in NETTO > "100"; a wrong argument points at the function's name, and an
    // unclosed string at its opening quote.
    const Case cases[] = {
        {"NNAMEX", kGenNoVariable, 1},
        {"Upper(NNAME", kGenSyntax, 12},
        {"FOO(NNAME)", kGenNoFunction, 1},
        {"NETTO > \"100\"", kGenArgument, 7},
        {"NETTO = 1,5", kGenSyntax, 10},
        {"GEBDAT >= ctod(\"1.1.2000)", kGenSyntax, 16},
        {"NNAME + ", kGenSyntax, 9},
        {"", kGenSyntax, 1},
        {"Adressnr := 1", kGenSyntax, 10},
        {"Server:Unbekannt", kGenNoVariable, 1},
        {"DELETED()", kGenNoFunction, 1},
        {"UPPER(BETRAG)", kGenArgument, 1},
        {"SUBSTR(NNAME)", kGenArgument, 1},
        {"EIGEN .and. NNAME", kGenArgument, 7},
        {"Müller = 1", kGenSyntax, 2},  // names are ASCII; the umlaut is the fault
        {"NNAME .xor. VNAME", kGenSyntax, 7},
        {"12abc", kGenSyntax, 1},
        {"(NNAME", kGenSyntax, 7},
        {"NNAME)", kGenSyntax, 6},
    };
    for (const Case& c : cases) {
        // Calls compile directly, since the helper compiled would count a refused expression as a
        // test failure.
        CompileResult r = Expression::compile(c.text, FakeResolver());
        // Must stop the test here, because the lines below read error(), which belongs to a failed
        // result.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().genCode, c.genCode) << c.text << ": " << r.error().message;
        EXPECT_EQ(r.error().position, c.position) << c.text << ": " << r.error().message;
        EXPECT_FALSE(r.error().message.empty());
    }
    // Deep nesting is refused, not a stack overflow.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    CompileResult r = Expression::compile(deep, FakeResolver());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().genCode, kGenLimit);
    // Prefix operators nest without parentheses and have to be refused too.
    const std::string negations = std::string(100000, '!') + "EIGEN";
    EXPECT_FALSE(Expression::compile(negations, FakeResolver()).ok());
    // Nothing is nested in the text here, yet a chain of 100000 additions meets the same limit, so
    // counting open parentheses alone would not be enough.
    std::string chain = "ANZAHL";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    r = Expression::compile(chain, FakeResolver());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().genCode, kGenLimit);
}

// EIGEN is true in the record, so the right side of .or. is false and the result follows the
// deleted flag alone.
TEST(ExpressionTest, DeletedOnlyWhenTheResolverOffersIt) {
    const Expression e = compiled("DELETED() .or. EIGEN = .F.", FakeResolver(true));
    FakeRecord rec;
    EXPECT_FALSE(e.evalLogic(rec));
    rec.values[kDeletedSlot] = Value(true);
    EXPECT_TRUE(e.evalLogic(rec));
}

TEST(ExpressionTest, EvaluationErrorsGoThroughTheErrorSeam) {
    FakeRecord rec;
    const Expression colour = compiled("Server:OrderKeyNo%2=0");
    // Text in this slot passes the compiler because the slot's type is U, so the fault shows up
    // when % is evaluated.
    rec.values[kOrderKeySlot] = Value("x");
    std::vector<ErrorObject> seen;
    {
        // Records a copy of each error and answers Default, so evaluation continues and the result
        // after a failed operation can be checked as well. The list is cleared before the next
        // case.
        ScopedHandler h([&](ErrorObject& e) {
            seen.push_back(e);
            return ErrorAnswer::byDefault();
        });
        EXPECT_FALSE(colour.evalLogic(rec));
        ASSERT_EQ(seen.size(), 1u);  // the "%"; its nil result then compares unequal to 0
        EXPECT_EQ(seen[0].genCode, kGenArgument);
        EXPECT_EQ(seen[0].operation, "%");
        // Both operands of the % travel with the error.
        EXPECT_EQ(seen[0].args.size(), 2u);

        seen.clear();
        // ANZAHL is 3, so the divisor is 3 - 3 = 0. After the Default answer the division yields 0
        // and not nil.
        const Expression divide = compiled("BETRAG / (ANZAHL - 3)");
        EXPECT_EQ(divide.eval(rec).asNumber(), 0.0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].genCode, kGenZeroDivide);

        seen.clear();
        rec.set("NNAME", Value(12));  // a slot with the wrong type at run time
        const Expression up = compiled("UPPER(NNAME) = \"M\"");
        EXPECT_FALSE(up.evalLogic(rec));
        // At least one and not exactly one: whether the comparison reports another error after the
        // failed UPPER is left open, and the first entry is the one checked.
        ASSERT_GE(seen.size(), 1u);
        EXPECT_EQ(seen[0].operation, "UPPER");
        EXPECT_EQ(seen[0].argNum, 1);
    }
    {
        ScopedHandler h([](ErrorObject&) { return ErrorAnswer::byDefault(Value(true)); });
        EXPECT_TRUE(colour.evalLogic(rec));  // the substitute becomes the operation's result
    }
    // With no handler the same fault leaves eval as an AbortError.
    ScopedHandler none(nullptr);
    EXPECT_THROW(colour.eval(rec), AbortError);
}

// compileOrRaise sends a compile error through the same handler as run-time errors. After a
// Default answer the caller gets an empty optional, so it must test the result before using it.
TEST(ExpressionTest, CompileOrRaiseReportsThroughTheSeam) {
    std::vector<int> codes;
    ScopedHandler h([&](ErrorObject& e) {
        codes.push_back(e.genCode);
        return ErrorAnswer::byDefault();
    });
    EXPECT_FALSE(Expression::compileOrRaise("NNAMEX = 1", FakeResolver()).has_value());
    EXPECT_FALSE(Expression::compileOrRaise("BAR()", FakeResolver()).has_value());
    EXPECT_EQ(codes, (std::vector<int>{kGenNoVariable, kGenNoFunction}));
    const std::optional<Expression> ok = Expression::compileOrRaise("NNAME", FakeResolver());
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->isValid());
    EXPECT_EQ(ok->text(), "NNAME");
    // An Expression that was not compiled can still be evaluated and gives nil.
    EXPECT_TRUE(Expression().eval(FakeRecord()).isNil());
}

}  // namespace
}  // namespace rt
