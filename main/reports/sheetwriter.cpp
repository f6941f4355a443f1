// Writes a record sheet's label and value rows into a page flow, so that they break over pages.
#include "main/reports/sheetwriter.h"

#include "framework/rpprinter.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

// Turns labels and values into draw functions, gathers them into blocks and hands each finished
// block to the page flow. A new row goes through start, which first closes the previous block with
// finish, then takes over a pending font and page break and leaves the new block open, so that
// same can still add to it. The functions run only when the flow calls them, which is why they own
// copies of their texts. The last block reaches the flow through finish or the destructor.
void drawLabel(fw::RPPRINTER& device, double row, double column, std::string_view text) {
    device.DRAWTEXT(row, column, text, {}, {}, 0, gui::colors::black, {}, true);
}

void drawValue(fw::RPPRINTER& device, double row, double column, std::string_view text,
               double width) {
    device.DRAWTEXT(row, column, text, {}, width, 0, gui::colors::black, {}, true);
}

void drawRule(fw::RPPRINTER& device, double row, double to) {
    device.DRAWLINE(row, 0, row, to);
}

std::string fieldText(const FieldFormat& fields, FieldKind kind, std::string_view field,
                      std::string_view currencyWord) {
    // There is no default branch, so None and a kind without a case of its own both end in the
    // empty text below.
    switch (kind) {
        case FieldKind::Text:
            return fields.text(field);
        case FieldKind::Trimmed:
            return fields.trimmed(field);
        case FieldKind::Amount:
            return fields.amount(field, currencyWord);
        case FieldKind::Number:
            return fields.number(field);
        case FieldKind::Bare:
            return fields.bare(field);
        case FieldKind::Date:
            return fields.date(field);
        case FieldKind::YesNo:
            return fields.yesNo(field);
        case FieldKind::Percent:
            return "% " + fields.number(field);
        case FieldKind::Promille:
            return "Promille " + fields.number(field);
        case FieldKind::Days:
            return "Tage: " + fields.number(field);
        case FieldKind::None:
            break;
    }
    return {};
}

SheetWriter::~SheetWriter() {
    finish();
}

void SheetWriter::finish() {
    // Makes a second call harmless, e.g. an explicit finish followed by the destructor. A font or
    // page break still waiting for a row is dropped with the writer, since neither opens a block.
    if (!open_) return;
    open_ = false;
    std::vector<PageFlow::Draw> ops = std::move(ops_);
    ops_.clear();
    // The whole row becomes one draw function that replays its parts in the order they were added,
    // so the flow can only move it to a new page as a unit.
    flow_.add(
        [ops = std::move(ops)](fw::RPPRINTER& d) {
            for (const PageFlow::Draw& op : ops) op(d);
        },
        std::move(room_), group_, newPage_);
}

void SheetWriter::start(PageFlow::Measure room, int group) {
    // Must come first: finish still reads room_, group_ and newPage_ of the old block, which the
    // next lines overwrite.
    finish();
    open_ = true;
    room_ = std::move(room);
    group_ = group;
    // The request moves from nextNewPage_ to newPage_ and is cleared, so just this one block
    // breaks the page and those after it follow on.
    newPage_ = nextNewPage_;
    nextNewPage_ = false;
    // Waiting fonts become the first operations of the block and are selected before its text.
    // Only this block carries them; later rows rely on the device keeping the font.
    ops_ = std::move(prefix_);
    prefix_.clear();
}

SheetWriter& SheetWriter::newPage() {
    // Closes the open row so that the break cannot apply to it, and so that a following same
    // starts a block on the new page.
    finish();
    nextNewPage_ = true;
    return *this;
}

SheetWriter& SheetWriter::font(std::string face, double size, bool bold) {
    finish();
    prefix_.push_back(
        [face = std::move(face), size, bold](fw::RPPRINTER& d) { d.SETFONT(face, size, bold); });
    return *this;
}

SheetWriter& SheetWriter::line(std::string label, std::string value, double gap) {
    return lineAt(std::move(label), std::move(value), kValueColumn, gap);
}

