// Writing a QTextDocument as RTF in code page 1252 terms that the reader reads back unchanged.
#include "platform/rtf/rtfwriter.h"

#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "platform/rtf/rtfcodepage.h"
#include "platform/rtf/rtfformat.h"
#include "platform/rtf/rtfreader.h"

namespace rtf {
namespace detail {
namespace {

constexpr int kSoftLine = 200;  // lines are broken at the next good place after this
constexpr int kHardLine = 236;  // and anywhere after this, so that no line exceeds 250
// An even number, and the test is made before each byte, so the two digits of a byte stay
// together: 64 bytes to a line.
constexpr int kHexPerLine = 128;

// The output text with its line breaking. A line is broken only where the break does not
// change what is read: before a control word or a brace, or after a space of the text, so
// that a word of the text (a placeholder of a letter template) stays on one line.
class Out {
public:
    // Writes the word without its delimiter and leaves delim_ set. Whether a space is needed
    // depends on what follows, which textChar, symbol, brace and newline decide. The name may
    // bring its own digits, as in "b0" or "rtf1".
    void control(const char* name) {
        breakIfLong();
        s_ += '\\';
        s_ += name;
        line_ += 1 + int(std::char_traits<char>::length(name));
        delim_ = true;
        afterSpace_ = false;
    }

    // A negative parameter brings its own minus sign: ("sl", -240) gives \sl-240.
    void control(const char* name, int param) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s%d", name, param);
        control(buf);
    }

    // A group brace, or a control word that needs no delimiter (\'xx is text, see symbol).
    void brace(char c) {
        breakIfLong();
        put(c);
        // A brace ends a control word by itself, so no space is owed after it.
        delim_ = false;
        afterSpace_ = false;
    }

    // A character of the text as it is written: a plain character, or an escape that stands
    // for one (\'fc, \u8364?, \~, \{).
    void textChar(char c) {
        // After \b, an "x" is written as "\b x", and a space of the text as two spaces, since the
        // reader swallows the first as the delimiter. A "-" would be read as the sign of a
        // parameter. A ";" ends the word itself and gets no space. No line is broken in this
        // branch.
        if (delim_) {
            // Only what would run into the control word needs the space that ends it.
            if (isLetterOrDigit(c) || c == ' ' || c == '-') put(' ');
            delim_ = false;
        } else if (line_ >= kHardLine || (line_ >= kSoftLine && afterSpace_)) {
            // From kSoftLine on the break waits for a space just written, which stays at the end
            // of the old line as part of the text; from kHardLine on it comes even inside a word.
            newline();
        }
        put(c);
        afterSpace_ = c == ' ';
    }

    void symbol(const std::string& escape) {
        if (!delim_ && (line_ >= kHardLine || (line_ >= kSoftLine && afterSpace_))) newline();
        s_ += escape;
        line_ += int(escape.size());
        delim_ = false;
        afterSpace_ = false;
    }

    // Written as a whole (hex digits of a picture), with the line breaks it brings.
    void hex(const QByteArray& data) {
        static const char digits[] = "0123456789abcdef";
        // The line break also ends the control word before the digits; otherwise the first digits
        // of the picture would be read as part of its parameter.
        newline();
        for (qsizetype i = 0; i < data.size(); ++i) {
            if (line_ >= kHexPerLine) newline();
            const auto b = static_cast<unsigned char>(data[i]);
            put(digits[b >> 4]);
            put(digits[b & 15]);
        }
        delim_ = false;
    }

    // RTF readers skip CR and LF in text, and either one ends a control word, so nothing is owed
    // to the next character afterwards.
    void newline() {
        s_ += "\r\n";
        line_ = 0;
        delim_ = false;
        afterSpace_ = false;
    }

