// The error seam: Retry, Default and Abort, no re-entry from the handler, the activation stack.
#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "tests/platform/runtime/scopedhandler.h"

namespace rt {
namespace {

// Installs a handler for one test and restores the previous one.
using test::ScopedHandler;

// The error most tests start from. It permits Default but leaves canRetry and canSubstitute at
// their initial values; a test that depends on another setting changes its own copy.
ErrorObject openError() {
    ErrorObject e;
    e.genCode = kGenOpen;
    e.osCode = kOsSharingViolation;
    e.fileName = "Adressen.dbf";
    e.operation = "open";
    e.canDefault = true;
    return e;
}

// withRetry runs the operation, asks the handler when it returns false, and runs it again on
// Retry. Attempts 1 and 2 fail and attempt 3 succeeds, so the handler is asked twice and sees
// tries 0 and then 1: the count holds the retries already made.
TEST(ErrorTest, RetryRepeatsTheOperationAndCountsTries) {
    std::vector<int> seenTries;
    ScopedHandler h([&](ErrorObject& e) {
        seenTries.push_back(e.tries);
        return ErrorAnswer::retry();
    });
    int attempts = 0;
    // The operation is handed the error object so that it can fill in details of the failure; its
    // return value true ends the loop.
    const bool ok = withRetry(openError(), [&](ErrorObject& e) {
        e.description = "attempt " + std::to_string(++attempts);
        return attempts == 3;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(attempts, 3);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seenTries, (std::vector<int>{0, 1}));
}

// A Default answer ends the retrying and withRetry returns false. The handler offers 42 both
// times, but the value reaches the caller only in the second run, where canSubstitute is set.
TEST(ErrorTest, DefaultFailsTheOperationWithItsSubstitute) {
    ScopedHandler h([](ErrorObject&) { return ErrorAnswer::byDefault(Value(42)); });
    Value substitute;
    ErrorObject e = openError();
    EXPECT_FALSE(withRetry(
        e, [](ErrorObject&) { return false; }, &substitute));
    EXPECT_TRUE(substitute.isNil());  // the object allows no substitution

    e.canSubstitute = true;
    EXPECT_FALSE(withRetry(
        e, [](ErrorObject&) { return false; }, &substitute));
    EXPECT_EQ(substitute.asNumber(), 42);
}

TEST(ErrorTest, AbortAndMissingHandlerThrowAbortError) {
    {
        ScopedHandler h([](ErrorObject&) { return ErrorAnswer::abort(); });
        ErrorObject e = openError();
        // Caught by hand, since EXPECT_THROW would not let the test look at the error the
        // exception carries. FAIL is reached only if raiseError returns.
        try {
            raiseError(e);
            FAIL() << "no AbortError";
        } catch (const AbortError& a) {
            EXPECT_EQ(a.error().genCode, kGenOpen);
            EXPECT_EQ(a.error().fileName, "Adressen.dbf");
        }
    }
    // The empty handler is installed on purpose, so that one set before this test cannot answer in
    // its place.
    ScopedHandler none(nullptr);
    ErrorObject e = openError();
    EXPECT_THROW(raiseError(e), AbortError);
    EXPECT_THROW(withRetry(e, [](ErrorObject&) { return false; }), AbortError);
}

// An answer is checked against what the error object permits. In the first block canDefault is
// still true, so the refused Retry is shown to abort and not to fall back to Default.
TEST(ErrorTest, AnswersTheObjectDoesNotPermitAbort) {
    ErrorObject e = openError();
    e.canRetry = false;
    {
        ScopedHandler h([](ErrorObject&) { return ErrorAnswer::retry(); });
        EXPECT_THROW(raiseError(e), AbortError);
    }
    e.canDefault = false;
    ScopedHandler h([](ErrorObject&) { return ErrorAnswer::byDefault(); });
    EXPECT_THROW(raiseError(e), AbortError);
}

// The handler raises errors itself, so passing them back to it would recurse without end. They are
// settled without it: Default where the object permits that, AbortError where it does not. The
// count of 1 proves that neither came back.
TEST(ErrorTest, AnErrorInsideTheHandlerDoesNotReenterIt) {
    int calls = 0;
    ScopedHandler h([&](ErrorObject&) {
        ++calls;
        ErrorObject inner;
        inner.genCode = kGenWrite;
        inner.canDefault = true;
        EXPECT_EQ(raiseError(inner).kind, ErrorAnswer::Default);
        ErrorObject fatal;
        fatal.genCode = kGenCorruption;
        // The exception is caught here inside the handler, which can therefore still answer the
        // outer error.
        EXPECT_THROW(raiseError(fatal), AbortError);
        return ErrorAnswer::byDefault();
    });
    ErrorObject e = openError();
    EXPECT_EQ(raiseError(e).kind, ErrorAnswer::Default);
    EXPECT_EQ(calls, 1);
}

TEST(ErrorTest, HandlerIsReplacedAndReturned) {
    ScopedHandler outer([](ErrorObject&) { return ErrorAnswer::byDefault(); });
    // setErrorHandler returns the handler it replaces. Until that one is put back below, the same
    // error aborts; afterwards the outer handler answers Default again.
    ErrorHandler previous = setErrorHandler([](ErrorObject&) { return ErrorAnswer::abort(); });
    ErrorObject e = openError();
    EXPECT_THROW(raiseError(e), AbortError);
    setErrorHandler(std::move(previous));
    EXPECT_EQ(raiseError(e).kind, ErrorAnswer::Default);
}

TEST(ErrorTest, CodesAndTexts) {
    // The numbers are written out a second time so that renumbering a constant fails here. They
    // have gaps, for example between 7 and 11.
    const std::pair<int, int> codes[] = {
        {kGenArgument, 1},        {kGenBound, 2},        {kGenStringOverflow, 3},
        {kGenNumericOverflow, 4}, {kGenZeroDivide, 5},   {kGenNumericError, 6},
        {kGenSyntax, 7},          {kGenMemory, 11},      {kGenNoFunction, 12},
        {kGenNoMethod, 13},       {kGenNoVariable, 14},  {kGenCreate, 20},
        {kGenOpen, 21},           {kGenClose, 22},       {kGenRead, 23},
        {kGenWrite, 24},          {kGenUnsupported, 30}, {kGenLimit, 31},
        {kGenCorruption, 32},     {kGenDataType, 33},    {kGenDataWidth, 34},
        {kGenNoOrder, 36},        {kGenShared, 37},      {kGenUnlocked, 38},
        {kGenReadOnly, 39},       {kGenAppendLock, 40},  {kGenLock, 41},
    };
    for (auto [code, number] : codes) {
        EXPECT_EQ(code, number);
        EXPECT_FALSE(errString(code).empty()) << code;
        // A code without a text of its own would get the fallback, which is not empty, so the
        // check above would not notice it.
        EXPECT_NE(errString(code), "Unbekannter Fehler") << code;
    }
    EXPECT_EQ(errString(kGenZeroDivide), "Division durch Null");
    // Code 0 has an empty text, while an unknown code such as 99 gets the fallback.
    EXPECT_EQ(errString(0), "");
    EXPECT_EQ(errString(99), "Unbekannter Fehler");
    EXPECT_EQ(dosErrString(kOsSharingViolation), "Datei von anderem Benutzer geöffnet");
    EXPECT_EQ(dosErrString(112), "Datenträger voll");
    EXPECT_EQ(typeString(kTypePtr), "PTR");
    EXPECT_EQ(typeCodeOf(Value("x")), kTypeString);
}

TEST(ErrorTest, NetErrFlag) {
    setNetErr(true);
    EXPECT_TRUE(netErr());
    setNetErr(false);
    EXPECT_FALSE(netErr());
}

// Takes the stack while its own record is still on it, as the record goes when the function
// returns. setLine replaces the 7 given at construction, so the caller must find 9.
void inner(std::vector<ActivationInfo>& out) {
    Activation a("INNER", "inner.prg", 7);
    a.setLine(9);
    out = activationStack();
}

TEST(ErrorTest, ActivationStackListsInnermostFirst) {
    std::vector<ActivationInfo> seen;
    {
        // The block ends this record's life before the stack is checked for being empty.
        RT_ACTIVATION("OUTER");
        inner(seen);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].procName, "INNER");
    EXPECT_EQ(seen[0].fileName, "inner.prg");
    EXPECT_EQ(seen[0].line, 9);
    EXPECT_EQ(seen[1].procName, "OUTER");
    // Here the line comes from the macro and would shift with edits to this source, so it is only
    // required to be positive.
    EXPECT_GT(seen[1].line, 0);
    EXPECT_TRUE(activationStack().empty());
    // Records unwind with an exception too.
    try {
        // The record is destroyed while the exception unwinds the block, before the catch clause
        // is entered.
        Activation a("THROWS", "x.prg", 1);
        throw AbortError(ErrorObject{});
    } catch (const AbortError&) {
    }
    EXPECT_TRUE(activationStack().empty());
}

}  // namespace
}  // namespace rt
