// Computing a record's index key: fast paths over the raw bytes, the evaluator for the rest.
#include "platform/dbf/keybuilder.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/keypack.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/recordexpr.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dbf::detail {

namespace L = layout;

namespace {

// A small reader of the key forms the fast path knows. Anything it does not recognise sends the
// key to the evaluator, so it never has to reject a valid expression.
class Tokens {
public:
    explicit Tokens(std::string_view s) : s_(s) {}

    bool atEnd() {
        skipBlanks();
        return i_ >= s_.size();
    }
    bool symbol(char c) {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool peekSymbol(char c) {
        skipBlanks();
        return i_ < s_.size() && s_[i_] == c;
    }
    // A name in capitals, or "" when none follows.
    std::string name() {
        skipBlanks();
        std::size_t j = i_;
        while (j < s_.size() && (isLetter(s_[j]) || s_[j] == '_' || (j > i_ && isDigit(s_[j])))) {
            ++j;
        }
        std::string out(s_.substr(i_, j - i_));
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        }
        i_ = j;
        return out;
    }
    // An integer with an optional minus sign; false when none follows.
    bool integer(long& value) {
        skipBlanks();
        std::size_t j = i_;
        bool negative = false;
        if (j < s_.size() && s_[j] == '-') {
            negative = true;
            ++j;
            while (j < s_.size() && s_[j] == ' ') ++j;
        }
        std::size_t digitsFrom = j;
        long v = 0;
        while (j < s_.size() && isDigit(s_[j]) && v < 100000) v = v * 10 + (s_[j++] - '0');
        if (j == digitsFrom) return false;
        i_ = j;
        value = negative ? -v : v;
        return true;
    }

private:
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

// The runtime accepts a function name abbreviated to four letters.
bool isFunction(const std::string& name, std::string_view full) {
    return name == full || (name.size() >= 4 && full.substr(0, name.size()) == name);
}

const Field* findField(const std::vector<Field>& fields, const std::string& upperName) {
    for (const Field& f : fields) {
        if (f.name == upperName) return &f;
    }
    return nullptr;
}

std::uint32_t recordLengthOf(const std::vector<Field>& fields) {
    std::uint32_t length = 1;
    for (const Field& f : fields) length = std::max(length, f.offset + f.length);
    return length;
}

}  // namespace

bool KeyBuilder::compile(std::string_view text, const std::vector<Field>& fields,
                         rt::CompileError& error) {
    text_ = std::string(text);
    fields_ = fields;
    FieldResolver resolver(fields);
    rt::CompileResult compiled = rt::Expression::compile(text, resolver);
    if (!compiled.ok()) {
        error = compiled.error();
        return false;
    }
    expression_ = std::move(compiled.expression());
    rt::StaticType t = expression_.resultType();
    type_ = t.type;
    size_ = t.length;
    decimals_ = t.decimals;
    if (type_ == 'U' || (type_ == 'C' && size_ <= 0)) {
        // Only the value tells: take it from a blank record.
        std::vector<std::uint8_t> blank(recordLengthOf(fields), ' ');
        RecordSource source(fields, blank.data(), nullptr);
        rt::Value v = expression_.eval(source);
        switch (v.type()) {
            case rt::ValueType::String:
                type_ = 'C';
                size_ = static_cast<int>(rt::fromUtf8(v.asString(), rt::CodePage::Oem850).size());
                break;
            case rt::ValueType::Number:
                type_ = 'N';
                size_ = rt::kDefaultNumericWidth;
                decimals_ = rt::kDefaultNumericDecimals;
                break;
            case rt::ValueType::Date:
                type_ = 'D';
                size_ = 8;
                break;
            case rt::ValueType::Logic:
                type_ = 'L';
                size_ = 1;
                break;
            default:
                error = rt::CompileError{"the key expression gives no usable key", 1, 0};
                return false;
        }
    }
    if (type_ == 'D') size_ = 8;
    if (type_ == 'L') size_ = 1;
    if (size_ < 1 || size_ > static_cast<int>(kNtxMaxKeySize)) {
        error = rt::CompileError{"the key is longer than 256 bytes or empty", 1, 0};
        return false;
    }
    if (type_ != 'N') decimals_ = 0;
    mode_ = Mode::Evaluate;
    parts_.clear();
    numericField_.reset();
    if (!matchFastPath(text, fields)) {
        mode_ = Mode::Evaluate;
        parts_.clear();
        numericField_.reset();
    }
    setGeometry(size_, decimals_);
    return true;
}

bool KeyBuilder::matchFastPath(std::string_view text, const std::vector<Field>& fields) {
    Tokens tok(text);
    std::vector<Part> parts;
    int terms = 0;
    char singleType = 0;  // the type of a key that is one plain field
    for (;;) {
        ++terms;
        std::string name = tok.name();
        if (name.empty()) return false;
        if (!tok.symbol('(')) {
            const Field* f = findField(fields, name);
            if (f == nullptr) return false;
            if (f->type == L::kTypeCharacter) {
                parts.push_back({f->offset, f->length, false});
            } else if (f->type == L::kTypeDate) {
                parts.push_back({f->offset, 8, false});
                singleType = 'D';
            } else if (f->type == L::kTypeNumeric) {
                numericField_ = *f;
                singleType = 'N';
            } else {
                return false;
            }
        } else if (isFunction(name, "UPPER")) {
            const Field* f = findField(fields, tok.name());
            if (f == nullptr || f->type != L::kTypeCharacter || !tok.symbol(')')) return false;
            parts.push_back({f->offset, f->length, true});
        } else if (isFunction(name, "DTOS")) {
            const Field* f = findField(fields, tok.name());
            if (f == nullptr || f->type != L::kTypeDate || !tok.symbol(')')) return false;
            parts.push_back({f->offset, 8, false});
        } else if (isFunction(name, "SUBSTR")) {
            // SUBSTR(C field or DTOS(D field), start [, count]) with literal numbers.
            std::string inner = tok.name();
            const Field* f = nullptr;
            long length = 0;
            if (tok.symbol('(')) {
                if (!isFunction(inner, "DTOS")) return false;
                f = findField(fields, tok.name());
                if (f == nullptr || f->type != L::kTypeDate || !tok.symbol(')')) return false;
                length = 8;
            } else {
                f = findField(fields, inner);
                if (f == nullptr || f->type != L::kTypeCharacter) return false;
                length = f->length;
            }
            long start = 0, count = -1;
            if (!tok.symbol(',') || !tok.integer(start)) return false;
            if (tok.symbol(',') && !tok.integer(count)) return false;
            if (!tok.symbol(')')) return false;
            // The same positions as the runtime's SUBSTR on a text of this length.
            long from = start < 0 ? std::max(0L, length + start) : std::max(0L, start - 1);
            if (from > length) from = length;
            long n = count < 0 ? length - from : std::min(count, length - from);
            if (count == 0 || n <= 0) return false;
            parts.push_back({f->offset + static_cast<std::uint32_t>(from),
                             static_cast<std::uint32_t>(n), false});
        } else if (isFunction(name, "VAL")) {
            const Field* f = findField(fields, tok.name());
            if (f == nullptr || f->type != L::kTypeCharacter || !tok.symbol(')')) return false;
            numericField_ = *f;
            singleType = 'V';
        } else {
            return false;
        }
        if (tok.atEnd()) break;
        if (!tok.symbol('+')) return false;
    }
    if (singleType == 'N' || singleType == 'V') {
        if (terms != 1 || type_ != 'N') return false;
        mode_ = singleType == 'N' ? Mode::NumericField : Mode::ValField;
        return true;
    }
    if (singleType == 'D' && terms == 1) {
        if (type_ != 'D') return false;
    } else if (type_ != 'C') {
        return false;
    }
    std::uint32_t total = 0;
    for (const Part& p : parts) total += p.length;
    if (static_cast<int>(total) != size_) return false;
    parts_ = std::move(parts);
    mode_ = Mode::Parts;
    return true;
}

void KeyBuilder::setGeometry(int size, int decimals) {
    size_ = size;
    decimals_ = decimals;
    if (type_ == 'N') {
        zeroKey_ = ntxNumericKey(0.0, size_, std::min(decimals_, size_));
        // The field's text is the key only when the index has the field's width and decimals.
        if (mode_ == Mode::NumericField &&
            (numericField_->length != size_ || numericField_->decimals != decimals_)) {
            mode_ = Mode::ValField;
        }
    }
    if (mode_ == Mode::Parts) {
        std::uint32_t total = 0;
        for (const Part& p : parts_) total += p.length;
        if (static_cast<int>(total) != size_) mode_ = Mode::Evaluate;
    }
}

#if defined(__SSE2__)
namespace {

// The bits of a sixteen-byte comparison's lanes, as one number.
unsigned lanes(__m128i compared) {
    return static_cast<unsigned>(_mm_movemask_epi8(compared));
}

}  // namespace

// numericFromText for a field of 16 bytes at most that ends sixteen bytes or more into its
// record: the sixteen bytes up to its end are read at once, the field in the upper lanes.
bool KeyBuilder::numericInLanes(const std::uint8_t* text, char* out) const {
    const int width = numericField_->length;
    const int dec = numericField_->decimals;
    if (width > 16 || static_cast<int>(numericField_->offset) + width < 16) return false;
    const int low = 16 - width;  // the lane of the field's first byte
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + width - 16));
    const unsigned field = ((1u << width) - 1) << low;
    const unsigned blanks = (lanes(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))) & field) >> low;
    const int i = std::countr_one(blanks);
    if (i >= width) {
        std::memcpy(out, zeroKey_.data(), zeroKey_.size());
        return true;
    }
    const unsigned minus = lanes(_mm_cmpeq_epi8(v, _mm_set1_epi8('-'))) >> low;
    bool negative = ((minus >> i) & 1) != 0;
    const int point = dec > 0 ? width - dec - 1 : -1;
    const int digitsFrom = negative ? i + 1 : i;
    const unsigned checked = ((1u << width) - 1) & ~((1u << digitsFrom) - 1);
    const unsigned pointBit = point >= 0 ? (1u << point) & checked : 0;
    const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const unsigned digits =
        lanes(_mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero)) >> low;
    const unsigned points = lanes(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))) >> low;
    const unsigned noughts = lanes(_mm_cmpeq_epi8(v, _mm_set1_epi8('0'))) >> low;
    // Every byte from the digits on a digit, the point where it belongs; "-" or "-.50" not.
    const bool sound = (checked & ~pointBit & ~digits) == 0 && (points & pointBit) == pointBit &&
                       !(negative && i + 1 >= (point >= 0 ? point : width));
    if (!sound) return false;
    if ((checked & ~pointBit & ~noughts) == 0) negative = false;  // "-0.00": without sign
    // The blanks and the minus become noughts; a negative number's digits count down from 9.
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i before = _mm_cmplt_epi8(lane, _mm_set1_epi8(static_cast<char>(low + digitsFrom)));
    __m128i key =
        _mm_or_si128(_mm_and_si128(before, _mm_set1_epi8('0')), _mm_andnot_si128(before, v));
    if (negative) {
        const __m128i keep =
            point >= 0 ? _mm_cmpeq_epi8(lane, _mm_set1_epi8(static_cast<char>(low + point)))
                       : _mm_setzero_si128();
        const __m128i down = _mm_sub_epi8(_mm_set1_epi8(92), key);
        key = _mm_or_si128(_mm_and_si128(keep, key), _mm_andnot_si128(keep, down));
    }
    unsigned char bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), key);
    if (width >= 8) {
        std::memcpy(out, bytes + low, 8);
        std::memcpy(out + width - 8, bytes + 8, 8);
    } else {
        for (int j = 0; j < width; ++j) out[j] = static_cast<char>(bytes[low + j]);
    }
    return true;
}
#endif

