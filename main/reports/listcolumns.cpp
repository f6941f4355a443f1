// The printed lists' columns from a column set: captions, cell texts, and amount sums by currency.
#include "main/reports/listcolumns.h"

#include <algorithm>
#include <limits>

#include "framework/columncaptions.h"
#include "main/schema/tabledecl.h"
#include "framework/premiumblock.h"
#include "main/reports/listframe.h"
#include "main/schema/columnset.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// A sum that met an unreadable amount.
constexpr std::int64_t kUnreadableSum = std::numeric_limits<std::int64_t>::min();

// The premium block of a contract is due once per payment period; its yearly net (JAHRNETTO),
// arrears and the other amounts are not.
bool isPerPeriodAmount(int fieldPos, dbf::DbServer& data) {
    // The name is compared whole and in upper case, so NETTO counts while JAHRNETTO, which only
    // ends in it, does not.
    const std::string name = rt::upper(data.fieldName(fieldPos));
    for (const char* field :
         {"NETTO", "RATENZU", "NACHLASS1", "NACHLASS2", "NACHLASS3", "NACHLASSSU", "ZUSCHLAG1",
          "ZUSCHLAG2", "ZUSCHLAGSU", "GEBUEHR", "VSTEUERDM", "BEITRAG"})
        if (name == field) return true;
    return false;
}

}  // namespace

// A setting becomes a column when its field is in the data table, is no password field and has a
// readable field description. What fails one of these tests is skipped silently, so the result can
// be shorter than the column set.
std::vector<ListColumn> listColumns(const std::string& layoutTable, std::uint32_t record,
                                    dbf::DbServer& data) {
    std::vector<ListColumn> columns;
    const std::optional<schema::ColumnSet> set = schema::readColumnSet(layoutTable, record);
    if (!set) return columns;
    const bool hasCurrency = data.fieldPos("WAEHRUNG") != 0;
    const bool hasPeriod = data.fieldPos("ZAHLWEISE") != 0;
    for (const schema::ColumnSetting& setting : set->columns) {
        const int pos = data.fieldPos(setting.field);
        if (pos == 0 || isPasswordField(setting.field)) continue;
        const std::optional<dbf::FieldSpec> info = data.fieldInfo(pos);
        if (!info) continue;
        ListColumn column;
        column.caption =
            fw::columnCaption(schema::captionedTable(layoutTable), data.fieldName(pos));
        column.fieldPos = pos;
        column.width = setting.width;
        column.type = info->type;
        column.decimals = info->decimals;
        // Only exactly two decimals make an amount: in a table with WAEHRUNG, a count without
        // decimals or a rate with three is still printed but not summed.
        column.amount = hasCurrency && info->type == 'N' && info->decimals == 2;
        // perPeriod implies both amount and a ZAHLWEISE field; addToSums relies on this when it
        // reads ZAHLWEISE without looking for the field first.
        column.perPeriod = column.amount && hasPeriod && isPerPeriodAmount(column.fieldPos, data);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::string listCellText(dbf::DbServer& data, const ListColumn& column) {
    // Bytes another program left that are no number or date are none: never 0,00.
    if (!data.fieldReadable(column.fieldPos)) return std::string(gui::kUnreadableText);
    const rt::Value value = data.fieldGet(column.fieldPos);
    if (value.isNumber()) {
        return rt::germanAmount(value.asNumber(), column.decimals);
    }
    if (value.isDate()) return dateText(value.asDate());
    if (value.isLogic()) return value.asLogic() ? "T" : "F";
    if (value.isString()) {
        const std::string& text = value.asString();
        // A memo "Dach\r\nKeller" prints as "Dach"; one that begins with a line break prints as an
        // empty cell.
        const std::size_t end = text.find_first_of("\r\n");
        return rt::rtrim(end == std::string::npos ? text : text.substr(0, end));
    }
    return {};
}

// Places the columns from left to right with the widths of the font now set in the device, so it
// has to run again after a font change. With a character width of 1, an offset of 0.5 and room for
// 21, two columns of width 10 do not share a line: the second starts at 11 and would end at 21.5.
bool ListPainter::layOut(fw::RPPRINTER& device) {
    const double acw = device.AVGCHARWIDTH();
    const double room = device.PRINTAREAWIDTH();
    places_.assign(columns_.size(), Place{});
    lines_ = 1;
    double x = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const double w = columnWidth(device, columns_[i]) + cellOffset_ * acw;
        // A column that does not fit behind the others starts the next line; a column wider
        // than the page stands alone in its line.
        if (x > 0 && x + w > room + 1e-9) {
            ++lines_;
            x = 0;
        }
        places_[i] = {lines_ - 1, x};
        // Only the column's own width and the gap of one character move x on. The cell offset
        // counts for the fit test alone; drawRow adds it again when it draws.
        x += w - cellOffset_ * acw + acw;
    }
    return lines_ == 1;
}

// Shrinks the font in half-point steps until one line holds all columns or 7 points are reached:
// 8.2 goes to 7.7, 7.2 and then 7. A pointSize of 7 or less is kept as given.
void ListPainter::setBodyFont(fw::RPPRINTER& device, const std::string& face, double pointSize) {
    constexpr double kSmallest = 7;
    double size = pointSize;
    device.SETFONT(face, size);
    // layOut stands first in the condition so that it also runs for the last size tried; places_
    // and lines_ then match the font left in the device.
    while (!layOut(device) && size > kSmallest) {
        size = std::max(kSmallest, size - 0.5);
        device.SETFONT(face, size);
    }
}

double ListPainter::columnWidth(fw::RPPRINTER& device, const ListColumn& column) const {
    return column.width * device.AVGCHARWIDTH() * factor_;
}

// Uses the left edges stored by setBodyFont but takes the widths afresh from the device, so a font
// of another width set in between would pull the two apart. Without a layout, the columns would
// all be drawn at the left edge of the first line.
void ListPainter::drawCaptions(fw::RPPRINTER& device, double row) const {
    const double acw = device.AVGCHARWIDTH();
    const double h = device.AVGCHARHEIGHT();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ListColumn& column = columns_[i];
        const double w = columnWidth(device, column);
        const Place place = i < places_.size() ? places_[i] : Place{};
        const double top = row + place.line * h;
        const double x = place.left + acw / 2;
        device.DRAWTEXT(top, x, column.caption, {}, w, 1);
        device.DRAWLINE(top + h, x, top + h, x + w);
    }
}