    // Lets the callers start a paragraph or a row on a fresh line without leaving blank lines.
    bool atLineStart() const { return line_ == 0; }
    // Not const, so that run can move the finished text out instead of copying it.
    std::string& str() { return s_; }

private:
    static bool isLetterOrDigit(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    void put(char c) {
        s_ += c;
        ++line_;
    }
    void breakIfLong() {
        if (line_ >= kSoftLine) newline();
    }

    std::string s_;
    // Characters written since the last line break; whatever appends to s_ has to count here too,
    // or the line limits no longer hold.
    int line_ = 0;
    // True while the last thing written is a control word whose end is still open.
    bool delim_ = false;
    // True while the last character is a space of the text, the place where a long line may be
    // broken.
    bool afterSpace_ = false;
};

// For 0xFC gives \'fc. The mask keeps the result at two digits.
std::string hex2(int byte) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\'%02x", byte & 0xFF);
    return buf;
}

// How text beyond ASCII is written in a font: in code page 1252 as \'xx where 1252 has the
// character; in a symbol font as the byte of the same number; in a font of any other code page
// as \uN followed by the font's byte (or "?") for readers without Unicode, since \'xx would be
// read in the font's code page. What has no byte becomes \uN?.
struct TextEncoding {
    int codePage = kAnsiCodePage;
    CodePages* pages = nullptr;  // needed for code pages other than 1252 and symbol
};

// One character of text, escaped as RTF wants it.
void writeChar(Out& out, char16_t c, const TextEncoding& enc = {}) {
    switch (c) {
        case u'\\':
            out.symbol("\\\\");
            return;
        case u'{':
            out.symbol("\\{");
            return;
        case u'}':
            out.symbol("\\}");
            return;
        case u'\t':
            out.control("tab");
            return;
        // The line separator is how QTextDocument holds a line break inside a paragraph, so it
        // becomes \line and not \par.
        case 0x2028:
            out.control("line");
            return;
        case 0x00A0:
            out.symbol("\\~");
            return;
        case 0x00AD:
            out.symbol("\\-");
            return;
        case 0x2011:
            out.symbol("\\_");
            return;
        default:
            break;
    }
    // Left out are control characters, the object character that holds the place of a picture
    // (writeBlock writes the picture itself) and the paragraph separator, since paragraphs end by
    // the words writeBlock puts after them.
    if (c < 0x20 || c == 0xFFFC || c == 0x2029) return;
    if (c < 0x80) {
        out.textChar(static_cast<char>(c));
        return;
    }
    // Without a CodePages object the text is written as for code page 1252, which suits plain
    // ASCII such as field instructions.
    const bool otherPage = enc.pages && enc.codePage != kAnsiCodePage;
    int byte = -1;
    if (!otherPage) {
        byte = toCp1252(c);
    } else if (enc.codePage == kSymbolCodePage) {
        byte = c <= 0xFF ? int(c) : -1;
    }
    if (byte >= 0) {
        out.symbol(hex2(byte));
        return;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "\\u%d", c > 32767 ? int(c) - 65536 : int(c));
    std::string escape = buf;
    const int fallback =
        otherPage && enc.codePage != kSymbolCodePage ? enc.pages->encode(c, enc.codePage) : -1;
    escape += fallback >= 0x80 ? hex2(fallback) : std::string("?");
    out.symbol(escape);
}

// Goes through the text by UTF-16 unit, so the encoding must be the one of the font in force for
// the whole of it.
void writeText(Out& out, const QString& text, const TextEncoding& enc = {}) {
    for (QChar c : text) writeChar(out, c.unicode(), enc);
}

// The character formatting RTF can say, as the writer tracks it.
struct CharState {
    // The defaults are what holds at the start of the body before any word is written: font 0 as
    // \deff0 says, and 12 points, the size RTF starts with. switchTo compares with them, so text
    // in 12 points gets no \fs.
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    VerticalPos vertical = VerticalPos::Normal;
    // 0 is the empty first entry of the colour table, the automatic colour; real colours count
    // from 1.
    int color = 0;
    int background = 0;
    bool operator==(const CharState&) const = default;
};

using FontKey = std::tuple<QString, FontFamily, int>;  // name, family class, charset

// Turns one document into RTF text. The body is written first, because fonts and colours get their
// numbers as the text is met; the header with the finished tables is written afterwards and put in
// front. Formatting goes out as differences from state_, which has to match what a reader would
// have in force at that point. An object serves for one run, as the output, the state and the
// tables are not reset.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc) {
        const QFont f = doc.defaultFont();
        defaultFamily_ = f.families().isEmpty() ? f.family() : f.families().first();
        defaultHint_ = f.styleHint();
        // A font sized in pixels has no point size (pointSizeF is -1) and counts as 12 points.
        defaultHalfPoints_ = f.pointSizeF() > 0 ? int(std::lround(f.pointSizeF() * 2)) : 24;
        // Must be the first font registered: it so gets index 0, which \deff0 and the initial
        // CharState refer to.
        fontIndex(FontKey{defaultFamily_, familyForHint(defaultHint_, defaultFamily_), 0});
        const PageSetup page = pageSetup(doc);
        // With the default page this is 11906 - 1417 - 1417 = 9072 twips. The floor of one inch
        // keeps table widths positive when the margins take up the whole paper.
        textWidth_ = std::max(1440, page.paperWidth - page.marginLeft - page.marginRight);
    }

