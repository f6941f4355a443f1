// Reading an RTF snippet for a test, and a text picture of a document's formats for comparing.
#include "tests/platform/rtf/rtftestsupport.h"

#include <QTextBlock>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/rtf/rtfformat.h"
#include "platform/rtf/rtfreader.h"

namespace rtf::test {
namespace {

// Turns a document into lines of text so that two documents can be compared as strings. dump()
// starts at the root frame; frame() walks blocks and tables in document order and hands each
// paragraph to block(), which adds its runs through charFormat(). Optional formats are printed
// only when they are set or differ from the default, which keeps messages short. Numbers pass
// through this function with two decimals, so 7.201 and 7.199 look the same and rounding noise
// does not fail a comparison. read() and text() serve the tests directly.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string charFormat(const QTextCharFormat& f) {
    std::string s;
    // A picture is described by its size alone. Its resource name is left out, so two documents
    // may name the same picture differently and still compare equal.
    if (f.isImageFormat()) {
        const QTextImageFormat i = f.toImageFormat();
        return "img " + num(i.width()) + "x" + num(i.height());
    }
    const QStringList families = f.fontFamilies().toStringList();
    s += families.isEmpty() ? std::string("-") : families.first().toStdString();
    s += " " + num(f.fontPointSize());
    // Weights from DemiBold up count as bold, so 600 and 700 print the same.
    if (f.fontWeight() >= QFont::DemiBold) s += " b";
    if (f.fontItalic()) s += " i";
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        s += " u" + std::to_string(int(f.underlineStyle()));
    if (f.fontStrikeOut()) s += " s";
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
        s += " va" + std::to_string(int(f.verticalAlignment()));
    // The property is tested, not the colour, because an unset foreground also yields a brush.
    // Text set to black prints " fg#000000", text without a colour nothing.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s += " fg" + f.foreground().color().name().toStdString();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s += " bg" + f.background().color().name().toStdString();
    if (f.isAnchor()) s += " href=" + f.anchorHref().toStdString();
    return s;
}

void block(std::string& out, const QTextBlock& b, const std::string& indent) {
    const QTextBlockFormat f = b.blockFormat();
    // Both conditions matter: once the marked block holds text it is printed in full like any
    // other paragraph.
    if (b.text().isEmpty() && f.boolProperty(rtf::detail::kImplicitBlock)) {
        // The block Qt keeps before a table at the start; it shares its character format
        // with the table's first cell and is no paragraph of the file.
        out += indent + "P implicit\n";
        return;
    }
    out += indent + "P";
    // The mask drops the vertical bits of the alignment; a centred paragraph prints "a4".
    out += " a" + std::to_string(int(f.alignment() & Qt::AlignHorizontal_Mask));
    out += " l" + num(f.leftMargin()) + " r" + num(f.rightMargin()) + " fi" + num(f.textIndent());
    out += " sb" + num(f.topMargin()) + " sa" + num(f.bottomMargin());
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        out += " lh" + std::to_string(f.lineHeightType()) + "/" + num(f.lineHeight());
    for (const QTextOption::Tab& t : f.tabPositions())
        out += " tab" + std::to_string(int(t.type)) + "@" + num(t.position);
    if (f.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
        out += " pb" + std::to_string(int(f.pageBreakPolicy()));
    if (QTextList* list = b.textList()) {
        // Qt's list styles are negative, bullets from -1 to -3 and numbered styles from -4 down,
        // hence the <= below. Item numbers start at 0, so a second numbered list shows as another
        // "#0".
        const int style = int(list->format().style());
        out += " list" + std::to_string(style) + "/" + std::to_string(list->format().indent());
        // Where one bullet list ends and the next begins cannot be seen; numbers show it.
        if (style <= int(QTextListFormat::ListDecimal))
            out += "#" + std::to_string(list->itemNumber(b));
    }
    // An empty paragraph has no fragments, so the loop below would not show its font size, which
    // still sets the height of the line.
    if (b.text().isEmpty()) out += " [" + charFormat(b.charFormat()) + "]";
    out += "\n";
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        out +=
            indent + "  \"" + fr.text().toStdString() + "\" " + charFormat(fr.charFormat()) + "\n";
    }
}

void frame(std::string& out, QTextFrame* f, const std::string& indent) {
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        // The iterator stands either on a child frame or on a block. A frame that is no table gets
        // no line of its own; its contents appear at the same indent.
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                frame(out, child, indent);
                continue;
            }
            const QTextTableFormat tf = table->format();
            out += indent + "T " + std::to_string(table->rows()) + "x" +
                   std::to_string(table->columns()) + " border" + num(tf.border()) + " pad" +
                   num(tf.cellPadding()) + " left" + num(tf.leftMargin()) + " w";
            for (const QTextLength& l : tf.columnWidthConstraints()) out += " " + num(l.rawValue());
            out += "\n";
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt() returns a merged cell for every position it covers. Only its top
                    // left position is printed: a cell at 0,1 spanning two columns is skipped at
                    // 0,2.
                    if (cell.row() != r || cell.column() != c) continue;
                    out += indent + " C" + std::to_string(r) + "," + std::to_string(c) + " span" +
                           std::to_string(cell.columnSpan());
                    const QTextFormat cf = cell.format();
                    // The labels pair by index with kCellPaddingSides, so both must keep the same
                    // order.
                    const char* const sides[] = {" padl", " padt", " padr", " padb"};
                    for (std::size_t side = 0; side < 4; ++side)
                        if (cf.hasProperty(rtf::detail::kCellPaddingSides[side]))
                            out += sides[side] +
                                   num(cf.doubleProperty(rtf::detail::kCellPaddingSides[side]));
                    out += "\n";
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        if (ci.currentBlock().isValid())
                            block(out, ci.currentBlock(), indent + "  ");
                }
            }
            continue;
        }
        block(out, it.currentBlock(), indent);
    }
}

}  // namespace

std::unique_ptr<QTextDocument> read(std::string_view rtf) {
    auto doc = std::make_unique<QTextDocument>();
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failure the caller
    // still gets a document it can dereference.
    EXPECT_TRUE(readRtf(rtf, *doc, &error)) << error;
    return doc;
}

std::string dump(const QTextDocument& doc) {
    std::string out;
    frame(out, doc.rootFrame(), "");
    return out;
}

std::string text(const QTextDocument& doc) {
    QString t;
    // Unlike dump(), this does not single out the block Qt keeps before a table at the start, so
    // such a text begins with '\n'.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) t += QLatin1Char('\n');
        t += b.text();
    }
    return t.toStdString();
}

}  // namespace rtf::test
