#pragma once
// What every benchmark of the program prints: one line "step milliseconds" per step, timed on
// the steady clock.

#include <chrono>
#include <cstdio>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void line(const char* step, double ms) {
    std::printf("%s %.2f\n", step, ms);
    std::fflush(stdout);
}

}  // namespace bench
