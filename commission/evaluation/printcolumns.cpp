// Splits a list too wide for its page into parts that each repeat the naming first column.

#include "commission/evaluation/printcolumns.h"

namespace prov {

std::vector<std::vector<std::size_t>> splitColumns(const std::vector<PrintColumn>& columns,
                                                   double available) {
    std::vector<std::vector<std::size_t>> parts;
    if (columns.empty()) return parts;
    // A block that ends exactly at the edge fits.
    const double limit = available + 1e-9;
    std::vector<std::size_t> part{0};
    double used = columns[0].width;
    const auto close = [&] {
        parts.push_back(part);
        part = {0};
        used = columns[0].width;
    };
    std::size_t first = 1;
    while (first < columns.size()) {
        std::size_t end = first;
        double width = 0;
        while (end < columns.size() && columns[end].block == columns[first].block)
            width += columns[end++].width;
        if (used + width > limit && part.size() > 1) close();
        if (used + width <= limit) {
            for (std::size_t c = first; c < end; ++c) part.push_back(c);
            used += width;
        } else {
            for (std::size_t c = first; c < end; ++c) {
                if (used + columns[c].width > limit && part.size() > 1) close();
                part.push_back(c);
                used += columns[c].width;
            }
        }
        first = end;
    }
    if (part.size() > 1 || parts.empty()) parts.push_back(part);
    return parts;
}

}  // namespace prov
