// Turning the parsed RTF model into a QTextDocument: text, formats, lists, tables, pictures.
#include "platform/rtf/rtfbuilder.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/rtf/rtfformat.h"
#include "platform/rtf/rtfreader.h"

namespace rtf::detail {
namespace {

// A table with more distinct cell edges than this gets no common columns, and table() sets its
// cells side by side instead, with at most this many columns.
constexpr std::size_t kMaxColumns = 63;
constexpr int kMaxPictureSide = 4000;  // pixels; larger sizes are scaled down to this

// Reads low byte first and gives 0 where the four bytes would run past the end, so a cut-off
// header reads as zeros. The top byte is widened to unsigned before its shift, because a value of
// 0x80 or more shifted by 24 does not fit an int.
std::uint32_t le32(const QByteArray& b, qsizetype at) {
    if (at + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const QByteArray& b, qsizetype at) {
    if (at + 2 > b.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Low byte first whatever the host's byte order: 0x436 is appended as 36 04 00 00.
void putLe32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A device-independent bitmap as stored in \dibitmap lacks the file header a BMP reader wants.
QImage imageFromDib(const QByteArray& dib) {
    const std::uint32_t headerSize = le32(dib, 0);
    // The smallest header has 12 bytes, and something must follow the header. Data shorter than
    // four bytes ends here as well, since le32 gives 0 for it.
    if (headerSize < 12 || headerSize > 1024 ||
        headerSize >= static_cast<std::uint32_t>(dib.size()))
        return {};
    std::uint32_t paletteBytes = 0;
    // The 12-byte header has its bit count at offset 10 and palette entries of three bytes: 8 bits
    // give 3 << 8 = 768 bytes. Above 8 bits there is no palette to skip.
    if (headerSize == 12) {
        const int bits = le16(dib, 10);
        if (bits <= 8) paletteBytes = 3u << bits;
    } else {
        const int bits = le16(dib, 14);
        const std::uint32_t compression = le32(dib, 16);
        // A colour count of 0 stands for the full palette of the depth: 4 bits give 1 << 4 = 16
        // entries, 64 bytes. The cap of 256 keeps a damaged count from overflowing the sums below.
        std::uint32_t colours = std::min<std::uint32_t>(le32(dib, 32), 256);
        if (colours == 0 && bits <= 8) colours = 1u << bits;
        paletteBytes = colours * 4;
        // Compression 3 means bit fields. With the 40-byte header their three 4-byte masks follow
        // the header; the longer headers hold the masks themselves.
        if (compression == 3 && headerSize == 40) paletteBytes += 12;
    }
    // The pixel offset counts from the start of the file, so it includes the 14 bytes of file
    // header put in front. A 40-byte header with 256 colours gives 14 + 40 + 1024 = 1078. It is
    // held at the end of the data when the palette claims more than there is.
    const std::uint32_t offset = std::min<std::uint32_t>(
        14 + headerSize + paletteBytes, 14 + static_cast<std::uint32_t>(dib.size()));
    // The file header is exactly 14 bytes: the two letters, the file size, four reserved bytes and
    // the pixel offset. The constant 14 above depends on this.
    QByteArray bmp("BM");
    putLe32(bmp, 14 + static_cast<std::uint32_t>(dib.size()));
    putLe32(bmp, 0);
    putLe32(bmp, offset);
    bmp.append(dib);
    return QImage::fromData(bmp, "BMP");
}

// picture() does not decode these kinds; it only uses their stored extents to find a size for the
// placeholder.
bool isMetafile(const std::string& kind) {
    return kind == "wmetafile" || kind == "emfblip" || kind == "pmmetafile" || kind == "macpict";
}

// What is shown for a picture that cannot be decoded: a grey box with a cross, so that the
// reader of the letter sees that something is missing.
QImage placeholderImage(int width, int height) {
    // Only the bitmap is limited to 8 to 1000 pixels a side; the image format in picture() still
    // holds the full size, so a larger placeholder is drawn stretched.
    QImage img(std::clamp(width, 8, 1000), std::clamp(height, 8, 1000), QImage::Format_RGB32);
    img.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&img);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // One less than the size, because a one-pixel outline drawn with the full width and height
    // would put its right and bottom edges outside the image.
    const int w = img.width() - 1;
    const int h = img.height() - 1;
    painter.drawRect(0, 0, w, h);
    painter.drawLine(0, 0, w, h);
    painter.drawLine(0, h, w, 0);
    return img;
}

// Level 0 already needs indent 1. blockFormat() takes the same number of steps off the left
// margin, so the list format and the margin must both go through this function.
int listIndentFor(int level) {
    return level + 1;
}

// Whether a list marker such as "1.", "a)" or "I." is the first of its list.
bool startsAtOne(const QString& marker) {
    const QString m = marker.trimmed();
    if (m.isEmpty()) return false;
    // Only the leading letters and digits count: "1." gives "1" and is a first item, "10." gives
    // "10" and "ii)" gives "ii", which are not. A marker that opens with punctuation gives an
    // empty head and is no first item either.
    qsizetype n = 0;
    while (n < m.size() && m.at(n).isLetterOrNumber()) ++n;
    const QString head = m.left(n);
    return head == QLatin1String("1") || head == QLatin1String("a") || head == QLatin1String("A") ||
           head == QLatin1String("i") || head == QLatin1String("I");
}

QTextListFormat::Style listStyle(ListKind kind, int level) {
    switch (kind) {
        case ListKind::Decimal:
            return QTextListFormat::ListDecimal;
        case ListKind::LowerAlpha:
            return QTextListFormat::ListLowerAlpha;
        case ListKind::UpperAlpha:
            return QTextListFormat::ListUpperAlpha;
        case ListKind::LowerRoman:
            return QTextListFormat::ListLowerRoman;
        case ListKind::UpperRoman:
            return QTextListFormat::ListUpperRoman;
        default:
            // Bullet shapes repeat every three levels, so level 3 has the disc of level 0 again.
            switch (level % 3) {
                case 1:
                    return QTextListFormat::ListCircle;
                case 2:
                    return QTextListFormat::ListSquare;
                default:
                    return QTextListFormat::ListDisc;
            }
    }
}

// Fills the document in one pass over the model's body with a single moving cursor. run() hands
// each item to paragraph() or table(), and table() calls paragraph() again for the contents of its
// cells, with a cursor of its own. Both leave their cursor where the next item goes. The model and
// the document are held by reference and must outlive the builder.
class Builder {
public:
    Builder(const Model& model, QTextDocument& doc) : m_(model), doc_(doc) {}

    void run() {
        const bool undo = doc_.isUndoRedoEnabled();
        // Undo recording is off while the document is filled, so loading is not a step the user
        // can undo; the earlier setting comes back at the end.
        doc_.setUndoRedoEnabled(false);
        doc_.clear();
        setupDocument();
        QTextCursor cursor(&doc_);
        cursor.beginEditBlock();
        bool freeBlock = true;  // the cursor's block is empty and has no paragraph yet
        Lists lists;
        for (const auto& item : m_.body) {
            if (const auto* p = std::get_if<Paragraph>(&item)) {
                paragraph(cursor, *p, freeBlock, lists);
            } else {
                // A table closes every open list, so a list item behind it starts a new QTextList.
                lists.clear();
                table(cursor, std::get<Table>(item), freeBlock);
            }
            // After a table the cursor stands in the empty block Qt keeps behind it.
            freeBlock = std::holds_alternative<Table>(item);
        }
        // Blocks that no paragraph of the file filled (the one of an empty file, the one Qt
        // keeps after a table, cells no row reached) get the file's default formatting, as the
        // writer would write it for them.
        const QTextCharFormat plain = charFormat(CharProps{});
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            // charFormat() sets the font families on every block that paragraph() handles, so a
            // block without them was never filled. This test breaks if charFormat() stops setting
            // that property.
            if (b.charFormat().hasProperty(QTextFormat::FontFamilies)) continue;
            QTextCursor c(b);
            c.mergeBlockCharFormat(plain);
        }
        cursor.endEditBlock();
        doc_.setUndoRedoEnabled(undo);
        doc_.setModified(false);
    }

private:
    using ListKey = std::tuple<ListKind, int, int>;
    using Lists = std::map<ListKey, QTextList*>;

    // A negative index means the file's default font, and so does an index the font table lacks.
    // If the default is missing too, or the entry found has no name, the built-in fallback is
    // used, so callers get a usable font in any case. The reference points into the model or to
    // the static entry.
    const FontEntry& font(int index) const {
        static const FontEntry fallback{QStringLiteral("Times New Roman"), FontFamily::Roman, 0};
        auto it = m_.fonts.find(index < 0 ? m_.defaultFont : index);
        if (it == m_.fonts.end()) it = m_.fonts.find(m_.defaultFont);
        if (it == m_.fonts.end() || it->second.name.isEmpty()) return fallback;
        return it->second;
    }

    // An index outside the colour table gives no colour, and charFormat() then leaves the brush
    // unset instead of painting some default over it.
    std::optional<QColor> color(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.colors.size()) return std::nullopt;
        return m_.colors[static_cast<std::size_t>(index)];
    }

    void setupDocument() {
        const FontEntry& f = font(-1);
        QFont defaultFont;
        defaultFont.setFamilies(fontFamiliesFor(f.name, f.family));
        defaultFont.setStyleHint(styleHintFor(f.family));
        defaultFont.setPointSizeF(12);
        doc_.setDefaultFont(defaultFont);
        QTextOption option = doc_.defaultTextOption();
        option.setTabStopDistance(toPixels(m_.defaultTab));
        doc_.setDefaultTextOption(option);
        // The defaults of PageSetup stay wherever the file gives no usable value. A margin of 0 is
        // a real margin and is taken over, while a paper size of 0 is not.
        PageSetup page;
        if (m_.page.paperWidth > 0) page.paperWidth = m_.page.paperWidth;
        if (m_.page.paperHeight > 0) page.paperHeight = m_.page.paperHeight;
        if (m_.page.marginLeft >= 0) page.marginLeft = m_.page.marginLeft;
        if (m_.page.marginRight >= 0) page.marginRight = m_.page.marginRight;
        if (m_.page.marginTop >= 0) page.marginTop = m_.page.marginTop;
        if (m_.page.marginBottom >= 0) page.marginBottom = m_.page.marginBottom;
        setPageSetup(doc_, page);
    }

    QTextCharFormat charFormat(const CharProps& c) const {
        QTextCharFormat f;
        const FontEntry& fe = font(c.font);
        f.setFontFamilies(fontFamiliesFor(fe.name, fe.family));
        f.setFontStyleHint(styleHintFor(fe.family));
        // The font families do not carry the charset, so one other than 0 is kept as a property of
        // its own.
        if (fe.charset != 0) f.setProperty(kFontCharset, fe.charset);
        // Sizes come in half points: 25 gives 12.5 points.
        f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontStrikeOut(c.strike);
        switch (c.underline) {
            case Underline::None:
                f.setUnderlineStyle(QTextCharFormat::NoUnderline);
                break;
            case Underline::Single:
                f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
                break;
            case Underline::Dotted:
                f.setUnderlineStyle(QTextCharFormat::DotLine);
                break;
            case Underline::Dashed:
                f.setUnderlineStyle(QTextCharFormat::DashUnderline);
                break;
            case Underline::Wave:
                f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
                break;
        }
        switch (c.vertical) {
            case VerticalPos::Normal:
                f.setVerticalAlignment(QTextCharFormat::AlignNormal);
                break;
            case VerticalPos::Super:
                f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                break;
            case VerticalPos::Sub:
                f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                break;
        }
        if (const auto fg = color(c.color)) f.setForeground(*fg);
        if (const auto bg = color(c.background)) f.setBackground(*bg);
        if (!c.href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(c.href);
        }
        return f;
    }

    QTextBlockFormat blockFormat(const ParaProps& p) const {
        QTextBlockFormat f;
        switch (p.align) {
            case Align::Left:
                f.setAlignment(Qt::AlignLeft);
                break;
            case Align::Right:
                f.setAlignment(Qt::AlignRight);
                break;
            case Align::Center:
                f.setAlignment(Qt::AlignHCenter);
                break;
            case Align::Justify:
                f.setAlignment(Qt::AlignJustify);
                break;
        }
        // For a list item at level 1 with an indent of 100 pixels and an indent width of 40, two
        // list steps are taken off and 100 - 80 = 20 stays as margin. An indent smaller than the
        // list's own steps gives 0, not a negative margin.
        double left = toPixels(p.leftIndent);
        // Qt indents list items by the list's indent on top of the block's margin.
        if (p.list != ListKind::None)
            left = std::max(0.0, left - listIndentFor(p.listLevel) * doc_.indentWidth());
        f.setLeftMargin(left);
        f.setRightMargin(toPixels(p.rightIndent));
        f.setTextIndent(toPixels(p.firstIndent));
        f.setTopMargin(toPixels(p.spaceBefore));
        f.setBottomMargin(toPixels(p.spaceAfter));
        // Zero leaves Qt's own line height. Otherwise the sign and lineMultiple choose among
        // proportional, minimum and exact height.
        if (p.lineSpacing != 0) {
            // A multiple counts 240 as single spacing, so 360 gives 360 * 100 / 240 = 150 percent.
            if (p.lineMultiple) {
                f.setLineHeight(std::abs(p.lineSpacing) * 100.0 / 240.0,
                                QTextBlockFormat::ProportionalHeight);
            } else if (p.lineSpacing > 0) {
                // A positive value is a lower bound, and lines with taller content still grow.
                f.setLineHeight(toPixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
            } else {
                // A negative value means an exact height, so its sign is removed and lines do not
                // grow with their content.
                f.setLineHeight(toPixels(-p.lineSpacing), QTextBlockFormat::FixedHeight);
            }
        }
        if (!p.tabs.empty()) {
            QList<QTextOption::Tab> tabs;
            for (const TabStop& t : p.tabs) {
                QTextOption::Tab tab;
                tab.position = toPixels(t.position);
                switch (t.kind) {
                    case TabKind::Left:
                        tab.type = QTextOption::LeftTab;
                        break;
                    case TabKind::Right:
                        tab.type = QTextOption::RightTab;
                        break;
                    case TabKind::Center:
                        tab.type = QTextOption::CenterTab;
                        break;
                    case TabKind::Decimal:
                        // Decimal tabs line numbers up at the comma, as in 12,50; a point does not
                        // align.
                        tab.type = QTextOption::DelimiterTab;
                        tab.delimiter = QLatin1Char(',');
                        break;
                }
                tabs << tab;
            }
            f.setTabPositions(tabs);
        }
        if (p.pageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    // Writes one paragraph and leaves the cursor behind its last run. The caller sets reuseBlock
    // when the cursor stands in an empty block that is still to be filled; inserting another there
    // would leave a stray empty paragraph in front.
    void paragraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock, Lists& lists) {
        QTextBlockFormat bf = blockFormat(p.props);
        if (p.pageBreakAfter) {
            // The flag is added to the policy, not set in its place, so that a break before the
            // paragraph from blockFormat() survives.
            bf.setPageBreakPolicy(bf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
        }
        // The block's own character format is that of the paragraph mark. It is all the formatting
        // a paragraph without runs has.
        const QTextCharFormat endFormat = charFormat(p.endChar);
        if (reuseBlock) {
            cursor.setBlockFormat(bf);
            // Merged, not set: the first block of a table cell carries the cell's format (its
            // span) in the same place.
            cursor.mergeBlockCharFormat(endFormat);
        } else {
            cursor.insertBlock(bf, endFormat);
        }
        if (p.props.list != ListKind::None) {
            // Kind, level and id together name an open list. Items at level 1 therefore do not end
            // the list at level 0, and the next item at level 0 joins its old list again.
            const ListKey key{p.props.list, p.props.listLevel, p.props.listId};
            auto it = lists.find(key);
            // A numbered item whose marker says 1 starts a list of its own.
            if (it != lists.end() && p.props.list != ListKind::Bullet && startsAtOne(p.listText))
                it = lists.end();
            if (it != lists.end()) {
                it->second->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(listStyle(p.props.list, p.props.listLevel));
                lf.setIndent(listIndentFor(p.props.listLevel));
                // The new list replaces an earlier one under the same key, so the items that
                // follow join it and not the list before.
                lists[key] = cursor.createList(lf);
            }
        } else {
            // A paragraph outside any list ends all open lists at every level.
            lists.clear();
        }
        for (const Run& run : p.runs) {
            // A picture index of 0 or more makes the run a picture, and its text is not looked at.
            if (run.picture >= 0) {
                picture(cursor, run.picture);
            } else {
                cursor.insertText(run.text, charFormat(run.chr));
            }
        }
    }

    void picture(QTextCursor& cursor, int index) {
        const Picture& pic = m_.pictures[static_cast<std::size_t>(index)];
        QImage image;
        // Any other kind leaves the image null, as does data that cannot be decoded, and the
        // placeholder takes its place below.
        if (pic.kind == "pngblip" || pic.kind == "jpegblip") {
            image = QImage::fromData(pic.data);
        } else if (pic.kind == "dibitmap") {
            image = imageFromDib(pic.data);
        }
        // The size comes from the first source that has one: the goal size in the file, the
        // decoded image's pixels, the extents of a metafile, or 64 by 64. A metafile extent of
        // 2540 is one inch and gives 96 pixels.
        double width = 0;
        double height = 0;
        if (pic.goalWidth > 0 && pic.goalHeight > 0) {
            width = toPixels(pic.goalWidth);
            height = toPixels(pic.goalHeight);
        } else if (!image.isNull()) {
            width = image.width();
            height = image.height();
        } else if (isMetafile(pic.kind) && pic.picw > 0 && pic.pich > 0) {
            // Metafile extents are hundredths of a millimetre.
            width = pic.picw * 96.0 / 2540.0;
            height = pic.pich * 96.0 / 2540.0;
        } else {
            width = height = 64;
        }
        // In whole twips, the unit the writer stores them in.
        width =
            toPixels(toTwips(std::clamp(width * pic.scaleX / 100.0, 1.0, double(kMaxPictureSide))));
        // The scale is a percentage and is applied before the limits: 200 pixels at 50 percent
        // give 100. The result lies between 1 and kMaxPictureSide before it is rounded to twips,
        // so a scale of 0 cannot make the picture vanish.
        height = toPixels(
            toTwips(std::clamp(height * pic.scaleY / 100.0, 1.0, double(kMaxPictureSide))));
        // Made only once the size is final, since the box is drawn in that size.
        if (image.isNull()) image = placeholderImage(int(width), int(height));

        // The name ties the image format to the resource and comes from the picture's index, so
        // index 0 is rtfpict:1 and different pictures of the model cannot collide.
        const QString name = QStringLiteral("rtfpict:%1").arg(index + 1);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(width);
        f.setHeight(height);
        // The kind, parameters and original bytes go along for decoded pictures too, so that the
        // source data is not lost behind the decoded image.
        f.setProperty(kPictureKind, QString::fromStdString(pic.kind));
        f.setProperty(kPictureKindParam, pic.kindParam);
        f.setProperty(kPictureData, pic.data);
        f.setProperty(kPicturePicW, pic.picw);
        f.setProperty(kPicturePicH, pic.pich);
        cursor.insertImage(f);
    }

    // Where each cell of each row goes: first column and number of columns.
    struct Placement {
        int column = 0;
        int span = 1;
    };

    void table(QTextCursor& cursor, const Table& t, bool atFrameStart) {
        // The left edge and the cells' right edges of every row: as the file gives them, or one
        // inch after the cell before where it gives none, each at least 15 twips after the one
        // before. Edges past the longest length the reader takes are pulled back before it (the
        // row's left edge with them), so that what the writer writes reads back the same. The
        // columns of the table are the distinct edges of all rows, so that a cell wider than
        // the ones above spans their columns.
        std::vector<int> lefts;
        // One entry for each row, in row order, like lefts; placements below follows the same
        // order.
        std::vector<std::vector<int>> rights;
        std::vector<int> bounds;
        std::size_t maxCells = 0;
        // Index of the first row with the most cells. Its edges give the column widths when there
        // are no common columns.
        std::size_t widest = 0;
        for (const Row& row : t.rows) {
            std::vector<int> r;
            int prev = row.def.left;
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                int x = i < row.def.cellRight.size() ? row.def.cellRight[i] : prev + 1440;
                // With a left edge of 0, given edges of 1000 and 1005 and a third cell without
                // one, the edges become 1000, then 1015, then 1015 + 1440 = 2455.
                x = std::max(x, prev + 15);
                r.push_back(x);
                prev = x;
            }
            int limit = kMaxLength;
            // Runs from the last cell back, so the 15 twips between edges survive the limit. Edges
            // at kMaxLength + 100 and kMaxLength + 200 become kMaxLength - 15 and kMaxLength, and
            // the row's left edge may then be at most kMaxLength - 30.
            for (auto x = r.rbegin(); x != r.rend(); ++x) {
                *x = std::min(*x, limit);
                limit = *x - 15;
            }
            lefts.push_back(std::min(row.def.left, limit));
            bounds.insert(bounds.end(), r.begin(), r.end());
            // The row is not in rights yet, so the size of rights is this row's index. The first
            // of several equally long rows is kept.
            if (row.cells.size() > maxCells) widest = rights.size();
            maxCells = std::max(maxCells, row.cells.size());
            rights.push_back(std::move(r));
        }
        // The table needs at least one row: the smallest left edge is read here without a check,
        // and the first row's settings are read below.
        const int left = *std::min_element(lefts.begin(), lefts.end());
        // Sorting comes first because unique() only drops neighbouring duplicates and the binary
        // searches below need the order.
        std::sort(bounds.begin(), bounds.end());
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

        std::vector<std::vector<Placement>> placements;
        std::vector<int> widths;
        if (bounds.size() <= kMaxColumns) {
            int prev = left;
            for (int b : bounds) {
                // Edges of different rows may lie closer together than 15 twips, so a column is
                // widened to at least that.
                widths.push_back(std::max(15, b - prev));
                prev = b;
            }
            // Take two rows starting at 0, one with edges 1000 and 3000, the other with 2000 and
            // 3000. The bounds are 1000, 2000 and 3000, which makes three columns. The first row
            // gets column 0 and then columns 1 and 2 as one span; the second gets columns 0 and 1
            // as one span and then column 2.
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                std::vector<Placement> row;
                int prevRight = lefts[r];
                for (int x : rights[r]) {
                    // The cell starts in the column after the last edge at or before its left
                    // side. A row whose left edge is 1500 among bounds of 1000, 2000 and 3000 so
                    // begins in column 1, and column 0 stays empty in it.
                    const int first = int(
                        std::upper_bound(bounds.begin(), bounds.end(), prevRight) - bounds.begin());
                    const int last =
                        int(std::lower_bound(bounds.begin(), bounds.end(), x) - bounds.begin());
                    row.push_back(Placement{first, std::max(1, last - first + 1)});
                    prevRight = x;
                }
                placements.push_back(std::move(row));
            }
        } else {
            // Rows too ragged for common columns: cells side by side, the last one filling up.
            const std::size_t columns = std::min(maxCells, kMaxColumns);
            // The widths come from the longest row alone; the other rows keep their cell order but
            // not their own edges.
            int prev = lefts[widest];
            for (std::size_t i = 0; i < columns; ++i) {
                widths.push_back(rights[widest][i] - prev);
                prev = rights[widest][i];
            }
            for (const Row& row : t.rows) {
                std::vector<Placement> placed;
                for (std::size_t i = 0; i < row.cells.size() && i < columns; ++i) {
                    const bool last = i + 1 == row.cells.size();
                    // The last cell takes all columns left over: with five columns, the third and
                    // last cell of a row starts at column 2 and spans 5 - 2 = 3.
                    placed.push_back(Placement{int(i), last ? int(columns - i) : 1});
                }
                placements.push_back(std::move(placed));
            }
        }

        QTextTableFormat tf;
        tf.setCellSpacing(0);
        // The first row's gap serves as the padding of the whole table; cells that differ are
        // handled one by one below.
        tf.setCellPadding(toPixels(t.rows.front().def.gap));
        tf.setBorderCollapse(true);
        int borderWidth = 0;
        bool bordered = false;
        for (const Row& row : t.rows) {
            // One bordered cell in any row gives the whole table a border, as wide as the widest
            // any row asks for.
            for (bool b : row.def.cellBorder) bordered = bordered || b;
            borderWidth = std::max(borderWidth, row.def.borderWidth);
        }
        if (bordered) {
            borderWidth = std::max(borderWidth, 1);
            tf.setBorder(std::max(1.0, toPixels(borderWidth)));
            // The drawn border is raised to at least one pixel, so the width in twips is kept
            // beside it and a thinner one is not lost.
            tf.setProperty(kTableBorderTwips, borderWidth);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderBrush(QBrush(Qt::black));
        } else {
            tf.setBorder(0);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        }
        QList<QTextLength> constraints;
        // One constraint for each column, in order; insertTable() below takes its column count
        // from the same list.
        for (int w : widths) constraints << QTextLength(QTextLength::FixedLength, toPixels(w));
        tf.setColumnWidthConstraints(constraints);
        tf.setLeftMargin(toPixels(left));
        // Alignment belongs to the whole table here, so the first row decides it.
        switch (t.rows.front().def.align) {
            case Align::Center:
                tf.setAlignment(Qt::AlignHCenter);
                break;
            case Align::Right:
                tf.setAlignment(Qt::AlignRight);
                break;
            default:
                tf.setAlignment(Qt::AlignLeft);
                break;
        }

        // This also holds for a table directly behind another one, where run() still has the empty
        // block after the first table.
        if (atFrameStart) {
            // Qt keeps an empty block before a table at the start of the document; it is no
            // paragraph of the file and the writer leaves it out.
            QTextBlockFormat implicit;
            implicit.setProperty(kImplicitBlock, true);
            cursor.setBlockFormat(implicit);
        }
        QTextTable* qt = cursor.insertTable(int(t.rows.size()), int(widths.size()), tf);
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const Row& row = t.rows[r];
            for (std::size_t i = 0; i < placements[r].size(); ++i) {
                const Placement& pl = placements[r][i];
                if (pl.column >= qt->columns()) continue;
                const int span = std::min(pl.span, qt->columns() - pl.column);
                // Merging comes before the cell is fetched, so the format read below already holds
                // the span and setFormat() writes it back.
                if (span > 1) qt->mergeCells(int(r), pl.column, 1, span);
                QTextTableCell tableCell = qt->cellAt(int(r), pl.column);
                // The cell's own value wins over the row's, side by side, and a negative one
                // counts as not given. With a row padding of 100 and a cell value of -1 on one
                // side and 0 on another, the first side keeps 100 and the second gets 0.
                RowDef::Padding padding = row.def.padding;
                if (i < row.def.cellPadding.size()) {
                    for (std::size_t side = 0; side < 4; ++side)
                        if (row.def.cellPadding[i][side] >= 0)
                            padding[side] = row.def.cellPadding[i][side];
                }
                // Only a padding other than the table's own is kept on the cell.
                QTextTableCellFormat cf = tableCell.format().toTableCellFormat();
                bool padded = false;
                for (std::size_t side = 0; side < 4; ++side) {
                    const double px = toPixels(padding[side]);
                    // Both values come from toPixels(), so equal lengths in twips compare exactly
                    // equal here.
                    if (padding[side] < 0 || px == tf.cellPadding()) continue;
                    cf.setProperty(kCellPaddingSides[side], px);
                    padded = true;
                }
                if (padded) tableCell.setFormat(cf);
                QTextCursor cell = tableCell.firstCursorPosition();
                // Each cell has its own open lists, so no list runs on from one cell into the
                // next.
                Lists lists;
                // The first paragraph fills the empty block the cell already has. A cell without
                // paragraphs keeps that block, and run() gives it the default format at the end.
                bool first = true;
                for (const Paragraph& p : row.cells[i].paragraphs) {
                    paragraph(cell, p, first, lists);
                    first = false;
                }
            }
        }
        cursor = qt->lastCursorPosition();
        // From the last cell this steps out of the table into the block behind it, which run()
        // then treats as free for the next item.
        cursor.movePosition(QTextCursor::NextBlock);
    }

    const Model& m_;
    QTextDocument& doc_;
};

}  // namespace

void buildDocument(const Model& model, QTextDocument& doc) {
    Builder(model, doc).run();
}

}  // namespace rtf::detail
