#pragma once
// Inside of the grid kit: what an expression of the grid (a column, a colour condition, an
// array server's order key or filter) may name, and the values it sees of one row.
//
// Names: a field of the row ("NName"), the same field as a member of the server
// ("Server:NName"), and the server's members RecNo, OrderKeyNo and the counts LastRec,
// RecCount and OrderKeyCount ("Server:OrderKeyNo%2=0"). DELETED() reads the row's deletion
// mark. Names compare without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/expr.h"
#include "platform/runtime/value.h"

namespace grid::detail {

// A field of a row: name as the server keeps it, type letter (C N D L M), length, decimals.
struct FieldDesc {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// Slots beyond the fields (which are 1 .. n).
inline constexpr int kSlotRecNo = -1;
inline constexpr int kSlotKeyNo = -2;
inline constexpr int kSlotKeyCount = -3;
inline constexpr int kSlotDeleted = -4;

// The field of that name (any case) in the list, 1-based; 0 when there is none.
int findField(const std::vector<FieldDesc>& fields, std::string_view name);

class RowResolver final : public rt::Resolver {
public:
    // The fields must outlive the resolver.
    explicit RowResolver(const std::vector<FieldDesc>& fields) : fields_(fields) {}
    std::optional<rt::SlotInfo> field(std::string_view name) const override;
    std::optional<rt::SlotInfo> member(std::string_view object,
                                       std::string_view member) const override;
    std::optional<rt::SlotInfo> deletedFlag() const override;

private:
    const std::vector<FieldDesc>& fields_;
};

// The values of one row as an expression sees them; a subclass reads the fields.
class RowValues : public rt::Source {
public:
    std::uint32_t recNo = 0;
    std::uint32_t keyNo = 0;
    std::uint32_t keyCount = 0;
    bool deleted = false;

    rt::Value value(int slot) const override;

protected:
    virtual rt::Value fieldValue(int pos) const = 0;
};

// Raises an error of the grid kit through the runtime's handler (Default allowed).
void raiseGridError(int genCode, const char* operation, std::string description,
                    const rt::Value& argument = {});

}  // namespace grid::detail
