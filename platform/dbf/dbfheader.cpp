// Building and checking a DBF header: the 32-byte prefix, the field descriptors, the terminator.
#include "platform/dbf/dbfheader.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/formaterror.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace dbf::detail {

namespace L = layout;

namespace {

std::string num(std::uint64_t v) {
    return std::to_string(v);
}

// Eight characters are ample: the text is "0x", two digits and the ending zero, five in all.
std::string hexByte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// Printable characters are quoted, so 0x43 gives 'C'. A blank (0x20), a control byte or a byte
// above 0x7E is shown in hex, since it would be invisible or garbled in an error message.
std::string typeText(std::uint8_t t) {
    if (t >= 0x21 && t <= 0x7E) return std::string("'") + static_cast<char>(t) + "'";
    return hexByte(t);
}

// Folds ASCII letters only, independent of the locale; a byte from a code page's upper half passes
// through unchanged.
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The index counts from 0 and the message from 1. The name is left out while it is empty, so this
// also serves for a field whose name is the thing at fault.
std::string fieldLabel(std::uint32_t index, const std::string& name) {
    return "field " + num(index + 1) + (name.empty() ? "" : " (" + name + ")");
}

// Fields fit in the header when 32 + 32 × n + 1 or + 2 is the header length.
std::uint32_t fieldCountFor(std::uint32_t headerLength) {
    // Relies on checkHeaderPrefix having accepted the length: below 32 this unsigned subtraction
    // would wrap to a huge count.
    std::uint32_t rest = headerLength - L::kHeaderPrefixSize;
    // Length 97 leaves 65, remainder 1, so 64 / 32 = 2 fields; length 98 leaves 66, remainder 2,
    // and also gives 2 fields.
    return (rest % L::kDescriptorSize == 1 ? rest - 1 : rest - 2) / L::kDescriptorSize;
}

}  // namespace

std::uint16_t checkHeaderPrefix(const std::string& path, const std::uint8_t* prefix,
                                std::uint64_t fileSize) {
    // Comes before any access to prefix, so for a file too short to have one the pointer is never
    // read.
    if (fileSize < L::kHeaderPrefixSize) {
        throw FormatError(path,
                          "file of " + num(fileSize) + " bytes is shorter than a table header");
    }
    std::uint8_t sig = prefix[L::kOffSignature];
    if (sig != L::kSignaturePlain && sig != L::kSignatureWithMemo) {
        throw FormatError(path, "not a dBASE III table (first byte " + hexByte(sig) + ")");
    }
    std::uint16_t headerLength = getU16(prefix + L::kOffHeaderLength);
    // The guard keeps the unsigned subtraction from wrapping; a length below 32 gives 0, whose
    // remainder 0 is refused just below.
    std::uint32_t rest =
        headerLength >= L::kHeaderPrefixSize ? headerLength - L::kHeaderPrefixSize : 0;
    std::uint32_t tail = rest % L::kDescriptorSize;
    if (headerLength < L::kHeaderPrefixSize + 1 || (tail != 1 && tail != 2)) {
        throw FormatError(
            path, "header length " + num(headerLength) + " is not 32 + 32 x fields + 1 or + 2");
    }
    // Lengths 33 and 34 pass the remainder test with nothing but the trailer after the prefix, so
    // they need a refusal of their own.
    if (rest < L::kDescriptorSize) throw FormatError(path, "table has no fields");
    if (headerLength > fileSize) {
        throw FormatError(path, "header length " + num(headerLength) +
                                    " points beyond the end of the file (" + num(fileSize) +
                                    " bytes)");
    }
    return headerLength;
}

