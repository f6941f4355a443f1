#pragma once
// The byte scrambler of both programs' stored secrets (the main program's passwords, the
// commission program's passwords, rights rows and voucher texts).

#include <string>
#include <string_view>

// Scrambles bytes: byte i (from 1) of the result is byte i of the text XOR (byte k of the key OR
// 0x80), the key's bytes taken in turn and repeated. The result has exactly as many bytes as
// the text, zero bytes included; the operation is its own inverse. An empty key leaves the
// text as it is.
std::string ENCRYPT(std::string_view text, std::string_view key);
// The same operation, used to turn a stored password back into plain bytes.
std::string DECRYPT(std::string_view text, std::string_view key);

namespace fw {

// The key of every stored secret of both programs; tables written by one program are read by
// the other and by older installations, so it never changes. Its letters are chosen so that no
// character a German text is typed with (letters, umlauts, ß, digits, blanks) scrambles to a
// blank; stored texts are read with their trailing blanks removed, which would otherwise cut
// such a character off.
inline constexpr std::string_view kScramblerKey = "zwqxy";

}  // namespace fw
