#pragma once
// A window's step that saves several tables as one change, taken while another workstation holds
// a record the step writes: the table layer's errors answered as a clerk who takes the default
// answers them, the step's question (when it asks one) answered "Ja", and the box that says what
// was not saved expected.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"

namespace testsupport {

// The table layer's errors answered "default" for the object's lifetime: the operation fails.
class DefaultAnswers {
public:
    DefaultAnswers()
        : previous_(
              rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); })) {}
    ~DefaultAnswers() { rt::setErrorHandler(std::move(previous_)); }
    DefaultAnswers(const DefaultAnswers&) = delete;
    DefaultAnswers& operator=(const DefaultAnswers&) = delete;

private:
    rt::ErrorHandler previous_;
};

// Takes the step (question: a part of the question's text, nullptr when it asks none) and
// expects the box with notSaved; the text of the last box shown, "" when none was.
inline std::string refusedStepTold(const char* question, const char* notSaved,
                                   const std::function<void()>& take) {
    gui::test::ModalScript script;
    if (question != nullptr) script.expectBox(gui::BoxAnswer::Yes, question);
    script.expectBox(gui::BoxAnswer::Ok, notSaved);
    take();
    EXPECT_EQ(script.pending(), 0u) << "the step did not say that it saved nothing";
    return script.shown().empty() ? std::string() : script.shown().back().text;
}

}  // namespace testsupport