    std::string run() {
        // Has to run before header, which writes out the fonts and colours collected here.
        frame(doc_.rootFrame());
        std::string body = std::move(out_.str());
        Out head;
        header(head);
        std::string result = std::move(head.str());
        result += body;
        // Closes the brace that header opened for the whole document.
        result += "}\r\n";
        return result;
    }

private:
    // ---- tables of fonts and colours

    int fontIndex(const FontKey& key) {
        // The charset belongs to the key, so one font name used with two charsets gets two
        // entries, each with its own way of encoding text.
        auto it = fontIndex_.find(key);
        if (it != fontIndex_.end()) return it->second;
        const int index = int(fonts_.size());
        fonts_.push_back(key);
        fontIndex_[key] = index;
        return index;
    }

    int colorIndex(const QColor& c) {
        // Transparency is masked off, since the colour table holds only red, green and blue. The
        // index returned is one more than the position in colors_: the first colour becomes \cf1.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        for (std::size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == rgb) return int(i) + 1;
        colors_.push_back(rgb);
        return int(colors_.size());
    }

    void header(Out& h) {
        h.brace('{');
        h.control("rtf1");
        h.control("ansi");
        // Must stay in step with writeChar, which writes \'xx bytes of code page 1252 for fonts
        // without another charset.
        h.control("ansicpg", 1252);
        h.control("deff", 0);
        // Pixels to twips at 15 per pixel: a tab distance of 80 pixels gives \deftab1200.
        h.control("deftab", toTwips(doc_.defaultTextOption().tabStopDistance()));
        h.newline();
        // The font table ends in ";}}" right after its last font, which template fill-in takes
        // as the end of a letter's preamble.
        h.brace('{');
        h.control("fonttbl");
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            const auto& [name, family, charset] = fonts_[i];
            // The break comes before each font but the first, not after each one, so that none
            // falls between the last font and the end of the table.
            if (i > 0) h.newline();
            h.brace('{');
            // The number is the position in fonts_, the same one the body already uses in its \f
            // words.
            h.control("f", int(i));
            h.control(familyKeyword(family));
            h.control("fcharset", charset);
            // The name is encoded in the code page of the font's own charset, which \fcharset has
            // just announced.
            writeText(h, name.left(64), encodingOf(int(i)));
            h.textChar(';');
            h.brace('}');
        }
        h.brace('}');
        h.newline();
        h.brace('{');
        h.control("colortbl");
        // The lone ";" is entry 0, the automatic colour. Without it every \cf and \highlight
        // number would point one colour too far.
        h.textChar(';');
        for (QRgb rgb : colors_) {
            h.control("red", qRed(rgb));
            h.control("green", qGreen(rgb));
            h.control("blue", qBlue(rgb));
            h.textChar(';');
        }
        h.brace('}');
        h.newline();
        const PageSetup page = pageSetup(doc_);
        h.control("paperw", page.paperWidth);
        h.control("paperh", page.paperHeight);
        h.control("margl", page.marginLeft);
        h.control("margr", page.marginRight);
        h.control("margt", page.marginTop);
        h.control("margb", page.marginBottom);
        h.control("viewkind", 4);
        h.control("uc", 1);
        h.newline();
    }

    // ---- characters

    TextEncoding encodingOf(int font) {
        // The index must come from fontIndex. A charset for which codePageOfCharset gives 0 is
        // treated as code page 1252.
        const int codePage = codePageOfCharset(std::get<2>(fonts_[std::size_t(font)]));
        return TextEncoding{codePage != 0 ? codePage : kAnsiCodePage, &pages_};
    }

    // Translates a Qt format into what RTF can say. It also registers the font and the colours it
    // meets, so it must be called while the body is written and before the header.
    CharState stateOf(const QTextCharFormat& f) {
        CharState s;
        QString family = defaultFamily_;
        // Only the first family is written. The reader adds the installed substitute as a further
        // family, and that one is not meant for the file.
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty()) family = families.first();
        const QFont::StyleHint hint =
            f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint() : defaultHint_;
        const int charset = f.hasProperty(kFontCharset) ? f.intProperty(kFontCharset) : 0;
        s.font =
            fontIndex(FontKey{family, familyForHint(hint, family), std::clamp(charset, 0, 255)});
        const double points = f.fontPointSize();
        // RTF counts in half points: 10.5 points become 21. A format without a size of its own
        // reports 0 and takes the document's size; the clamp keeps 1 to 1638 points.
        s.halfPoints =
            points > 0 ? std::clamp(int(std::lround(points * 2)), 2, 3276) : defaultHalfPoints_;
        // RTF knows bold as on or off, so weights from DemiBold up are bold and lighter ones,
        // Medium included, are not.
        s.bold = f.fontWeight() >= QFont::DemiBold;
        s.italic = f.fontItalic();
        s.strike = f.fontStrikeOut();
        switch (f.underlineStyle()) {
            case QTextCharFormat::NoUnderline:
                // A format may carry the plain underline flag without an underline style.
                s.underline = f.fontUnderline() ? Underline::Single : Underline::None;
                break;
            case QTextCharFormat::DotLine:
                s.underline = Underline::Dotted;
                break;
            case QTextCharFormat::DashUnderline:
                s.underline = Underline::Dashed;
                break;
            case QTextCharFormat::WaveUnderline:
                s.underline = Underline::Wave;
                break;
            // Styles without a word of their own here, such as dash-dot lines, become a single
            // underline.
            default:
                s.underline = Underline::Single;
                break;
        }
        switch (f.verticalAlignment()) {
            case QTextCharFormat::AlignSuperScript:
                s.vertical = VerticalPos::Super;
                break;
            case QTextCharFormat::AlignSubScript:
                s.vertical = VerticalPos::Sub;
                break;
            default:
                s.vertical = VerticalPos::Normal;
                break;
        }
        // Without a brush the index stays 0, so text in the default colour adds no entry to the
        // colour table. The background below works alike.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            s.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            s.background = colorIndex(f.background().color());
        return s;
    }

    // Writes a word for each property that differs from state_ and then takes the new state over.
    // Going from bold to bold italic gives just \i. Any code that writes formatting past this
    // function, or closes a group, must set state_ right, or later differences are left out.
    void switchTo(const CharState& s) {
        CharState& c = state_;
        if (s.font != c.font) out_.control("f", s.font);
        if (s.halfPoints != c.halfPoints) out_.control("fs", s.halfPoints);
        if (s.bold != c.bold) out_.control(s.bold ? "b" : "b0");
        if (s.italic != c.italic) out_.control(s.italic ? "i" : "i0");
        if (s.strike != c.strike) out_.control(s.strike ? "strike" : "strike0");
        if (s.underline != c.underline) {
            switch (s.underline) {
                case Underline::None:
                    out_.control("ulnone");
                    break;
                case Underline::Single:
                    out_.control("ul");
                    break;
                case Underline::Dotted:
                    out_.control("uld");
                    break;
                case Underline::Dashed:
                    out_.control("uldash");
                    break;
                case Underline::Wave:
                    out_.control("ulwave");
                    break;
            }
        }
        if (s.vertical != c.vertical) {
            switch (s.vertical) {
                case VerticalPos::Normal:
                    out_.control("nosupersub");
                    break;
                case VerticalPos::Super:
                    out_.control("super");
                    break;
                case VerticalPos::Sub:
                    out_.control("sub");
                    break;
            }
        }
        if (s.color != c.color) out_.control("cf", s.color);
        if (s.background != c.background) out_.control("highlight", s.background);
        c = s;
    }

    // ---- frames, blocks and tables

    void frame(QTextFrame* f) {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child)) {
                    // A break carried over from an empty paragraph ends at a table and is not
                    // passed on to the paragraph behind it.
                    pendingBreakBefore_ = false;
                    writeTable(table);
                } else {
                    frame(child);
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid()) continue;
            // Such a block is there for the document's structure. Written out, it would read back
            // as an additional empty paragraph; once someone has typed into it, it is written like
            // any other.
            if (block.text().isEmpty() && block.blockFormat().boolProperty(kImplicitBlock))
                continue;
            writeBlock(block, false, false);
        }
    }

    // RTF has no table as such, just rows that each repeat their whole definition: \trowd, the
    // right edge of each cell, then the contents and \row. The widths and the border are therefore
    // worked out once and written again for each row.
    void writeTable(QTextTable* table) {
        const QTextTableFormat tf = table->format();
        const int columns = table->columns();
        const QList<QTextLength> constraints = tf.columnWidthConstraints();
        std::vector<int> widths;
        for (int c = 0; c < columns; ++c) {
            // The equal share holds for columns without a fixed or percentage width. With 9072
            // twips of text width, three columns get 3024 each, and a column of 50 percent gets
            // 4536.
            int w = textWidth_ / std::max(columns, 1);
            if (c < constraints.size()) {
                const QTextLength& l = constraints[c];
                if (l.type() == QTextLength::FixedLength) w = toTwips(l.rawValue());
                if (l.type() == QTextLength::PercentageLength)
                    w = int(std::lround(l.rawValue() * textWidth_ / 100.0));
            }
            // At least one pixel, so that the edges of neighbouring cells keep rising.
            widths.push_back(std::max(w, 15));
        }
        const int left = toTwips(tf.leftMargin());
        const int gap = std::max(0, toTwips(tf.cellPadding()));
        const bool bordered =
            tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
        // The file's own width where the table still has the border it was read with.
        int borderWidth = std::max(1, toTwips(tf.border()));
        // Pixels are coarser than twips: a border of 10 twips shows as 1 pixel and would go back
        // as 15. The stored width is used if it still gives the table's present border in pixels;
        // after a change of the border the new one counts.
        if (const QVariant given = tf.property(detail::kTableBorderTwips); given.isValid()) {
            const int twips = std::max(1, given.toInt());
            if (std::max(1.0, detail::toPixels(twips)) == tf.border()) borderWidth = twips;
        }

        for (int r = 0; r < table->rows(); ++r) {
            if (!out_.atLineStart()) out_.newline();
            out_.control("trowd");
            out_.control("trgaph", gap);
            out_.control("trleft", left);
            const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
            if (align == Qt::AlignHCenter) out_.control("trqc");
            if (align == Qt::AlignRight) out_.control("trqr");
            std::vector<QTextTableCell> cells;
            std::vector<int> rights;
            // \cellx takes the right edge measured from the margin, not a width, so the widths add
            // up from the left edge of the table.
            int right = left;
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c) {
                    ++c;  // covered by a cell to the left that spans it
                    continue;
                }
                const int span = std::max(1, cell.columnSpan());
                // A cell over several columns is one cell with a farther edge: from 0 with widths
                // of 3000, a span of two gives 6000 and the next cell 9000.
                for (int k = c; k < c + span && k < columns; ++k) right += widths[std::size_t(k)];
                rights.push_back(right);
                // A cell reaching down from a row above is kept as an invalid entry, so that its
                // column still has its edge and its place in this row.
                cells.push_back(cell.row() == r ? cell : QTextTableCell());
                c += span;
            }
            // Edges past the longest length the reader takes would read back as other widths:
            // the last ones are pulled back before it, each cell keeping its least width.
            int limit = detail::kMaxLength;
            // Runs from the last edge to the first. If the last three edges all lie past the limit
            // L, they become L, L - 15 and L - 30; edges that fit stay as they are.
            for (auto x = rights.rbegin(); x != rights.rend(); ++x) {
                *x = std::min(*x, limit);
                limit = *x - 15;
            }
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (bordered) {
                    for (const char* side : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"}) {
                        out_.control(side);
                        out_.control("brdrs");
                        out_.control("brdrw", borderWidth);
                    }
                }
                // The paddings must stand before \cellx, which completes the definition of its
                // cell.
                if (cells[i].isValid()) cellPadding(cells[i].format());
                out_.control("cellx", rights[i]);
            }
            out_.newline();
            // Each \cellx needs its \cell, in the same order, or the contents slip into the wrong
            // column.
            for (const QTextTableCell& cell : cells) {
                // The place of a cell reaching down from above is filled by an empty one.
                if (!cell.isValid()) {
                    out_.control("pard");
                    out_.control("intbl");
                    out_.control("cell");
                    continue;
                }
                std::vector<QTextBlock> blocks;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame()) continue;  // a table in a cell is not written
                    if (it.currentBlock().isValid()) blocks.push_back(it.currentBlock());
                }
                // Without a paragraph there is nothing to carry the \cell, so it is written here,
                // and the loop below then has nothing to do.
                if (blocks.empty()) {
                    out_.control("pard");
                    out_.control("intbl");
                    out_.control("cell");
                }
                for (std::size_t i = 0; i < blocks.size(); ++i)
                    writeBlock(blocks[i], true, i + 1 == blocks.size());
            }
            out_.control("row");
            out_.newline();
        }
    }

    // The paddings a cell has of its own, the left and top ones as word processors write them.
    void cellPadding(const QTextFormat& cf) {
        // The rows follow the order of detail::kCellPaddingSides, so the two have to be changed
        // together.
        static constexpr const char* kWords[4][2] = {{"clpadt", "clpadft"},
                                                     {"clpadl", "clpadfl"},
                                                     {"clpadr", "clpadfr"},
                                                     {"clpadb", "clpadfb"}};
        for (std::size_t side = 0; side < 4; ++side) {
            // A side without a padding of its own is left to \trgaph of the row.
            if (!cf.hasProperty(detail::kCellPaddingSides[side])) continue;
            const int twips =
                std::clamp(toTwips(cf.doubleProperty(detail::kCellPaddingSides[side])), 0, 10000);
            out_.control(kWords[side][0], twips);
            // The unit word: 3 says that the number before it is in twips.
            out_.control(kWords[side][1], 3);
        }
    }

    void paragraphProps(const QTextBlock& block, bool inTable) {
        const QTextBlockFormat bf = block.blockFormat();
        // \pard sets the paragraph formatting back to its defaults, so below only what differs is
        // written and nothing leaks from the paragraph before. Character formatting is not touched
        // by it, so state_ stays valid.
        out_.control("pard");
        if (inTable) out_.control("intbl");
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
            case Qt::AlignRight:
                out_.control("qr");
                break;
            case Qt::AlignHCenter:
                out_.control("qc");
                break;
            case Qt::AlignJustify:
                out_.control("qj");
                break;
            default:
                break;
        }
        QTextList* list = block.textList();
        double left = bf.leftMargin();
        int level = 0;
        if (list) {
            const int indent = std::max(1, list->format().indent());
            // Qt counts list indents from 1, RTF levels from 0 to 8. Deeper lists stay at level 8
            // but keep their full indent in \li.
            level = std::min(indent - 1, 8);
            // Qt adds the list indent to the block's margin when it lays out, so it is added here:
            // indent 1 at a width of 40 pixels and no margin gives \li600.
            left += indent * doc_.indentWidth();
        }
        if (const int li = toTwips(left)) out_.control("li", li);
        if (const int ri = toTwips(bf.rightMargin())) out_.control("ri", ri);
        if (const int fi = toTwips(bf.textIndent())) out_.control("fi", fi);
        if (const int sb = std::max(0, toTwips(bf.topMargin()))) out_.control("sb", sb);
        if (const int sa = std::max(0, toTwips(bf.bottomMargin()))) out_.control("sa", sa);
        switch (bf.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                if (bf.lineHeight() > 0 && std::lround(bf.lineHeight()) != 100) {
                    // With \slmult1 the height counts in 240ths of a single line: 150 percent
                    // gives \sl360.
                    out_.control("sl", int(std::lround(bf.lineHeight() * 2.4)));
                    out_.control("slmult", 1);
                }
                break;
            // The sign tells the two kinds apart: 20 pixels as a minimum give \sl300, as a fixed
            // height \sl-300. A height of 0 would mean automatic spacing and is not written.
            case QTextBlockFormat::MinimumHeight:
                if (const int sl = toTwips(bf.lineHeight()); sl > 0) {
                    out_.control("sl", sl);
                    out_.control("slmult", 0);
                }
                break;
            case QTextBlockFormat::FixedHeight:
                if (const int sl = toTwips(bf.lineHeight()); sl > 0) {
                    out_.control("sl", -sl);
                    out_.control("slmult", 0);
                }
                break;
            default:
                break;
        }
        // The word for the kind applies to the next \tx, so it comes before it; a left tab is the
        // default and has none.
        for (const QTextOption::Tab& tab : bf.tabPositions()) {
            switch (tab.type) {
                case QTextOption::RightTab:
                    out_.control("tqr");
                    break;
                case QTextOption::CenterTab:
                    out_.control("tqc");
                    break;
                case QTextOption::DelimiterTab:
                    out_.control("tqdec");
                    break;
                default:
                    break;
            }
            out_.control("tx", std::max(0, toTwips(tab.position)));
        }
        if (!inTable &&
            ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || pendingBreakBefore_)) {
            out_.control("pagebb");
        }
        // The break is used up by the first paragraph after it, whichever way that one is written.
        pendingBreakBefore_ = false;
        // Comes last, since the marker in \pntext is text and must follow the paragraph's
        // formatting.
        if (list) listProps(block, list, level);
    }

    // Lists are written the way the older readers know them: the marker text in \pntext for
    // readers without lists, the list kind in \pn.
    void listProps(const QTextBlock& block, QTextList* list, int level) {
        const QTextListFormat::Style style = list->format().style();
        // Whatever is not numbered by digits, letters or Roman numerals counts as a bullet, so
        // circles and squares are written as bullets as well.
        const bool bullet =
            style != QTextListFormat::ListDecimal && style != QTextListFormat::ListLowerAlpha &&
            style != QTextListFormat::ListUpperAlpha && style != QTextListFormat::ListLowerRoman &&
            style != QTextListFormat::ListUpperRoman;
        out_.brace('{');
        out_.control("pntext");
        if (bullet) {
            writeChar(out_, 0x2022);
        } else {
            writeText(out_, list->itemText(block));
        }
        out_.control("tab");
        out_.brace('}');
        out_.brace('{');
        // \* tells a reader that does not know \pn to skip the group instead of showing its
        // content.
        out_.control("*");
        out_.control("pn");
        if (bullet) {
            out_.control("pnlvlblt");
        } else {
            out_.control("pnlvlbody");
            switch (style) {
                case QTextListFormat::ListLowerAlpha:
                    out_.control("pnlcltr");
                    break;
                case QTextListFormat::ListUpperAlpha:
                    out_.control("pnucltr");
                    break;
                case QTextListFormat::ListLowerRoman:
                    out_.control("pnlcrm");
                    break;
                case QTextListFormat::ListUpperRoman:
                    out_.control("pnucrm");
                    break;
                default:
                    out_.control("pndec");
                    break;
            }
            // Each item says 1 as the start of its list; the number of the item itself stands in
            // \pntext.
            out_.control("pnstart", 1);
        }
        out_.brace('{');
        // \pntxtb is the text before the number, which for a bullet is the whole marker; \pntxta
        // is the text after it.
        out_.control(bullet ? "pntxtb" : "pntxta");
        if (bullet) {
            writeChar(out_, 0x2022);
        } else {
            out_.textChar('.');
        }
        out_.brace('}');
        out_.brace('}');
        // Stands outside the groups, because it belongs to the paragraph and would be lost at a
        // closing brace.
        if (level > 0) out_.control("ilvl", level);
    }

    // Writes the paragraph's formatting, its fragments and then the word that ends it: \cell for
    // the last one of a cell, otherwise \par or \page. Hyperlink fields are opened and closed
    // along the way, so none reaches over the end of a paragraph.
    void writeBlock(const QTextBlock& block, bool inTable, bool lastInCell) {
        if (!out_.atLineStart()) out_.newline();
        paragraphProps(block, inTable);
        QString href;
        CharState outside;  // the state before an open hyperlink field
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            const QString fragmentHref = f.isAnchor() ? f.anchorHref() : QString();
            // Neighbouring fragments with the same target, split because their formatting differs,
            // stay in one field. When the target changes, the old field is closed before the next
            // opens, so fields do not nest.
            if (fragmentHref != href) {
                if (!href.isEmpty()) closeField(outside);
                href = fragmentHref;
                if (!href.isEmpty()) outside = openField(href);
            }
            if (f.isImageFormat()) {
                // Equal pictures in a row may share one fragment, with one object character for
                // each.
                for (QChar c : fragment.text())
                    if (c.unicode() == 0xFFFC) writeImage(f.toImageFormat());
                continue;
            }
            switchTo(stateOf(f));
            // Must follow switchTo: the text is encoded for the font just put in force.
            writeText(out_, fragment.text(), encodingOf(state_.font));
        }
        if (!href.isEmpty()) closeField(outside);
        // An empty paragraph has no fragment, but its font and size decide the height of its line,
        // so they are written from the block's own format.
        if (block.text().isEmpty()) switchTo(stateOf(block.charFormat()));

        const bool breakAfter = !inTable && (block.blockFormat().pageBreakPolicy() &
                                             QTextFormat::PageBreak_AlwaysAfter);
        if (lastInCell) {
            out_.control("cell");
        } else if (breakAfter && !block.text().isEmpty()) {
            out_.control("page");
        } else {
            out_.control("par");
            // An empty paragraph cannot end in \page (it would read as a break before the
            // next one), so the break moves to the next paragraph.
            if (breakAfter) pendingBreakBefore_ = true;
        }
    }

    // Writes the instruction and leaves two groups open, \field and \fldrslt, for the text of the
    // link. The state returned is the one in force outside and has to go to closeField.
    CharState openField(const QString& href) {
        const CharState saved = state_;
        QString target = href;
        // A quotation mark would end the target early in the instruction.
        target.replace(QLatin1Char('"'), QLatin1String("%22"));
        out_.brace('{');
        out_.control("field");
        out_.brace('{');
        out_.control("*");
        out_.control("fldinst");
        // A target within the document takes the switch \l and loses its "#": "#part" becomes
        // HYPERLINK \l "part". The backslash is doubled in the file, since writeText escapes it.
        if (target.startsWith(QLatin1Char('#'))) {
            writeText(out_, QStringLiteral("HYPERLINK \\l \""));
            target.remove(0, 1);
        } else {
            writeText(out_, QStringLiteral("HYPERLINK \""));
        }
        writeText(out_, target, encodingOf(state_.font));
        out_.textChar('"');
        out_.brace('}');
        out_.brace('{');
        out_.control("fldrslt");
        return saved;
    }

    void closeField(const CharState& outside) {
        // The first brace ends \fldrslt, the second \field.
        out_.brace('}');
        out_.brace('}');
        state_ = outside;  // the groups end, and with them what was switched inside
    }

    // A picture comes either from the data kept in its format, written back byte for byte with its
    // own kind, or from the document's resources, in which case it is encoded as PNG.
    void writeImage(const QTextImageFormat& f) {
        QString kind;
        // -1 means that the word for the kind has no parameter.
        int kindParam = -1;
        QByteArray data;
        int picw = 0;
        int pich = 0;
        if (f.hasProperty(kPictureData)) {
            kind = f.stringProperty(kPictureKind);
            kindParam = f.intProperty(kPictureKindParam);
            data = f.property(kPictureData).toByteArray();
            picw = f.intProperty(kPicturePicW);
            pich = f.intProperty(kPicturePicH);
        } else {
            const QVariant resource = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
            QImage image;
            // The resource may hold an encoded file or an image object; both end up as a QImage.
            if (resource.typeId() == QMetaType::QByteArray) {
                image = QImage::fromData(resource.toByteArray());
            } else {
                image = resource.value<QImage>();
            }
            if (image.isNull()) return;  // nothing to write for a picture that cannot be had
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = QStringLiteral("pngblip");
            picw = image.width();
            pich = image.height();
        }
        // A format without a size shows the picture at its own, so that size is used.
        const double width = f.width() > 0 ? f.width() : picw;
        const double height = f.height() > 0 ? f.height() : pich;
        out_.brace('{');
        out_.control("pict");
        if (!kind.isEmpty()) {
            const QByteArray k = kind.toLatin1();
            if (kindParam >= 0) {
                out_.control(k.constData(), kindParam);
            } else {
                out_.control(k.constData());
            }
        }
        out_.control("picw", std::max(0, picw));
        out_.control("pich", std::max(0, pich));
        // \picw and \pich describe the source picture, the goal words the size shown, in twips:
        // 100 pixels give 1500. At least 1, so that a picture does not vanish.
        out_.control("picwgoal", std::max(1, toTwips(width)));
        out_.control("pichgoal", std::max(1, toTwips(height)));
        out_.hex(data);
        out_.brace('}');
    }

    // Held by reference, so the document has to outlive the writer and stay unchanged during run.
    const QTextDocument& doc_;
    Out out_;
    // What a reader would have in force at the end of out_.
    CharState state_;
    QString defaultFamily_;
    QFont::StyleHint defaultHint_ = QFont::AnyStyle;
    int defaultHalfPoints_ = 24;
    int textWidth_ = 9072;
    // Set by an empty paragraph with a break after it, used up by paragraphProps.
    bool pendingBreakBefore_ = false;
    // Entries are only appended: their positions are already written in the body. fontIndex_ finds
    // the position for a key.
    std::vector<FontKey> fonts_;
    std::map<FontKey, int> fontIndex_;
    std::vector<QRgb> colors_;
    // Each TextEncoding from encodingOf points here, so none may outlive the writer.
    CodePages pages_;
};

}  // namespace
}  // namespace detail

std::string writeRtf(const QTextDocument& doc) {
    return detail::Writer(doc).run();
}

bool writeRtfFile(const QTextDocument& doc, const os::Folder& folder, std::string_view name,
                  std::string* error) {
    std::string why;
    // The whole text is made in memory before writeOwn is called.
    if (folder.writeOwn(name, writeRtf(doc), &why)) return true;
    if (error)
        *error = "Die Datei " + folder.pathOf(name) + " kann nicht geschrieben werden: " + why;
    return false;
}

bool writeRtfFile(const QTextDocument& doc, const std::string& path, std::string* error) {
    std::string why;
    const os::FileInFolder at = os::fileAt(path, &why);
    // A path that leads to a folder takes the same way as the other overload, so both report a
    // failed write alike.
    if (at.folder) return writeRtfFile(doc, *at.folder, at.name, error);
    if (error) *error = "Die Datei " + path + " kann nicht geschrieben werden: " + why;
    return false;
}

}  // namespace rtf
