// Functions of the expression evaluator: their argument types, static result types and code.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"
#include "platform/runtime/exprnode.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace rt::detail {

using Args = std::vector<NodePtr>;

// One row per function. makeCall checks the argument count and the static types against it and
// runs type once at compile time; CallNode runs call for each evaluation. argTypes is indexed by
// argument position, so it needs a letter for each of the maxArgs arguments.
struct FunctionDef {
    const char* name;
    int minArgs;
    int maxArgs;
    const char* argTypes;  // one letter per argument: C N D L, or ? for any type
    StaticType (*type)(const Args& args);
    Value (*call)(const Value* v, int n);
};

namespace {

// Size of the value array in CallNode::eval, which is filled without a bounds check: a row with a
// larger maxArgs needs this raised too.
constexpr int kMaxArgs = 3;
// What evaluation cuts the widths and counts of its functions to; the static types follow.
constexpr long kWidestStr = 255;
constexpr long kLongestPad = 65535;
// Limits ROUND in both directions, so -20 to 20 at evaluation.
constexpr long kMostRoundDecimals = 20;
constexpr long kLongestText = 1L << 24;  // REPLICATE's result, the longest text there is

// Helpers for static types ------------------------------------------------------------------

const Value* literal(const Args& a, std::size_t i) {
    // Null when the argument is absent or not a constant; callers then treat its value as unknown
    // until evaluation.
    return i < a.size() ? a[i]->constant() : nullptr;
}

// The whole part of d, held within ±2e9 (no text or count is longer); NaN counts as -2e9.
long wholeNumber(double d) {
    // The negated comparisons are deliberate: any comparison with NaN is false, so NaN is caught
    // here. Converting NaN or an out-of-range double to long would be undefined, and 2e9 still
    // fits a 32-bit long.
    if (!(d > -2e9)) return -2000000000L;
    if (!(d < 2e9)) return 2000000000L;
    return long(std::trunc(d));
}

// A literal whole number argument, or fallback.
long literalLong(const Args& a, std::size_t i, long fallback) {
    const Value* v = literal(a, i);
    return v && v->isNumber() ? wholeNumber(v->asNumber()) : fallback;
}

// An absent argument gives 0, the same as a length that cannot be derived.
int argLength(const Args& a, std::size_t i) {
    return i < a.size() ? a[i]->type.length : 0;
}

// A negative length becomes 0 and so reads as unknown: SPACE(-3) has the static type C with length
// 0.
StaticType textOf(long len) {
    return {'C', int(std::clamp(len, 0L, kLongestText)), 0};
}
StaticType sameText(const Args& a) {
    return textOf(argLength(a, 0));
}
StaticType numeric(const Args&) {
    return {'N', kDefaultNumericWidth, kDefaultNumericDecimals};
}
StaticType logical(const Args&) {
    return {'L', 1, 0};
}
StaticType date(const Args&) {
    return {'D', 8, 0};
}
StaticType text8(const Args&) {
    return textOf(8);
}
StaticType text10(const Args&) {
    return textOf(10);
}
StaticType textUnknown(const Args&) {
    return textOf(0);
}

// The length of a text cut to at most n characters of a text of length len (0 = unknown).
long cutLength(long n, int len) {
    // With n = 5, a text of length 3 gives 3, and one of unknown length gives 5.
    return len > 0 ? std::min<long>(n, len) : n;
}

// Works from literals only; a start or count known only at evaluation leaves the full source
// length as the upper bound. On a field of length 10, SUBSTR(x, 3, 4) gives 4.
StaticType substrType(const Args& a) {
    const int len = argLength(a, 0);
    const Value* start = literal(a, 1);
    if (!start || !start->isNumber()) return textOf(len);
    const long s = wholeNumber(start->asNumber());
    if (a.size() > 2) {
        const Value* count = literal(a, 2);
        if (!count || !count->isNumber()) return textOf(len);
        return textOf(cutLength(wholeNumber(count->asNumber()), len));
    }
    // A negative start counts from the end: on a length of 10, a start of -4 gives 4. A positive
    // one leaves the rest, so 3 gives 10 - 3 + 1 = 8. A start of 0 counts as 1, and one beyond the
    // end gives 0.
    if (s < 0) return textOf(cutLength(-s, len));
    if (len > 0) return textOf(std::max(0L, len - std::max(1L, s) + 1));
    return textOf(0);
}

StaticType leftRightType(const Args& a) {
    // -1 stands for a count that is no literal; the result then keeps the source length as its
    // bound.
    const long n = literalLong(a, 1, -1);
    return n < 0 ? textOf(argLength(a, 0)) : textOf(cutLength(n, argLength(a, 0)));
}

// The widths as evaluation cuts them (fnStr, padLen).
StaticType strType(const Args& a) {
    // A width that is no literal gives 0, unknown. makeCall has already filled in missing
    // arguments, so a plain STR(x) arrives here with a literal width.
    return textOf(std::min(literalLong(a, 1, 0), kWidestStr));
}
StaticType padType(const Args& a) {
    return textOf(std::min(literalLong(a, 1, 0), kLongestPad));
}
StaticType spaceType(const Args& a) {
    return textOf(std::min(literalLong(a, 0, 0), kLongestPad));
}

StaticType replicateType(const Args& a) {
    const long n = literalLong(a, 1, 0);
    return textOf(argLength(a, 0) > 0 ? n * argLength(a, 0) : 0);
}

// Keeps the argument's own width and decimals when it is numeric with a known length; otherwise
// the default of 20 with 5 decimals applies.
StaticType sameNumber(const Args& a) {
    const StaticType& t = a[0]->type;
    return t.type == 'N' && t.length > 0 ? t : numeric(a);
}

StaticType intType(const Args& a) {
    StaticType t = sameNumber(a);
    t.decimals = 0;
    return t;
}

// Only the decimals change, never the width: ROUND(x, 1) on a number of width 10 with 2 decimals
// gives width 10 with 1. A negative or non-literal second argument keeps the decimals of the
// first.
StaticType roundType(const Args& a) {
    StaticType t = sameNumber(a);
    const long dec = literalLong(a, 1, -1);
    if (dec >= 0) t.decimals = int(std::min(dec, kMostRoundDecimals));
    return t;
}

// Either argument may be the result, so the type has to hold both: texts of 10 and 15 give 15.
// Different or unknown types give 'U'.
StaticType minMaxType(const Args& a) {
    const StaticType &x = a[0]->type, &y = a[1]->type;
    if (x.type != y.type || x.type == 'U') return StaticType{};
    return {x.type, std::max(x.length, y.length), std::max(x.decimals, y.decimals)};
}

// With a literal picture the mask fixes the length. A picture that has no mask leaves it unknown,
// except for a date, which takes 10.
StaticType transformType(const Args& a) {
    const Value* pic = literal(a, 1);
    if (!pic || !pic->isString()) return textOf(0);
    const EditPicture p = EditPicture::parse(pic->asString());
    if (!p.mask.empty()) return textOf(long(p.mask.size()));
    return a[0]->type.type == 'D' ? textOf(10) : textOf(0);
}

StaticType cmonthType(const Args&) {
    return textOf(9);
}

// Helpers for evaluation --------------------------------------------------------------------

long asLong(const Value& v) {
    return wholeNumber(v.asNumber());
}

const std::string& s0(const Value* v) {
    return v[0].asString();
}

// Lets the PAD functions take any type. Nil becomes an empty text, so padding it yields fill
// characters alone.
std::string asText(const Value& v) {
    switch (v.type()) {
        case ValueType::String:
            return v.asString();
        case ValueType::Nil:
            return std::string();
        case ValueType::Logic:
            return v.asLogic() ? "T" : "F";
        default:
            return toDisplayText(v);
    }
}

Value fnUpper(const Value* v, int) {
    return Value(upper(s0(v)));
}
Value fnLower(const Value* v, int) {
    return Value(lower(s0(v)));
}
Value fnDtos(const Value* v, int) {
    return Value(dtos(v[0].asDate()));
}
Value fnStod(const Value* v, int) {
    return Value(rt::stod(s0(v)));
}
Value fnDtoc(const Value* v, int) {
    return Value(dtoc(v[0].asDate()));
}
Value fnCtod(const Value* v, int) {
    return Value(ctod(s0(v)));
}
Value fnDate(const Value*, int) {
    return Value(today());
}
Value fnSubstr(const Value* v, int n) {
    return n > 2 ? Value(substr(s0(v), asLong(v[1]), asLong(v[2])))
                 : Value(substr(s0(v), asLong(v[1])));
}
Value fnLeft(const Value* v, int) {
    return Value(left(s0(v), asLong(v[1])));
}
Value fnRight(const Value* v, int) {
    return Value(right(s0(v), asLong(v[1])));
}
Value fnVal(const Value* v, int) {
    return Value(val(s0(v)));
}
// Calls built by makeCall always carry three arguments. The casts to int lose nothing, as asLong
// stays within ±2e9; the width is cut to 255, as in strType.
Value fnStr(const Value* v, int n) {
    const int len = n > 1 ? int(asLong(v[1])) : 10;
    const int dec = n > 2 ? int(asLong(v[2])) : 0;
    return Value(str(v[0].asNumber(), std::min(len, int(kWidestStr)), std::min(dec, 64)));
}
// Serves both TRIM and RTRIM.
Value fnTrim(const Value* v, int) {
    return Value(trim(s0(v)));
}
Value fnLtrim(const Value* v, int) {
    return Value(ltrim(s0(v)));
}
Value fnAlltrim(const Value* v, int) {
    return Value(alltrim(s0(v)));
}
Value fnEmpty(const Value* v, int) {
    return Value(isEmpty(v[0]));
}
// The table accepts any type for LEN, so the check happens here: anything but a text or an
// existing array is an argument error on argument 1, with 0 handed over as the result to fall back
// on.
Value fnLen(const Value* v, int) {
    if (v[0].isString()) return Value(double(length(v[0].asString())));
    if (v[0].isArray() && v[0].asArray()) return Value(double(v[0].asArray()->size()));
    return evalError(kGenArgument, "LEN", {v[0]}, Value(0.0), 1);
}
Value fnYear(const Value* v, int) {
    return Value(v[0].asDate().year());
}
Value fnMonth(const Value* v, int) {
    return Value(v[0].asDate().month());
}
Value fnDay(const Value* v, int) {
    return Value(v[0].asDate().day());
}
Value fnDow(const Value* v, int) {
    return Value(v[0].asDate().dow());
}
Value fnAt(const Value* v, int) {
    return Value(double(at(s0(v), v[1].asString())));
}
// Only the first character of the fill text counts, decoded from UTF-8 so that a multi-byte
// character stays whole. A missing or empty fill means a blank; the count is tested first because
// v[2] is not set with two arguments.
char32_t fillOf(const Value* v, int n) {
    if (n < 3 || v[2].asString().empty()) return U' ';
    std::size_t i = 0;
    return decodeUtf8(v[2].asString(), i);
}
// Limits only the upper end; a negative length is passed on unchanged.
long padLen(const Value& v) {
    return std::min(asLong(v), kLongestPad);
}
Value fnPadr(const Value* v, int n) {
    return Value(padR(asText(v[0]), padLen(v[1]), fillOf(v, n)));
}
Value fnPadl(const Value* v, int n) {
    return Value(padL(asText(v[0]), padLen(v[1]), fillOf(v, n)));
}
Value fnPadc(const Value* v, int n) {
    return Value(padC(asText(v[0]), padLen(v[1]), fillOf(v, n)));
}
Value fnSpace(const Value* v, int) {
    return Value(space(padLen(v[0])));
}
Value fnReplicate(const Value* v, int) {
    // The size is checked before any text is built. It counts bytes: 1000 bytes repeated 20000
    // times would be 20000000, over the limit of 16777216, and raises the overflow error. The n >
    // 0 test keeps a negative count from turning into a huge unsigned number.
    const long n = asLong(v[1]);
    if (n > 0 && s0(v).size() * std::size_t(n) > std::size_t(kLongestText))
        return evalError(kGenStringOverflow, "REPLICATE", {v[0], v[1]}, Value(std::string()));
    return Value(replicate(s0(v), n));
}
Value fnAbs(const Value* v, int) {
    return Value(std::fabs(v[0].asNumber()));
}
Value fnInt(const Value* v, int) {
    // Adding 0.0 turns a negative zero into a plain one: trunc(-0.4) is -0.0, and the sum is 0.0.
    return Value(std::trunc(v[0].asNumber()) + 0.0);
}
// Negative decimals are let through to round(). The clamp comes before the narrowing to int.
Value fnRound(const Value* v, int) {
    return Value(round(v[0].asNumber(),
                       int(std::clamp(asLong(v[1]), -kMostRoundDecimals, kMostRoundDecimals))));
}
// The table lets any types in, so pairs that cannot be compared end here as an argument error, as
// do comparable values other than numbers, dates and texts. On a tie the first argument is
// returned.
Value minMax(const Value* v, bool wantMax, const char* name) {
    const std::optional<int> c = xbaseCompare(v[0], v[1]);
    if (!c || !(v[0].isNumber() || v[0].isDate() || v[0].isString()))
        return evalError(kGenArgument, name, {v[0], v[1]}, Value(), 2);
    return (wantMax ? *c >= 0 : *c <= 0) ? v[0] : v[1];
}
Value fnMin(const Value* v, int) {
    return minMax(v, false, "MIN");
}
Value fnMax(const Value* v, int) {
    return minMax(v, true, "MAX");
}
Value fnTransform(const Value* v, int) {
    return Value(transform(v[0], v[1].asString()));
}
Value fnCmonth(const Value* v, int) {
    return Value(cmonth(v[0].asDate()));
}
Value fnCdow(const Value* v, int) {
    return Value(cdow(v[0].asDate()));
}
Value fnNtrim(const Value* v, int) {
    return Value(ntrim(v[0].asNumber()));
}

// Exact names first; abbreviations are looked up in this order too.
const FunctionDef kFunctions[] = {
    {"ALLTRIM", 1, 1, "C", sameText, fnAlltrim},
    {"ABS", 1, 1, "N", sameNumber, fnAbs},
    {"AT", 2, 2, "CC", numeric, fnAt},
    {"CDOW", 1, 1, "D", text10, fnCdow},
    {"CMONTH", 1, 1, "D", cmonthType, fnCmonth},
    {"CTOD", 1, 1, "C", date, fnCtod},
    {"DATE", 0, 0, "", date, fnDate},
    {"DAY", 1, 1, "D", numeric, fnDay},
    {"DOW", 1, 1, "D", numeric, fnDow},
    {"DTOC", 1, 1, "D", text10, fnDtoc},
    {"DTOS", 1, 1, "D", text8, fnDtos},
    {"EMPTY", 1, 1, "?", logical, fnEmpty},
    {"INT", 1, 1, "N", intType, fnInt},
    {"LEFT", 2, 2, "CN", leftRightType, fnLeft},
    {"LEN", 1, 1, "?", numeric, fnLen},
    {"LOWER", 1, 1, "C", sameText, fnLower},
    {"LTRIM", 1, 1, "C", sameText, fnLtrim},
    {"MAX", 2, 2, "??", minMaxType, fnMax},
    {"MIN", 2, 2, "??", minMaxType, fnMin},
    {"MONTH", 1, 1, "D", numeric, fnMonth},
    {"NTRIM", 1, 1, "N", textUnknown, fnNtrim},
    {"PADC", 2, 3, "?NC", padType, fnPadc},
    {"PADL", 2, 3, "?NC", padType, fnPadl},
    {"PADR", 2, 3, "?NC", padType, fnPadr},
    {"REPLICATE", 2, 2, "CN", replicateType, fnReplicate},
    {"RIGHT", 2, 2, "CN", leftRightType, fnRight},
    {"ROUND", 2, 2, "NN", roundType, fnRound},
    {"RTRIM", 1, 1, "C", sameText, fnTrim},
    {"SPACE", 1, 1, "N", spaceType, fnSpace},
    {"STOD", 1, 1, "C", date, fnStod},
    {"STR", 1, 3, "NNN", strType, fnStr},
    {"SUBSTR", 2, 3, "CNN", substrType, fnSubstr},
    {"TRANSFORM", 2, 2, "?C", transformType, fnTransform},
    {"TRIM", 1, 1, "C", sameText, fnTrim},
    {"UPPER", 1, 1, "C", sameText, fnUpper},
    {"VAL", 1, 1, "C", numeric, fnVal},
    {"YEAR", 1, 1, "D", numeric, fnYear},
};

// Compile-time check only. An unknown type passes here and is checked by CallNode::eval once the
// value exists; a memo counts as text.
bool fits(char need, char have) {
    if (need == '?' || have == 'U') return true;
    if (have == 'M') have = 'C';
    return need == have;
}

// A call in the compiled tree. It evaluates its arguments from left to right and checks each value
// before going on to the next, so the fn functions can read the types their row names without
// testing them again.
class CallNode final : public Node {
public:
    CallNode(const FunctionDef& f, Args args) : f_(f), args_(std::move(args)) {}
    Value eval(const Source& src) const override {
        std::array<Value, kMaxArgs> v;
        const int n = int(args_.size());
        for (int i = 0; i < n; ++i) {
            v[std::size_t(i)] = args_[std::size_t(i)]->eval(src);
            const char need = f_.argTypes[i];
            if (need != '?' && staticLetter(v[std::size_t(i)]) != need) {
                std::vector<Value> all;
                all.reserve(std::size_t(n));
                // Arguments after the failing one have not been evaluated and are listed as nil.
                // If the second of three fails, the list is first value, second value, nil, and
                // the argument number reported is 2.
                for (int k = 0; k < n; ++k) all.push_back(k <= i ? v[std::size_t(k)] : Value());
                return evalError(kGenArgument, f_.name, std::move(all), emptyValue(type.type),
                                 i + 1);
            }
        }
        return f_.call(v.data(), n);
    }

private:
    // Refers to a row of the static table, so it stays valid for as long as any expression exists.
    const FunctionDef& f_;
    Args args_;
};

}  // namespace