void KeyBuilder::numericFromText(const std::uint8_t* text, char* out) const {
#if defined(__SSE2__)
    if (numericInLanes(text, out)) return;
#endif
    const int width = numericField_->length;
    const int dec = numericField_->decimals;
    // Expected: blanks, an optional minus, digits, and the point where the decimals begin.
    int i = 0;
    while (i < width && text[i] == ' ') ++i;
    if (i == width) {
        std::memcpy(out, zeroKey_.data(), zeroKey_.size());
        return;
    }
    bool negative = text[i] == '-';
    const int point = dec > 0 ? width - dec - 1 : -1;
    const int digitsFrom = negative ? i + 1 : i;
    // One pass without branches: any byte that is no digit (the point where it belongs aside)
    // makes the text unsound; any digit above 0 makes the number other than zero.
    unsigned bad = 0;
    unsigned digits = 0;
    for (int j = digitsFrom; j < width; ++j) {
        const unsigned d = static_cast<unsigned>(text[j]) - '0';
        const bool atPoint = j == point;
        bad |= atPoint ? static_cast<unsigned>(text[j] ^ '.') : static_cast<unsigned>(d > 9);
        digits |= atPoint ? 0u : d;
    }
    // "-" or "-.50"
    if (negative && i + 1 >= (point >= 0 ? point : width)) bad = 1;
    if (bad != 0) {
        std::string_view raw(reinterpret_cast<const char*>(text), static_cast<std::size_t>(width));
        copyKey(ntxNumericKey(rt::val(raw), size_, decimals_), out);
        return;
    }
    if (digits == 0) negative = false;  // "-0.00" is written without sign
    // The blanks and the minus become noughts; a negative number's digits count down from 9.
    for (int j = 0; j < width; ++j) {
        char c = j < digitsFrom ? '0' : static_cast<char>(text[j]);
        if (negative && j != point) c = static_cast<char>(92 - c);
        out[j] = c;
    }
}

