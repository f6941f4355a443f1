#pragma once
// For a program of the tests that runs one operation with nobody at the screen (restore_killed,
// reorg_killed): every message box it did not expect and every error of the runtime are written
// to stderr and make it troubled; an error is answered "default", so that the operation fails
// where it may and the program can say so by its exit code.

#include <cstdio>
#include <string>

#include "platform/gui/scriptedmodaldriver.h"
#include "platform/runtime/error.h"

namespace testsupport {

class Unattended {
public:
    explicit Unattended(std::string program)
        : program_(std::move(program)),
          nobody_([this](const std::string& message) {
              std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
              troubled_ = true;
          }),
          driver_(nobody_) {
        rt::setErrorHandler([this](rt::ErrorObject& error) {
            std::fprintf(stderr, "%s: error %s\n", program_.c_str(), error.description.c_str());
            troubled_ = true;
            return rt::ErrorAnswer::byDefault();
        });
    }
    ~Unattended() { rt::setErrorHandler({}); }
    Unattended(const Unattended&) = delete;
    Unattended& operator=(const Unattended&) = delete;

    // The boxes the operation is expected to show, answered as scripted.
    gui::ScriptedModalDriver& script() { return nobody_; }
    bool troubled() const { return troubled_; }

private:
    std::string program_;
    bool troubled_ = false;
    gui::ScriptedModalDriver nobody_;
    gui::ScopedModalDriver driver_;
};

}  // namespace testsupport