// Expects the name already in upper case, since the comparison is exact. Returns null for an
// unknown name.
const FunctionDef* findFunction(std::string_view upperName) {
    for (const FunctionDef& f : kFunctions)
        if (upperName == f.name) return &f;
    // Abbreviations need at least four letters: SUBS finds SUBSTR, SUB finds nothing. The first
    // matching row wins, so a new row that shares its first four letters with another makes the
    // table order matter. A name longer than the row's, such as SUBSTRING, does not match.
    if (upperName.size() >= 4)
        for (const FunctionDef& f : kFunctions)
            if (std::string_view(f.name).substr(0, upperName.size()) == upperName) return &f;
    return nullptr;
}

// On failure returns null with message and genCode filled; on success leaves both untouched.
NodePtr makeCall(const FunctionDef& f, Args args, std::string& message, int& genCode) {
    const int n = int(args.size());
    if (n < f.minArgs || n > f.maxArgs) {
        message = std::string("wrong number of arguments for ") + f.name;
        genCode = kGenArgument;
        return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        if (!fits(f.argTypes[i], args[std::size_t(i)]->type.type)) {
            message = std::string("argument ") + std::to_string(i + 1) + " of " + f.name +
                      " has the wrong type";
            genCode = kGenArgument;
            return nullptr;
        }
    }
    // STR without width takes the width and decimals of its argument when they are known, so
    // that a key STR(Amount) has the field's length on every record.
    if (f.call == fnStr && n < 3) {
        // The reference stays valid across the push_back calls below: they may move the pointers
        // in args, but not the node that holds the type.
        const StaticType& t = args[0]->type;
        const bool sized = t.type == 'N' && t.length > 0;
        // n keeps the original count while args grows. For a field of width 12 with 2 decimals,
        // STR(x) becomes STR(x, 12, 2), whereas STR(x, 8) becomes STR(x, 8, 0); without a known
        // width STR(x) becomes STR(x, 10, 0).
        if (n == 1) args.push_back(makeLiteral(Value(sized ? t.length : 10), {'N', 10, 0}));
        args.push_back(makeLiteral(Value(n == 1 && sized ? t.decimals : 0), {'N', 10, 0}));
    }
    // Must come after the arguments are completed, because strType reads the width from them, and
    // before they are moved into the node.
    const StaticType t = f.type(args);
    auto node = std::make_unique<CallNode>(f, std::move(args));
    node->type = t;
    return node;
}

}  // namespace rt::detail
