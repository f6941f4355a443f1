#pragma once
// Field values to and from the bytes of a record (FORMAT.md, field types). Text fields hold
// code page 858 in the table and UTF-8 everywhere else; the conversion happens here and in the
// memo access of the server, nowhere else.

#include "platform/dbf/dbffile.h"
#include "platform/runtime/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf::detail {

// The value of a C, N, D or L field: C as UTF-8 with its trailing blanks kept, N as a number
// (blank: 0), D as a date (blank: the empty date), L as a logical (T, t, Y, y: true).
// A memo field gives its text through memoBlock() and the memo file, not here.
rt::Value decodeField(const Field& field, const std::uint8_t* bytes);
// The same into a value that exists already: a C field's text reuses the text the value holds.
void decodeFieldInto(const Field& field, const std::uint8_t* bytes, rt::Value& into);

// Whether an N or D field's bytes are a value the field can hold, as the tables' writers put
// it: blanks (or zero bytes, or a date of eight zeros, as some tools leave an empty value), a
// number (blanks around it, a sign, digits and one point: "  -12.50"), a valid date of eight
// digits. Another program may have left what is none ("**********" for a number too wide,
// " 1.2.3", the date "20261345"): decodeField reads such bytes as 0 or the empty date, which a
// window must not show as if real. Any other type is readable.
bool fieldReadable(const Field& field, const std::uint8_t* bytes);

// The memo block a memo field names: its digits, 0 for blanks or anything unreadable.
std::uint32_t memoBlock(const std::uint8_t* bytes, std::size_t length);
// The same for a reader that reports damage: nothing when the field is neither blank (or zero
// bytes, as some tools leave it) nor a number of up to 32 bits between blanks.
std::optional<std::uint32_t> readMemoBlock(const std::uint8_t* bytes, std::size_t length);
// What is wrong with a field readMemoBlock() refuses, in words for a damage report.
std::string memoBlockProblem(const std::uint8_t* bytes, std::size_t length);
// Writes a memo block number right-aligned in the field (0: blanks, no memo).
void putMemoBlock(std::uint32_t block, std::uint8_t* bytes, std::size_t length);

enum class PutResult { Ok, WrongType, TooWide };

// Stores the value into the field's bytes: C from a text (converted to code page 858, cut to
// the field length, padded with blanks), N from a number (written with the field's width and
// decimals; a number that does not fit gives TooWide), D from a date, L from a logical.
// WrongType for any other value. The bytes are left unchanged unless the result is Ok.
PutResult encodeField(const Field& field, const rt::Value& value, std::uint8_t* bytes);

// Bytes of a text cut or padded with blanks to the length.
void putPadded(std::string_view text, std::uint8_t* bytes, std::size_t length);

// True when every byte is a blank.
bool isBlank(const std::uint8_t* bytes, std::size_t length);

}  // namespace dbf::detail
