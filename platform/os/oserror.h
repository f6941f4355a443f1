#pragma once
// The failure text of the os layer's file functions.
//
// A function that fails returns false (or nothing) and leaves a German text that says what
// could not be done with which file and why, ready for the caller's message box. A function
// that succeeds clears it. The text is kept per thread.

#include <string>
#include <string_view>

namespace os {

// The text of the last failure on this thread; empty after a success.
const std::string& lastError();

namespace detail {

void clearError();
void setError(std::string text);
// Sets the text "<what> (<reason for errnum>)." and returns false, for "return fail(...)".
bool fail(std::string_view what, int errnum);
// A short German reason for an errno value ("Zugriff verweigert").
std::string reasonText(int errnum);
// A path as the failure texts quote it: 'name'.
std::string inQuotes(std::string_view path);

}  // namespace detail
}  // namespace os
