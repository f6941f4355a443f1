// Builds the voucher grids of the voucher list and the payment receipts: columns, footers, sums.

#include "commission/statements/vouchergrid.h"

#include "commission/masterdata/gridsetup.h"
#include "commission/shell/gridlook.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/columnfit.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Turns a table of column descriptions into a browser's columns for the voucher list and the
// payment receipts. buildVoucherGrid attaches the server, makes a column per description, gives it
// the widest text to expect and, where asked, a footer, and then opens it. Cells are read from the
// server when the grid asks for them, whereas footers are texts fixed from the totals passed in,
// so the grid has to be built again once the vouchers change. The column blocks refer to the
// server, which must outlive them or be taken from the grid first.
double sumOf(const VoucherTotals& totals, std::string_view field) {
    if (field == "ProvBetrag") return totals.provBetrag;
    if (field == "ProvStoRes") return totals.provStoRes;
    if (field == "ProvSumme") return totals.provSumme;
    if (field == "ZuOrdW") return totals.zuOrdW;
    if (field == "ZuOrdF") return totals.zuOrdF;
    // A new column with Footer::Sum needs its own line above, or its footer shows the sum 0.
    return 0;
}

std::unique_ptr<grid::Column> makeColumn(dbf::DbServer& vouchers, const VoucherColumn& spec) {
    // A copy for the blocks below, which run after this call has returned and capture it by value;
    // the server is captured by reference.
    const std::string field = spec.field;
    switch (spec.content) {
        case VoucherColumn::Content::Field:
            return std::make_unique<grid::Column>(spec.field);
        case VoucherColumn::Content::Date:
            return grid::Column::block(
                [&vouchers, field](std::vector<rt::Value>&) {
                    const rt::Value value = vouchers.fieldGet(field);
                    // An empty date, or a value that is no date, shows as an empty cell.
                    return rt::Value(value.isDate() && !value.asDate().isEmpty()
                                         ? rt::dtoc(value.asDate())
                                         : std::string());
                },
                spec.caption);
        case VoucherColumn::Content::Plain:
            return grid::Column::block(
                [&vouchers, field](std::vector<rt::Value>&) {
                    // The voucher's texts are stored scrambled; fieldGet would show them as
                    // stored.
                    return rt::Value(plainFieldGet(vouchers, field));
                },
                spec.caption);
        case VoucherColumn::Content::Formatted:
            return grid::Column::block(
                [&vouchers, field](std::vector<rt::Value>&) {
                    const rt::Value value = vouchers.fieldGet(field);
                    return rt::Value(FORMNUMERIC(value.asNumber(), 2, false, 84));
                },
                spec.caption);
        case VoucherColumn::Content::Allocated:
            break;
    }
    return grid::Column::block(
        [&vouchers](std::vector<rt::Value>&) {
            // Worked out for the row at display time, not read from the field ZuOrdnung named in
            // the column table; a state other than Done gives false.
            return rt::Value(allocationState(vouchers) == AllocationState::Done);
        },
        spec.caption);
}

// Compares numbers of characters without trailing blanks: of "AB   " and "ABC" the second wins
// with 3 against 2. On a tie the first stays, and an empty list gives an empty text.
std::string longest(const std::vector<std::string>& texts) {
    std::string widest;
    for (const std::string& text : texts)
        if (rt::rtrim(text).size() > widest.size()) widest = rt::rtrim(text);
    return widest;
}

// The widest text the column shows: what its field holds at its full width, the longest name
// for the insurer and the line; "" where the column's own width decides (long free texts).
std::string widestShown(const dbf::DbServer& vouchers, const VoucherColumn& spec,
                        const VoucherNames& names) {
    const std::string_view field = spec.field;
    // These two come before the switch because they are Plain columns as well and would otherwise
    // get the field's full width instead of the longest name.
    if (field == "Gesell") return longest(names.insurers);
    if (field == "Sparte") return longest(names.lines);
    const std::optional<dbf::FieldSpec> info = vouchers.fieldInfo(vouchers.fieldPos(field));
    if (!info) return {};
    // Made from type, length and decimals, then formatted as in makeColumn so that the measured
    // text looks like a shown one.
    const rt::Value widest = gui::widestValue(info->type, info->length, info->decimals);
    switch (spec.content) {
        case VoucherColumn::Content::Date:
            return widest.isDate() ? rt::dtoc(widest.asDate()) : std::string();
        case VoucherColumn::Content::Formatted:
            return widest.isNumber() ? FORMNUMERIC(widest.asNumber(), 2, false, 84) : std::string();
        case VoucherColumn::Content::Plain:
            return widest.isString() ? widest.asString() : std::string();
        case VoucherColumn::Content::Field:  // the grid knows the field's widest value
        case VoucherColumn::Content::Allocated:
            break;
    }
    return {};
}

using C = VoucherColumn::Content;
using F = VoucherColumn::Footer;
// Cast to grid::ColumnAlignment in buildVoucherGrid, so the numbers must agree with that
// enumeration.
constexpr int L = 0, R = 1, Z = 2;  // left, right, centre

