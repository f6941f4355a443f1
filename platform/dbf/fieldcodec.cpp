// Field values to and from a record's bytes: C, N, D, L and memo block numbers, code page 858.
#include "platform/dbf/fieldcodec.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"

#include <cstring>

namespace dbf::detail {

namespace L = layout;

// A length of 0 counts as blank, because the loop then finds nothing that speaks against it.
bool isBlank(const std::uint8_t* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != ' ') return false;
    }
    return true;
}

// Cuts by bytes, not characters, so text must already be in the table's code page. A text of
// exactly the field's length leaves nothing for the fill: "AB" into 4 bytes gives "AB" and two
// blanks, "ABCDE" gives "ABCD".
void putPadded(std::string_view text, std::uint8_t* bytes, std::size_t length) {
    std::size_t n = text.size() < length ? text.size() : length;
    std::memcpy(bytes, text.data(), n);
    std::memset(bytes + n, ' ', length - n);
}

rt::Value decodeField(const Field& field, const std::uint8_t* bytes) {
    rt::Value value;
    decodeFieldInto(field, bytes, value);
    return value;
}

// The view takes its length from the field, since the bytes carry no terminator; the caller must
// supply at least field.length of them.
void decodeFieldInto(const Field& field, const std::uint8_t* bytes, rt::Value& into) {
    std::string_view raw(reinterpret_cast<const char*>(bytes), field.length);
    switch (field.type) {
        case L::kTypeCharacter:
            rt::toUtf8Into(into.textForWriting(), raw, rt::CodePage::Oem850);
            return;
        case L::kTypeNumeric:
            into = rt::Value(rt::val(raw));
            return;
        case L::kTypeDate:
            into = rt::Value(rt::stod(raw));
            return;
        case L::kTypeLogical: {
            // A field of length 0 has no first byte to look at and reads as false, like a blank
            // one.
            char c = raw.empty() ? ' ' : raw[0];
            into = rt::Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
            return;
        }
        default:
            // A type without a case here, a memo field among them, resets the value, so that a
            // reused one doesn't keep what an earlier field left in it.
            into = rt::Value();
            return;
    }
}

bool fieldReadable(const Field& field, const std::uint8_t* bytes) {
    const std::size_t n = field.length;
    const auto allOf = [&](char c) {
        for (std::size_t i = 0; i < n; ++i)
            if (bytes[i] != std::uint8_t(c)) return false;
        return true;
    };
    // This has to come before the switch: the numeric scan demands a digit and the date check a
    // real date, so both would refuse an empty field.
    if (isBlank(bytes, n) || allOf('\0')) return true;
    switch (field.type) {
        case L::kTypeNumeric: {
            std::size_t i = 0;
            while (i < n && bytes[i] == ' ') ++i;
            // The sign must touch the number. In "- 5" the scan below stops at the blank with no
            // digit seen, and the field is refused.
            if (i < n && (bytes[i] == '-' || bytes[i] == '+')) ++i;
            std::size_t digits = 0;
            bool point = false;
            for (; i < n && bytes[i] != ' '; ++i) {
                if (bytes[i] >= '0' && bytes[i] <= '9') {
                    ++digits;
                } else if (bytes[i] == '.' && !point) {
                    point = true;
                } else {
                    return false;
                }
            }
            while (i < n && bytes[i] == ' ') ++i;
            // A lone "-" or "." fails for want of a digit. "12 34" fails because the scan ends at
            // the blank after 12 and then skips to the 3, short of the field's end.
            return digits > 0 && i == n;
        }
        case L::kTypeDate: {
            if (allOf('0')) return true;
            const std::string_view raw(reinterpret_cast<const char*>(bytes), n);
            // Blank and zero fields have returned by now, so an empty date here can only mean that
            // the bytes are no valid date.
            return !rt::stod(raw).isEmpty();
        }
        default:
            return true;
    }
}

