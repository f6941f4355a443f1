#pragma once
// Reading bytes of a file through a shared mapping without risking the program. Touching a
// mapped byte that the file no longer holds (another program cut the file short) raises SIGBUS,
// which would end the program. readView copies under a handler that turns that fault into a
// false return, so that the caller can fall back to an ordinary read, which then reports the
// short file as a damaged table. Faults elsewhere go on to whatever handled SIGBUS before.

#include <cstddef>

namespace dbf::detail {

// Copies n bytes from a mapped view into `to`; false when the view faulted (nothing usable was
// copied). Safe to call from any thread.
bool readView(void* to, const unsigned char* from, std::size_t n) noexcept;

}  // namespace dbf::detail
