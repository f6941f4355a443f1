#pragma once
// The scene of the road tests: a program folder of its own (shelltest::ShellTest), every class
// registered as the program registers them at start, the clock at a quarter past eight on
// Tuesday, 17 March 2026, and the program itself, ended before the folder goes.

#include <memory>
#include <string>

#include "main/shell/app.h"
#include "main/shell/winshell.h"
#include "apps/brimsel/everyclass.h"
#include "platform/runtime/clock.h"
#include "tests/main/shell/shelltest.h"

class DTAADRESS;
class WINSHELL;
namespace documents {
class RTFEDITOR;
}
namespace gui {
class Window;
namespace test {
class ModalScript;
}
}  // namespace gui

namespace roadtest {

class RoadTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        shell::registerEveryClass();
    }
    void TearDown() override {
        app_.reset();
        processEvents();
        ShellTest::TearDown();
    }

    // The open window of the class, or nullptr.
    template <class W>
    W* child(const char* className) const {
        return dynamic_cast<W*>(app_->mainWindow()->FINDCHILDCLASS(className));
    }
    static void click(gui::Window& w, const char* button);
    // The program started on the folder with its main window open, the settings window a first
    // start opens closed; message boxes of the start are answered by a script of their own.
    WINSHELL& startPastSettings();
    // Erika Mustermann, Lindenweg 4, 12345 Musterstadt, recorded in the customer window, which
    // stays open on her (nullptr when it does not open).
    DTAADRESS* recordCustomer(WINSHELL& main);
    // The letter to the customer in front from the program's template of that title, open in
    // the word processor (nullptr when it does not open).
    documents::RTFEDITOR* letterFromTemplate(WINSHELL& main, DTAADRESS& customers,
                                             gui::test::ModalScript& script,
                                             const std::string& templateTitle);

    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), {8, 15, 0, 0}};
    rt::ScopedClock clockGuard_{clock_};
    std::unique_ptr<APP> app_;
};

}  // namespace roadtest