namespace {

// Upper() of a key: a to z become A to Z, every other byte (digits, blanks, the letters of code
// page 858 above 127) stays. Eight bytes at a time: a byte is a small letter when its low seven
// bits lie in a..z and its high bit is clear; adding constants to the seven bits never carries
// into the next byte.
[[gnu::always_inline]] inline void upperAscii(const std::uint8_t* from, char* to,
                                              std::size_t length) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    auto eight = [&](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, from + at, 8);
        const std::uint64_t low = w & ~kHigh;
        const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;      // high bit: at least 'a'
        const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;  // high bit: beyond 'z'
        const std::uint64_t small = fromA & ~pastZ & ~w & kHigh;
        w -= small >> 2;  // 0x80 >> 2 is the 32 between a small letter and its capital
        std::memcpy(to + at, &w, 8);
    };
    if (length < 8) {
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t c = from[i];
            to[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        return;
    }
    for (std::size_t i = 0; i + 8 <= length; i += 8) eight(i);
    // The last bytes as the eight that end the text: bytes done twice come out the same.
    if (length % 8 != 0) eight(length - 8);
}

}  // namespace

void KeyBuilder::copyKey(std::string_view key, char* out) const {
    const std::size_t size = static_cast<std::size_t>(size_);
    const std::size_t n = std::min(size, key.size());
    std::memcpy(out, key.data(), n);
    std::memset(out + n, ' ', size - n);
}