SheetWriter& SheetWriter::label(std::string label, double gap) {
    start(PageFlow::rows(gap), -1);
    ops_.push_back([label = std::move(label), gap](fw::RPPRINTER& d) {
        drawLabel(d, d.NEXTPROW() + gap, 0, label);
    });
    return *this;
}

SheetWriter& SheetWriter::value(std::string value, double column, double gap) {
    start(PageFlow::rows(gap), -1);
    ops_.push_back([value = std::move(value), column, gap](fw::RPPRINTER& d) {
        drawValue(d, d.NEXTPROW() + gap, column, value);
    });
    return *this;
}

SheetWriter& SheetWriter::same(double labelColumn, std::string label, double valueColumn,
                               std::string value, double valueWidth) {
    // Without an open row, e.g. right after font or newPage, the text gets a block of its own.
    // Otherwise it joins the open one, whose room stays as its first row set it.
    if (!open_) start(PageFlow::rows(0), -1);
    ops_.push_back([labelColumn, valueColumn, valueWidth, label = std::move(label),
                    value = std::move(value)](fw::RPPRINTER& d) {
        const double row = d.PROW();
        if (!label.empty()) drawLabel(d, row, labelColumn, label);
        if (valueWidth > 0)
            drawValue(d, row, valueColumn, value, valueWidth);
        else
            drawLabel(d, row, valueColumn, value);
    });
    return *this;
}

SheetWriter& SheetWriter::rows(std::span<const FieldRow> rows, const FieldFormat& fields,
                               std::string_view currencyWord, double column) {
    for (const FieldRow& r : rows) {
        // An amount field that does not hold a number skips amountLine and goes through fieldText
        // in the last branch, like the other kinds.
        if (r.kind == FieldKind::None)
            label(r.label, r.gap);
        else if (r.kind == FieldKind::Amount && fields.isNumber(r.field))
            amountLine(r.label, std::string(currencyWord), fields.value(r.field), {}, r.gap,
                       column);
        else
            lineAt(r.label, fieldText(fields, r.kind, r.field, currencyWord), column, r.gap);
    }
    return *this;
}

SheetWriter& SheetWriter::lineAt(std::string label, std::string value, double column, double gap) {
    start(PageFlow::rows(gap), -1);
    ops_.push_back(
        [label = std::move(label), value = std::move(value), column, gap](fw::RPPRINTER& d) {
            drawLabel(d, d.NEXTPROW() + gap, 0, label);
            drawValue(d, d.PROW(), column, value);
        });
    return *this;
}

SheetWriter& SheetWriter::amountLine(std::string label, std::string word, double amount,
                                     std::string rest, double gap, double column) {
    start(PageFlow::rows(gap), -1);
    // The amount is formatted here, at the call, and only the finished text travels with the
    // block.
    ops_.push_back([label = std::move(label), word = std::move(word),
                    number = rt::germanAmount(amount), rest = std::move(rest), gap,
                    column](fw::RPPRINTER& d) {
        const double row = d.NEXTPROW() + gap;
        drawLabel(d, row, 0, label);
        // Word and number share one box: the word stands at its left edge, the number is aligned
        // to its right edge, at 6.0 + 3.6 = 9.6 for the default column.
        drawLabel(d, row, column, word);
        d.DRAWTEXT(row, column, number, {}, kAmountWidth, 2, gui::colors::black, {}, true);
        // With the default column the rest starts at 9.9 and is 10 - 3.6 - 0.3 = 6.1 wide, so it
        // ends at 16.0 like an ordinary value.
        const double behind = column + kAmountWidth + 0.3;
        if (!rt::alltrim(rest).empty())
            drawValue(d, row, behind, rt::alltrim(rest), kValueWidth - kAmountWidth - 0.3);
    });
    return *this;
}

SheetWriter& SheetWriter::block(PageFlow::Draw draw, PageFlow::Measure room, int group) {
    // A font set before the block is drawn ahead of the caller's function, and same may still add
    // to the block afterwards.
    start(std::move(room), group);
    ops_.push_back(std::move(draw));
    return *this;
}

}  // namespace reports
