#pragma once
// The key of a record for an index (or a relation): the key expression compiled once, then
// computed per record.
//
// The forms the tables use are computed straight from the raw record bytes, without values and
// without allocating: a concatenation of C fields, UPPER of a C field (only a-z change, as the
// keys of other tools were built), DTOS of a D field (its raw bytes), SUBSTR of a C field or of
// DTOS (SUBSTR(DTOS(GEBDAT), -4)), a D field alone, a plain N field (the numeric key encoding
// taken from the field's text) and VAL of a C field. Every other expression is evaluated by the
// runtime's evaluator over the record's values, and its result turned into key bytes: text in
// code page 858 padded or cut to the key size, numbers in the numeric key encoding, dates as
// yyyymmdd, logicals as T or F.

#include "platform/dbf/dbffile.h"
#include "platform/runtime/expr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbtFile;
}

namespace dbf::detail {

struct KeyBits;

class KeyBuilder {
public:
    // Compiles the text against the fields (which must outlive the builder). The key type and
    // size come from the expression's static type; where that leaves the length open, from the
    // expression's value for a blank record. Returns false and fills error when the text does
    // not compile or gives no usable key (an empty text, an array).
    bool compile(std::string_view text, const std::vector<Field>& fields, rt::CompileError& error);

    const std::string& text() const { return text_; }
    // 'C', 'N', 'D' or 'L'.
    char type() const { return type_; }
    int size() const { return size_; }
    int decimals() const { return decimals_; }
    bool usesFastPath() const { return mode_ != Mode::Evaluate; }

    // Takes the size and decimals an existing index stores, so that keys fit its entries.
    void setGeometry(int size, int decimals);

    // The key of a record (recordLength bytes) into out, exactly size() bytes. memo serves
    // memo fields of evaluated expressions (may be null).
    void build(const std::uint8_t* record, std::string& out, DbtFile* memo) const;
    // The same into size() bytes at out, as a bulk build collects its keys.
    void build(const std::uint8_t* record, char* out, DbtFile* memo) const;
    // The keys of count records (recordLength bytes each, one after another) into count keys of
    // size() bytes one after another at out; bits takes them in (keypack.h).
    void buildRun(const std::uint8_t* records, std::size_t count, std::size_t recordLength,
                  char* out, DbtFile* memo, KeyBits& bits) const;

    // For keys that a function computes instead of the text: the key's type and size, taken
    // from the function's values. build() must not be called then; keyOfResult() converts.
    void setResultType(char type, int size, int decimals);
    // The key of an expression's (or key function's) result: text in code page 858 padded or
    // cut to the key size, numbers in the numeric encoding, dates yyyymmdd, logicals T or F.
    void keyOfResult(const rt::Value& value, std::string& out) const;

    // The key bytes a value stands for in a seek: a text as its code page 858 bytes (not
    // padded: a shorter text is a partial key), a number in the numeric encoding, a date as
    // yyyymmdd, a logical as T or F. A text given for a key of another type is taken as the
    // key's bytes themselves.
    std::string keyOfValue(const rt::Value& value) const;

private:
    enum class Mode { Parts, NumericField, ValField, Evaluate };
    struct Part {
        std::uint32_t offset;
        std::uint32_t length;
        bool upper;
    };

    bool matchFastPath(std::string_view text, const std::vector<Field>& fields);
    void numericFromText(const std::uint8_t* text, char* out) const;
    // The same in one go for most fields (false: this field or text wants the plain way).
    bool numericInLanes(const std::uint8_t* text, char* out) const;
    // A key cut or padded with blanks to size() bytes at out.
    void copyKey(std::string_view key, char* out) const;

    std::string text_;
    // Copies, not pointers: a pack or zap opens the table file anew while its orders live on.
    std::vector<Field> fields_;
    rt::Expression expression_;
    Mode mode_ = Mode::Evaluate;
    std::vector<Part> parts_;
    std::optional<Field> numericField_;  // NumericField and ValField
    char type_ = 'C';
    int size_ = 0;
    int decimals_ = 0;
    std::string zeroKey_;  // the numeric key of 0, for blank N fields
};

}  // namespace dbf::detail
