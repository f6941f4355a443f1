#pragma once
// The expression evaluator for the xBase expressions the program keeps as text: index keys,
// filters stored in tables, columns from INI text and grid colour conditions.
//
// An expression is compiled once against a Resolver, which says what each name means, and
// then evaluated per record against a Source, which gives the value of each resolved slot.
// Names are resolved at compile time; evaluation does no lookup and no parsing.
//
// Grammar, loosest binding first:
//   .OR.  <  .AND.  <  .NOT. / !  <  comparisons (= == != <> # < <= > >= $)
//   <  + -  <  * / %  <  ** ^  <  unary - +  <  primary
// Primary: a number, "text" or 'text', .T. / .F. (also .Y. / .N.), a field name (optionally
// as ALIAS->NAME), an object member OBJECT:MEMBER, a function call NAME(args), ( expr ).
// Functions: UPPER LOWER DTOS STOD DTOC CTOD DATE SUBSTR LEFT RIGHT VAL STR TRIM RTRIM LTRIM
// ALLTRIM EMPTY LEN YEAR MONTH DAY DOW AT PADR PADL PADC SPACE REPLICATE ABS INT ROUND MIN MAX
// TRANSFORM IIF IF CMONTH CDOW NTRIM, and DELETED when the Resolver offers it.
//
// Text comparisons follow the runtime: `=` (and `<`, `>`, ...) compare over the length of the
// right-hand text, `==` compares exactly.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// What a resolved name is: a slot number for the Source and, for fields, the type letter
// (C, N, D, L, M) with length and decimals. type 'U' means the type is not known in advance.
struct SlotInfo {
    int slot = 0;
    char type = 'U';
    int length = 0;
    int decimals = 0;
};

// Answers, without regard to case, what a name in an expression means.
class Resolver {
public:
    virtual ~Resolver();
    // A field of the record, or nullopt when there is none of this name.
    virtual std::optional<SlotInfo> field(std::string_view name) const = 0;
    // An "object:member" pair such as Server:OrderKeyNo; nullopt when unknown.
    virtual std::optional<SlotInfo> member(std::string_view object, std::string_view member) const;
    // The slot of the record's deletion mark (a logical), for DELETED(); nullopt when the
    // expression's context has none.
    virtual std::optional<SlotInfo> deletedFlag() const;
    // Whether the expression may call the function (name upper-cased, IIF and DELETED
    // included). Texts from shared tables are compiled against a resolver that allows only the
    // few functions such texts need; everything else may call every function.
    virtual bool allowsFunction(std::string_view upperName) const;
};

// Gives the current value of a slot during evaluation.
class Source {
public:
    virtual ~Source();
    virtual Value value(int slot) const = 0;
};

// The result type an expression has before it sees a record: 'C' with length, 'N' with
// length (width) and decimals, 'D' with 8, 'L' with 1; 'U' when it cannot be derived.
// length 0 with a known type means the length cannot be derived.
struct StaticType {
    char type = 'U';
    int length = 0;
    int decimals = 0;
};

// Width given to a numeric expression that is not a plain numeric field (VAL(TabInhalt),
// Amount * 2, ...): 20 characters with 5 decimals. 20 places hold every amount and count the
// tables store with sign and decimals, 5 decimals keep conversion rates such as 1.95583 exact,
// and one fixed width keeps every key of an index the same length whatever the record holds.
inline constexpr int kDefaultNumericWidth = 20;
inline constexpr int kDefaultNumericDecimals = 5;

struct CompileError {
    std::string message;       // technical text, e.g. "unknown name NNAMEX"
    std::size_t position = 0;  // 1-based character position in the text where it went wrong
    int genCode = 0;           // the generic code the error would carry (7, 12, 14, 1 ...)
};

namespace detail {
struct Node;
}

class CompileResult;

class Expression {
public:
    // An empty expression: not valid, evaluates to nil.
    Expression();
    ~Expression();
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Compiles the text. Unknown names and functions, syntax errors and operands whose types
    // clearly do not fit (a numeric field compared with a text) are compile errors.
    static CompileResult compile(std::string_view text, const Resolver& resolver);
    // Compiles the text; a compile error goes through the error seam (raiseError) with its
    // generic code, the text as OPERATION and subsystem "EXPR". Returns nullopt when the
    // handler answers Default; throws AbortError on Abort.
    static std::optional<Expression> compileOrRaise(std::string_view text,
                                                    const Resolver& resolver);

    bool isValid() const { return root_ != nullptr; }
    const std::string& text() const { return text_; }
    StaticType resultType() const { return type_; }

    // Evaluates against the record the source shows. An error during evaluation (a type
    // mismatch, division by zero) goes through raiseError; Default makes the failing operation
    // give its substitute or nil, Abort throws AbortError.
    Value eval(const Source& source) const;
    // For filters and colour conditions: true only when the result is the logical true.
    bool evalLogic(const Source& source) const;

private:
    std::shared_ptr<const detail::Node> root_;
    std::string text_;
    StaticType type_;
};

class CompileResult {
public:
    bool ok() const { return expression_.has_value(); }
    // The expression; only when ok().
    const Expression& expression() const { return *expression_; }
    Expression& expression() { return *expression_; }
    // The error; only when !ok().
    const CompileError& error() const { return error_; }

    static CompileResult success(Expression e);
    static CompileResult failure(CompileError e);

private:
    std::optional<Expression> expression_;
    CompileError error_;
};

}  // namespace rt
