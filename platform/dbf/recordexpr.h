#pragma once
// Expressions over the fields of a table record: the names an index key, a filter or a relation
// may use (the fields, case-insensitive, and DELETED()), and the values of one record's bytes
// during evaluation. The slot of a field is its 0-based position; the deletion mark has the slot
// after the last field.

#include "platform/dbf/dbffile.h"
#include "platform/runtime/expr.h"

#include <cstdint>
#include <vector>

namespace dbf {
class DbtFile;
}

namespace dbf::detail {

class FieldResolver final : public rt::Resolver {
public:
    // The fields must outlive the resolver. stored: the text comes from a shared table (a
    // stored filter or selection), so only the functions such conditions are written with may
    // be called.
    explicit FieldResolver(const std::vector<Field>& fields, bool stored = false)
        : fields_(fields), stored_(stored) {}
    std::optional<rt::SlotInfo> field(std::string_view name) const override;
    std::optional<rt::SlotInfo> deletedFlag() const override;
    bool allowsFunction(std::string_view upperName) const override;

private:
    const std::vector<Field>& fields_;
    bool stored_;
};

// The functions a stored condition may call: dates written as text and their parts, and the
// case and blank handling of text comparisons.
bool storedConditionFunction(std::string_view upperName);

// The values of one record. Memo fields are read from the memo file when it is given (else
// they read as the empty text); a memo that cannot be read gives the empty text too, since an
// expression has no way to report it.
class RecordSource final : public rt::Source {
public:
    RecordSource(const std::vector<Field>& fields, const std::uint8_t* record, DbtFile* memo)
        : fields_(fields), record_(record), memo_(memo) {}
    void setRecord(const std::uint8_t* record) { record_ = record; }
    rt::Value value(int slot) const override;

private:
    const std::vector<Field>& fields_;
    const std::uint8_t* record_;
    DbtFile* memo_;
};

}  // namespace dbf::detail