// The voucher list's twenty columns; the payment receipts show them without the three of
// the allocation.
constexpr VoucherColumn kColumns[] = {
    {"Beleg-ID", 65, L, R, C::Field, "BelegID"},
    {"Eingangs-\r\ndatum", 80, Z, Z, C::Date, "EingangDat"},
    {"Gesellschaft", 130, L, L, C::Plain, "Gesell", F::Count},
    {"Sparte", 50, Z, L, C::Plain, "Sparte"},
    {"Beleg-\r\ndatum", 80, Z, Z, C::Date, "GesDatum"},
    {"Beleg-\r\nnummer", 90, L, L, C::Plain, "GesBelegNr"},
    {"Provisions-\r\nbetrag", 100, Z, R, C::Formatted, "ProvBetrag", F::Sum},
    {"Zuordnung\r\nerfolgt", 90, Z, Z, C::Allocated, "ZuOrdnung"},
    {"Zuordnung\r\nBetrag erl.", 100, Z, R, C::Formatted, "ZuOrdW", F::Sum},
    {"Zuordnung\r\nBetrag fehl.", 100, Z, R, C::Formatted, "ZuOrdF", F::Sum},
    {"Zeitraum\r\nvon", 80, Z, Z, C::Date, "VonDatum"},
    {"Zeitraum\r\nbis", 80, Z, Z, C::Date, "BisDatum"},
    {"Zahlungs-\r\neingang", 80, Z, Z, C::Date, "ZahlDatum"},
    {"Konto-\r\nbezeichnung", 100, L, L, C::Plain, "KtoBezeich"},
    {"Kontoaus-\r\nzug Nr.", 70, Z, R, C::Plain, "KtoAusNr"},
    {"Kontoaus-\r\nzug Seite", 70, Z, R, C::Plain, "KtoAusSeit"},
    {"Provision\r\nStornoreserve", 100, Z, R, C::Formatted, "ProvStoRes", F::Sum},
    {"Provisions-\r\nsumme", 100, Z, R, C::Formatted, "ProvSumme", F::Sum},
    {"Bemerkung", 200, L, L, C::Plain, "Bemerkung"},
    {"Bearbeitungs-\r\ndatum", 80, Z, Z, C::Date, "UDatumAend"},
};

}  // namespace

std::span<const VoucherColumn> voucherListColumns() {
    return kColumns;
}

const std::vector<VoucherColumn>& paymentReceiptColumns() {
    // Built on the first call and kept, so the returned reference stays valid. Removing three of
    // the twenty leaves seventeen in the same order; the test is on the field names, which must
    // match kColumns.
    static const std::vector<VoucherColumn> columns = [] {
        std::vector<VoucherColumn> kept;
        for (const VoucherColumn& column : kColumns) {
            const std::string_view field = column.field;
            if (field != "ZuOrdnung" && field != "ZuOrdW" && field != "ZuOrdF")
                kept.push_back(column);
        }
        return kept;
    }();
    return columns;
}

void buildVoucherGrid(grid::Browser& browser, dbf::DbServer& vouchers,
                      std::span<const VoucherColumn> columns, const VoucherTotals& totals,
                      const VoucherNames& names) {
    browser.SuspendNotification();
    {
        // The columns and settings are laid out once, with the last of them.
        const grid::LayoutBatch together(browser);
        browser.Use(&vouchers, std::vector<std::string>{});
        browser.Grid(1);
        browser.ViewLogicAs(1284);
        browser.Editable(false);
        for (const VoucherColumn& spec : columns) {
            std::unique_ptr<grid::Column> column = makeColumn(vouchers, spec);
            // Has to come before openGridColumn, which takes the column over; after the move it
            // can no longer be used here.
            column->WidestValue(widestShown(vouchers, spec, names));
            if (spec.footer != VoucherColumn::Footer::None) {
                column->FooterVisible(true);
                column->Footer(spec.footer == VoucherColumn::Footer::Count
                                   ? countText(totals.count)
                                   : footerSum(sumOf(totals, spec.field)));
                column->FooterView({footerTextColour(), footerBackColour(),
                                    spec.footer == VoucherColumn::Footer::Count
                                        ? grid::ColumnAlignment::Center
                                        : grid::ColumnAlignment::Right});
            }
            openGridColumn(
                browser, std::move(column),
                {spec.field, spec.caption, spec.width, grid::ColumnAlignment(spec.cellAlign)},
                grid::ColumnAlignment(spec.captionAlign));
        }
        browser.CaptionHeight(35);
        browser.RowHeight(20);
        browser.FooterHeight(20);
        // Counts voucher id, receipt date and insurer in both column sets, since the three columns
        // left out of the receipts come later.
        browser.Freeze(3);
        browser.CurrentMode(49);
        browser.ColorCondition().Clear();
    }
    // Runs after the block, so the layout batch has ended by then.
    finishGrid(browser, &vouchers);
}

}  // namespace prov
