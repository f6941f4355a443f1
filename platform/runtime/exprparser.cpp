// The compiler of the expression evaluator: a lexer and a recursive-descent parser that build
// the node tree, resolving names and checking types on the way.

#include <cstdlib>

#include "platform/runtime/error.h"
#include "platform/runtime/exprnode.h"
#include "platform/runtime/strings.h"

namespace rt {
namespace detail {
namespace {

// Turns expression text into a node tree in one pass and wraps it in an Expression. The parser
// holds a single token of lookahead, which the lexer refills on demand, and has one method per
// precedence level, each calling the next tighter one for its operands. Names go to the Resolver
// as soon as they are read, and each operator's types are checked before its node is made. Any
// failure is thrown as a ParseError, which compile turns into a failed result.
enum class Tok {
    End,
    Number,
    String,
    True,
    False,
    Ident,
    LParen,
    RParen,
    Comma,
    Arrow,
    Colon,
    And,
    Or,
    Not,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Power,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Dollar
};

struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;  // byte offset in the text
    std::string text;     // identifier (capitals), string content or number text
};

// Internal to compiling: thrown from the lexer or parser and caught in compile. pos is a byte
// offset, which compile converts for the caller.
struct ParseError {
    std::string message;
    std::size_t pos;
    int genCode;
};

// Nesting deeper than this is refused instead of risking the stack.
constexpr int kMaxDepth = 200;
// So is a longer expression: a chain "a+a+...+a" builds a tree as deep as it is long, and
// evaluating it recurses once per node. Stored filters hold at most 200 characters.
constexpr int kMaxNodes = 4000;

// Plain ASCII comparisons, independent of the locale. Any other letter is refused outside quoted
// text as an unexpected character.
bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}

// Holds only a view, so the text must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    Token next() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            ++i_;
        Token t;
        t.pos = i_;
        // At the end of the text the default End token is returned, however often next is called,
        // with the text's size as its position.
        if (i_ >= s_.size()) return t;
        const char c = s_[i_];
        // A dot starts a number only when a digit follows, so .5 is a number while .T. and .AND.
        // go to dotWord. This test must come before that one.
        if (isDigit(c) || (c == '.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1]))) return number(t);
        if (c == '.') return dotWord(t);
        if (isIdentStart(c)) {
            std::size_t b = i_;
            while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
            t.kind = Tok::Ident;
            t.text = upper(s_.substr(b, i_ - b));
            return t;
        }
        // A bracket also opens a text, which ends at the first closing character. There is no
        // escape: a text holding one kind of quote has to be enclosed in another kind, as in
        // "it's".
        if (c == '"' || c == '\'' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = s_.find(close, i_ + 1);
            if (end == std::string_view::npos)
                throw ParseError{"unterminated text", i_, kGenSyntax};
            t.kind = Tok::String;
            t.text = std::string(s_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return t;
        }
        auto two = [&](char second) { return i_ + 1 < s_.size() && s_[i_ + 1] == second; };
        // Sets the kind and steps over n characters. The cases below must try the two-character
        // operators first, or "<=" would be read as "<" followed by "=".
        auto take = [&](Tok k, std::size_t n) {
            t.kind = k;
            i_ += n;
            return t;
        };
        switch (c) {
            case '(':
                return take(Tok::LParen, 1);
            case ')':
                return take(Tok::RParen, 1);
            case ',':
                return take(Tok::Comma, 1);
            case '+':
                return take(Tok::Plus, 1);
            case '-':
                // The arrow wins wherever "->" appears, so a minus directly followed by ">" is
                // never read as two operators.
                return two('>') ? take(Tok::Arrow, 2) : take(Tok::Minus, 1);
            case '*':
                return two('*') ? take(Tok::Power, 2) : take(Tok::Star, 1);
            case '^':
                return take(Tok::Power, 1);
            case '/':
                return take(Tok::Slash, 1);
            case '%':
                return take(Tok::Percent, 1);
            case '$':
                return take(Tok::Dollar, 1);
            case '#':
                return take(Tok::Ne, 1);
            case '=':
                return two('=') ? take(Tok::ExactEq, 2) : take(Tok::Eq, 1);
            case '!':
                return two('=') ? take(Tok::Ne, 2) : take(Tok::Not, 1);
            case '<':
                if (two('=')) return take(Tok::Le, 2);
                if (two('>')) return take(Tok::Ne, 2);
                return take(Tok::Lt, 1);
            case '>':
                return two('=') ? take(Tok::Ge, 2) : take(Tok::Gt, 1);
            case ':':
                // Refused here with its own message; otherwise it would be read as a colon and
                // fail later for want of a member name.
                if (two('=')) throw ParseError{"assignment is not allowed", i_, kGenSyntax};
                return take(Tok::Colon, 1);
            default:
                break;
        }
        throw ParseError{"unexpected character", i_, kGenSyntax};
    }

private:
    Token number(Token t) {
        const std::size_t b = i_;
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        // The dot is taken only with a digit behind it. In 1.AND.2 the number therefore ends after
        // the 1 and the dot is left to open .AND.
        if (i_ + 1 < s_.size() && s_[i_] == '.' && isDigit(s_[i_ + 1])) {
            ++i_;
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        // Refuses 12AB, and also 1E5, as there is no exponent notation. The error points to the
        // start of the number.
        if (i_ < s_.size() && isIdentStart(s_[i_]))
            throw ParseError{"malformed number", b, kGenSyntax};
        t.kind = Tok::Number;
        t.text = std::string(s_.substr(b, i_ - b));
        return t;
    }

    Token dotWord(Token t) {
        std::size_t j = i_ + 1;
        while (j < s_.size() && isIdentStart(s_[j])) ++j;
        // The word needs at least one letter and a closing dot directly after it; blanks inside,
        // as in ". AND .", are not accepted.
        if (j >= s_.size() || s_[j] != '.' || j == i_ + 1)
            throw ParseError{"unexpected '.'", i_, kGenSyntax};
        const std::string w = upper(s_.substr(i_ + 1, j - i_ - 1));
        if (w == "AND")
            t.kind = Tok::And;
        else if (w == "OR")
            t.kind = Tok::Or;
        else if (w == "NOT")
            t.kind = Tok::Not;
        else if (w == "T" || w == "Y")
            t.kind = Tok::True;
        else if (w == "F" || w == "N")
            t.kind = Tok::False;
        else
            throw ParseError{"unknown operator ." + w + ".", i_, kGenSyntax};
        // The closing dot belongs to this token, so in .NOT..T. the second dot opens the next one.
        i_ = j + 1;
        return t;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

StaticType typeOfSlot(const SlotInfo& s) {
    switch (s.type) {
        case 'C':
            return {'C', s.length, 0};
        case 'M':
            // A memo becomes character with length 0, the mark for an unknown length.
            return {'C', 0, 0};
        case 'N':
            return {'N', s.length, s.decimals};
        case 'D':
            return {'D', 8, 0};
        case 'L':
            return {'L', 1, 0};
        default:
            return {};
    }
}

class Parser {
public:
    // Reads the first token, so construction itself can throw a ParseError and must happen inside
    // the caller's try. The text and the resolver are referenced, not copied.
    Parser(std::string_view text, const Resolver& r) : lex_(text), r_(r) { advance(); }

    NodePtr parseAll() {
        NodePtr n = parseOr();
        // Without this test an expression such as "A B" would compile as just A, and the rest
        // would be dropped silently.
        if (tok_.kind != Tok::End) fail("unexpected text after the expression");
        return n;
    }

private:
    [[noreturn]] void fail(std::string message, int genCode = kGenSyntax) {
        throw ParseError{std::move(message), tok_.pos, genCode};
    }

    void advance() { tok_ = lex_.next(); }

    void expect(Tok k, const char* what) {
        if (tok_.kind != k) fail(std::string("expected ") + what);
        advance();
    }

    // Counts one level for as long as it lives. Prefix operators and primaries each take one,
    // since those are where the grammar recurses: 199 parentheses around a name use exactly the
    // 200 levels, and one more fails.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) p_.fail("expression nested too deeply", kGenLimit);
        }
        ~DepthGuard() { --p_.depth_; }
        Parser& p_;
    };

    // Called for each primary, parentheses included, and for each binary operator. A sum of 2000
    // names counts 2000 + 1999 = 3999 and passes; 2001 names count 4001 and are refused.
    void countNode() {
        if (++nodes_ > kMaxNodes) fail("expression too long", kGenLimit);
    }

    NodePtr binary(BinOp op, NodePtr a, NodePtr b, std::size_t pos) {
        countNode();
        TypeCheck c = checkBinary(op, a->type, b->type);
        // The error points at the operator, whose position the caller saved before reading the
        // right operand; tok_ is already past it.
        if (!c.message.empty()) throw ParseError{c.message, pos, kGenArgument};
        return makeBinary(op, std::move(a), std::move(b), c.type);
    }

    // Loosest level. Like the other binary levels it loops and makes the tree so far the new left
    // operand, so chains group from the left.
    NodePtr parseOr() {
        NodePtr a = parseAnd();
        while (tok_.kind == Tok::Or) {
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(BinOp::Or, std::move(a), parseAnd(), pos);
        }
        return a;
    }

    NodePtr parseAnd() {
        NodePtr a = parseNot();
        while (tok_.kind == Tok::And) {
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(BinOp::And, std::move(a), parseNot(), pos);
        }
        return a;
    }

    NodePtr parseNot() {
        // Sits between .AND. and the comparisons: .NOT. A = B negates the whole comparison, while
        // A = .NOT. B is refused because an operand cannot start with .NOT.
        if (tok_.kind != Tok::Not) return parseRelation();
        DepthGuard guard(*this);
        const std::size_t pos = tok_.pos;
        advance();
        NodePtr a = parseNot();
        TypeCheck c = checkUnary(UnOp::Not, a->type);
        if (!c.message.empty()) throw ParseError{c.message, pos, kGenArgument};
        return makeUnary(UnOp::Not, std::move(a), c.type);
    }

    // Sets op only when it returns true; otherwise op is left untouched.
    static bool relation(Tok k, BinOp& op) {
        switch (k) {
            case Tok::Eq:
                op = BinOp::Eq;
                return true;
            case Tok::ExactEq:
                op = BinOp::ExactEq;
                return true;
            case Tok::Ne:
                op = BinOp::Ne;
                return true;
            case Tok::Lt:
                op = BinOp::Lt;
                return true;
            case Tok::Le:
                op = BinOp::Le;
                return true;
            case Tok::Gt:
                op = BinOp::Gt;
                return true;
            case Tok::Ge:
                op = BinOp::Ge;
                return true;
            case Tok::Dollar:
                op = BinOp::Contains;
                return true;
            default:
                return false;
        }
    }

    NodePtr parseRelation() {
        NodePtr a = parseAdd();
        BinOp op;
        // All comparisons, $ included, share one level and group from the left, so A < B = .T.
        // compares the result of A < B with .T.
        while (relation(tok_.kind, op)) {
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(op, std::move(a), parseAdd(), pos);
        }
        return a;
    }

    NodePtr parseAdd() {
        NodePtr a = parseMul();
        // A sign following a complete operand is taken as binary here; signs in front of an
        // operand are consumed in parseUnary.
        while (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus) {
            const BinOp op = tok_.kind == Tok::Plus ? BinOp::Add : BinOp::Sub;
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(op, std::move(a), parseMul(), pos);
        }
        return a;
    }

    NodePtr parseMul() {
        NodePtr a = parsePower();
        for (;;) {
            BinOp op;
            if (tok_.kind == Tok::Star)
                op = BinOp::Mul;
            else if (tok_.kind == Tok::Slash)
                op = BinOp::Div;
            else if (tok_.kind == Tok::Percent)
                op = BinOp::Mod;
            else
                return a;
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(op, std::move(a), parsePower(), pos);
        }
    }

    NodePtr parsePower() {
        NodePtr a = parseUnary();
        // Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. Signs bind tighter still: -2 ^ 2
        // is 4, and 2 ^ -1 needs no parentheses.
        while (tok_.kind == Tok::Power) {
            const std::size_t pos = tok_.pos;
            advance();
            a = binary(BinOp::Pow, std::move(a), parseUnary(), pos);
        }
        return a;
    }

    NodePtr parseUnary() {
        if (tok_.kind != Tok::Minus && tok_.kind != Tok::Plus) return parsePrimary();
        DepthGuard guard(*this);
        const UnOp op = tok_.kind == Tok::Minus ? UnOp::Neg : UnOp::Plus;
        const std::size_t pos = tok_.pos;
        advance();
        // Recurses for repeated signs. Each one takes a depth level, which bounds a long run of
        // them even though signs are not counted as nodes.
        NodePtr a = parseUnary();
        TypeCheck c = checkUnary(op, a->type);
        if (!c.message.empty()) throw ParseError{c.message, pos, kGenArgument};
        return makeUnary(op, std::move(a), c.type);
    }

    NodePtr parsePrimary() {
        DepthGuard guard(*this);
        countNode();
        // A copy, since advance overwrites tok_ while the token's text is still needed.
        Token t = tok_;
        switch (t.kind) {
            case Tok::Number: {
                advance();
                const std::size_t dot = t.text.find('.');
                // The decimals are the digits written after the dot and the width grows by them
                // and the dot: 3.14 has 2 decimals and width 10 + 3 = 13, and 42 has width 10.
                const int dec = dot == std::string::npos ? 0 : int(t.text.size() - dot - 1);
                return makeLiteral(Value(std::strtod(t.text.c_str(), nullptr)),
                                   {'N', 10 + (dec ? dec + 1 : 0), dec});
            }
            case Tok::String: {
                advance();
                const int len = int(length(t.text));
                return makeLiteral(Value(t.text), {'C', len, 0});
            }
            case Tok::True:
            case Tok::False:
                advance();
                return makeLiteral(Value(t.kind == Tok::True), {'L', 1, 0});
            // Parentheses make no node of their own; the inner tree is returned with its type.
            // They still use a depth level and a node count.
            case Tok::LParen: {
                advance();
                NodePtr n = parseOr();
                expect(Tok::RParen, "')'");
                return n;
            }
            case Tok::Ident:
                advance();
                return parseName(t);
            case Tok::End:
                fail("expression ends too early");
            default:
                fail("unexpected operator");
        }
    }

    NodePtr parseName(const Token& name) {
        // tok_ is already the token after the name, and it alone decides between a call, an alias,
        // a member and a plain field.
        if (tok_.kind == Tok::LParen) return parseCall(name);
        if (tok_.kind == Tok::Arrow) {
            // ALIAS->FIELD: the expression always works on one record, so the alias only names it.
            advance();
            if (tok_.kind != Tok::Ident) fail("expected a field name after ->");
            Token field = tok_;
            advance();
            // The alias is not checked, so CUST->NAME and NAME find the same slot.
            return field_(field);
        }
        if (tok_.kind == Tok::Colon) {
            advance();
            if (tok_.kind != Tok::Ident) fail("expected a member name after ':'");
            Token member = tok_;
            advance();
            // Here, unlike with an alias, both parts go to the resolver. An unknown member is
            // reported at the first name.
            std::optional<SlotInfo> s = r_.member(name.text, member.text);
            if (!s)
                throw ParseError{"unknown member " + name.text + ":" + member.text, name.pos,
                                 kGenNoVariable};
            return makeSlot(s->slot, typeOfSlot(*s));
        }
        return field_(name);
    }

    NodePtr field_(const Token& name) {
        // The name is looked up once, at compile time; the node keeps only the slot number.
        std::optional<SlotInfo> s = r_.field(name.text);
        if (!s) throw ParseError{"unknown name " + name.text, name.pos, kGenNoVariable};
        return makeSlot(s->slot, typeOfSlot(*s));
    }

    std::vector<NodePtr> parseArgs() {
        advance();  // (
        std::vector<NodePtr> args;
        // F() gives an empty list. After a comma another argument must follow, so F(A,) fails when
        // parseOr meets the closing parenthesis.
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                args.push_back(parseOr());
                if (tok_.kind != Tok::Comma) break;
                advance();
            }
        }
        expect(Tok::RParen, "')' or ','");
        return args;
    }

    NodePtr parseCall(const Token& name) {
        // Asked before the arguments are read, so a refused function is reported ahead of any
        // error inside them. It covers IIF, IF and DELETED too, and gets the name in capitals as
        // written.
        if (!r_.allowsFunction(name.text))
            throw ParseError{"function " + name.text + " is not allowed here", name.pos,
                             kGenNoFunction};
        std::vector<NodePtr> args = parseArgs();
        // Handled apart from the function table: its node evaluates only the chosen branch, and
        // its type comes from both branches. These two spellings must match exactly.
        if (name.text == "IIF" || name.text == "IF") {
            if (args.size() != 3)
                throw ParseError{"IIF needs three arguments", name.pos, kGenArgument};
            TypeCheck c = checkIif(args[0]->type, args[1]->type, args[2]->type);
            if (!c.message.empty()) throw ParseError{c.message, name.pos, kGenArgument};
            return makeIif(std::move(args[0]), std::move(args[1]), std::move(args[2]), c.type);
        }
        // Compiles to a plain slot read and exists only where the resolver has a deleted flag to
        // offer.
        if (name.text == "DELETED") {
            std::optional<SlotInfo> s = r_.deletedFlag();
            if (!s) throw ParseError{"unknown function DELETED", name.pos, kGenNoFunction};
            if (!args.empty())
                throw ParseError{"DELETED takes no arguments", name.pos, kGenArgument};
            return makeSlot(s->slot, {'L', 1, 0});
        }
        // Looked up after the arguments are parsed, so a mistake inside them is reported before an
        // unknown function name.
        const FunctionDef* f = findFunction(name.text);
        if (!f) throw ParseError{"unknown function " + name.text, name.pos, kGenNoFunction};
        std::string message;
        int genCode = 0;
        NodePtr n = makeCall(*f, std::move(args), message, genCode);
        // makeCall fills in message and code on failure; only the position is added here, and it
        // is that of the function's name.
        if (!n) throw ParseError{message, name.pos, genCode};
        return n;
    }

    Lexer lex_;
    // Used only while compiling, so the resolver has to live as long as the parser and no longer.
    const Resolver& r_;
    Token tok_;
    int depth_ = 0;
    int nodes_ = 0;
};

}  // namespace
}  // namespace detail

CompileResult Expression::compile(std::string_view text, const Resolver& resolver) {
    try {
        detail::Parser parser(text, resolver);
        detail::NodePtr root = parser.parseAll();
        Expression e;
        // Must be read before the next line moves root away. The tree is then held as shared and
        // const, and the text is copied so that the Expression does not depend on the caller's
        // buffer.
        e.type_ = root->type;
        e.root_ = std::shared_ptr<const detail::Node>(std::move(root));
        e.text_ = std::string(text);
        return CompileResult::success(std::move(e));
    } catch (const detail::ParseError& pe) {
        const std::size_t pos = std::min(pe.pos, text.size());
        // Positions for the caller start at 1 and are measured by length rather than in bytes. In
        // the ASCII text "A + )" the parenthesis is at byte 4 and is reported as 5.
        return CompileResult::failure(
            CompileError{pe.message, length(text.substr(0, pos)) + 1, pe.genCode});
    }
}

}  // namespace rt
