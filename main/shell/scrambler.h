#pragma once
// The password scrambler of the stored passwords: the master password (MPW of Steuer.DBF) and
// the brokers' passwords (PW of Vermitt.DBF).
//
// A stored password is the scrambled form of its normal form (trailing blanks removed, upper
// case), byte for byte in the Windows character set, written into the field as raw bytes. Every
// program that reads these tables scrambles with the same key, so the key and the byte layout
// never change. Plain passwords exist only while they are compared or stored: no window shows
// one and no report prints one.

#include <string>
#include <string_view>

#include "framework/scrambler.h"

namespace shell {

// The key of every stored password, the same in both programs.
inline constexpr std::string_view kPasswordKey = fw::kScramblerKey;

// The normal form of what was typed into a password or broker-number field: trailing blanks
// removed, letters in upper case (umlauts and the other Latin-1 letters too). Leading blanks
// count.
std::string passwordNormalForm(std::string_view typed);

// The bytes to store in a password field for what was typed (UTF-8): the scrambled form of its
// normal form in the Windows character set. Characters that set lacks become "?".
std::string scramblePassword(std::string_view typed);

// The normal form of the password stored in a field (its raw bytes, blanks padded or not):
// trailing blanks removed, unscrambled, read in the Windows character set, upper-cased. An
// empty or blank field gives "".
std::string unscramblePassword(std::string_view storedBytes);

// Whether what was typed is the password stored in the field. A blank field matches nothing.
bool passwordMatches(std::string_view storedBytes, std::string_view typed);

}  // namespace shell
