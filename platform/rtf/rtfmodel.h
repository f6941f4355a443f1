#pragma once
// What the parser makes of an RTF file before it becomes a QTextDocument: paragraphs with runs
// of equally formatted text, tables of rows of cells, and the font, colour and picture tables.
// All lengths are in twips (1/1440 inch), as RTF writes them.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rtf::detail {

// The longest length the reader takes, in twips (about 3.5 m); larger lengths are damage and
// are cut to it. The writer keeps what it writes within it, so that it reads back unchanged.
inline constexpr int kMaxLength = 200000;

enum class Underline : std::uint8_t { None, Single, Dotted, Dashed, Wave };
enum class VerticalPos : std::uint8_t { Normal, Super, Sub };

struct CharProps {
    int font = -1;  // index into the font table; -1 is the default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    Underline underline = Underline::None;
    VerticalPos vertical = VerticalPos::Normal;
    int color = 0;       // index into the colour table; an index without a colour is automatic
    int background = 0;  // same, for \highlight and \cb
    QString href;        // target of the hyperlink field the text belongs to
    bool operator==(const CharProps&) const = default;
};

enum class Align : std::uint8_t { Left, Right, Center, Justify };
enum class TabKind : std::uint8_t { Left, Right, Center, Decimal };

struct TabStop {
    int position = 0;
    TabKind kind = TabKind::Left;
    bool operator==(const TabStop&) const = default;
};

enum class ListKind : std::uint8_t {
    None,
    Bullet,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman
};

struct ParaProps {
    Align align = Align::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;  // \sl: 0 single, > 0 at least, < 0 exactly; with lineMultiple 240ths
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    bool inTable = false;
    bool pageBreakBefore = false;
    ListKind list = ListKind::None;
    int listLevel = 0;
    int listId = 0;  // \ls number; paragraphs of different lists do not share a list
};

// One picture as found in the file; the builder decides how to show it.
struct Picture {
    std::string kind;    // control word naming the format: "pngblip", "jpegblip", "dibitmap", ...
    int kindParam = -1;  // the parameter of that word (\wmetafile8), -1 when none
    int picw = 0;
    int pich = 0;
    int goalWidth = 0;   // twips
    int goalHeight = 0;  // twips
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
};

struct Run {
    QString text;  // empty for a picture
    CharProps chr;
    int picture = -1;  // index into Model::pictures
};

struct Paragraph {
    std::vector<Run> runs;
    ParaProps props;
    CharProps endChar;  // formatting in force at the paragraph mark
    bool pageBreakAfter = false;
    QString listText;  // the text an older reader would show as the list marker
};

struct Cell {
    std::vector<Paragraph> paragraphs;
};

struct RowDef {
    std::vector<int> cellRight;  // \cellx: right edge of each cell from the page margin
    std::vector<bool> cellBorder;
    int gap = 0;   // \trgaph: half the space between the texts of two cells
    int left = 0;  // \trleft
    Align align = Align::Left;
    int borderWidth = 0;  // widest border of the row, twips
    // Space between a cell's edges and its text: left, top, right, bottom in twips, -1 where
    // the file gives none. The row's (\trpadd) holds for every cell, a cell's own (\clpad)
    // overrides it.
    using Padding = std::array<int, 4>;
    Padding padding{-1, -1, -1, -1};
    std::vector<Padding> cellPadding;
};

struct Row {
    std::vector<Cell> cells;
    RowDef def;
};

struct Table {
    std::vector<Row> rows;
};

enum class FontFamily : std::uint8_t { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct FontEntry {
    QString name;
    FontFamily family = FontFamily::Nil;
    int charset = 0;
};

struct PageSetupTwips {
    int paperWidth = 0;  // 0: not given in the file
    int paperHeight = 0;
    int marginLeft = -1;  // -1: not given in the file
    int marginRight = -1;
    int marginTop = -1;
    int marginBottom = -1;
};

struct Model {
    std::map<int, FontEntry> fonts;
    int defaultFont = 0;
    std::vector<std::optional<QColor>> colors;
    std::vector<Picture> pictures;
    std::vector<std::variant<Paragraph, Table>> body;
    int defaultTab = 720;
    PageSetupTwips page;
};

}  // namespace rtf::detail
