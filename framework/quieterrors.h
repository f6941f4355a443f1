#pragma once
// QuietErrors: while it lives, the errors the table layer raises are answered here instead of in
// the technical error window, for work the program does on its own before any window (a start
// finishing what a killed restore left): an error that may be passed over is (Default, the call
// returns false), any other ends the step it happened in with rt::AbortError, which the caller
// catches; the last description is kept for the words the user is told.

#include <string>

#include "platform/runtime/error.h"

namespace fw {

class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

    // The description of the last error answered, "" when none was; clear() forgets it.
    const std::string& last() const { return last_; }
    void clear() { last_.clear(); }

private:
    rt::ErrorHandler previous_;
    std::string last_;
};

}  // namespace fw