// Blanks are skipped only ahead of the first digit; the number ends at the first byte after it
// that is no digit.
std::uint32_t memoBlock(const std::uint8_t* bytes, std::size_t length) {
    std::uint64_t block = 0;
    bool digits = false;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t c = bytes[i];
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') break;
        digits = true;
        block = block * 10 + (c - '0');
        // Checked after each digit, so block is at most 4294967295 before the next step and the
        // product stays far inside 64 bits. "4294967296" gives 0.
        if (block > 0xFFFFFFFFu) return 0;
    }
    return static_cast<std::uint32_t>(block);
}

// Three steps: skip leading blanks and zero bytes, read the digits, then insist that only blanks
// follow. "  12  " gives 12, "12x" and "1 2" give nothing, and an empty field gives 0 rather than
// nothing.
std::optional<std::uint32_t> readMemoBlock(const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length && (bytes[i] == ' ' || bytes[i] == 0)) ++i;
    std::uint64_t block = 0;
    const std::size_t digitsFrom = i;
    for (; i < length && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        block = block * 10 + (bytes[i] - '0');
        if (block > 0xFFFFFFFFu) return std::nullopt;
    }
    // No digit was found: either the whole field was skipped as empty, or the scan stands on a
    // foreign byte, which the loop below refuses.
    const bool blank = i == digitsFrom;
    for (; i < length; ++i) {
        if (bytes[i] != ' ' && !(blank && bytes[i] == 0)) return std::nullopt;
    }
    return static_cast<std::uint32_t>(block);
}

std::string memoBlockProblem(const std::uint8_t* bytes, std::size_t length) {
    std::string shown;
    // Bytes outside printable ASCII become question marks, so that control bytes or code page
    // letters can't garble the report.
    for (std::size_t i = 0; i < length; ++i)
        shown += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '?';
    return "the memo block \"" + shown + "\" is not a number";
}

void putMemoBlock(std::uint32_t block, std::uint8_t* bytes, std::size_t length) {
    std::memset(bytes, ' ', length);
    // Block 0 leaves the field blank, which both readers above turn back into 0.
    if (block == 0) return;
    std::string text = std::to_string(block);
    if (text.size() > length) text = text.substr(text.size() - length);
    // A field is blank-padded bytes, never a C string: no terminating zero belongs in it.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(bytes + (length - text.size()), text.data(), text.size());
}

PutResult encodeField(const Field& field, const rt::Value& value, std::uint8_t* bytes) {
    switch (field.type) {
        case L::kTypeCharacter: {
            if (!value.isString()) return PutResult::WrongType;
            // Converted before it is cut, so the field length counts code page bytes: an "ä" takes
            // one byte here, though two in UTF-8.
            putPadded(rt::fromUtf8(value.asString(), rt::CodePage::Oem850), bytes, field.length);
            return PutResult::Ok;
        }
        case L::kTypeNumeric: {
            if (!value.isNumber()) return PutResult::WrongType;
            std::string text = rt::str(value.asNumber(), field.length, field.decimals);
            // Tested before anything is copied, so a number that doesn't fit leaves the old bytes
            // alone. With length 5 and 2 decimals, 1234.5 would need the seven characters of
            // "1234.50" and gives TooWide.
            if (text.size() != field.length || text.find('*') != std::string::npos) {
                return PutResult::TooWide;
            }
            std::memcpy(bytes, text.data(), field.length);
            return PutResult::Ok;
        }
        case L::kTypeDate: {
            if (!value.isDate()) return PutResult::WrongType;
            std::string text = rt::dtos(value.asDate());
            putPadded(text, bytes, field.length);
            return PutResult::Ok;
        }
        case L::kTypeLogical: {
            if (!value.isLogic()) return PutResult::WrongType;
            bytes[0] = value.asLogic() ? 'T' : 'F';
            return PutResult::Ok;
        }
        default:
            return PutResult::WrongType;
    }
}

}  // namespace dbf::detail
