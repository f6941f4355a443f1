#pragma once
// Inside of the expression evaluator: the compiled tree and what the parser needs to build it.
// Not part of the runtime's interface; only expr*.cpp include this.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/expr.h"

namespace rt::detail {

// One node of a compiled expression. Names are resolved and types checked when the tree is
// built; eval only computes.
struct Node {
    StaticType type;
    virtual ~Node();
    virtual Value eval(const Source& src) const = 0;
    // The value of a literal (also a negated number literal); nullptr for anything else.
    virtual const Value* constant() const { return nullptr; }
};
using NodePtr = std::unique_ptr<Node>;

enum class BinOp {
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Contains,
    And,
    Or
};
enum class UnOp { Neg, Plus, Not };

const char* opText(BinOp op);
const char* opText(UnOp op);

// The static type of a result, or a message when the operand types cannot fit. 'U' operands
// (not known before evaluation) always pass; evaluation checks them.
struct TypeCheck {
    StaticType type;
    std::string message;  // empty when the operands fit
};
TypeCheck checkUnary(UnOp op, const StaticType& a);
TypeCheck checkBinary(BinOp op, const StaticType& a, const StaticType& b);
TypeCheck checkIif(const StaticType& cond, const StaticType& a, const StaticType& b);

NodePtr makeLiteral(Value v, StaticType t);
NodePtr makeSlot(int slot, StaticType t);
NodePtr makeUnary(UnOp op, NodePtr a, StaticType t);
NodePtr makeBinary(BinOp op, NodePtr a, NodePtr b, StaticType t);
NodePtr makeIif(NodePtr cond, NodePtr a, NodePtr b, StaticType t);

struct FunctionDef;
// The function of this name (capitals), also by an abbreviation of at least four letters;
// nullptr when there is none.
const FunctionDef* findFunction(std::string_view upperName);
// The call node, or nullptr with a message (and generic code) when the arguments do not fit.
NodePtr makeCall(const FunctionDef& f, std::vector<NodePtr> args, std::string& message,
                 int& genCode);

// Reports an error found during evaluation through the error seam and gives the value the
// failing operation returns: the handler's substitute, or fallback.
Value evalError(int genCode, std::string_view operation, std::vector<Value> args,
                const Value& fallback, int argNum = 0);

// The type letter a value has in static typing: C N D L, or U for anything else.
char staticLetter(const Value& v);

}  // namespace rt::detail
