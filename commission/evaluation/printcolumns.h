#pragma once
// How a list wider than its page is printed: its columns are split into parts printed one
// after another, each part opening with the list's first column (the one that names the row).
// Columns of one block (the five columns of a line group, say) stay in one part unless the
// block alone is wider than the page; then it is split column by column.

#include <cstddef>
#include <vector>

namespace prov {

struct PrintColumn {
    double width = 0;
    int block = 0;  // consecutive columns with the same number form a block
};

// The parts, each a list of column indexes beginning with 0; every other column is in exactly
// one part, in its order. A part holds at least one column besides the first even when the two
// are wider than `available` (the cells then wrap rather than being cut). A list of only its
// first column is one part.
std::vector<std::vector<std::size_t>> splitColumns(const std::vector<PrintColumn>& columns,
                                                   double available);

}  // namespace prov
