#pragma once
// gui::test::ModalScript: the modal driver of a test. It installs itself for its lifetime,
// answers message boxes and dialogs from its script (ScriptedModalDriver) and makes the test
// fail for every box or dialog the script does not expect, and for expectations left unused
// at its end.
//
//   gui::test::ModalScript script;
//   script.expectBox(gui::BoxAnswer::Yes, "Datensicherung")
//         .expectDialog("DLGBACKUP", [](gui::DialogWindow& d) {
//             d.control<gui::SingleLineEdit>("ORDNER")->setText("/tmp/x");
//             d.control<gui::PushButton>("PSHOK")->click();
//         });
//   ... run the code under test ...
//   EXPECT_EQ(script.shown()[0].title, "Datensicherung am Programmende");
//
// A test program may also keep one ModalScript for its whole run (made after its QApplication),
// so that a box in a test without a script of its own fails that test instead of waiting for
// a user who is not there. For tests only: it includes GoogleTest.

#include <gtest/gtest.h>

#include "platform/gui/scriptedmodaldriver.h"

namespace gui::test {

class ModalScript : public ScriptedModalDriver {
public:
    ModalScript()
        : ScriptedModalDriver([](const std::string& message) { ADD_FAILURE() << message; }),
          guard_(*this) {}
    ~ModalScript() override {
        if (pending() > 0) ADD_FAILURE() << "the script still expects: " << describePending();
    }

private:
    ScopedModalDriver guard_;
};

}  // namespace gui::test
