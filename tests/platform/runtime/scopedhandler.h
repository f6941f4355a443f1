// An error handler installed for one scope of a test; the previous one comes back at its end.
#pragma once

#include <utility>

#include "platform/runtime/error.h"

namespace rt::test {

class ScopedHandler {
public:
    explicit ScopedHandler(ErrorHandler h) : previous_(setErrorHandler(std::move(h))) {}
    ~ScopedHandler() { setErrorHandler(std::move(previous_)); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    ErrorHandler previous_;
};

}  // namespace rt::test
