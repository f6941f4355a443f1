// The names an expression over a record may use, and the field values of one record's bytes.
#include "platform/dbf/recordexpr.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/runtime/codepage.h"

#include <stdexcept>

namespace dbf::detail {

namespace {

// Connects expressions to table records in two steps: the resolver turns a name into a slot with
// its type and size, and the record source later turns that slot into a value. A slot is only a
// position in the field list, so both sides must be given the same list in the same order. Names
// compare with ASCII a to z folded to upper case; other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<rt::SlotInfo> FieldResolver::field(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Should two fields share a name, the first one answers.
        if (sameName(fields_[i].name, name)) {
            const Field& f = fields_[i];
            return rt::SlotInfo{static_cast<int>(i), f.type, f.length, f.decimals};
        }
    }
    return std::nullopt;
}

std::optional<rt::SlotInfo> FieldResolver::deletedFlag() const {
    if (stored_) return std::nullopt;
    return rt::SlotInfo{static_cast<int>(fields_.size()), 'L', 1, 0};
}

bool storedConditionFunction(std::string_view upperName) {
    static constexpr std::string_view kAllowed[] = {"CTOD",  "DTOC",  "DTOS",    "DAY",   "MONTH",
                                                    "YEAR",  "DATE",  "UPPER",   "LOWER", "TRIM",
                                                    "RTRIM", "LTRIM", "ALLTRIM", "EMPTY"};
    for (std::string_view allowed : kAllowed)
        if (allowed == upperName) return true;
    return false;
}

bool FieldResolver::allowsFunction(std::string_view upperName) const {
    // The list is in upper case and compared exactly, so the caller must fold the name first.
    return !stored_ || storedConditionFunction(upperName);
}

rt::Value RecordSource::value(int slot) const {
    if (slot < 0 || record_ == nullptr) return rt::Value();
    // With 5 fields, slots 0 to 4 are fields and 5 is the deletion mark, which is the record's
    // first byte. This test must come before fields_ is indexed.
    if (static_cast<std::size_t>(slot) == fields_.size()) {
        return rt::Value(record_[0] == layout::kFlagDeleted);
    }
    if (static_cast<std::size_t>(slot) > fields_.size()) return rt::Value();
    const Field& f = fields_[static_cast<std::size_t>(slot)];
    const std::uint8_t* bytes = record_ + f.offset;
    if (f.type != layout::kTypeMemo) return decodeField(f, bytes);
    std::uint32_t block = memoBlock(bytes, f.length);
    // Block 0 means no memo text; the result is still a text value, unlike the default value given
    // for a bad slot.
    if (block == 0 || memo_ == nullptr) return rt::Value(std::string());
    try {
        return rt::Value(rt::toUtf8(memo_->read(block), rt::CodePage::Oem850));
    } catch (const std::exception&) {
        return rt::Value(std::string());
    }
}

}  // namespace dbf::detail