// Works in two passes. The first decodes the descriptors and adds up the record length under both
// readings of C fields; the second, once the stored record length has settled the reading, fixes
// the lengths and gives out the offsets. The header must already have passed checkHeaderPrefix,
// because the fixed offsets are read here without a size check.
DbfHeader parseHeader(const std::string& path, const std::vector<std::uint8_t>& header,
                      std::uint64_t fileSize) {
    const std::uint8_t* p = header.data();
    DbfHeader h;
    h.signature = p[L::kOffSignature];
    h.languageDriver = p[L::kOffLanguageDriver];
    // The year byte counts from kUpdateYearBase; putHeaderDate does the reverse.
    h.date = HeaderDate{L::kUpdateYearBase + p[L::kOffUpdateYear], p[L::kOffUpdateMonth],
                        p[L::kOffUpdateDay]};
    h.count = getU32(p + L::kOffRecordCount);
    h.headerLength = static_cast<std::uint16_t>(header.size());
    h.recordLength = getU16(p + L::kOffRecordLength);

    const std::uint32_t n = fieldCountFor(h.headerLength);
    const std::uint32_t end = L::kHeaderPrefixSize + n * L::kDescriptorSize;
    // The terminator must directly follow the last descriptor, at offset 96 for two fields. When
    // the header has a second trailing byte, that one is not examined.
    if (p[end] != L::kHeaderTerminator) {
        throw FormatError(path, "field list does not end with 0x0D at offset " + num(end));
    }

    // A C field longer than 255 keeps the high byte of its length in the decimals byte. Other
    // tools may leave a stray decimals byte in a short C field instead; the record length tells
    // which reading is meant.
    std::uint64_t sumLong = 1, sumShort = 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* d = p + L::kHeaderPrefixSize + i * L::kDescriptorSize;
        std::string name;
        // A name ends at its first zero byte or, if it has none, at the full width of its slot.
        for (std::uint32_t k = 0; k < L::kDescNameSize && d[L::kDescOffName + k] != 0; ++k) {
            name += upperAscii(static_cast<char>(d[L::kDescOffName + k]));
        }
        const std::string label = fieldLabel(i, name);
        if (name.empty()) throw FormatError(path, label + " has no name");
        // Refuses blanks, control bytes and bytes above 0x7E, but allows more than buildHeader
        // does: a foreign table may have a name with '-' that could not be created here.
        for (char c : name) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x21 || u > 0x7E) throw FormatError(path, label + " has an unreadable name");
        }
        Field f;
        f.name = name;
        f.type = static_cast<char>(d[L::kDescOffType]);
        std::uint8_t len = d[L::kDescOffLength];
        std::uint8_t dec = d[L::kDescOffDecimals];
        // For types whose width is set by the format: a different length byte is an error, not
        // something to adapt to.
        auto fixed = [&](std::uint16_t expected) {
            if (len != expected) {
                throw FormatError(path, label + " of type " + typeText(d[L::kDescOffType]) +
                                            " has length " + num(len) + " instead of " +
                                            num(expected));
            }
            f.length = len;
        };
        switch (f.type) {
            case L::kTypeCharacter:
                // Takes the long reading for now: length byte 44 and decimals byte 1 give 44 + 256
                // = 300, while the short reading counts 44.
                f.length = static_cast<std::uint16_t>(len | (dec << 8));
                if (f.length == 0) throw FormatError(path, label + " has length 0");
                sumLong += f.length;
                sumShort += len;
                break;
            case L::kTypeNumeric:
                if (len == 0) throw FormatError(path, label + " has length 0");
                // Looser than buildHeader: 4 decimals in 5 places are accepted from an existing
                // file, 5 in 5 are not.
                if (dec > 0 && dec >= len) {
                    throw FormatError(
                        path, label + " has " + num(dec) + " decimals in " + num(len) + " places");
                }
                f.length = len;
                f.decimals = dec;
                break;
            case L::kTypeDate:
                fixed(L::kDateFieldLength);
                break;
            case L::kTypeLogical:
                fixed(L::kLogicalFieldLength);
                break;
            case L::kTypeMemo:
                fixed(L::kMemoFieldLength);
                break;
            default:
                throw FormatError(path,
                                  label + " has the unknown type " + typeText(d[L::kDescOffType]));
        }
        // Only C fields have two readings, so the other types add the same length to both sums.
        if (f.type != L::kTypeCharacter) {
            sumLong += f.length;
            sumShort += f.length;
        }
        h.fields.push_back(std::move(f));
    }
    // The long reading wins whenever it fits, and the choice holds for the whole table. One C
    // field with length 10 and decimals 2 sums to 1 + 522 = 523 or 1 + 10 = 11; a record length of
    // 11 selects the short reading.
    bool shortReading = sumLong != h.recordLength && sumShort == h.recordLength;
    if (!shortReading && sumLong != h.recordLength) {
        throw FormatError(
            path, "record length " + num(h.recordLength) +
                      " does not match the fields (1 + their lengths = " + num(sumLong) + ")");
    }
    // Byte 0 of a record is the deletion mark, so the first field starts at 1; both sums start at
    // 1 for the same reason.
    std::uint32_t offset = 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        Field& f = h.fields[i];
        if (shortReading && f.type == L::kTypeCharacter) {
            // Must happen before the offset moves on, or the fields after this one would be placed
            // by the long length.
            f.length = p[L::kHeaderPrefixSize + i * L::kDescriptorSize + L::kDescOffLength];
            // Length byte 0 with the decimals byte ignored: no field at all.
            if (f.length == 0) throw FormatError(path, fieldLabel(i, f.name) + " has length 0");
        }
        f.offset = offset;
        offset += f.length;
    }

    // Computed in 64 bits, since count times record length can pass 32 bits: 100,000,000 records
    // of 100 bytes are 10,000,000,000. Only a shortage is an error; extra bytes after the records
    // are accepted.
    std::uint64_t need = h.headerLength + std::uint64_t{h.count} * h.recordLength;
    if (fileSize < need) {
        throw FormatError(path, "file is truncated: " + num(h.count) + " records of " +
                                    num(h.recordLength) + " bytes need " + num(need) +
                                    " bytes, the file has " + num(fileSize));
    }
    return h;
}

