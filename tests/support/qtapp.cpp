// The QApplication of the test program, made once before the first test and headless, and a
// script that expects no box: a test that shows one without a script of its own fails.

#include <QApplication>
#include <QThreadPool>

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
        // The tests fork children that show windows (a save killed in a process of its own): a
        // pool thread that waits for work in this process does not exist in the child, and a
        // paint there that hands it a stripe of a large fill would wait for ever. So the pool's
        // threads end as soon as their work is done.
        QThreadPool::globalInstance()->setExpiryTimeout(0);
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
