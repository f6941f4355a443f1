// The QApplication of the test program, made once before the first test and headless, and a
// script that expects no box: a test that shows one without a script of its own fails.

#include <QApplication>

#include <memory>

#include <gtest/gtest.h>

#include "platform/gui/modalscript.h"

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tarvik-test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        noBoxes_ = std::make_unique<gui::test::ModalScript>();
    }
    void TearDown() override {
        noBoxes_.reset();
        QApplication::processEvents();
        delete app_;
    }

private:
    QApplication* app_ = nullptr;
    std::unique_ptr<gui::test::ModalScript> noBoxes_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