void KeyBuilder::build(const std::uint8_t* record, std::string& out, DbtFile* memo) const {
    out.resize(static_cast<std::size_t>(size_));
    build(record, out.data(), memo);
}

void KeyBuilder::build(const std::uint8_t* record, char* out, DbtFile* memo) const {
    switch (mode_) {
        case Mode::Parts: {
            char* to = out;
            for (const Part& p : parts_) {
                const std::uint8_t* from = record + p.offset;
                if (p.upper) {
                    upperAscii(from, to, p.length);
                } else {
                    std::memcpy(to, from, p.length);
                }
                to += p.length;
            }
            return;
        }
        case Mode::NumericField:
            numericFromText(record + numericField_->offset, out);
            return;
        case Mode::ValField: {
            const Field& f = *numericField_;
            std::string_view raw(reinterpret_cast<const char*>(record + f.offset), f.length);
            copyKey(ntxNumericKey(rt::val(raw), size_, decimals_), out);
            return;
        }
        case Mode::Evaluate: {
            RecordSource source(fields_, record, memo);
            std::string key;
            keyOfResult(expression_.eval(source), key);
            copyKey(key, out);
            return;
        }
    }
}

namespace {

#if defined(__SSE2__)
// takePart in pieces of sixteen bytes, kPieces of them (0: as many as the length takes), the
// last one ending with the part.
template <std::size_t kPieces>
void takePartInPieces(const std::uint8_t* from, std::size_t count, std::size_t recordLength,
                      char* to, std::size_t keySize, std::size_t length, bool upper,
                      unsigned char* any, unsigned char* all) {
    constexpr std::size_t kMost = kPieces != 0 ? kPieces : 256 / 16 + 1;
    const std::size_t pieces = kPieces != 0 ? kPieces : (length + 15) / 16;
    std::size_t at[kMost];
    __m128i some[kMost];
    __m128i every[kMost];
    for (std::size_t v = 0; v < pieces; ++v) {
        at[v] = std::min(16 * v, length - 16);
        some[v] = _mm_setzero_si128();
        every[v] = _mm_set1_epi8(-1);
    }
    const __m128i a = _mm_set1_epi8('a');
    const __m128i last = _mm_set1_epi8(25);
    const __m128i gap = _mm_set1_epi8(32);
    for (std::size_t i = 0; i < count; ++i, from += recordLength, to += keySize) {
#pragma GCC unroll 4
        for (std::size_t v = 0; v < pieces; ++v) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at[v]));
            if (upper) {
                // a to z become A to Z: a byte less 'a' that is at most 25 unsigned.
                const __m128i t = _mm_sub_epi8(x, a);
                const __m128i small = _mm_cmpeq_epi8(_mm_min_epu8(t, last), t);
                x = _mm_sub_epi8(x, _mm_and_si128(small, gap));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at[v]), x);
            some[v] = _mm_or_si128(some[v], x);
            every[v] = _mm_and_si128(every[v], x);
        }
    }
    for (std::size_t v = 0; v < pieces; ++v) {
        auto* someBytes = reinterpret_cast<__m128i*>(any + at[v]);
        auto* everyBytes = reinterpret_cast<__m128i*>(all + at[v]);
        _mm_storeu_si128(someBytes, _mm_or_si128(_mm_loadu_si128(someBytes), some[v]));
        _mm_storeu_si128(everyBytes, _mm_and_si128(_mm_loadu_si128(everyBytes), every[v]));
    }
}
#endif