// Writes exactly three bytes, in the order year, month, day. Clamping comes before the narrowing
// casts, so an out-of-range value ends at the nearest limit instead of wrapping: month 0 becomes
// 1, month 13 becomes 12.
void putHeaderDate(std::uint8_t* at, const HeaderDate& date) {
    int year = std::clamp(date.year, L::kUpdateYearBase, L::kUpdateYearBase + 255);
    at[0] = static_cast<std::uint8_t>(year - L::kUpdateYearBase);
    at[1] = static_cast<std::uint8_t>(std::clamp(date.month, 1, 12));
    at[2] = static_cast<std::uint8_t>(std::clamp(date.day, 1, 31));
}

std::vector<std::uint8_t> buildHeader(const std::vector<FieldSpec>& specs, const HeaderDate& date) {
    if (specs.empty()) throw std::invalid_argument("a table needs at least one field");
    // Summed in 64 bits so that a huge field list cannot wrap past the check below; the header
    // stores its own length in 16 bits.
    const std::uint64_t headerLength = L::kHeaderPrefixSize +
                                       std::uint64_t{L::kDescriptorSize} * specs.size() +
                                       L::kHeaderTrailerSize;
    if (headerLength > 0xFFFF) throw std::invalid_argument("too many fields for one table");
    // The zero fill matters: bytes not set later stay 0, including the rest of each name slot,
    // which is where parseHeader sees the name end.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(headerLength), 0);

    std::vector<std::string> names;
    std::uint64_t recordLength = 1;
    bool memo = false;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const FieldSpec& s = specs[i];
        std::string name;
        for (char c : s.name) name += upperAscii(c);
        if (name.empty() || name.size() > L::kMaxFieldNameLength) {
            throw std::invalid_argument("field name '" + s.name + "' must have 1 to 10 characters");
        }
        for (char c : name) {
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
                throw std::invalid_argument("field name '" + s.name +
                                            "' may hold only letters, digits and '_'");
            }
        }
        // Compared after folding to upper case, so "Name" and "NAME" clash.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            throw std::invalid_argument("field name '" + s.name + "' appears twice");
        }
        names.push_back(name);

        // The caller's length counts for C and N only; D, L and M replace it with their fixed
        // width.
        std::uint16_t length = s.length;
        std::uint8_t decimals = 0;
        switch (upperAscii(s.type)) {
            case L::kTypeCharacter:
                if (length == 0) throw std::invalid_argument("field " + name + " has length 0");
                break;
            case L::kTypeNumeric:
                // Unlike a C field, an N field needs its decimals byte for decimals, so its length
                // has to fit in one byte.
                if (length == 0 || length > 255) {
                    throw std::invalid_argument("field " + name + " needs a length of 1 to 255");
                }
                // Two places are kept for the point and a digit before it: 2 decimals need a
                // length of at least 4, as in 9.99.
                if (s.decimals > 0 && s.decimals + 2 > length) {
                    throw std::invalid_argument("field " + name + " has no room for " +
                                                num(s.decimals) + " decimals");
                }
                decimals = s.decimals;
                break;
            case L::kTypeDate:
                length = L::kDateFieldLength;
                break;
            case L::kTypeLogical:
                length = L::kLogicalFieldLength;
                break;
            case L::kTypeMemo:
                length = L::kMemoFieldLength;
                memo = true;
                break;
            default:
                throw std::invalid_argument("field " + name + " has the unknown type '" +
                                            std::string(1, s.type) + "'");
        }
        recordLength += length;

        std::uint8_t* d = out.data() + L::kHeaderPrefixSize + i * L::kDescriptorSize;
        std::copy(name.begin(), name.end(), d + L::kDescOffName);
        d[L::kDescOffType] = static_cast<std::uint8_t>(upperAscii(s.type));
        // A C field of 300 is split into 44 here and 1 in the decimals byte, which parseHeader's
        // long reading joins again.
        d[L::kDescOffLength] = static_cast<std::uint8_t>(length & 0xFF);
        d[L::kDescOffDecimals] = upperAscii(s.type) == L::kTypeCharacter
                                     ? static_cast<std::uint8_t>(length >> 8)
                                     : decimals;
    }
    // The total is also kept in 64 bits, so many long fields cannot wrap below the limit before it
    // is tested.
    if (recordLength > L::kMaxRecordLength) {
        throw std::invalid_argument("record of " + num(recordLength) + " bytes is too long");
    }
    out[L::kOffSignature] = memo ? L::kSignatureWithMemo : L::kSignaturePlain;
    out[L::kOffLanguageDriver] = L::kLanguageDriverCp850;
    putHeaderDate(out.data() + L::kOffUpdateYear, date);
    putU32(out.data() + L::kOffRecordCount, 0);
    putU16(out.data() + L::kOffHeaderLength, static_cast<std::uint16_t>(headerLength));
    putU16(out.data() + L::kOffRecordLength, static_cast<std::uint16_t>(recordLength));
    // This is the first trailer byte, right after the last descriptor, where parseHeader looks for
    // it.
    out[headerLength - L::kHeaderTrailerSize] = L::kHeaderTerminator;
    return out;
}

}  // namespace dbf::detail
