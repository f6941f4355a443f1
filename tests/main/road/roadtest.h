#pragma once
// The scene of the road tests: a program folder of its own (shelltest::ShellTest), every class
// registered as the program registers them at start, the clock at a quarter past eight on
// Tuesday, 17 March 2026, and the program itself, ended before the folder goes.

#include <memory>

#include "main/shell/app.h"
#include "main/shell/everyclass.h"
#include "platform/runtime/clock.h"
#include "tests/main/shell/shelltest.h"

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

    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), {8, 15, 0, 0}};
    rt::ScopedClock clockGuard_{clock_};
    std::unique_ptr<APP> app_;
};

}  // namespace roadtest