void ListPainter::drawRow(fw::RPPRINTER& device, dbf::DbServer& data, double row) const {
    const double acw = device.AVGCHARWIDTH();
    const double h = device.AVGCHARHEIGHT();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ListColumn& column = columns_[i];
        const double w = columnWidth(device, column);
        const Place place = i < places_.size() ? places_[i] : Place{};
        // Numeric cells take the same left edge, width and alignment as the figures in drawSums,
        // so that a sum lines up with its amounts.
        device.DRAWTEXT(row + place.line * h, place.left + cellOffset_ * acw,
                        cellText_(data, column), {}, w, column.type == 'N' ? 2 : 0);
    }
}

void ListPainter::addToSums(dbf::DbServer& data) {
    if (!hasAmounts()) return;
    const std::string word = currencyWordOf(data);
    // Inserting into a std::map leaves references to its other entries valid, so sums can still be
    // used after a single premium has added a second entry below.
    std::vector<std::int64_t>& sums = sums_[{word, false}];
    // A new entry gets its zeros here and a running sum keeps its values. drawSums indexes by
    // column without a check, so the vector must be as long as columns_.
    sums.resize(columns_.size(), 0);
    int payments = 1;
    bool single = false;
    if (hasPerPeriod()) {
        const std::string period = rt::trim(data.fieldGet("ZAHLWEISE").asString());
        // For a single premium only the per-period columns go to the entry {word, true}; its other
        // amounts stay in {word, false}.
        single = rt::equalsPrefix(period, "Einmal");
        payments = single ? 1 : fw::paymentsPerYear(period);
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].amount) continue;
        const rt::Value value = data.fieldGet(columns_[i].fieldPos);
        if (!value.isNumber()) continue;
        // Whole cents keep long sums free of rounding drift. With two payments a year, a BEITRAG
        // of 50,00 adds 5000 * 2 = 10000 cents, while a JAHRNETTO of 100,00 adds its 10000 once.
        const std::int64_t cents = rt::toCents(value.asNumber());
        std::int64_t* sum = &sums[i];
        if (columns_[i].perPeriod && single) {
            std::vector<std::int64_t>& once = sums_[{word, true}];
            once.resize(columns_.size(), 0);
            sum = &once[i];
        }
        // A sum over an amount shown as unreadable is none either, and stays so.
        if (*sum == kUnreadableSum || cellText_(data, columns_[i]) == gui::kUnreadableText)
            *sum = kUnreadableSum;
        else
            *sum += columns_[i].perPeriod && !single ? cents * payments : cents;
    }
}

bool ListPainter::hasAmounts() const {
    for (const ListColumn& column : columns_)
        if (column.amount) return true;
    return false;
}

bool ListPainter::hasPerPeriod() const {
    for (const ListColumn& column : columns_)
        if (column.perPeriod) return true;
    return false;
}

// The map is ordered by currency word and then false before true, so a currency's yearly sum
// stands above its single-premium sum.
void ListPainter::drawSums(fw::RPPRINTER& device, double row) const {
    const double acw = device.AVGCHARWIDTH();
    const double h = device.AVGCHARHEIGHT();
    const bool yearly = hasPerPeriod();
    for (const auto& [key, sums] : sums_) {
        const auto& [word, single] = key;
        device.DRAWTEXT(row, 0.0,
                        "Summe " + word +
                            (single   ? " einmalig"
                             : yearly ? " jährlich"
                                      : ""));
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!columns_[i].amount) continue;
            const double w = columnWidth(device, columns_[i]);
            const Place place = i < places_.size() ? places_[i] : Place{};
            const double top = row + place.line * h;
            const double x = place.left + cellOffset_ * acw;
            device.DRAWLINE(top, x, top, x + w);
            device.DRAWTEXT(top, x,
                            sums[i] == kUnreadableSum ? std::string(gui::kUnreadableText)
                                                      : rt::germanAmount(rt::fromCents(sums[i])),
                            {}, w, 2);
        }
        // An entry takes as many text heights as a record has lines, which is what sumRows counts
        // when room for the sums is reckoned.
        row += h * lines_;
    }
}

}  // namespace reports
