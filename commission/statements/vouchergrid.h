#pragma once
// The voucher grids of the voucher list and the payment receipts: both show the rows of their
// ProvGB.dbf server with the same kinds of columns (scrambled texts shown plain, amounts in the
// German form, the allocation state as a tick) and footers (the count under the insurer, the
// sums under the amounts). Each window gives its column table.

#include <span>
#include <string>
#include <vector>

#include "commission/statements/voucherrules.h"

namespace dbf {
class DbServer;
}
namespace grid {
class Browser;
}

namespace prov {

struct VoucherColumn {
    enum class Content {
        Field,      // the field as stored (numbers)
        Date,       // a date as day.month.year, nothing for the empty date
        Plain,      // DECRYPTPROV of the stored field
        Formatted,  // FORMNUMERIC(value, 2, 0, 84)
        Allocated   // ZuOrdnung as a tick
    };
    enum class Footer { None, Count, Sum };
    const char* caption;
    int width;
    int captionAlign;  // grid::ColumnAlignment: 0 left, 1 right, 2 centre
    int cellAlign;
    Content content;
    const char* field;
    Footer footer = Footer::None;
};

// The voucher list's columns, and those of the payment receipts (the same without the
// allocation's state and amounts).
std::span<const VoucherColumn> voucherListColumns();
const std::vector<VoucherColumn>& paymentReceiptColumns();

// The names a voucher's insurer and line can hold, as the window knows them: the insurers of
// its list and the firm's line groups.
struct VoucherNames {
    std::vector<std::string> insurers;
    std::vector<std::string> lines;
};

// Builds the grid afresh from an empty column list over the server: grid lines, read-only,
// caption height 35, row and footer height 20, the first three columns frozen, every second
// row (by its position in the order) on the grid brush; then the grid goes to its first row.
// The grid reads its rows as they come into sight, so each column is made as wide as the
// widest value it can show: an amount or a date of its field's full width, the longest of the
// names for the insurer and the line.
void buildVoucherGrid(grid::Browser& browser, dbf::DbServer& vouchers,
                      std::span<const VoucherColumn> columns, const VoucherTotals& totals,
                      const VoucherNames& names);

}  // namespace prov
