// The Expression handle: compiling with the error handler, evaluating the tree per record.
#include "platform/runtime/expr.h"

#include "platform/runtime/error.h"
#include "platform/runtime/exprnode.h"

namespace rt {

// Only field() is pure virtual. A resolver that overrides nothing else has no object members and
// no deletion mark, and permits every function.
Resolver::~Resolver() = default;

std::optional<SlotInfo> Resolver::member(std::string_view, std::string_view) const {
    return std::nullopt;
}

std::optional<SlotInfo> Resolver::deletedFlag() const {
    return std::nullopt;
}

bool Resolver::allowsFunction(std::string_view) const {
    return true;
}

Source::~Source() = default;

Expression::Expression() = default;
Expression::~Expression() = default;
// A copy shares the compiled tree through the shared_ptr to const; the nodes are not cloned.
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

std::optional<Expression> Expression::compileOrRaise(std::string_view text,
                                                     const Resolver& resolver) {
    CompileResult r = compile(text, resolver);
    if (r.ok()) return std::move(r.expression());
    ErrorObject e;
    e.genCode = r.error().genCode;
    e.subSystem = "EXPR";
    e.operation = std::string(text);
    e.description = r.error().message + " (position " + std::to_string(r.error().position) + ")";
    // With canRetry left false, Default is the one answer that lets raiseError return, so nullopt
    // below means Default. A substitute in the answer is dropped.
    e.canDefault = true;
    raiseError(e);  // throws on Abort; Retry is not permitted and counts as Abort
    return std::nullopt;
}

Value Expression::eval(const Source& source) const {
    return root_ ? root_->eval(source) : Value();
}

bool Expression::evalLogic(const Source& source) const {
    // No conversion takes place: nil, a number such as 1 or a text all count as false, and so does
    // an empty expression.
    const Value v = eval(source);
    return v.isLogic() && v.asLogic();
}

CompileResult CompileResult::success(Expression e) {
    CompileResult r;
    r.expression_ = std::move(e);
    return r;
}

// expression_ stays empty, which is what makes ok() false.
CompileResult CompileResult::failure(CompileError e) {
    CompileResult r;
    r.error_ = std::move(e);
    return r;
}

}  // namespace rt
