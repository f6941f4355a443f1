// Operators of the expression evaluator: the tree nodes, their static types and evaluation.

#include <cmath>

#include "platform/runtime/error.h"
#include "platform/runtime/exprnode.h"
#include "platform/runtime/strings.h"

namespace rt::detail {

// Builds and evaluates the operator nodes of a compiled expression. The check functions settle a
// result's static type first; the make functions then store that type on a new node, which takes
// ownership of its operands. eval walks the tree recursively, with slot nodes reading their values
// from the Source it is handed. The operators test types again while evaluating, because operands
// of type 'U' pass the static checks. Failures found there go through evalError, whose answer
// becomes the result of the failing operator, so the rest of the tree continues with it.
Node::~Node() = default;

namespace {

// Binary arithmetic reports this fixed size rather than one derived from its operands; only the
// unary operators carry a known operand's own size through.
StaticType numericDefault() {
    return {'N', kDefaultNumericWidth, kDefaultNumericDecimals};
}
StaticType logical() {
    return {'L', 1, 0};
}

bool known(const StaticType& t) {
    return t.type != 'U';
}

// constant() points into the node itself, so the pointer must not be kept after the node is
// destroyed or replaced.
class LiteralNode final : public Node {
public:
    explicit LiteralNode(Value v) : v_(std::move(v)) {}
    Value eval(const Source&) const override { return v_; }
    const Value* constant() const override { return &v_; }

private:
    Value v_;
};

// Reads the Source on each eval and keeps nothing, so one tree can be evaluated against different
// sources.
class SlotNode final : public Node {
public:
    explicit SlotNode(int slot) : slot_(slot) {}
    Value eval(const Source& src) const override { return src.value(slot_); }

private:
    int slot_;
};

// Days to add to a date: the whole part of d, held far beyond the calendar's range (which
// gives the empty date) so that no number converts out of range; NaN counts as too few.
std::int64_t wholeDays(double d) {
    constexpr double kFar = 1e15;
    // The tests are negated because a comparison with NaN is false: NaN therefore ends here and
    // never reaches the cast. In-range values are cut toward zero, so 1.9 gives 1 and -1.9 gives
    // -1.
    if (!(d > -kFar)) return -std::int64_t(kFar);
    if (!(d < kFar)) return std::int64_t(kFar);
    return std::int64_t(std::trunc(d));
}

// The fallback is an empty Value, so unless the error handler supplies a substitute the operation
// yields no usable result.
Value typeError(const char* op, Value a, Value b) {
    std::vector<Value> args{std::move(a), std::move(b)};
    return evalError(kGenArgument, op, std::move(args), Value());
}

Value unaryTypeError(const char* op, Value a) {
    std::vector<Value> args{std::move(a)};
    return evalError(kGenArgument, op, std::move(args), Value());
}

class UnaryNode final : public Node {
public:
    UnaryNode(UnOp op, NodePtr a) : op_(op), a_(std::move(a)) {}
    Value eval(const Source& src) const override {
        Value a = a_->eval(src);
        switch (op_) {
            case UnOp::Neg:
                // Zero is handled apart so that negating it gives 0.0 and not the floating-point
                // value -0.0.
                if (a.isNumber()) return Value(a.asNumber() == 0 ? 0.0 : -a.asNumber());
                break;
            case UnOp::Plus:
                if (a.isNumber()) return a;
                break;
            case UnOp::Not:
                if (a.isLogic()) return Value(!a.asLogic());
                break;
        }
        // Reached only through the breaks above, that is when the operand's type does not fit the
        // operator.
        return unaryTypeError(opText(op_), std::move(a));
    }

private:
    UnOp op_;
    NodePtr a_;
};

// Each accepted pair of types returns from its own branch; whatever falls through, such as a
// number minus a date, ends in the type error at the bottom.
Value arithmetic(BinOp op, const Value& a, const Value& b) {
    const ValueType ta = a.type(), tb = b.type();
    if (ta == ValueType::Number && tb == ValueType::Number) {
        const double x = a.asNumber(), y = b.asNumber();
        switch (op) {
            case BinOp::Add:
                return Value(x + y);
            case BinOp::Sub:
                return Value(x - y);
            case BinOp::Mul:
                return Value(x * y);
            case BinOp::Div:
                // The test also catches -0.0. Without a substitute from the handler, division by
                // zero gives 0, and so does the modulus below.
                if (y == 0) return evalError(kGenZeroDivide, "/", {a, b}, Value(0.0));
                return Value(x / y);
            case BinOp::Mod:
                if (y == 0) return evalError(kGenZeroDivide, "%", {a, b}, Value(0.0));
                // fmod takes the sign of the left operand, so -7 % 3 is -1 and not 2.
                return Value(std::fmod(x, y));
            case BinOp::Pow: {
                const double r = std::pow(x, y);
                // Catches overflow as well as undefined powers: 0 ^ -1 is infinite and (-8) ^ 0.5
                // is NaN, and both give 0 unless the handler substitutes something.
                if (!std::isfinite(r)) return evalError(kGenNumericError, "^", {a, b}, Value(0.0));
                return Value(r);
            }
            default:
                break;
        }
    } else if (op == BinOp::Add) {
        if (ta == ValueType::String && tb == ValueType::String)
            return Value(a.asString() + b.asString());
        if (ta == ValueType::Date && tb == ValueType::Number)
            return Value(a.asDate() + wholeDays(b.asNumber()));
        if (ta == ValueType::Number && tb == ValueType::Date)
            return Value(b.asDate() + wholeDays(a.asNumber()));
    } else if (op == BinOp::Sub) {
        if (ta == ValueType::String && tb == ValueType::String) {
            // Text minus text: the trailing blanks of the left text move to the end.
            const std::string& s = a.asString();
            std::string t = trim(s);
            // Counted before the right text is added. With "ab  " - "c", t is "ab" and blanks is
            // 2, which gives "abc  "; the result is always as long as both operands together.
            const std::size_t blanks = s.size() - t.size();
            t += b.asString();
            t.append(blanks, ' ');
            return Value(std::move(t));
        }
        // The difference of two dates is a number of days, negative when the left date is the
        // earlier one.
        if (ta == ValueType::Date && tb == ValueType::Date)
            return Value(double(a.asDate() - b.asDate()));
        if (ta == ValueType::Date && tb == ValueType::Number)
            return Value(a.asDate() - wholeDays(b.asNumber()));
    }
    return typeError(opText(op), a, b);
}

Value comparison(BinOp op, const Value& a, const Value& b) {
    if (op == BinOp::Contains) {
        // The left text is searched for in the right one, so "b" $ "abc" is true and "abc" $ "b"
        // is false. An empty left text is found in any text.
        if (a.isString() && b.isString())
            return Value(b.asString().find(a.asString()) != std::string::npos);
        return typeError("$", a, b);
    }
    // Values of different types are an error, but a nil on either side is let through: equality
    // operators then leave it to the equals functions, and ordering leaves it to xbaseCompare.
    if (a.type() != b.type() && !a.isNil() && !b.isNil()) return typeError(opText(op), a, b);
    switch (op) {
        case BinOp::Eq:
            return Value(xbaseEquals(a, b));
        case BinOp::ExactEq:
            return Value(exactEquals(a, b));
        case BinOp::Ne:
            return Value(!xbaseEquals(a, b));
        default:
            break;
    }
    // Only the four ordering operators get this far. An empty result means the two values have no
    // order, which is reported as a type error and not answered with false.
    const std::optional<int> c = xbaseCompare(a, b);
    if (!c) return typeError(opText(op), a, b);
    switch (op) {
        case BinOp::Lt:
            return Value(*c < 0);
        case BinOp::Le:
            return Value(*c <= 0);
        case BinOp::Gt:
            return Value(*c > 0);
        case BinOp::Ge:
            return Value(*c >= 0);
        default:
            return Value();
    }
}

class BinaryNode final : public Node {
public:
    BinaryNode(BinOp op, NodePtr a, NodePtr b) : op_(op), a_(std::move(a)), b_(std::move(b)) {}
    Value eval(const Source& src) const override {
        if (op_ == BinOp::And || op_ == BinOp::Or) {
            // Short-circuit, as the program's filters expect.
            Value a = a_->eval(src);
            // The right operand has not been evaluated at this point, so the error carries an
            // empty Value in its place.
            if (!a.isLogic()) return typeError(opText(op_), std::move(a), Value());
            // A false left side settles .AND. and a true one settles .OR.; the right side is then
            // not evaluated and raises no errors. This is what lets N != 0 .AND. 10 / N > 1 run
            // without a zero-divide error when N is 0.
            if (op_ == BinOp::And ? !a.asLogic() : a.asLogic()) return a;
            Value b = b_->eval(src);
            if (!b.isLogic()) return typeError(opText(op_), std::move(a), std::move(b));
            return b;
        }
        // Two separate statements fix the order: the left operand is evaluated, and reports its
        // errors, before the right one.
        const Value a = a_->eval(src);
        const Value b = b_->eval(src);
        switch (op_) {
            case BinOp::Add:
            case BinOp::Sub:
            case BinOp::Mul:
            case BinOp::Div:
            case BinOp::Mod:
            case BinOp::Pow:
                return arithmetic(op_, a, b);
            default:
                return comparison(op_, a, b);
        }
    }

private:
    BinOp op_;
    NodePtr a_, b_;
};

class IifNode final : public Node {
public:
    IifNode(NodePtr c, NodePtr a, NodePtr b)
        : c_(std::move(c)), a_(std::move(a)), b_(std::move(b)) {}
    Value eval(const Source& src) const override {
        Value c = c_->eval(src);
        if (!c.isLogic()) return unaryTypeError("IIF", std::move(c));
        // Only the chosen branch is evaluated, so the other one can hold an operation that would
        // fail for this record.
        return c.asLogic() ? a_->eval(src) : b_->eval(src);
    }

private:
    NodePtr c_, a_, b_;
};

// Memo and character count as the same type in the checks; compare types through this and not
// through t.type directly.
char letter(const StaticType& t) {
    return t.type == 'M' ? 'C' : t.type;
}

std::string mismatch(const char* op) {
    return std::string("operand types do not fit ") + op;
}

}  // namespace

// These texts appear both in compile messages and as the operation of run-time errors. They show
// one spelling per operator, whichever one the expression used.
const char* opText(BinOp op) {
    switch (op) {
        case BinOp::Add:
            return "+";
        case BinOp::Sub:
            return "-";
        case BinOp::Mul:
            return "*";
        case BinOp::Div:
            return "/";
        case BinOp::Mod:
            return "%";
        case BinOp::Pow:
            return "^";
        case BinOp::Eq:
            return "=";
        case BinOp::ExactEq:
            return "==";
        case BinOp::Ne:
            return "!=";
        case BinOp::Lt:
            return "<";
        case BinOp::Le:
            return "<=";
        case BinOp::Gt:
            return ">";
        case BinOp::Ge:
            return ">=";
        case BinOp::Contains:
            return "$";
        case BinOp::And:
            return ".AND.";
        case BinOp::Or:
            return ".OR.";
    }
    return "?";
}

const char* opText(UnOp op) {
    switch (op) {
        case UnOp::Neg:
            return "-";
        case UnOp::Plus:
            return "+";
        case UnOp::Not:
            return ".NOT.";
    }
    return "?";
}

TypeCheck checkUnary(UnOp op, const StaticType& a) {
    const char need = op == UnOp::Not ? 'L' : 'N';
    if (known(a) && letter(a) != need) return {{}, mismatch(opText(op))};
    if (op == UnOp::Not) return {logical(), {}};
    // A known number keeps its width and decimals through a sign, so the negation of an N field of
    // 8,2 is still 8,2.
    return {known(a) ? a : numericDefault(), {}};
}

TypeCheck checkBinary(BinOp op, const StaticType& a, const StaticType& b) {
    const char x = letter(a), y = letter(b);
    // Add, Sub and the comparisons can judge only a pair, so they need both types. The other
    // operators accept one type only and can refuse a wrong operand even when its partner is
    // unknown.
    const bool both = known(a) && known(b);
    switch (op) {
        case BinOp::And:
        case BinOp::Or:
            if ((known(a) && x != 'L') || (known(b) && y != 'L')) return {{}, mismatch(opText(op))};
            return {logical(), {}};
        case BinOp::Contains:
            if ((known(a) && x != 'C') || (known(b) && y != 'C')) return {{}, mismatch(opText(op))};
            return {logical(), {}};
        case BinOp::Eq:
        case BinOp::ExactEq:
        case BinOp::Ne:
        case BinOp::Lt:
        case BinOp::Le:
        case BinOp::Gt:
        case BinOp::Ge:
            if (both && x != y) return {{}, mismatch(opText(op))};
            return {logical(), {}};
        case BinOp::Add:
            if (!both) return {StaticType{}, {}};
            // Length 0 stands for a length that is not known, and it spreads: 10 plus 5 gives 15,
            // but 10 plus a memo gives 0 and not 10.
            if (x == 'C' && y == 'C')
                return {{'C', a.length && b.length ? a.length + b.length : 0, 0}, {}};
            if ((x == 'D' && y == 'N') || (x == 'N' && y == 'D')) return {{'D', 8, 0}, {}};
            if (x == 'N' && y == 'N') return {numericDefault(), {}};
            return {{}, mismatch("+")};
        case BinOp::Sub:
            if (!both) return {StaticType{}, {}};
            if (x == 'C' && y == 'C')
                return {{'C', a.length && b.length ? a.length + b.length : 0, 0}, {}};
            if (x == 'D' && y == 'N') return {{'D', 8, 0}, {}};
            if ((x == 'D' && y == 'D') || (x == 'N' && y == 'N')) return {numericDefault(), {}};
            return {{}, mismatch("-")};
        default:
            if ((known(a) && x != 'N') || (known(b) && y != 'N')) return {{}, mismatch(opText(op))};
            return {numericDefault(), {}};
    }
}

TypeCheck checkIif(const StaticType& cond, const StaticType& a, const StaticType& b) {
    if (known(cond) && letter(cond) != 'L') return {{}, "condition of IIF is not logical"};
    if (known(a) && known(b) && letter(a) == letter(b)) {
        StaticType t{letter(a), std::max(a.length, b.length), std::max(a.decimals, b.decimals)};
        // The maximum taken above would claim a definite length although one branch has none: for
        // 10 and 0 it gives 10, which is reset to 0 here.
        if (letter(a) == 'C' && (a.length == 0 || b.length == 0)) t.length = 0;
        return {t, {}};
    }
    // Branches of different or unknown types are no error; the result's type is simply left open,
    // since it depends on which branch is taken.
    return {StaticType{}, {}};
}

NodePtr makeLiteral(Value v, StaticType t) {
    auto n = std::make_unique<LiteralNode>(std::move(v));
    n->type = t;
    return n;
}

NodePtr makeSlot(int slot, StaticType t) {
    auto n = std::make_unique<SlotNode>(slot);
    n->type = t;
    return n;
}

NodePtr makeUnary(UnOp op, NodePtr a, StaticType t) {
    // A negated number literal stays a literal, so that SUBSTR(x, -4) has a known length.
    if (op != UnOp::Not && a->constant() && a->constant()->isNumber()) {
        const double v = a->constant()->asNumber();
        return makeLiteral(Value(op == UnOp::Neg && v != 0 ? -v : v), t);
    }
    auto n = std::make_unique<UnaryNode>(op, std::move(a));
    n->type = t;
    return n;
}

NodePtr makeBinary(BinOp op, NodePtr a, NodePtr b, StaticType t) {
    auto n = std::make_unique<BinaryNode>(op, std::move(a), std::move(b));
    n->type = t;
    return n;
}

NodePtr makeIif(NodePtr cond, NodePtr a, NodePtr b, StaticType t) {
    auto n = std::make_unique<IifNode>(std::move(cond), std::move(a), std::move(b));
    n->type = t;
    return n;
}

Value evalError(int genCode, std::string_view operation, std::vector<Value> args,
                const Value& fallback, int argNum) {
    ErrorObject e;
    e.genCode = genCode;
    e.subSystem = "EXPR";
    e.operation = std::string(operation);
    e.description = errString(genCode);
    e.canDefault = true;
    e.canSubstitute = true;
    // argNum counts from 1, and 0 means that no single argument is to blame. This block must run
    // before args is moved into the error below.
    if (argNum > 0 && argNum <= int(args.size())) {
        e.argNum = argNum;
        e.arg = args[std::size_t(argNum - 1)];
        e.argType = typeCodeOf(e.arg);
    }
    e.substituteType = typeCodeOf(fallback);
    e.args = std::move(args);
    const ErrorAnswer answer = raiseError(e);
    // A nil substitute counts as no answer, so a handler cannot make the operation return nil
    // unless the fallback is nil itself.
    return answer.substitute.isNil() ? fallback : answer.substitute;
}

// Nil and any type not listed become 'U', which the static checks let pass.
char staticLetter(const Value& v) {
    switch (v.type()) {
        case ValueType::String:
            return 'C';
        case ValueType::Number:
            return 'N';
        case ValueType::Date:
            return 'D';
        case ValueType::Logic:
            return 'L';
        default:
            return 'U';
    }
}

}  // namespace rt::detail