// One part of count keys: its length bytes from each record at `from`, in capitals where upper,
// to each key at `to`; any and all (the part's bytes of a KeyBits) take them in. Sixteen bytes at
// a time where the processor has the instructions for it, else eight; the last piece ends with
// the part (bytes done twice come out the same).
void takePart(const std::uint8_t* from, std::size_t count, std::size_t recordLength, char* to,
              std::size_t keySize, std::size_t length, bool upper, unsigned char* any,
              unsigned char* all) {
#if defined(__SSE2__)
    if (length >= 16 && length <= 32) {
        takePartInPieces<2>(from, count, recordLength, to, keySize, length, upper, any, all);
        return;
    }
    if (length > 32 && length <= 48) {
        takePartInPieces<3>(from, count, recordLength, to, keySize, length, upper, any, all);
        return;
    }
    if (length > 48) {
        takePartInPieces<0>(from, count, recordLength, to, keySize, length, upper, any, all);
        return;
    }
#endif
    char* const part = to;
    for (std::size_t i = 0; i < count; ++i, from += recordLength, to += keySize) {
        if (upper) {
            upperAscii(from, to, length);
        } else {
            std::memcpy(to, from, length);
        }
    }
    takeBits(reinterpret_cast<const unsigned char*>(part), count, keySize, length, any, all);
}

}  // namespace

void KeyBuilder::buildRun(const std::uint8_t* records, std::size_t count, std::size_t recordLength,
                          char* out, DbtFile* memo, KeyBits& bits) const {
    const auto size = static_cast<std::size_t>(size_);
    if (mode_ != Mode::Parts) {
        for (std::size_t i = 0; i < count; ++i)
            build(records + i * recordLength, out + i * size, memo);
        bits.take(reinterpret_cast<const unsigned char*>(out), count);
        return;
    }
    // The parts' loop outside, each part's inside: one decision per part and run.
    std::size_t at = 0;
    for (const Part& p : parts_) {
        takePart(records + p.offset, count, recordLength, out + at, size, p.length, p.upper,
                 bits.any.data() + at, bits.all.data() + at);
        at += p.length;
    }
}

void KeyBuilder::keyOfResult(const rt::Value& value, std::string& out) const {
    const std::size_t size = static_cast<std::size_t>(size_);
    switch (type_) {
        case 'N':
            out = ntxNumericKey(value.asNumber(), size_, decimals_);
            return;
        case 'D':
            out = ntxDateKey(rt::dtos(value.asDate()));
            return;
        case 'L':
            out.assign(1, value.isLogic() && value.asLogic() ? 'T' : 'F');
            return;
        default:
            out = value.isString() ? rt::fromUtf8(value.asString(), rt::CodePage::Oem850)
                                   : std::string();
            out.resize(size, ' ');
            return;
    }
}

void KeyBuilder::setResultType(char type, int size, int decimals) {
    mode_ = Mode::Evaluate;
    parts_.clear();
    numericField_.reset();
    type_ = type;
    size_ = size;
    decimals_ = decimals;
    if (type_ == 'N') zeroKey_ = ntxNumericKey(0.0, size_, std::min(decimals_, size_));
}

std::string KeyBuilder::keyOfValue(const rt::Value& value) const {
    std::string key;
    if (value.isString()) {
        key = rt::fromUtf8(value.asString(), rt::CodePage::Oem850);
    } else if (value.isNumber() && type_ == 'N') {
        key = ntxNumericKey(value.asNumber(), size_, decimals_);
    } else if (value.isDate()) {
        key = ntxDateKey(rt::dtos(value.asDate()));
    } else if (value.isLogic()) {
        key.assign(1, value.asLogic() ? 'T' : 'F');
    } else if (value.isNumber()) {
        key = rt::str(value.asNumber(), size_, decimals_);
    }
    if (key.size() > static_cast<std::size_t>(size_)) key.resize(static_cast<std::size_t>(size_));
    return key;
}

}  // namespace dbf::detail
