#pragma once
// ColorCondition (the program's bColorCondition): a condition over a row and the colours a
// grid paints the row with while the condition is true.
//
// The condition is an expression text, compiled once per binding of the grid. Evaluated
// against the grid's own server it sees the row it is asked about: the row's fields,
// "Server:RecNo" (its record number) and "Server:OrderKeyNo" (its position among the rows the
// grid shows, 1 for the first), so "Server:OrderKeyNo%2=0" shades every second row. Made for
// another server, it sees that server's current record.
//
// The conditions of a grid are tested in list order; the first true one gives each colour it
// has, and a later true one only those colours still missing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/color.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace grid {

class ArrayServer;

class ColorCondition {
public:
    // Against the grid's own server, whichever it is.
    ColorCondition(std::string_view condition, std::optional<gui::Color> foreground,
                   std::optional<gui::Color> background);
    // Against a table or array server; when it is the grid's server, row by row.
    ColorCondition(std::string_view condition, dbf::DbServer* server,
                   std::optional<gui::Color> foreground, std::optional<gui::Color> background);
    ColorCondition(std::string_view condition, ArrayServer* server,
                   std::optional<gui::Color> foreground, std::optional<gui::Color> background);

    const std::string& condition() const { return condition_; }
    dbf::DbServer* tableServer() const { return table_; }
    ArrayServer* arrayServer() const { return array_; }
    const std::optional<gui::Color>& foreground() const { return foreground_; }
    const std::optional<gui::Color>& background() const { return background_; }

private:
    std::string condition_;
    dbf::DbServer* table_ = nullptr;
    ArrayServer* array_ = nullptr;
    std::optional<gui::Color> foreground_;
    std::optional<gui::Color> background_;
};

// A grid's list of colour conditions (Browser::ColorCondition()).
class ColorConditionList {
public:
    void Add(const ColorCondition& condition);
    void Clear();
    std::size_t size() const { return conditions_.size(); }
    bool empty() const { return conditions_.empty(); }
    const ColorCondition& operator[](std::size_t i) const { return conditions_[i]; }
    // Raised by every change; the grid compiles the list again when it changed.
    unsigned revision() const { return revision_; }

private:
    std::vector<ColorCondition> conditions_;
    unsigned revision_ = 0;
};

// The program's name of the class.
using bColorCondition = ColorCondition;

}  // namespace grid
